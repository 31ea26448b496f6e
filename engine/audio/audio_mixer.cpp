/*
 * Keeps a list of playing voices and adds them up into stereo output. play() appends a voice and
 * returns its id, the setters look it up by that id, and mix() resamples each voice from its
 * position, moves it on and drops those that have ended. One mutex guards the voices and the
 * global settings, so a mix() call sees no half-made change. An id that is no longer listed is
 * ignored by the setters and reads as stopped.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Infinity also becomes 0 rather than full volume, since the finite test comes before the clamp.
float cleanVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
// The lower bound keeps the step in mix() above zero, so a voice always moves forward.
float cleanPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.01f, 8.0f) : 1.0f;
}

}  // namespace

// mix() divides by the rate, so zero or less falls back to 48000.
AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

AudioMixer& AudioMixer::shared() {
    // Never destroyed: sources torn down at exit and a device thread may still reach it.
    static AudioMixer* mixer = new AudioMixer();
    return *mixer;
}

int AudioMixer::sampleRate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sampleRate_;
}

void AudioMixer::setSampleRate(int rate) {
    if (rate <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    sampleRate_ = rate;
}

// The caller must hold mutex_, which is not recursive, so find() does not lock. The pointer is
// good only until voices_ changes.
AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->find(id);
}

VoiceId AudioMixer::play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings) {
    if (!clip || clip->frames() == 0) return 0;
    settings.volume = cleanVolume(settings.volume);
    settings.pitch = cleanPitch(settings.pitch);
    // Filled in before the clip is moved into the voice below.
    PlayRecord record{clip->name(), settings.volume, settings.pitch, settings.loop};
    PlayListener listener;
    VoiceId id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Ids count up and are not reused, so an old id cannot reach a newer voice.
        id = nextId_++;
        voices_.push_back({id, std::move(clip), settings});
        listener = listener_;
    }
    // Called on a copy after the lock is released, so the listener can call back into the mixer
    // without deadlock.
    if (listener) listener(record);
    return id;
}

void AudioMixer::stop(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

void AudioMixer::pause(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) v->paused = true;
}

void AudioMixer::resume(VoiceId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) v->paused = false;
}

void AudioMixer::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.clear();
}

// The global pause is not considered: a voice held only by setPausedAll() still reads as playing.
bool AudioMixer::isPlaying(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = find(id);
    return v && !v->paused;
}

bool AudioMixer::isPaused(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = find(id);
    return v && v->paused;
}

double AudioMixer::time(VoiceId id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = find(id);
    // The position counts clip frames, so pitch and output rate play no part: frame 22050 of a
    // 44100 Hz clip is 0.5 seconds.
    return v ? v->position / v->clip->frequency() : 0.0;
}

void AudioMixer::setTime(VoiceId id, double seconds) {
    if (!std::isfinite(seconds)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) {
        const double frames = static_cast<double>(v->clip->frames());
        // Stops at the last frame, not past it: 5 seconds into a one-second clip of 44100 frames
        // gives 44099, so the voice is not yet ended.
        v->position = std::clamp(seconds * v->clip->frequency(), 0.0, frames > 0 ? frames - 1 : 0.0);
    }
}

void AudioMixer::setVolume(VoiceId id, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) v->settings.volume = cleanVolume(volume);
}

void AudioMixer::setPitch(VoiceId id, float pitch) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) v->settings.pitch = cleanPitch(pitch);
}

void AudioMixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Voice* v = find(id)) v->settings.loop = loop;
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

void AudioMixer::setListenerVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    listenerVolume_ = cleanVolume(volume);
}

float AudioMixer::listenerVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listenerVolume_;
}

void AudioMixer::setPausedAll(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    pausedAll_ = paused;
}

bool AudioMixer::pausedAll() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pausedAll_;
}

void AudioMixer::setPlayListener(PlayListener listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = std::move(listener);
}

void AudioMixer::mix(float* out, std::size_t frames) {
    // Cleared before the pause check, so a paused mixer puts out silence, and because voices are
    // added on top.
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    if (pausedAll_) return;
    for (auto& v : voices_) {
        if (v.paused) continue;
        const AudioClip& clip = *v.clip;
        const std::vector<float>& s = clip.samples();
        const std::size_t count = clip.frames();
        const int ch = clip.channels();
        // Clip frames to advance for each output frame. A 22050 Hz clip at pitch 1 on a 44100 Hz
        // output steps by 0.5; pitch 2 makes it 1.
        const double step = static_cast<double>(clip.frequency()) * v.settings.pitch / sampleRate_;
        const float gain = v.settings.volume * listenerVolume_;
        for (std::size_t f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(count)) break;
            // Position 2.25 gives frame 2 and t 0.25, so the output is a quarter of the way from
            // frame 2 to frame 3.
            const auto i = static_cast<std::size_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i));
            // The frame after the last is the first when looping, the last one held otherwise.
            const std::size_t j = i + 1 < count ? i + 1 : 0;
            const bool haveNext = i + 1 < count || v.settings.loop;
            for (int c = 0; c < 2; ++c) {
                const int src = ch == 1 ? 0 : c;
                const float a = s[i * ch + src];
                const float b = haveNext ? s[j * ch + src] : a;
                out[2 * f + c] += (a + (b - a) * t) * gain;
            }
            // A looping voice keeps its overshoot: in a clip of 10 frames, 10.5 becomes 0.5, so
            // the loop stays in time. The remainder also copes with a step longer than the clip.
            v.position += step;
            // Wrap at once so that time() stays inside the clip.
            if (v.settings.loop && v.position >= static_cast<double>(count))
                v.position = std::fmod(v.position, static_cast<double>(count));
        }
    }
    // Ended voices go only after the loop, as erasing inside it would upset the iteration. This
    // also releases their hold on the clip.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     return !v.settings.loop && v.position >= static_cast<double>(v.clip->frames());
                                 }),
                  voices_.end());
    // Clamping waits until every voice is in: two voices at 0.8 add up to 1.6 and come out as 1,
    // while 0.8 and -0.5 still give 0.3.
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng
