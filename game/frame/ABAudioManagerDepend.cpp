#include "game/frame/ABAudioManagerDepend.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/frame/ABManagerDepend.h"
#include "game/toolkit/Extension.h"

bool ABAudioManagerDepend::Init(const ObjectList& pParas) {
    (void)pParas;
    if (m_IsInit) return true;
    eng::GameObject* root = eng::GameObject::Create("AudioManager");
    AudioRoot = root;
    eng::GameObject* music = eng::GameObject::Create("MusicRoot", root);
    eng::GameObject* sound = eng::GameObject::Create("SoundRoot", root);
    eng::GameObject* listener = eng::GameObject::Create("AudioListener", root);
    for (eng::GameObject* o : {music, sound, listener})
        Extension::NormalLize(o);
    MusicRoot = music;
    SoundRoot = sound;
    AudioListener = listener;
    listener->AddComponent<eng::AudioListener>();

    eng::AudioSource* source = NewSource(music, "Music");
    source->setLoop(true);
    mMusic = source;

    mSounds.clear();
    mLoopSounds.clear();
    pausedSources_.clear();
    m_IsInit = true;
    musicStopLerp = clTimerBetweenValue(0.5f, 1.0f, 0.0f, false);
    musicBeginLerp = clTimerBetweenValue(0.5f, 0.0f, 1.0f, false);
    mSoundClips.clear();
    mMusicClips.clear();
    return true;
}

eng::AudioSource* ABAudioManagerDepend::NewSource(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* obj = eng::GameObject::Create(name, parent);
    Extension::NormalLize(obj);
    auto* source = obj->AddComponent<eng::AudioSource>();
    source->setPlayOnAwake(false);
    return source;
}

