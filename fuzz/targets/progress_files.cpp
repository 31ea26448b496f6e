// A picture's progress files as a start finds them: the input is split into the progress bytes and
// the draw order of a 4 x 4 picture, which is then opened as the board opens it and saved again.
#include <algorithm>

#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "fuzz/support.h"
#include "game/colouring/PngManager.h"

namespace {

std::shared_ptr<eng::Texture2D> Source() {
    auto t = eng::Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t->SetPixel32(x, y,
                          {static_cast<std::uint8_t>(60 * (x % 3)), 90, 200,
                           static_cast<std::uint8_t>(x == 0 && y == 3 ? 0 : 255)});
    t->Apply();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    PngManager& store = *PngManager::m_Instance();
    store.Init({});
    constexpr int kId = 1203;
    const auto folder = PNGPacket::FolderOf(kId, 0);
    eng::Files::removeTree(folder);
    store.SetConfig(kId, 1, 0, 0, 1, "u", 0);
    auto source = Source();
    if (!store.CreateTruePNG(*source, kId)) fuzz::Fail("no source written");
    store.CreateGrayPNG(*source, kId);
    // The first byte is the length of the progress bytes; the rest after them is the draw order.
    const auto input = fuzz::Bytes(data, size);
    const std::size_t cut = size > 0 ? std::min<std::size_t>(data[0], size - 1) : 0;
    eng::Files::writeBytes(folder / "maskData.txt", input.subspan(size > 0 ? 1 : 0, cut));
    eng::Files::writeBytes(folder / "drawOrder.txt", input.subspan(size > 0 ? 1 + cut : 0));
    PNGPacket& p = *store.GetPNGPacket(kId);
    p.isFinish = true;
    if (!store.NewLocalResInitPNG(kId)) fuzz::Fail("a picture with its source did not open");
    for (std::int16_t v : p.drawOrderList) {
        const SandUnit& cell = p.SandUnitList[static_cast<std::size_t>(v / 4)][static_cast<std::size_t>(v % 4)];
        if (!cell.isFinish) fuzz::Fail("the draw order lists a cell that is not correct");
    }
    if (auto save = p.PrepareSaveData()) PNGPacket::WriteSaveData(*save);
    return 0;
}
