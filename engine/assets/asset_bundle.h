#pragma once
// A bundle file: a zip archive whose entries are asset files ("<name>.<ending>") at its root.
// Opening reads the whole archive into memory; assets are made from the files by the loaders of
// AssetLoaders and kept until Unload. The engine keeps a table of open bundles by key path so that
// templates can refer to assets of other open bundles (their dependencies).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_loaders.h"
#include "engine/core/object.h"

namespace eng {

class AssetBundle : public Object {
public:
    static constexpr const char* kTypeName = "AssetBundle";

    // The folder that holds the bundle files; key paths are file paths below it.
    static void setRoot(const std::string& folder);
    static const std::string& root();

    // Opens root() + keyPath. Null (with a log line) when the file is missing or not a valid archive,
    // or when a bundle of that key path is already open.
    static std::shared_ptr<AssetBundle> LoadFromKeyPath(const std::string& keyPath);
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, const std::string& keyPath);
    // A bundle made of the files given (name -> bytes) instead of an archive, under a key path of its
    // own; the built-in resources folder opens its folders this way.
    static std::shared_ptr<AssetBundle> LoadFromFiles(std::map<std::string, std::vector<uint8_t>> files,
                                                      const std::string& keyPath);
    // An open bundle by key path, or null.
    static AssetBundle* FindLoaded(const std::string& keyPath);

    ~AssetBundle() override;

    const std::string& keyPath() const { return keyPath_; }
    // Every asset, in file order (files sorted by name), each file's assets in the order its loader gave.
    std::vector<LoadedAsset> LoadAllAssets();
    // The first asset of that name whose type passes `accept` (any type when accept is empty).
    std::shared_ptr<Object> LoadAsset(const std::string& name,
                                      const std::function<bool(const Object&)>& accept = nullptr);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, [](const Object& o) { return dynamic_cast<const T*>(&o); }));
    }
    std::vector<std::string> fileNames() const;
    const std::vector<uint8_t>* file(const std::string& fileName) const;
    // Hands a file's bytes over without a copy (a caller that keeps them past Unload, as the font faces);
    // the file is empty afterwards. Nothing for a file the bundle does not hold.
    std::optional<std::vector<uint8_t>> takeFile(const std::string& fileName);
    // Closes the bundle. With unloadAllLoadedObjects the assets made from it are destroyed (handles to
    // them read as null); without, they stay usable for as long as someone holds them.
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return unloaded_; }

private:
    AssetBundle() = default;
    void loadFile(const std::string& fileName);

    std::string keyPath_;
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, std::vector<std::pair<std::string, std::shared_ptr<Object>>>> made_;  // by file name
    bool unloaded_ = false;
    bool loadingAll_ = false;
};

}  // namespace eng
