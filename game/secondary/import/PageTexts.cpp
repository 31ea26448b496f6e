/*
 * Writes localized texts into the labels found under a page's root; a null root leaves everything
 * as it is.
 */
#include "game/secondary/import/PageTexts.h"

#include "engine/ui/text.h"
#include "game/state/LocalizationManager.h"
#include "game/toolkit/Extension.h"

namespace PageTexts {

void Set(eng::GameObject* root, std::initializer_list<std::pair<const char*, int>> labels) {
    if (!root) return;
    LocalizationManager* texts = Single<LocalizationManager>::m_Instance();
    for (const auto& [path, id] : labels) {
        eng::Transform* t = Extension::ExtFindChild(root, path);
        if (!t) continue;
        // A child that exists but has no Text component is skipped as well.
        if (auto* label = t->gameObject()->GetComponent<eng::Text>()) label->setText(texts->GetText(id));
    }
}

}  // namespace PageTexts
