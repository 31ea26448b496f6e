#pragma once
// The 2D skeletal animations of the content pack, drawn and rigged here and written in the public forms that
// skeletal animation tools export: skeleton JSON (3.x form), text atlas and one atlas page PNG each.

#include <string>
#include <vector>

#include "tools/art/rgba_image.h"
#include "tools/art/ui_art.h"

namespace skelart {

struct Skeletal {
    std::string keyPath;  // bundle that holds it; empty for the promotion sample
    std::string name;     // "<name>.skeleton.json", "<name>.atlas.txt"; the page is "<name>.png"
    std::string skeletonJson;
    std::string atlasText;
    art::RgbaImage page;
};

// The tab highlight, the calendar's tick and paint pot, the tutorial hand.
std::vector<Skeletal> buildSkeletalArt(const art::ArtFonts& fonts);

// A promoted game's animation "jellyhop" as a downloaded folder holds it ("jellyhop.json", "jellyhop.atlas",
// "jellyhop.png"), in the older atlas and skin forms, for tests of the promotion window.
Skeletal buildPromotionSample();

}  // namespace skelart
