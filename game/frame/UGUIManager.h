#pragma once
// The earlier page managers, on the page rules of PageManagerCore. Nothing at start-up uses them; a
// caller runs Init and ticks Update every frame. Both pose a page at the end of "Enter" without a rebind
// and hide a closed page without posing it. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/frame/BaseManager.h"
#include "game/frame/PageManagerCore.h"

// Page templates from the built-in resources folder, "UGUI/" + page name, kept for later creations
// until the page is destroyed. A closed page is hidden after its callbacks.
class UGUIManager : public BaseManager<UGUIManager>, public PageManagerCore {
public:
    UGUIManager() : PageManagerCore(Rules{false, false, false}) {}

    std::map<std::string, std::shared_ptr<eng::GameObject>> ResourceList;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    template <class T>
    std::shared_ptr<T> OpenUI(const std::string& name, bool isJumpEnter, std::function<void()> cb, float animationSpeed,
                              const ObjectList& paras = {}) {
        return std::dynamic_pointer_cast<T>(
            Open(name, isJumpEnter, std::move(cb), animationSpeed, true, paras, false, Maker<T>()));
    }
    template <class T>
    void PreLoad(const std::string& name) {
        if (Find(name)) return;
        Preload(name, true, Maker<T>());
    }

protected:
    std::shared_ptr<eng::GameObject> TakeTemplate(const std::string& name, bool isMulti) override;
    void DropTemplate(const std::string& name) override;
};

// Page templates from bundles of the earlier bundle loader, kept under the page name, with a page table
// of its own. A closed page is hidden before its callbacks.
class ABUIManager : public BaseManager<ABUIManager>, public PageManagerCore {
public:
    ABUIManager() : PageManagerCore(Rules{false, false, true}) {}

    std::map<std::string, std::string> nameToAssetBundleNameList;
    std::map<std::string, std::string> ResourceList;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;
    void AddNameToABName(const std::string& name, const std::string& assetBundleName);

    using PageManagerCore::OpenUINoActiveLimit;
    template <class T>
    void PreLoad(const std::string& name, bool isMulti) {
        if (ResourceList.count(name)) return;
        Preload(name, isMulti, Maker<T>());
    }
    using PageManagerCore::CheckIsActive;

protected:
    std::shared_ptr<eng::GameObject> TakeTemplate(const std::string& name, bool isMulti) override;
    void DropTemplate(const std::string& name) override;
};
