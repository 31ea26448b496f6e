/*
 * Turns colours into integer keys and pixelates, reduces, scales, turns and greys pictures held as
 * flat colour arrays. The palette reduction runs in two steps: PicturePopularPalette sorts the
 * pixels into bins and returns the fullest ones as colours, then PictureNearestPaletteIndices
 * picks an entry for each pixel, which PictureDealByColorPalette writes back. An empty vector
 * signals a refusal from the palette and scaling helpers, and their callers test for it before
 * they go on. No state is kept between calls; a picture is either edited in place or returned as a
 * new vector.
 */
#include "game/toolkit/ExtensionColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/core/log.h"

namespace Extension {

namespace {

// Float to int toward zero, saturating as the phone's conversion does; NaN gives 0. Channels in 0..1
// never reach the limits, but grey values with an added offset can leave that range.
int Trunc(float v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for a value
    // that int cannot hold.
    if (std::isnan(v)) return 0;
    // The bound is 2^31 because float holds it exactly, while the largest int, one less, has no
    // float of its own.
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// 32-bit sums and shifts wrap like the original integer arithmetic.
int Wrap(std::int64_t v) {
    // Going through uint32 keeps the low 32 bits, so 2147483648 comes out as -2147483648 instead
    // of overflowing a signed sum.
    return static_cast<int>(static_cast<std::uint32_t>(v));
}

bool CheckPicture(std::span<const eng::Color> cols, int width, int height, const char* what) {
    // Negative sizes are tested first, since the casts would turn them into huge unsigned numbers.
    // An array longer than width x height passes, and so does a size of zero.
    if (width < 0 || height < 0 || cols.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        eng::Log::warning(std::string(what) + ": the picture array does not hold " + std::to_string(width) + " x " +
                          std::to_string(height) + " colours");
        return false;
    }
    return true;
}

// Rounds toward zero to a multiple of step: with step 0.25, 0.6 gives 2.4, cut to 2, so 0.5. Since
// 1.0 stays 1.0, that step leaves five values in 0..1, not four.
float Quantise(float channel, float step) {
    return step * static_cast<float>(Trunc(channel / step));
}

}  // namespace

int GetColorFlagCode(const eng::Color& color) {
    const float r = color.r * 255.0f;
    const float g = color.g * 255000.0f;
    const float b = color.b * 255000000.0f;
    // Each product is cut before the sum, and the sum is formed in 64 bits so that channels
    // outside 0..1 wrap rather than overflow. White gives 255 + 255000 + 255000000 = 255255255.
    // Green and blue are not cut to 8-bit levels first: a green of 0.5 adds 127500, not 127000.
    return Wrap(std::int64_t{Trunc(r)} + Trunc(g) + Trunc(b));
}

// For 8-bit levels 200, 100 and 50 the parts are 0xC, 0x60 and 0x300, together 0x36C. Channels
// above 1 or below 0 can set bits outside the low twelve, so a caller that uses the code as an
// index has to mask it.
int GetColorFlagCodeByHighBit(const eng::Color& color) {
    const int R8 = Trunc(color.r * 255.0f);
    const int G8 = Trunc(color.g * 255.0f);
    const int B8 = Trunc(color.b * 255.0f);
    const int blue = Wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(B8) << 4)) & ~0xFF;
    return Wrap(std::int64_t{R8 >> 4} + (G8 & 0xF0) + blue);
}

eng::Color GetColorByHiBitFlagCode(int code) {
    // Undoes the packing with the low four bits of each level lost: 0x36C gives 192, 96 and 48
    // where the levels were 200, 100 and 50. White comes back as 240 in each channel.
    return {static_cast<float>((code & 0xF) << 4) / 255.0f, static_cast<float>(code & 0xF0) / 255.0f,
            static_cast<float>((code >> 4) & 0xF0) / 255.0f, 1.0f};
}

