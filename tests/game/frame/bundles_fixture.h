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

namespace bundles_test {

inline void WriteZip(const std::filesystem::path& path, const std::map<std::string, std::string>& files) {
    std::filesystem::create_directories(path.parent_path());
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, text] : files) {
        char* copy = static_cast<char*>(malloc(text.size() + 1));
        memcpy(copy, text.data(), text.size());
        zip_source_t* src = zip_source_buffer(z, copy, text.size(), 1);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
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
