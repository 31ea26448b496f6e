#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/art/rgba_image.h"

namespace art {

// One generated sprite sheet: the PNG image and its "<name>.atlas.json" text, for one bundle.
struct Atlas {
    std::string keyPath;  // bundle key path, e.g. "single/normalatlas/pub_gamerun"
    std::string name;     // asset name of the image and of the sheet
    RgbaImage image;
    std::string sheetJson;
    std::vector<std::string> spriteNames;
};

struct ArtFonts {
    std::string bold;  // a bold Latin TrueType font for digits and signs
};

// Every UI atlas of the pixel game, laid out for a 1080 x 1920 portrait screen.
std::vector<Atlas> buildUiArt(const ArtFonts& fonts);

}  // namespace art
