// A picture's progress files as a start finds them: the input is split into the progress bytes and
// the draw order of a 4 x 4 picture, which is then opened as the board opens it and saved again.
#include "engine/platform/files.h"
#include "fuzz/support.h"
#include "game/colouring/PngManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    constexpr int kId = 1203;
    const auto folder = fuzz::FreshPicture(kId);
    PngManager& store = *PngManager::m_Instance();
    const auto [progress, order] = fuzz::Split(data, size);
    eng::Files::writeBytes(folder / "maskData.txt", progress);
    eng::Files::writeBytes(folder / "drawOrder.txt", order);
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
