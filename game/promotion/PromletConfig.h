#pragma once
// The promotion config as the content server sends it, and what a sync downloads: switches, integer parts of
// numbers, the names that may become folders and addresses, and the choice of packages against the local copy.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace PromletConfig {

// The integer part (truncated) of a JSON number; nothing for anything else or a value outside int.
std::optional<int> IntValue(const nlohmann::json& object, const char* key);
// A switch is on when the value is a number whose integer part is not 0.
bool SwitchOn(const nlohmann::json& baseConfig, const char* key);
// The field as text ("" when missing or not a string).
std::string Text(const nlohmann::json& object, const char* key);

// A "name" or "nameSmall" that can name a folder or file: not empty, no "/", "\", "..", NUL or control
// character, no leading ".".
bool IsSafeName(const std::string& name);
// A path inside a game folder ("playable"): relative, "/"-separated segments that are safe names.
bool IsSafeRelativePath(const std::string& path);

// "<name>_v<version>.zip" with every space as "_" and other characters outside the URL-safe set escaped.
std::string PackageFileName(const std::string& name, int version);

// Parses a config text; nothing when it is no JSON object.
std::optional<nlohmann::json> Parse(const std::string& text);

struct Download {
    std::string name;
    int version = 0;
};

struct DownloadPlan {
    bool ok = false;
    std::string error;
    std::vector<Download> downloads;
};

// The packages a sync fetches. `localText` is the config of the last complete sync (none when missing or
// damaged: a local text that does not parse or lacks "data" counts as none). `filesPresent(entry)` tells whether
// a game's folder still holds its files; a game whose files are gone is fetched even when its version did not
// change. Entries whose names are unsafe are left out (logged).
DownloadPlan ChooseDownloads(const std::string& newText, const std::optional<std::string>& localText,
                             const std::function<bool(const nlohmann::json& entry)>& filesPresent);

}  // namespace PromletConfig
