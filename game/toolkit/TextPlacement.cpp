/*
 * Measures texts by their preferred size and places or sizes objects to match. The components work
 * independently of each other, and their methods do nothing when a needed reference is missing.
 * Positions are local, so they count from the parent of the object that is moved. A placement is
 * worked out once per call and doesn't follow later changes of the text.
 */
#include "game/toolkit/TextPlacement.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

void ImageTextFollow::Init() {
    if (!text || !image) return;
    eng::GameObject* moving = isTextCenter ? image->gameObject() : text->gameObject();
    // Half of each width plus the gap gives the distance between the two centres: a text 100 wide,
    // a gap of 10 and an image 40 wide give 50 + 10 + 20 = 70.
    const float x = text->preferredWidth() / 2.0f + distance + image->preferredWidth() / 2.0f;
    moving->transform()->setLocalPosition({x, offset.y, offset.z});
}

void ImageTextFollow::registerType() {
    eng::ComponentRegistry::add<ImageTextFollow>("ImageTextFollow")
        .field("text", &ImageTextFollow::text)
        .field("image", &ImageTextFollow::image)
        .field("distance", &ImageTextFollow::distance)
        .field("offset", &ImageTextFollow::offset)
        .field("isTextCenter", &ImageTextFollow::isTextCenter);
}

void ExtTextFixedPos::FixedPos() {
    if (!text || !fixObj) return;
    // Starts from the text's own x, so a text at 30 that is 100 wide, with Width 5, puts the
    // object at 30 + 50 + 5 = 85.
    const float x = text->gameObject()->transform()->localPosition().x + text->preferredWidth() / 2.0f + Width;
    fixObj->transform()->setLocalPosition({x, Y, 0.0f});
}

void ExtTextFixedPos::registerType() {
    eng::ComponentRegistry::add<ExtTextFixedPos>("ExtTextFixedPos")
        .field("text", &ExtTextFixedPos::text)
        .field("fixObj", &ExtTextFixedPos::fixObj)
        .field("Y", &ExtTextFixedPos::Y)
        .field("Width", &ExtTextFixedPos::Width);
}

void UGUI_FixedText::Start() {
    // The reference has to be set before FixedPos, which returns at once without it.
    text = eng::Ref<eng::Text>(gameObject()->GetComponent<eng::Text>());
    if (needAutoFixed) FixedPos();
}

void UGUI_FixedText::FixedPos() {
    if (!text) return;
    auto* rt = text->rectTransform();
    if (!rt) return;
    const float h = text->preferredHeight();
    // The lower edge moves down by the part that doesn't fit: a height of 260 in a view of 200
    // gives an offset of -60. A text that fits gets 0.
    rt->setOffsetMin(h <= ViewHeight ? eng::Vec2{0.0f, 0.0f} : eng::Vec2{0.0f, ViewHeight - h});
}

void UGUI_FixedText::registerType() {
    eng::ComponentRegistry::add<UGUI_FixedText>("UGUI_FixedText")
        .field("needAutoFixed", &UGUI_FixedText::needAutoFixed)
        .field("ViewHeight", &UGUI_FixedText::ViewHeight);
}

void UGUICtrl_LinkText::Start() {
    linkText = eng::Ref<eng::Text>(gameObject()->GetComponent<eng::Text>());
    CreateLink(linkText.get(), nullptr);
}

int UGUICtrl_LinkText::UnderscoreCount(float textWidth, float underscoreWidth) {
    // Written as a negated test so that a NaN width ends here too, along with zero and negative
    // ones, before the division.
    if (!(underscoreWidth > 0.0f)) return 1;
    const int n = static_cast<int>(std::nearbyint(textWidth / underscoreWidth));  // ties to even
    return n < 1 ? 1 : n;
}

void UGUICtrl_LinkText::CreateLink(eng::Text* text, std::function<void()>) {
    if (!text) return;
    eng::GameObject* line = eng::GameObject::Create("underline", text->gameObject());
    auto* rt = line->AddComponent<eng::RectTransform>();
    // Full anchors with zero offsets make the line cover the text's rectangle, so the same
    // alignment lines the underscores up with the text.
    rt->setAnchorMin({0.0f, 0.0f});
    rt->setAnchorMax({1.0f, 1.0f});
    rt->setOffsetMin({0.0f, 0.0f});
    rt->setOffsetMax({0.0f, 0.0f});
    auto* under = line->AddComponent<eng::Text>();
    under->setFont(text->font());
    under->setAlignment(text->alignment());
    under->setFontSize(text->fontSize());
    under->setColor(underLineColor);
    under->raycastTarget = false;
    // One underscore is measured first, after the font and size are copied, because its width
    // depends on both.
    under->setText("_");
    const int n = UnderscoreCount(text->preferredWidth(), under->preferredWidth());
    under->setText(std::string(static_cast<std::size_t>(n), '_'));
}

void UGUICtrl_LinkText::onButtonClick() { eng::Log::info("onClick"); }

void UGUICtrl_LinkText::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_LinkText>("UGUICtrl_LinkText")
        .field("underLineColor", &UGUICtrl_LinkText::underLineColor);
}
