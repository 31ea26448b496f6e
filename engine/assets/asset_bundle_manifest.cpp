/*
 * Reads the bundle dependency lists from a JSON text and answers queries from them without opening
 * the bundles named. Parsing fills one map from key path to direct dependencies, which nothing
 * changes afterwards. The direct query copies one list out of it, while the full query walks the
 * map afresh at each call.
 */
#include "engine/assets/asset_bundle_manifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"

namespace eng {

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::parse(const std::string& json, const std::string& source) {
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_object()) {
        Log::error("manifest " + source + " is malformed");
        return nullptr;
    }
    auto m = std::make_shared<AssetBundleManifest>();
    m->setName("AssetBundleManifest");
    for (auto& [key, deps] : doc["bundles"].items()) {
        // The entry is made before the type check, so a bundle whose list is unusable still
        // appears in GetAllAssetBundles, with no dependencies.
        auto& list = m->direct_[key];
        if (!deps.is_array()) {
            Log::warning("manifest " + source + ": dependencies of " + key + " are not a list");
            continue;
        }
        for (auto& d : deps)
            if (d.is_string() && d.get<std::string>() != key) list.push_back(d.get<std::string>());
    }
    return m;
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::loadDefault() {
    auto bundle = AssetBundle::LoadFromKeyPath("StreamingAssets");
    if (!bundle) {
        Log::error("the manifest bundle StreamingAssets could not be opened below " + AssetBundle::root());
        return nullptr;
    }
    // This points into the bundle's own files, so the text has to be copied out before Unload.
    const auto* bytes = bundle->file("AssetBundleManifest.json");
    std::shared_ptr<AssetBundleManifest> m;
    if (bytes) m = parse(std::string(bytes->begin(), bytes->end()), "StreamingAssets");
    else Log::error("the manifest bundle holds no AssetBundleManifest");
    // The manifest bundle stays out of the open-bundle table: its one asset is kept here.
    bundle->Unload(false);
    return m;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& [k, _] : direct_) out.push_back(k);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& keyPath) const {
    auto it = direct_.find(keyPath);
    return it == direct_.end() ? std::vector<std::string>{} : it->second;
}

// Breadth-first walk. With A -> [B, C], B -> [D] and C -> [D, A], the queue for A grows to B, C,
// D, D, A: the second D is skipped, A is cut, and the result is B, C, D.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& keyPath) const {
    std::vector<std::string> out;
    std::vector<std::string> queue = GetDirectDependencies(keyPath);
    for (size_t i = 0; i < queue.size(); ++i) {
        // The pushes below may reallocate queue and leave k dangling, so k must not be used after
        // them.
        const std::string& k = queue[i];
        if (k == keyPath) {
            Log::warning("manifest: " + keyPath + " depends on itself; the cycle is cut");
            continue;
        }
        if (std::find(out.begin(), out.end(), k) != out.end()) continue;
        out.push_back(k);
        for (const auto& d : GetDirectDependencies(k)) queue.push_back(d);
        if (queue.size() > 100000) break;  // a pathological file
    }
    return out;
}

}  // namespace eng
