#pragma once
// The page manager: creates pages from their bundles ("multi/" + page name in lower case, template
// object named as the page) under "Canvas/UI", opens, finds, closes, raises, lowers, ticks and destroys
// them (the page rules are PageManagerCore's). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "game/frame/BaseManager.h"
#include "game/frame/PageManagerCore.h"

class ABUIManagerDepend : public BaseManager<ABUIManagerDepend>, public PageManagerCore {
public:
    ABUIManagerDepend() : PageManagerCore(Rules{}) {}

    std::map<std::string, std::string> nameToAssetBundleNameList;
    std::map<std::string, std::string> ResourceList;
    std::set<std::string> DestroyList;

    bool Init(const ObjectList& pParas) override;
    void AddNameToABName(const std::string& name, const std::string& assetBundleName);

    // The page as T, or null when it is of another class (or could not be made).
    template <class T>
    std::shared_ptr<T> OpenUI(const std::string& name, bool isJumpEnter, std::function<void()> cb, float animationSpeed,
                              bool isMulti, const ObjectList& paras = {}) {
        return std::dynamic_pointer_cast<T>(
            Open(name, isJumpEnter, std::move(cb), animationSpeed, isMulti, paras, false, Maker<T>()));
    }
    // As OpenUI, but an open page is entered again.
    template <class T>
    std::shared_ptr<T> OpenUINoActiveLimit(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                           float animationSpeed, bool isMulti, const ObjectList& paras = {}) {
        return std::dynamic_pointer_cast<T>(
            Open(name, isJumpEnter, std::move(cb), animationSpeed, isMulti, paras, true, Maker<T>()));
    }
    // Creates the page hidden, once.
    template <class T>
    void PreLoad(const std::string& name, bool isMulti) {
        if (ResourceList.count(name)) return;
        Preload(name, isMulti, Maker<T>());
    }
    using PageManagerCore::CheckIsActive;

    void Update(float SecTime) override;
    void SetScale(const std::string& name, float scaleRate);
    void RealeaseUI(const std::string& strName);
    void DeleteUI(const std::string& name);

protected:
    std::shared_ptr<eng::GameObject> TakeTemplate(const std::string& name, bool isMulti) override;
    void DropTemplate(const std::string& name) override;
};
