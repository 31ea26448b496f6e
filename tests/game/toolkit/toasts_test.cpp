/*
 * Follows toasts from the moment they are added until they are gone, using the template from the
 * content pack. The fixture registers the UI components, loads the font and initialises
 * ABManagerDepend before TipsManager, which needs the pack for its template. Add puts a toast into
 * tipsList, and the tests then pass time by calling Update directly, without running world frames.
 * The last test uses an empty bundle directory to cover a missing template.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/render/font.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/frame/ABManagerDepend.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/TipsManager.h"
#include "game/toolkit/ToolkitComponents.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// The toast template of the content pack on a toast layer, with the pack's Latin font.
class ToastsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::reset();
        eng::registerUiComponents();
        RegisterToolkitComponents();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        root = eng::GameObject::Create("TipsRoot", canvas);
        root->AddComponent<eng::RectTransform>();
        eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
        if (auto fonts = eng::AssetBundle::LoadFromKeyPath("single/font/main")) {
            if (const auto* bytes = fonts->file("latin.ttf"))
                eng::Text::setDefaultFont(eng::Font::FromMemory(*bytes, "latin"));
            fonts->Unload(false);
        }
        // A failed ASSERT in SetUp skips the test body, so the tests can use tips and its template
        // without checking them again.
        ASSERT_TRUE(Single<ABManagerDepend>::m_Instance()->Init({}));
        tips = Single<TipsManager>::m_Instance();
        ASSERT_TRUE(tips->Init({}));
        ASSERT_TRUE(tips->prefab) << "the pack holds the template tips in single/ui/tips";
    }
    // An index past the end makes at() throw, so a toast that has already gone fails the test
    // instead of giving a stray read.
    TipsManager::TipsUnit& Unit(size_t i) { return *tips->tipsList.at(i); }
    float Alpha(size_t i) { return Unit(i).cg->alpha; }
    float Y(size_t i) { return Unit(i).obj->transform()->localPosition().y; }

    eng::GameObject* root = nullptr;
    TipsManager* tips = nullptr;
};

TEST_F(ToastsTest, ANewToastReplacesTheOlderOnesUnlessAskedNotTo) {
    tips->Add("first");
    // The Ref turns false once its object is destroyed, so it can be tested after the next Add,
    // where a raw pointer would dangle.
    eng::Ref<eng::GameObject> first = Unit(0).obj;
    tips->Add("second");
    ASSERT_EQ(tips->tipsList.size(), 1u);
    EXPECT_FALSE(first) << "the older toast is destroyed at once";
    EXPECT_EQ(Unit(0).obj->parent(), root);
    auto* des = Extension::ExtFindChild(Unit(0).obj.get(), "des");
    ASSERT_NE(des, nullptr);
    EXPECT_EQ(des->GetComponent<eng::Text>()->text(), "second");
    EXPECT_FLOAT_EQ(Y(0), -60.0f);
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f);

    tips->Add("stacked", 2.0f, false);
    ASSERT_EQ(tips->tipsList.size(), 2u);
    // A single step of 1.3 s passes the end of the older toast but not of the 2 s one, which then
    // moves down to index 0.
    tips->Update(1.3f);
    EXPECT_EQ(tips->tipsList.size(), 1u) << "the 1.2 s toast ended in that long frame, the 2 s one runs on";
    EXPECT_EQ(Extension::ExtFindChild(Unit(0).obj.get(), "des")->GetComponent<eng::Text>()->text(), "stacked");
    tips->Clear();
    EXPECT_TRUE(tips->tipsList.empty());
}

TEST_F(ToastsTest, RisesAtFullAlphaThenFadesAndGoesWithinAFrameOfTheRise) {
    tips->Add("rising");
    float lastY = Y(0);
    int frames = 0;
    float t = 0.0f;
    // Position and alpha are read before Update, because the toast may be gone after it. The limit
    // of 100 frames ends the loop if a toast never goes.
    while (!tips->tipsList.empty() && frames < 100) {
        float y = Y(0);
        float a = Alpha(0);
        EXPECT_GE(y, lastY);
        // Full alpha is expected for the first 0.8 of the life, 1.2 x 0.8 = 0.96 s. The check
        // stops one frame earlier to leave room for rounding.
        if (t < 0.96f - 0.05f) {
            EXPECT_FLOAT_EQ(a, 1.0f) << "at " << t;
        }
        lastY = y;
        tips->Update(0.05f);
        t += 0.05f;
        ++frames;
    }
    EXPECT_TRUE(tips->tipsList.empty());
    // Twenty-four steps of 0.05 s make 1.2 s, but the float sum may fall just short, so one more
    // frame is allowed.
    EXPECT_LE(t, 1.2f + 0.05f + 1e-3f);
    EXPECT_GE(t, 1.2f - 1e-3f);
}

TEST_F(ToastsTest, FadeFromTheFirstFrameWithABeginRateOfZero) {
    tips->Add("fading", 1.2f, true, -60.0f, 60.0f, 1.0f, 0.0f, 0.0f);
    // Half of the 1.2 s puts the toast half-way from -60 to 60. With the fade spread over the
    // whole life, the alpha is also half-way from 1 to 0.
    tips->Update(0.6f);
    EXPECT_NEAR(Y(0), 0.0f, 1e-4f);
    EXPECT_NEAR(Alpha(0), 0.5f, 1e-4f);
}

TEST_F(ToastsTest, TheToastIsAsTallAsItsTextPlusAMarginAndKeepsItsWidth) {
    tips->Add("short");
    auto* rt = dynamic_cast<eng::RectTransform*>(Unit(0).obj->transform());
    ASSERT_NE(rt, nullptr);
    const float width = rt->rect().width;
    auto* text = Extension::ExtFindChild(Unit(0).obj.get(), "des")->GetComponent<eng::Text>();
    EXPECT_FLOAT_EQ(rt->rect().height, text->preferredHeight() + 20.0f);
    const float shortHeight = rt->rect().height;

    tips->Add("A much longer message that cannot fit on one line of the toast, so it wraps onto several lines");
    // The second Add destroyed the first toast, so the pointers into it must be fetched again. The
    // old width and height were copied out beforehand.
    rt = dynamic_cast<eng::RectTransform*>(Unit(0).obj->transform());
    text = Extension::ExtFindChild(Unit(0).obj.get(), "des")->GetComponent<eng::Text>();
    EXPECT_FLOAT_EQ(rt->rect().height, text->preferredHeight() + 20.0f);
    EXPECT_GT(rt->rect().height, shortHeight);
    EXPECT_FLOAT_EQ(rt->rect().width, width);
}

TEST(ToastsWithoutTemplate, AddShowsNothingAndDoesNotCrash) {
    eng::World::reset();
    testing_support::TempDir dir;
    eng::AssetBundle::setRoot(dir.path().string());
    testing_support::LogCapture log;
    Single<ABManagerDepend>::m_Instance()->Init({});
    TipsManager* tips = Single<TipsManager>::m_Instance();
    // A missing template is logged and does not make Init fail; Add and Update must then cope
    // without it.
    EXPECT_TRUE(tips->Init({}));
    EXPECT_TRUE(log.contains("tips"));
    tips->Add("nothing");
    EXPECT_TRUE(tips->tipsList.empty());
    tips->Update(0.1f);
}

}  // namespace
