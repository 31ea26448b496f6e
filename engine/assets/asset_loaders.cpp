/*
 * Keeps two stores behind static functions: a process-wide table from file ending to loader, and a
 * per-thread list of loader results that are found again by their source bytes.
 */
#include "engine/assets/asset_loaders.h"

#include <algorithm>
#include <map>

namespace eng {
namespace {
std::map<std::string, AssetLoader>& table() {
    static std::map<std::string, AssetLoader> t;
    return t;
}

struct Memo {
    struct Entry {
        std::vector<uint8_t> bytes;
        std::shared_ptr<const void> value;
    };
    // Counts the LoaderMemo objects alive on this thread. The entries are dropped when it falls
    // back to 0, and keep refuses new ones while it is 0.
    int depth = 0;
    std::vector<Entry> entries;
};
thread_local Memo memo;
}  // namespace

LoaderMemo::LoaderMemo() {
    ++memo.depth;
}

LoaderMemo::~LoaderMemo() {
    if (--memo.depth == 0) memo.entries.clear();
}

std::shared_ptr<const void> LoaderMemo::find(std::span<const uint8_t> bytes) {
    for (const Memo::Entry& e : memo.entries)
        if (e.bytes.size() == bytes.size() && std::equal(e.bytes.begin(), e.bytes.end(), bytes.begin())) return e.value;
    return nullptr;
}

void LoaderMemo::keep(std::span<const uint8_t> bytes, std::shared_ptr<const void> value) {
    if (memo.depth == 0 || !value) return;
    memo.entries.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), std::move(value)});
}

void AssetLoaders::add(const std::string& ending, AssetLoader loader) { table()[ending] = std::move(loader); }

const AssetLoader* AssetLoaders::find(const std::string& fileName, std::string* endingOut) {
    const AssetLoader* best = nullptr;
    size_t bestLen = 0;
    for (const auto& [ending, loader] : table()) {
        // The first test also stops the subtraction below from wrapping. For "hero.atlas.json",
        // ".atlas.json" (11 characters) beats ".json" (5) whichever comes first in the table.
        if (ending.size() > fileName.size() || ending.size() <= bestLen) continue;
        if (fileName.compare(fileName.size() - ending.size(), ending.size(), ending) != 0) continue;
        best = &loader;
        bestLen = ending.size();
        if (endingOut) *endingOut = ending;
    }
    return best;
}

}  // namespace eng
