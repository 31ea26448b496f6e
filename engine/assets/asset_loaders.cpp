#include "engine/assets/asset_loaders.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, AssetLoader>& table() {
    static std::map<std::string, AssetLoader> t;
    return t;
}
}  // namespace

void AssetLoaders::add(const std::string& ending, AssetLoader loader) { table()[ending] = std::move(loader); }

const AssetLoader* AssetLoaders::find(const std::string& fileName, std::string* endingOut) {
    const AssetLoader* best = nullptr;
    size_t bestLen = 0;
    for (const auto& [ending, loader] : table()) {
        if (ending.size() > fileName.size() || ending.size() <= bestLen) continue;
        if (fileName.compare(fileName.size() - ending.size(), ending.size(), ending) != 0) continue;
        best = &loader;
        bestLen = ending.size();
        if (endingOut) *endingOut = ending;
    }
    return best;
}

}  // namespace eng
