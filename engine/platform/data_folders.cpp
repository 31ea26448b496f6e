/*
 * Picks one root folder, remembers it under a mutex and hands out subfolders of it, creating them
 * when asked for. The root is worked out from the environment on the first request and then kept,
 * so later changes to the variables have no effect until setRoot clears it.
 */
#include "engine/platform/data_folders.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace eng {
namespace {

std::mutex gMutex;
std::filesystem::path gRoot;  // empty until set or first asked

std::filesystem::path defaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG base directory rules say a relative value is to be ignored.
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "dudiruz";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "dudiruz";
    Log::warning("DataFolders: no HOME, using the current folder");
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path("/tmp") : cwd) / "dudiruz-data";
}

std::filesystem::path folder(const char* name) {
    std::filesystem::path p = DataFolders::root();
    if (name) p /= name;
    // A failure here is logged and the path is still returned, so callers meet the error when they
    // use the folder.
    Files::createDirectories(p);
    return p;
}

}  // namespace

std::filesystem::path DataFolders::root() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gRoot.empty()) gRoot = defaultRoot();
    return gRoot;
}

std::filesystem::path DataFolders::internal() {
    return folder("internal");
}
std::filesystem::path DataFolders::persistent() {
    return folder("persistent");
}
std::filesystem::path DataFolders::device() {
    return folder("device");
}

void DataFolders::setRoot(const std::filesystem::path& root) {
    std::lock_guard<std::mutex> lock(gMutex);
    std::error_code ec;
    // Made absolute now, so that a later change of the working folder does not move the data.
    gRoot = root.empty() ? std::filesystem::path() : std::filesystem::absolute(root, ec).lexically_normal();
}

}  // namespace eng
