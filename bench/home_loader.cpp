// The thumbnail loader's decode steps on the main thread: a 100 x 100 grey image and its 100 x 100 colour
// layer, each decoded from PNG bytes into a pooled texture. Goal: under 0.2 ms for the two together, so
// a frame never holds more than that of loader work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/codec/codec.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/home/ThreadLoadManager.h"

namespace {

constexpr int kId = 5;

std::vector<std::uint8_t> picturePng(bool mask) {
    eng::codec::Image image = eng::codec::Image::blank(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const auto v = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
            p[0] = mask ? static_cast<std::uint8_t>(255 - v) : v;
            p[1] = v;
            p[2] = mask ? static_cast<std::uint8_t>(v / 2) : v;
            p[3] = mask && (x + y) % 3 == 0 ? 1 : 255;
        }
    return eng::codec::encodePng(image).value_or(std::vector<std::uint8_t>{});
}

// A catalogue picture with both files; false when the scene could not be made.
bool scene() {
    static bool done = false;
    static bool ok = false;
    if (done) return ok;
    done = true;
    const auto data = std::filesystem::temp_directory_path() / "dudiruz_bench_home_loader";
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    eng::DataFolders::setRoot(data);
    PngManager* store = PngManager::m_Instance();
    if (!store->Init({})) return false;
    store->SetConfig(kId, 1, 0, 0, 1, "u", 0);
    const auto folder = PNGPacket::FolderOf(kId, 0);
    ok = eng::Files::createDirectories(folder) && eng::Files::writeBytes(folder / "gray.png", picturePng(false)) &&
         eng::Files::writeBytes(folder / "mask.png", picturePng(true));
    return ok;
}

void BM_ThumbnailDecodeStep(benchmark::State& state) {
    if (!scene()) {
        state.SkipWithError("the loader scene could not be written");
        return;
    }
    ThreadLoadManager* loader = ThreadLoadManager::m_Instance();
    PngManager* store = PngManager::m_Instance();
    PNGPacket& record = *store->GetPNGPacket(kId);
    ThreadLoadBytes gray{true, false, store->ThreadLoadGrayPNG(kId, 0)};
    ThreadLoadBytes mask{true, false, store->ThreadLoadMaskPNG(kId, 0)};
    for (auto _ : state) {
        ThreadLoadPacket job(*loader, kId, 0, &record, nullptr, nullptr);
        job.grayPNG = loader->GetNormalTexture();
        job.grayByte = gray;
        job.DealGrayTexture();
        job.maskByte = mask;
        job.DealMaskPNG();
        benchmark::DoNotOptimize(record.maskSprite);
        // The row lets go: textures back to the pools for the next round.
        record.RealeasePNG();
    }
    if (record.gray || !loader->GetAimTexture(100)) state.SkipWithError("the thumbnail was not released");
}
BENCHMARK(BM_ThumbnailDecodeStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
