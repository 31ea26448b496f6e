/*
 * Supplies the page core with templates from asset bundles and drives the pages once a frame. Init
 * fills the page table; TakeTemplate turns a page name into a bundle key and an object name, and
 * DropTemplate gives the bundle back. ResourceList ties the two together: an entry means that this
 * page name holds one bundle reference. ABManagerDepend has to be initialised first, since Init
 * already creates a page here.
 */
#include "game/frame/ABUIManagerDepend.h"

#include <cctype>

#include "engine/core/log.h"
#include "game/frame/ABManagerDepend.h"
#include "game/home/UGUI_Hall.h"
#include "game/toolkit/Extension.h"

namespace {

// Registered by Init in this order; each bundle name is the page name in lower case.
const char* const kPageTable[] = {
    "UGUI_NormalRun", "UGUI_Hall",       "UGUI_Loading",      "UGUI_Menu",    "UGUI_Buy",       "UGUI_GuideCoins",
    "UGUI_Coins",     "UGUI_VideoClaim", "UGUI_Help",         "UGUI_Rate",    "UGUI_Nonet",     "UGUI_Ads",
    "UGUI_Home",      "UGUI_Set",        "UGUI_PaintPot",     "UGUI_Daily",   "UGUI_PicVideo",  "UGUI_ImpCamera",
    "UGUI_Wait",      "UGUI_ImpVideo",   "UGUI_CheckBox",     "UGUI_PicInfo", "UGUI_PaintBoom", "UGUI_PicInfo_Cb",
    "UGUI_AdBreak",   "UGUI_LoadModel",  "UGUI_VideoLoading", "UGUI_GDPR",    "UGUI_ATT",       "UGUI_AttPanel",
    "UGUI_Tutorial",
};

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool ABUIManagerDepend::Init(const ObjectList& pParas) {
    nameToAssetBundleNameList.clear();
    ResourceList.clear();
    ClearPages();
    DestroyList.clear();
    // The table must be complete before the PreLoad below, since TakeTemplate refuses a name that
    // has no row.
    for (const char* page : kPageTable)
        AddNameToABName(page, Lower(page));
    BaseManager<ABUIManagerDepend>::Init(pParas);
    // The older gallery is made once, hidden: the coin and menu pages use its coin counter.
    PreLoad<UGUI_Hall>("UGUI_Hall", true);
    return true;
}

void ABUIManagerDepend::AddNameToABName(const std::string& name, const std::string& assetBundleName) {
    // emplace keeps an existing row, so the first bundle name registered for a page wins.
    nameToAssetBundleNameList.emplace(name, assetBundleName);
}

std::shared_ptr<eng::GameObject> ABUIManagerDepend::TakeTemplate(const std::string& name, bool isMulti) {
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    auto row = nameToAssetBundleNameList.find(name);
    std::string key;
    std::string objectName;
    bool loadedHere = false;
    // A page name that already holds its bundle reuses the key and takes no second reference, so a
    // single DropTemplate is enough.
    if (auto held = ResourceList.find(name); held != ResourceList.end()) {
        key = held->second;
        objectName = isMulti || row == nameToAssetBundleNameList.end() ? name : row->second;
    } else {
        if (row == nameToAssetBundleNameList.end()) {
            eng::Log::warning("OpenUI: " + name + " is not in the page table");
            return nullptr;
        }
        // The two layouts differ in folder and in object name. UGUI_Menu is object UGUI_Menu in
        // multi/ugui_menu, or object ugui_menu in single/ui/ugui_menu.
        if (isMulti) {
            key = ab->LoadAssetBundle(row->second, true, false);
            objectName = name;
        } else {
            key = ab->LoadAssetBundle("ui/" + row->second, false, false);
            objectName = row->second;
        }
        loadedHere = true;
    }
    std::shared_ptr<eng::GameObject> prefab = ab->GetResource<eng::GameObject>(key, objectName);
    // LoadAssetBundle returns a key even when loading failed, so this one test covers both a
    // missing bundle and a missing object.
    if (!prefab) {
        eng::Log::warning("OpenUI: bundle " + key + " holds no template " + objectName);
        // Gives back only a reference taken in this call; one held from before still belongs to
        // the ResourceList entry.
        if (loadedHere) ab->RealeaseByKeyPath(key, true);
        return nullptr;
    }
    // Recorded only on success, so a failed page can be tried again and leaves DropTemplate
    // nothing to release.
    ResourceList[name] = key;
    return prefab;
}

void ABUIManagerDepend::DropTemplate(const std::string& name) {
    auto held = ResourceList.find(name);
    if (held == ResourceList.end()) return;
    // Copied because the erase destroys the string inside the map entry.
    std::string key = held->second;
    ResourceList.erase(held);
    Single<ABManagerDepend>::m_Instance()->RealeaseByKeyPath(key, true);
}

void ABUIManagerDepend::Update(float SecTime) {
    // 1. Finish closings.
    FinishClosings(SecTime);
    // 2. Pages queued by DeleteUI; no callbacks.
    std::set<std::string> queued;
    // Swapping empties DestroyList before any page is removed. A DeleteUI made during a removal
    // then waits for the next frame and does not alter the set being walked.
    queued.swap(DestroyList);
    for (const std::string& name : queued)
        if (Find(name)) Remove(name);
    // 3. Assets that nothing uses any more are freed with their last owner; there is no sweep to ask for.
    // 4. Tick; pages created during this step are first ticked next frame.
    TickPages(SecTime);
}

void ABUIManagerDepend::SetScale(const std::string& name, float scaleRate) {
    if (auto page = Find(name)) Extension::SetLocalScale(page->resource.get(), scaleRate);
}

void ABUIManagerDepend::RealeaseUI(const std::string& strName) {
    // Removes the page within this call, whereas DeleteUI waits for the next Update.
    Remove(strName);
}

void ABUIManagerDepend::DeleteUI(const std::string& name) {
    // Being a set, it holds a name once however often it is queued; a name without a page is
    // dropped by Update.
    DestroyList.insert(name);
}
