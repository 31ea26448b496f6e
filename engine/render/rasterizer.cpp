#include "engine/render/rasterizer.h"

#include <algorithm>
#include <bit>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/render/pixel_rows.h"
#include "engine/render/raster_queue.h"

namespace eng::raster {
namespace {

inline uint8_t toByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v + 0.5f);
}

inline void putPixel(uint8_t* d, uint32_t s, BlendMode blend) {
    if (blend == BlendMode::Opaque)
        std::memcpy(d, &s, 4);
    else
        blendPixel(d, s);
}

inline uint32_t shadePixel(uint32_t t, uint32_t c, const Paint& p) {
    if (p.shade == Shade::Modulate) return modulate(t, c);
    const uint32_t k = mul255(t >> 24, p.numAlpha);
    return pack(mix255(c & 255, t & 255, k), mix255((c >> 8) & 255, (t >> 8) & 255, k),
                mix255((c >> 16) & 255, (t >> 16) & 255, k), c >> 24);
}

void writeRow(uint8_t* d, const uint32_t* s, int n, BlendMode blend) {
    if (blend == BlendMode::Opaque)
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
    else
        rowKernels().blend(d, s, n);
}

// n pixels of one colour: the same result as blendPixel on each, with the source's share worked out once.
void writeSpan(uint8_t* d, uint32_t s, int n, BlendMode blend) {
    const uint32_t a = s >> 24;
    if (blend == BlendMode::Opaque || a == 255)
        rowKernels().fill(d, s, static_cast<size_t>(n));
    else if (a != 0)
        rowKernels().blendSpan(d, s, n);
}

// One axis of a texture lookup: texel indices and the weight of the second (0..256; 0 for point).
struct Axis {
    int i0 = 0, i1 = 0;
    uint32_t w = 0;
};

inline int wrapIndex(int i, int size, WrapMode wrap) {
    if (wrap == WrapMode::Repeat) {
        const int m = i % size;
        return m < 0 ? m + size : m;
    }
    return std::min(std::max(i, 0), size - 1);
}

// std::floor for |x| <= 1e9, exactly: the truncation of a float is a float, one less below zero.
inline float floorSmall(float x) {
    const float t = static_cast<float>(static_cast<int>(x));
    return t - static_cast<float>(t > x);
}

inline Axis axisCoord(float u, int size, WrapMode wrap, FilterMode filter) {
    if (!std::isfinite(u)) u = 0.0f;
    const float limit = 1.0e9f;
    if (filter == FilterMode::Point) {
        const float f = floorSmall(std::min(std::max(u * static_cast<float>(size), -limit), limit));
        const int i = wrapIndex(static_cast<int>(f), size, wrap);
        return {i, i, 0};
    }
    const float f = std::min(std::max(u * static_cast<float>(size) - 0.5f, -limit), limit);
    const float fl = floorSmall(f);
    // The weight rounds to 0..256; 256 is the next texel at weight 0 (without a branch: at one texel per
    // pixel it goes either way by rounding alone).
    uint32_t w = static_cast<uint32_t>(static_cast<int>((f - fl) * 256.0f + 0.5f));
    const int i = static_cast<int>(fl) + static_cast<int>(w >> 8);
    w &= 255;
    return {wrapIndex(i, size, wrap), wrapIndex(i + 1, size, wrap), w};
}

// The lookups of pixels first .. first + n - 1 along one axis, whose texture coordinate is
// t0 + ((pixel + 0.5) - origin) x step: when they are texels k, k + 1, ... exactly as axisCoord works
// each out (no weight, nothing wrapped), k; else nothing. The exact lookup (in double, to far below the
// margin) moves by step x size, about one texel, a pixel: linear, so it stays near the texels all along
// when it does at both ends. axisCoord's float steps each round by at most 2^-24 of their size, so its
// error is bounded from the magnitudes; a lookup that stays clear of a rounding edge by more than that
// lands as the exact one does: at texel centres for bilinear (where nearest and bilinear read the same
// bytes), inside the texel for point.
std::atomic<bool>& stepping() {
    static std::atomic<bool> on{true};
    return on;
}

std::optional<int> stepsOneToOne(int first, int n, float origin, float t0, float step, int size, FilterMode filter) {
    const double perPixel = static_cast<double>(step) * size;
    if (!(std::fabs(perPixel - 1.0) < 1.0e-3) || !std::isfinite(origin) || !std::isfinite(t0)) return {};
    const double d0 = first + 0.5 - static_cast<double>(origin);
    const double d1 = first + n - 0.5 - static_cast<double>(origin);
    const double reach = std::max(std::fabs(d0), std::fabs(d1)) + 1.0;
    const double texels = std::fabs(static_cast<double>(t0)) * size + 2.0 * reach;
    if (texels > 1.0e6) return {};
    const double err = (4.0 * reach + 4.0 * texels + 2.0) * 0x1p-24 + 1.0e-9;
    const bool point = filter == FilterMode::Point;
    const double start = static_cast<double>(t0) * size - (point ? 0.0 : 0.5);
    const double f0 = start + d0 * perPixel, f1 = start + d1 * perPixel;
    // The nearest texel for bilinear (rounding halves up, which the bound below refuses anyway); floor
    // compiles inline where nearbyint is a library call, paid by every glyph.
    const double k = std::floor(point ? f0 : f0 + 0.5);
    const double e0 = f0 - k, e1 = f1 - (k + n - 1);
    if (point) {
        if (e0 - err <= 0.0 || e0 + err >= 1.0 || e1 - err <= 0.0 || e1 + err >= 1.0) return {};
    } else {
        // Weights round to 1/256: within 1/512 of the texel it is the texel.
        if (std::fabs(e0) + err >= 1.0 / 512.0 || std::fabs(e1) + err >= 1.0 / 512.0) return {};
    }
    if (k < 0 || k + n > size) return {};
    return static_cast<int>(k);
}

