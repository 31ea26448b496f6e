#pragma once
// Reads the consent string the phone stores for the IAB consent framework (version 2) and reports, as
// one analytics event, which button of the consent screen the player most likely used.
#include <optional>
#include <string>

#include "game/frame/Single.h"

class GDPRTcfTools : public Single<GDPRTcfTools> {
public:
    // Reads the stored string and, when there is one, analyses it and sends the result. False (with a
    // log line) when a stored string could not be decided on.
    bool HandleGDPRAbout();
    // The stored string, "" when none.
    std::string GetTcfString();
    // The bits of the core segment as '0'/'1' characters, most significant bit of each byte first;
    // nothing (with a log line) when the segment is not base64url.
    static std::optional<std::string> String2Unicode(const std::string& source);
    // Sends "gga_GDPR_TCF" with the button found; false (with a log line and no event) when the bits
    // end before a position the analysis reads.
    static bool SendPrivacyEvent(const std::string& bits);
};