// Serves as the sort key of PictureColorStepLimit. Levels 1, 2 and 0 give a sum of 3 and a shift
// of 8, so 3 << 24 = 50331648. Bits pushed past bit 31 are dropped, so different colours can share
// a code, and a set bit 31 makes it negative.
int GetColorBitCode(const eng::Color& color) {
    const int R8 = Trunc(color.r * 255.0f);
    const int G8 = Trunc(color.g * 255.0f);
    const int B8 = Trunc(color.b * 255.0f);
    // The shift count is taken mod 32, as the original shift does; negative remainders cannot occur for
    // channels in 0..1 and are masked for the rest.
    const unsigned shift = static_cast<unsigned>((B8 + 8) % 32) & 31u;
    const std::uint32_t sum = static_cast<std::uint32_t>(R8) + static_cast<std::uint32_t>(G8);
    // The shift is made in two parts because a single count could reach 47, and shifting a 32-bit
    // value by 32 or more is undefined.
    return static_cast<int>((sum << shift) << 16);
}

float GetColorDisBetween(const eng::Color& col1, const eng::Color& col2) {
    const float dr = col1.r - col2.r;
    const float dg = col1.g - col2.g;
    const float db = col1.b - col2.b;
    // No root is taken, which keeps the order of distances; black to white gives 3.
    // PictureNearestPaletteIndices repeats this formula, so a change to the arithmetic or its
    // rounding must be made in both places.
    const double sum = (static_cast<double>(dr) * dr + static_cast<double>(dg) * dg) + static_cast<double>(db) * db;
    return static_cast<float>(sum);
}

bool CheckColorIsHighLight(const eng::Color& col) {
    // The comparison is strict: a grey of 0.5 sums to exactly 1.5 and does not count as a
    // highlight.
    return (col.r + col.g) + col.b > 1.5f;
}

eng::Color StandardGrayColor(const eng::Color& color) {
    return StandardAddtionalGrayColor(color, 0.0f);
}

eng::Color StandardAddtionalGrayColor(const eng::Color& color, float AddtionValue) {
    // The weights add up to 1, so a grey input keeps its value up to rounding. Pure green gives
    // 0.59, and 1.09 with an offset of 0.5. The brackets fix the order of the sums, which can
    // decide the last bit.
    const float v = ((color.r * 0.3f + color.g * 0.59f) + color.b * 0.11f) + AddtionValue;
    return {v, v, v, color.a};
}

