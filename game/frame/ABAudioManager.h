#pragma once
// The earlier sound managers, on the same sources and volumes as ABAudioManagerDepend (SoundCore), with
// one clip map by plain sound name. Nothing at start-up uses them; a caller runs Init and ticks Update.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/frame/BaseManager.h"
#include "game/frame/SoundCore.h"

// Sounds from bundles of the earlier bundle loader ("single/audio/sound/" + name, kept under the
// sound's name). It keeps the music source, its volume and fades, but loads and switches no music.
class ABAudioManager : public BaseManager<ABAudioManager>, public FadingSoundCore {
public:
    ABAudioManager() = default;

    std::map<std::string, std::shared_ptr<eng::AudioClip>> mAudios;
    std::string abMusicePath = "audio/music/";
    std::string abSoundePath = "audio/sound/";

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    void LoadSoundClip(const std::vector<std::string>& pName);
    // A name already stored keeps its first clip.
    void LoadSoundClip(const std::string& pName);
    void LoadMusicClip(const std::vector<std::string>&) {}
    void LoadMusicClip(const std::string&) {}
    // Releases the sound's bundle and forgets its clip.
    void CleanSoundClip(const std::string& pName);
    void CleanAllSoundClip();
    void CleanMusic();
    void CleanAllClip() { CleanClip(); }
    // Clears the music and the sounds, releases the bundle of every stored sound and forgets them all.
    void CleanClip();

    void AddSound(const std::string& pSoundName, float volumeRate);
    void AddLoopSound(const std::string& pSoundName, const std::string& pName, float speed);

    void ChangeMusic(const std::string&) {}
    void LerpChangeMusic(const std::string&, float) {}
    void LerpStopMusic(float) {}
    void StopMusic() {}
    // The one-shot and looped sounds only.
    void StopAudio();

private:
    void ForgetSounds();
};

// Sounds and music from the built-in resources folder ("Audio/Sound/" + name, "Audio/Music/" + name),
// kept together under their names. No fades: music switches at once.
class AudioManager : public BaseManager<AudioManager>, public SoundCore {
public:
    AudioManager() = default;

    std::map<std::string, std::shared_ptr<eng::AudioClip>> mAudios;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    void LoadSoundClip(const std::vector<std::string>& pName);
    void LoadSoundClip(const std::string& pName);
    void LoadMusicClip(const std::vector<std::string>& pName);
    void LoadMusicClip(const std::string& pName);
    // Clears the music and the sounds, forgets every clip and drops the unused resources.
    void CleanClip();

    void AddSound(const std::string& pSoundName);
    void AddLoopSound(const std::string& pSoundName, const std::string& pName, float speed);
    // Starts the track from its beginning, also when it is the one playing.
    void ChangeMusic(const std::string& pMusicName);

private:
    void Load(const std::string& folder, const std::string& pName);
};
