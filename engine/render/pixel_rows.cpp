#include "engine/render/pixel_rows.h"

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

void coverageScalar(uint8_t* d, const uint8_t* texels, int n, uint32_t c) {
    const uint32_t ca = c >> 24, rgb = c & 0x00FFFFFFu;
    for (int i = 0; i < n; ++i)
        blendPixel(d + i * 4, rgb | mul255(texels[i * 4 + 3], ca) << 24);
}

void modulateScalar(uint32_t* out, const uint32_t* s, int n, uint32_t c) {
    for (int i = 0; i < n; ++i)
        out[i] = modulate(s[i], c);
}

void blendSpanScalar(uint8_t* d, uint32_t s, int n) {
    for (int i = 0; i < n; ++i)
        blendPixel(d + i * 4, s);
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

void coverageSse2(uint8_t* d, const uint8_t* texels, int n, uint32_t c) {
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
    coverageScalar(d + i * 4, texels + i * 4, n - i, c);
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

// --- AVX2, eight pixels at a time: the SSE2 arithmetic on two 128-bit lanes. Tails are the scalar code
// built for AVX2, so that no SSE2 code (which pays for switching over) runs between wide steps. ---

#define DUDIRUZ_AVX2 __attribute__((target("avx2")))

DUDIRUZ_AVX2 inline __m256i overHalf8(__m256i sv, __m256i dv) {
    const __m256i k128 = _mm256_set1_epi16(128);
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i colourLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alphaShare = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sv, 0xFF), 0xFF);
    const __m256i share = _mm256_or_si256(_mm256_and_si256(a, colourLanes), alphaShare);
    const __m256i x = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(sv, share), _mm256_mullo_epi16(dv, _mm256_sub_epi16(k255, a))), k128);
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

DUDIRUZ_AVX2 inline __m256i blendOver8(__m256i src, __m256i dst) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = overHalf8(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
    const __m256i hi = overHalf8(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
    return _mm256_packus_epi16(lo, hi);
}

DUDIRUZ_AVX2 inline __m256i div255x8(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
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

DUDIRUZ_AVX2 void coverageAvx2(uint8_t* d, const uint8_t* texels, int n, uint32_t c) {
    const uint32_t ca = c >> 24;
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(c & 0x00FFFFFFu));
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i tintAlpha = _mm256_set1_epi16(static_cast<short>(ca));
    const __m256i zero = _mm256_setzero_si256();
    const uint32_t rgb = c & 0x00FFFFFFu;
    eachEight(
        n,
        [&](int i) DUDIRUZ_AVX2 {
            __m256i a =
                _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + i * 4)), alphaMask);
            if (allEqual(a, zero)) return;
            if (ca != 255)
                a = _mm256_slli_epi32(div255x8(_mm256_mullo_epi16(_mm256_srli_epi32(a, 24), tintAlpha)), 24);
            __m256i* p = reinterpret_cast<__m256i*>(d + i * 4);
            _mm256_storeu_si256(p, blendOver8(_mm256_or_si256(a, colour), _mm256_loadu_si256(p)));
        },
        [&](int i) DUDIRUZ_AVX2 { blendPixel(d + i * 4, rgb | mul255(texels[i * 4 + 3], ca) << 24); });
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
            __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), dstWeight), srcPart);
            __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), dstWeight), srcPart);
            lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
            hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
            _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
        },
        [&](int i) DUDIRUZ_AVX2 { blendPixel(d + i * 4, s); });
}

#undef DUDIRUZ_AVX2
#endif

constexpr RowKernels kScalar{blendScalar, coverageScalar, modulateScalar, blendSpanScalar, RowPath::Scalar};
#ifdef DUDIRUZ_ROWS_X86
constexpr RowKernels kSse2{blendSse2, coverageSse2, modulateSse2, blendSpanSse2, RowPath::Sse2};
constexpr RowKernels kAvx2{blendAvx2, coverageAvx2, modulateAvx2, blendSpanAvx2, RowPath::Avx2};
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
