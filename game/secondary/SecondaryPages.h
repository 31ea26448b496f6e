#pragma once
// Chores that the import, permission and offer pages share.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/core.h"

class UIBase;

namespace SecondaryPages {

// The texts of a page's labels by text id, in the UI language; labels the template does not have are passed
// over.
void SetTexts(eng::GameObject* root, std::initializer_list<std::pair<const char*, int>> labels);

// Closes the page with its exit animation; once it is closed, `then` runs and the home page is unlocked.
void CloseToHome(UIBase& page, std::function<void()> then = {});

}  // namespace SecondaryPages
