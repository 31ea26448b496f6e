/*
 * Converts between UTF-8 and UTF-16 and measures, cuts and searches UTF-8 text by UTF-16 code
 * units. fromUtf8() and length() share decodeOne(), so they agree on malformed input too, while
 * substring() and indexOf() convert the whole text first and then work on units. Bad input never
 * fails; it turns into U+FFFD.
 */
#include "engine/core/utf16.h"

#include <cstdint>

namespace eng::utf16 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at pos and advances it; an invalid sequence gives U+FFFD and advances past
// its maximal valid prefix (at least one byte).
char32_t decodeOne(std::string_view s, std::size_t& pos) {
    // pos must be below s.size(), as the first byte is read unchecked. The bytes E2 82 AC build up
    // 0x2, 0x82 and then 0x20AC.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int need;
    char32_t cp;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        ++pos;
        return kReplacement;
    }
    ++pos;
    for (int i = 0; i < need; ++i) {
        if (pos >= s.size()) return kReplacement;
        const std::uint8_t b = byte(pos);
        const std::uint8_t low = i == 0 ? lo : 0x80, high = i == 0 ? hi : 0xBF;
        // pos is left on the offending byte, so E2 82 41 gives one U+FFFD and then the letter A.
        if (b < low || b > high) return kReplacement;  // this byte starts the next sequence
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, and four give at most two.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = decodeOne(text, pos);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction; its upper bits 0x3D give D83D and its
            // lower ten bits 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t units = 0, pos = 0;
    while (pos < text.size())
        units += decodeOne(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

std::string substring(std::string_view text, std::size_t start, std::size_t count) {
    const std::u16string units = fromUtf8(text);
    if (start >= units.size()) return {};
    // Comparing with the units left avoids computing start + count, which could overflow when
    // count is npos. A cut through a surrogate pair leaves a lone half, which toUtf8() turns into
    // U+FFFD.
    const std::size_t n = count < units.size() - start ? count : units.size() - start;
    return toUtf8(std::u16string_view(units).substr(start, n));
}

std::string substring(std::string_view text, std::size_t start) {
    return substring(text, start, std::u16string::npos);
}

long indexOf(std::string_view text, std::string_view needle, std::size_t start) {
    const std::u16string units = fromUtf8(text);
    // A start equal to the length is allowed, and an empty needle is found there. The result
    // counts UTF-16 units, not bytes.
    if (start > units.size()) return -1;
    const std::size_t at = units.find(fromUtf8(needle), start);
    return at == std::u16string::npos ? -1 : static_cast<long>(at);
}

}  // namespace eng::utf16
