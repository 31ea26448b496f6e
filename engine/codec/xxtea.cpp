/*
 * Enciphers and deciphers byte strings as one block of 32-bit words. Encryption packs the data,
 * appends its byte length, runs encipher and unpacks the words again. Decryption runs the mirror
 * image and uses the recovered length to cut off the padding. Both directions share mx and the
 * same packing, so a change to either must suit both.
 */
#include "engine/codec/xxtea.h"

#include <array>

#include "engine/core/log.h"

namespace eng::codec {
namespace {

constexpr std::uint32_t kDelta = 0x9e3779b9u;

// The word count rounds up: 5 bytes give 2 words, with the fifth byte in the low bits of the
// second.
std::vector<std::uint32_t> toWords(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4, 0u);
    for (std::size_t i = 0; i < bytes.size(); ++i) words[i / 4] |= std::uint32_t(bytes[i]) << (8 * (i % 4));
    return words;
}

std::array<std::uint32_t, 4> toKey(std::string_view key) {
    std::array<std::uint32_t, 4> k{0, 0, 0, 0};
    for (std::size_t i = 0; i < key.size() && i < 16; ++i)
        k[i / 4] |= std::uint32_t(static_cast<std::uint8_t>(key[i])) << (8 * (i % 4));
    return k;
}

// y is the next word and z the previous one, counted in a ring. The word being changed is not an
// input, so decipher can compute the same value and subtract it.
std::uint32_t mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::uint32_t p, std::uint32_t e,
                 const std::array<std::uint32_t, 4>& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encipher(std::vector<std::uint32_t>& v, const std::array<std::uint32_t, 4>& k) {
    const std::uint32_t n = static_cast<std::uint32_t>(v.size());
    if (n < 2) return;
    // Short blocks get more rounds: 2 words take 32, 53 or more take 6.
    std::uint32_t rounds = 6 + 52 / n, sum = 0, z = v[n - 1], y = 0;
    while (rounds-- > 0) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
        // p is n - 1 here, and the last word's next neighbour is word 0, already changed in this
        // round.
        y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, k);
    }
}

void decipher(std::vector<std::uint32_t>& v, const std::array<std::uint32_t, 4>& k) {
    const std::uint32_t n = static_cast<std::uint32_t>(v.size());
    if (n < 2) return;
    // Starts from the sum encipher ended on, modulo 2^32, and steps back to zero.
    std::uint32_t rounds = 6 + 52 / n, sum = rounds * kDelta, y = v[0], z = 0;
    while (rounds-- > 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = n - 1;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        // Word 0 comes last because encipher changed it first, using the last word's value from
        // before the round, which the loop has just restored.
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, k);
        sum -= kDelta;
    }
}

}  // namespace

std::vector<std::uint8_t> xxteaEncrypt(std::span<const std::uint8_t> data, std::string_view key) {
    if (data.empty()) return {};
    std::vector<std::uint32_t> v = toWords(data);
    // 5 bytes of data become 2 words plus this one, so the result is 12 bytes long.
    v.push_back(static_cast<std::uint32_t>(data.size()));
    encipher(v, toKey(key));
    std::vector<std::uint8_t> out(v.size() * 4);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(v[i / 4] >> (8 * (i % 4)));
    return out;
}

std::optional<std::vector<std::uint8_t>> xxteaDecrypt(std::span<const std::uint8_t> body, std::string_view key) {
    if (body.empty()) return std::vector<std::uint8_t>{};
    std::vector<std::uint32_t> v = toWords(body);
    decipher(v, toKey(key));
    const std::uint64_t length = v.back();
    // The last word is the length itself, so 3 words leave room for 8 bytes. A one-word body
    // leaves none, and only a zero length passes.
    const std::uint64_t room = 4ull * (v.size() - 1);
    if (length > room) {
        Log::warning("xxtea: the length word (" + std::to_string(length) + ") exceeds the " + std::to_string(room) +
                     " bytes of data");
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(v[i / 4] >> (8 * (i % 4)));
    return out;
}

}  // namespace eng::codec
