#pragma once
// Small helpers of the home's dialogs: a page's button that does nothing while the page is locked, and
// a text of the UI table on a child.
#include <functional>

#include "engine/ui/text.h"
#include "game/frame/Global.h"
#include "game/frame/UIBase.h"
#include "game/home/UGUI_Home.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/Extension.h"

inline eng::GameObject* PageChild(eng::GameObject* root, const char* path) {
    eng::Transform* t = Extension::ExtFindChild(root, path);
    return t ? t->gameObject() : nullptr;
}

inline void BindPageButton(UIBase* page, const char* path, std::function<void()> action) {
    eng::GameObject* obj = PageChild(page->resource.get(), path);
    if (!obj) return;
    Extension::AttachUGUIOnClick(obj, [page, action](eng::GameObject*) {
        if (page->CheckIsLock()) return;
        action();
    });
}

inline void SetPageText(UIBase* page, const char* path, int textId) {
    if (eng::GameObject* obj = PageChild(page->resource.get(), path))
        if (auto* t = obj->GetComponent<eng::Text>()) t->setText(LocalizationManager::m_Instance()->GetText(textId));
}

// The dialogs hold the home from the long press until the last of them has closed.
inline void UnlockHomePage() {
    if (auto& home = Global::m_Instance()->newHome) home->UnLock();
}
