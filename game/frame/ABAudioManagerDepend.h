#pragma once
// The sound manager: sound clips from their bundles ("single/audio/sound/" + name) played as one-shot
// sounds, each on a short-lived source under "SoundRoot" that is destroyed once it has finished; also
// looped sounds and one music track with fades (the sources and volumes are SoundCore's). Main thread
// only.
//
// Clips are kept under their key path; a sound whose bundle or clip is missing is kept as no clip and
// plays nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/frame/BaseManager.h"
#include "game/frame/SoundCore.h"

class ABAudioManagerDepend : public BaseManager<ABAudioManagerDepend>, public FadingSoundCore {
public:
    ABAudioManagerDepend() = default;

    // The game's sounds, in the order start-up loads them.
    static inline const std::vector<std::string> SoundNames = {
        "audio_btn",       "audio_no",   "audio_color",       "audio_empty", "audio_nail_close",
        "audio_nail_open", "audio_pic",  "audio_coin1",       "audio_coin2", "audio_addscore",
        "audio_gou",       "audio_fade", "audio_unlockpaint", "audio_boom",  "audio_tool"};

    std::map<std::string, std::shared_ptr<eng::AudioClip>> mSoundClips;
    std::map<std::string, std::shared_ptr<eng::AudioClip>> mMusicClips;
    std::string abMusicePath = "audio/music/";
    std::string abSoundePath = "audio/sound/";
    std::string SoundKeyPath = "single/audio/sound/";
    std::string MusicKeyPath = "single/audio/music/";

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    void LoadSoundClip(const std::vector<std::string>& pName);
    void LoadSoundClip(const std::string& pName);
    void LoadMusicClip(const std::vector<std::string>& pName);
    void LoadMusicClip(const std::string& pName);
    void CleanSoundClip(const std::string& pName);
    void CleanMusicClip(const std::string& pName, bool isStopCurMusic);
    void CleanAllSoundClip();
    void CleanAllMusicClip();
    void CleanAllClip();

    // Plays a loaded sound once at the sound volume times volumeRate; nothing for a rate of 0 or less or
    // a sound that was never loaded.
    void AddSound(const std::string& pSoundName, float volumeRate);
    void AddLoopSound(const std::string& pSoundName, const std::string& pName, float speed);

    void ChangeMusic(const std::string& pMusicName);
    void LerpChangeMusic(const std::string& pMusicName, float time);
    void LerpStopMusic(float time);

private:
    void LoadClip(const std::string& path, const std::string& pName,
                  std::map<std::string, std::shared_ptr<eng::AudioClip>>& clips);
    // The stored music clip, or null with the log line of a track never loaded.
    const std::shared_ptr<eng::AudioClip>* MusicClip(const std::string& pMusicName) const;
};
