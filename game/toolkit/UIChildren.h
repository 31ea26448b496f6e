#pragma once
// Lookups that pages repeat on their templates: a component of the child at a slash path, and the text
// of such a child. A missing child gives null and is otherwise ignored.
#include <string>

#include "engine/ui/text.h"
#include "game/toolkit/Extension.h"

namespace UIChildren {

template <class T>
T* Find(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = Extension::ExtFindChild(root, path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

inline eng::GameObject* Object(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = Extension::ExtFindChild(root, path);
    return t ? t->gameObject() : nullptr;
}

inline void SetText(eng::GameObject* root, const std::string& path, const std::string& text) {
    if (auto* label = Find<eng::Text>(root, path)) label->setText(text);
}

}  // namespace UIChildren
