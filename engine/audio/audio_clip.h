#pragma once
// A sound: PCM samples as floats, interleaved, at the clip's own rate. Clips are assets, owned through
// std::shared_ptr and kept by scripts through Ref<AudioClip>; a playing voice keeps its clip alive.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/wav.h"
#include "engine/core/object.h"

namespace eng {

class AudioClip : public Object {
public:
    static constexpr const char* kTypeName = "AudioClip";

    explicit AudioClip(PcmData pcm);

    // Null (with a log line) for data that is not a readable WAV file.
    static std::shared_ptr<AudioClip> fromWav(std::span<const std::uint8_t> bytes, const std::string& name);
    // Null for a channel count other than 1 or 2, a rate below 1, or a sample count that is not whole frames.
    static std::shared_ptr<AudioClip> fromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                                  const std::string& name);

    int channels() const { return pcm_.channels; }
    int frequency() const { return pcm_.sampleRate; }
    std::size_t frames() const { return pcm_.frames(); }
    double length() const { return pcm_.sampleRate > 0 ? static_cast<double>(frames()) / pcm_.sampleRate : 0.0; }
    const std::vector<float>& samples() const { return pcm_.samples; }

private:
    PcmData pcm_;
};

}  // namespace eng
