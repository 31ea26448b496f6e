/*
 * Fills page labels from the text table and returns from a page to the home page.
 */
#include "game/secondary/SecondaryPages.h"

#include "engine/ui/text.h"
#include "game/frame/Global.h"
#include "game/frame/UIBase.h"
#include "game/home/UGUI_Home.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/Extension.h"

namespace SecondaryPages {

void SetTexts(eng::GameObject* root, std::initializer_list<std::pair<const char*, int>> labels) {
    if (!root) return;
    LocalizationManager* texts = Single<LocalizationManager>::m_Instance();
    for (const auto& [path, id] : labels) {
        eng::Transform* t = Extension::ExtFindChild(root, path);
        if (!t) continue;
        if (auto* label = t->gameObject()->GetComponent<eng::Text>()) label->setText(texts->GetText(id));
    }
}

void CloseToHome(UIBase& page, std::function<void()> then) {
    page.Close(
        false, false,
        [then = std::move(then)] {
            // The default argument is an empty function, and calling one would throw.
            if (then) then();
            // The home page is looked up when the close callback runs, not when closing starts,
            // and is unlocked after `then`, so what that does happens while home is still locked.
            Global* g = Single<Global>::m_Instance();
            if (g->newHome) g->newHome->UnLock();
        },
        1.0f);
}

}  // namespace SecondaryPages
