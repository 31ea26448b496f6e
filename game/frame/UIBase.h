#pragma once
// The base of every page: a plain object (not a component) that drives one page object made from the
// page's template under "Canvas/UI". The page manager creates it, ticks it and calls its virtual
// operations; the page holds its state, its input lock with an optional automatic unlock, its enter
// and exit animations and the callbacks that run when they end.
//
// Pages are owned by the page manager through std::shared_ptr; whoever keeps a page keeps it that way
// too, so a callback that closes or releases a page cannot leave a dangling one (its object is gone,
// `resource` reads as null, the page itself stays valid).
//
// The opener's or closer's `callBack` is taken out of its field before it runs, so a callback that
// reopens or closes its own page (and so sets the field anew) neither destroys itself while running nor
// runs twice. The page's own hooks stay set and run as copies.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "game/frame/ObjectList.h"

namespace eng {
class Animator;
}

class UIBase : public std::enable_shared_from_this<UIBase> {
public:
    enum class UIState : int32_t { None = 0, Enter = 1, Run = 2, Exit = 3, Destroy = 4, DontDestroy = 5 };

    UIBase() = default;
    virtual ~UIBase() = default;
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;

    eng::Ref<eng::GameObject> resource;
    eng::Ref<eng::Animator> animator;
    bool isNeedJumpEnterAniamtion = false;
    bool isNeedJumpExitAnimation = false;
    bool isNeedDestroy = false;
    bool isExitAniFinish = false;
    UIState state = UIState::None;
    std::function<void()> callBack;
    bool isLock = false;
    float animationSpeed = 0.0f;
    std::string name;
    std::string gameanalyticsName;
    std::function<void()> EnterFinishCb;
    std::function<void()> ExitFinishCb;
    int32_t AllLockCount = 3;
    int32_t CurLockCount = 0;
    float LockTime = 0.0f;
    bool AutoUnlockFlag = false;
    std::function<void()> autoUnlockCallBack;
    bool isScaleToScreen = false;

    // Once, right after the page object is made: find children, attach handlers.
    virtual void Init() {}
    // Each opening with the enter animation; pages call the base first.
    virtual void OnEnter(const ObjectList& paras);
    virtual void OnExit(const ObjectList& paras);
    // Called instead of OnEnter when a page is opened without its enter animation.
    virtual void virtualEnter(const ObjectList& paras) { (void)paras; }
    virtual void Destroy();
    virtual void Update(float SecTime);
    virtual void OnEnterAnimation(float SecTime);
    // The base drops the page out of the tick; pages with per-frame work override it.
    virtual void Run(float SecTime) {
        (void)SecTime;
        state = UIState::None;
    }
    virtual void OnExitAnition(float SecTime);
    virtual void OnApplicationPause(bool isPause) { (void)isPause; }
    virtual void OnApplicationFocus(bool isFocus) { (void)isFocus; }

    void Lock() {
        isLock = true;
        CurLockCount = 0;
    }
    void UnLock() {
        isLock = false;
        CurLockCount = 0;
    }
    bool CheckIsLock() const { return isLock; }
    // Arms the automatic unlock; it does not lock.
    void AutoUnlock(float time) {
        AutoUnlockFlag = true;
        LockTime = time;
    }
    void CancelAutoUnlock() { AutoUnlockFlag = false; }
    void AutoUnlockUpdate(float SecTime);

    // Closes this page through the page manager, under the page name "UGUI_" + name.
    void Close(bool isJumpAnimation, bool isDestroy, std::function<void()> callback, float animationSpeed,
               const ObjectList& paras = {});
    void SetScale(float scaleRate);
    // Scales the page by Extension::VerticalScreenGetScaleRate(1080, 1920), now and after every resize.
    void ScaleToScreen();
    // The screen changed size (a desktop window was resized): the page lays out again whatever it laid
    // out for the screen it was built on. Every page made gets it, shown or hidden.
    virtual void OnScreenResize();
    // A click on the page object's child at `path` (nothing when there is none) runs the handler while the
    // page still lives.
    void AttachClick(const std::string& path, std::function<void()> onClick);
    template <class Page>
    void AttachClick(const std::string& path, void (Page::*handler)()) {
        std::weak_ptr<UIBase> weak = weak_from_this();
        AttachClick(path, [weak, handler] {
            if (auto page = std::static_pointer_cast<Page>(weak.lock())) ((*page).*handler)();
        });
    }
    void OpenBtnSound() {}
    void OpenInvalidSound() {}
    void gameAnalyticsEvent(const ObjectList& paras);
    void gameAnalyticsButton(const std::string& ButtonName);

    // The page object's animator: the animation has ended when there is none, or when the current state
    // of layer 0 has reached normalised time 1. Asked anew on every tick.
    eng::Animator* FindAnimator() const;
    bool IsAnimationEnded() const;
    // Plays a layer-0 state of the page object's animator (if any) at a normalised time, after a rebind;
    // applySpeed (the enter and exit animations) also enables it and sets its speed to animationSpeed.
    void PlayAnimation(const std::string& stateName, float normalizedTime, bool applySpeed);
    // Poses the animator at the end of "Enter" and advances it by dt (a hidden page waits entered).
    void PoseEntered(float dt);

    // Runs a callback taken out of its field first; runs a copy of a hook that stays set.
    static void RunOnce(std::function<void()>& field);
    static void RunHook(const std::function<void()>& hook);
};
