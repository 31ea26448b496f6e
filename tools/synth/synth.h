#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

// The names of the game's sounds, in the order the game loads them.
const std::vector<std::string>& soundNames();

// Samples of one named sound in -1..1 at kSampleRate; empty for an unknown name.
std::vector<float> renderSound(const std::string& name);

// A WAV file: 16-bit PCM, mono, kSampleRate.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples);

}  // namespace synth
