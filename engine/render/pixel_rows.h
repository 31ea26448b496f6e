#pragma once
// Pixel arithmetic of the software rasteriser (internal to engine/render): source-over blending of one
// pixel, and the row kernels that do the same to many pixels at a time. The kernels come in a scalar,
// an SSE2 and an AVX2 build of the same integer arithmetic, so every path gives the same bytes; the
// widest the machine runs is picked at start, and tests force each in turn.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace eng::raster {

// Rounded a * b / 255 for bytes.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

// Rounded (a * (255 - k) + b * k) / 255.
inline uint32_t mix255(uint32_t a, uint32_t b, uint32_t k) {
    const uint32_t x = a * (255 - k) + b * k + 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

inline uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;

inline uint32_t modulate(uint32_t t, uint32_t c) {
    if (c == kWhite) return t;
    return pack(mul255(t & 255, c & 255), mul255((t >> 8) & 255, (c >> 8) & 255),
                mul255((t >> 16) & 255, (c >> 16) & 255), mul255(t >> 24, c >> 24));
}

// Source-over: colour s x a + d x (1 - a), alpha a + da x (1 - a), so that an opaque target stays opaque.
// Two channels per 32-bit lane pair; the alpha's own share is a x 255.
inline void blendPixel(uint8_t* d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) {
        std::memcpy(d, &s, 4);
        return;
    }
    if (a == 0) return;
    uint32_t dv;
    std::memcpy(&dv, d, 4);
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (dv & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    // Green with the source's share a, alpha with 255.
    const uint32_t sga = ((s >> 8) & 0x00FF00FFu) * a + ((s >> 8) & 0x00FF0000u) * ia;
    uint32_t ga = sga + ((dv >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    const uint32_t out = rb | ga;
    std::memcpy(d, &out, 4);
}

// The row kernels' builds; Best is the widest this machine runs.
enum class RowPath { Scalar, Sse2, Avx2, Best };

struct RowKernels {
    // blendPixel of s[i] over d, i < n.
    void (*blend)(uint8_t* d, const uint32_t* s, int n);
    // blendPixel of (c's colour, texel alpha x c's alpha) over d: a white coverage mask tinted by c, n
    // pixels of each of `rows` rows, row r at d + r x dStride and its texels at texels + r x tStride
    // (strides in bytes). Only the n pixels of each row are read or written.
    void (*coverage)(uint8_t* d, ptrdiff_t dStride, const uint8_t* texels, ptrdiff_t tStride, int n, int rows,
                     uint32_t c);
    // out[i] = modulate(s[i], c) (out may be s).
    void (*modulate)(uint32_t* out, const uint32_t* s, int n, uint32_t c);
    // blendPixel of one colour whose alpha is 1..254 over n pixels.
    void (*blendSpan)(uint8_t* d, uint32_t s, int n);
    // n pixels set to s.
    void (*fill)(uint8_t* d, uint32_t s, size_t n);
    RowPath path;
};

// The kernels in use.
const RowKernels& rowKernels();
// Uses the given build (clamped to what the machine runs; Best: the widest) and returns the one now in
// use. Runs anything recorded first, so a list never mixes builds.
RowPath setRowPath(RowPath path);

}  // namespace eng::raster
