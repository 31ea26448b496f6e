/*
 * Reads the promotion config without throwing on mistyped fields and works out which packages to
 * fetch. ChooseDownloads parses the new and the local text, runs the new entries through the field
 * readers and the name test, and compares versions with the local entry of the same name. Nothing
 * here touches the disk or the network: the caller's filesPresent answers for the files, and the
 * plan goes back as data. A plan with ok false may already hold downloads gathered before the bad
 * entry, so read ok first.
 */
#include "game/promotion/PromletConfig.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/log.h"

namespace PromletConfig {

std::optional<int> IntValue(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    if (it->is_number_integer()) {
        // The library counts unsigned numbers as integers too, so they are split off here; read as
        // signed, a huge one could turn negative and pass the range test.
        if (it->is_number_unsigned()) {
            const auto u = it->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    // Truncating before the range test lets 2147483647.9 through as 2147483647, and -3.9 becomes
    // -3.
    const double d = std::trunc(it->get<double>());
    if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

bool SwitchOn(const nlohmann::json& baseConfig, const char* key) {
    if (!baseConfig.is_object()) return false;
    auto it = baseConfig.find(key);
    if (it == baseConfig.end() || !it->is_number()) return false;
    // A fraction counts by its integer part: 0.5 is off, -1.5 is on.
    if (it->is_number_float()) return std::trunc(it->get<double>()) != 0.0;
    return *it != 0;
}

std::string Text(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return "";
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

bool IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    // Unsigned, so bytes of UTF-8 text from 0x80 up are not taken for negative values below 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    // start may equal the size, so a trailing slash yields an empty last segment and is refused:
    // "web/" fails, "web/index.html" passes as two segments.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!IsSafeName(segment)) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string PackageFileName(const std::string& name, int version) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // "Tiny Farm" at version 3 gives "Tiny_Farm_v3.zip"; "A&B" at version 2 gives "A%26B_v2.zip",
    // the byte 0x26 written as its two hex halves.
    for (unsigned char c : name) {
        if (c == ' ') {
            out += '_';
        } else if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "_v" + std::to_string(version) + ".zip";
}

std::optional<nlohmann::json> Parse(const std::string& text) {
    // With false the parser returns a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

namespace {

// The pointer reaches into the given config, which must outlive it.
const nlohmann::json* DataOf(const std::optional<nlohmann::json>& config) {
    if (!config) return nullptr;
    auto it = config->find("data");
    return it != config->end() && it->is_array() ? &*it : nullptr;
}

// contains comes first, since [] on a const object needs the key to exist.
bool HasName(const nlohmann::json& entry) { return entry.is_object() && entry.contains("name") && entry["name"].is_string(); }

}  // namespace

DownloadPlan ChooseDownloads(const std::string& newText, const std::optional<std::string>& localText,
                             const std::function<bool(const nlohmann::json& entry)>& filesPresent) {
    DownloadPlan plan;
    const std::optional<nlohmann::json> fresh = Parse(newText);
    const nlohmann::json* freshData = DataOf(fresh);
    std::optional<nlohmann::json> local;
    if (localText) local = Parse(*localText);
    const nlohmann::json* localData = DataOf(local);
    if (localText && !localData) eng::Log::warning("promlet: the local config is damaged; it counts as none");
    // Compares the raw text, so a mere change of spacing counts as a new config. An identical one
    // skips its faulty entries below and is checked only for missing files.
    const bool identical = localData && *localText == newText;
    if (!freshData) {
        // An unchanged text was fine last time; nothing to fetch.
        if (identical) {
            plan.ok = true;
            return plan;
        }
        plan.error = "config parse error: no \"data\"";
        return plan;
    }
    // Old entries by name: the first of each name, as the lookup in order finds it.
    std::map<std::string, const nlohmann::json*> old;
    if (localData && !identical) {
        for (const nlohmann::json& o : *localData) {
            if (!HasName(o)) {
                plan.error = "game data error: an old entry has no \"name\"";
                return plan;
            }
            old.emplace(o["name"].get<std::string>(), &o);
        }
    }
    for (const nlohmann::json& entry : *freshData) {
        if (!HasName(entry)) {
            if (identical) continue;
            plan.error = "game data error: an entry has no \"name\"";
            return plan;
        }
        const std::string name = entry["name"].get<std::string>();
        const std::optional<int> version = IntValue(entry, "version");
        const std::optional<int> aways = IntValue(entry, "awaysShow");
        if (!version || !aways) {
            if (identical) continue;
            plan.error = "game data error: " + name + " lacks \"version\" or \"awaysShow\"";
            return plan;
        }
        if (*aways < 0) continue;
        if (!IsSafeName(name) || (!Text(entry, "nameSmall").empty() && !IsSafeName(Text(entry, "nameSmall")))) {
            eng::Log::warning("promlet: a game with an unusable name is left out");
            continue;
        }
        // Missing files, or no callback to ask, force the fetch; the version is then not compared.
        bool fetch = !filesPresent || !filesPresent(entry);
        if (!fetch && !identical) {
            auto it = old.find(name);
            if (it == old.end()) {
                fetch = true;
            } else {
                const std::optional<int> oldVersion = IntValue(*it->second, "version");
                if (!oldVersion) {
                    plan.error = "game data error: the old entry of " + name + " has no \"version\"";
                    return plan;
                }
                // Any difference counts, so going from version 4 back to 3 is fetched too.
                fetch = *oldVersion != *version;
            }
        }
        if (fetch) plan.downloads.push_back({name, *version});
    }
    plan.ok = true;
    return plan;
}

}  // namespace PromletConfig
