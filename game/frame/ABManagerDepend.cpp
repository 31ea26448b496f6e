/*
 * Opens bundles together with their manifest dependencies and closes them again by reference
 * count. Loads go through LoadKey and releases through RealeaseByKeyPath; both walk the list given
 * by Dependencies, so the manifest must not change between a load and its release. mABDictionary
 * holds the open bundles: a packet enters it with one reference and is erased once its own
 * Realease reports an unload. Init has to run before the first load, because it reads the manifest
 * and empties the dictionary.
 */
#include "game/frame/ABManagerDepend.h"

#include "engine/core/log.h"

std::map<std::string, std::shared_ptr<eng::Object>> LoadAssetsByName(const std::string& bundleName,
                                                                      eng::AssetBundle& bundle) {
    std::map<std::string, std::shared_ptr<eng::Object>> list;
    for (auto& asset : bundle.LoadAllAssets()) {
        if (!asset.object) continue;
        std::string key = asset.name;
        // The suffix goes on whatever name is taken, even one that already ends in it: assets
        // icon, icon, icon_s are stored as icon, icon_s and icon_s_s.
        if (list.count(key)) key += "_s";
        if (list.count(key)) {
            eng::Log::debug("bundle " + bundleName + ": a third asset named " + asset.name + " is skipped");
            continue;
        }
        list.emplace(std::move(key), std::move(asset.object));
    }
    return list;
}

AssetbBundleDependPacket::AssetbBundleDependPacket(const std::string& keyPath, std::shared_ptr<eng::AssetBundle> bundle)
    : mName(keyPath), mAssetBundle(std::move(bundle)) {
    if (mAssetBundle) mResourcesList = LoadAssetsByName(mName, *mAssetBundle);
}

bool AssetbBundleDependPacket::Realease(bool isRealeaseInstance) {
    // The count drops before the lock is tested, so releases of a locked packet are still
    // recorded. One that reached 0 while locked stays open after unlocking until the next release,
    // which takes it to -1 and passes the test below.
    --refCount;
    if (refCount > 0 || isLock) return false;
    if (mAssetBundle) mAssetBundle->Unload(isRealeaseInstance);
    mResourcesList.clear();
    return true;
}

bool ABManagerDepend::Init(const ObjectList& pParas) {
    mABDictionary.clear();
    PathURL = eng::AssetBundle::root();
    manifest = eng::AssetBundleManifest::loadDefault();
    // Runs before the manifest check, so CheckIsInit is true even when this method returns false.
    BaseManager<ABManagerDepend>::Init(pParas);
    if (!manifest) {
        eng::Log::error("Load StreamingAssets (AssetBundle) Failed: bundles load without their dependencies");
        return false;
    }
    return true;
}

std::vector<std::string> ABManagerDepend::Dependencies(const std::string& keyPath) const {
    // With no manifest the list is empty, and loading, locking and releasing then act on the named
    // bundle alone.
    if (!manifest) return {};
    return manifest->GetAllDependencies(keyPath);
}

AssetbBundleDependPacket* ABManagerDepend::Find(const std::string& keyPath) const {
    auto it = mABDictionary.find(keyPath);
    return it == mABDictionary.end() ? nullptr : it->second.get();
}

std::string ABManagerDepend::LoadAssetBundle(const std::string& path, bool isMulAssetbundle, bool isLock) {
    std::string key = KeyPath(path, isMulAssetbundle);
    // The lock is passed twice, so dependencies opened by this load are locked along with the
    // bundle.
    LoadKey(key, isLock, isLock, false);
    return key;
}

void ABManagerDepend::LoadAssetBundleWithKeyPath(const std::string& keyPath, bool isLock) {
    LoadKey(keyPath, isLock, false, true);
}

