/*
 * Takes pages from template to removal. Open finds or creates a page and enters it; CloseUI only
 * starts the exit, and FinishClosings completes it once the page's state reads Destroy or
 * DontDestroy. InstanceList is searched by name, and VirtualUI names the pages shown without being
 * opened, which ticks, pause and focus pass over. Since page callbacks may change both lists, the
 * sweeps walk copies and look each page up again before touching it.
 */
#include "game/frame/PageManagerCore.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/CoroutineHelper.h"
#include "game/toolkit/Extension.h"

namespace {

// Made the last sibling when created and when opened again, so it draws over the other pages.
const char* const kLoadingPage = "UGUI_Loading";

bool IsActive(const std::shared_ptr<UIBase>& page) {
    eng::GameObject* obj = page ? page->resource.get() : nullptr;
    return obj && obj->activeSelf();
}

}  // namespace

// Only forgets the pages: Destroy, DropTemplate and the closing callbacks are not called.
void PageManagerCore::ClearPages() {
    InstanceList.clear();
    VirtualUI.clear();
}

std::shared_ptr<UIBase> PageManagerCore::Find(const std::string& name) const {
    for (const auto& [n, page] : InstanceList)
        if (n == name) return page;
    return nullptr;
}

std::vector<std::string> PageManagerCore::Names() const {
    std::vector<std::string> names;
    names.reserve(InstanceList.size());
    for (const auto& entry : InstanceList)
        names.push_back(entry.first);
    return names;
}

bool PageManagerCore::IsVirtual(const std::string& name) const {
    return std::find(VirtualUI.begin(), VirtualUI.end(), name) != VirtualUI.end();
}

void PageManagerCore::DropVirtual(const std::string& name) {
    VirtualUI.erase(std::remove(VirtualUI.begin(), VirtualUI.end(), name), VirtualUI.end());
}

void PageManagerCore::PoseAtEnterEnd(UIBase& page) {
    if (rules_.rebindForEnterPose) {
        page.PlayAnimation("Enter", 1.0f, false);
        return;
    }
    // Without the rebind, the animator is looked up, stored on the page and set straight to
    // normalized time 1, the end of "Enter".
    eng::Animator* anim = page.FindAnimator();
    page.animator = anim;
    if (anim) anim->Play("Enter", 0, 1.0f);
}

std::shared_ptr<UIBase> PageManagerCore::Create(const std::string& name, bool isMulti, std::shared_ptr<UIBase> page,
                                                float animationSpeed, bool preload) {
    std::shared_ptr<eng::GameObject> prefab = TakeTemplate(name, isMulti);
    if (!prefab) return nullptr;
    eng::GameObject* canvasUI = eng::GameObject::Find("Canvas/UI");
    if (!canvasUI) eng::Log::warning("OpenUI: no Canvas/UI for " + name);
    eng::GameObject* obj = eng::GameObject::Instantiate(prefab.get(), canvasUI, false);
    if (!obj) {
        eng::Log::warning("OpenUI: the template of " + name + " could not be copied");
        // TakeTemplate has already recorded the template, and with no page listed no later Remove
        // would give it back.
        DropTemplate(name);
        return nullptr;
    }
    obj->SetActive(true);
    Extension::NormalLize(obj);
    if (auto* rt = eng::RectTransform::of(obj->transform())) {
        // Zero offsets put the corners on the anchors, so a page with stretched anchors fills its
        // parent.
        rt->setOffsetMin({0.0f, 0.0f});
        rt->setOffsetMax({0.0f, 0.0f});
    }
    page->resource = obj;
    page->name = Extension::getSubStringBeginWithChar(name, '_');
    page->animationSpeed = preload ? 0.0f : animationSpeed;
    if (name == kLoadingPage) obj->transform()->SetAsLastSibling();

    // An opened page is listed before Init, so Init can find it by name. A preloaded one is listed
    // only after Init, once it is hidden.
    if (!preload) {
        InstanceList.emplace_back(name, page);
        page->Init();
    } else {
        page->Init();
        if (eng::GameObject* o = page->resource.get()) o->SetActive(false);
        InstanceList.emplace_back(name, page);
    }
    return page;
}

