#pragma once
// Opens an address in the system browser or mail composer.
//
// Rules:
// - Only http:, https: and mailto: addresses; anything else, and any address holding a control
//   character or a blank, is refused with a log line.
// - The opener is the launcher the runner sets (the window runner: the desktop's own, SDL_OpenURL), else
//   "xdg-open <address>" started through posix_spawnp, an argument vector and never a shell, so the
//   address cannot change what runs. A desktop without an opener gets a log line naming the address.
// - By default every call is only recorded (tests, headless runs); the window runner turns launching on.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class UrlOpener {
public:
    // True when the address was accepted (recorded, and started when launching is on).
    static bool open(const std::string& url);
    static void setLaunch(bool launch);
    // Opens an accepted address on the desktop; false when it could not. Empty: xdg-open.
    using Launcher = std::function<bool(const std::string& url)>;
    static void setLauncher(Launcher launcher);
    static bool launches();
    // Accepted addresses, oldest first.
    static std::vector<std::string> opened();
    static void clearOpened();
};

}  // namespace eng
