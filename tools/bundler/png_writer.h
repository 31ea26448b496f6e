#pragma once

#include "tools/art/rgba_image.h"
#include "tools/bundler/zip_writer.h"

namespace bundler {

// PNG bytes of an RGBA8 image (colour type 6, 8 bits), rows top-first as in the image.
Bytes encodePng(const art::RgbaImage& image);

}  // namespace bundler