inline uint32_t lerpTexel(uint32_t a, uint32_t b, uint32_t w) {
    if (w == 0) return a;
    const uint32_t iw = 256 - w;
    const uint32_t rb = ((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8;
    const uint32_t ga = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) >> 8;
    return (rb & 0x00FF00FFu) | ((ga & 0x00FF00FFu) << 8);
}

inline uint32_t fetch(const TexelView& t, const Axis& ax, const Axis& ay) {
    const uint8_t* row0 = t.data + static_cast<size_t>(ay.i0) * t.width * 4;
    if (ax.w == 0 && ay.w == 0) return load(row0 + ax.i0 * 4);
    const uint8_t* row1 = t.data + static_cast<size_t>(ay.i1) * t.width * 4;
    const uint32_t lower = lerpTexel(load(row0 + ax.i0 * 4), load(row0 + ax.i1 * 4), ax.w);
    const uint32_t upper = lerpTexel(load(row1 + ax.i0 * 4), load(row1 + ax.i1 * 4), ax.w);
    return lerpTexel(lower, upper, ay.w);
}

// Bilinear lookups split by axis, as fetch() works them (lerpTexel's rounding; every product and sum
// fits in 16 bits, so SSE2 takes four pixels at a time): a texture row filtered along a row of columns,
// then two such rows mixed by the vertical weight. Rows drawn from the same texture rows, as in any
// picture magnified upwards, share the first step.
void filterColumns(uint32_t* out, const uint8_t* row, const Axis* columns, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i k256 = _mm_set1_epi16(256);
    const auto lerp = [&](__m128i a, __m128i b, __m128i w) {
        const __m128i x =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(k256, w)), _mm_mullo_epi16(b, w)), k128);
        return _mm_srli_epi16(x, 8);
    };
    const auto texels = [&](const Axis* c, bool second) {
        const auto at = [&](int k) { return static_cast<int>(load(row + (second ? c[k].i1 : c[k].i0) * 4)); };
        return _mm_set_epi32(at(3), at(2), at(1), at(0));
    };
    for (; i + 4 <= n; i += 4) {
        const Axis* c = columns + i;
        // Each pixel's horizontal weight in its four 16-bit channels.
        const __m128i wlo = _mm_set_epi16(c[1].w, c[1].w, c[1].w, c[1].w, c[0].w, c[0].w, c[0].w, c[0].w);
        const __m128i whi = _mm_set_epi16(c[3].w, c[3].w, c[3].w, c[3].w, c[2].w, c[2].w, c[2].w, c[2].w);
        const __m128i a = texels(c, false), b = texels(c, true);
        const __m128i lo = lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wlo);
        const __m128i hi = lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), whi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        out[i] = lerpTexel(load(row + columns[i].i0 * 4), load(row + columns[i].i1 * 4), columns[i].w);
}

// out[i] = lerpTexel(lower[i], upper[i], w), w 1..255.
void mixRows(uint32_t* out, const uint32_t* lower, const uint32_t* upper, int n, uint32_t w) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i wv = _mm_set1_epi16(static_cast<short>(w));
    const __m128i iw = _mm_set1_epi16(static_cast<short>(256 - w));
    const auto lerp = [&](__m128i a, __m128i b) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, wv)), k128), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
        const __m128i lo = lerp(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = lerp(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        out[i] = lerpTexel(lower[i], upper[i], w);
}

// The last two texture rows filterColumns gave for one rectangle, by texture row.
class FilteredRows {
public:
    FilteredRows(const TexelView& t, const Axis* columns, int n) : t_(t), columns_(columns), n_(n) {}
    // Texture row i filtered; `keep` (a row asked for just before) stays.
    const uint32_t* row(int i, int keep) {
        for (int k = 0; k < 2; ++k)
            if (held_[k] == i) return rows_[k].data();
        const int k = held_[0] == keep ? 1 : 0;
        held_[k] = i;
        rows_[k].resize(static_cast<size_t>(n_));
        filterColumns(rows_[k].data(), t_.data + static_cast<size_t>(i) * t_.width * 4, columns_, n_);
        return rows_[k].data();
    }

private:
    const TexelView& t_;
    const Axis* columns_;
    int n_;
    int held_[2] = {-1, -1};
    static thread_local std::vector<uint32_t> rows_[2];
};
thread_local std::vector<uint32_t> FilteredRows::rows_[2];

inline uint32_t sample(const TexelView& t, float u, float v) {
    return fetch(t, axisCoord(u, t.width, t.wrap, t.filter), axisCoord(v, t.height, t.wrap, t.filter));
}

inline int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}
inline int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}  // b > 0

// First and last pixel (inclusive) whose centre is in [lo, hi).
inline void centreSpan(float lo, float hi, int& first, int& last) {
    lo = std::clamp(lo, -kMaxCoord * 4, kMaxCoord * 4);
    hi = std::clamp(hi, -kMaxCoord * 4, kMaxCoord * 4);
    first = static_cast<int>(std::ceil(lo - 0.5f));
    last = static_cast<int>(std::ceil(hi - 0.5f)) - 1;
}

// Depth of a triangle from two barycentric weights: z0 + dz1 x l1 + dz2 x l2.
struct DepthPlane {
    float z0, dz1, dz2;
};

