/*
 * Both ways out of the help page, the close button and the back key, end in Back, which picks its
 * follow-up from the code that OnEnter stored. Init binds the button and fills the texts; an
 * opening only refreshes that code. The follow-up is handed to Close as a callback and uses
 * nothing of the page itself.
 */
#include "game/secondary/UGUI_Help.h"

#include "engine/input/input.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/secondary/UGUI_Set.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/UIChildren.h"

namespace {

void UnlockPage(const char* name) {
    if (auto page = Single<ABUIManagerDepend>::m_Instance()->GetUI<UIBase>(name)) page->UnLock();
}

}  // namespace

void UGUI_Help::Init() {
    if (!resource) return;
    std::weak_ptr<UIBase> weak = weak_from_this();
    if (eng::GameObject* close = UIChildren::Object(resource.get(), "board/layer/close/click"))
        Extension::AttachUGUIOnClick(close, [weak](eng::GameObject*) {
            // The handler holds the page weakly, so the button does not keep it alive and a click
            // after its end does nothing.
            if (auto page = std::static_pointer_cast<UGUI_Help>(weak.lock())) page->Back();
        });
    ScaleToScreen();
    LocalSet();
}

void UGUI_Help::LocalSet() {
    LocalizationManager* text = Single<LocalizationManager>::m_Instance();
    eng::GameObject* root = resource.get();
    UIChildren::SetText(root, "board/layer/title", text->GetText(1017));
    UIChildren::SetText(root, "board/layer/content1/des", text->GetText(1018));
    UIChildren::SetText(root, "board/layer/content2/des", text->GetText(1019));
    UIChildren::SetText(root, "board/layer/conten3/des3", text->GetText(1020));
}

void UGUI_Help::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    // A missing parameter gives 0, not the code left from the previous opening.
    comeFrom = ObjectListGet<int>(paras, 0).value_or(0);
}

void UGUI_Help::Run(float) {
    if (eng::Input::backKeyDown()) Back();
}

void UGUI_Help::Back() {
    // Neither the click handler nor Run tests the lock; both rely on this check.
    if (CheckIsLock()) return;
    switch (comeFrom) {
        case 1: Close(false, false, [] { UnlockPage("UGUI_NormalRun"); }, 1.0f); break;
        case 2:
            Close(false, false, [] {
                Single<ABUIManagerDepend>::m_Instance()->OpenUI<UGUI_Set>("UGUI_Set", false, nullptr, 1.0f, true);
            }, 1.0f);
            break;
        case 3: Close(false, false, [] { UnlockPage("UGUI_Home"); }, 1.0f); break;
        default: break;
    }
}
