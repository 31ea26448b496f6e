#pragma once
// RIFF WAVE reading: integer PCM, 8 or 16 bits, mono or stereo, any sample rate; chunks in any order,
// odd chunks padded, WAVE_FORMAT_EXTENSIBLE with a PCM sub-format accepted. Every size and offset is
// checked against the bytes given; anything else is refused with a log line.
// A data chunk cut short by the end of the file keeps the whole frames present (with a log line).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace eng {

struct PcmData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1..1
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

std::optional<PcmData> decodeWav(std::span<const std::uint8_t> bytes);

}  // namespace eng