// Pixels i = lo..hi of a row (x = bx0 + i) of a triangle of one colour with depth: inside the depth range,
// through the depth test when asked, the depth written when asked. Weights are each edge's exact value
// at the pixel times 1 / area, the same per pixel as the general path.
void flatDepthRow(uint8_t* row, float* drow, int width, int bx0, int64_t lo, int64_t hi, int64_t e1, int64_t e2,
                  int64_t step1, int64_t step2, float invArea, DepthPlane zp, uint32_t colour, const Paint& p) {
    int64_t i = lo;
    const auto pixel = [&](int64_t k) {
        const int x = bx0 + static_cast<int>(k);
        const float l1 = static_cast<float>(e1 + k * step1) * invArea;
        const float l2 = static_cast<float>(e2 + k * step2) * invArea;
        const float z = zp.z0 + zp.dz1 * l1 + zp.dz2 * l2;
        if (z < 0.0f || z > 1.0f) return;
        if (p.depthTest && !(z <= drow[x])) return;
        if (p.depthWrite) drow[x] = z;
        putPixel(row + x * 4, colour, p.blend);
    };
#ifdef __SSE2__
    // Edge values are integers; in double they stay exact below 2^53 (any target that fits in memory),
    // under the additions too, so converting them to float rounds as the scalar pixel does.
    constexpr double kExact = 9.0e15;
    const double f1 = static_cast<double>(e1 + lo * step1), f2 = static_cast<double>(e2 + lo * step2);
    const double s1 = static_cast<double>(step1), s2 = static_cast<double>(step2);
    const double span = static_cast<double>(hi - lo) + 4;
    if (std::fabs(f1) + std::fabs(s1) * span < kExact && std::fabs(f2) + std::fabs(s2) * span < kExact) {
        const __m128 vInv = _mm_set1_ps(invArea), vz0 = _mm_set1_ps(zp.z0), vdz1 = _mm_set1_ps(zp.dz1),
                     vdz2 = _mm_set1_ps(zp.dz2), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        const __m128i vColour = _mm_set1_epi32(static_cast<int>(colour));
        const bool opaque = p.blend == BlendMode::Opaque || (colour >> 24) == 255;
        // Lanes k, k + 1 and k + 2, k + 3 of each edge's value, four pixels on per group.
        __m128d a1 = _mm_set_pd(f1 + s1, f1), b1 = _mm_set_pd(f1 + 3 * s1, f1 + 2 * s1);
        __m128d a2 = _mm_set_pd(f2 + s2, f2), b2 = _mm_set_pd(f2 + 3 * s2, f2 + 2 * s2);
        const __m128d four1 = _mm_set1_pd(4 * s1), four2 = _mm_set1_pd(4 * s2);
        const __m128i laneIndex = _mm_set_epi32(3, 2, 1, 0);
        // A last group shorter than four is masked, when the row has room for all four lanes.
        for (; i <= hi && (i + 4 <= hi + 1 || bx0 + static_cast<int>(i) + 4 <= width); i += 4) {
            const int x = bx0 + static_cast<int>(i);
            const __m128 l1 = _mm_mul_ps(_mm_movelh_ps(_mm_cvtpd_ps(a1), _mm_cvtpd_ps(b1)), vInv);
            const __m128 l2 = _mm_mul_ps(_mm_movelh_ps(_mm_cvtpd_ps(a2), _mm_cvtpd_ps(b2)), vInv);
            a1 = _mm_add_pd(a1, four1);
            b1 = _mm_add_pd(b1, four1);
            a2 = _mm_add_pd(a2, four2);
            b2 = _mm_add_pd(b2, four2);
            const __m128 z = _mm_add_ps(_mm_add_ps(vz0, _mm_mul_ps(vdz1, l1)), _mm_mul_ps(vdz2, l2));
            __m128 pass = _mm_and_ps(_mm_cmpge_ps(z, zero), _mm_cmple_ps(z, one));
            if (i + 4 > hi + 1) {
                const __m128i left = _mm_set1_epi32(static_cast<int>(hi - i));
                pass = _mm_andnot_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(laneIndex, left)), pass);
            }
            const __m128 d = _mm_loadu_ps(drow + x);
            if (p.depthTest) pass = _mm_and_ps(pass, _mm_cmple_ps(z, d));
            const int bits = _mm_movemask_ps(pass);
            if (bits == 0) continue;
            if (p.depthWrite) _mm_storeu_ps(drow + x, _mm_or_ps(_mm_and_ps(pass, z), _mm_andnot_ps(pass, d)));
            uint8_t* dst = row + x * 4;
            if (opaque) {
                const __m128i m = _mm_castps_si128(pass);
                const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                                 _mm_or_si128(_mm_and_si128(m, vColour), _mm_andnot_si128(m, old)));
            } else {
                for (int k = 0; k < 4; ++k)
                    if (bits & (1 << k)) blendPixel(dst + k * 4, colour);
            }
        }
    }
#endif
    for (; i <= hi; ++i) pixel(i);
}

}  // namespace

Clip makeClip(const FrameBuffer& target, const Rect* clip) {
    Clip c{0, 0, target.width(), target.height()};
    if (clip) {
        if (!std::isfinite(clip->x) || !std::isfinite(clip->y) || !std::isfinite(clip->width) ||
            !std::isfinite(clip->height))
            return {0, 0, 0, 0};
        int x0, x1, y0, y1;
        centreSpan(clip->xMin(), clip->xMax(), x0, x1);
        centreSpan(clip->yMin(), clip->yMax(), y0, y1);
        c = intersect(c, {x0, y0, x1 + 1, y1 + 1});
    }
    return c;
}

