#pragma once
// The texts of a page's labels by text id, looked up in the UI language.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/core.h"

namespace PageTexts {

// Labels that the page's template does not have are passed over.
void Set(eng::GameObject* root, std::initializer_list<std::pair<const char*, int>> labels);

}  // namespace PageTexts
