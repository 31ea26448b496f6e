/*
 * Runs the tutorial scene against the real page and hand animation from the bundle. A scene opens
 * the page and queues its first step; Run drives the step at the head once isStart is set, and
 * Check removes that step when given its id. When the last step goes, the finish callback is
 * called. The tests read the effect on the page through the UI manager.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/core.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/colouring/Tutorial.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"

namespace {

// The tutorial on the pack's own page and hand.
class TutorialTest : public ::testing::Test {
protected:
    // The canvas, its UI child and the bundle root are in place before the managers start. A
    // failed assertion here keeps the test body from running, so no test works on a half-built
    // stage.
    void SetUp() override {
        eng::EngineOptions options;
        options.contentDir = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
        eng::bootEngine(options);
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        eng::GameObject::Create("UI", canvas)->AddComponent<eng::RectTransform>();
        eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
        ASSERT_TRUE(Single<ABManagerDepend>::m_Instance()->Init({}));
        ASSERT_TRUE(Single<ABUIManagerDepend>::m_Instance()->Init({}));
    }
    static std::shared_ptr<UGUI_Tutorial> Page() {
        return Single<ABUIManagerDepend>::m_Instance()->GetUI<UGUI_Tutorial>("UGUI_Tutorial");
    }
    static float Alpha() { return Page()->sk->color().a; }
};

TEST_F(TutorialTest, OpensThePageAndFadesTheClickingHandInOnlyOnceStarted) {
    TutorialScene scene;
    auto page = Page();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->AllLockCount, 3);
    ASSERT_TRUE(page->sk);
    ASSERT_TRUE(page->sk->IsValid()) << "the hand comes from the page bundle";
    auto entry = page->sk->AnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animation().name, "click");
    EXPECT_TRUE(entry->loop);
    EXPECT_EQ(scene.curStep, 1);
    EXPECT_FALSE(scene.isStart);
    EXPECT_EQ(Alpha(), 0.0f);

    scene.Run(0.25f);
    EXPECT_EQ(Alpha(), 0.0f) << "steps wait for the start";

    scene.isStart = true;
    // Stopping the hand first makes it visible when the step sets the speed back to 1.
    page->sk->timeScale = 0.0f;
    scene.Run(0.25f);
    // Alpha rises by 2 a second, so 0.25 s gives 0.5. The 0.25 s run before the start is not
    // counted, or the hand would be fully shown already.
    EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(page->sk->timeScale, 0.0f);
    scene.Run(0.25f);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(page->sk->timeScale, 1.0f) << "the hand moves once shown";
    auto* step = dynamic_cast<TutorialStep1*>(scene.Queue.front().get());
    ASSERT_NE(step, nullptr);
    // This is the step's own phase after the fade, separate from the scene's curStep.
    EXPECT_EQ(step->curStep, 2);
    scene.Run(1.0f);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(TutorialTest, OnlyTheHeadStepsIdAdvancesAndTheLastOneFinishes) {
    TutorialScene scene;
    int finished = 0;
    scene.finishCB = [&] { ++finished; };
    // The scene already holds step 1, so this makes two. 7 is a queued id but not at the head,
    // which is why checking it early is refused.
    scene.Queue.push_back(std::make_unique<TutorialStep2>(Page(), 7));

    for (int wrong : {0, 2, 7, -1}) {
        EXPECT_FALSE(scene.Check(wrong)) << wrong;
        EXPECT_EQ(scene.Queue.size(), 2u) << wrong;
        EXPECT_EQ(scene.curStep, 1) << wrong;
    }
    EXPECT_FALSE(scene.Check(1)) << "a step remains";
    EXPECT_EQ(scene.curStep, 7);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(scene.Check(1));
    EXPECT_TRUE(scene.Check(7));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(scene.Queue.empty());
    EXPECT_FALSE(scene.Check(7)) << "nothing is left to finish";
    EXPECT_EQ(finished, 1);
    // Running with an empty queue has to be harmless, as frames go on after the tutorial ends.
    scene.Run(0.1f);
}

// Check does not depend on isStart or on the fade: the head's id is enough.
TEST_F(TutorialTest, CheckingTheOnlyStepOfAFreshSceneEndsItAtOnce) {
    TutorialScene scene;
    int finished = 0;
    scene.finishCB = [&] { ++finished; };
    EXPECT_TRUE(scene.Check(1));
    EXPECT_EQ(finished, 1);
    TutorialScene plain;
    // Calling an empty std::function throws, so the scene has to finish without calling it.
    EXPECT_TRUE(plain.Check(1)) << "no callback set";
}

}  // namespace
