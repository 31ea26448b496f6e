/*
 * Checks, without a scene, how the two consent inputs are read: the dialog's "#"-separated
 * message, which sets the run flags on SDKManager, and the TC string, whose bits decide which
 * button is reported as an analytics event. A valid message also starts the TC analysis, so the
 * message tests put a usable string in the device profile before they call the receiver. Outcomes
 * are read from flags, return values and the device's call log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "engine/codec/base64.h"
#include "game/services/GDPRTcfTools.h"
#include "game/services/SDKCallBack.h"
#include "game/services/SDKManager.h"

namespace {

using services_test::DeviceTest;

// A TC string's core segment as base64url without padding, from the bit positions that are set.
std::string CoreSegment(const std::vector<int>& setBits, int bitCount = 192) {
    // Rounds up to whole bytes: 192 bits take 24 bytes, 184 take 23. Unset positions stay 0.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((bitCount + 7) / 8), 0);
    // Position 0 is the top bit of byte 0. Position 107 falls in byte 13 (107 / 8) with mask 0x80
    // >> 3 = 0x10. Positions at or past bitCount are dropped, which lets a case cut the segment
    // short.
    for (int b : setBits)
        if (b < bitCount) bytes[static_cast<std::size_t>(b / 8)] |= static_cast<std::uint8_t>(0x80 >> (b % 8));
    // The encoder pads to a multiple of four characters: 23 bytes end in one "=", which base64url
    // without padding leaves out.
    std::string s = eng::codec::encodeBase64(bytes);
    while (!s.empty() && s.back() == '=') s.pop_back();
    // base64url differs from plain base64 in two characters: "/" becomes "_" and "+" becomes "-".
    for (char& c : s) c = c == '/' ? '_' : (c == '+' ? '-' : c);
    return s;
}

// The positions that must be set for "Accept All": 140 for the special feature, 152 to 161 for
// purposes 1 to 10, and 177 to 185 for interests 2 to 10. Purpose n is at 151 + n and interest n
// at 175 + n.
std::vector<int> AcceptAllBits() {
    std::vector<int> bits = {140};
    for (int i = 152; i <= 161; ++i) bits.push_back(i);
    for (int i = 177; i <= 185; ++i) bits.push_back(i);
    return bits;
}

// Takes the list by value, so the caller's bits stay as they were.
std::vector<int> With(std::vector<int> bits, std::initializer_list<int> more) {
    bits.insert(bits.end(), more);
    return bits;
}

std::vector<int> Without(std::vector<int> bits, int gone) {
    std::erase(bits, gone);
    return bits;
}

// A dialog message and the state it must leave. analysed tells whether the TC string was read and
// its event sent.
struct MessageCase {
    const char* message;
    bool accept, finish, recCallBack, analysed;
};

// GoogleTest finds this by argument lookup and prints the message in a failure instead of the
// struct's raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.message; }

class ConsentMessageTest : public DeviceTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ConsentMessageTest, SetsTheRunFlagsOnlyForAValidAnswer) {
    const MessageCase& c = GetParam();
    eng::NativeDeviceProfile p;
    // A string that gives a decision, so an analysis sends one event. An empty one would send none
    // and hide whether it ran.
    p.tcfString = CoreSegment(AcceptAllBits());
    device().setProfile(p);
    SDKCallBack receiver;
    receiver.OnGDPRShowDialogCallBack(c.message);
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    EXPECT_EQ(sdk->gdpr_accept, c.accept);
    EXPECT_EQ(sdk->gdpr_isFinish, c.finish);
    EXPECT_EQ(sdk->gdpr_isRecCallBack, c.recCallBack);
    EXPECT_EQ(device().callCount("getTcfString"), c.analysed ? 1u : 0u);
    EXPECT_EQ(Events("gga_GDPR_TCF").size(), c.analysed ? 1u : 0u);
    // Adverts wait for consent.
    EXPECT_EQ(sdk->AIShowBanner() == -1, !c.accept);
}

// The field count is judged first: "0#a" has two fields and "0#a#b#c" four, so both change
// nothing. With three fields, zero means consent given and a nonzero integer means ask: "007"
// reads as 7, hence ask.
INSTANTIATE_TEST_SUITE_P(Messages, ConsentMessageTest,
                         ::testing::Values(MessageCase{"0#a#b", true, true, false, true},
                                           MessageCase{"1#a#b", false, false, true, true},
                                           MessageCase{"0##", true, true, false, true},
                                           MessageCase{"0#a", false, false, false, false},
                                           MessageCase{"0#a#b#c", false, false, false, false},
                                           // A first field that is not a decimal integer counts as 0.
                                           MessageCase{"x#a#b", true, true, false, true},
                                           MessageCase{"##", true, true, false, true},
                                           MessageCase{"1.5##", true, true, false, true},
                                           MessageCase{"+0##", true, true, false, true},
                                           MessageCase{"-1##", false, false, true, true},
                                           MessageCase{"007##", false, false, true, true}));

// The parser answers 1 for a nonzero integer, 0 for zero or for text that is no integer, and
// nullopt when there are not three fields.
TEST(ConsentMessage, ParsesThreeFieldsAndReadsANonDecimalFirstAsZero) {
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage("2##"), 1);
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage("-1##"), 1);
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage("00##"), 0);
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage("-0##"), 0);
    // Too large for 64 bits, yet still a nonzero number. An overflow must not fall back to 0,
    // which would count as consent.
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage("99999999999999999999##"), 1);
    // A leading space, a lone minus sign or a trailing letter makes the field no integer, so it
    // reads as 0.
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage(" 1##"), 0);
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage("-##"), 0);
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage("1x##"), 0);
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage(""), std::nullopt);
    EXPECT_EQ(SDKCallBack::ParseGDPRDialogMessage("1#"), std::nullopt);
}

// A TC string described by its set bits, and the button that the analysis must report for it.
struct TcfCase {
    const char* name;
    std::vector<int> bits;
    const char* button;  // nullptr: no decision, no event
    // Length of the core segment in bits. Set bits beyond it are lost.
    int bitCount = 192;
    // Text put after the encoded core, for further segments or an invalid character.
    std::string suffix = "";
};

void PrintTo(const TcfCase& c, std::ostream* os) { *os << c.name; }

class TcfAnalysisTest : public DeviceTest, public ::testing::WithParamInterface<TcfCase> {};

TEST_P(TcfAnalysisTest, SendsTheButtonTheBitsShow) {
    const TcfCase& c = GetParam();
    eng::NativeDeviceProfile p;
    p.tcfString = CoreSegment(c.bits, c.bitCount) + c.suffix;
    device().setProfile(p);
    const bool decided = Single<GDPRTcfTools>::m_Instance()->HandleGDPRAbout();
    std::vector<std::string> events = Events("gga_GDPR_TCF");
    // Without a decision the call returns false and sends nothing, so there is no event text to
    // compare.
    if (!c.button) {
        EXPECT_FALSE(decided);
        EXPECT_TRUE(events.empty());
        return;
    }
    EXPECT_TRUE(decided);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::string("{\"button\":\"") + c.button + "\"}");
}

// Positions 106 and 107 are looked at first: 0 then 1 gives "Continue" whatever else is set. Other
// pairs go on to the tested bits, where one missing bit turns "Accept All" into "Confirm choice".
// A length of 184 ends at position 183, short of 185, and so gives no decision.
INSTANTIATE_TEST_SUITE_P(
    Bits, TcfAnalysisTest,
    ::testing::Values(
        TcfCase{"ConsentScreenEndingZeroOne", {107}, "Continue"},
        TcfCase{"ContinueWhateverThePurposes", With(AcceptAllBits(), {107}), "Continue"},
        TcfCase{"ConsentScreenEndingOneOne", With(AcceptAllBits(), {106, 107}), "Accept All"},
        TcfCase{"ConsentScreenEndingOneZero", With(AcceptAllBits(), {106}), "Accept All"},
        TcfCase{"EveryTestedBit", AcceptAllBits(), "Accept All"},
        TcfCase{"UntestedBitsIgnored", Without(AcceptAllBits(), 176), "Accept All"},
        TcfCase{"NoSpecialFeature", Without(AcceptAllBits(), 140), "Confirm choice"},
        TcfCase{"NoPurposeOne", Without(AcceptAllBits(), 152), "Confirm choice"},
        TcfCase{"NoPurposeTen", Without(AcceptAllBits(), 161), "Confirm choice"},
        TcfCase{"NoInterestTwo", Without(AcceptAllBits(), 177), "Confirm choice"},
        TcfCase{"NoInterestTen", Without(AcceptAllBits(), 185), "Confirm choice"},
        TcfCase{"NothingSet", {}, "Confirm choice"},
        // Only the core segment counts; 24 bytes are 32 characters, so no "=" is added.
        TcfCase{"FurtherSegments", AcceptAllBits(), "Accept All", 192, ".YAAAAAAA.ZZZ"},
        // The decoded bits must reach position 185.
        TcfCase{"EndsBeforeTheInterests", AcceptAllBits(), nullptr, 184},
        TcfCase{"EndsBeforeTheConsentScreen", {}, nullptr, 96},
        TcfCase{"NotBase64", {}, nullptr, 192, "*"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, AnEmptyConsentStringIsNotAnalysed) {
    // True here does not mean that an event was sent: an empty string is reported as handled,
    // while an unreadable one returns false.
    EXPECT_TRUE(Single<GDPRTcfTools>::m_Instance()->HandleGDPRAbout());
    EXPECT_TRUE(Events("gga_GDPR_TCF").empty());
}

TEST(TcfBits, WritesEveryByteMostSignificantBitFirst) {
    // "gA" is 0x80 as base64url; "_w" is 0xFF.
    EXPECT_EQ(GDPRTcfTools::String2Unicode("gA"), "10000000");
    // Reading stops at the first ".", so "rest" adds no bits.
    EXPECT_EQ(GDPRTcfTools::String2Unicode("_w.rest"), "11111111");
    // Three bytes give 24 digits. Leading zeros are kept, since positions are counted from the
    // start of the text.
    EXPECT_EQ(GDPRTcfTools::String2Unicode("AQID"), "000000010000001000000011");
}

}  // namespace
