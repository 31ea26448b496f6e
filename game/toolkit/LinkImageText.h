#pragma once
// A text whose text may carry link tags and image tags.
//
// - Link tags ("<a href=ADDRESS>label</a>", the label possibly a colour tag) are read as the hyperlink
//   text reads them: setText shows each link as its label and hands the marked-up text to the hyperlink
//   text, so the labels are coloured, underlined and open their address when tapped. Colour tags
//   elsewhere are the text's own rich text.
// - Image tags: "<img name=SPRITE>" or "<img name=SPRITE size=N>" draw the named sprite inline, as high
//   as a line of the text (or N text units high), as wide as its aspect makes it, centred on its line;
//   the glyphs after it move on by its width and lines may break on either side of it. The sprite is
//   the asset SPRITE of the bundle `imageBundle` (a key path, e.g. "multi/ugui_attpanel", loaded as
//   the page's bundle is) or, when that field is empty, the built-in resource at the path SPRITE. A tag
//   whose sprite does not exist is left out without a gap and logged once per name.
// Its page refreshes the layout after changing its size or position.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/render/sprite.h"
#include "game/toolkit/UIHyperlinkText.h"

class LinkImageText : public UIHyperlinkText {
public:
    std::string imageBundle;

    void setText(const std::string& marked);
    void SetLayoutDirty() { SetVerticesDirty(); }

    struct ImageTag {
        std::size_t position = 0;  // byte offset of the tag in the marked text
        std::size_t length = 0;
        std::string name;
        float size = 0.0f;  // text units; 0: the line height
    };
    // The image tags of a marked text, in order.
    static std::vector<ImageTag> ImageTags(const std::string& marked);
    // The sprites drawn, in the order of their tags (missing ones left out).
    const std::vector<std::shared_ptr<eng::Sprite>>& Images() const { return images_; }

    static void registerType() {
        eng::ComponentRegistry::add<LinkImageText>("LinkImageText")
            .inherit<UIHyperlinkText>()
            .field("imageBundle", &LinkImageText::imageBundle);
    }

protected:
    void OnPopulateMesh(eng::VertexHelper& vh) override;

private:
    std::shared_ptr<eng::Sprite> FindSprite(const std::string& name) const;

    std::vector<std::shared_ptr<eng::Sprite>> images_;
    std::set<std::string> missingLogged_;
};
