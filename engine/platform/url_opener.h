#pragma once
// Opens an address in the system browser or mail composer.
//
// Rules:
// - Only http:, https: and mailto: addresses; anything else, and any address holding a control
//   character or a blank, is refused with a log line.
// - The opener is started as "xdg-open <address>" through posix_spawnp, an argument vector and never
//   a shell, so the address cannot change what runs.
// - By default every call is only recorded (tests, headless runs); the window runner turns launching on.
#include <string>
#include <vector>

namespace eng {

class UrlOpener {
public:
    // True when the address was accepted (recorded, and started when launching is on).
    static bool open(const std::string& url);
    static void setLaunch(bool launch);
    static bool launches();
    // Accepted addresses, oldest first.
    static std::vector<std::string> opened();
    static void clearOpened();
};

}  // namespace eng
