#pragma once
// The manifest bundle's "AssetBundleManifest": each bundle's dependencies. The file lists direct
// dependencies; GetAllDependencies gives the direct ones in their listed order followed by the indirect
// ones, each once, never the bundle itself (a cycle in the file is cut, with a log line).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class AssetBundleManifest : public Object {
public:
    static constexpr const char* kTypeName = "AssetBundleManifest";
    // Parses AssetBundleManifest.json ({"bundles": {"<key path>": ["<dependency>", ...]}}).
    static std::shared_ptr<AssetBundleManifest> parse(const std::string& json, const std::string& source);
    // Opens the manifest bundle "StreamingAssets" below AssetBundle::root() and reads its manifest.
    static std::shared_ptr<AssetBundleManifest> loadDefault();

    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetDirectDependencies(const std::string& keyPath) const;
    std::vector<std::string> GetAllDependencies(const std::string& keyPath) const;

private:
    std::map<std::string, std::vector<std::string>> direct_;
};

}  // namespace eng
