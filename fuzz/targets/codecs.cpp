// The image and data codecs on downloaded or stored bytes: PNG, JPEG, the draw order's binary form,
// base64 and .vox models. What decodes must encode and decode to the same again.
#include "engine/codec/base64.h"
#include "engine/codec/jpeg.h"
#include "engine/codec/nrbf.h"
#include "engine/codec/png.h"
#include "engine/codec/vox.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::Bytes(data, size);
    eng::codec::ImageLimits limits;
    limits.maxSide = 2048;
    limits.maxPixels = 1 << 20;
    (void)eng::codec::readPngSize(bytes);
    if (auto image = eng::codec::decodePng(bytes, limits)) {
        const auto again = eng::codec::encodePng(*image);
        if (!again || !eng::codec::decodePng(*again, limits)) fuzz::Fail("a decoded PNG does not encode again");
    }
    (void)eng::codec::readJpegSize(bytes);
    (void)eng::codec::decodeJpeg(bytes, 1, limits);
    (void)eng::codec::decodeJpeg(bytes, 8, limits);
    if (auto list = eng::codec::decodeNrbfInt16List(bytes)) {
        const auto again = eng::codec::encodeNrbfInt16List(*list);
        const auto back = again ? eng::codec::decodeNrbfInt16List(*again) : std::nullopt;
        if (!back || back->values != list->values) fuzz::Fail("a draw order does not survive a round trip");
    }
    if (auto decoded = eng::codec::decodeBase64(fuzz::Text(data, size))) {
        const auto back = eng::codec::decodeBase64(eng::codec::encodeBase64(*decoded));
        if (!back || *back != *decoded) fuzz::Fail("base64 does not survive a round trip");
    }
    (void)eng::codec::readVox(bytes);
    return 0;
}
