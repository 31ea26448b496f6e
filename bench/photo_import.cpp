// The photo import: a photo taken as an album photo for a 176 x 144 camera frame: decoded at a reduced scale,
// stretched to the frame, pixelated, limited to the popular colours, squared to 100 x 100 and stored as a new
// imported picture ("true.png", its copy and "gray.png", in a folder of the bench's own). Two photos: a
// 4000 x 3000 photograph-like JPEG (smooth gradients and noise, decoded at 1/8) and the shipped album photo (1200 x 900, decoded at 1/4). Beside each,
// the bare libjpeg-turbo decode of the same file at the same scale. Goal: the whole import within 1.1 x the bare
// decode. And the live preview of one camera frame at the feed's size (grey, pixelated, uploaded): under 0.5 ms.
#include <benchmark/benchmark.h>

#include <turbojpeg.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/platform/files.h"
#include "engine/codec/codec.h"
#include "engine/platform/data_folders.h"
#include "engine/render/texture.h"
#include "game/colouring/PngManager.h"
#include "game/secondary/import/UGUI_ImpCamera.h"

namespace {

constexpr int kFrameWidth = 176;
constexpr int kFrameHeight = 144;

const std::vector<std::uint8_t>& Photo() {
    static const std::vector<std::uint8_t> bytes = [] {
        eng::codec::Image image = eng::codec::Image::blank(4000, 3000);
        std::uint32_t seed = 12345;
        for (int y = 0; y < 3000; ++y)
            for (int x = 0; x < 4000; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = static_cast<int>(seed >> 27) - 16;
                auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
                std::uint8_t* p = image.pixel(x, y);
                p[0] = clamp(x * 255 / 4000 + noise);
                p[1] = clamp(y * 255 / 3000 + noise);
                p[2] = clamp(128 + (x - y) * 100 / 4000 + noise);
                p[3] = 255;
            }
        return eng::codec::encodeJpeg(image, 90).value_or(std::vector<std::uint8_t>{});
    }();
    return bytes;
}

// The album photo the simulated phone ships.
const std::vector<std::uint8_t>& AlbumPhoto() {
    static const std::vector<std::uint8_t> bytes =
        eng::Files::readBytes(std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "device/album/harbour.jpg")
            .value_or(std::vector<std::uint8_t>{});
    return bytes;
}

const std::vector<std::uint8_t>& PhotoOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Photo() : AlbumPhoto();
}

void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "12 MP" : "album photo"); }

void BM_PhotoBareDecode(benchmark::State& state) {
    const std::vector<std::uint8_t>& file = PhotoOf(state);
    const auto size = eng::codec::readJpegSize(file);
    if (!size) {
        state.SkipWithError("no photo");
        return;
    }
    tjhandle handle = tjInitDecompress();
    const tjscalingfactor scale{1, UGUI_ImpCamera::PhotoJpegScale(*size, kFrameWidth, kFrameHeight)};
    const int w = TJSCALED(size->width, scale), h = TJSCALED(size->height, scale);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (auto _ : state) {
        if (tjDecompress2(handle, file.data(), static_cast<unsigned long>(file.size()), pixels.data(), w, w * 4, h,
                          TJPF_RGBA, TJFLAG_BOTTOMUP) != 0) {
            state.SkipWithError("the photo did not decode");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(handle);
    Label(state);
}
BENCHMARK(BM_PhotoBareDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The picture folders go to a folder of the bench's own (in TMPDIR: a tmpfs one there leaves out the disk),
// removed when the program ends. Nothing is removed between runs: an ext4 without a journal passes over the
// inodes freed in the last minute when it allocates new ones, which would make the bench time its own clean-up.
class BenchRoot {
public:
    BenchRoot()
        : path_(std::filesystem::temp_directory_path() / ("dudiruz_bench_import_" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        eng::DataFolders::setRoot(path_);
        PngManager::m_Instance()->Init({});
    }
    ~BenchRoot() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Each import stores a new picture, as the game does (a picture id is never given while its folder exists).
    int nextId() { return id_++; }

private:
    std::filesystem::path path_;
    int id_ = 10000000;
};

void BM_PhotoWholeImport(benchmark::State& state) {
    const std::vector<std::uint8_t>& file = PhotoOf(state);
    static BenchRoot root;
    PngManager* store = PngManager::m_Instance();
    for (auto _ : state) {
        std::optional<eng::codec::Image> photo = UGUI_ImpCamera::DecodePhoto(file, kFrameWidth, kFrameHeight);
        if (!photo) {
            state.SkipWithError("the photo was refused");
            break;
        }
        std::vector<eng::Color> pixels = UGUI_ImpCamera::PhotoColors(*photo);
        auto picture = UGUI_ImpCamera::ConvertShot(pixels, kFrameWidth, kFrameHeight, 10, {});
        if (!picture || !store->InternetImpPNGCreate(root.nextId(), picture)) {
            state.SkipWithError("the picture was not stored");
            break;
        }
    }
    Label(state);
}
BENCHMARK(BM_PhotoWholeImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_LivePreviewFrame(benchmark::State& state) {
    eng::codec::Image frame = eng::codec::Image::blank(kFrameWidth, kFrameHeight);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = static_cast<std::uint8_t>(i * 31 % 251);
    auto preview = eng::Texture2D::Create(kFrameWidth, kFrameHeight);
    std::vector<eng::Color> work;
    std::vector<eng::Color32> bytes;
    for (auto _ : state) {
        UGUI_ImpCamera::PreviewFrame(frame, 2, work);
        UGUI_ImpCamera::UploadPreview(*preview, work, bytes);
        benchmark::DoNotOptimize(preview->appliedVersion());
    }
}
BENCHMARK(BM_LivePreviewFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
