#include "engine/render/pixel_rows.h"

#include <algorithm>
#include <atomic>

#include "engine/render/raster_queue.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DUDIRUZ_ROWS_X86 1
#endif

namespace eng::raster {
namespace {

// --- Scalar: the reference every wider build matches byte for byte. ---

void blendScalar(uint8_t* d, const uint32_t* s, int n) {
    for (int i = 0; i < n; ++i)
        blendPixel(d + i * 4, s[i]);
}

void coverageRowScalar(uint8_t* d, const uint8_t* texels, int n, uint32_t c) {
    const uint32_t ca = c >> 24, rgb = c & 0x00FFFFFFu;
    for (int i = 0; i < n; ++i)
        blendPixel(d + i * 4, rgb | mul255(texels[i * 4 + 3], ca) << 24);
}

// A row kernel over a rectangle of rows.
template <void (*Row)(uint8_t*, const uint8_t*, int, uint32_t)>
void eachRow(uint8_t* d, ptrdiff_t dStride, const uint8_t* texels, ptrdiff_t tStride, int n, int rows, uint32_t c) {
    for (int r = 0; r < rows; ++r, d += dStride, texels += tStride)
        Row(d, texels, n, c);
}

void modulateScalar(uint32_t* out, const uint32_t* s, int n, uint32_t c) {
    for (int i = 0; i < n; ++i)
        out[i] = modulate(s[i], c);
}

void blendSpanScalar(uint8_t* d, uint32_t s, int n) {
    for (int i = 0; i < n; ++i)
        blendPixel(d + i * 4, s);
}

void fillScalar(uint8_t* d, uint32_t s, size_t n) {
    for (size_t i = 0; i < n; ++i)
        std::memcpy(d + i * 4, &s, 4);
}

#ifdef DUDIRUZ_ROWS_X86

// --- SSE2, four pixels at a time: every product and sum of blendPixel fits in 16 bits. ---

// Source-over of two unpacked pixels (16-bit channels).
inline __m128i overHalf(__m128i sv, __m128i dv) {
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i k255 = _mm_set1_epi16(255);
    // The source's share per 16-bit channel: its alpha for colours, 255 for the alpha itself.
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaShare = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sv, 0xFF), 0xFF);
    const __m128i share = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaShare);
    const __m128i x =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sv, share), _mm_mullo_epi16(dv, _mm_sub_epi16(k255, a))), k128);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i blendOver4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = overHalf(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = overHalf(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    return _mm_packus_epi16(lo, hi);
}

// Four pixels blended over d; opaque and transparent groups are copied or skipped.
inline void blend4(uint8_t* d, __m128i src) {
    const __m128i alpha = _mm_srli_epi32(src, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), src);
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) return;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), blendOver4(src, _mm_loadu_si128(reinterpret_cast<__m128i*>(d))));
}

// Rounded x * k / 255 of 16-bit lanes.
inline __m128i div255x4(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

void blendSse2(uint8_t* d, const uint32_t* s, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        blend4(d + i * 4, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    blendScalar(d + i * 4, s + i, n - i);
}

void coverageRowSse2(uint8_t* d, const uint8_t* texels, int n, uint32_t c) {
    const uint32_t ca = c >> 24;
    const __m128i colour = _mm_set1_epi32(static_cast<int>(c & 0x00FFFFFFu));
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i tintAlpha = _mm_set1_epi16(static_cast<short>(ca));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i * 4)), alphaMask);
        // Blank groups are common in glyphs; covered ones blend (full cover gives the colour itself).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        // mul255(coverage, ca) in the low 16 bits of each pixel, then back to its alpha byte.
        if (ca != 255) a = _mm_slli_epi32(div255x4(_mm_mullo_epi16(_mm_srli_epi32(a, 24), tintAlpha)), 24);
        uint8_t* p = d + i * 4;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         blendOver4(_mm_or_si128(a, colour), _mm_loadu_si128(reinterpret_cast<__m128i*>(p))));
    }
    coverageRowScalar(d + i * 4, texels + i * 4, n - i, c);
}

