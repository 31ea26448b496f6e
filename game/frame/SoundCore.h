#pragma once
// What the sound managers share: the audio objects ("AudioManager" with "MusicRoot", "SoundRoot" and
// "AudioListener"), the looping music source, one-shot sources that are dropped once they end, looped
// sources by name, and the volumes with their close and open. The managers differ only in where their
// clips come from and how music is switched. Main thread only.
//
// Rules:
// - A one-shot sound counts as finished when it neither plays nor was paused through the manager, so
//   a paused sound waits for its resume instead of being thrown away.
// - The engine has one scene for the whole run, so the objects made at the start simply stay.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/toolkit/clTimerBetweenValue.h"

class SoundCore {
public:
    eng::Ref<eng::GameObject> AudioRoot;
    eng::Ref<eng::GameObject> MusicRoot;
    eng::Ref<eng::GameObject> SoundRoot;
    eng::Ref<eng::GameObject> AudioListener;
    float mPreMusicValue = 1.0f;
    float mPreSoundValue = 1.0f;
    float mMusicValue = 1.0f;
    float mSoundValue = 1.0f;
    bool isPlayingMusic = false;
    eng::Ref<eng::AudioSource> mMusic;
    std::vector<eng::Ref<eng::AudioSource>> mSounds;
    std::map<std::string, eng::Ref<eng::AudioSource>> mLoopSounds;

    void CleanSound();
    void CleanMusic();
    void RemoveLoopSound(const std::string& pName);
    void StopLoopSound(const std::string& pName);
    void SetLoopSoundValue(float value);

    void StopAudio();
    void PauseAudio();
    void ResumeAudio();
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void StopSound();
    void PauseSound();
    void ResumeSound();
    void StopLoopSound();
    void PauseLoopSound();
    void ResumeLoopSound();

    void SetSoundValue(float pValue);
    float m_SoundValue() const { return mSoundValue; }
    void m_SoundValue(float pValue) { SetSoundValue(pValue); }
    void SetMusicValue(float pValue);
    float m_MusicValue() const { return mMusicValue; }
    void m_MusicValue(float pValue) { SetMusicValue(pValue); }
    void CloseSound();
    void CloseMusic();
    void OpenSound();
    void OpenMusic();
    void CloseAudio();
    void OpenAudio();

protected:
    SoundCore() = default;
    ~SoundCore() = default;

    // The audio objects and the stopped, looping music source; empty source lists.
    void BuildAudioObjects();
    // Destroys the one-shot sources that have finished.
    void RemoveFinishedSounds();
    // Plays `clip` once at `volume` on a new source under "SoundRoot".
    void PlayOnce(const std::string& pSoundName, const std::shared_ptr<eng::AudioClip>& clip, float volume);
    // Plays the looped sound `pName` again, or else starts it with `clip` when the clip is known
    // (`clip` null: the sound was never loaded).
    void PlayLoop(const std::shared_ptr<eng::AudioClip>* clip, const std::string& pName, float speed);
    // Puts `clip` on the music source and plays it at the music volume.
    void PlayMusicClip(const std::shared_ptr<eng::AudioClip>& clip);

private:
    // A new source under `parent`, placed at its origin, that does not start by itself.
    eng::AudioSource* NewSource(eng::GameObject* parent, const std::string& name);
    void Pause(eng::AudioSource* source);
    void Resume(eng::AudioSource* source, bool restartStopped);

    std::set<int64_t> pausedSources_;  // instance ids of sources paused here
};

// A sound core whose music fades in and out (0.5 s from the start) and remembers its track's name.
class FadingSoundCore : public SoundCore {
public:
    clTimerBetweenValue musicBeginLerp;
    clTimerBetweenValue musicStopLerp;
    std::string CurMusicName;

protected:
    FadingSoundCore() = default;
    ~FadingSoundCore() = default;

    void ResetFades();
    // The fades of one frame; the music stops when a fade-out ends.
    void RunFades(float SecTime);
    // True when `pMusicName` is the track now playing.
    bool IsCurrentTrack(const std::string& pMusicName) const;
    // Switches to `clip` at once at the music volume, ending any fade.
    void SwitchMusic(const std::string& pMusicName, const std::shared_ptr<eng::AudioClip>& clip);
    // Switches to `clip` and fades it in from 0 over `time` seconds.
    void FadeInMusic(const std::string& pMusicName, const std::shared_ptr<eng::AudioClip>& clip, float time);
    // Fades the playing music out over `time` seconds; at music volume 0 it stops at once.
    void FadeOutMusic(float time);
};
