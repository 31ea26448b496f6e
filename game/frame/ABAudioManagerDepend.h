#pragma once
// The sound manager: sound clips from their bundles ("single/audio/sound/" + name) played as one-shot
// sounds, each on a short-lived source under "SoundRoot" that is destroyed once it has finished; also
// looped sounds and one music track with fades. Main thread only.
//
// Rules:
// - A one-shot sound counts as finished when it neither plays nor was paused through this manager, so
//   a paused sound waits for its resume instead of being thrown away.
// - Clips are kept under their key path; a sound whose bundle or clip is missing is kept as no clip and
//   plays nothing.
// - The engine has one scene for the whole run, so the objects made by Init simply stay.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/frame/BaseManager.h"
#include "game/toolkit/clTimerBetweenValue.h"

class ABAudioManagerDepend : public BaseManager<ABAudioManagerDepend> {
public:
    ABAudioManagerDepend() = default;

    // The game's sounds, in the order start-up loads them.
    static inline const std::vector<std::string> SoundNames = {
        "audio_btn",       "audio_no",   "audio_color",       "audio_empty", "audio_nail_close",
        "audio_nail_open", "audio_pic",  "audio_coin1",       "audio_coin2", "audio_addscore",
        "audio_gou",       "audio_fade", "audio_unlockpaint", "audio_boom",  "audio_tool"};

    eng::Ref<eng::GameObject> AudioRoot;
    eng::Ref<eng::GameObject> MusicRoot;
    eng::Ref<eng::GameObject> SoundRoot;
    eng::Ref<eng::GameObject> AudioListener;
    std::map<std::string, std::shared_ptr<eng::AudioClip>> mSoundClips;
    std::map<std::string, std::shared_ptr<eng::AudioClip>> mMusicClips;
    float mPreMusicValue = 1.0f;
    float mPreSoundValue = 1.0f;
    float mMusicValue = 1.0f;
    float mSoundValue = 1.0f;
    bool isPlayingMusic = false;
    std::string abMusicePath = "audio/music/";
    std::string abSoundePath = "audio/sound/";
    std::string SoundKeyPath = "single/audio/sound/";
    std::string MusicKeyPath = "single/audio/music/";
    eng::Ref<eng::AudioSource> mMusic;
    std::vector<eng::Ref<eng::AudioSource>> mSounds;
    std::map<std::string, eng::Ref<eng::AudioSource>> mLoopSounds;
    clTimerBetweenValue musicBeginLerp;
    clTimerBetweenValue musicStopLerp;
    std::string CurMusicName;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    void LoadSoundClip(const std::vector<std::string>& pName);
    void LoadSoundClip(const std::string& pName);
    void LoadMusicClip(const std::vector<std::string>& pName);
    void LoadMusicClip(const std::string& pName);
    void CleanSoundClip(const std::string& pName);
    void CleanMusicClip(const std::string& pName, bool isStopCurMusic);
    void CleanSound();
    void CleanMusic();
    void CleanAllSoundClip();
    void CleanAllMusicClip();
    void CleanAllClip();

    // Plays a loaded sound once at the sound volume times volumeRate; nothing for a rate of 0 or less or
    // a sound that was never loaded.
    void AddSound(const std::string& pSoundName, float volumeRate);
    void AddLoopSound(const std::string& pSoundName, const std::string& pName, float speed);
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

    void ChangeMusic(const std::string& pMusicName);
    void LerpChangeMusic(const std::string& pMusicName, float time);
    void LerpStopMusic(float time);

private:
    // A new source under `parent`, placed at its origin, that does not start by itself.
    eng::AudioSource* NewSource(eng::GameObject* parent, const std::string& name);
    void Pause(eng::AudioSource* source);
    void Resume(eng::AudioSource* source, bool restartStopped);
    void LoadClip(const std::string& path, const std::string& pName,
                  std::map<std::string, std::shared_ptr<eng::AudioClip>>& clips);

    std::set<int64_t> pausedSources_;  // instance ids of sources paused here
};