Clip intersect(Clip a, Clip b) {
    Clip c{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    if (c.empty()) c = {0, 0, 0, 0};
    return c;
}

void triangle(FrameBuffer& fb, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Paint& p,
              bool perspective) {
    if (p.clip.empty()) return;
    if (Recording* r = recordingFor(fb))
        r->addTriangle(a, b, c, p, perspective);
    else
        triangleNow(fb, a, b, c, p, perspective);
}

namespace {

// std::lround(f x 256) without the library call: in double, f x 256 + 0.5 is exact for these magnitudes.
inline int64_t toFixed(float f) {
    const double d = static_cast<double>(f * 256.0f);
    return d >= 0 ? static_cast<int64_t>(d + 0.5) : -static_cast<int64_t>(-d + 0.5);
}

inline bool outOfRange(const ScreenVertex& v) {
    return !(std::fabs(v.x) <= kMaxCoord) || !(std::fabs(v.y) <= kMaxCoord);  // also NaN
}

// Front faces wind clockwise on screen (y up), i.e. negative area.
inline bool culled(CullMode cull, int64_t area) {
    return area == 0 || (cull == CullMode::Back && area > 0) || (cull == CullMode::Front && area < 0);
}

}  // namespace

bool triangleDrawsNothing(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Paint& p) {
    if (p.clip.empty() || outOfRange(a) || outOfRange(b) || outOfRange(c)) return true;
    const int64_t X0 = toFixed(a.x), Y0 = toFixed(a.y), X1 = toFixed(b.x), Y1 = toFixed(b.y), X2 = toFixed(c.x),
                  Y2 = toFixed(c.y);
    if (culled(p.cull, (X1 - X0) * (Y2 - Y0) - (Y1 - Y0) * (X2 - X0))) return true;
    // triangleNow's bounds, floor(min) .. ceil(max) clamped to the clip, are empty exactly when
    // min >= clip end or max <= clip start - 1 (the clip itself is not empty here).
    const float x0 = static_cast<float>(p.clip.x0), x1 = static_cast<float>(p.clip.x1);
    const float y0 = static_cast<float>(p.clip.y0), y1 = static_cast<float>(p.clip.y1);
    return std::min({a.x, b.x, c.x}) >= x1 || std::max({a.x, b.x, c.x}) <= x0 - 1.0f ||
           std::min({a.y, b.y, c.y}) >= y1 || std::max({a.y, b.y, c.y}) <= y0 - 1.0f;
}

void triangles(FrameBuffer& fb, const ScreenVertex* v, size_t count, const Paint& p, bool perspective) {
    if (p.clip.empty() || count == 0) return;
    if (Recording* r = recordingFor(fb)) {
        r->addTriangles(v, count, p, perspective);
        return;
    }
    for (size_t i = 0; i < count; ++i, v += 3)
        triangleNow(fb, v[0], v[1], v[2], p, perspective);
}

void triangleNow(FrameBuffer& fb, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                 const Paint& p, bool perspective) {
    if (p.clip.empty() || outOfRange(a) || outOfRange(b) || outOfRange(c)) return;
    const ScreenVertex* v0 = &a;
    const ScreenVertex* v1 = &b;
    const ScreenVertex* v2 = &c;
    int64_t X0 = toFixed(v0->x), Y0 = toFixed(v0->y), X1 = toFixed(v1->x), Y1 = toFixed(v1->y),
            X2 = toFixed(v2->x), Y2 = toFixed(v2->y);
    int64_t area = (X1 - X0) * (Y2 - Y0) - (Y1 - Y0) * (X2 - X0);
    if (culled(p.cull, area)) return;
    if (area < 0) {
        std::swap(v1, v2);
        std::swap(X1, X2);
        std::swap(Y1, Y2);
        area = -area;
    }

    int bx0 = static_cast<int>(std::floor(std::min({v0->x, v1->x, v2->x})));
    int by0 = static_cast<int>(std::floor(std::min({v0->y, v1->y, v2->y})));
    int bx1 = static_cast<int>(std::ceil(std::max({v0->x, v1->x, v2->x})));
    int by1 = static_cast<int>(std::ceil(std::max({v0->y, v1->y, v2->y})));
    bx0 = std::max(bx0, p.clip.x0);
    by0 = std::max(by0, p.clip.y0);
    bx1 = std::min(bx1, p.clip.x1 - 1);
    by1 = std::min(by1, p.clip.y1 - 1);
    if (bx0 > bx1 || by0 > by1) return;

    // Edge k is opposite vertex k; E_k >= 0 inside. Ties go to left (dy < 0) and bottom (dy == 0, dx > 0) edges.
    struct Edge {
        int64_t ex, ey, ox, oy;  // direction and origin
        int64_t threshold;       // E >= threshold is inside
        int64_t stepX, stepY;
        int64_t at(int64_t px, int64_t py) const { return ex * (py - oy) - ey * (px - ox); }
    };
    auto makeEdge = [](int64_t ax, int64_t ay, int64_t bxx, int64_t byy) {
        Edge e{bxx - ax, byy - ay, ax, ay, 0, 0, 0};
        const bool included = e.ey < 0 || (e.ey == 0 && e.ex > 0);
        e.threshold = included ? 0 : 1;
        e.stepX = -e.ey * 256;
        e.stepY = e.ex * 256;
        return e;
    };
    const Edge edges[3] = {makeEdge(X1, Y1, X2, Y2), makeEdge(X2, Y2, X0, Y0), makeEdge(X0, Y0, X1, Y1)};

    const float invArea = 1.0f / static_cast<float>(area);
    // A number overlay at zero strength is the vertex colour itself: no texel is needed.
    const bool textured = p.texture.valid() && !(p.shade == Shade::NumberOverlay && p.numAlpha == 0);
    const bool sameColor = v0->r == v1->r && v0->r == v2->r && v0->g == v1->g && v0->g == v2->g && v0->b == v1->b &&
                           v0->b == v2->b && v0->a == v1->a && v0->a == v2->a;
    const uint32_t flat = pack(toByte(v0->r), toByte(v0->g), toByte(v0->b), toByte(v0->a));
    perspective = perspective && !(v0->invW == v1->invW && v0->invW == v2->invW);
    // Attributes pre-divided by w for perspective-correct interpolation.
    const float w0 = perspective ? v0->invW : 1.0f, w1 = perspective ? v1->invW : 1.0f,
                w2 = perspective ? v2->invW : 1.0f;
    struct Attr {
        float a0, d1, d2;  // value at v0 and differences to v1, v2 (all times 1/w)
        float at(float l1, float l2) const { return a0 + d1 * l1 + d2 * l2; }
    };
    auto attr = [&](float q0, float q1, float q2) { return Attr{q0 * w0, q1 * w1 - q0 * w0, q2 * w2 - q0 * w0}; };
    const Attr aw = attr(1, 1, 1);
    const Attr au = attr(v0->u, v1->u, v2->u), av = attr(v0->v, v1->v, v2->v);
    const Attr ar = attr(v0->r, v1->r, v2->r), ag = attr(v0->g, v1->g, v2->g), ab = attr(v0->b, v1->b, v2->b),
               aa = attr(v0->a, v1->a, v2->a);
    const float z0 = v0->z, dz1 = v1->z - v0->z, dz2 = v2->z - v0->z;
    float* depth = p.depthTest || p.depthWrite ? fb.depth() : nullptr;
    const bool useDepth = depth != nullptr;
    const int width = fb.width();
    uint8_t* pixels = fb.data();

    for (int y = by0; y <= by1; ++y) {
        const int64_t py = static_cast<int64_t>(y) * 256 + 128;
        const int64_t px0 = static_cast<int64_t>(bx0) * 256 + 128;
        // The exact span of this row inside all three edges.
        int64_t lo = 0, hi = bx1 - bx0;
        int64_t rowE[3];
        for (int k = 0; k < 3; ++k) {
            const Edge& e = edges[k];
            rowE[k] = e.at(px0, py);
            const int64_t need = e.threshold - rowE[k];  // need i * stepX >= need
            if (e.stepX > 0)
                lo = std::max(lo, ceilDiv(need, e.stepX));
            else if (e.stepX < 0)
                hi = std::min(hi, floorDiv(-need, -e.stepX));
            else if (need > 0)
                hi = -1;
        }
        if (lo > hi) continue;
        uint8_t* row = pixels + static_cast<size_t>(y) * width * 4;
        float* drow = useDepth ? depth + static_cast<size_t>(y) * width : nullptr;
        if (sameColor && !textured) {
            if (useDepth)
                flatDepthRow(row, drow, width, bx0, lo, hi, rowE[1], rowE[2], edges[1].stepX, edges[2].stepX, invArea,
                             {z0, dz1, dz2}, flat, p);
            else
                writeSpan(row + (bx0 + lo) * 4, flat, static_cast<int>(hi - lo + 1), p.blend);
            continue;
        }
        for (int64_t i = lo; i <= hi; ++i) {
            const int x = bx0 + static_cast<int>(i);
            const float l1 = static_cast<float>(rowE[1] + i * edges[1].stepX) * invArea;
            const float l2 = static_cast<float>(rowE[2] + i * edges[2].stepX) * invArea;
            if (useDepth) {
                const float z = z0 + dz1 * l1 + dz2 * l2;
                if (z < 0.0f || z > 1.0f) continue;
                if (p.depthTest && !(z <= drow[x])) continue;
                if (p.depthWrite) drow[x] = z;
            }
            uint32_t color = flat;
            float u = 0, v = 0;
            if (perspective) {
                const float iw = 1.0f / aw.at(l1, l2);
                if (!sameColor)
                    color = pack(toByte(ar.at(l1, l2) * iw), toByte(ag.at(l1, l2) * iw), toByte(ab.at(l1, l2) * iw),
                                 toByte(aa.at(l1, l2) * iw));
                if (textured) {
                    u = au.at(l1, l2) * iw;
                    v = av.at(l1, l2) * iw;
                }
            } else {
                if (!sameColor)
                    color = pack(toByte(ar.at(l1, l2)), toByte(ag.at(l1, l2)), toByte(ab.at(l1, l2)),
                                 toByte(aa.at(l1, l2)));
                if (textured) {
                    u = au.at(l1, l2);
                    v = av.at(l1, l2);
                }
            }
            if (textured) color = shadePixel(sample(p.texture, u, v), color, p);
            putPixel(row + x * 4, color, p.blend);
        }
    }
    fb.touch();
}

namespace {

// Sutherland-Hodgman against one plane: keeps points where dot(plane, pos) >= 0.
void clipPolygon(std::vector<ClipVertex>& poly, float px, float py, float pz, float pw) {
    std::vector<ClipVertex> out;
    out.reserve(poly.size() + 2);
    const auto dist = [&](const ClipVertex& v) { return px * v.pos.x + py * v.pos.y + pz * v.pos.z + pw * v.pos.w; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % poly.size()];
        const float da = dist(a), db = dist(b);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            const auto lerp = [t](float x, float y) { return x + (y - x) * t; };
            ClipVertex m;
            m.pos = {lerp(a.pos.x, b.pos.x), lerp(a.pos.y, b.pos.y), lerp(a.pos.z, b.pos.z), lerp(a.pos.w, b.pos.w)};
            m.u = lerp(a.u, b.u);
            m.v = lerp(a.v, b.v);
            m.r = lerp(a.r, b.r);
            m.g = lerp(a.g, b.g);
            m.b = lerp(a.b, b.b);
            m.a = lerp(a.a, b.a);
            out.push_back(m);
        }
    }
    poly.swap(out);
}

