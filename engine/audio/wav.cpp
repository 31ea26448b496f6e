/*
 * Turns the bytes of a WAVE file into float samples in two stages. A walk over the chunks notes
 * the format fields and where the sample data lies; the samples are converted only after it.
 * Channels, bit depth, rate and block size are checked between the two, because the format chunk
 * may come after the data chunk. Each refusal goes through one helper that logs the reason and
 * gives back an empty result.
 */
#include "engine/audio/wav.h"

#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {

constexpr std::uint32_t kMaxSampleRate = 768000;

std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::nullopt_t refuse(const std::string& why) {
    Log::warning("WAV refused: " + why);
    return std::nullopt;
}

}  // namespace

std::optional<PcmData> decodeWav(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* b = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return refuse("not a RIFF WAVE file");

    bool haveFormat = false;
    std::uint16_t channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* id = b + pos;
        // Held in 64 bits so that adding the body offset and the padding to a size near 0xFFFFFFFF
        // cannot wrap and send the walk backwards.
        const std::uint64_t chunkSize = u32(b + pos + 4);
        const std::size_t body = pos + 8;
        // The loop condition guarantees body <= size, so this cannot go below zero.
        const std::size_t available = size - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // The reads below reach up to byte 16 of the chunk, the end of the bits field.
            if (chunkSize < 16 || chunkSize > available) return refuse("short format chunk");
            const std::uint16_t format = u16(b + body);
            channels = u16(b + body + 2);
            rate = u32(b + body + 4);
            blockAlign = u16(b + body + 12);
            bits = u16(b + body + 14);
            if (format == 0xFFFE) {
                // Extensible: the sub-format GUID starts with the format code.
                if (chunkSize < 40) return refuse("short extensible format chunk");
                if (u16(b + body + 24) != 1) return refuse("extensible format is not PCM");
            } else if (format != 1) {
                return refuse("format " + std::to_string(format) + " is not integer PCM");
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            data = b + body;
            // The size is clamped to the bytes present, so the conversion loops stay inside the
            // input. A second data chunk would replace the first.
            dataSize = chunkSize <= available ? static_cast<std::size_t>(chunkSize) : available;
            if (chunkSize > available) Log::warning("WAV: data chunk cut short, keeping what is there");
        }
        // Chunks are padded to an even size.
        const std::uint64_t next = body + chunkSize + (chunkSize & 1);
        // This ends the walk without an error: a data chunk cut short gets here, as does a last
        // odd chunk without its padding byte, and what they held is already noted.
        if (next > size) break;
        pos = static_cast<std::size_t>(next);
    }

    if (!haveFormat) return refuse("no format chunk");
    if (!data) return refuse("no data chunk");
    if (channels != 1 && channels != 2) return refuse(std::to_string(channels) + " channels");
    if (bits != 8 && bits != 16) return refuse(std::to_string(bits) + " bits per sample");
    if (rate == 0 || rate > kMaxSampleRate) return refuse("sample rate " + std::to_string(rate));
    // Channels and bits are already limited here, so a match also means blockAlign is at least 1
    // and can be divided by. Stereo at 16 bits needs 4.
    if (blockAlign != channels * bits / 8) return refuse("block size does not match the format");

    PcmData pcm;
    pcm.sampleRate = static_cast<int>(rate);
    pcm.channels = channels;
    // The division drops a partial frame: 10 bytes of 4-byte frames give 2 frames.
    const std::size_t frames = dataSize / blockAlign;
    pcm.samples.resize(frames * channels);
    const std::size_t count = pcm.samples.size();
    // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 becomes about
    // 0.992. 16-bit samples are signed, so -32768 becomes -1.
    if (bits == 8) {
        for (std::size_t i = 0; i < count; ++i)
            pcm.samples[i] = (static_cast<int>(data[i]) - 128) / 128.0f;
    } else {
        for (std::size_t i = 0; i < count; ++i)
            pcm.samples[i] = static_cast<std::int16_t>(u16(data + 2 * i)) / 32768.0f;
    }
    return pcm;
}

}  // namespace eng