eng::Color CreateColorByInt(int r, int g, int b) {
    // Levels 0..255 map to 0..1 without clamping, so 510 gives 2.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

eng::Color CreateColorByFloat(float r, float g, float b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

eng::Color ParseToPercentColor(const eng::Vec3& vec) {
    return {vec.x / 255.0f, vec.y / 255.0f, vec.z / 255.0f, 1.0f};
}

eng::Color ParseToColor(const eng::Vec3& vec) {
    // The vector is taken as already in 0..1; one on the 0..255 scale belongs in
    // ParseToPercentColor, which divides.
    return {vec.x, vec.y, vec.z, 1.0f};
}

eng::Vec3 ToVector3(const eng::Color& color) {
    return {color.r, color.g, color.b};
}

void PictureQuicklyPixelate(std::span<eng::Color> cols, int width, int height, int pixelateLevel) {
    // A block of one pixel changes nothing, and a level of 0 would divide by zero below. This
    // return comes before the size check, so it logs nothing.
    if (pixelateLevel < 2) return;
    if (!CheckPicture(cols, width, height, "PictureQuicklyPixelate")) return;
    const int L = pixelateLevel;
    for (int y = 0; y < height; ++y) {
        const std::size_t firstRow = static_cast<std::size_t>(y / L) * L * width;
        for (int x = 0; x < width; ++x) {
            // Every pixel takes the colour of its block's first pixel: with L = 4, the pixel at x
            // 6, y 9 reads x 4, y 8. Working in place is sound because that pixel is visited first
            // and only ever receives its own colour. Blocks cut off by the right or last edge are
            // simply smaller.
            cols[x + static_cast<std::size_t>(y) * width] = cols[firstRow + (x - x % L)];
        }
    }
}

std::vector<eng::Color> PicturePopularPalette(std::span<const eng::Color> cols, int maxColorTypeNum) {
    if (maxColorTypeNum < 1) {
        eng::Log::warning("PictureColorPopularLimit: the colour count must be at least 1");
        return {};
    }
    // Four bits for each of three channels make 16 x 16 x 16 = 4096 bins.
    std::array<int, 4096> counts{};
    std::vector<int> bins;  // in order of first appearance
    // Channels in 0..1, as every photo's are, truncate without the saturating conversion's checks.
    auto inRange = [](float v) { return v >= 0.0f && v <= 1.0f; };
    for (const eng::Color& c : cols) {
        int code;
        // NaN fails these comparisons too and takes the other branch. For channels in range both
        // branches must give the same code, or one colour would be counted in two bins.
        if (inRange(c.r) && inRange(c.g) && inRange(c.b)) {
            const int R8 = static_cast<int>(c.r * 255.0f);
            const int G8 = static_cast<int>(c.g * 255.0f);
            const int B8 = static_cast<int>(c.b * 255.0f);
            code = (R8 >> 4) + (G8 & 0xF0) + ((B8 << 4) & 0xF00);
        } else {
            // The mask keeps the index inside counts: a red level of 510 would spill into green's
            // bits, and a negative level would make the code negative.
            code = GetColorFlagCodeByHighBit(c) & 0xFFF;
        }
        // The count is tested before it is raised, so each bin is listed once, at its first pixel.
        if (counts[code]++ == 0) bins.push_back(code);
    }
    // Equal counts keep their order of first appearance.
    std::stable_sort(bins.begin(), bins.end(), [&](int a, int b) { return counts[a] > counts[b]; });
    // A picture with fewer filled bins than the limit gets a shorter palette: three bins under a
    // limit of 16 give three colours.
    const std::size_t n = std::min(bins.size(), static_cast<std::size_t>(maxColorTypeNum));
    std::vector<eng::Color> palette;
    palette.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        palette.push_back(GetColorByHiBitFlagCode(bins[i]));
    return palette;
}

void PictureColorPopularLimit(std::span<eng::Color> cols, int maxColorTypeNum) {
    // An empty picture is no error and returns quietly, but with a count below 1 it goes on, so
    // that PicturePopularPalette logs the refusal.
    if (cols.empty() && maxColorTypeNum >= 1) return;
    const std::vector<eng::Color> palette = PicturePopularPalette(cols, maxColorTypeNum);
    // The test keeps a refused count from logging a second warning about an empty palette.
    if (!palette.empty()) PictureDealByColorPalette(cols, palette);
}

std::vector<std::uint32_t> PictureNearestPaletteIndices(std::span<const eng::Color> cols,
                                                        std::span<const eng::Color> paletteCols) {
    if (paletteCols.empty()) {
        eng::Log::warning("PictureDealByColorPalette: the palette is empty");
        return {};
    }
    // Each distance is GetColorDisBetween's, and the first nearest colour wins as in a walk in palette order.
    const std::size_t n = paletteCols.size();
    auto distance = [&](const eng::Color& c, std::size_t i) {
        const float dr = c.r - paletteCols[i].r;
        const float dg = c.g - paletteCols[i].g;
        const float db = c.b - paletteCols[i].b;
        return static_cast<float>((static_cast<double>(dr) * dr + static_cast<double>(dg) * dg) +
                                  static_cast<double>(db) * db);
    };
    auto finite = [](const eng::Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); };
    // The plain search that the faster one has to match. The strict comparison keeps the earlier
    // entry on a tie, and a colour with a NaN channel gets index 0, since no comparison with NaN
    // succeeds.
    auto walk = [&](const eng::Color& c) {
        std::size_t best = 0;
        float bestDis = distance(c, 0);
        for (std::size_t i = 1; i < n; ++i)
            if (const float d = distance(c, i); d < bestDis) {
                best = i;
                bestDis = d;
            }
        return best;
    };
    // The palette in order of red: going out from a colour's red both ways, the red term alone (a bound of
    // the whole distance, which only grows with it) soon exceeds the nearest distance found, and every colour
    // further on that side is further away. Ties go to the first in palette order, as in the walk.
    std::vector<std::uint32_t> byRed(n);
    for (std::size_t i = 0; i < n; ++i) byRed[i] = static_cast<std::uint32_t>(i);
    std::stable_sort(byRed.begin(), byRed.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return paletteCols[a].r < paletteCols[b].r; });
    // One entry with an infinite or NaN channel sends every pixel to the plain walk.
    const bool finitePalette = std::all_of(paletteCols.begin(), paletteCols.end(), finite);
    auto nearest = [&](const eng::Color& c) {
        // Infinities and NaN compare as the walk compares them only in the walk.
        if (!finitePalette || !finite(c)) return walk(c);
        // Finds the first entry whose red is not below the colour's. With reds 0.1, 0.4 and 0.9
        // and a colour at 0.5, the upward search starts at 0.9 and the downward one at 0.4.
        const auto from = std::partition_point(byRed.begin(), byRed.end(),
                                               [&](std::uint32_t i) { return paletteCols[i].r < c.r; });
        // The start value n lies above every index, so the tie rule accepts a first entry even
        // when its distance overflows to infinity.
        std::size_t best = n;
        float bestDis = std::numeric_limits<float>::infinity();
        auto consider = [&](std::uint32_t i) {
            const float dr = c.r - paletteCols[i].r;
            // Only a red term strictly above the best ends this side: an entry with an equal one
            // may still tie and win by its lower index.
            if (static_cast<float>(static_cast<double>(dr) * dr) > bestDis) return false;
            const float d = distance(c, i);
            if (d < bestDis || (d == bestDis && i < best)) {
                best = i;
                bestDis = d;
            }
            return true;
        };
        auto up = from;
        // A reverse iterator refers to the element before its base, so the two directions share no
        // entry.
        auto down = std::make_reverse_iterator(from);
        bool goUp = up != byRed.end(), goDown = down != byRed.rend();
        while (goUp || goDown) {
            // The iterator moves only after consider asks for more, and a side that has stopped is
            // not taken up again. Taking turns brings the best distance down early, which ends
            // both sides sooner.
            if (goUp) goUp = consider(*up) && ++up != byRed.end();
            if (goDown) goDown = consider(*down) && ++down != byRed.rend();
        }
        return best;
    };
    // A pixelated picture repeats each block's colour along its rows and down its block: the answer for a
    // colour is kept by its exact bits, so each block is searched once.
    struct Seen {
        std::uint32_t r = 0, g = 0, b = 0;
        // Marks an unused slot. Without it a black pixel, whose bits are all zero, would match a
        // fresh slot and take an index that was never searched.
        std::uint32_t best = UINT32_MAX;
    };
    // 1024 slots need a 10-bit index, which is what the hash shifted right by 22 leaves; the two
    // numbers must change together.
    constexpr std::size_t kSeen = 1024;
    std::vector<Seen> seen(kSeen);
    std::vector<std::uint32_t> out(cols.size());
    for (std::size_t k = 0; k < cols.size(); ++k) {
        const eng::Color& c = cols[k];
        std::uint32_t r, g, b;
        std::memcpy(&r, &c.r, 4);
        std::memcpy(&g, &c.g, 4);
        std::memcpy(&b, &c.b, 4);
        Seen& slot = seen[((r * 0x9E3779B1u) ^ (g * 0x85EBCA77u) ^ (b * 0xC2B2AE3Du)) >> 22];
        // The full bits are compared, so two colours that hash to one slot only replace each other
        // and cost another search, never a wrong index.
        if (slot.best == UINT32_MAX || slot.r != r || slot.g != g || slot.b != b)
            slot = {r, g, b, static_cast<std::uint32_t>(nearest(c))};
        out[k] = slot.best;
    }
    return out;
}