void modulateSse2(uint32_t* out, const uint32_t* s, int n, uint32_t c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(c)), zero);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i lo = div255x4(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), tint));
        const __m128i hi = div255x4(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), tint));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    modulateScalar(out + i, s + i, n - i, c);
}

// s x a (the alpha times 255) + 128 per channel for two unpacked pixels.
inline __m128i spanSourcePart(uint32_t s) {
    const short a = static_cast<short>(s >> 24);
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), _mm_setzero_si128());
    return _mm_add_epi16(_mm_mullo_epi16(source, _mm_set_epi16(255, a, a, a, 255, a, a, a)), _mm_set1_epi16(128));
}

void blendSpanSse2(uint8_t* d, uint32_t s, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i srcPart = spanSourcePart(s);
    const __m128i dstWeight = _mm_set1_epi16(static_cast<short>(255 - (s >> 24)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), dstWeight), srcPart);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), dstWeight), srcPart);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(lo, hi));
    }
    blendSpanScalar(d + i * 4, s, n - i);
}

void fillSse2(uint8_t* d, uint32_t s, size_t n) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(s));
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), v);
    fillScalar(d + i * 4, s, n - i);
}

// --- AVX2, eight pixels at a time: the SSE2 arithmetic on two 128-bit lanes. Tails are the scalar code
// built for AVX2, so that no SSE2 code (which pays for switching over) runs between wide steps. ---

#define DUDIRUZ_AVX2 __attribute__((target("avx2")))

// Rounded x / 255 of 16-bit lanes up to 255 x 255 + 128: (x + (x >> 8)) >> 8 is the high half of x x 257
// (x = 256 q + r: both are q plus the carry of r + q past 256).
DUDIRUZ_AVX2 inline __m256i over255(__m256i x) {
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

// Rounded x / 255 of 16-bit lanes up to 255 x 255.
DUDIRUZ_AVX2 inline __m256i div255x8(__m256i x) {
    return over255(_mm256_add_epi16(x, _mm256_set1_epi16(128)));
}

DUDIRUZ_AVX2 inline __m256i overHalf8(__m256i sv, __m256i dv) {
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i colourLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alphaShare = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sv, 0xFF), 0xFF);
    const __m256i share = _mm256_or_si256(_mm256_and_si256(a, colourLanes), alphaShare);
    return div255x8(
        _mm256_add_epi16(_mm256_mullo_epi16(sv, share), _mm256_mullo_epi16(dv, _mm256_sub_epi16(k255, a))));
}

DUDIRUZ_AVX2 inline __m256i blendOver8(__m256i src, __m256i dst) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = overHalf8(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
    const __m256i hi = overHalf8(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
    return _mm256_packus_epi16(lo, hi);
}

DUDIRUZ_AVX2 inline bool allEqual(__m256i v, __m256i w) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(v, w)) == -1;
}

// step(i) for i = 0, 8, 16, ... while eight pixels are left, then tail(i) for each of the rest.
template <class Step, class Tail>
DUDIRUZ_AVX2 inline void eachEight(int n, Step step, Tail tail) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        step(i);
    for (; i < n; ++i)
        tail(i);
}

DUDIRUZ_AVX2 inline void blend8(uint8_t* d, const uint8_t* s) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i alpha = _mm256_srli_epi32(src, 24);
    __m256i* p = reinterpret_cast<__m256i*>(d);
    if (allEqual(alpha, _mm256_set1_epi32(255)))
        _mm256_storeu_si256(p, src);
    else if (!allEqual(alpha, _mm256_setzero_si256()))
        _mm256_storeu_si256(p, blendOver8(src, _mm256_loadu_si256(p)));
}

DUDIRUZ_AVX2 void blendAvx2(uint8_t* d, const uint32_t* s, int n) {
    eachEight(
        n, [&](int i) DUDIRUZ_AVX2 { blend8(d + i * 4, reinterpret_cast<const uint8_t*>(s + i)); },
        [&](int i) DUDIRUZ_AVX2 { blendPixel(d + i * 4, s[i]); });
}

