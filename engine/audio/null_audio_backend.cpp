/*
 * Mixes on demand in place of a device: advance() turns elapsed time into whole frames kept in
 * block_, while a listener on the mixer collects the play records.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

namespace eng {

NullAudioBackend::NullAudioBackend(AudioMixer& mixer) : mixer_(mixer) {
    mixer_.setPlayListener([this](const PlayRecord& r) { played_.push_back(r); });
}

NullAudioBackend::~NullAudioBackend() {
    // The listener captures this object, so it must not stay on the mixer after it.
    mixer_.setPlayListener(nullptr);
}

void NullAudioBackend::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    // At 48000 Hz a step of 0.00001 s is 0.48 frames: two calls mix nothing, the third reaches
    // 1.44, mixes one frame and carries 0.44.
    const double exact = seconds * mixer_.sampleRate() + carry_;
    const double whole = std::floor(exact);
    carry_ = exact - whole;
    const auto frames = static_cast<std::size_t>(whole);
    block_.assign(2 * frames, 0.0f);
    if (frames > 0) mixer_.mix(block_.data(), frames);
}

float NullAudioBackend::lastPeak() const {
    float peak = 0;
    for (float v : block_)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

}  // namespace eng
