/*
 * Turns a resource path into a cached asset. load() checks the path, looks in the asset cache and,
 * on a miss, has folder() read the path's directory into an AssetBundle, which then supplies the
 * asset. One State shared by the whole program holds the root, the open folders and the loaded
 * assets. The root is joined in only when a directory is read, so it has to be set before the
 * first load. Nothing here locks.
 */
#include "engine/assets/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Both maps share ownership of what they hold. One file can fill several entries of assets, one
// for each kind asked for.
struct State {
    std::string root;
    // Open folders by their path below the root ("" is the root itself).
    std::map<std::string, std::shared_ptr<AssetBundle>> folders;
    // Loaded assets by path, then by kind.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Object>> assets;
};

State& state() {
    static State s;
    return s;
}

// The loop runs while start <= size so that a trailing slash is caught: "a/" gives "a", then an
// empty segment at start 2, and is refused.
bool safePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

AssetBundle* folder(const std::string& dir) {
    State& s = state();
    if (auto it = s.folders.find(dir); it != s.folders.end()) return it->second.get();
    std::map<std::string, std::vector<uint8_t>> files;
    std::error_code ec;
    const fs::path base = fs::path(s.root) / dir;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception. Subfolders are skipped, as each is a folder of its own.
    for (const auto& e : fs::directory_iterator(base, ec)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] =
            std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Failures return before anything is stored, so the next call reads the disk again.
    if (ec || files.empty()) return nullptr;
    auto b = AssetBundle::LoadFromFiles(std::move(files), "resources:" + dir);
    if (!b) return nullptr;
    return (s.folders[dir] = std::move(b)).get();
}

}  // namespace

void Resources::setRoot(const std::string& folder) {
    // Cache keys do not contain the root, so entries from the old root would otherwise answer for
    // the new one.
    reset();
    state().root = folder;
}

const std::string& Resources::root() { return state().root; }

std::shared_ptr<Object> Resources::load(const std::string& path, const std::function<bool(const Object&)>& accept,
                                        const std::string& kind) {
    State& s = state();
    if (!safePath(path)) {
        Log::warning("resource path refused: " + path);
        return nullptr;
    }
    if (auto it = s.assets.find({path, kind}); it != s.assets.end()) return it->second;
    const size_t slash = path.rfind('/');
    // "Texture/UI/x" splits into "Texture/UI" and "x"; a plain "x" gets the directory "", the root
    // itself.
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    AssetBundle* b = folder(dir);
    std::shared_ptr<Object> asset = b ? b->LoadAsset(name, accept) : nullptr;
    if (asset) s.assets[{path, kind}] = asset;
    return asset;
}

void Resources::unload(const std::shared_ptr<Object>& asset) {
    if (!asset) return;
    State& s = state();
    // The scan goes on after a match because the asset may be cached under more than one kind.
    for (auto it = s.assets.begin(); it != s.assets.end();) {
        if (it->second == asset) it = s.assets.erase(it);
        else ++it;
    }
}

void Resources::unloadUnused() {
    State& s = state();
    // The folders let go of what they made first; an asset that somebody still holds stays cached and
    // alive, and a folder opens again when it is next needed.
    for (auto& [_, b] : s.folders) b->Unload(false);
    s.folders.clear();
    for (auto it = s.assets.begin(); it != s.assets.end();) {
        // A count of 1 means this map entry is the last owner.
        if (it->second.use_count() == 1) it = s.assets.erase(it);
        else ++it;
    }
}

// The root is kept; only setRoot() changes it.
void Resources::reset() {
    State& s = state();
    s.assets.clear();
    for (auto& [_, b] : s.folders) b->Unload(false);
    s.folders.clear();
}

}  // namespace eng
