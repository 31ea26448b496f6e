/*
 * Converts between bytes and base64 text in groups of three bytes and four characters, each group
 * passing through one 24-bit value. The encoder indexes the alphabet string and the decoder uses a
 * table built from that same string at compile time, so the two directions cannot disagree. Empty
 * input gives empty output both ways.
 */
#include "engine/codec/base64.h"

#include <array>

#include "engine/core/log.h"

namespace eng::codec {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    // '=' stays invalid like every other character outside the alphabet, which is how padding in a
    // wrong place gets refused.
    for (auto& v : table)
        v = kInvalid;
    for (std::uint8_t i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

std::nullopt_t refuse(const char* what) {
    Log::warning(std::string("Base64 refused: ") + what);
    return std::nullopt;
}

}  // namespace

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero. The single byte 0x4D gives 0x4D0000, whose first two digits
        // are 19 and 16, so the text is "TQ==".
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return refuse("length is not a multiple of 4");
    std::size_t padding = 0;
    // At most two '=' count as padding. In "a===" the second character is still read as a digit,
    // and the table refuses it.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint8_t d = 0;
            if (k < digits) {
                // The cast keeps characters above 127 from becoming a negative index where char is
                // signed.
                d = kDecode[static_cast<unsigned char>(text[i + k])];
                if (d == kInvalid) return refuse("character outside the alphabet");
            }
            // Padding shifts in zeros, so the bytes always sit at the same places: "TQ==" gives
            // 0x4D0000, of which only 0x4D is stored.
            v = (v << 6) | d;
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (digits > 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (digits > 3) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace eng::codec
