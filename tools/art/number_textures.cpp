/*
 * Renders one clear square texture per number, with index 0 left empty so that the index in the
 * vector equals the number shown.
 */
#include "tools/art/number_textures.h"

#include "tools/art/canvas.h"

namespace art {

std::vector<RgbaImage> buildNumberTextures(const std::string& boldFontPath, int count) {
    constexpr int kSize = 128;
    std::vector<RgbaImage> out;
    out.push_back(Canvas(kSize, kSize).image());
    for (int n = 1; n <= count; ++n) {
        Canvas c(kSize, kSize);
        const std::string text = std::to_string(n);
        // Two digits need a smaller size to fit the same square; the halo below adds 6 to either
        // size.
        const float size = n < 10 ? 84.0f : 70.0f;
        // A soft light halo keeps the digits readable on dark cubes too.
        drawText(c, boldFontPath, text, kSize / 2.0f, kSize / 2.0f, size + 6.0f, hex("#ffffff", 0.35f));
        drawText(c, boldFontPath, text, kSize / 2.0f, kSize / 2.0f, size, hex("#23232b", 0.92f));
        out.push_back(c.image());
    }
    return out;
}

}  // namespace art
