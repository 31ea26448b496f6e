/*
 * Checks how animated pages open, close and jump, and when their callbacks fire relative to the
 * animation. A driver component ticks the page manager inside the world's frame, ahead of the
 * animators, so a tick judges an animation by where the previous frame left it. The tests step 0.1
 * s frames and read the animator's state, the page's lock and its state to pin the frame on which
 * a phase ends. The order of the two ticks is what the expected frame counts rest on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim_module.h"
#include "engine/anim/animator.h"
#include "pages_fixture.h"

namespace {

using pages_test::ProbePage;
using State = UIBase::UIState;

// Ticks the page manager from the frame, as the hub does: before the animators advance.
struct PageDriver : eng::Component {
    // Uses the frame's own delta, so pages and animators share the same clock.
    void Update() override { Single<ABUIManagerDepend>::m_Instance()->Update(eng::Time::deltaTime); }
};

// A page whose template has an animator: "Enter" and "Exit" last 0.5 s, "Update" loops.
class AnimatedPagesTest : public pages_test::PagesTest {
protected:
    // The component types, asset loaders and bundle are in place before the base SetUp; the name
    // mapping, animation system and driver follow it, when ui_ and the world are ready for them.
    void SetUp() override {
        eng::registerAnimComponents();
        eng::registerAnimAssetLoaders();
        folder.Bundle("multi/ugui_anim", {{"UGUI_Anim.prefab.json", R"({"name": "UGUI_Anim", "layer": "UI",
            "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                           {"type": "CanvasGroup"}, {"type": "Animator", "controller": "anim"}]})"},
                                          {"anim.controller.json", R"({"layers": [{"name": "Base", "states": [
            {"name": "Enter", "clip": {"length": 0.5, "curves": [{"path": "", "property": "alpha", "keys": [[0, 0], [0.5, 1]]}]}},
            {"name": "Exit", "clip": {"length": 0.5, "curves": [{"path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}},
            {"name": "Update", "clip": {"length": 1, "loop": true, "curves": []}}]}]})"}});
        PagesTest::SetUp();
        ui_->AddNameToABName("UGUI_Anim", "ugui_anim");
        eng::installAnim(eng::World::current());
        eng::GameObject::Create("driver")->AddComponent<PageDriver>();
    }
    // One frame is 0.1 s, so the 0.5 s clips take about five.
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            eng::World::current().frame(0.1f);
    }
    std::shared_ptr<ProbePage> Open(std::function<void()> cb, float speed = 1.0f) {
        return ui_->OpenUI<ProbePage>("UGUI_Anim", false, std::move(cb), speed, true);
    }
    static eng::AnimatorStateInfo Info(const std::shared_ptr<ProbePage>& page) {
        return page->FindAnimator()->GetCurrentAnimatorStateInfo(0);
    }
};

// The enter gains 0.2 of normalized time per frame, so it needs about five frames to reach 1, and
// the following tick is the one that sees it. Hence seen is read before the frame: below 1 the
// page must stay locked and unopened, from 1 on the callback must have fired.
TEST_F(AnimatedPagesTest, OpeningCompletesOnTheFirstTickAfterTheEnterEnded) {
    bool opened = false;
    auto page = Open([&] { opened = true; });
    ASSERT_TRUE(page);
    ASSERT_NE(page->FindAnimator(), nullptr);
    EXPECT_TRUE(Info(page).IsName("Enter"));
    int frames = 0;
    // The cap keeps a page that does not open from hanging the test.
    while (!opened && frames < 20) {
        const float seen = Info(page).normalizedTime;  // what this frame's tick will look at
        EXPECT_TRUE(page->CheckIsLock());
        Frame();
        ++frames;
        if (opened)
            EXPECT_GE(seen, 1.0f);
        else
            EXPECT_LT(seen, 1.0f);
    }
    EXPECT_TRUE(opened);
    EXPECT_GE(frames, 5);
    EXPECT_FALSE(page->CheckIsLock());
    EXPECT_EQ(page->state, State::Run);
}

TEST_F(AnimatedPagesTest, AnimatedClosingCompletesTwoTicksAfterTheExitEnded) {
    auto page = Open(nullptr);
    // 0.8 s is beyond the 0.5 s enter, so the page has settled in None before it is closed.
    Frame(8);
    ASSERT_EQ(page->state, State::None);
    int closed = 0;
    ui_->CloseUI(
        "UGUI_Anim", false, false, [&] { ++closed; }, 1.0f);
    EXPECT_TRUE(Info(page).IsName("Exit"));
    int ended = -1;
    // The end of the exit is recorded before the lock is checked, so on that very frame the page
    // must already be unlocked. If it ends on frame 6, the callback must come on frame 8.
    for (int frame = 1; frame <= 20 && !closed; ++frame) {
        Frame();
        if (ended < 0 && page->isExitAniFinish) {
            ended = frame;
            EXPECT_FALSE(page->CheckIsLock()) << "unlocked when the exit animation ends";
        }
        if (ended < 0) {
            EXPECT_TRUE(page->CheckIsLock());
        }
        if (closed) {
            EXPECT_EQ(frame, ended + 2);
        }
    }
    ASSERT_GT(ended, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui_->CheckIsActive("UGUI_Anim"));
    // The flag has to be cleared again, or the next close would look finished at once.
    EXPECT_FALSE(page->isExitAniFinish);
    // Hidden in its entered pose, ready for the next opening.
    EXPECT_TRUE(Info(page).IsName("Enter"));
    EXPECT_GE(Info(page).normalizedTime, 1.0f);
}

TEST_F(AnimatedPagesTest, ClosingDuringTheEnterReplacesTheOpenersCallback) {
    int opened = 0, closed = 0;
    auto page = Open([&] { ++opened; });
    // 0.2 s into a 0.5 s enter, so the opener's callback is still pending when the close arrives
    // and is dropped for good.
    Frame(2);
    ui_->CloseUI(
        "UGUI_Anim", false, true, [&] { ++closed; }, 1.0f);
    EXPECT_EQ(page->state, State::Exit);
    Frame(20);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui_->GetUI<ProbePage>("UGUI_Anim"));
}

// The jump sets the enter's last pose within OpenUI itself, and the page is unlocked before a
// single frame has passed.
TEST_F(AnimatedPagesTest, JumpEntryPosesTheEnterEndThenPlaysUpdateAFrameLater) {
    auto page = ui_->OpenUI<ProbePage>("UGUI_Anim", true, nullptr, 1.0f, true);
    ASSERT_TRUE(page);
    EXPECT_TRUE(Info(page).IsName("Enter"));
    EXPECT_FLOAT_EQ(Info(page).normalizedTime, 1.0f);
    EXPECT_FALSE(page->CheckIsLock());
    Frame();
    EXPECT_TRUE(Info(page).IsName("Update"));
}

TEST_F(AnimatedPagesTest, TheAnimationSpeedDrivesTheAnimator) {
    bool opened = false;
    auto page = Open([&] { opened = true; }, 2.0f);
    EXPECT_FLOAT_EQ(page->FindAnimator()->speed, 2.0f);
    // Three frames give 0.3 s, past the end, and the fourth tick notices it.
    Frame(4);  // 0.5 s of enter at double speed ends after 0.25 s
    EXPECT_TRUE(opened);
}

}  // namespace
