/*
 * Checks the layout and input widgets of the toolkit by calling their methods directly, without
 * running world frames. The fixture makes a canvas with a font and builds sized UI objects on it,
 * and a test then fills in a widget's fields and calls Start, Deal or a drag handler itself. Text
 * sizes depend on the font, so expected positions are computed from measured widths and heights
 * rather than written as constants.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "font_canvas.h"
#include "game/toolkit/ImageTextCenter.h"
#include "game/toolkit/TextPlacement.h"
#include "game/toolkit/UGUICtrl_JointedArm.h"

namespace {

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { canvas = MakeFontCanvas(); }
    template <class T>
    T* Make(const char* name, eng::Vec2 size, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = eng::GameObject::Create(name, parent ? parent : canvas);
        o->AddComponent<eng::RectTransform>()->setSizeDelta(size);
        return o->AddComponent<T>();
    }
    // A text whose preferred width is `width` (a run of one glyph), for layouts by size.
    eng::Text* TextOf(float& width, float& height) {
        auto* t = Make<eng::Text>("text", {600, 100});
        t->setFontSize(40);
        t->setHorizontalOverflow(eng::HorizontalWrapMode::Overflow);
        t->setText("Price 100");
        width = t->preferredWidth();
        height = t->preferredHeight();
        return t;
    }
    eng::GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, ImageTextCenterLaysTheGroupOutAroundItsPoint) {
    struct Case {
        bool horizontal, imageFirst;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.imageFirst));
        // Starts each case on a new canvas, so nothing from the case before it takes part.
        SetUp();
        float wt = 0, ht = 0;
        eng::Text* text = TextOf(wt, ht);
        auto* image = Make<eng::Image>("image", {40, 30});
        image->gameObject()->transform()->setLocalScale({1.5f, 2.0f, 1});
        auto* centre = Make<ImageTextCenter>("group", {10, 10});
        centre->image = eng::Ref<eng::Image>(image);
        centre->text = eng::Ref<eng::Text>(text);
        centre->originalPos = {5, 7, 3};
        centre->imageOffset = {0, 1, 0};
        centre->textOffset = {2, 0, 0};
        centre->space = 10;
        centre->isHorizontal = c.horizontal;
        centre->isImageFirst = c.imageFirst;
        centre->Deal();
        // The image's scale counts towards its size. The numbers are chosen so that the width, 40
        // x 1.5, and the height, 30 x 2, are both 60.
        const float wi = c.horizontal ? 60.0f : 60.0f;  // 40 x 1.5, 30 x 2
        const float w = c.horizontal ? wt : ht;
        // The group is centred on originalPos, so it starts half its total length before that
        // point. With a text 100 long, the total is 60 + 100 + 10 = 170 and the start -85. An
        // image placed first then has its centre at -85 + 30 = -55, and the text at -85 + 60 + 10
        // + 50 = 35.
        const float start = -(wi + w + 10) / 2;
        const float imageAt = c.imageFirst ? start + wi / 2 : start + w + 10 + wi / 2;
        const float textAt = c.imageFirst ? start + wi + 10 + w / 2 : start + w / 2;
        const eng::Vec3 ip = image->gameObject()->transform()->localPosition();
        const eng::Vec3 tp = text->gameObject()->transform()->localPosition();
        if (c.horizontal) {
            EXPECT_FLOAT_EQ(ip.x, 5 + imageAt);
            EXPECT_FLOAT_EQ(tp.x, 5 + textAt + 2);
            // Across the layout axis only originalPos and the item's own offset apply: 7 + 1 for
            // the image, 7 + 0 for the text.
            EXPECT_FLOAT_EQ(ip.y, 8);
            EXPECT_FLOAT_EQ(tp.y, 7);
        } else {
            EXPECT_FLOAT_EQ(ip.y, 7 + imageAt + 1);
            EXPECT_FLOAT_EQ(tp.y, 7 + textAt);
            EXPECT_FLOAT_EQ(ip.x, 5);
            EXPECT_FLOAT_EQ(tp.x, 7);
            EXPECT_EQ(tp.y < ip.y, !c.imageFirst) << "the one placed first is the lower one";
        }
        EXPECT_FLOAT_EQ(ip.z, 3);
    }
}

TEST_F(WidgetsTest, ImageTextCenterWorkedExample) {
    // Image 40 wide, text 100 wide, gap 10, image first around x 0: image at -55, text at 25.
    auto* text = Make<eng::Text>("text", {100, 50});
    auto* image = Make<eng::Image>("image", {40, 40});
    auto* centre = Make<ImageTextCenter>("group", {10, 10});
    centre->image = eng::Ref<eng::Image>(image);
    centre->text = eng::Ref<eng::Text>(text);
    centre->space = 10;
    // A text of exactly 100 preferred units: fit the size until it matches.
    text->setHorizontalOverflow(eng::HorizontalWrapMode::Overflow);
    std::string s;
    // Adds one glyph at a time until the width is at least 100. It may overshoot, so the checks
    // below use the measured width, and the exact -55 is tested only when the width comes out as
    // 100.
    while (text->preferredWidth() < 100.0f) {
        s += "i";
        text->setText(s);
    }
    const float wt = text->preferredWidth();
    centre->Deal();
    EXPECT_FLOAT_EQ(image->gameObject()->transform()->localPosition().x, -(40 + wt + 10) / 2 + 20);
    // The 50 is the image's 40 plus the gap of 10. With a text 100 wide this gives -75 + 50 + 50 =
    // 25.
    EXPECT_FLOAT_EQ(text->gameObject()->transform()->localPosition().x, -(40 + wt + 10) / 2 + 50 + wt / 2);
    if (wt == 100.0f) {
        EXPECT_FLOAT_EQ(image->gameObject()->transform()->localPosition().x, -55.0f);
    }
}

TEST_F(WidgetsTest, FixedTextReachesDownForATallText) {
    auto* text = Make<eng::Text>("text", {300, 100});
    text->setFontSize(40);
    text->setText("one\ntwo\nthree\nfour\nfive\nsix\nseven");
    auto* fixed = text->gameObject()->AddComponent<UGUI_FixedText>();
    fixed->Start();
    const float h = text->preferredHeight();
    // The text is 120 taller than the view, so its lower edge must go down by 120. When the view
    // is the taller one, the edge goes back to 0 and does not rise above it.
    fixed->ViewHeight = h - 120;
    fixed->FixedPos();
    EXPECT_FLOAT_EQ(text->rectTransform()->offsetMin().y, -120.0f);
    fixed->ViewHeight = h + 50;
    fixed->FixedPos();
    EXPECT_FLOAT_EQ(text->rectTransform()->offsetMin().y, 0.0f);
}

TEST_F(WidgetsTest, LinkTextUnderscoresRoundHalvesToEven) {
    // The count is the width divided by the underscore's width, with ties going to the even
    // number: 2.5 gives 2 and 3.5 gives 4. A width of 3 would round to 0, but at least one
    // underscore is kept.
    EXPECT_EQ(UGUICtrl_LinkText::UnderscoreCount(25, 10), 2);
    EXPECT_EQ(UGUICtrl_LinkText::UnderscoreCount(35, 10), 4);
    EXPECT_EQ(UGUICtrl_LinkText::UnderscoreCount(3, 10), 1);
    EXPECT_EQ(UGUICtrl_LinkText::UnderscoreCount(61, 10), 6);
    auto* text = Make<eng::Text>("text", {600, 100});
    text->setFontSize(40);
    text->setText("Terms");
    text->gameObject()->AddComponent<UGUICtrl_LinkText>()->Start();
    eng::Transform* line = text->gameObject()->transform()->Find("underline");
    ASSERT_NE(line, nullptr);
    auto* under = line->gameObject()->GetComponent<eng::Text>();
    ASSERT_NE(under, nullptr);
    EXPECT_FALSE(under->raycastTarget);
    // This search also finds nothing in an empty string, so the length is checked as well.
    EXPECT_EQ(under->text().find_first_not_of('_'), std::string::npos);
    EXPECT_GE(under->text().size(), 1u);
}

TEST_F(WidgetsTest, FixedJoystickStopsAtTheRingAndKeepsItsValue) {
    auto* area = Make<eng::Image>("area", {400, 400});
    auto* ring = Make<eng::Image>("ring", {200, 200});
    auto* knob = Make<eng::Image>("knob", {60, 60}, ring->gameObject());
    auto* arm = canvas->AddComponent<UGUICtrl_JointedArm>();
    arm->Type = UGUICtrl_JointedArm::JointedArmType::Fixed;
    arm->InputArea = eng::Ref<eng::GameObject>(area->gameObject());
    arm->OutCircle = eng::Ref<eng::GameObject>(ring->gameObject());
    arm->InsideCircle = eng::Ref<eng::GameObject>(knob->gameObject());
    arm->InsideMoveRange = 80;
    arm->Start();
    const eng::Vec3 centre = ring->gameObject()->transform()->position();
    eng::ui::PointerEventData e;
    // The pointer is 240 to the right of the ring's centre, three times the knob's range of 80.
    // The knob must stop at 80 and the value at 1.
    e.position = {centre.x + 240, centre.y};
    arm->OnFixedDrag(e);
    EXPECT_TRUE(arm->isDragging);
    EXPECT_NEAR(knob->gameObject()->transform()->localPosition().x, 80.0f, 1e-3f);
    EXPECT_FLOAT_EQ(arm->value, 1.0f);
    EXPECT_NEAR(arm->direction.x, 1.0f, 1e-6f);
    // Letting go returns the knob to the ring's centre, which is its local zero as a child of the
    // ring. The value is not cleared, so a reader must look at isDragging to know whether the
    // stick is held.
    arm->OnEndDrag();
    EXPECT_FALSE(arm->isDragging);
    EXPECT_EQ(knob->gameObject()->transform()->localPosition(), eng::Vec3{});
    EXPECT_FLOAT_EQ(arm->value, 1.0f);
}

}  // namespace