// The coverage kernel's constants: the tint's colour with 255 for alpha in 16-bit lanes, and the byte
// shuffles that spread each pixel's coverage over its four 16-bit channels, for pixels 0, 1 (lo) and 2, 3
// (hi) of each 128-bit half, as unpacklo/hi_epi8 lay the destination out.
struct CoverTint {
    __m256i colour, spreadLo, spreadHi, tintAlpha;
    bool tinted;
};

DUDIRUZ_AVX2 inline CoverTint coverTint(uint32_t c) {
    const auto ch = [&](int k) { return static_cast<short>((c >> (8 * k)) & 255); };
    const char z = -128;  // a zero byte
    return {_mm256_set_epi16(255, ch(2), ch(1), ch(0), 255, ch(2), ch(1), ch(0), 255, ch(2), ch(1), ch(0), 255,
                             ch(2), ch(1), ch(0)),
            _mm256_set_epi8(z, 7, z, 7, z, 7, z, 7, z, 3, z, 3, z, 3, z, 3, z, 7, z, 7, z, 7, z, 7, z, 3, z, 3, z, 3, z,
                            3),
            _mm256_set_epi8(z, 15, z, 15, z, 15, z, 15, z, 11, z, 11, z, 11, z, 11, z, 15, z, 15, z, 15, z, 15, z, 11,
                            z, 11, z, 11, z, 11),
            _mm256_set1_epi16(static_cast<short>(c >> 24)), (c >> 24) != 255};
}

// Source-over of the tint at coverage k (spread 16-bit lanes) over unpacked destination pixels: the
// colour x k and 255 x k for alpha, plus the destination x (255 - k), as blendPixel.
DUDIRUZ_AVX2 inline __m256i coverHalf(__m256i k, __m256i dv, const CoverTint& tint) {
    if (tint.tinted) k = div255x8(_mm256_mullo_epi16(k, tint.tintAlpha));
    const __m256i dst = _mm256_mullo_epi16(dv, _mm256_sub_epi16(_mm256_set1_epi16(255), k));
    return div255x8(_mm256_add_epi16(_mm256_mullo_epi16(k, tint.colour), dst));
}

// Bit i set where pixel i of the eight texels has some coverage.
DUDIRUZ_AVX2 inline unsigned coveredOf(__m256i texels) {
    const __m256i a = _mm256_and_si256(texels, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    const __m256i none = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
    return ~static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(none))) & 0xFFu;
}

DUDIRUZ_AVX2 inline unsigned covered8(const uint8_t* texels) {
    return coveredOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels)));
}

// Eight pixels from `from` on (0..8; those before it are left alone: their coverage counts as 0, which
// gives the destination's own bytes back).
DUDIRUZ_AVX2 inline void cover8(uint8_t* d, const uint8_t* texels, int from, const CoverTint& tint) {
    alignas(32) static constexpr int32_t kFrom[16] = {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
    __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels));
    if (from != 0) t = _mm256_and_si256(t, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFrom + 8 - from)));
    if (allEqual(_mm256_and_si256(t, _mm256_set1_epi32(static_cast<int>(0xFF000000u))), _mm256_setzero_si256()))
        return;  // blank groups are common inside glyphs
    __m256i* p = reinterpret_cast<__m256i*>(d);
    const __m256i dv = _mm256_loadu_si256(p), zero = _mm256_setzero_si256();
    const __m256i lo = coverHalf(_mm256_shuffle_epi8(t, tint.spreadLo), _mm256_unpacklo_epi8(dv, zero), tint);
    const __m256i hi = coverHalf(_mm256_shuffle_epi8(t, tint.spreadHi), _mm256_unpackhi_epi8(dv, zero), tint);
    _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
}

