/*
 * Wires two buttons and the back key: one button leads to the system settings, while cancel and
 * the back key both go through Back to the home page. All of these do nothing while the page is
 * locked.
 */
#include "game/secondary/import/UGUI_CheckBox.h"

#include "engine/input/input.h"
#include "game/secondary/SecondaryPages.h"
#include "game/services/SDKManager.h"
#include "game/toolkit/Extension.h"

void UGUI_CheckBox::Init() {
    if (!resource) return;
    std::weak_ptr<UIBase> weak = weak_from_this();
    if (eng::Transform* set = Extension::ExtFindChild(resource.get(), "board/set"))
        Extension::AttachUGUIOnClick(set->gameObject(), [weak](eng::GameObject*) {
            auto page = weak.lock();
            // Going to the settings does not close the dialog, so it is still there when the
            // player returns and has to be cancelled separately.
            if (page && !page->CheckIsLock()) Single<SDKManager>::m_Instance()->GoToSet();
        });
    if (eng::Transform* cancel = Extension::ExtFindChild(resource.get(), "board/cancel"))
        Extension::AttachUGUIOnClick(cancel->gameObject(), [weak](eng::GameObject*) {
            if (auto page = std::static_pointer_cast<UGUI_CheckBox>(weak.lock())) page->Back();
        });
    SecondaryPages::SetTexts(resource.get(), {{"board/title/des", 1073}, {"board/set/des", 1074}, {"board/cancel/des", 1075}});
    ScaleToScreen();
}

void UGUI_CheckBox::Run(float SecTime) {
    (void)SecTime;
    if (eng::Input::backKeyDown()) Back();
}

void UGUI_CheckBox::Back() {
    if (CheckIsLock()) return;
    SecondaryPages::CloseToHome(*this);
}
