/*
 * Supplies page templates to the shared page code by two routes, the resources folder and asset
 * bundles found through a page table. In both managers TakeTemplate obtains a template and
 * DropTemplate gives it up, with ResourceList recording what is held. Init empties these records
 * before the base Init runs.
 */
#include "game/frame/UGUIManager.h"

#include <cctype>

#include "engine/core/log.h"
#include "game/frame/ABManager.h"
#include "game/frame/ResourcesLoader.h"

namespace {

// Registered by ABUIManager::Init in this order; each bundle name is the page name in lower case.
const char* const kOlderPageTable[] = {
    "UGUI_Test",     "UGUI_Hall",      "UGUI_Bg",         "UGUI_GameRun", "UGUI_Set",        "UGUI_Count",
    "UGUI_Tutorial", "UGUI_Control",   "UGUI_End",        "UGUI_Rate",    "UGUI_Loading",    "UGUI_Award",
    "UGUI_Coins",    "UGUI_GameTu",    "UGUI_Undead",     "UGUI_MessageBox", "UGUI_UnlockProp", "UGUI_Mission",
    "UGUI_MissionDes", "UGUI_MissionCp", "UGUI_MissionNew", "UGUI_Bonus", "UGUI_EndInfo",   "UGUI_MissionReward",
};

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool UGUIManager::Init(const ObjectList& pParas) {
    ResourceList.clear();
    ClearPages();
    return BaseManager<UGUIManager>::Init(pParas);
}

void UGUIManager::Update(float SecTime) {
    FinishClosings(SecTime);
    TickPages(SecTime);
}

std::shared_ptr<eng::GameObject> UGUIManager::TakeTemplate(const std::string& name, bool isMulti) {
    (void)isMulti;
    if (auto held = ResourceList.find(name); held != ResourceList.end() && held->second) return held->second;
    auto prefab = ResourcesLoader::loadResource<eng::GameObject>("UGUI/" + name);
    if (!prefab) {
        eng::Log::warning("OpenUI: no template UGUI/" + name + " in the resources folder");
        return nullptr;
    }
    // Only a successful load is recorded, so a missing template is looked for again at the next
    // request.
    ResourceList[name] = prefab;
    return prefab;
}

void UGUIManager::DropTemplate(const std::string& name) {
    ResourceList.erase(name);
}

bool ABUIManager::Init(const ObjectList& pParas) {
    nameToAssetBundleNameList.clear();
    ResourceList.clear();
    ClearPages();
    for (const char* page : kOlderPageTable)
        AddNameToABName(page, Lower(page));
    return BaseManager<ABUIManager>::Init(pParas);
}

void ABUIManager::Update(float SecTime) {
    FinishClosings(SecTime);
    TickPages(SecTime);
}

void ABUIManager::AddNameToABName(const std::string& name, const std::string& assetBundleName) {
    // An existing row is left as it is, so the first bundle name given for a page holds until Init
    // clears the table.
    nameToAssetBundleNameList.emplace(name, assetBundleName);
}

std::shared_ptr<eng::GameObject> ABUIManager::TakeTemplate(const std::string& name, bool isMulti) {
    auto row = nameToAssetBundleNameList.find(name);
    if (row == nameToAssetBundleNameList.end()) {
        eng::Log::warning("OpenUI: " + name + " is not in the page table");
        return nullptr;
    }
    ABManager* ab = Single<ABManager>::m_Instance();
    // Noted before the load, so that a failed lookup releases only a bundle that was not yet held
    // under this name.
    const bool loadedHere = !ab->mABDictionary.count(name);
    ab->LoadAssetBundle(isMulti ? row->second : "ui/" + row->second, name, isMulti);
    // For "UGUI_Hall" the single form loads "ui/ugui_hall" and asks for "ugui_hall"; the multi
    // form loads "ugui_hall" and asks for "UGUI_Hall".
    const std::string& objectName = isMulti ? name : row->second;
    std::shared_ptr<eng::GameObject> prefab = ab->GetResource<eng::GameObject>(name, objectName);
    if (!prefab) {
        eng::Log::warning("OpenUI: bundle " + name + " holds no template " + objectName);
        if (loadedHere) ab->Realease(name, true);
        return nullptr;
    }
    ResourceList[name] = name;
    return prefab;
}

void ABUIManager::DropTemplate(const std::string& name) {
    // Releasing depends on the record made by TakeTemplate, so a second drop of the same name does
    // not release the bundle again.
    if (!ResourceList.erase(name)) return;
    Single<ABManager>::m_Instance()->Realease(name, true);
}
