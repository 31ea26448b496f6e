/*
 * Loads sound and music clips through ABManagerDepend and stores each under the key that loader
 * returns, in one map for sounds and one for music. Playing and cleaning rebuild the key from
 * SoundKeyPath or MusicKeyPath plus the plain name, so these prefixes must match the loader's
 * keys. Sources, volumes and fades belong to the base class, which Update drives each tick.
 */
#include "game/frame/ABAudioManagerDepend.h"

#include "engine/core/log.h"
#include "game/frame/ABManagerDepend.h"

bool ABAudioManagerDepend::Init(const ObjectList& pParas) {
    (void)pParas;
    if (m_IsInit) return true;
    BuildAudioObjects();
    m_IsInit = true;
    ResetFades();
    mSoundClips.clear();
    mMusicClips.clear();
    return true;
}

void ABAudioManagerDepend::Update(float SecTime) {
    RunFades(SecTime);
    RemoveFinishedSounds();
}

void ABAudioManagerDepend::LoadClip(const std::string& path, const std::string& pName,
                                    std::map<std::string, std::shared_ptr<eng::AudioClip>>& clips) {
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    // For the sound "audio_btn" the path passed is "audio/sound/audio_btn", while AddSound later
    // looks for "single/audio/sound/audio_btn"; the returned key has to equal that.
    const std::string key = ab->LoadAssetBundle(path + pName, false, false);
    std::shared_ptr<eng::AudioClip> clip = ab->GetResource<eng::AudioClip>(key, pName);
    // A second load of the same name still goes through the loader, but the first clip stays in
    // the map.
    if (!clips.count(key)) clips[key] = clip;
}

void ABAudioManagerDepend::LoadSoundClip(const std::vector<std::string>& pName) {
    for (const std::string& name : pName)
        LoadSoundClip(name);
}

void ABAudioManagerDepend::LoadSoundClip(const std::string& pName) {
    LoadClip(abSoundePath, pName, mSoundClips);
}

void ABAudioManagerDepend::LoadMusicClip(const std::vector<std::string>& pName) {
    for (const std::string& name : pName)
        LoadMusicClip(name);
}

void ABAudioManagerDepend::LoadMusicClip(const std::string& pName) {
    LoadClip(abMusicePath, pName, mMusicClips);
}

void ABAudioManagerDepend::CleanSoundClip(const std::string& pName) {
    const std::string key = SoundKeyPath + pName;
    if (!mSoundClips.count(key)) return;
    // The clip is forgotten only when the loader reports the release as done; otherwise it stays
    // stored and can still be played.
    if (Single<ABManagerDepend>::m_Instance()->RealeaseByKeyPath(key, true)) mSoundClips.erase(key);
}

void ABAudioManagerDepend::CleanMusicClip(const std::string& pName, bool isStopCurMusic) {
    // CleanMusic takes no name, so with isStopCurMusic set the music is cleared whichever track is
    // on, even if pName was never loaded.
    if (isStopCurMusic) CleanMusic();
    const std::string key = MusicKeyPath + pName;
    if (!mMusicClips.count(key)) return;
    if (Single<ABManagerDepend>::m_Instance()->RealeaseByKeyPath(key, true)) mMusicClips.erase(key);
}

void ABAudioManagerDepend::CleanAllSoundClip() {
    CleanSound();
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    for (const auto& [key, clip] : mSoundClips) {
        // The lock is lifted before the release, a step CleanSoundClip does not take. The result
        // is not looked at, because the whole map is emptied after the loop.
        ab->SetLock(key, false);
        ab->RealeaseByKeyPath(key, true);
    }
    mSoundClips.clear();
}

void ABAudioManagerDepend::CleanAllMusicClip() {
    CleanMusic();
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    for (const auto& [key, clip] : mMusicClips) {
        ab->SetLock(key, false);
        ab->RealeaseByKeyPath(key, true);
    }
    mMusicClips.clear();
}

void ABAudioManagerDepend::CleanAllClip() {
    CleanAllSoundClip();
    CleanAllMusicClip();
}

void ABAudioManagerDepend::AddSound(const std::string& pSoundName, float volumeRate) {
    if (!(volumeRate > 0.0f)) return;
    auto it = mSoundClips.find(SoundKeyPath + pSoundName);
    if (it == mSoundClips.end()) return;
    // The rate scales the sound volume: with mSoundValue 0.5 and a rate of 0.5 the sound plays at
    // 0.25.
    PlayOnce(pSoundName, it->second, mSoundValue * volumeRate);
}

void ABAudioManagerDepend::AddLoopSound(const std::string& pSoundName, const std::string& pName, float speed) {
    auto it = mSoundClips.find(SoundKeyPath + pSoundName);
    PlayLoop(it == mSoundClips.end() ? nullptr : &it->second, pName, speed);
}

const std::shared_ptr<eng::AudioClip>* ABAudioManagerDepend::MusicClip(const std::string& pMusicName) const {
    auto it = mMusicClips.find(MusicKeyPath + pMusicName);
    // Points into the map, so it holds only until that entry is erased. A non-null result may
    // still refer to an empty clip, if the track's load failed.
    if (it != mMusicClips.end()) return &it->second;
    eng::Log::warning(pMusicName + "音乐不存在");
    return nullptr;
}

void ABAudioManagerDepend::ChangeMusic(const std::string& pMusicName) {
    if (const auto* clip = MusicClip(pMusicName)) SwitchMusic(pMusicName, *clip);
}

void ABAudioManagerDepend::LerpChangeMusic(const std::string& pMusicName, float time) {
    // With the music volume at zero a fade could not be heard, so the track is switched at once.
    if (mMusicValue <= 0.0f) {
        ChangeMusic(pMusicName);
        return;
    }
    // Asking for the track already playing leaves it alone instead of fading it in again. The test
    // comes before the lookup, so this case logs no warning.
    if (!mMusic.get() || IsCurrentTrack(pMusicName)) return;
    if (const auto* clip = MusicClip(pMusicName)) FadeInMusic(pMusicName, *clip, time);
}

void ABAudioManagerDepend::LerpStopMusic(float time) {
    FadeOutMusic(time);
}
