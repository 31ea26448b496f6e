/*
 * Checks an address, records it and, when launching is on, passes it to the set launcher or to
 * xdg-open. The switch, the launcher and the record are process-wide and guarded by one mutex, so
 * the functions may be called from different threads.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace eng {
namespace {

std::mutex gMutex;
bool gLaunch = false;
std::vector<std::string> gOpened;
UrlOpener::Launcher gLauncher;

bool hasAllowedScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "mailto") return colon + 1 < url.size();
    if (scheme != "http" && scheme != "https") return false;
    // A web address needs a host: "http://x".
    return url.compare(colon, 3, "://") == 0 && colon + 3 < url.size();
}

bool hasControlOrBlank(const std::string& url) {
    // unsigned char matters: as signed values the bytes of UTF-8 letters would be negative and
    // count as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return true;
    return false;
}

bool spawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up in PATH and returns the error number itself, not through errno. Success
    // means the child was started; its exit status is not looked at.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warning(std::string("UrlOpener: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the child without blocking the caller.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

bool UrlOpener::open(const std::string& url) {
    if (!hasAllowedScheme(url) || hasControlOrBlank(url)) {
        Log::warning("UrlOpener: refused address of unsupported form");
        return false;
    }
    bool launch;
    Launcher launcher;
    {
        // Copies are taken so that the launcher runs without the lock: it may call UrlOpener
        // itself, and a slow one holds up no other caller. The address stays recorded even if
        // launching fails.
        std::lock_guard<std::mutex> lock(gMutex);
        gOpened.push_back(url);
        launch = gLaunch;
        launcher = gLauncher;
    }
    // The query of a mail address holds the player's text: only the address part is logged.
    const std::string shown = url.substr(0, url.find_first_of("?#"));
    Log::info("UrlOpener: " + shown);
    if (!launch) return true;
    const bool started = launcher ? launcher(url) : spawnOpener(url);
    if (!started) Log::warning("UrlOpener: this desktop has no opener for " + shown);
    return started;
}

void UrlOpener::setLauncher(Launcher launcher) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLauncher = std::move(launcher);
}

void UrlOpener::setLaunch(bool launch) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLaunch = launch;
}

bool UrlOpener::launches() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gLaunch;
}

std::vector<std::string> UrlOpener::opened() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gOpened;
}

void UrlOpener::clearOpened() {
    std::lock_guard<std::mutex> lock(gMutex);
    gOpened.clear();
}

}  // namespace eng
