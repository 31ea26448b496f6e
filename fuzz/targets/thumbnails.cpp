// A picture folder's "gray.png" and "mask.png" as the home's thumbnail loader reads them: the input is
// split into the two files of a 4 x 4 picture whose source is sound, so a grey image that does not
// decode or is of another size is made again from it and the thumbnail is always made at the source's size.
#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "fuzz/support.h"
#include "game/colouring/PngManager.h"
#include "game/home/ThreadLoadManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    constexpr int kId = 1204;
    const auto folder = fuzz::FreshPicture(kId);
    const auto [gray, mask] = fuzz::Split(data, size);
    eng::Files::writeBytes(folder / "gray.png", gray);
    eng::Files::writeBytes(folder / "mask.png", mask);
    PNGPacket& p = *PngManager::m_Instance()->GetPNGPacket(kId);
    p.isFinish = true;
    ThreadLoadManager loader;
    loader.MainThreadLoadGrayAndMask(kId, 0);
    if (!p.gray || p.gray->width() <= 0 || p.gray->height() <= 0) fuzz::Fail("no thumbnail from a sound source");
    if (p.gray->width() != 4 || p.gray->height() != 4) fuzz::Fail("a grey image of another size than the source was shown");
    if (p.mask && (p.mask->width() != 4 || p.mask->height() != 4)) fuzz::Fail("a mask of another size was taken");
    return 0;
}
