#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/art/ui_art.h"

namespace art {

struct SpriteImage {
    std::string name;
    RgbaImage image;
    std::array<int, 4> border{0, 0, 0, 0};  // left, bottom, right, top: the 9-slice insets
};

// Packs sprites on shelves (tallest first, then by name) with 2 px of clear space around each; the sheet's rects
// count y from the bottom row of the image.
Atlas packAtlas(const std::string& keyPath, const std::string& name, std::vector<SpriteImage> sprites);

}  // namespace art
