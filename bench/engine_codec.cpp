// Codec timings: a 100 x 100 picture PNG decode, and a 4000 x 3000 photograph JPEG decoded at 1/8 beside the
// bare TurboJPEG call on the same file at the same scale (the decoder's own time is the floor).
#include <benchmark/benchmark.h>
#include <spng.h>
#include <turbojpeg.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/codec/codec.h"

namespace {

using eng::codec::Image;
using Clock = std::chrono::steady_clock;

// The picture scene: 100 x 100, 99 colours in horizontal bands, every pixel opaque.
const std::vector<std::uint8_t>& picturePng() {
    // Built on the first call and kept for the process; the benchmarks fetch it before their
    // loops, so neither drawing nor encoding is timed.
    static const std::vector<std::uint8_t> bytes = [] {
        Image image = Image::blank(100, 100);
        for (int y = 0; y < 100; ++y) {
            // Integer division spreads 100 rows over bands 0 to 98: rows 0 and 1 both give 0, row
            // 2 gives 1 and row 99 gives 98.
            const int band = y * 99 / 100;
            for (int x = 0; x < 100; ++x) {
                std::uint8_t* p = image.pixel(x, y);
                // Red and green wrap past 255 (band 37 gives 259, stored as 3). Blue runs from 255
                // down to 59 without wrapping, which alone keeps the 99 colours distinct.
                p[0] = static_cast<std::uint8_t>(band * 7);
                p[1] = static_cast<std::uint8_t>(band * 13 + 50);
                p[2] = static_cast<std::uint8_t>(255 - band * 2);
                p[3] = 255;
            }
        }
        // A failed encode leaves an empty file, which then shows up as a failed decode in the
        // benchmark.
        return eng::codec::encodePng(image).value_or(std::vector<std::uint8_t>{});
    }();
    return bytes;
}

// The same picture as another encoder may write it, every row Paeth-filtered: the decoder's slowest case.
const std::vector<std::uint8_t>& picturePngPaeth() {
    static const std::vector<std::uint8_t> bytes = [] {
        // The fallback is also 100 x 100, so the fixed header size below matches the rows in
        // either case.
        const auto image = eng::codec::decodePng(picturePng()).value_or(Image::blank(100, 100));
        // Back to top-down rows for the raw encoder.
        std::vector<std::uint8_t> topDown;
        // Image keeps its bottom row first, while PNG rows start at the top, so the rows are
        // copied from the last to row 0.
        for (int y = image.height - 1; y >= 0; --y)
            topDown.insert(topDown.end(), image.pixel(0, y), image.pixel(0, y) + image.rowBytes());
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_PAETH);
        spng_ihdr ihdr{};
        // Size, depth and colour type must agree with the raw buffer, 100 * 100 * 4 = 40000 bytes,
        // or the encoder refuses it.
        ihdr.width = ihdr.height = 100;
        ihdr.bit_depth = 8;
        ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
        spng_set_ihdr(ctx, &ihdr);
        std::vector<std::uint8_t> out;
        if (spng_encode_image(ctx, topDown.data(), topDown.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
            std::size_t length = 0;
            int error = 0;
            // The finished buffer passes to the caller, so it is copied into the vector and then
            // released with free, which accepts null.
            auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
            if (buffer) out.assign(buffer, buffer + length);
            std::free(buffer);
        }
        spng_ctx_free(ctx);
        return out;
    }();
    return bytes;
}

// A photograph-like 4000 x 3000 JPEG: smooth gradients with sensor-like noise, 4:2:0, quality 90.
const std::vector<std::uint8_t>& photoJpeg() {
    static const std::vector<std::uint8_t> bytes = [] {
        constexpr int w = 4000, h = 3000;
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        // A fixed seed makes the noise, and so the JPEG, the same on every run.
        std::uint32_t seed = 12345;
        auto noise = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, shifted here to -8 to 7.
            return static_cast<int>(seed >> 28) - 8;
        };
        // Limits the value before the cast, because converting an out-of-range double to a byte is
        // undefined.
        auto clamp = [](double v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
                const double sky = 255.0 * y / h;
                p[0] = clamp(60 + 0.5 * sky + 40 * std::sin(x * 0.002) + noise());
                p[1] = clamp(90 + 0.4 * sky + 30 * std::cos(y * 0.003 + x * 0.001) + noise());
                p[2] = clamp(200 - 0.6 * sky + 20 * std::sin((x + y) * 0.004) + noise());
            }
        tjhandle handle = tjInitCompress();
        // Null pointer and zero size let TurboJPEG allocate the output itself, hence tjFree rather
        // than free below.
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        std::vector<std::uint8_t> out;
        if (tjCompress2(handle, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0) == 0)
            out.assign(jpeg, jpeg + size);
        tjFree(jpeg);
        tjDestroy(handle);
        return out;
    }();
    return bytes;
}

// Time per decode of the last bare run, for the ratio the codec run reports.
double bareSecondsPerDecode = 0;

void BM_PngDecodePicture100(benchmark::State& state) {
    const auto& file = picturePng();
    for (auto _ : state) {
        auto image = eng::codec::decodePng(file);
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_PngDecodePicture100)->Unit(benchmark::kMicrosecond);

// Holds the same pixels as the benchmark above, so a gap between the two times comes from how the
// file was encoded.
void BM_PngDecodePicture100PaethFiltered(benchmark::State& state) {
    const auto& file = picturePngPaeth();
    for (auto _ : state) {
        auto image = eng::codec::decodePng(file);
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_PngDecodePicture100PaethFiltered)->Unit(benchmark::kMicrosecond);

void BM_JpegPhotoEighthBareTurboJpeg(benchmark::State& state) {
    const auto& file = photoJpeg();
    tjhandle handle = tjInitDecompress();
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    tjDecompressHeader3(handle, file.data(), file.size(), &w, &h, &subsampling, &colorspace);
    const tjscalingfactor eighth{1, 8};
    // TJSCALED rounds up; here the sides divide exactly, giving 500 x 375 and a 750000-byte
    // output.
    const int sw = TJSCALED(w, eighth), sh = TJSCALED(h, eighth);
    // Allocated once, before the clock starts, so the bare figure contains no allocation of the
    // output.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(sw) * sh * 4);
    const auto start = Clock::now();
    for (auto _ : state) {
        // Pitch 0 means tightly packed rows, and the bottom-up flag gives the row order Image
        // uses. Stopping on warnings turns a damaged file into an error.
        if (tjDecompress2(handle, file.data(), file.size(), out.data(), sw, 0, sh, TJPF_RGBA,
                          TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING) != 0)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    // The library may call this function several times with different iteration counts; each call
    // overwrites the value, so the last one stands.
    bareSecondsPerDecode = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    tjDestroy(handle);
}
BENCHMARK(BM_JpegPhotoEighthBareTurboJpeg)->Unit(benchmark::kMillisecond);

void BM_JpegPhotoEighthCodec(benchmark::State& state) {
    const auto& file = photoJpeg();
    const auto start = Clock::now();
    for (auto _ : state) {
        auto image = eng::codec::decodeJpeg(file, 8);
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / state.iterations();
    // Needs the bare benchmark to have run earlier in the same process, which the registration
    // order provides; if it was filtered out, the value is still 0 and the ratio is omitted. For
    // example, 6 ms against 5 ms reports 1.2.
    if (bareSecondsPerDecode > 0) state.counters["x_bare"] = seconds / bareSecondsPerDecode;
}
BENCHMARK(BM_JpegPhotoEighthCodec)->Unit(benchmark::kMillisecond);

}  // namespace
