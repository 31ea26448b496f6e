/*
 * Drives a page through its life one tick at a time. OnEnter sets the state, starts the clip and
 * takes the input lock; Update then polls the animator until the clip has ended, and only then
 * unlocks and runs the callbacks. OnExit starts the exit clip but leaves `state` alone, so
 * Update's exit branch runs only after something else has set Exit. The automatic unlock counts
 * down beside this, whatever the state. The remaining methods scale the page, attach clicks and
 * pass analytics on.
 */
#include "game/frame/UIBase.h"

#include "engine/anim/animator.h"
#include "engine/ui/rect_transform.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/services/SDKManager.h"
#include "game/toolkit/Extension.h"

void UIBase::RunOnce(std::function<void()>& field) {
    if (!field) return;
    std::function<void()> cb = std::move(field);
    // A moved-from std::function may still test as set, so the field is cleared explicitly;
    // without this a second call could run the callback again.
    field = nullptr;
    cb();
}

void UIBase::RunHook(const std::function<void()>& hook) {
    if (!hook) return;
    std::function<void()> cb = hook;
    cb();
}

eng::Animator* UIBase::FindAnimator() const {
    return eng::Animator::usableOn(resource.get());
}

bool UIBase::IsAnimationEnded() const {
    eng::Animator* anim = FindAnimator();
    return !anim || anim->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
}

void UIBase::PlayAnimation(const std::string& stateName, float normalizedTime, bool applySpeed) {
    eng::Animator* anim = FindAnimator();
    animator = anim;
    if (!anim) return;
    if (applySpeed) {
        anim->setEnabled(true);
        anim->Rebind();
        // The field starts at 0, so it has to be set before an enter or exit clip: Update leaves
        // those states only when the clip's normalised time reaches 1.
        anim->speed = animationSpeed;
    } else {
        anim->Rebind();
    }
    anim->Play(stateName, 0, normalizedTime);
}

// Unlike PlayAnimation this neither rebinds nor stores `animator`, and it leaves `state` and the
// lock as they are.
void UIBase::PoseEntered(float dt) {
    eng::Animator* anim = FindAnimator();
    if (!anim) return;
    anim->Play("Enter", 0, 1.0f);
    anim->Update(dt);
}

// Without an animator the clip counts as ended at once, so the lock taken here lasts only until
// the next Update.
void UIBase::OnEnter(const ObjectList& paras) {
    (void)paras;
    state = UIState::Enter;
    PlayAnimation("Enter", 0.0f, true);
    Lock();
}

void UIBase::OnExit(const ObjectList& paras) {
    (void)paras;
    if (!isNeedJumpExitAnimation) PlayAnimation("Exit", 0.0f, true);
    Lock();
}

// A second call does no harm: the reference then gives no object and is only cleared again.
void UIBase::Destroy() {
    if (eng::GameObject* obj = resource.get()) eng::DestroyImmediate(obj);
    resource.reset();
    animator.reset();
}

void UIBase::Update(float SecTime) {
    switch (state) {
        case UIState::Enter:
            OnEnterAnimation(SecTime);
            break;
        case UIState::Run:
            Run(SecTime);
            break;
        case UIState::Exit:
            // OnExitAnition raises isExitAniFinish on one tick and the state moves on at the next.
            // Destroy and DontDestroy have no case here, so a page in either state waits for its
            // owner to act.
            if (isNeedJumpExitAnimation || isExitAniFinish)
                state = isNeedDestroy ? UIState::Destroy : UIState::DontDestroy;
            else
                OnExitAnition(SecTime);
            break;
        default:
            break;
    }
    AutoUnlockUpdate(SecTime);
}

void UIBase::OnEnterAnimation(float SecTime) {
    (void)SecTime;
    if (!IsAnimationEnded()) return;
    // State and lock change before the callbacks run, so whatever a callback sets, such as Exit
    // when it closes the page, is not overwritten afterwards.
    state = UIState::Run;
    UnLock();
    RunHook(EnterFinishCb);
    RunOnce(callBack);
}

void UIBase::OnExitAnition(float SecTime) {
    (void)SecTime;
    if (!IsAnimationEnded()) return;
    isExitAniFinish = true;
    UnLock();
}

void UIBase::AutoUnlockUpdate(float SecTime) {
    if (!AutoUnlockFlag) return;
    // Example: AutoUnlock(0.5) with ticks of 0.2 leaves 0.3, 0.1, then -0.1, so the third tick
    // unlocks.
    LockTime -= SecTime;
    if (LockTime > 0.0f) return;
    UnLock();
    // Cleared before the callback, which may therefore call AutoUnlock again and keep its new
    // countdown.
    AutoUnlockFlag = false;
    RunHook(autoUnlockCallBack);
}

void UIBase::Close(bool isJumpAnimation, bool isDestroy, std::function<void()> callback, float animationSpeed,
                   const ObjectList& paras) {
    Single<ABUIManagerDepend>::m_Instance()->CloseUI("UGUI_" + name, isJumpAnimation, isDestroy, std::move(callback),
                                                     animationSpeed, paras);
}

void UIBase::SetScale(float scaleRate) {
    Extension::SetLocalScale(resource.get(), scaleRate);
}

void UIBase::ScaleToScreen() {
    isScaleToScreen = true;
    const float r = Extension::VerticalScreenGetScaleRate(1080.0f, 1920.0f);
    SetScale(r);
    // The page shrinks about the screen's centre; its own rectangle grows by 1 / r, so that what stands
    // against its edges (the dimmed backdrop, the page's own background) still meets the screen's edges.
    auto* rt = resource ? eng::RectTransform::of(resource->transform()) : nullptr;
    if (!rt || r <= 0.0f) return;
    // Example: r = 0.8 gives half = 0.625 and anchors from -0.125 to 1.125, which is 1.25 times
    // the parent; scaled by 0.8 that is exactly the parent's size again.
    const float half = 0.5f / r;
    rt->setAnchorMin({0.5f - half, 0.5f - half});
    rt->setAnchorMax({0.5f + half, 0.5f + half});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({0.0f, 0.0f});
    rt->setAnchoredPosition({0.0f, 0.0f});
}

void UIBase::OnScreenResize() {
    if (isScaleToScreen) ScaleToScreen();
}

void UIBase::AttachClick(const std::string& path, std::function<void()> onClick) {
    eng::Transform* t = Extension::ExtFindChild(resource.get(), path);
    if (!t) return;
    // The lambda does not check the page itself; the member-function overload adds that check
    // through its weak pointer. onClick must not be empty, since it is called untested.
    Extension::AttachUGUIOnClick(t->gameObject(), [onClick = std::move(onClick)](eng::GameObject*) { onClick(); });
}

void UIBase::gameAnalyticsEvent(const ObjectList& paras) {
    // The labels as texts: pages pass texts and numbers.
    std::vector<std::string> labels;
    // any_cast matches exact types only, so other values are dropped and later labels move up: a
    // std::string "a", the float 2.5f and the int 7 give "a" and "7".
    for (const std::any& a : paras) {
        if (const auto* s = std::any_cast<std::string>(&a)) labels.push_back(*s);
        else if (const auto* c = std::any_cast<const char*>(&a)) labels.emplace_back(*c);
        else if (const auto* i = std::any_cast<int>(&a)) labels.push_back(std::to_string(*i));
    }
    SDKManager::m_Instance()->gameAnalyticsEvent(labels);
}

void UIBase::gameAnalyticsButton(const std::string& ButtonName) {
    SDKManager::m_Instance()->gameAnalyticsButton(gameanalyticsName, ButtonName);
}
