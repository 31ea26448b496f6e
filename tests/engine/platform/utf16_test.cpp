/*
 * Pins down how UTF-8 text is measured, cut and searched in UTF-16 code units, and how broken
 * input is repaired on the way. One mixed string runs through most cases. Its units are a at 0,
 * the two-byte letter at 1, the three-byte one at 2, the emoji's pair at 3 and 4, and b at 5, six
 * in all.
 */
#include "engine/core/utf16.h"

#include <gtest/gtest.h>

namespace {

namespace utf16 = eng::utf16;

// "a", "é" (2 bytes), "中" (3 bytes), "😀" (4 bytes, a surrogate pair in UTF-16), "b".
const std::string kMixed =
    "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"
    "b";
// U+FFFD in UTF-8: three bytes, but a single UTF-16 unit.
const std::string kReplacement = "\xEF\xBF\xBD";

struct LengthCase {
    std::string text;
    size_t units;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LengthCase. Bytes outside printable ASCII are written in hex, 0xC3 as \xC3, which keeps failure
// messages readable for invalid UTF-8.
void PrintTo(const LengthCase& c, std::ostream* os) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char ch : c.text) {
        if (ch >= 0x20 && ch < 0x7F)
            *os << static_cast<char>(ch);
        else
            *os << "\\x" << hex[ch >> 4] << hex[ch & 15];
    }
}

class Utf16Length : public testing::TestWithParam<LengthCase> {};

TEST_P(Utf16Length, CountsCodeUnits) {
    EXPECT_EQ(utf16::length(GetParam().text), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Table, Utf16Length,
                         testing::Values(LengthCase{"", 0}, LengthCase{"hello", 5}, LengthCase{kMixed, 6},
                                         LengthCase{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4},
                                         // Invalid input: each maximal bad subsequence is one U+FFFD.
                                         LengthCase{"\xFF", 1}, LengthCase{"a\x80z", 3},
                                         LengthCase{"\xE4\xB8", 1},          // truncated 3-byte sequence
                                         LengthCase{"\xE4\xB8z", 2},         // broken, then a letter
                                         LengthCase{"\xC0\xAF", 2},          // overlong: two bad bytes
                                         LengthCase{"\xED\xA0\x80", 3},      // encoded surrogate
                                         LengthCase{"\xF4\x90\x80\x80", 4},  // above U+10FFFF
                                         LengthCase{"\xF0\x9F\x98", 1}));

TEST(Utf16, SubstringByUnits) {
    EXPECT_EQ(utf16::substring(kMixed, 0, 1), "a");
    EXPECT_EQ(utf16::substring(kMixed, 1, 2), "\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(utf16::substring(kMixed, 3, 2), "\xF0\x9F\x98\x80");
    // Without a length the cut runs to the end of the text.
    EXPECT_EQ(utf16::substring(kMixed, 5), "b");
    EXPECT_EQ(utf16::substring(kMixed, 2),
              "\xE4\xB8\xAD\xF0\x9F\x98\x80"
              "b");
    // Clamped, never out of range.
    EXPECT_EQ(utf16::substring(kMixed, 4, 100), kReplacement + "b");
    // Starting at the end (6) or past it (100) gives an empty string, not an error.
    EXPECT_EQ(utf16::substring(kMixed, 6, 1), "");
    EXPECT_EQ(utf16::substring(kMixed, 100, 1), "");
    EXPECT_EQ(utf16::substring(kMixed, 0, 0), "");
}

TEST(Utf16, SubstringNeverSplitsAPairIntoInvalidUtf8) {
    // Cutting inside the emoji leaves half a pair on each side; both become U+FFFD.
    EXPECT_EQ(utf16::substring(kMixed, 0, 4), "a\xC3\xA9\xE4\xB8\xAD" + kReplacement);
    EXPECT_EQ(utf16::substring(kMixed, 4, 2), kReplacement + "b");
    EXPECT_EQ(utf16::length(utf16::substring(kMixed, 0, 4)), 4u);
}

TEST(Utf16, IndexOfCountsUnits) {
    EXPECT_EQ(utf16::indexOf(kMixed, "b"), 5);
    EXPECT_EQ(utf16::indexOf(kMixed, "\xE4\xB8\xAD"), 2);
    EXPECT_EQ(utf16::indexOf(kMixed, "\xF0\x9F\x98\x80"), 3);
    EXPECT_EQ(utf16::indexOf(kMixed, "x"), -1);
    // The search starts at unit 2, so the match at 1 is passed over and the one at 4 is found.
    EXPECT_EQ(utf16::indexOf("abcabc", "bc", 2), 4);
    EXPECT_EQ(utf16::indexOf("abc", "", 1), 1);
    // An empty needle matches at the start position, even at the very end; a start past the end
    // finds nothing.
    EXPECT_EQ(utf16::indexOf("abc", "", 3), 3);
    EXPECT_EQ(utf16::indexOf("abc", "a", 4), -1);
    EXPECT_EQ(utf16::indexOf("a\xFFz", "z"), 2);
}

TEST(Utf16, ConversionRoundTripsAndRepairs) {
    EXPECT_EQ(utf16::toUtf8(utf16::fromUtf8(kMixed)), kMixed);
    EXPECT_EQ(utf16::fromUtf8(kMixed), u"a\u00E9\u4E2D\U0001F600b");
    // A high surrogate followed by a letter and a low one with nothing before it to pair with:
    // each becomes one replacement character.
    const char16_t lone[] = {u'x', 0xD83D, u'y', 0xDE00, 0};
    EXPECT_EQ(utf16::toUtf8(lone), "x" + kReplacement + "y" + kReplacement);
    EXPECT_EQ(utf16::toUtf8(utf16::fromUtf8("a\x80z")), "a" + kReplacement + "z");
}

}  // namespace