// Pixels first..last of one row, eight at a time, the last eight ending at `last` (first <= last, n >= 8).
DUDIRUZ_AVX2 inline void coverSpanAvx2(uint8_t* d, const uint8_t* texels, int first, int last, const CoverTint& tint) {
    int i = first;
    for (; i + 8 <= last + 1; i += 8)
        cover8(d + i * 4, texels + i * 4, 0, tint);
    if (i <= last) {
        const int at = std::max(last - 7, 0);
        cover8(d + at * 4, texels + at * 4, i - at, tint);
    }
}

// One row: only the pixels from the first covered one to the last are blended, eight at a time, the last
// eight ending at the last covered pixel (glyph cells have blank margins, and a 24-pixel cell whose ink
// spans 16 takes two steps, not three). Rows below eight pixels go pixel by pixel.
DUDIRUZ_AVX2 inline void coverRowAvx2(uint8_t* d, const uint8_t* texels, int n, uint32_t c, const CoverTint& tint) {
    if (n < 8) {
        const uint32_t ca = c >> 24, rgb = c & 0x00FFFFFFu;
        for (int i = 0; i < n; ++i)
            blendPixel(d + i * 4, rgb | mul255(texels[i * 4 + 3], ca) << 24);
        return;
    }
    // Eights from the start, the last one ending at the row's end (its lanes seen already masked off).
    int first = -1;
    for (int i = 0; first < 0; i += 8) {
        const int at = std::min(i, n - 8);
        const unsigned m = covered8(texels + at * 4) & (0xFFu << (i - at));
        if (m != 0) first = at + __builtin_ctz(m);
        else if (i + 8 >= n) return;  // nothing covered
    }
    int last = -1;
    for (int i = n - 8; last < 0; i -= 8) {
        const int at = std::max(i, 0);
        const unsigned m = covered8(texels + at * 4) & ((1u << (i + 8 - at)) - 1u);
        if (m != 0) last = at + 31 - __builtin_clz(m);
    }
    coverSpanAvx2(d, texels, first, last, tint);
}

// A glyph cell of E eights a row (the last one ending at the row's end): the texels of every row or-ed
// together tell the first and last columns with ink in any row; each row then blends those columns
// alone (blank eights inside are skipped as they come).
template <int E>
DUDIRUZ_AVX2 void coverCell(uint8_t* d, ptrdiff_t dStride, const uint8_t* texels, ptrdiff_t tStride, int n, int rows,
                            const CoverTint& tint) {
    __m256i any[E];
    for (int k = 0; k < E; ++k)
        any[k] = _mm256_setzero_si256();
    const uint8_t* t = texels;
    for (int r = 0; r < rows; ++r, t += tStride)
        for (int k = 0; k < E; ++k)
            any[k] = _mm256_or_si256(
                any[k], _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + std::min(k * 8, n - 8) * 4)));
    unsigned long long ink = 0;
    for (int k = 0; k < E; ++k)
        ink |= static_cast<unsigned long long>(coveredOf(any[k])) << std::min(k * 8, n - 8);
    if (ink == 0) return;
    const int first = __builtin_ctzll(ink), last = 63 - __builtin_clzll(ink);
    for (int r = 0; r < rows; ++r, d += dStride, texels += tStride)
        coverSpanAvx2(d, texels, first, last, tint);
}

DUDIRUZ_AVX2 void coverageAvx2(uint8_t* d, ptrdiff_t dStride, const uint8_t* texels, ptrdiff_t tStride, int n,
                               int rows, uint32_t c) {
    const CoverTint tint = coverTint(c);
    if (rows > 1 && n >= 8) {
        switch ((n + 7) / 8) {
            case 1: return coverCell<1>(d, dStride, texels, tStride, n, rows, tint);
            case 2: return coverCell<2>(d, dStride, texels, tStride, n, rows, tint);
            case 3: return coverCell<3>(d, dStride, texels, tStride, n, rows, tint);
            case 4: return coverCell<4>(d, dStride, texels, tStride, n, rows, tint);
            default: break;  // wider cells: row by row
        }
    }
    for (int r = 0; r < rows; ++r, d += dStride, texels += tStride)
        coverRowAvx2(d, texels, n, c, tint);
}