void ABAudioManagerDepend::Update(float SecTime) {
    if (musicBeginLerp.mbIsStarted) {
        const float v = musicBeginLerp.fRun(SecTime);
        if (auto* m = mMusic.get()) m->setVolume(v);
        if (musicBeginLerp.isFinished()) musicBeginLerp.mbIsStarted = false;
    }
    if (musicStopLerp.mbIsStarted) {
        const float v = musicStopLerp.fRun(SecTime);
        auto* m = mMusic.get();
        if (m) m->setVolume(v);
        if (musicStopLerp.isFinished()) {
            if (m) m->stop();
            musicStopLerp.mbIsStarted = false;
        }
    }
    for (size_t i = 0; i < mSounds.size();) {
        eng::AudioSource* s = mSounds[i].get();
        if (s && (s->isPlaying() || pausedSources_.count(s->instanceId()))) {
            ++i;
            continue;
        }
        if (s) {
            pausedSources_.erase(s->instanceId());
            eng::Destroy(s->gameObject());
        }
        mSounds.erase(mSounds.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ABAudioManagerDepend::LoadClip(const std::string& path, const std::string& pName,
                                    std::map<std::string, std::shared_ptr<eng::AudioClip>>& clips) {
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    const std::string key = ab->LoadAssetBundle(path + pName, false, false);
    std::shared_ptr<eng::AudioClip> clip = ab->GetResource<eng::AudioClip>(key, pName);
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
    if (Single<ABManagerDepend>::m_Instance()->RealeaseByKeyPath(key, true)) mSoundClips.erase(key);
}

void ABAudioManagerDepend::CleanMusicClip(const std::string& pName, bool isStopCurMusic) {
    if (isStopCurMusic) {
        StopMusic();
        if (auto* m = mMusic.get()) m->setClip(nullptr);
    }
    const std::string key = MusicKeyPath + pName;
    if (!mMusicClips.count(key)) return;
    if (Single<ABManagerDepend>::m_Instance()->RealeaseByKeyPath(key, true)) mMusicClips.erase(key);
}

void ABAudioManagerDepend::CleanSound() {
    for (auto& ref : mSounds)
        if (auto* s = ref.get()) eng::Destroy(s->gameObject());
    mSounds.clear();
    std::vector<std::string> names;
    for (const auto& [name, source] : mLoopSounds)
        names.push_back(name);
    for (const std::string& name : names)
        RemoveLoopSound(name);
    pausedSources_.clear();
}

void ABAudioManagerDepend::CleanMusic() {
    StopMusic();
    if (auto* m = mMusic.get()) m->setClip(nullptr);
}

void ABAudioManagerDepend::CleanAllSoundClip() {
    CleanSound();
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    for (const auto& [key, clip] : mSoundClips) {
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
    eng::GameObject* root = SoundRoot.get();
    if (!root) {
        eng::Log::warning("AddSound " + pSoundName + ": the sound manager is not started");
        return;
    }
    eng::AudioSource* source = NewSource(root, "GameObject");
    source->setClip(it->second);
    source->setVolume(mSoundValue * volumeRate);
    source->play();
    mSounds.push_back(source);
}

void ABAudioManagerDepend::AddLoopSound(const std::string& pSoundName, const std::string& pName, float speed) {
    if (auto it = mLoopSounds.find(pName); it != mLoopSounds.end()) {
        if (auto* s = it->second.get()) {
            pausedSources_.erase(s->instanceId());
            s->play();
            s->setPitch(speed);
            s->setVolume(mSoundValue);
            return;
        }
        mLoopSounds.erase(it);  // its object went away
    }
    auto clip = mSoundClips.find(SoundKeyPath + pSoundName);
    if (clip == mSoundClips.end()) return;
    eng::GameObject* root = SoundRoot.get();
    if (!root) return;
    eng::AudioSource* source = NewSource(root, pName);
    source->setClip(clip->second);
    source->setVolume(mSoundValue);
    source->setLoop(true);
    source->setPitch(speed);
    source->play();
    mLoopSounds[pName] = source;
}

void ABAudioManagerDepend::RemoveLoopSound(const std::string& pName) {
    auto it = mLoopSounds.find(pName);
    if (it == mLoopSounds.end()) return;
    if (auto* s = it->second.get()) {
        s->stop();
        pausedSources_.erase(s->instanceId());
        eng::Destroy(s->gameObject());
    }
    mLoopSounds.erase(it);
}

void ABAudioManagerDepend::StopLoopSound(const std::string& pName) {
    auto it = mLoopSounds.find(pName);
    if (it == mLoopSounds.end()) return;
    if (auto* s = it->second.get()) {
        s->stop();
        pausedSources_.erase(s->instanceId());
    }
}

void ABAudioManagerDepend::SetLoopSoundValue(float value) {
    for (auto& [name, ref] : mLoopSounds)
        if (auto* s = ref.get()) s->setVolume(value);
}

void ABAudioManagerDepend::StopAudio() {
    StopMusic();
    StopSound();
    StopLoopSound();
}

void ABAudioManagerDepend::PauseAudio() {
    PauseMusic();
    PauseSound();
    PauseLoopSound();
}

void ABAudioManagerDepend::ResumeAudio() {
    ResumeMusic();
    ResumeSound();
    ResumeLoopSound();
}

void ABAudioManagerDepend::StopMusic() {
    isPlayingMusic = false;
    if (auto* m = mMusic.get()) m->stop();
}

void ABAudioManagerDepend::PauseMusic() {
    if (auto* m = mMusic.get()) m->pause();
}

void ABAudioManagerDepend::ResumeMusic() {
    auto* m = mMusic.get();
    if (!m || !isPlayingMusic || m->isPlaying()) return;
    // A paused track goes on where it stopped; a stopped one starts again.
    m->unPause();
    if (!m->isPlaying()) m->play();
}

void ABAudioManagerDepend::Pause(eng::AudioSource* source) {
    if (!source || !source->isPlaying()) return;
    source->pause();
    pausedSources_.insert(source->instanceId());
}

void ABAudioManagerDepend::Resume(eng::AudioSource* source, bool restartStopped) {
    if (!source) return;
    if (pausedSources_.erase(source->instanceId())) {
        source->unPause();
    } else if (restartStopped && !source->isPlaying()) {
        source->play();
    }
}

void ABAudioManagerDepend::StopSound() {
    for (auto& ref : mSounds)
        if (auto* s = ref.get()) {
            s->stop();
            pausedSources_.erase(s->instanceId());
        }
}

void ABAudioManagerDepend::PauseSound() {
    for (auto& ref : mSounds)
        Pause(ref.get());
}

void ABAudioManagerDepend::ResumeSound() {
    // A one-shot sound that has ended is not played a second time.
    for (auto& ref : mSounds)
        Resume(ref.get(), false);
}

void ABAudioManagerDepend::StopLoopSound() {
    for (auto& [name, ref] : mLoopSounds)
        if (auto* s = ref.get()) {
            s->stop();
            pausedSources_.erase(s->instanceId());
        }
}

void ABAudioManagerDepend::PauseLoopSound() {
    for (auto& [name, ref] : mLoopSounds)
        Pause(ref.get());
}

void ABAudioManagerDepend::ResumeLoopSound() {
    for (auto& [name, ref] : mLoopSounds)
        Resume(ref.get(), true);
}

void ABAudioManagerDepend::SetSoundValue(float pValue) {
    mSoundValue = pValue;
    for (auto& [name, ref] : mLoopSounds)
        if (auto* s = ref.get()) s->setVolume(mSoundValue);
    for (auto& ref : mSounds)
        if (auto* s = ref.get()) s->setVolume(mSoundValue);
}

void ABAudioManagerDepend::SetMusicValue(float pValue) {
    mMusicValue = pValue;
    if (auto* m = mMusic.get()) m->setVolume(mMusicValue);
}

void ABAudioManagerDepend::CloseSound() {
    mPreSoundValue = mSoundValue;
    SetSoundValue(0.0f);
}

void ABAudioManagerDepend::CloseMusic() {
    mPreMusicValue = mMusicValue;
    SetMusicValue(0.0f);
}

void ABAudioManagerDepend::OpenSound() {
    SetSoundValue(mPreSoundValue);
}

void ABAudioManagerDepend::OpenMusic() {
    SetMusicValue(mPreMusicValue);
}

void ABAudioManagerDepend::CloseAudio() {
    CloseMusic();
    CloseSound();
}

void ABAudioManagerDepend::OpenAudio() {
    OpenMusic();
    OpenSound();
}

void ABAudioManagerDepend::ChangeMusic(const std::string& pMusicName) {
    auto it = mMusicClips.find(MusicKeyPath + pMusicName);
    if (it == mMusicClips.end()) {
        eng::Log::warning(pMusicName + "音乐不存在");
        return;
    }
    auto* m = mMusic.get();
    if (!m) return;
    if (m->isPlaying() && pMusicName == CurMusicName) return;
    CurMusicName = pMusicName;
    // At once means at once: a fade still running would otherwise go on setting the volume of the new
    // track, and a fade-out would stop it.
    musicBeginLerp.mbIsStarted = false;
    musicStopLerp.mbIsStarted = false;
    m->setClip(it->second);
    m->play();
    m->setVolume(mMusicValue);
    isPlayingMusic = true;
}

void ABAudioManagerDepend::LerpChangeMusic(const std::string& pMusicName, float time) {
    if (mMusicValue <= 0.0f) {
        ChangeMusic(pMusicName);
        return;
    }
    auto* m = mMusic.get();
    if (!m) return;
    if (m->isPlaying() && pMusicName == CurMusicName) return;
    auto it = mMusicClips.find(MusicKeyPath + pMusicName);
    if (it == mMusicClips.end()) {
        eng::Log::warning(pMusicName + "音乐不存在");
        return;
    }
    CurMusicName = pMusicName;
    isPlayingMusic = true;
    musicBeginLerp.resetTime(time);
    musicBeginLerp.resetFloat(0.0f, mMusicValue);
    musicBeginLerp.mbIsStarted = true;
    m->setClip(it->second);
    m->setVolume(0.0f);
    m->play();
    musicStopLerp.mbIsStarted = false;
}

void ABAudioManagerDepend::LerpStopMusic(float time) {
    auto* m = mMusic.get();
    if (!m || !m->isPlaying()) return;
    if (mMusicValue <= 0.0f) {
        StopMusic();
        return;
    }
    isPlayingMusic = false;
    musicStopLerp.resetTime(time);
    musicStopLerp.resetFloat(mMusicValue, 0.0f);
    musicStopLerp.mbIsStarted = true;
    musicBeginLerp.mbIsStarted = false;
}
