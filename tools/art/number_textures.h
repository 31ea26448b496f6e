#pragma once
// The number textures of the voxel cubes: texture 0 is clear (a cube painted right shows no number),
// textures 1..20 hold the colour number, dark and centred, laid over the cube's colour.
#include <string>
#include <vector>

#include "tools/art/rgba_image.h"

namespace art {

std::vector<RgbaImage> buildNumberTextures(const std::string& boldFontPath, int count = 20);

}  // namespace art
