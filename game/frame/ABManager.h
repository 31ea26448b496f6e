#pragma once
// The earlier bundle loader: bundles by a caller-chosen name, no manifest (dependencies are not opened) and
// no reference counts: a bundle opens once and one release unloads it, whoever else still uses it.
// Main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "game/frame/BaseManager.h"

class AssetbBundlePacket {
public:
    AssetbBundlePacket(std::string name, std::shared_ptr<eng::AssetBundle> bundle);

    std::string mName;
    std::shared_ptr<eng::AssetBundle> mAssetBundle;
    std::map<std::string, std::shared_ptr<eng::Object>> mResourcesList;

    void Realease(bool isRealeaseInstance);
    template <class T>
    std::shared_ptr<T> GetResource(const std::string& ObjectName) const {
        auto it = mResourcesList.find(ObjectName);
        if (it == mResourcesList.end() || !it->second || it->second->destroyed()) return nullptr;
        return std::dynamic_pointer_cast<T>(it->second);
    }
};

class ABManager : public BaseManager<ABManager> {
public:
    ABManager() = default;

    // As the bundle loader's: PathURL is the bundle folder, taken at Init.
    static inline std::string PathURL;
    static inline const std::string MulAssetBundleRootPath = "multi/";
    static inline const std::string SingleAssetBundleRootPath = "single/";

    std::map<std::string, std::shared_ptr<AssetbBundlePacket>> mABDictionary;

    bool Init(const ObjectList& pParas) override;
    // Opens ("multi/" or "single/") + path under AssetBundleName, unless that name is stored already.
    void LoadAssetBundle(const std::string& path, const std::string& AssetBundleName, bool isMulAssetbundle);
    template <class T>
    std::shared_ptr<T> GetResource(const std::string& AssetBundleName, const std::string& ResourceName) const {
        auto it = mABDictionary.find(AssetBundleName);
        return it == mABDictionary.end() ? nullptr : it->second->GetResource<T>(ResourceName);
    }
    void Realease(const std::string& AssetBundleName, bool isRealeaseInstance);
};