// Guard band in clip space: |x|, |y| <= kGuard * w keeps pixel coordinates well inside kMaxCoord.
constexpr float kGuard = 32.0f;

void clipToVolume(std::vector<ClipVertex>& poly) {
    clipPolygon(poly, 0, 0, 1, 1);  // near: z >= -w
    if (poly.size() >= 2) clipPolygon(poly, -1, 0, 0, kGuard);
    if (poly.size() >= 2) clipPolygon(poly, 1, 0, 0, kGuard);
    if (poly.size() >= 2) clipPolygon(poly, 0, -1, 0, kGuard);
    if (poly.size() >= 2) clipPolygon(poly, 0, 1, 0, kGuard);
}

ScreenVertex project(const ClipVertex& c, Rect vp) {
    ScreenVertex s;
    const float iw = 1.0f / c.pos.w;
    s.x = vp.x + (c.pos.x * iw * 0.5f + 0.5f) * vp.width;
    s.y = vp.y + (c.pos.y * iw * 0.5f + 0.5f) * vp.height;
    s.z = c.pos.z * iw * 0.5f + 0.5f;
    s.invW = iw;
    s.u = c.u;
    s.v = c.v;
    s.r = c.r;
    s.g = c.g;
    s.b = c.b;
    s.a = c.a;
    return s;
}

bool insideVolume(const ClipVertex& c) {
    const float w = c.pos.w;
    return w > 0 && c.pos.z >= -w && std::fabs(c.pos.x) <= kGuard * w && std::fabs(c.pos.y) <= kGuard * w;
}

}  // namespace

