/*
 * Plays a clip by holding the id of at most one mixer voice, where 0 means none. play() stores the
 * id the mixer returns, and the setters keep their value here and pass it on only while an id is
 * held, so settings made earlier take effect when play() hands them over. A clip that ends by
 * itself leaves its id in place; stop() is what clears it.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/core/registry.h"

namespace eng {

AudioSource::~AudioSource() {
    if (voice_) AudioMixer::shared().stop(voice_);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // Out-of-range values are clamped, so 1.7 becomes 1 and -0.2 becomes 0. NaN and both
    // infinities give 0, so a bad value is silent rather than loud.
    volume_ = std::isfinite(volume) ? std::fmin(std::fmax(volume, 0.0f), 1.0f) : 0.0f;
    if (voice_) AudioMixer::shared().setVolume(voice_, effectiveVolume());
}

void AudioSource::setPitch(float pitch) {
    // Only non-finite values are replaced; zero and negative pitches go on to the mixer unchanged.
    pitch_ = std::isfinite(pitch) ? pitch : 1.0f;
    if (voice_) AudioMixer::shared().setPitch(voice_, pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_) AudioMixer::shared().setLoop(voice_, loop_);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    // volume_ keeps its value under mute: at 0.6, muting sends 0 and unmuting sends 0.6 again.
    if (voice_) AudioMixer::shared().setVolume(voice_, effectiveVolume());
}

void AudioSource::play() {
    // Without this the old id would be overwritten and its voice could no longer be stopped from
    // here.
    stop();
    voice_ = AudioMixer::shared().play(clip_, {effectiveVolume(), pitch_, loop_});
}

void AudioSource::stop() {
    if (voice_) AudioMixer::shared().stop(voice_);
    voice_ = 0;
}

void AudioSource::pause() {
    if (voice_) AudioMixer::shared().pause(voice_);
}

void AudioSource::unPause() {
    if (voice_) AudioMixer::shared().resume(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ && AudioMixer::shared().isPlaying(voice_);
}

float AudioSource::time() const {
    return voice_ ? static_cast<float>(AudioMixer::shared().time(voice_)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    // Without a voice the position is dropped, not remembered for the next play().
    if (voice_) AudioMixer::shared().setTime(voice_, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::OnDisable() {
    stop();
}

void AudioSource::OnDestroy() {
    stop();
}

void AudioSource::registerType() {
    ComponentRegistry::add<AudioSource>("AudioSource")
        .property("clip", &AudioSource::clip, &AudioSource::setClip)
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .property("loop", &AudioSource::loop, &AudioSource::setLoop)
        .property("mute", &AudioSource::mute, &AudioSource::setMute)
        .property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake);
}

}  // namespace eng
