#pragma once
// UTF-8 texts measured in UTF-16 code units, the way the system counts characters (length limits,
// substring positions, hyperlink character indices): a character outside the BMP counts 2.
//
// Rules:
// - Invalid UTF-8 never fails: each maximal invalid subsequence reads as one U+FFFD (one unit).
// - Positions and counts are clamped to the text rather than refused.
// - A substring that starts or ends inside a surrogate pair turns the half pair into U+FFFD, so the
//   result is always valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::utf16 {

std::u16string fromUtf8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);

// Number of UTF-16 code units.
std::size_t length(std::string_view text);
// Units [start, start + count), clamped to the text.
std::string substring(std::string_view text, std::size_t start, std::size_t count);
std::string substring(std::string_view text, std::size_t start);
// Unit index of the first occurrence of needle at or after start, -1 when absent (ordinal comparison).
// An empty needle is found at start when start is within the text.
long indexOf(std::string_view text, std::string_view needle, std::size_t start = 0);

}  // namespace eng::utf16