namespace {

// The screen triangles a clip-space triangle becomes: itself when it lies inside the volume, else the fan
// of what is left of it after clipping.
template <class Emit>
void forClipped(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Rect vp, Emit&& emit) {
    if (insideVolume(a) && insideVolume(b) && insideVolume(c)) {
        emit(project(a, vp), project(b, vp), project(c, vp));
        return;
    }
    std::vector<ClipVertex> poly{a, b, c};
    clipToVolume(poly);
    if (poly.size() < 3) return;
    for (const ClipVertex& v : poly)
        if (!(v.pos.w > 0)) return;
    const ScreenVertex s0 = project(poly[0], vp);
    for (size_t i = 1; i + 1 < poly.size(); ++i)
        emit(s0, project(poly[i], vp), project(poly[i + 1], vp));
}

}  // namespace

void clipTriangle(FrameBuffer& fb, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Rect vp,
                  const Paint& p) {
    forClipped(a, b, c, vp, [&](const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2) {
        triangle(fb, s0, s1, s2, p, true);
    });
}

void clipTriangleTo(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Rect vp, const Paint& p,
                    std::vector<ScreenVertex>& out) {
    forClipped(a, b, c, vp, [&](const ScreenVertex& s0, const ScreenVertex& s1, const ScreenVertex& s2) {
        if (triangleDrawsNothing(s0, s1, s2, p)) return;
        out.push_back(s0);
        out.push_back(s1);
        out.push_back(s2);
    });
}

namespace {

// The lookup of texel i along an axis of `size` texels, stepped one a pixel: at the texel's centre.
Axis steppedAxis(int i, int size, const TexelView& t) {
    return t.filter == FilterMode::Point ? Axis{i, i, 0} : Axis{i, wrapIndex(i + 1, size, t.wrap), 0};
}

// A run of pixels of a row that look up one texel.
struct Run {
    int start, count, texel;
};

// What a rectangle's column lookups are worked out from, compared bit for bit.
struct ColumnKey {
    float x0 = 0, x1 = 0, u0 = 0, u1 = 0;
    int cx0 = 0, n = -1, size = 0, step = -1;
    WrapMode wrap{};
    FilterMode filter{};

    bool operator==(const ColumnKey& o) const {
        const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
        return n == o.n && cx0 == o.cx0 && size == o.size && step == o.step && wrap == o.wrap &&
               filter == o.filter && bits(x0) == bits(o.x0) && bits(x1) == bits(o.x1) && bits(u0) == bits(o.u0) &&
               bits(u1) == bits(o.u1);
    }
};

// The column lookups of a rectangle's rows, with what the row loop needs to know of them.
struct ColumnTable {
    ColumnKey key;
    std::vector<Axis> columns;
    // Magnified without filtering, neighbouring pixels share a texel: the row is drawn as runs of one
    // colour (none when the lookups are mostly single pixels, which rows draw faster).
    std::vector<Run> runs;
    bool consecutive = true, unweighted = true;
};

// The columns of a rectangle over texture `t` (`columnStep`: the first texel when they step one a
// pixel). Banded drawing runs one rectangle once per band with the same columns, so each thread keeps
// the last few tables.
const ColumnTable& columnTable(float x0, float x1, float u0, float u1, int cx0, int n, const TexelView& t,
                               std::optional<int> columnStep) {
    constexpr size_t kKept = 8;
    static thread_local std::vector<ColumnTable> kept(kKept);
    static thread_local size_t next = 0;
    const int k = columnStep.value_or(-1);
    const ColumnKey key{x0, x1, u0, u1, cx0, n, t.width, k, t.wrap, t.filter};
    for (const ColumnTable& c : kept)
        if (c.key == key) return c;
    ColumnTable& c = kept[next];
    next = (next + 1) % kKept;
    c.key = key;
    c.columns.resize(static_cast<size_t>(n));
    c.consecutive = c.unweighted = true;
    c.runs.clear();
    const float sx = (u1 - u0) / (x1 - x0);
    for (int i = 0; i < n; ++i) {
        if (columnStep) {
            c.columns[i] = steppedAxis(k + i, t.width, t);
            continue;
        }
        const float u = u0 + ((static_cast<float>(cx0 + i) + 0.5f) - x0) * sx;
        c.columns[i] = axisCoord(u, t.width, t.wrap, t.filter);
        if (c.columns[i].w != 0) c.unweighted = false;
        if (c.columns[i].i0 != c.columns[0].i0 + i) c.consecutive = false;
    }
    if (c.unweighted && !c.consecutive) {
        for (int i = 0; i < n; ++i) {
            if (c.runs.empty() || c.columns[i].i0 != c.runs.back().texel)
                c.runs.push_back({i, 1, c.columns[i].i0});
            else
                ++c.runs.back().count;
        }
        if (c.runs.size() * 2 > static_cast<size_t>(n)) c.runs.clear();
    }
    return c;
}

}  // namespace

void rect(FrameBuffer& fb, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          Color32 color, const Paint& p) {
    if (!(x0 < x1) || !(y0 < y1) || p.clip.empty()) return;
    if (Recording* r = recordingFor(fb))
        r->addRect(x0, y0, x1, y1, u0, v0, u1, v1, color, p);
    else
        rectNow(fb, x0, y0, x1, y1, u0, v0, u1, v1, color, p);
}

void setTexelStepping(bool on) {
    runPending();
    stepping().store(on);
}

