#include "game/frame/ABUIManagerDepend.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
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

const char* const kLoadingPage = "UGUI_Loading";

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsActive(const std::shared_ptr<UIBase>& page) {
    eng::GameObject* obj = page ? page->resource.get() : nullptr;
    return obj && obj->activeSelf();
}

}  // namespace

bool ABUIManagerDepend::Init(const ObjectList& pParas) {
    nameToAssetBundleNameList.clear();
    ResourceList.clear();
    InstanceList.clear();
    DestroyList.clear();
    for (const char* page : kPageTable)
        AddNameToABName(page, Lower(page));
    VirtualUI.clear();
    BaseManager<ABUIManagerDepend>::Init(pParas);
    // The older gallery is made once, hidden: the coin and menu pages use its coin counter.
    PreLoad<UGUI_Hall>("UGUI_Hall", true);
    return true;
}

void ABUIManagerDepend::AddNameToABName(const std::string& name, const std::string& assetBundleName) {
    nameToAssetBundleNameList.emplace(name, assetBundleName);
}

std::shared_ptr<UIBase> ABUIManagerDepend::Find(const std::string& name) const {
    for (const auto& [n, page] : InstanceList)
        if (n == name) return page;
    return nullptr;
}

std::vector<std::string> ABUIManagerDepend::Names() const {
    std::vector<std::string> names;
    names.reserve(InstanceList.size());
    for (const auto& entry : InstanceList)
        names.push_back(entry.first);
    return names;
}

// The sweep walks a copy, so callbacks may change the list; each entry holds its page while it runs.
std::vector<std::pair<std::string, std::shared_ptr<UIBase>>> ABUIManagerDepend::Snapshot() const {
    return InstanceList;
}

bool ABUIManagerDepend::IsVirtual(const std::string& name) const {
    return std::find(VirtualUI.begin(), VirtualUI.end(), name) != VirtualUI.end();
}

void ABUIManagerDepend::DropVirtual(const std::string& name) {
    VirtualUI.erase(std::remove(VirtualUI.begin(), VirtualUI.end(), name), VirtualUI.end());
}