DUDIRUZ_AVX2 void modulateAvx2(uint32_t* out, const uint32_t* s, int n, uint32_t c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(c)), zero);
    eachEight(
        n,
        [&](int i) DUDIRUZ_AVX2 {
            const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            const __m256i lo = div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(src, zero), tint));
            const __m256i hi = div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(src, zero), tint));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
        },
        [&](int i) DUDIRUZ_AVX2 { out[i] = modulate(s[i], c); });
}

DUDIRUZ_AVX2 void blendSpanAvx2(uint8_t* d, uint32_t s, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const short a = static_cast<short>(s >> 24);
    const __m256i source = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(s)), zero);
    const __m256i srcPart = _mm256_add_epi16(
        _mm256_mullo_epi16(source, _mm256_set_epi16(255, a, a, a, 255, a, a, a, 255, a, a, a, 255, a, a, a)),
        _mm256_set1_epi16(128));
    const __m256i dstWeight = _mm256_set1_epi16(static_cast<short>(255 - a));
    eachEight(
        n,
        [&](int i) DUDIRUZ_AVX2 {
            __m256i* p = reinterpret_cast<__m256i*>(d + i * 4);
            const __m256i dst = _mm256_loadu_si256(p);
            const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), dstWeight), srcPart);
            const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), dstWeight), srcPart);
            _mm256_storeu_si256(p, _mm256_packus_epi16(over255(lo), over255(hi)));
        },
        [&](int i) DUDIRUZ_AVX2 { blendPixel(d + i * 4, s); });
}

// Aligned stores after a head up to the next 32 bytes: a band's clear (a few hundred kilobytes, then
// drawn over while in cache) goes faster so than through the C library's string fill.
DUDIRUZ_AVX2 void fillAvx2(uint8_t* d, uint32_t s, size_t n) {
    size_t i = 0;
    const size_t head = ((32 - reinterpret_cast<uintptr_t>(d) % 32) % 32) / 4;
    if (reinterpret_cast<uintptr_t>(d) % 4 == 0 && head < n) {
        for (; i < head; ++i)
            std::memcpy(d + i * 4, &s, 4);
        const __m256i v = _mm256_set1_epi32(static_cast<int>(s));
        for (; i + 8 <= n; i += 8)
            _mm256_store_si256(reinterpret_cast<__m256i*>(d + i * 4), v);
    }
    for (; i < n; ++i)
        std::memcpy(d + i * 4, &s, 4);
}

#undef DUDIRUZ_AVX2
#endif

constexpr RowKernels kScalar{blendScalar, eachRow<coverageRowScalar>, modulateScalar, blendSpanScalar, fillScalar,
                             RowPath::Scalar};
#ifdef DUDIRUZ_ROWS_X86
constexpr RowKernels kSse2{blendSse2, eachRow<coverageRowSse2>, modulateSse2, blendSpanSse2, fillSse2, RowPath::Sse2};
constexpr RowKernels kAvx2{blendAvx2, coverageAvx2, modulateAvx2, blendSpanAvx2, fillAvx2, RowPath::Avx2};
#endif

const RowKernels* kernelsFor(RowPath path) {
#ifdef DUDIRUZ_ROWS_X86
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (path == RowPath::Best) path = avx2 ? RowPath::Avx2 : RowPath::Sse2;
    if (path == RowPath::Avx2 && avx2) return &kAvx2;
    if (path != RowPath::Scalar) return &kSse2;
#endif
    return &kScalar;
}

std::atomic<const RowKernels*>& inUse() {
    static std::atomic<const RowKernels*> kernels{kernelsFor(RowPath::Best)};
    return kernels;
}

}  // namespace

const RowKernels& rowKernels() {
    return *inUse().load(std::memory_order_relaxed);
}

RowPath setRowPath(RowPath path) {
    runPending();
    const RowKernels* k = kernelsFor(path);
    inUse().store(k);
    return k->path;
}

}  // namespace eng::raster
