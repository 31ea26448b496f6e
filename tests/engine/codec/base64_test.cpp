#include <gtest/gtest.h>

#include <string>

#include "engine/codec/base64.h"
#include "support/log_capture.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, StandardVectorsBothWays) {
    // RFC 4648 section 10, and bytes that use the last two alphabet characters.
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> vectors{
        {bytesOf(""), ""},
        {bytesOf("f"), "Zg=="},
        {bytesOf("fo"), "Zm8="},
        {bytesOf("foo"), "Zm9v"},
        {bytesOf("foob"), "Zm9vYg=="},
        {bytesOf("fooba"), "Zm9vYmE="},
        {bytesOf("foobar"), "Zm9vYmFy"},
        {{0xFB, 0xFF, 0xBF}, "+/+/"},
        {{0x00, 0x00, 0x00, 0xFF}, "AAAA/w=="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(eng::codec::encodeBase64(bytes), text);
        EXPECT_EQ(eng::codec::decodeBase64(text), bytes) << text;
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(eng::codec::decodeBase64(eng::codec::encodeBase64(all)), all);
}

TEST(Base64, InvalidTextIsRefused) {
    for (std::string_view text : std::initializer_list<std::string_view>{
             "Zg=", "Zm9", "Z", "Zm9v\n", "Zm 9v", "Zm9-", "Zm9_", "Z===", "====", "Zg==Zm8=", "Zm=v", "=Zm9",
             std::string_view("Zm\0v", 4), "Zm9v\xC3\xA9=="}) {
        testing_support::LogCapture log;
        EXPECT_FALSE(eng::codec::decodeBase64(text)) << text;
        EXPECT_TRUE(log.contains("Base64 refused")) << text;
    }
}

// The low bits past the last whole byte are not data; common decoders (and the peers that send us base64)
// do not require them to be zero.
TEST(Base64, UnusedTrailingBitsAreIgnored) {
    EXPECT_EQ(eng::codec::decodeBase64("Zh=="), bytesOf("f"));
    EXPECT_EQ(eng::codec::decodeBase64("Zm9="), bytesOf("fo"));
}

}  // namespace