void PageManagerCore::Enter(const std::shared_ptr<UIBase>& page, bool isJumpEnter, std::function<void()> cb,
                            const ObjectList& paras) {
    // With animation, the callback is stored on the page and Enter returns; without, the page goes
    // straight to Run and both callbacks run before this call ends.
    if (!isJumpEnter) {
        page->OnEnter(paras);
        page->state = UIBase::UIState::Enter;
        page->callBack = std::move(cb);
        return;
    }
    page->virtualEnter(paras);
    page->state = UIBase::UIState::Run;
    page->UnLock();
    UIBase::RunHook(page->EnterFinishCb);
    if (cb) cb();
    PoseAtEnterEnd(*page);
    // A weak pointer, so the delayed call does not keep a removed page alive.
    std::weak_ptr<UIBase> weak = page;
    CoroutineHelper::Instance()->DelayRunByFrame(1, [weak] {
        // Not over the exit animation of a closing that began in the meantime.
        auto p = weak.lock();
        if (!p || p->state == UIBase::UIState::Exit || p->state == UIBase::UIState::Destroy ||
            p->state == UIBase::UIState::DontDestroy)
            return;
        p->PlayAnimation("Update", 0.0f, false);
    });
}

std::shared_ptr<UIBase> PageManagerCore::Open(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                              float animationSpeed, bool isMulti, const ObjectList& paras,
                                              bool noActiveLimit, const PageMaker& make) {
    std::shared_ptr<UIBase> page = Find(name);
    if (page && !page->resource) {
        // Its object went away behind our back: make the page anew.
        Remove(name);
        page = nullptr;
    }
    if (page) {
        // A page that is already active and not virtual is returned untouched: cb is not called
        // and paras are not passed on. Hidden and virtual pages, or any page with noActiveLimit,
        // are entered again.
        if (noActiveLimit || !page->resource->activeSelf() || IsVirtual(name)) {
            page->resource->SetActive(true);
            page->animationSpeed = animationSpeed;
            page->isNeedJumpEnterAniamtion = isJumpEnter;
            Enter(page, isJumpEnter, std::move(cb), paras);
            // The resource is tested again because callbacks run by Enter may have removed the
            // page.
            if (name == kLoadingPage && page->resource) page->resource->transform()->SetAsLastSibling();
            DropVirtual(name);
        }
        return page;
    }
    page = Create(name, isMulti, make(), animationSpeed, false);
    if (!page) return nullptr;
    page->isNeedJumpEnterAniamtion = isJumpEnter;
    Enter(page, isJumpEnter, std::move(cb), paras);
    // Once opened for real, the page must leave VirtualUI, or TickPages would keep skipping it.
    DropVirtual(name);
    return page;
}

bool PageManagerCore::CheckIsActive(const std::string& name) const {
    return IsActive(Find(name));
}

void PageManagerCore::CloseUI(const std::string& name, bool isJumpAnimation, bool isDestroy,
                              std::function<void()> callback, float animationSpeed, const ObjectList& paras) {
    std::shared_ptr<UIBase> page = Find(name);
    if (!page) return;
    // Already closing, or closed and waiting for the next tick to hide or destroy it: the first closing
    // keeps its flags and its callback.
    if (page->state == UIBase::UIState::Exit || page->state == UIBase::UIState::Destroy ||
        (page->state == UIBase::UIState::DontDestroy && IsActive(page)))
        return;
    page->isExitAniFinish = false;
    page->callBack = std::move(callback);
    page->isNeedDestroy = isDestroy;
    page->isNeedJumpExitAnimation = isJumpAnimation;
    // Set before OnExit, so a CloseUI for this page made from inside OnExit meets the check above
    // and returns.
    page->state = UIBase::UIState::Exit;
    page->animationSpeed = animationSpeed;
    page->OnExit(paras);
    page->Lock();
}

// The name is still used after the erase, so it must not refer to the key inside InstanceList. The
// sweeps pass the key of their own copy.
void PageManagerCore::Remove(const std::string& name) {
    std::shared_ptr<UIBase> page = Find(name);
    if (!page) return;
    page->Destroy();
    InstanceList.erase(std::remove_if(InstanceList.begin(), InstanceList.end(),
                                      [&](const auto& entry) { return entry.second == page; }),
                       InstanceList.end());
    DropTemplate(name);
    DropVirtual(name);
}

