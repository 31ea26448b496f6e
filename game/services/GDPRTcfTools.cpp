/*
 * Turns the stored consent string into one button event: the text is fetched from the device, its
 * core segment is decoded to a string of bits, and fixed positions in it are tested. The result
 * tells whether there is a failure to report, so an absent string counts as success while an
 * undecodable or short one does not.
 */
#include "game/services/GDPRTcfTools.h"

#include <algorithm>

#include "engine/codec/base64.h"
#include "engine/core/log.h"
#include "engine/platform/native_device.h"
#include "game/services/SDKManager.h"

namespace {

// Fixed-width head of a version 2 core string.
constexpr int kConsentScreenLow = 106;   // the two lowest bits of ConsentScreen: 106, 107
constexpr int kSpecialFeature1 = 140;
constexpr int kPurposeConsentFirst = 152;  // purposes 1 to 10
constexpr int kPurposeConsentLast = 161;
constexpr int kPurposeLIFirst = 177;  // legitimate-interest transparency, purposes 2 to 10
constexpr int kPurposeLILast = 185;

void SendButton(const char* button) {
    Single<SDKManager>::m_Instance()->TGAEvent("gga_GDPR_TCF", {"button"}, {button});
}

}  // namespace

std::string GDPRTcfTools::GetTcfString() {
    eng::NativeValue v =
        eng::NativeDevice::shared().call(eng::NativeDevice::TcfClass, "getTcfString", {}, eng::NativeType::String);
    return eng::nativeString(v);
}

bool GDPRTcfTools::HandleGDPRAbout() {
    const std::string tc = GetTcfString();
    if (tc.empty()) return true;
    std::optional<std::string> bits = String2Unicode(tc);
    if (!bits) return false;
    return SendPrivacyEvent(*bits);
}

std::optional<std::string> GDPRTcfTools::String2Unicode(const std::string& source) {
    // With no dot, find gives npos and the whole string is the core. The URL-safe letters then go
    // back to plain base64, and '=' fills the length to a multiple of four: 30 characters get two.
    std::string core = source.substr(0, source.find('.'));
    std::replace(core.begin(), core.end(), '_', '/');
    std::replace(core.begin(), core.end(), '-', '+');
    while (core.size() % 4 != 0) core += '=';
    std::optional<std::vector<std::uint8_t>> bytes = eng::codec::decodeBase64(core);
    if (!bytes) {
        eng::Log::warning("consent string: the core segment is not base64url; no decision");
        return std::nullopt;
    }
    std::string bits;
    bits.reserve(bytes->size() * 8);
    for (std::uint8_t b : *bytes)
        for (int i = 7; i >= 0; --i) bits += ((b >> i) & 1) ? '1' : '0';
    return bits;
}

// The highest index read is 185, so 186 bits are needed; decoding gives whole bytes, so 24 of them
// (192 bits) pass and 23 (184 bits) do not.
bool GDPRTcfTools::SendPrivacyEvent(const std::string& bits) {
    // Every position read lies at or below the last one: one length check covers them all.
    if (bits.size() <= static_cast<std::size_t>(kPurposeLILast)) {
        eng::Log::warning("consent string: " + std::to_string(bits.size()) + " bits, too short for the analysis; no decision");
        return false;
    }
    auto set = [&](int i) { return bits[static_cast<std::size_t>(i)] == '1'; };
    // Tests only that the last two bits are 01, so screen values 1 and 5 both count as Continue,
    // and the purposes are then not looked at.
    if (set(kConsentScreenLow + 1) && !set(kConsentScreenLow)) {
        SendButton("Continue");
        return true;
    }
    // One clear bit settles it: all turns false, the loops stop, and Confirm choice is sent.
    bool all = set(kSpecialFeature1);
    for (int i = kPurposeConsentFirst; all && i <= kPurposeConsentLast; ++i) all = set(i);
    for (int i = kPurposeLIFirst; all && i <= kPurposeLILast; ++i) all = set(i);
    SendButton(all ? "Accept All" : "Confirm choice");
    return true;
}
