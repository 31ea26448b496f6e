// The content cipher against an encipher written here from the published description of XXTEA (Corrected
// Block TEA): little-endian words, the byte length as one more word, the 128-bit key from the key text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/xxtea.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<std::uint32_t> Words(const Bytes& b) {
    std::vector<std::uint32_t> w((b.size() + 3) / 4);
    for (std::size_t i = 0; i < b.size(); ++i) w[i >> 2] |= std::uint32_t(b[i]) << ((i & 3) * 8);
    return w;
}

// btea with n > 1: enciphers v in place.
void Btea(std::vector<std::uint32_t>& v, const std::uint32_t key[4]) {
    const std::uint32_t n = static_cast<std::uint32_t>(v.size());
    if (n < 2) return;
    const std::uint32_t delta = 0x9e3779b9;
    std::uint32_t rounds = 6 + 52 / n, sum = 0, z = v[n - 1], y, p, e;
    do {
        sum += delta;
        e = (sum >> 2) & 3;
        for (p = 0; p < n - 1; p++) {
            y = v[p + 1];
            z = v[p] += (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
        }
        y = v[0];
        z = v[n - 1] += (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
    } while (--rounds);
}

// The server's form: data words, then a length word (`claimed`, normally the data's length), enciphered.
Bytes Encipher(const Bytes& data, const std::string& keyText, std::uint32_t claimed) {
    std::vector<std::uint32_t> v = Words(data);
    v.push_back(claimed);
    Bytes kb(keyText.begin(), keyText.end());
    kb.resize(16, 0);
    const std::vector<std::uint32_t> kw = Words(kb);
    const std::uint32_t key[4] = {kw[0], kw[1], kw[2], kw[3]};
    Btea(v, key);
    Bytes out(v.size() * 4);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(v[i >> 2] >> ((i & 3) * 8));
    return out;
}

Bytes Data(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return b;
}

const std::string kKey = "dudiruzpromo1";

TEST(Xxtea, RoundTripsTheServersFormAtEdgeLengths) {
    for (std::size_t n : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 13u, 64u, 1023u, 4096u}) {
        const Bytes data = Data(n);
        const Bytes body = Encipher(data, kKey, static_cast<std::uint32_t>(n));
        EXPECT_EQ(eng::codec::xxteaEncrypt(data, kKey), body) << n << " bytes: the tool enciphers as the server";
        auto plain = eng::codec::xxteaDecrypt(body, kKey);
        ASSERT_TRUE(plain) << n;
        EXPECT_EQ(*plain, data) << n;
    }
}

TEST(Xxtea, EmptyBodyStaysEmpty) {
    auto plain = eng::codec::xxteaDecrypt({}, kKey);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->empty());
    EXPECT_TRUE(eng::codec::xxteaEncrypt({}, kKey).empty());
}

TEST(Xxtea, KeyTextLongerThan16BytesIsCut) {
    const Bytes data = Data(20);
    EXPECT_EQ(eng::codec::xxteaEncrypt(data, "0123456789abcdefEXTRA"), Encipher(data, "0123456789abcdef", 20));
}

TEST(Xxtea, RefusesALengthWordBeyondTheData) {
    const Bytes data = Data(10);  // three data words: at most 12 bytes
    EXPECT_TRUE(eng::codec::xxteaDecrypt(Encipher(data, kKey, 12), kKey));
    EXPECT_FALSE(eng::codec::xxteaDecrypt(Encipher(data, kKey, 13), kKey));
    EXPECT_FALSE(eng::codec::xxteaDecrypt(Encipher(data, kKey, 0xffffffffu), kKey));
    // A single word stays as it is: its length word must then claim nothing.
    EXPECT_FALSE(eng::codec::xxteaDecrypt(Bytes{5, 0, 0}, kKey));
    auto none = eng::codec::xxteaDecrypt(Bytes{0, 0, 0, 0}, kKey);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

}  // namespace