void rectNow(FrameBuffer& fb, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
             Color32 color, const Paint& p) {
    if (!(x0 < x1) || !(y0 < y1) || p.clip.empty()) return;
    int cx0, cx1, cy0, cy1;
    centreSpan(x0, x1, cx0, cx1);
    centreSpan(y0, y1, cy0, cy1);
    cx0 = std::max(cx0, p.clip.x0);
    cy0 = std::max(cy0, p.clip.y0);
    cx1 = std::min(cx1, p.clip.x1 - 1);
    cy1 = std::min(cy1, p.clip.y1 - 1);
    if (cx0 > cx1 || cy0 > cy1) return;
    const int n = cx1 - cx0 + 1;
    const int width = fb.width();
    uint8_t* pixels = fb.data();
    const uint32_t c = pack(color.r, color.g, color.b, color.a);
    static thread_local std::vector<uint32_t> row;
    row.resize(static_cast<size_t>(n));

    if (!p.texture.valid()) {
        for (int y = cy0; y <= cy1; ++y)
            writeSpan(pixels + (static_cast<size_t>(y) * width + cx0) * 4, c, n, p.blend);
        fb.touch();
        return;
    }

    const TexelView& t = p.texture;
    const float sx = (u1 - u0) / (x1 - x0), sy = (v1 - v0) / (y1 - y0);
    const bool plain = c == kWhite && p.shade == Shade::Modulate;
    // An opaque picture at full colour needs no blending.
    const BlendMode blend = plain && t.opaque ? BlendMode::Opaque : p.blend;
    const RowKernels& kernels = rowKernels();
    const auto shadeRow = [&](uint32_t* out, const uint32_t* in, int count) {
        if (p.shade == Shade::Modulate)
            kernels.modulate(out, in, count, c);
        else
            for (int i = 0; i < count; ++i)
                out[i] = shadePixel(in[i], c, p);
    };
    // Text: a white coverage mask mapped one to one is drawn as the tint's colour with the mask's alpha.
    const bool coverage = t.white && p.shade == Shade::Modulate && p.blend == BlendMode::Alpha;
    const bool step = stepping().load(std::memory_order_relaxed);
    const std::optional<int> columnStep = step ? stepsOneToOne(cx0, n, x0, u0, sx, t.width, t.filter) : std::nullopt;
    const std::optional<int> rowStep =
        step ? stepsOneToOne(cy0, cy1 - cy0 + 1, y0, v0, sy, t.height, t.filter) : std::nullopt;
    const bool stepX = columnStep.has_value(), stepY = rowStep.has_value();
    const int kx = columnStep.value_or(0), ky = rowStep.value_or(0);
    // One texel a pixel both ways (glyphs, images at their size): rows of the texture as they stand.
    if (stepX && stepY) {
        const uint8_t* texels = t.data + (static_cast<size_t>(ky) * t.width + kx) * 4;
        uint8_t* first = pixels + (static_cast<size_t>(cy0) * width + cx0) * 4;
        if (coverage) {
            kernels.coverage(first, ptrdiff_t{width} * 4, texels, ptrdiff_t{t.width} * 4, n, cy1 - cy0 + 1, c);
            fb.touch();
            return;
        }
        for (int y = cy0; y <= cy1; ++y) {
            const uint8_t* srow = texels + static_cast<size_t>(y - cy0) * t.width * 4;
            uint8_t* d = first + static_cast<size_t>(y - cy0) * width * 4;
            if (plain) {
                writeRow(d, reinterpret_cast<const uint32_t*>(srow), n, blend);
            } else {
                shadeRow(row.data(), reinterpret_cast<const uint32_t*>(srow), n);
                writeRow(d, row.data(), n, blend);
            }
        }
        fb.touch();
        return;
    }
    const ColumnTable& table = columnTable(x0, x1, u0, u1, cx0, n, t, columnStep);
    const std::vector<Axis>& columns = table.columns;
    const std::vector<Run>& runs = table.runs;
    const bool consecutive = table.consecutive, unweighted = table.unweighted;
    static thread_local std::vector<uint32_t> runColors;
    runColors.resize(runs.size());

    const bool glyphRows = coverage && unweighted && consecutive;
    // Rows that look up the same texels get the same colours: they are worked out once per run of rows.
    bool haveRow = false;
    Axis lastAy;
    const uint32_t* src = row.data();
    FilteredRows filtered(t, columns.data(), n);
    for (int y = cy0; y <= cy1; ++y) {
        const float v = v0 + ((static_cast<float>(y) + 0.5f) - y0) * sy;
        const Axis ay = stepY ? steppedAxis(ky + y - cy0, t.height, t) : axisCoord(v, t.height, t.wrap, t.filter);
        uint8_t* d = pixels + (static_cast<size_t>(y) * width + cx0) * 4;
        const bool same = haveRow && ay.i0 == lastAy.i0 && ay.i1 == lastAy.i1 && ay.w == lastAy.w;
        haveRow = true;
        lastAy = ay;
        const uint8_t* srow = t.data + static_cast<size_t>(ay.i0) * t.width * 4;
        if (ay.w == 0 && !runs.empty()) {
            if (!same) {
                for (size_t k = 0; k < runs.size(); ++k)
                    runColors[k] = load(srow + runs[k].texel * 4);
                if (!plain) shadeRow(runColors.data(), runColors.data(), static_cast<int>(runs.size()));
            }
            for (size_t k = 0; k < runs.size(); ++k)
                writeSpan(d + runs[k].start * 4, runColors[k], runs[k].count, blend);
            continue;
        }
        if (ay.w == 0 && glyphRows) {
            kernels.coverage(d, 0, srow + columns[0].i0 * 4, 0, n, 1, c);
            continue;
        }
        if (!same) {
            if (ay.w == 0 && unweighted && consecutive) {
                src = reinterpret_cast<const uint32_t*>(srow) + columns[0].i0;
            } else if (ay.w == 0 && unweighted) {
                for (int i = 0; i < n; ++i)
                    row[i] = load(srow + columns[i].i0 * 4);
                src = row.data();
            } else {
                const uint32_t* lower = filtered.row(ay.i0, -1);
                if (ay.w == 0) {
                    src = lower;
                } else {
                    mixRows(row.data(), lower, filtered.row(ay.i1, ay.i0), n, ay.w);
                    src = row.data();
                }
            }
            if (!plain) {
                shadeRow(row.data(), src, n);
                src = row.data();
            }
        }
        writeRow(d, src, n, blend);
    }
    fb.touch();
}

void line(FrameBuffer& fb, Vec2 a, Vec2 b, Color32 color, const Clip& clip) {
    if (clip.empty()) return;
    if (Recording* r = recordingFor(fb))
        r->addLine(a, b, color, clip);
    else
        lineNow(fb, a, b, color, clip);
}