void PictureDealByColorPalette(std::span<eng::Color> cols, std::span<const eng::Color> paletteCols) {
    const std::vector<std::uint32_t> nearest = PictureNearestPaletteIndices(cols, paletteCols);
    // The sizes differ only when the palette was refused for a picture that has pixels, which then
    // stays unchanged.
    if (nearest.size() != cols.size()) return;
    // The whole palette colour is copied, so a pixel's own alpha is replaced as well.
    for (std::size_t k = 0; k < cols.size(); ++k)
        cols[k] = paletteCols[nearest[k]];
}

void PictureQuicklyPixelateWithColorLimit(std::span<eng::Color> cols, int width, int height, int pixelateLevel,
                                          int maxColorNum) {
    // Pixelating comes first so that the bins count block colours rather than the detail that is
    // about to vanish.
    if (pixelateLevel > 1) PictureQuicklyPixelate(cols, width, height, pixelateLevel);
    PictureColorPopularLimit(cols, maxColorNum);
}

std::vector<eng::Color> PictureScale(std::span<const eng::Color> cols, int width, int height, int AimWidth,
                                     int AimHeight) {
    if (width < 1 || height < 1 || AimWidth < 1 || AimHeight < 1 ||
        !CheckPicture(cols, width, height, "PictureScaleToTexture2D")) {
        eng::Log::warning("PictureScaleToTexture2D: nothing to scale");
        return {};
    }
    std::vector<eng::Color> pixels(static_cast<std::size_t>(AimWidth) * AimHeight);
    for (int i = 0; i < AimHeight; ++i) {
        // The source row is the same for a whole target row, so it is worked out once outside the
        // inner loop.
        const int sy = PictureScaleSourceIndex(i, AimHeight, height);
        for (int j = 0; j < AimWidth; ++j) {
            const int sx = PictureScaleSourceIndex(j, AimWidth, width);
            pixels[j + static_cast<std::size_t>(i) * AimWidth] = cols[sx + static_cast<std::size_t>(sy) * width];
        }
    }
    return pixels;
}

