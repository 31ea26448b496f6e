/*
 * Parses a JSON page template, instantiates it under the canvas and checks that every kind of
 * component took its settings from the text. The main point is references: they are written as
 * paths from the template's root, and in a copy they must lead to the copy's own objects. The
 * template stays a separate tree that is not part of the canvas.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab_document.h"
#include "support/log_capture.h"
#include "ui_fixture.h"

namespace {

using eng::RectTransform;
using eng::ScrollRect;

// A page template as the content pack writes it: a scroll view over a grid, and a button.
const char* kTemplate = R"({"name": "UGUI_Test", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
  "children": [
    {"name": "sr", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [0, 0], "sizeDelta": [1000, 600]},
        {"type": "Image", "color": "#ffffff00"},
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": {"ref": "sr/grid"}, "viewport": {"ref": "sr"}, "horizontal": false,
         "movementType": 2, "elasticity": 0.2}],
     "children": [
        {"name": "grid", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 2000]},
            {"type": "GridLayoutGroup", "cellSize": [300, 300], "spacing": [10, 10], "constraint": 1,
             "constraintCount": 3, "padding": [5, 5, 5, 5]}]}]},
    {"name": "ok", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 80]},
        {"type": "Image", "sprite": null, "imageType": 1, "fillAmount": 0.5},
        {"type": "Button", "interactable": false, "normalColor": [1, 0, 0, 1], "targetGraphic": {"ref": "ok"}}]},
    {"name": "label", "components": [
        {"type": "RectTransform"},
        {"type": "Text", "text": "hello <color=#ff0000>you</color>", "fontSize": 32, "alignment": 4,
         "horizontalOverflow": 1}]}]})";

class Documents : public uitest::UiFixture {};

TEST_F(Documents, TemplatesPlaceUiComponentsAndCopiesRemapReferences) {
    testing_support::LogCapture log;
    // The parsed template owns its tree and stays alive to the end, since the last checks look
    // into it again.
    auto tmpl = eng::PrefabDocument::parse(kTemplate, "test.prefab.json");
    ASSERT_TRUE(tmpl);
    // Any message logged while parsing counts as a failure, so an unknown component type or field
    // that gets reported cannot go unnoticed.
    for (const auto& line : log.lines())
        ADD_FAILURE() << line;

    eng::GameObject* page = eng::GameObject::Instantiate(tmpl.get(), canvasObject);
    ASSERT_NE(page, nullptr);
    auto* sr = page->FindChild("sr")->GetComponent<ScrollRect>();
    ASSERT_NE(sr, nullptr);
    // The path "sr/grid" leaves out the root's name. The copy's scroll view must point at the
    // copy's grid; pointing at the template's would scroll an object that is not on the page.
    EXPECT_EQ(sr->content.get(), page->FindChild("sr/grid")->GetComponent<RectTransform>());
    EXPECT_EQ(sr->viewport.get(), page->FindChild("sr")->GetComponent<RectTransform>());
    // Enumerations are stored as numbers: 2 here is Clamped, and likewise constraint 1 is
    // FixedColumnCount, imageType 1 is Sliced and alignment 4 is MiddleCenter. Reordering one of
    // these enumerations would change the meaning of existing templates.
    EXPECT_EQ(sr->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FALSE(sr->horizontal);
    auto* grid = page->FindChild("sr/grid")->GetComponent<eng::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->constraint, eng::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->padding.left, 5);
    auto* button = page->FindChild("ok")->GetComponent<eng::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable());
    // This colour is written as four numbers from 0 to 1, while the scroll view's image uses a hex
    // string; the loader has to take both forms.
    EXPECT_EQ(button->colors.normalColor, eng::Color::red());
    // The reference names an object, but the field wants a graphic, so it resolves to the Image
    // component on that object.
    EXPECT_EQ(button->targetGraphic.get(), page->FindChild("ok")->GetComponent<eng::Image>());
    EXPECT_EQ(page->FindChild("ok")->GetComponent<eng::Image>()->type(), eng::Image::Type::Sliced);
    auto* text = page->FindChild("label")->GetComponent<eng::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontSize(), 32);
    EXPECT_EQ(text->alignment(), eng::TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(page->GetComponent<eng::CanvasGroup>()->alpha, 0.5f);

    // The page fills the canvas; the template itself never took part.
    uitest::expectCorners(page->GetComponent<RectTransform>(), {0, 0}, {1080, 1920}, "page");
    // Making a copy must not redirect the template's own references, or the next copy would start
    // from pointers into this one.
    EXPECT_EQ(tmpl->FindChild("sr")->GetComponent<ScrollRect>()->content.get(),
              tmpl->FindChild("sr/grid")->GetComponent<RectTransform>());
}

}  // namespace
