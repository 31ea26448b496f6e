#pragma once
// A text whose text may carry link tags ("<a href=ADDRESS>label</a>", the label possibly a colour tag) as
// the hyperlink text reads them: setText shows each link as its label and hands the marked-up text to
// the hyperlink text, so the labels are coloured, underlined and open their address when tapped.
// Colour tags elsewhere are the text's own rich text. Its page refreshes the layout after changing its
// size or position.
#include <string>

#include "engine/core/registry.h"
#include "game/toolkit/UIHyperlinkText.h"

class LinkImageText : public UIHyperlinkText {
public:
    void setText(const std::string& marked);
    void SetLayoutDirty() { SetVerticesDirty(); }
    static void registerType() {
        eng::ComponentRegistry::add<LinkImageText>("LinkImageText").inherit<UIHyperlinkText>();
    }
};
