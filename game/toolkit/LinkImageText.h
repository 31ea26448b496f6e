#pragma once
// A text that may stand beside inline pictures. Here it is a plain text whose layout its page refreshes
// after changing its size or position.
#include "engine/core/registry.h"
#include "engine/ui/text.h"

class LinkImageText : public eng::Text {
public:
    void SetLayoutDirty() { SetVerticesDirty(); }
    static void registerType() { eng::ComponentRegistry::add<LinkImageText>("LinkImageText").inherit<eng::Text>(); }
};
