/*
 * Turns pixel callbacks into PNG and JPEG files in memory, using spng and turbojpeg. encodeRawPng
 * sets header, palette and transparency first, then feeds rows that packRow lays out at the
 * picture's own bit depth. encodeTestJpeg gathers all pixels into one RGB buffer and compresses it
 * in a single call. Both copy the library's buffer into a vector and release the original. Library
 * errors are reported as test failures through EXPECT, which does not stop the function.
 */
#include "fixtures.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace codec_test {

namespace {

// Samples per pixel for each PNG colour type; a palette pixel (type 3) is a single index. 0 marks
// a type that PNG does not define.
int channelsOf(std::uint8_t colorType) {
    switch (colorType) {
        case 0:
            return 1;
        case 2:
            return 3;
        case 3:
            return 1;
        case 4:
            return 2;
        case 6:
            return 4;
    }
    return 0;
}

// One stored row in spng's host-endian PNG layout: sub-byte samples packed from the high bit.
std::vector<std::uint8_t> packRow(const RawPng& png, int y) {
    const int channels = channelsOf(png.colorType);
    const std::size_t bits = static_cast<std::size_t>(png.width) * channels * png.bitDepth;
    // Rounded up to whole bytes: five 2-bit grey pixels are 10 bits and take 2 bytes. The zero
    // fill matters because small samples are ORed in.
    std::vector<std::uint8_t> row((bits + 7) / 8, 0);
    std::size_t bit = 0;
    for (int x = 0; x < png.width; ++x) {
        const std::vector<std::uint16_t> s = png.samples(x, y);
        EXPECT_EQ(s.size(), static_cast<std::size_t>(channels));
        for (std::uint16_t v : s) {
            if (png.bitDepth == 16) {
                std::memcpy(&row[bit / 8], &v, 2);
            } else if (png.bitDepth == 8) {
                row[bit / 8] = static_cast<std::uint8_t>(v);
            } else {
                // For the third 2-bit sample bit is 4, so the shift is 8 - 2 - 4 = 2 and the value
                // 3 becomes 0x0C. A sample wider than the bit depth would spill into its
                // neighbours.
                const int shift = 8 - png.bitDepth - static_cast<int>(bit % 8);
                row[bit / 8] |= static_cast<std::uint8_t>(v << shift);
            }
            bit += png.bitDepth;
        }
    }
    return row;
}

}  // namespace

std::vector<std::uint8_t> encodeRawPng(const RawPng& png) {
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    // Makes spng collect the file in memory, where spng_get_png_buffer fetches it at the end.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(png.width);
    ihdr.height = static_cast<std::uint32_t>(png.height);
    ihdr.bit_depth = png.bitDepth;
    ihdr.color_type = png.colorType;
    ihdr.interlace_method = png.interlaced ? 1 : 0;
    EXPECT_EQ(spng_set_ihdr(ctx.get(), &ihdr), 0);
    if (!png.palette.empty()) {
        spng_plte plte{};
        // The palette is a flat list of triples, so 6 bytes give 2 entries. spng_plte has room for
        // 256.
        plte.n_entries = static_cast<std::uint32_t>(png.palette.size() / 3);
        for (std::uint32_t i = 0; i < plte.n_entries; ++i)
            plte.entries[i] = {png.palette[i * 3], png.palette[i * 3 + 1], png.palette[i * 3 + 2], 0};
        EXPECT_EQ(spng_set_plte(ctx.get(), &plte), 0);
    }
    // PNG keeps palette alpha and the colour key in the same tRNS chunk, so one struct serves
    // both; a key of one value is grey, one of three is RGB.
    if (!png.paletteAlpha.empty() || png.colorKey) {
        spng_trns trns{};
        trns.n_type3_entries = static_cast<std::uint32_t>(png.paletteAlpha.size());
        for (std::size_t i = 0; i < png.paletteAlpha.size(); ++i)
            trns.type3_alpha[i] = png.paletteAlpha[i];
        if (png.colorKey && png.colorKey->size() == 1) trns.gray = (*png.colorKey)[0];
        if (png.colorKey && png.colorKey->size() == 3) {
            trns.red = (*png.colorKey)[0];
            trns.green = (*png.colorKey)[1];
            trns.blue = (*png.colorKey)[2];
        }
        EXPECT_EQ(spng_set_trns(ctx.get(), &trns), 0);
    }
    // In progressive mode this call only starts the encoding. The rows follow below, and the
    // finalize flag closes the file after the last one.
    EXPECT_EQ(spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE),
              0);
    int rc = 0;
    do {
        // The encoder tells which row it wants next. An interlaced picture visits rows in several
        // passes, so a plain counter would not do.
        spng_row_info info{};
        rc = spng_get_row_info(ctx.get(), &info);
        if (rc) break;
        const std::vector<std::uint8_t> row = packRow(png, static_cast<int>(info.row_num));
        rc = spng_encode_row(ctx.get(), row.data(), row.size());
    } while (rc == 0);
    // SPNG_EOI is the normal end of the loop; another code means that a row failed.
    EXPECT_EQ(rc, SPNG_EOI) << spng_strerror(rc);
    std::size_t length = 0;
    int error = 0;
    // The buffer now belongs to the caller and comes from malloc, hence std::free.
    auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx.get(), &length, &error));
    EXPECT_NE(buffer, nullptr);
    std::vector<std::uint8_t> out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

std::vector<std::uint8_t> encodeTestJpeg(int width, int height, int quality,
                                         const std::function<std::vector<std::uint8_t>(int x, int y)>& rgb) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::vector<std::uint8_t> c = rgb(x, y);
            // Three bytes are copied for each pixel, so rgb must return at least three.
            std::memcpy(&pixels[(static_cast<std::size_t>(y) * width + x) * 3], c.data(), 3);
        }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means rows without padding, and 4:4:4 keeps colour at full resolution. As jpeg
    // starts out null, turbojpeg allocates the output, which tjFree must release.
    EXPECT_EQ(tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_444, quality, 0), 0)
        << tjGetErrorStr2(handle);
    std::vector<std::uint8_t> out(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

}  // namespace codec_test
