#pragma once
// What the page managers share: pages made from a template under "Canvas/UI", opened, found, closed,
// raised, lowered, shown without opening, and ticked; each manager says where templates come from and
// how it poses and hides a page. Main thread only.
//
// Pages live in std::shared_ptr (see UIBase.h). The per-frame sweep walks copies of the page names and
// looks each page up again, holding it while its callbacks run, so callbacks may open, close or release
// any page, their own included.
//
// A closing completes exactly once: CloseUI is ignored while a page is closing (Exit) and while it waits
// to be hidden or destroyed by the next tick.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "game/frame/UIBase.h"

class PageManagerCore {
public:
    // In creation order, which is the order of the tick.
    std::vector<std::pair<std::string, std::shared_ptr<UIBase>>> InstanceList;
    std::vector<std::string> VirtualUI;

    // The existing page (hidden ones too) as T, or null.
    template <class T>
    std::shared_ptr<T> GetUI(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(Find(name));
    }
    std::shared_ptr<UIBase> Find(const std::string& name) const;

    // The page as T, or null when it is of another class (or could not be made).
    template <class T>
    std::shared_ptr<T> OpenUI(const std::string& name, bool isJumpEnter, std::function<void()> cb, float animationSpeed,
                              bool isMulti, const ObjectList& paras = {}) {
        return std::dynamic_pointer_cast<T>(
            Open(name, isJumpEnter, std::move(cb), animationSpeed, isMulti, paras, false, Maker<T>()));
    }

    void CloseUI(const std::string& name, bool isJumpAnimation, bool isDestroy, std::function<void()> callback,
                 float animationSpeed, const ObjectList& paras = {});
    void LockUI(const std::string& name);
    void UnLockUI(const std::string& name);
    void PushUp(const std::string& name);
    void PushDown(const std::string& name);
    void virtualOpenUI(const std::string& name, const ObjectList& paras = {});
    void virtualCloseUI(const std::string& name);
    void OnApplicationPause(bool isPause);
    // Every page made, shown or hidden, lays itself out again for the screen's new size.
    void OnScreenResize();
    void OnApplicationFocus(bool isFocus);
    void OpenWait() {}
    void CloseWait() {}
    void Clear() {}

protected:
    // How a manager poses and hides its pages.
    struct Rules {
        // The animator is rebound before a page is posed at the end of "Enter" (opening without
        // animation, virtualOpenUI).
        bool rebindForEnterPose = true;
        // A page closed without destroying is posed at the end of "Enter" before it is hidden.
        bool poseWhenHidden = true;
        // A page closed without destroying is hidden before its callbacks run (else after them).
        bool hideBeforeCallbacks = true;
    };
    explicit PageManagerCore(Rules rules) : rules_(rules) {}
    ~PageManagerCore() = default;

    using PageMaker = std::function<std::shared_ptr<UIBase>()>;
    template <class T>
    static PageMaker Maker() {
        static_assert(std::is_base_of_v<UIBase, T>);
        return [] { return std::static_pointer_cast<UIBase>(std::make_shared<T>()); };
    }

    // The template of page `name`, loaded and recorded for the page; null (logged) when there is none,
    // leaving nothing recorded.
    virtual std::shared_ptr<eng::GameObject> TakeTemplate(const std::string& name, bool isMulti) = 0;
    // Gives back what TakeTemplate took for the page.
    virtual void DropTemplate(const std::string& name) = 0;

    // As OpenUI, but an open page is entered again.
    template <class T>
    std::shared_ptr<T> OpenUINoActiveLimit(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                           float animationSpeed, bool isMulti, const ObjectList& paras = {}) {
        return std::dynamic_pointer_cast<T>(
            Open(name, isJumpEnter, std::move(cb), animationSpeed, isMulti, paras, true, Maker<T>()));
    }

    void ClearPages();
    std::shared_ptr<UIBase> Open(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                 float animationSpeed, bool isMulti, const ObjectList& paras, bool noActiveLimit,
                                 const PageMaker& make);
    // Creates the page hidden.
    void Preload(const std::string& name, bool isMulti, const PageMaker& make) {
        Create(name, isMulti, make(), 0.0f, true);
    }
    bool CheckIsActive(const std::string& name) const;
    // Completes the closings whose exit has ended: destroys or hides the page, with its callbacks.
    void FinishClosings(float SecTime);
    // Ticks the open pages; pages created meanwhile are first ticked next frame.
    void TickPages(float SecTime);
    // Destroys the page's object, drops it and gives back its template; no callbacks.
    void Remove(const std::string& name);

private:
    std::shared_ptr<UIBase> Create(const std::string& name, bool isMulti, std::shared_ptr<UIBase> page,
                                   float animationSpeed, bool preload);
    void Enter(const std::shared_ptr<UIBase>& page, bool isJumpEnter, std::function<void()> cb,
               const ObjectList& paras);
    void PoseAtEnterEnd(UIBase& page);
    bool IsVirtual(const std::string& name) const;
    void DropVirtual(const std::string& name);
    std::vector<std::string> Names() const;

    Rules rules_;
};
