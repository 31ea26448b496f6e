/*
 * Two managers that fill mAudios at load time and look clips up there by name at play time, so a
 * sound has to be loaded before it can be heard. ABAudioManager opens a bundle for each sound
 * through ABManager and hands it back through Realease, while AudioManager reads straight from the
 * resources folder. Both need Init first, and their Update removes finished one-shot sounds.
 */
#include "game/frame/ABAudioManager.h"

#include "engine/core/log.h"
#include "game/frame/ABManager.h"
#include "game/frame/ResourcesLoader.h"

bool ABAudioManager::Init(const ObjectList& pParas) {
    (void)pParas;
    // A repeated Init leaves the audio objects, the fades and the stored clips as they are.
    if (m_IsInit) return true;
    BuildAudioObjects();
    m_IsInit = true;
    ResetFades();
    mAudios.clear();
    return true;
}

void ABAudioManager::Update(float SecTime) {
    RunFades(SecTime);
    RemoveFinishedSounds();
}

void ABAudioManager::LoadSoundClip(const std::vector<std::string>& pName) {
    for (const std::string& name : pName)
        LoadSoundClip(name);
}

void ABAudioManager::LoadSoundClip(const std::string& pName) {
    ABManager* ab = Single<ABManager>::m_Instance();
    // The plain name serves as bundle name and asset name alike: "audio_btn" opens
    // "single/audio/sound/audio_btn", is kept as "audio_btn" and is then asked for the asset
    // "audio_btn".
    ab->LoadAssetBundle(abSoundePath + pName, pName, false);
    std::shared_ptr<eng::AudioClip> clip = ab->GetResource<eng::AudioClip>(pName, pName);
    // A bundle that did not open gives a null clip, and the name is stored with it all the same.
    if (!mAudios.count(pName)) mAudios[pName] = clip;
}

void ABAudioManager::CleanSoundClip(const std::string& pName) {
    if (!mAudios.count(pName)) return;
    Single<ABManager>::m_Instance()->Realease(pName, true);
    mAudios.erase(pName);
}

void ABAudioManager::ForgetSounds() {
    ABManager* ab = Single<ABManager>::m_Instance();
    for (const auto& [name, clip] : mAudios)
        ab->Realease(name, true);
    mAudios.clear();
}

void ABAudioManager::CleanAllSoundClip() {
    // The playing sounds are cleared before ForgetSounds unloads the bundles their clips came
    // from.
    CleanSound();
    ForgetSounds();
}

void ABAudioManager::CleanMusic() {
    if (auto* m = mMusic.get()) m->setClip(nullptr);
}

void ABAudioManager::CleanClip() {
    CleanMusic();
    CleanSound();
    ForgetSounds();
}

void ABAudioManager::AddSound(const std::string& pSoundName, float volumeRate) {
    // Written as a negated comparison so that a NaN rate is turned away along with zero and
    // negative ones.
    if (!(volumeRate > 0.0f)) return;
    auto it = mAudios.find(pSoundName);
    if (it == mAudios.end()) return;
    PlayOnce(pSoundName, it->second, mSoundValue * volumeRate);
}

void ABAudioManager::AddLoopSound(const std::string& pSoundName, const std::string& pName, float speed) {
    auto it = mAudios.find(pSoundName);
    // Unlike AddSound, an unknown name does not end the call: PlayLoop receives null and decides
    // what to do with the loop pName.
    PlayLoop(it == mAudios.end() ? nullptr : &it->second, pName, speed);
}

void ABAudioManager::StopAudio() {
    StopSound();
    StopLoopSound();
}

bool AudioManager::Init(const ObjectList& pParas) {
    (void)pParas;
    if (m_IsInit) return true;
    BuildAudioObjects();
    m_IsInit = true;
    mAudios.clear();
    return true;
}

void AudioManager::Update(float SecTime) {
    (void)SecTime;
    RemoveFinishedSounds();
}

void AudioManager::Load(const std::string& folder, const std::string& pName) {
    auto clip = ResourcesLoader::loadResource<eng::AudioClip>(folder + pName);
    // Sounds and music share this map, so if a sound and a track have the same name, the one
    // loaded first is kept for both.
    if (!mAudios.count(pName)) mAudios[pName] = clip;
}

void AudioManager::LoadSoundClip(const std::vector<std::string>& pName) {
    for (const std::string& name : pName)
        LoadSoundClip(name);
}

void AudioManager::LoadSoundClip(const std::string& pName) {
    Load("Audio/Sound/", pName);
}

void AudioManager::LoadMusicClip(const std::vector<std::string>& pName) {
    for (const std::string& name : pName)
        LoadMusicClip(name);
}

void AudioManager::LoadMusicClip(const std::string& pName) {
    Load("Audio/Music/", pName);
}

void AudioManager::CleanClip() {
    CleanMusic();
    CleanSound();
    // The map lets go of its clips before the unload call, which could otherwise still find them
    // in use.
    mAudios.clear();
    ResourcesLoader::unLoadUnuseAsset();
}

void AudioManager::AddSound(const std::string& pSoundName) {
    auto it = mAudios.find(pSoundName);
    if (it == mAudios.end()) return;
    PlayOnce(pSoundName, it->second, mSoundValue);
}

void AudioManager::AddLoopSound(const std::string& pSoundName, const std::string& pName, float speed) {
    auto it = mAudios.find(pSoundName);
    PlayLoop(it == mAudios.end() ? nullptr : &it->second, pName, speed);
}

void AudioManager::ChangeMusic(const std::string& pMusicName) {
    auto it = mAudios.find(pMusicName);
    if (it == mAudios.end()) {
        eng::Log::warning(pMusicName + "音乐不存在");
        return;
    }
    PlayMusicClip(it->second);
}