std::shared_ptr<eng::Texture2D> PictureScaleToTexture2D(std::span<const eng::Color> cols, int width, int height,
                                                        int AimWidth, int AimHeight) {
    const std::vector<eng::Color> pixels = PictureScale(cols, width, height, AimWidth, AimHeight);
    // Both target sizes are at least 1 once accepted, so an empty result can only mean a refusal.
    if (pixels.empty()) return nullptr;
    auto texture = eng::Texture2D::Create(AimWidth, AimHeight);
    if (!texture) return nullptr;
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

int PictureScaleSourceIndex(int target, int targetSize, int sourceSize) {
    // A single target row or column samples source row or column 0.
    if (targetSize == 1) return 0;
    // Dividing by targetSize - 1 makes the last target hit the last source; a size of 1 would
    // divide by zero, hence the return above. Five targets over three sources read 0, 0, 1, 1, 2.
    const float t = static_cast<float>(target) / static_cast<float>(targetSize - 1);
    return Trunc(t * static_cast<float>(sourceSize - 1));
}

std::vector<eng::Color> PictureRotate90(std::span<const eng::Color> cols, int width, int height, bool isClockWise,
                                        bool isLeftRightChange) {
    // A refused picture comes back as an unturned copy with its alpha kept, not as an empty
    // vector.
    if (!CheckPicture(cols, width, height, "PictureRotate90")) return {cols.begin(), cols.end()};
    const int w = width;
    const int h = height;
    std::vector<eng::Color> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int tx = 0;
            int ty = 0;
            // In a picture 3 wide and 2 high, the pixel at x 2, y 0 goes clockwise to x 0, y 0, or
            // to x 1, y 0 when mirrored.
            if (isClockWise) {
                tx = isLeftRightChange ? h - 1 - y : y;
                ty = w - 1 - x;
            } else {
                tx = isLeftRightChange ? y : h - 1 - y;
                ty = x;
            }
            const eng::Color& c = cols[x + static_cast<std::size_t>(y) * w];
            // The result is h pixels wide, so its rows are h apart, while the source is read with
            // a stride of w.
            out[tx + static_cast<std::size_t>(ty) * h] = {c.r, c.g, c.b, 1.0f};
        }
    }
    return out;
}

