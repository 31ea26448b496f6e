#pragma once
// The page manager: creates pages from their bundles ("multi/" + page name in lower case, template
// object named as the page) under "Canvas/UI", opens, finds, closes, raises, lowers, ticks and destroys
// them. Main thread only.
//
// Pages live in std::shared_ptr (see UIBase.h). The per-frame sweep walks copies of the page names and
// looks each page up again, holding it while its callbacks run, so callbacks may open, close, delete or
// release any page, their own included.
//
// A closing completes exactly once: CloseUI is ignored while a page is closing (Exit) and while it waits
// to be hidden or destroyed by the next tick.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/frame/BaseManager.h"
#include "game/frame/UIBase.h"

class ABUIManagerDepend : public BaseManager<ABUIManagerDepend> {
public:
    ABUIManagerDepend() = default;

    std::map<std::string, std::string> nameToAssetBundleNameList;
    std::map<std::string, std::string> ResourceList;
    // In creation order, which is the order of the tick.
    std::vector<std::pair<std::string, std::shared_ptr<UIBase>>> InstanceList;
    std::vector<std::string> VirtualUI;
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
        Create(name, isMulti, Maker<T>()(), 0.0f, true);
    }
    // The existing page (hidden ones too) as T, or null.
    template <class T>
    std::shared_ptr<T> GetUI(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(Find(name));
    }
    std::shared_ptr<UIBase> Find(const std::string& name) const;

    bool CheckIsActive(const std::string& name) const;
    void CloseUI(const std::string& name, bool isJumpAnimation, bool isDestroy, std::function<void()> callback,
                 float animationSpeed, const ObjectList& paras = {});
    void Update(float SecTime) override;
    void LockUI(const std::string& name);
    void UnLockUI(const std::string& name);
    void PushUp(const std::string& name);
    void PushDown(const std::string& name);
    void SetScale(const std::string& name, float scaleRate);
    void RealeaseUI(const std::string& strName);
    void DeleteUI(const std::string& name);
    void virtualOpenUI(const std::string& name, const ObjectList& paras = {});
    void virtualCloseUI(const std::string& name);
    void OnApplicationPause(bool isPause);
    void OnApplicationFocus(bool isFocus);
    void OpenWait() {}
    void CloseWait() {}
    void Clear() {}

private:
    using PageMaker = std::function<std::shared_ptr<UIBase>()>;
    template <class T>
    static PageMaker Maker() {
        static_assert(std::is_base_of_v<UIBase, T>);
        return [] { return std::static_pointer_cast<UIBase>(std::make_shared<T>()); };
    }

    std::shared_ptr<UIBase> Open(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                 float animationSpeed, bool isMulti, const ObjectList& paras, bool noActiveLimit,
                                 const PageMaker& make);
    std::shared_ptr<UIBase> Create(const std::string& name, bool isMulti, std::shared_ptr<UIBase> page,
                                   float animationSpeed, bool preload);
    void Enter(const std::shared_ptr<UIBase>& page, bool isJumpEnter, std::function<void()> cb,
               const ObjectList& paras);
    // Destroys the page's object, drops it and releases its bundle; no callbacks.
    void Remove(const std::string& name);
    bool IsVirtual(const std::string& name) const;
    void DropVirtual(const std::string& name);
    std::vector<std::string> Names() const;
    std::vector<std::pair<std::string, std::shared_ptr<UIBase>>> Snapshot() const;
};