void ABManagerDepend::LoadKey(const std::string& keyPath, bool isLock, bool lockDependencies, bool blankInFailureLine) {
    const std::vector<std::string> deps = Dependencies(keyPath);
    // The lock arguments matter only for packets created further down; a bundle that is already
    // open keeps its present lock state.
    if (AssetbBundleDependPacket* self = Find(keyPath)) {
        // One more user: one reference on it and on each dependency still open.
        self->AddRefCount(1);
        for (const auto& d : deps)
            if (AssetbBundleDependPacket* p = Find(d)) p->AddRefCount(1);
        return;
    }
    // Dependencies first, each one's own dependencies before it; a bundle opened here already holds
    // this load's reference.
    std::set<std::string> visited{keyPath};
    for (const auto& d : deps) {
        // Skips what an earlier OpenDependency call opened, whose new packet already counts 1 for
        // this load. If the list is B, C and B itself needs C, opening B opens C first, and C must
        // not be counted again here.
        if (visited.count(d)) continue;
        if (AssetbBundleDependPacket* p = Find(d)) {
            visited.insert(d);
            p->AddRefCount(1);
            continue;
        }
        OpenDependency(d, lockDependencies, visited);
    }
    auto bundle = eng::AssetBundle::LoadFromKeyPath(keyPath);
    // A failed bundle gets no dictionary entry, so the next load of the same key tries to open it
    // again.
    if (!bundle) {
        eng::Log::warning("Load " + keyPath + (blankInFailureLine ? " " : "") + "(AssetBundle) Failed");
        return;
    }
    auto packet = std::make_shared<AssetbBundleDependPacket>(keyPath, std::move(bundle));
    packet->SetLock(isLock);
    mABDictionary[keyPath] = std::move(packet);
}

// Opens one bundle that is not yet in the dictionary, depth first. A nested dependency that is
// already open gets no reference here; the loop in LoadKey adds it when it meets that name in its
// own list.
void ABManagerDepend::OpenDependency(const std::string& keyPath, bool isLock, std::set<std::string>& visited) {
    visited.insert(keyPath);  // before recursing, so that a cycle in the manifest ends here
    for (const auto& d : Dependencies(keyPath))
        if (!visited.count(d) && !Find(d)) OpenDependency(d, isLock, visited);
    auto bundle = eng::AssetBundle::LoadFromKeyPath(keyPath);
    if (!bundle) {
        eng::Log::warning("Load " + keyPath + " (AssetBundle) Failed");
        return;
    }
    auto packet = std::make_shared<AssetbBundleDependPacket>(keyPath, std::move(bundle));
    packet->SetLock(isLock);
    mABDictionary[keyPath] = std::move(packet);
}

bool ABManagerDepend::Realease(const std::string& AssetBundleName, bool isMul, bool isRealeaseInstance) {
    return RealeaseByKeyPath(KeyPath(AssetBundleName, isMul), isRealeaseInstance);
}

bool ABManagerDepend::RealeaseByKeyPath(const std::string& keyPath, bool isRealeaseInstance) {
    // Releasing a bundle that is not open must stop here, or its dependencies would lose
    // references held by other bundles.
    if (!Find(keyPath)) return false;
    for (const auto& d : Dependencies(keyPath)) {
        auto it = mABDictionary.find(d);
        if (it == mABDictionary.end()) continue;
        if (it->second->Realease(isRealeaseInstance)) mABDictionary.erase(it);
    }
    // Looked up afresh, because a dependency list that names the bundle itself may have erased it
    // in the loop above.
    auto it = mABDictionary.find(keyPath);
    if (it == mABDictionary.end()) return false;
    if (!it->second->Realease(isRealeaseInstance)) return false;
    mABDictionary.erase(it);
    return true;
}

void ABManagerDepend::ForceRealease(const std::string& AssetBundleName, bool isMul, bool isRealeaseInstance) {
    ForceRealeaseByKeyPath(KeyPath(AssetBundleName, isMul), isRealeaseInstance);
}

void ABManagerDepend::ForceRealeaseByKeyPath(const std::string& keyPath, bool isRealeaseInstance) {
    // Only the lock is forced. A bundle with three references drops to two and stays open.
    SetLock(keyPath, false);
    RealeaseByKeyPath(keyPath, isRealeaseInstance);
}

void ABManagerDepend::SetLock(const std::string& keyPath, bool isLock) {
    AssetbBundleDependPacket* self = Find(keyPath);
    if (!self) return;
    // Changes no count and unloads nothing, even when the count is already 0; that is left to the
    // next release.
    self->SetLock(isLock);
    for (const auto& d : Dependencies(keyPath))
        if (AssetbBundleDependPacket* p = Find(d)) p->SetLock(isLock);
}