void PictureColorGray(std::span<eng::Color> cols) {
    for (eng::Color& c : cols)
        c = StandardGrayColor(c);
}

void PictureColorQuicklyLimit(std::span<eng::Color> cols, int ColorLimitLevel) {
    if (ColorLimitLevel < 1) {
        eng::Log::warning("PictureColorQuicklyLimit: the level must be at least 1");
        return;
    }
    // A level of 4 gives steps of 0.25. This limit makes every pixel opaque, while
    // PictureColorStepLimit keeps alpha.
    const float step = 1.0f / static_cast<float>(ColorLimitLevel);
    for (eng::Color& c : cols)
        c = {Quantise(c.r, step), Quantise(c.g, step), Quantise(c.b, step), 1.0f};
}

// Rounds the channels, sorts the pixels by colour code, cuts the sorted list into runs of equal
// length and gives each run its mean colour. The runs hold equal numbers of pixels, not equal
// ranges of colour.
void PictureColorStepLimit(std::span<eng::Color> cols, int ColorGradationLevel, int maxColorTypeNum) {
    if (ColorGradationLevel < 1 || maxColorTypeNum < 1) {
        eng::Log::warning("PictureColorStepLimit: the level and the group count must be at least 1");
        return;
    }
    const float step = 1.0f / static_cast<float>(ColorGradationLevel);
    std::vector<StepLimitUnit> units(cols.size());
    for (std::size_t i = 0; i < cols.size(); ++i) {
        eng::Color& c = cols[i];
        c = {Quantise(c.r, step), Quantise(c.g, step), Quantise(c.b, step), c.a};
        // The code is taken after rounding, so pixels that round to the same colour get the same
        // code. Only the units are sorted; index leads back to the pixel, which stays in place.
        units[i] = {static_cast<int>(i), GetColorBitCode(c)};
    }
    // The sort is not stable, so the order among equal codes is unspecified, and a run boundary
    // may fall between them.
    std::sort(units.begin(), units.end(),
              [](const StepLimitUnit& a, const StepLimitUnit& b) { return a.colorBitCode > b.colorBitCode; });
    auto average = [&](std::size_t from, std::size_t to) {
        if (to <= from) return;
        float r = 0.0f, g = 0.0f, b = 0.0f;
        for (std::size_t k = from; k < to; ++k) {
            const eng::Color& c = cols[units[k].index];
            r += c.r;
            g += c.g;
            b += c.b;
        }
        const float n = static_cast<float>(to - from);
        for (std::size_t k = from; k < to; ++k) {
            eng::Color& c = cols[units[k].index];
            c = {r / n, g / n, b / n, c.a};
        }
    };
    const std::size_t P = units.size();
    const std::size_t m = static_cast<std::size_t>(maxColorTypeNum);
    // Ten pixels in three groups give s = 3: positions 0-2, 3-5 and 6-9, with the remainder in the
    // last group.
    const std::size_t s = P / m;
    if (s > 0) {
        for (std::size_t k = 0; k + 1 < m; ++k)
            average(k * s, k * s + s);
    }
    // With fewer pixels than groups s is 0, so this call starts at 0 and averages them all as one
    // group. An empty picture makes both bounds equal and nothing is done.
    average((m - 1) * s, P);
}

int GetPictureColorNum(std::span<const eng::Color> cols) {
    // Keys are counted, not colours, so pixels that differ only in alpha or by less than the
    // truncation keeps count as one.
    std::unordered_set<int> keys;
    for (const eng::Color& c : cols)
        keys.insert(GetColorFlagCode(c));
    eng::Log::info("picture pixels: " + std::to_string(cols.size()));
    return static_cast<int>(keys.size());
}

}  // namespace Extension
