#pragma once
// Sound clips for the sound manager tests, heard through the null audio back end.
#include <cstdint>
#include <string>

namespace sounds_test {

// A mono 16-bit WAV file of `seconds` at 8 kHz.
inline std::string Wav(double seconds) {
    const uint32_t rate = 8000;
    const uint32_t count = static_cast<uint32_t>(seconds * rate);
    std::string out;
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    u32(36 + count * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(count * 2);
    for (uint32_t i = 0; i < count; ++i)
        u16(static_cast<uint16_t>(8000));
    return out;
}

}  // namespace sounds_test
