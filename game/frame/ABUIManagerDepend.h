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

    using PageManagerCore::OpenUINoActiveLimit;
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
