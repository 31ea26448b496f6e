/*
 * Builds WAV files byte by byte in memory and passes them to decodeWav and AudioClip::fromWav. The
 * helpers are layered: put16 and put32 write numbers, fmt makes the body of a format chunk, chunk
 * adds an id and a size, and riff puts the file header in front. Each layer writes what it is
 * told, so a test can state a false size, block size or format and leave the rest correct.
 * Refusals and repairs are also checked through the captured log.
 */
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "support/log_capture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian: 22050 is 0x5622 and is written as 22 56.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Passing declared writes a size that differs from the body, and UINT32_MAX stands for the true
// size. The id must have four characters, hence the space in "fmt ".
void chunk(Bytes& b, const char* id, const Bytes& body, std::uint32_t declared = UINT32_MAX) {
    b.insert(b.end(), id, id + 4);
    put32(b, declared == UINT32_MAX ? static_cast<std::uint32_t>(body.size()) : declared);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets, and the padding byte is not counted in the size: a body
    // of 3 bytes takes 8 + 3 + 1 = 12.
    if (body.size() % 2) b.push_back(0);
}
// A negative align writes the correct block size, such as 2 * 16 / 8 = 4 for 16-bit stereo; other
// values are written as given.
Bytes fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, int align = -1) {
    Bytes f;
    put16(f, format);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * channels * bits / 8);
    put16(f, align < 0 ? channels * bits / 8 : align);
    put16(f, bits);
    return f;
}
Bytes riff(const Bytes& chunks) {
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size counts the four bytes of "WAVE" but not the eight bytes before them.
    put32(b, static_cast<std::uint32_t>(chunks.size() + 4));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
Bytes wav(const Bytes& format, const Bytes& data) {
    Bytes c;
    chunk(c, "fmt ", format);
    chunk(c, "data", data);
    return riff(c);
}

TEST(Wav, Reads16BitMono) {
    Bytes data;
    for (std::int16_t s : {0, 16384, -32768, 32767})
        put16(data, static_cast<std::uint16_t>(s));
    auto pcm = eng::decodeWav(wav(fmt(1, 1, 22050, 16), data));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 1);
    // Samples are divided by 32768, so the lowest value gives exactly -1 and the highest stays
    // just below 1.
    EXPECT_EQ(pcm->samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767 / 32768.0f}));
}

TEST(Wav, Reads8BitStereoWithChunksInAnyOrder) {
    Bytes c;
    chunk(c, "LIST", {'a', 'b', 'c'});  // odd size: padded
    // 8-bit samples are unsigned around 128: 255 gives 127 / 128, 0 gives -1 and 192 gives 64 /
    // 128. They arrive before the format, so they cannot be converted on first sight.
    chunk(c, "data", {128, 255, 0, 192});
    chunk(c, "fmt ", fmt(1, 2, 8000, 8));
    auto pcm = eng::decodeWav(riff(c));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->frames(), 2u);
    EXPECT_EQ(pcm->samples, (std::vector<float>{0.0f, 127 / 128.0f, -1.0f, 0.5f}));
}

TEST(Wav, ExtensiblePcmAndShortDataAreAccepted) {
    // The extensible form appends an extension size, valid bits and a channel mask to the 16 basic
    // bytes, so the sub-format starts at byte 16 + 2 + 2 + 4 = 24.
    Bytes ext = fmt(0xFFFE, 1, 44100, 16);
    put16(ext, 22);
    put16(ext, 16);
    put32(ext, 4);
    put16(ext, 1);  // sub-format: PCM
    ext.resize(40, 0);
    Bytes data;
    put16(data, 100);
    EXPECT_TRUE(eng::decodeWav(wav(ext, data)));

    // The data chunk claims more than the file holds: the whole frames present are kept.
    Bytes c;
    chunk(c, "fmt ", fmt(1, 2, 8000, 16));
    // A frame of 16-bit stereo takes four bytes, so these six hold one whole frame and half of
    // another, which is dropped.
    Bytes body = {1, 0, 2, 0, 3, 0};
    chunk(c, "data", body, 1000);
    testing_support::LogCapture log;
    auto pcm = eng::decodeWav(riff(c));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->frames(), 1u);
    EXPECT_TRUE(log.contains("cut short"));
}

TEST(Wav, MalformedFilesAreRefused) {
    Bytes data = {0, 0, 0, 0};
    Bytes badSub = fmt(0xFFFE, 1, 44100, 16);
    badSub.resize(40, 0);
    badSub[24] = 3;  // float sub-format
    Bytes onlyFmt, onlyData, shortFmt, hugeFmt;
    chunk(onlyFmt, "fmt ", fmt(1, 1, 8000, 16));
    chunk(onlyData, "data", data);
    chunk(shortFmt, "fmt ", Bytes(12, 1));
    // The body starts at offset 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits, so a bounds check
    // on such a sum would pass.
    chunk(hugeFmt, "fmt ", fmt(1, 1, 8000, 16), 0xFFFFFFF0u);
    // The wav() cases keep the layout intact and spoil the format alone; the last one states
    // blocks of 2 bytes where 16-bit stereo needs 4.
    const std::pair<std::string, Bytes> cases[] = {
        {"empty", {}},
        {"not riff", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no chunks", riff({})},
        {"no data", riff(onlyFmt)},
        {"no format", riff(onlyData)},
        {"short format", riff(shortFmt)},
        {"format past the end", riff(hugeFmt)},
        {"float", wav(fmt(3, 1, 8000, 32), data)},
        {"extensible float", wav(badSub, data)},
        {"24 bits", wav(fmt(1, 1, 8000, 24), data)},
        {"3 channels", wav(fmt(1, 3, 8000, 16), data)},
        {"0 channels", wav(fmt(1, 0, 8000, 16), data)},
        {"rate 0", wav(fmt(1, 1, 0, 16), data)},
        {"wrong block size", wav(fmt(1, 2, 8000, 16, 2), data)},
    };
    testing_support::LogCapture log;
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(eng::decodeWav(bytes)) << what;
        EXPECT_FALSE(eng::AudioClip::fromWav(bytes, "clip")) << what;
    }
    EXPECT_TRUE(log.contains("WAV refused"));
}

TEST(Wav, EveryTruncationIsHandled) {
    Bytes c;
    chunk(c, "LIST", Bytes(7, 'x'));
    chunk(c, "fmt ", fmt(1, 2, 8000, 16));
    chunk(c, "data", Bytes(16, 7));
    const Bytes full = riff(c);
    testing_support::LogCapture log;
    for (std::size_t n = 0; n <= full.size(); ++n) {
        // A cut file may be refused or read in part. What must hold is that it never yields more
        // than the 16 / 4 = 4 frames of the whole file.
        auto pcm = eng::decodeWav(std::span(full.data(), n));
        if (pcm) {
            EXPECT_LE(pcm->frames(), 4u);
        }
    }
}

TEST(Wav, ClipFromWav) {
    Bytes data;
    for (int i = 0; i < 8000; ++i)
        put16(data, 0);
    auto clip = eng::AudioClip::fromWav(wav(fmt(1, 1, 8000, 16), data), "audio_btn");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "audio_btn");
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->frames(), 8000u);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
}

}  // namespace
