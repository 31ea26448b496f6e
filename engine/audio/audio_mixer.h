#pragma once
// Mixes the playing voices into interleaved stereo float frames for a back end.
//
// Rules:
// - A voice plays one clip with its own volume (0..1), pitch (resampling by linear interpolation;
//   kept within 0.01..8) and loop flag. A voice that is not looping ends at the clip's end and is
//   forgotten: its id then reads as not playing, at time 0.
// - Mono clips play on both channels. The sum is scaled by the listener volume and clamped to -1..1.
// - Bad values (NaN, infinities) never reach the output: they read as 0 volume and pitch 1.
// - Thread-safe: the main thread changes voices while the back end's thread calls mix().
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

using VoiceId = std::uint64_t;  // 0: no voice

struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

// What was started, for the null back end's record.
struct PlayRecord {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 48000);

    // The mixer the scene's audio sources play on.
    static AudioMixer& shared();

    int sampleRate() const;
    // The back end sets the device's rate; voices keep their place.
    void setSampleRate(int rate);

    // 0 when the clip is null or empty.
    VoiceId play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings = {});
    void stop(VoiceId id);
    void pause(VoiceId id);
    void resume(VoiceId id);
    void stopAll();
    bool isPlaying(VoiceId id) const;  // started, not ended and not paused
    bool isPaused(VoiceId id) const;
    double time(VoiceId id) const;  // seconds into the clip
    void setTime(VoiceId id, double seconds);
    void setVolume(VoiceId id, float volume);
    void setPitch(VoiceId id, float pitch);
    void setLoop(VoiceId id, bool loop);
    std::size_t voiceCount() const;

    void setListenerVolume(float volume);
    float listenerVolume() const;
    // Pauses every voice at once (the listener's pause); voices paused one by one stay paused.
    void setPausedAll(bool paused);
    bool pausedAll() const;

    // Writes `frames` stereo frames (2 * frames floats) and moves the voices on.
    void mix(float* out, std::size_t frames);

    using PlayListener = std::function<void(const PlayRecord&)>;
    // Told of every voice started, on the thread that started it.
    void setPlayListener(PlayListener listener);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0;  // in clip frames
        bool paused = false;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    int sampleRate_;
    float listenerVolume_ = 1.0f;
    bool pausedAll_ = false;
    PlayListener listener_;
};

}  // namespace eng
