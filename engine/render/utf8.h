#pragma once
// UTF-8 decoding for text drawing. Malformed sequences (bad lead or continuation bytes, overlong forms,
// surrogates, values above U+10FFFF, a cut-off end) decode to U+FFFD, one per bad byte, and never read
// past the end.
#include <string_view>
#include <vector>

namespace eng {

// Decodes the code point at `pos` and advances `pos` past it. `pos` must be < text.size().
char32_t decodeUtf8(std::string_view text, size_t& pos);
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace eng
