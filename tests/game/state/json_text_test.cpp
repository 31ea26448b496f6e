/*
 * Checks the flat JSON text that the writer builds and the reader parses back. The writer puts a
 * text that looks like a JSON number or boolean down without quotes, and the reader's GetText
 * turns such values into text again, so the two only work as a pair. The cases cover the exact
 * output, the number grammar, round trips of awkward texts, and the reader's conversions and
 * refusals.
 */
#include <gtest/gtest.h>

#include "game/state/JsonTextReader.h"
#include "game/state/JsonTextWriter.h"

namespace {

TEST(JsonTextWriter, CompactFormAndTextsThatReadAsValues) {
    JsonTextWriter w;
    // "e" is a text but reads as a number, so it goes out bare as 12. "007" keeps its quotes
    // because JSON allows no leading zeros.
    w.Bool("a", true).Number("b", -12).Text("c", "1|2|").Text("d", "").Text("e", "12").Text("f", "007");
    w.Text("g", "12/17/2026 17:44:32").Text("h", "-3.5e2").Text("i", "true").Text("j", "say \"hi\"\\\n");
    EXPECT_EQ(w.ToString(), R"({"a": true,"b": -12,"c": "1|2|","d": "","e": 12,"f": "007","g": "12/17/2026 17:44:32",)"
                            R"("h": -3.5e2,"i": true,"j": "say \"hi\"\\\u000a"})");
    EXPECT_EQ(JsonTextWriter().ToString(), "{}");
}

TEST(JsonTextWriter, NumberLiterals) {
    // The whole text has to match the JSON number grammar: digits on both sides of the point, at
    // least one digit after the exponent sign, and no blanks around it.
    for (const char* yes : {"0", "-0", "7", "10000000", "1.5", "-2e10", "3E+2"})
        EXPECT_TRUE(JsonTextWriter::IsNumberLiteral(yes)) << yes;
    for (const char* no : {"", "-", "01", "1.", ".5", "1e", "1 ", " 1", "1|", "+1", "0x10", "NaN"})
        EXPECT_FALSE(JsonTextWriter::IsNumberLiteral(no)) << no;
}

TEST(JsonTextWriter, WhateverTheTextTheFileReadsBack) {
    struct Case {
        const char* text;
        const char* stored;  // what the reader gives back
    };
    // Bytes that are not valid UTF-8 are replaced one by one with U+FFFD (EF BF BD), so the three
    // bytes of a surrogate come back as three replacements.
    const Case cases[] = {
        {"1e400", "1e400"},                       // does not fit a double: stored as a text
        {"-1e999", "-1e999"},                     //
        {"1e-400", "1e-400"},                     // a number that reads as 0: still a number
        {"-0", "-0"},                             // an integer that would read back as "0": a text
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // well-formed UTF-8 stays
        {"a\xff\xfe" "b", "a\xef\xbf\xbd\xef\xbf\xbd" "b"},         // stray bytes
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                // an overlong "/"
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
        {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},                // cut short
    };
    for (const Case& c : cases) {
        JsonTextWriter w;
        w.Text("t", c.text);
        auto r = JsonTextReader::Parse(w.ToString());
        ASSERT_TRUE(r) << w.ToString();
        EXPECT_EQ(r->GetText("t"), c.stored) << w.ToString();
    }
}

TEST(JsonTextReader, ReadsWhatTheWriterWrites) {
    JsonTextWriter w;
    w.Bool("a", false).Number("b", 2147483647).Text("c", "1|2|").Text("e", "12").Text("j", "q\"\\\t");
    auto r = JsonTextReader::Parse(w.ToString());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetBool("a"), false);
    EXPECT_EQ(r->GetInt("b"), 2147483647);
    EXPECT_EQ(r->GetText("c"), "1|2|");
    // The file holds a bare 12 here; GetText still returns the text that was put in.
    EXPECT_EQ(r->GetText("e"), "12");
    EXPECT_EQ(r->GetText("j"), "q\"\\\t");
    EXPECT_FALSE(r->GetText("missing"));
}

TEST(JsonTextReader, KindsAndLimits) {
    auto r =
        JsonTextReader::Parse(R"({"big": 1e30,"neg": -99999999999,"frac": -2.7,"huge": 123456789012345678901234567890,)"
                              R"("t": "x","n": null,"arr": [1],"obj": {"big": 5},"dup": 1,"dup": 2})");
    ASSERT_TRUE(r);
    // Integers are clamped to the 32-bit range and not wrapped, and fractions are cut towards
    // zero, so -2.7 gives -2.
    EXPECT_EQ(r->GetInt("big"), 2147483647);
    EXPECT_EQ(r->GetInt("neg"), -2147483647 - 1);
    EXPECT_EQ(r->GetInt("frac"), -2);
    // The digits are kept as written; a double could not hold all 30 of them.
    EXPECT_EQ(r->GetText("huge"), "123456789012345678901234567890");
    EXPECT_EQ(r->GetInt("t"), 0);
    EXPECT_EQ(r->GetBool("t"), false);
    EXPECT_EQ(r->GetText("n"), "null");
    EXPECT_FALSE(r->GetText("arr"));
    EXPECT_EQ(r->GetInt("arr"), 0);
    EXPECT_TRUE(r->Has("obj"));
    // The last of two equal names wins. The "big" inside "obj" does not touch the outer one.
    EXPECT_EQ(r->GetInt("dup"), 2);
    // The top level must be one object with nothing but blanks around it.
    for (const char* bad : {"", "   ", "[]", "1", "\"x\"", "{", "{\"a\": 1,}", "{\"a\" 1}", "{} {}", "null"})
        EXPECT_FALSE(JsonTextReader::Parse(bad)) << bad;
    EXPECT_TRUE(JsonTextReader::Parse(" {} "));
}

}  // namespace
