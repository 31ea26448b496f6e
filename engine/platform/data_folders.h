#pragma once
// The app's data folders, below one root: $XDG_DATA_HOME/dudiruz, else ~/.local/share/dudiruz.
//   <root>/internal     the internal data folder that the native SDK device hands to the game
//   <root>/persistent   the platform's persistent data folder
//   <root>/prefs.json   the preferences store (outside both, so emptying the internal folder keeps it)
//   <root>/device/      what the desktop SDK device keeps (analytics, album, shares)
// The root can be set (command line --data-dir, tests); the folders are created on first use.
#include <filesystem>

namespace eng {

class DataFolders {
public:
    static std::filesystem::path root();
    static std::filesystem::path internal();
    static std::filesystem::path persistent();
    static std::filesystem::path device();
    // An empty path goes back to the environment's default.
    static void setRoot(const std::filesystem::path& root);
};

}  // namespace eng
