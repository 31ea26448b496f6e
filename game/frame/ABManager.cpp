/*
 * Keeps opened bundles in a dictionary under the caller's names, each in a packet that loads the
 * bundle's assets when it is made. GetResource is then a plain lookup, and Realease drops the
 * entry and unloads the bundle.
 */
#include "game/frame/ABManager.h"

#include "engine/core/log.h"
#include "game/frame/ABManagerDepend.h"

AssetbBundlePacket::AssetbBundlePacket(std::string name, std::shared_ptr<eng::AssetBundle> bundle)
    : mName(std::move(name)), mAssetBundle(std::move(bundle)) {
    // Works on the members because both parameters have been moved from by now.
    if (mAssetBundle) mResourcesList = LoadAssetsByName(mName, *mAssetBundle);
}

void AssetbBundlePacket::Realease(bool isRealeaseInstance) {
    if (mAssetBundle) mAssetBundle->Unload(isRealeaseInstance);
    mResourcesList.clear();
}

bool ABManager::Init(const ObjectList& pParas) {
    mABDictionary.clear();
    PathURL = eng::AssetBundle::root();
    return BaseManager<ABManager>::Init(pParas);
}

void ABManager::LoadAssetBundle(const std::string& path, const std::string& AssetBundleName, bool isMulAssetbundle) {
    if (mABDictionary.count(AssetBundleName)) return;
    auto bundle =
        eng::AssetBundle::LoadFromKeyPath((isMulAssetbundle ? MulAssetBundleRootPath : SingleAssetBundleRootPath) + path);
    if (!bundle) {
        eng::Log::warning("Load " + AssetBundleName + "(AssetBundle) Failed");
        // Nothing is stored for a failed bundle, so a later call with the same name tries again.
        return;
    }
    mABDictionary[AssetBundleName] = std::make_shared<AssetbBundlePacket>(AssetBundleName, std::move(bundle));
}

void ABManager::Realease(const std::string& AssetBundleName, bool isRealeaseInstance) {
    auto it = mABDictionary.find(AssetBundleName);
    if (it == mABDictionary.end()) return;
    // This copy keeps the packet alive after the erase, which invalidates the iterator.
    auto packet = it->second;
    mABDictionary.erase(it);
    packet->Realease(isRealeaseInstance);
}
