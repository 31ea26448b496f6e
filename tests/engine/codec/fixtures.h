#pragma once
// Test pictures made in the test itself with the libraries' own encoders, in any PNG kind the decoder must
// take, and small JPEGs.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace codec_test {

struct RawPng {
    int width = 0;
    int height = 0;
    std::uint8_t colorType = 0;  // as in IHDR
    std::uint8_t bitDepth = 8;
    bool interlaced = false;
    // Samples of the pixel at column x of stored row y (y = 0 is the top row in the file), one per channel,
    // each at the bit depth.
    std::function<std::vector<std::uint16_t>(int x, int y)> samples;
    std::vector<std::uint8_t> palette;                   // RGB triples (colour type 3)
    std::vector<std::uint8_t> paletteAlpha;              // tRNS for colour type 3
    std::optional<std::vector<std::uint16_t>> colorKey;  // tRNS for grey (1 value) or RGB (3 values)
};

std::vector<std::uint8_t> encodeRawPng(const RawPng& png);

// A width x height JPEG, 4:4:4, of the given quality; rgb(x, y) with y = 0 the top row.
std::vector<std::uint8_t> encodeTestJpeg(int width, int height, int quality,
                                         const std::function<std::vector<std::uint8_t>(int x, int y)>& rgb);

}  // namespace codec_test