std::shared_ptr<UIBase> ABUIManagerDepend::Create(const std::string& name, bool isMulti, std::shared_ptr<UIBase> page,
                                                  float animationSpeed, bool preload) {
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    auto row = nameToAssetBundleNameList.find(name);
    std::string key;
    std::string objectName;
    bool loadedHere = false;
    if (auto held = ResourceList.find(name); held != ResourceList.end()) {
        key = held->second;
        objectName = isMulti || row == nameToAssetBundleNameList.end() ? name : row->second;
    } else {
        if (row == nameToAssetBundleNameList.end()) {
            eng::Log::warning("OpenUI: " + name + " is not in the page table");
            return nullptr;
        }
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
    if (!prefab) {
        eng::Log::warning("OpenUI: bundle " + key + " holds no template " + objectName);
        if (loadedHere) ab->RealeaseByKeyPath(key, true);
        return nullptr;
    }
    eng::GameObject* canvasUI = eng::GameObject::Find("Canvas/UI");
    if (!canvasUI) eng::Log::warning("OpenUI: no Canvas/UI for " + name);
    eng::GameObject* obj = eng::GameObject::Instantiate(prefab.get(), canvasUI, false);
    if (!obj) {
        eng::Log::warning("OpenUI: the template of " + name + " could not be copied");
        if (loadedHere) ab->RealeaseByKeyPath(key, true);
        return nullptr;
    }
    ResourceList[name] = key;
    obj->SetActive(true);
    Extension::NormalLize(obj);
    if (auto* rt = dynamic_cast<eng::RectTransform*>(obj->transform())) {
        rt->setOffsetMin({0.0f, 0.0f});
        rt->setOffsetMax({0.0f, 0.0f});
    }
    page->resource = obj;
    page->name = Extension::getSubStringBeginWithChar(name, '_');
    page->animationSpeed = preload ? 0.0f : animationSpeed;
    if (name == kLoadingPage) obj->transform()->SetAsLastSibling();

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

void ABUIManagerDepend::Enter(const std::shared_ptr<UIBase>& page, bool isJumpEnter, std::function<void()> cb,
                              const ObjectList& paras) {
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
    page->PlayAnimation("Enter", 1.0f, false);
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

std::shared_ptr<UIBase> ABUIManagerDepend::Open(const std::string& name, bool isJumpEnter, std::function<void()> cb,
                                                float animationSpeed, bool isMulti, const ObjectList& paras,
                                                bool noActiveLimit, const PageMaker& make) {
    std::shared_ptr<UIBase> page = Find(name);
    if (page && !page->resource) {
        // Its object went away behind our back: make the page anew.
        Remove(name);
        page = nullptr;
    }
    if (page) {
        if (noActiveLimit || !page->resource->activeSelf() || IsVirtual(name)) {
            page->resource->SetActive(true);
            page->animationSpeed = animationSpeed;
            page->isNeedJumpEnterAniamtion = isJumpEnter;
            Enter(page, isJumpEnter, std::move(cb), paras);
            if (name == kLoadingPage && page->resource) page->resource->transform()->SetAsLastSibling();
            DropVirtual(name);
        }
        return page;
    }
    page = Create(name, isMulti, make(), animationSpeed, false);
    if (!page) return nullptr;
    page->isNeedJumpEnterAniamtion = isJumpEnter;
    Enter(page, isJumpEnter, std::move(cb), paras);
    DropVirtual(name);
    return page;
}

bool ABUIManagerDepend::CheckIsActive(const std::string& name) const {
    return IsActive(Find(name));
}

void ABUIManagerDepend::CloseUI(const std::string& name, bool isJumpAnimation, bool isDestroy,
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
    page->state = UIBase::UIState::Exit;
    page->animationSpeed = animationSpeed;
    page->OnExit(paras);
    page->Lock();
}

void ABUIManagerDepend::Remove(const std::string& name) {
    std::shared_ptr<UIBase> page = Find(name);
    if (!page) return;
    page->Destroy();
    InstanceList.erase(std::remove_if(InstanceList.begin(), InstanceList.end(),
                                      [&](const auto& entry) { return entry.second == page; }),
                       InstanceList.end());
    if (auto held = ResourceList.find(name); held != ResourceList.end()) {
        std::string key = held->second;
        ResourceList.erase(held);
        Single<ABManagerDepend>::m_Instance()->RealeaseByKeyPath(key, true);
    }
    DropVirtual(name);
}

void ABUIManagerDepend::Update(float SecTime) {
    bool destroyedAny = false;
    // 1. Finish closings. A page removed (or made anew under its name) meanwhile is skipped.
    for (const auto& [name, page] : Snapshot()) {
        if (Find(name) != page || !IsActive(page)) continue;
        if (page->state == UIBase::UIState::Destroy) {
            UIBase::RunHook(page->ExitFinishCb);
            UIBase::RunOnce(page->callBack);
            // A callback may have released the page (or made a new one of that name) already.
            if (Find(name) == page) {
                Remove(name);
                destroyedAny = true;
            }
        } else if (page->state == UIBase::UIState::DontDestroy) {
            page->PoseEntered(SecTime);
            page->resource->SetActive(false);
            page->isExitAniFinish = false;
            UIBase::RunHook(page->ExitFinishCb);
            UIBase::RunOnce(page->callBack);
        }
    }
    // 2. Pages queued by DeleteUI; no callbacks.
    std::set<std::string> queued;
    queued.swap(DestroyList);
    for (const std::string& name : queued) {
        if (!Find(name)) continue;
        Remove(name);
        destroyedAny = true;
    }
    // 3. Assets that nothing uses any more are freed with their last owner; there is no sweep to ask for.
    (void)destroyedAny;
    // 4. Tick; pages created during this step are first ticked next frame.
    for (const auto& [name, page] : Snapshot()) {
        if (Find(name) != page || !IsActive(page) || page->state == UIBase::UIState::None || IsVirtual(name)) continue;
        page->Update(SecTime);
    }
}

void ABUIManagerDepend::LockUI(const std::string& name) {
    if (auto page = Find(name)) page->Lock();
}

void ABUIManagerDepend::UnLockUI(const std::string& name) {
    if (auto page = Find(name)) page->UnLock();
}

void ABUIManagerDepend::PushUp(const std::string& name) {
    if (auto page = Find(name); page && page->resource) page->resource->transform()->SetAsLastSibling();
}

void ABUIManagerDepend::PushDown(const std::string& name) {
    if (auto page = Find(name); page && page->resource) page->resource->transform()->SetAsFirstSibling();
}

void ABUIManagerDepend::SetScale(const std::string& name, float scaleRate) {
    if (auto page = Find(name)) Extension::SetLocalScale(page->resource.get(), scaleRate);
}

void ABUIManagerDepend::RealeaseUI(const std::string& strName) {
    Remove(strName);
}

void ABUIManagerDepend::DeleteUI(const std::string& name) {
    DestroyList.insert(name);
}

void ABUIManagerDepend::virtualOpenUI(const std::string& name, const ObjectList& paras) {
    std::shared_ptr<UIBase> page = Find(name);
    if (!page || !page->resource) return;
    page->resource->SetActive(true);
    page->state = UIBase::UIState::None;
    page->virtualEnter(paras);
    page->Lock();
    page->PlayAnimation("Enter", 1.0f, false);
    if (!IsVirtual(name)) VirtualUI.push_back(name);
}

void ABUIManagerDepend::virtualCloseUI(const std::string& name) {
    std::shared_ptr<UIBase> page = Find(name);
    if (!page) return;
    if (page->resource) page->resource->SetActive(false);
    page->UnLock();
    DropVirtual(name);
}

void ABUIManagerDepend::OnApplicationPause(bool isPause) {
    for (const std::string& name : Names()) {
        std::shared_ptr<UIBase> page = Find(name);
        if (IsActive(page) && !IsVirtual(name)) page->OnApplicationPause(isPause);
    }
}

void ABUIManagerDepend::OnApplicationFocus(bool isFocus) {
    for (const std::string& name : Names()) {
        std::shared_ptr<UIBase> page = Find(name);
        if (IsActive(page) && !IsVirtual(name)) page->OnApplicationFocus(isFocus);
    }
}
