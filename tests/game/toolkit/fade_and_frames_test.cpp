// The fade through black, the click flash and the flip-book motions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "game/frame/TimeTaskManager.h"
#include "game/toolkit/FadeManager.h"
#include "game/toolkit/SpriteAnimation.h"
#include "game/toolkit/SpriteAsset.h"

namespace {

class FadeTest : public ::testing::Test {
protected:
    // The manager is never handed the image, yet the test expects it disabled right after SetUp.
    // The canvas and its Fade child therefore have to exist before fm()->Init.
    void SetUp() override {
        eng::World::reset();
        eng::registerUiComponents();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        eng::GameObject* fade = eng::GameObject::Create("Fade", canvas);
        fade->AddComponent<eng::RectTransform>();
        image = fade->AddComponent<eng::Image>();
        Single<TimeTaskManager>::m_Instance()->Init({});
        // The managers are singletons that outlive a test, so tasks left by an earlier one are
        // dropped here.
        Single<TimeTaskManager>::m_Instance()->Clear();
        fm()->Init({});
    }
    static FadeManager* fm() { return Single<FadeManager>::m_Instance(); }
    // Both managers advance by the same dt, timers first, so scheduled tasks and the fade agree on
    // the time.
    static void Tick(float dt) {
        Single<TimeTaskManager>::m_Instance()->Update(dt);
        fm()->Update(dt);
    }
    eng::Image* image = nullptr;
};

TEST_F(FadeTest, DarkensCallsEnterHoldsClearsAndCallsExit) {
    EXPECT_FALSE(image->enabled());
    std::vector<std::string> log;
    float t = 0.0f;
    // The callbacks hold t by reference and write it down when they run, in hundredths of a
    // second. Adding 0.5 before the cast rounds to the nearest, so 0.4 s is logged as 40 even if
    // the sum falls slightly short.
    fm()->StartFade(5.0f, [&] { log.push_back("enter " + std::to_string(static_cast<int>(t * 100 + 0.5f))); },
                    [&] { log.push_back("exit " + std::to_string(static_cast<int>(t * 100 + 0.5f))); });
    fm()->StartFade(1.0f, [&] { log.push_back("second"); }, nullptr);  // ignored while one runs
    EXPECT_TRUE(image->enabled());
    const float dt = 0.05f;
    float darkest = 0.0f;
    // The limit of 40 steps, two seconds, ends the test if a fade never finishes. t moves before
    // the tick, so a callback sees the time at the end of its step.
    for (int i = 0; i < 40 && fm()->IsStart; ++i) {
        t += dt;
        Tick(dt);
        darkest = std::max(darkest, image->color().a);
    }
    EXPECT_FLOAT_EQ(darkest, 1.0f);
    // Exactly two entries also show that the second StartFade left no callback behind.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "enter 40") << "black after 0.4 s (the costTime has no effect)";
    EXPECT_EQ(log[1].substr(0, 5), "exit ");
    const int exitAt = std::stoi(log[1].substr(5));
    EXPECT_GE(exitAt, 95);  // 0.4 + 0.15 hold + 0.4
    // The upper bound leaves two steps of 0.05 s beyond the ideal 0.95, since changes of state
    // fall on whole ticks.
    EXPECT_LE(exitAt, 105);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(fm()->CurState, FadeManager::State::eWait);
}

TEST_F(FadeTest, AClickFlashGreysAndComesBackAndRestartsOnASecondClick) {
    ButtonManager* bm = Single<ButtonManager>::m_Instance();
    bm->Init({});
    auto* raw = eng::GameObject::Create("raw")->AddComponent<eng::RawImage>();
    auto* img = eng::GameObject::Create("btn")->AddComponent<eng::Image>();
    bm->AddButtonClickEffect(img);
    bm->AddButtonClickEffect(raw);
    bm->Update(0.05f);
    EXPECT_NEAR(img->color().r, 0.9f, 1e-5f);
    EXPECT_NEAR(raw->color().r, 0.9f, 1e-5f) << "a raw image flashes the same way";
    bm->AddButtonClickEffect(img);
    EXPECT_FLOAT_EQ(img->color().r, 1.0f) << "a second click starts again from white";
    // These steps reach 0.15 s after the restart. The image already passed 0.9 on its way down at
    // 0.05 s, so the same value now lies beyond the turning point.
    for (int i = 0; i < 3; ++i) bm->Update(0.05f);
    EXPECT_NEAR(img->color().r, 0.9f, 1e-5f) << "on its way back";
    // At 0.4 s both flashes are over, so their entries have left the list and the colour is white
    // again.
    for (int i = 0; i < 5; ++i) bm->Update(0.05f);
    EXPECT_TRUE(bm->imageList.empty());
    EXPECT_FLOAT_EQ(img->color().r, 1.0f);

    bm->AddButtonClickEffect(img);
    bm->Update(0.05f);
    // Hiding the button in mid-flash must also restore white, or it would still be grey when shown
    // again.
    img->gameObject()->SetActive(false);
    bm->Update(0.05f);
    EXPECT_TRUE(bm->imageList.empty()) << "a hidden button is dropped";
    EXPECT_FLOAT_EQ(img->color().r, 1.0f);
}

TEST(SpriteMotion, FramesFollowTheTimeOnceOrLooping) {
    int done = 0;
    SpriteAnimation anim;
    // Four frames in one second last 0.25 s each. Steps of 0.3 s give the times 0.3, 0.6, 0.9, 1.2
    // and 1.5, so frames b, c and d appear, and d is held once the end has passed.
    anim.AddMotion("once", {"a", "b", "c", "d"}, 1.0f, false, [&] { ++done; });
    anim.AddMotion("loop", {"a", "b", "c", "d"}, 1.0f, true);
    anim.AddMotion("once", {"x"}, 1.0f, false);  // a name already used keeps its first motion
    EXPECT_FALSE(anim.Run(0.3f)) << "nothing before a motion is chosen";
    anim.ChangeMotion("once");
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(anim.Run(0.3f).value_or("-"));
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "d", "d", "d"}));
    // Two of the steps lie past the end, yet the callback ran only once.
    EXPECT_EQ(done, 1);

    anim.ChangeMotion("loop");
    seen.clear();
    for (int i = 0; i < 4; ++i) seen.push_back(anim.Run(0.3f).value_or("-"));
    // The looping motion wraps instead: 1.2 s is 0.2 s into the second round, which is frame a.
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "d", "a"}));
    anim.ChangeMotion("loop");
    EXPECT_EQ(anim.Run(0.0f).value_or("-"), "a") << "choosing the playing motion restarts it";

    SpriteAnimation::SpriteMotion built(0.9f, false);
    for (const char* f : {"p", "q", "r"}) built.AddFrame(f);
    // Three frames share 0.9 s, so each lasts 0.3 s. 0.31 lies just past the first change and
    // avoids a rounding doubt at the edge.
    EXPECT_EQ(built.Run(0.31f).value_or("-"), "q");
    SpriteAnimation::SpriteMotion empty(1.0f, true);
    EXPECT_FALSE(empty.Run(0.5f)) << "a motion without frames shows nothing";
}

TEST(SpriteGraphic, DrawsItsAtlasTextureOrPlainWhite) {
    eng::World::reset();
    auto* g = eng::GameObject::Create("inline")->AddComponent<SpriteGraphic>();
    auto white = std::dynamic_pointer_cast<eng::Texture2D>(g->mainTexture());
    ASSERT_TRUE(white) << "no atlas";
    EXPECT_EQ(white->GetPixel32(0, 0), eng::Color32(255, 255, 255, 255));
    g->m_spriteAsset = std::make_shared<SpriteAsset>();
    // The comparison is by pointer: the same white texture is handed out again, not a new one per
    // call.
    EXPECT_EQ(g->mainTexture(), white) << "an atlas without a texture";
    auto atlas = eng::Texture2D::Create(4, 4);
    g->m_spriteAsset->texSource = atlas;
    g->m_spriteAsset->listSpriteAssetInfor.push_back({1, "smile", {0.5f, 0.5f}, {0, 0, 4, 4}, nullptr});
    EXPECT_EQ(g->mainTexture(), atlas);
    eng::World::reset();
}

}  // namespace
