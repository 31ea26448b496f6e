/*
 * setText splits the marked text into a shown text, with one box character for each image, and a
 * link text without images. The base text lays out the boxes, and OnPopulateMesh then draws the
 * sprites where they were placed. The boxes and images_ are filled together, so a box's index is
 * also its sprite's index; both must keep the same order and length.
 */
#include "game/toolkit/LinkImageText.h"

#include <regex>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "game/frame/ABManagerDepend.h"

namespace {

const std::regex& imgRegex() {
    // A name ends at white space or ">", so it cannot contain either. A size needs a digit before
    // its point: a tag with "size=.5" does not match and stays in the text as written.
    static const std::regex r(R"(<img name=([^>\s]+)(?: size=([0-9]+(?:\.[0-9]+)?))?>)");
    return r;
}

// U+FFFC, the character the text generator lays an inline box out for.
const std::string kBoxChar = "\xEF\xBF\xBC";

}  // namespace

std::vector<LinkImageText::ImageTag> LinkImageText::ImageTags(const std::string& marked) {
    std::vector<ImageTag> tags;
    for (auto it = std::sregex_iterator(marked.begin(), marked.end(), imgRegex()); it != std::sregex_iterator(); ++it) {
        ImageTag tag;
        tag.position = static_cast<std::size_t>(it->position(0));
        tag.length = static_cast<std::size_t>(it->length(0));
        tag.name = it->str(1);
        // An unmatched size group leaves the size at 0, which stands for the line height.
        if ((*it)[2].matched) tag.size = std::stof(it->str(2));
        tags.push_back(std::move(tag));
    }
    return tags;
}

std::shared_ptr<eng::Sprite> LinkImageText::FindSprite(const std::string& name) const {
    if (imageBundle.empty()) return eng::Resources::load<eng::Sprite>(name);
    return ABManagerDepend::m_Instance()->GetResource<eng::Sprite>(imageBundle, name);
}

void LinkImageText::setText(const std::string& marked) {
    // Images become box characters in the shown text and nothing in the text the links are found in,
    // since a box draws no glyph and the links count drawn glyphs.
    std::string withBoxes, withoutImages;
    std::vector<eng::InlineBox> boxes;
    images_.clear();
    std::size_t last = 0;
    for (const ImageTag& tag : ImageTags(marked)) {
        // This is the plain text between the previous tag and this one. In "a<img name=b>c" the
        // tag has position 1 and length 12, so "a" is copied here and "c" after the loop.
        const std::string before = marked.substr(last, tag.position - last);
        withBoxes += before;
        withoutImages += before;
        // Moving past the tag before the sprite is checked drops a missing image's tag from both
        // texts.
        last = tag.position + tag.length;
        std::shared_ptr<eng::Sprite> sprite = FindSprite(tag.name);
        const eng::Rect r = sprite ? sprite->rect() : eng::Rect();
        // An empty rectangle counts as missing too, since its height is the divisor of the aspect
        // below.
        if (!sprite || r.width <= 0.0f || r.height <= 0.0f) {
            if (missingLogged_.insert(tag.name).second)
                eng::Log::warning("LinkImageText at " + path() + ": no sprite \"" + tag.name + "\", its image is left out");
            continue;
        }
        withBoxes += kBoxChar;
        boxes.push_back({r.width / r.height, tag.size});
        images_.push_back(std::move(sprite));
    }
    withBoxes += marked.substr(std::min(last, marked.size()));
    withoutImages += marked.substr(std::min(last, marked.size()));
    if (boxes != inlineBoxes()) setInlineBoxes(std::move(boxes));
    eng::Text::setText(ShownText(withBoxes));
    // Changing only images leaves the link text equal, so the links are not set up again.
    if (withoutImages != fixValue) Init(withoutImages);
}

void LinkImageText::OnPopulateMesh(eng::VertexHelper& vh) {
    // The base call comes first, so the image quads are added after the text's own mesh.
    UIHyperlinkText::OnPopulateMesh(vh);
    // The text's alpha fades the images with it; their colours are their own.
    const eng::Color32 tint = eng::Color32::FromColor({1.0f, 1.0f, 1.0f, color().a});
    for (const eng::PlacedInlineBox& box : placedInlineBoxes()) {
        if (box.index < 0 || static_cast<std::size_t>(box.index) >= images_.size()) continue;
        const eng::Sprite& sprite = *images_[static_cast<std::size_t>(box.index)];
        vh.AddQuad(box.rect, sprite.uvRect(), tint, sprite.texture());
    }
}
