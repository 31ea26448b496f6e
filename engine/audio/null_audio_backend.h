#pragma once
// The back end of headless runs and tests: no device. It mixes as much audio as game time passes, so
// that voices end when they would on a device, keeps the last block it mixed, and records every voice
// started on its mixer.
#include <cstddef>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace eng {

class NullAudioBackend {
public:
    // The mixer must outlive the back end; one back end per mixer at a time.
    explicit NullAudioBackend(AudioMixer& mixer);
    ~NullAudioBackend();
    NullAudioBackend(const NullAudioBackend&) = delete;
    NullAudioBackend& operator=(const NullAudioBackend&) = delete;

    // Mixes `seconds` of audio (fractions of a frame carry over to the next call).
    void advance(double seconds);

    const std::vector<PlayRecord>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    // Stereo frames of the last advance, interleaved.
    const std::vector<float>& lastBlock() const { return block_; }
    float lastPeak() const;

private:
    AudioMixer& mixer_;
    std::vector<PlayRecord> played_;
    std::vector<float> block_;
    double carry_ = 0;
};

}  // namespace eng