void lineNow(FrameBuffer& fb, Vec2 a, Vec2 b, Color32 color, const Clip& clip) {
    if (clip.empty()) return;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const uint32_t c = pack(color.r, color.g, color.b, color.a);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const int width = fb.width();
    uint8_t* pixels = fb.data();
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    if (dx == 0 && dy == 0) return;
    // One pixel per column (x-major) or row (y-major) whose centre the segment covers, far end excluded.
    const float s0 = xMajor ? std::min(a.x, b.x) : std::min(a.y, b.y);
    const float s1 = xMajor ? std::max(a.x, b.x) : std::max(a.y, b.y);
    int first, last;
    centreSpan(s0, s1, first, last);
    if (xMajor) {
        first = std::max(first, clip.x0);
        last = std::min(last, clip.x1 - 1);
    } else {
        first = std::max(first, clip.y0);
        last = std::min(last, clip.y1 - 1);
    }
    // Level and upright lines keep one row or column (the step below adds a zero): a level line is one
    // span, an upright one a column, with nothing worked out per pixel.
    if ((dy == 0.0f || dx == 0.0f) && first <= last) {
        const float across = xMajor ? a.y : a.x;
        const int k = static_cast<int>(std::floor(std::clamp(across, -kMaxCoord, kMaxCoord)));
        if (xMajor) {
            if (k >= clip.y0 && k < clip.y1)
                writeSpan(pixels + (static_cast<size_t>(k) * width + first) * 4, c, last - first + 1, BlendMode::Alpha);
        } else if (k >= clip.x0 && k < clip.x1) {
            for (int y = first; y <= last; ++y)
                blendPixel(pixels + (static_cast<size_t>(y) * width + k) * 4, c);
        }
        fb.touch();
        return;
    }
    for (int i = first; i <= last; ++i) {
        const float centre = static_cast<float>(i) + 0.5f;
        int x, y;
        if (xMajor) {
            const float yy = a.y + (centre - a.x) * (dy / dx);
            x = i;
            y = static_cast<int>(std::floor(std::clamp(yy, -kMaxCoord, kMaxCoord)));
        } else {
            const float xx = a.x + (centre - a.y) * (dx / dy);
            y = i;
            x = static_cast<int>(std::floor(std::clamp(xx, -kMaxCoord, kMaxCoord)));
        }
        if (x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1) continue;
        blendPixel(pixels + (static_cast<size_t>(y) * width + x) * 4, c);
    }
    fb.touch();
}

void clipLine(FrameBuffer& fb, const ClipVertex& a, const ClipVertex& b, Rect vp, const Clip& clip) {
    ClipVertex p = a, q = b;
    // Near plane and guard band, one plane at a time (Liang-Barsky on the parameter).
    float t0 = 0, t1 = 1;
    const float planes[5][4] = {
        {0, 0, 1, 1}, {-1, 0, 0, kGuard}, {1, 0, 0, kGuard}, {0, -1, 0, kGuard}, {0, 1, 0, kGuard}};
    for (const auto& pl : planes) {
        const float da = pl[0] * a.pos.x + pl[1] * a.pos.y + pl[2] * a.pos.z + pl[3] * a.pos.w;
        const float db = pl[0] * b.pos.x + pl[1] * b.pos.y + pl[2] * b.pos.z + pl[3] * b.pos.w;
        if (da < 0 && db < 0) return;
        if (da < 0)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0)
            t1 = std::min(t1, da / (da - db));
    }
    if (t0 > t1) return;
    const auto at = [&](float t) {
        ClipVertex m;
        m.pos = {a.pos.x + (b.pos.x - a.pos.x) * t, a.pos.y + (b.pos.y - a.pos.y) * t,
                 a.pos.z + (b.pos.z - a.pos.z) * t, a.pos.w + (b.pos.w - a.pos.w) * t};
        m.r = a.r + (b.r - a.r) * t;
        m.g = a.g + (b.g - a.g) * t;
        m.b = a.b + (b.b - a.b) * t;
        m.a = a.a + (b.a - a.a) * t;
        return m;
    };
    p = at(t0);
    q = at(t1);
    if (!(p.pos.w > 0) || !(q.pos.w > 0)) return;
    const ScreenVertex sp = project(p, vp), sq = project(q, vp);
    line(fb, {sp.x, sp.y}, {sq.x, sq.y}, Color32{toByte(a.r), toByte(a.g), toByte(a.b), toByte(a.a)}, clip);
}

void quad(FrameBuffer& fb, const UIVertex q[4], const Paint& p) {
    const UIVertex &bl = q[0], &tl = q[1], &tr = q[2], &br = q[3];
    const bool oneColor = bl.color == tl.color && bl.color == tr.color && bl.color == br.color;
    const bool axisRect = bl.position.x == tl.position.x && tr.position.x == br.position.x &&
                          bl.position.y == br.position.y && tl.position.y == tr.position.y;
    const bool axisUv = bl.uv.x == tl.uv.x && tr.uv.x == br.uv.x && bl.uv.y == br.uv.y && tl.uv.y == tr.uv.y;
    if (oneColor && axisRect && axisUv) {
        float x0 = bl.position.x, x1 = br.position.x, u0 = bl.uv.x, u1 = br.uv.x;
        float y0 = bl.position.y, y1 = tl.position.y, v0 = bl.uv.y, v1 = tl.uv.y;
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(u0, u1);
        }
        if (y0 > y1) {
            std::swap(y0, y1);
            std::swap(v0, v1);
        }
        rect(fb, x0, y0, x1, y1, u0, v0, u1, v1, bl.color, p);
        return;
    }
    ScreenVertex s[4];
    for (int i = 0; i < 4; ++i) {
        s[i].x = q[i].position.x;
        s[i].y = q[i].position.y;
        s[i].u = q[i].uv.x;
        s[i].v = q[i].uv.y;
        s[i].r = q[i].color.r;
        s[i].g = q[i].color.g;
        s[i].b = q[i].color.b;
        s[i].a = q[i].color.a;
    }
    Paint p2 = p;
    p2.cull = CullMode::Off;
    triangle(fb, s[0], s[1], s[2], p2, false);
    triangle(fb, s[0], s[2], s[3], p2, false);
}

}  // namespace eng::raster
