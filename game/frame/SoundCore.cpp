/*
 * Plays music, one-shot sounds and named loops on audio sources that hang under one object tree.
 * BuildAudioObjects has to run first, since without its objects the play calls start nothing.
 * One-shots gather in mSounds until RemoveFinishedSounds sweeps them, and the set of paused ids
 * tells that sweep which silent sources are only waiting. The fading core adds two timers that
 * RunFades advances; they write straight to the music source and leave mMusicValue as it was.
 */
#include "game/frame/SoundCore.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/toolkit/Extension.h"

void SoundCore::BuildAudioObjects() {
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
}

eng::AudioSource* SoundCore::NewSource(eng::GameObject* parent, const std::string& name) {
    eng::GameObject* obj = eng::GameObject::Create(name, parent);
    Extension::NormalLize(obj);
    auto* source = obj->AddComponent<eng::AudioSource>();
    source->setPlayOnAwake(false);
    return source;
}

// Erasing moves later entries down, so the index advances only past a source that stays. If the
// second of three sources has finished, the third slides to index 1 and is checked next. An entry
// whose object is already gone is dropped without a destroy.
void SoundCore::RemoveFinishedSounds() {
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

void SoundCore::PlayOnce(const std::string& pSoundName, const std::shared_ptr<eng::AudioClip>& clip, float volume) {
    eng::GameObject* root = SoundRoot.get();
    if (!root) {
        eng::Log::warning("AddSound " + pSoundName + ": the sound manager is not started");
        return;
    }
    eng::AudioSource* source = NewSource(root, "GameObject");
    source->setClip(clip);
    // This volume holds only until the next SetSoundValue, which puts the shared level on the
    // one-shots too.
    source->setVolume(volume);
    source->play();
    mSounds.push_back(source);
}

// The name is the key: a live source is reused with the clip it already has, and `clip` matters
// only when a new source must be made.
void SoundCore::PlayLoop(const std::shared_ptr<eng::AudioClip>* clip, const std::string& pName, float speed) {
    if (auto it = mLoopSounds.find(pName); it != mLoopSounds.end()) {
        if (auto* s = it->second.get()) {
            // A loop that plays again no longer counts as paused. A stale id would make a later
            // Resume call unPause where a stopped loop needs play.
            pausedSources_.erase(s->instanceId());
            s->play();
            s->setPitch(speed);
            s->setVolume(mSoundValue);
            return;
        }
        mLoopSounds.erase(it);  // its object went away
    }
    if (!clip) return;
    eng::GameObject* root = SoundRoot.get();
    if (!root) return;
    eng::AudioSource* source = NewSource(root, pName);
    source->setClip(*clip);
    source->setVolume(mSoundValue);
    source->setLoop(true);
    source->setPitch(speed);
    source->play();
    mLoopSounds[pName] = source;
}

void SoundCore::PlayMusicClip(const std::shared_ptr<eng::AudioClip>& clip) {
    auto* m = mMusic.get();
    if (!m) return;
    m->setClip(clip);
    m->play();
    // Set again because a fade writes to the source directly and may have left it at another
    // level, such as 0 after a fade-out.
    m->setVolume(mMusicValue);
    isPlayingMusic = true;
}

void SoundCore::CleanSound() {
    for (auto& ref : mSounds)
        if (auto* s = ref.get()) eng::Destroy(s->gameObject());
    mSounds.clear();
    // RemoveLoopSound erases from mLoopSounds, so the names are copied first; erasing during a
    // walk of the map would invalidate the iterator in use.
    std::vector<std::string> names;
    for (const auto& [name, source] : mLoopSounds)
        names.push_back(name);
    for (const std::string& name : names)
        RemoveLoopSound(name);
    pausedSources_.clear();
}

void SoundCore::CleanMusic() {
    // This also clears isPlayingMusic, so a later ResumeMusic does not try to play a source that
    // has no clip.
    StopMusic();
    if (auto* m = mMusic.get()) m->setClip(nullptr);
}

void SoundCore::RemoveLoopSound(const std::string& pName) {
    auto it = mLoopSounds.find(pName);
    if (it == mLoopSounds.end()) return;
    if (auto* s = it->second.get()) {
        s->stop();
        pausedSources_.erase(s->instanceId());
        eng::Destroy(s->gameObject());
    }
    mLoopSounds.erase(it);
}

// The entry and its source stay, so PlayLoop can start the same source again, and so does
// ResumeLoopSound. RemoveLoopSound is the call that destroys it.
void SoundCore::StopLoopSound(const std::string& pName) {
    auto it = mLoopSounds.find(pName);
    if (it == mLoopSounds.end()) return;
    if (auto* s = it->second.get()) {
        s->stop();
        pausedSources_.erase(s->instanceId());
    }
}

// mSoundValue is left alone, so this level lasts until SetSoundValue or a PlayLoop of that name
// applies the shared one.
void SoundCore::SetLoopSoundValue(float value) {
    for (auto& [name, ref] : mLoopSounds)
        if (auto* s = ref.get()) s->setVolume(value);
}

void SoundCore::StopAudio() {
    StopMusic();
    StopSound();
    StopLoopSound();
}

void SoundCore::PauseAudio() {
    PauseMusic();
    PauseSound();
    PauseLoopSound();
}

void SoundCore::ResumeAudio() {
    ResumeMusic();
    ResumeSound();
    ResumeLoopSound();
}

void SoundCore::StopMusic() {
    // Clearing the flag makes ResumeMusic leave the music alone from here on. PauseMusic keeps it
    // set so that the track can come back.
    isPlayingMusic = false;
    if (auto* m = mMusic.get()) m->stop();
}

void SoundCore::PauseMusic() {
    if (auto* m = mMusic.get()) m->pause();
}

void SoundCore::ResumeMusic() {
    auto* m = mMusic.get();
    if (!m || !isPlayingMusic || m->isPlaying()) return;
    // A paused track goes on where it stopped; a stopped one starts again.
    m->unPause();
    if (!m->isPlaying()) m->play();
}

void SoundCore::Pause(eng::AudioSource* source) {
    // Only a playing source gets its id recorded. Recording a one-shot that had already ended
    // would make RemoveFinishedSounds keep it as if it were waiting for a resume.
    if (!source || !source->isPlaying()) return;
    source->pause();
    pausedSources_.insert(source->instanceId());
}

void SoundCore::Resume(eng::AudioSource* source, bool restartStopped) {
    if (!source) return;
    // The erase returns 1 only when the id was in the set, so one call both tests for a pause and
    // ends it. Otherwise a silent source starts again only if the caller asks for that, as the
    // loops do.
    if (pausedSources_.erase(source->instanceId())) {
        source->unPause();
    } else if (restartStopped && !source->isPlaying()) {
        source->play();
    }
}

void SoundCore::StopSound() {
    for (auto& ref : mSounds)
        if (auto* s = ref.get()) {
            s->stop();
            // With its pause id gone, a stopped one-shot counts as finished and the next
            // RemoveFinishedSounds destroys it.
            pausedSources_.erase(s->instanceId());
        }
}

void SoundCore::PauseSound() {
    for (auto& ref : mSounds)
        Pause(ref.get());
}

void SoundCore::ResumeSound() {
    // A one-shot sound that has ended is not played a second time.
    for (auto& ref : mSounds)
        Resume(ref.get(), false);
}

void SoundCore::StopLoopSound() {
    for (auto& [name, ref] : mLoopSounds)
        if (auto* s = ref.get()) {
            s->stop();
            pausedSources_.erase(s->instanceId());
        }
}

void SoundCore::PauseLoopSound() {
    for (auto& [name, ref] : mLoopSounds)
        Pause(ref.get());
}

void SoundCore::ResumeLoopSound() {
    for (auto& [name, ref] : mLoopSounds)
        Resume(ref.get(), true);
}

void SoundCore::SetSoundValue(float pValue) {
    mSoundValue = pValue;
    for (auto& [name, ref] : mLoopSounds)
        if (auto* s = ref.get()) s->setVolume(mSoundValue);
    for (auto& ref : mSounds)
        if (auto* s = ref.get()) s->setVolume(mSoundValue);
}

void SoundCore::SetMusicValue(float pValue) {
    mMusicValue = pValue;
    if (auto* m = mMusic.get()) m->setVolume(mMusicValue);
}

void SoundCore::CloseSound() {
    // The level is saved before it is overwritten: at 0.6, the 0.6 is kept, the sources go to 0,
    // and OpenSound brings 0.6 back. Pair one close with one open.
    mPreSoundValue = mSoundValue;
    SetSoundValue(0.0f);
}

void SoundCore::CloseMusic() {
    mPreMusicValue = mMusicValue;
    SetMusicValue(0.0f);
}

void SoundCore::OpenSound() {
    SetSoundValue(mPreSoundValue);
}

void SoundCore::OpenMusic() {
    SetMusicValue(mPreMusicValue);
}

void SoundCore::CloseAudio() {
    CloseMusic();
    CloseSound();
}

void SoundCore::OpenAudio() {
    OpenMusic();
    OpenSound();
}

void FadingSoundCore::ResetFades() {
    musicStopLerp = clTimerBetweenValue(0.5f, 1.0f, 0.0f, false);
    musicBeginLerp = clTimerBetweenValue(0.5f, 0.0f, 1.0f, false);
}

// FadeInMusic and FadeOutMusic each switch off the other's timer, so the two branches do not
// compete for the volume. A finished timer is switched off here, which leaves the volume free for
// SetMusicValue.
void FadingSoundCore::RunFades(float SecTime) {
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
}

// The name alone is not enough, because CurMusicName keeps the last track's name after the music
// stops.
bool FadingSoundCore::IsCurrentTrack(const std::string& pMusicName) const {
    const auto* m = mMusic.get();
    return m && m->isPlaying() && pMusicName == CurMusicName;
}

void FadingSoundCore::SwitchMusic(const std::string& pMusicName, const std::shared_ptr<eng::AudioClip>& clip) {
    if (!mMusic.get() || IsCurrentTrack(pMusicName)) return;
    CurMusicName = pMusicName;
    // At once means at once: a fade still running would otherwise go on setting the volume of the new
    // track, and a fade-out would stop it.
    musicBeginLerp.mbIsStarted = false;
    musicStopLerp.mbIsStarted = false;
    PlayMusicClip(clip);
}

void FadingSoundCore::FadeInMusic(const std::string& pMusicName, const std::shared_ptr<eng::AudioClip>& clip,
                                  float time) {
    auto* m = mMusic.get();
    if (!m) return;
    CurMusicName = pMusicName;
    isPlayingMusic = true;
    musicBeginLerp.resetTime(time);
    // The fade ends at the music volume and not at full level: with mMusicValue at 0.4 it climbs
    // from 0 to 0.4.
    musicBeginLerp.resetFloat(0.0f, mMusicValue);
    musicBeginLerp.mbIsStarted = true;
    m->setClip(clip);
    // Silenced before play(), or the track could be heard at the old level until the first
    // RunFades.
    m->setVolume(0.0f);
    m->play();
    musicStopLerp.mbIsStarted = false;
}

void FadingSoundCore::FadeOutMusic(float time) {
    auto* m = mMusic.get();
    if (!m || !m->isPlaying()) return;
    if (mMusicValue <= 0.0f) {
        StopMusic();
        return;
    }
    // The flag drops when the fade begins, so ResumeMusic already treats the music as stopped,
    // while RunFades stops the source at the end.
    isPlayingMusic = false;
    musicStopLerp.resetTime(time);
    musicStopLerp.resetFloat(mMusicValue, 0.0f);
    musicStopLerp.mbIsStarted = true;
    musicBeginLerp.mbIsStarted = false;
}