void PageManagerCore::FinishClosings(float SecTime) {
    // A page removed (or made anew under its name) meanwhile is skipped.
    for (const auto& [name, page] : std::vector(InstanceList)) {
        // The activity test also keeps a kept page from finishing twice: its state stays
        // DontDestroy after hiding, but being inactive it is skipped on later ticks.
        if (Find(name) != page || !IsActive(page)) continue;
        if (page->state == UIBase::UIState::Destroy) {
            UIBase::RunHook(page->ExitFinishCb);
            UIBase::RunOnce(page->callBack);
            // A callback may have released the page (or made a new one of that name) already.
            if (Find(name) == page) Remove(name);
        } else if (page->state == UIBase::UIState::DontDestroy) {
            if (rules_.poseWhenHidden) page->PoseEntered(SecTime);
            // Hidden first, a page can be reopened by its own callbacks and stay visible.
            if (rules_.hideBeforeCallbacks) {
                page->resource->SetActive(false);
                page->isExitAniFinish = false;
            }
            UIBase::RunHook(page->ExitFinishCb);
            UIBase::RunOnce(page->callBack);
            if (!rules_.hideBeforeCallbacks) {
                page->isExitAniFinish = false;
                // The object is fetched again because the callbacks may have removed the page.
                if (eng::GameObject* obj = page->resource.get()) obj->SetActive(false);
            }
        }
    }
}

void PageManagerCore::TickPages(float SecTime) {
    for (const auto& [name, page] : std::vector(InstanceList)) {
        // State None keeps out a page that is active but was not entered. The copied list holds
        // each page through its Update, even if that Update removes it.
        if (Find(name) != page || !IsActive(page) || page->state == UIBase::UIState::None || IsVirtual(name)) continue;
        page->Update(SecTime);
    }
}

void PageManagerCore::LockUI(const std::string& name) {
    if (auto page = Find(name)) page->Lock();
}

void PageManagerCore::UnLockUI(const std::string& name) {
    if (auto page = Find(name)) page->UnLock();
}

void PageManagerCore::PushUp(const std::string& name) {
    if (auto page = Find(name); page && page->resource) page->resource->transform()->SetAsLastSibling();
}

void PageManagerCore::PushDown(const std::string& name) {
    if (auto page = Find(name); page && page->resource) page->resource->transform()->SetAsFirstSibling();
}

void PageManagerCore::virtualOpenUI(const std::string& name, const ObjectList& paras) {
    std::shared_ptr<UIBase> page = Find(name);
    if (!page || !page->resource) return;
    page->resource->SetActive(true);
    // None takes the page out of TickPages and drops a closing in progress, since FinishClosings
    // acts only on Destroy and DontDestroy.
    page->state = UIBase::UIState::None;
    page->virtualEnter(paras);
    page->Lock();
    PoseAtEnterEnd(*page);
    if (!IsVirtual(name)) VirtualUI.push_back(name);
}

// Hides at once, with no exit animation, state change or callbacks.
void PageManagerCore::virtualCloseUI(const std::string& name) {
    std::shared_ptr<UIBase> page = Find(name);
    if (!page) return;
    if (page->resource) page->resource->SetActive(false);
    page->UnLock();
    DropVirtual(name);
}

void PageManagerCore::OnScreenResize() {
    for (const auto& [name, page] : std::vector(InstanceList))
        if (Find(name) == page && page->resource) page->OnScreenResize();
}

void PageManagerCore::OnApplicationPause(bool isPause) {
    // Looks up by name alone, so a page remade under its name during the pass still gets the call,
    // whereas the sweeps that compare pointers skip it.
    for (const std::string& name : Names()) {
        std::shared_ptr<UIBase> page = Find(name);
        if (IsActive(page) && !IsVirtual(name)) page->OnApplicationPause(isPause);
    }
}

void PageManagerCore::OnApplicationFocus(bool isFocus) {
    for (const std::string& name : Names()) {
        std::shared_ptr<UIBase> page = Find(name);
        if (IsActive(page) && !IsVirtual(name)) page->OnApplicationFocus(isFocus);
    }
}
