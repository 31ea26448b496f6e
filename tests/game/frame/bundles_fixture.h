#pragma once
// Small bundle folders for the loader and page tests: zip archives written into a temporary folder that
// becomes the bundle root, with a manifest bundle beside them.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace bundles_test {

inline void WriteZip(const std::filesystem::path& path, const std::map<std::string, std::string>& files) {
    testing_support::writeZip(path, files);
}

class BundleFolder {
public:
    BundleFolder() { eng::AssetBundle::setRoot(dir.path().string()); }

    // Writes the manifest bundle: each key path with its direct dependencies.
    void Manifest(const std::map<std::string, std::vector<std::string>>& deps) {
        std::string json = R"({"bundles": {)";
        bool first = true;
        for (const auto& [key, list] : deps) {
            json += (first ? "" : ", ") + std::string("\"") + key + "\": [";
            for (size_t i = 0; i < list.size(); ++i)
                json += (i ? ", \"" : "\"") + list[i] + "\"";
            json += "]";
            first = false;
        }
        json += "}}";
        WriteZip(dir.path() / "StreamingAssets", {{"AssetBundleManifest.json", json}});
    }
    void Bundle(const std::string& keyPath, const std::map<std::string, std::string>& files) {
        WriteZip(dir.path() / keyPath, files);
    }
    const std::filesystem::path& path() const { return dir.path(); }

private:
    testing_support::TempDir dir;
};

}  // namespace bundles_test
