#pragma once
// The one loader of asset bundles. A load opens the bundle and every bundle of its manifest dependency
// list, loads all of their assets at once and takes one reference on each; a release gives back exactly
// those references, and a bundle is unloaded when its count reaches zero unless it is locked.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "game/frame/BaseManager.h"

// Every asset of an open bundle by object name. A second asset of a name already taken is kept under
// name + "_s"; a third one has no key left and is skipped.
std::map<std::string, std::shared_ptr<eng::Object>> LoadAssetsByName(const std::string& bundleName,
                                                                      eng::AssetBundle& bundle);

// One open bundle with its assets by object name and its reference count.
class AssetbBundleDependPacket {
public:
    // Loads every asset of the bundle (LoadAssetsByName).
    AssetbBundleDependPacket(const std::string& keyPath, std::shared_ptr<eng::AssetBundle> bundle);

    bool isLock = false;
    std::string mName;
    std::shared_ptr<eng::AssetBundle> mAssetBundle;
    std::map<std::string, std::shared_ptr<eng::Object>> mResourcesList;
    int32_t refCount = 1;

    void AddRefCount(int count) { refCount += count; }
    void SetLock(bool _IsLock) { isLock = _IsLock; }
    // Gives back one reference; true when the bundle was unloaded. A locked packet keeps counting
    // down but stays open.
    bool Realease(bool isRealeaseInstance);

    template <class T>
    std::shared_ptr<T> GetResource(const std::string& ObjectName) const {
        auto it = mResourcesList.find(ObjectName);
        if (it == mResourcesList.end() || !it->second || it->second->destroyed()) return nullptr;
        return std::dynamic_pointer_cast<T>(it->second);
    }
};

class ABManagerDepend : public BaseManager<ABManagerDepend> {
public:
    ABManagerDepend() = default;

    // Key path roots. PathURL is the bundle folder (eng::AssetBundle::root()), taken at Init.
    static inline std::string PathURL;
    static inline const std::string MulAssetBundleRootPath = "multi/";
    static inline const std::string SingleAssetBundleRootPath = "single/";

    std::map<std::string, std::shared_ptr<AssetbBundleDependPacket>> mABDictionary;
    std::shared_ptr<eng::AssetBundleManifest> manifest;

    // Reads the manifest bundle "StreamingAssets". Without it bundles still load, but without their
    // dependencies; that is logged and reported by a false result.
    bool Init(const ObjectList& pParas) override;

    // Returns the key path ("multi/" or "single/" + path), also when the load failed.
    std::string LoadAssetBundle(const std::string& path, bool isMulAssetbundle, bool isLock);
    // The same by full key path; the dependencies it opens are unlocked.
    void LoadAssetBundleWithKeyPath(const std::string& keyPath, bool isLock);

    template <class T>
    std::shared_ptr<T> GetResource(const std::string& keyPath, const std::string& ResourceName) const {
        auto it = mABDictionary.find(keyPath);
        if (it == mABDictionary.end()) return nullptr;
        return it->second->GetResource<T>(ResourceName);
    }
    template <class T>
    std::shared_ptr<T> GetResource(const std::string& AssetBundleName, const std::string& ResourceName,
                                   bool isMul) const {
        return GetResource<T>(KeyPath(AssetBundleName, isMul), ResourceName);
    }

    // True when the bundle itself was unloaded.
    bool Realease(const std::string& AssetBundleName, bool isMul, bool isRealeaseInstance);
    bool RealeaseByKeyPath(const std::string& keyPath, bool isRealeaseInstance);
    // Clears the lock of the bundle and its loaded dependencies, then releases once.
    void ForceRealease(const std::string& AssetBundleName, bool isMul, bool isRealeaseInstance);
    void ForceRealeaseByKeyPath(const std::string& keyPath, bool isRealeaseInstance);
    void SetLock(const std::string& keyPath, bool isLock);
    int AssetBundleNum() const { return static_cast<int>(mABDictionary.size()); }

    static std::string KeyPath(const std::string& path, bool isMul) {
        return (isMul ? MulAssetBundleRootPath : SingleAssetBundleRootPath) + path;
    }

private:
    std::vector<std::string> Dependencies(const std::string& keyPath) const;
    AssetbBundleDependPacket* Find(const std::string& keyPath) const;
    void LoadKey(const std::string& keyPath, bool isLock, bool lockDependencies, bool blankInFailureLine);
    void OpenDependency(const std::string& keyPath, bool isLock, std::set<std::string>& visited);
};
