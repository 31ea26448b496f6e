/*
 * Fills the tracking explainer with localized text and gives both buttons one shared exit, which
 * hands the request for the system prompt to Close as a callback.
 */
#include "game/services/UGUI_ATT.h"

#include "game/services/AttManager.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/UIChildren.h"

void UGUI_ATT::Init() {
    if (!resource) return;
    eng::GameObject* root = resource.get();
    LocalizationManager* text = Single<LocalizationManager>::m_Instance();
    // Children "1" to "5" take text ids 1124 to 1128, so i = 3 puts text 1126 into
    // "board/page1/3".
    for (int i = 1; i <= 5; ++i)
        UIChildren::SetText(root, "board/page1/" + std::to_string(i), text->GetText(1123 + i));
    UIChildren::SetText(root, "board/page1/ok/des", text->GetText(1063));
    // The click handlers hold the page weakly, so a click that arrives after the page is gone does
    // nothing.
    std::weak_ptr<UIBase> weak = weak_from_this();
    for (const char* path : {"board/page1/ok", "board/close/click"})
        if (eng::GameObject* btn = UIChildren::Object(root, path))
            Extension::AttachUGUIOnClick(btn, [weak](eng::GameObject*) {
                if (auto page = std::static_pointer_cast<UGUI_ATT>(weak.lock())) page->ClickClose();
            });
}

void UGUI_ATT::ClickClose() {
    if (CheckIsLock()) return;
    Close(false, false, [] { AttManager::ShowAppleAttUI(); }, 1.0f);
}
