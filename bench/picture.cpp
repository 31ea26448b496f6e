// Opening a picture for play: a 100 x 100 source with 99 colours in horizontal bands, every pixel opaque,
// parsed into cells and palette, then its progress restored from bytes in which every other cell holds its
// number. Goal: under 0.3 ms for both together. The source is decoded once, outside the measured loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/codec/codec.h"
#include "engine/render/texture.h"
#include "game/colouring/PNGPacket.h"

namespace {

std::shared_ptr<eng::Texture2D> bandPicture() {
    eng::codec::Image image = eng::codec::Image::blank(100, 100);
    for (int y = 0; y < 100; ++y) {
        const int band = y * 99 / 100;
        for (int x = 0; x < 100; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(band * 7);
            p[1] = static_cast<std::uint8_t>(band * 13 + 50);
            p[2] = static_cast<std::uint8_t>(255 - band * 2);
            p[3] = 255;
        }
    }
    return eng::Texture2D::FromImageBytes(eng::codec::encodePng(image).value_or(std::vector<std::uint8_t>{}));
}

// Every other cell (even cell index) holds its correct number; the milestone byte is 2.
std::vector<std::uint8_t> halfProgress(PNGPacket& p) {
    std::vector<std::uint8_t> bytes(100 * 100 + 1, 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const int i = x + y * 100;
            if (i % 2 == 0)
                bytes[i] = static_cast<std::uint8_t>(p.DudiRuzColorList.at(p.SandUnitList[y][x].flagCode).index);
        }
    bytes.back() = 2;
    return bytes;
}

void BM_PictureParseAndRestore(benchmark::State& state) {
    PNGPacket p(1, 0);
    p.trueColor = bandPicture();
    if (!p.trueColor || !p.ParseTrueColorPNG() || p.GetColorTypeCount() != 99) {
        state.SkipWithError("the picture scene did not parse into 99 colours");
        return;
    }
    const std::vector<std::uint8_t> progress = halfProgress(p);
    for (auto _ : state) {
        p.ParseTrueColorPNG();
        p.NewDeserializeMask(progress);
        benchmark::DoNotOptimize(p.CompleteCount);
    }
    if (p.CompleteCount != 5000) state.SkipWithError("the progress did not restore half of the cells");
}
BENCHMARK(BM_PictureParseAndRestore)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
