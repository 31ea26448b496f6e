// The looping scroller: its wrap between the copies and the real items, its hand-over to the outer
// scroll view, and where a release slides to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_fixture.h"
#include "game/toolkit/UGUICtrl_FreeScrollHost.h"
#include "game/toolkit/UGUICtrl_ScrollLoop.h"
#include "game/toolkit/UGUICtrl_ScrollRectLoop.h"

namespace {

using eng::Vec2;

// Five real items 1080 wide (seven cells with the copies) in a 1080-wide row, inside a vertical list.
class Loop : public uitest::UiFixture {
protected:
    // Builds the outer list, the looping row inside it and the loop's settings, then runs one
    // frame. The scroll view and the loop component share the row object, and the scroll view
    // takes the loop as its Config.
    void SetUp() override {
        UiFixture::SetUp();
        eng::GameObject* hostObject = box("host", nullptr, {0, 0, 1080, 1920});
        host = hostObject->AddComponent<UGUICtrl_FreeScrollHost>();
        host->horizontal = false;
        auto* hostContent = world().createObject("content", hostObject)->AddComponent<eng::RectTransform>();
        hostContent->setSizeDelta({1080, 4000});
        host->content = hostContent;
        eng::GameObject* row = box("native", hostContent->gameObject(), {0, 800, 1080, 300});
        sr = row->AddComponent<UGUICtrl_ScrollRectLoop>();
        sr->vertical = false;
        sr->inertia = false;
        // Unrestricted leaves the position alone at the ends, so the view does not pull against
        // the loop's own placing.
        sr->movementType = eng::ScrollRect::MovementType::Unrestricted;
        auto* gridRt = world().createObject("grid", row)->AddComponent<eng::RectTransform>();
        // The grid starts stretched to the row's size. Its real extent comes from the loop: seven
        // cells plus 2, which is 7562.
        gridRt->setAnchorMin({0, 0});
        gridRt->setAnchorMax({1, 1});
        gridRt->setPivot({0, 0.5f});
        gridRt->setSizeDelta({0, 0});
        auto* grid = gridRt->gameObject()->AddComponent<eng::GridLayoutGroup>();
        grid->cellSize = {1080, 300};
        sr->content = gridRt;
        loop = row->AddComponent<UGUICtrl_ScrollLoop>();
        // Counts the real items only. No child objects are created here, so the cell count rests
        // on this number plus the two copies.
        loop->ChildItem = 5;
        // The wrap margin as a part of one item step: 0.5 * 1/6 is about 0.083 from either end.
        loop->JudgeRangeByUnitRate = 0.5f;
        loop->isStepByStep = true;
        loop->fixedTime = 0.3f;
        sr->DragEndCb = [this] { ++dragEnds; };
        frame();
    }
    // Drives the scroll view, which also advances the loop's slide and glide. The wrap belongs to
    // loop->Update() and does not run here.
    void Step(float dt) {
        eng::Time::deltaTime = dt;
        sr->Update();
    }

    UGUICtrl_FreeScrollHost* host = nullptr;
    UGUICtrl_ScrollRectLoop* sr = nullptr;
    UGUICtrl_ScrollLoop* loop = nullptr;
    int dragEnds = 0;
};

// Seven cells have six steps between them, so one item is 1/6 of the rate and the first real item
// rests there. A wrap shifts the rate by the five real items, 5/6. With the margin at 0.083, a
// rate of 0.08 wraps and 0.10 does not; at the far end the border is 0.917, so 0.93 wraps.
TEST_F(Loop, StartsOnTheFirstRealItemAndWrapsKeepingItsVelocity) {
    EXPECT_EQ(sr->Config(), loop);
    EXPECT_FLOAT_EQ(loop->UnitRate, 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(loop->viewTotalValue, 7 * 1080.0f + 2.0f);
    // The tolerance is needed: the 2 extra units make the exact rate 1080 / 6482, about 0.16662
    // instead of 0.16667.
    EXPECT_NEAR(sr->GetRate(), 1.0f / 6.0f, 1e-4f);
    struct Case {
        float rate;
        float after;
    };
    const Case cases[] = {{0.08f, 0.08f + 5.0f / 6.0f},  // near the copy of the last item
                          {0.0f, 5.0f / 6.0f},
                          {0.10f, 0.10f},                // inside the margin of nothing
                          {0.93f, 0.93f - 5.0f / 6.0f},  // near the copy of the first item
                          {0.5f, 0.5f}};
    for (const Case& c : cases) {
        sr->SetRate(c.rate);
        sr->setVelocity({-400, 0});
        loop->Update();
        EXPECT_NEAR(sr->GetRate(), c.after, 1e-4f) << c.rate;
        EXPECT_EQ(sr->velocity(), Vec2(-400, 0)) << "a moving view keeps moving";
    }
}

// `outer` has a meaning only when `decided` is true.
struct GestureCase {
    const char* name;
    Vec2 first;
    bool decided;
    bool outer;
};

class LoopGesture : public Loop, public ::testing::WithParamInterface<GestureCase> {};

// The row claims a gesture after 5 pixels sideways, whatever the vertical distance, while the
// outer list needs 1000 pixels up or down. So {-5, 200} stays with the row, {4, 999} is still
// open, and {4, 1000} goes to the list.
TEST_P(LoopGesture, TheScrollerKeepsNearlyEveryGesture) {
    const GestureCase& c = GetParam();
    EXPECT_EQ(sr->parent.get(), host);
    EXPECT_FLOAT_EQ(sr->xRealCheckValue, 5.0f);
    EXPECT_FLOAT_EQ(sr->yRealCheckValue, 1000.0f);
    eng::ui::PointerEventData e;
    e.position = {500, 900};
    sr->OnBeginDrag(e);
    const float before = sr->GetRate();
    e.position = Vec2{500, 900} + c.first;
    e.delta = c.first;
    sr->OnDrag(e);
    EXPECT_EQ(sr->isJudgeMoveType, c.decided);
    if (c.decided) {
        EXPECT_EQ(sr->isParentMove, c.outer);
    }
    EXPECT_FLOAT_EQ(sr->GetRate(), before) << "the deciding step moves nothing";
    if (c.decided && !c.outer) {
        // The drag moves the rate by its length over the content's whole extent.
        e.delta = {-1081, 0};
        sr->OnDrag(e);
        EXPECT_NEAR(sr->GetRate(), before + 1081.0f / 7562.0f, 1e-4f);
    }
    sr->OnEndDrag(e);
    // The callback does not depend on the decision: it also runs for an undecided gesture and for
    // one given to the outer list.
    EXPECT_EQ(dragEnds, 1) << "every release";
    EXPECT_FALSE(sr->isDragging);
}

INSTANTIATE_TEST_SUITE_P(, LoopGesture,
                         ::testing::Values(GestureCase{"FiveSideways", {-5, 200}, true, false},
                                           GestureCase{"FourSideways", {4, 999}, false, false},
                                           GestureCase{"ThousandUp", {4, 1000}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReleaseCase {
    int item;       // where the drag began
    float dx;       // release minus press, screen pixels
    int shownItem;  // the item the view is nearest at the release
    int target;
};

// Beyond the limit of 100 pixels the target is one item further from where the drag began; at -50
// it is the same item. Cell 6 has nothing after it and stays. After a wrap the item shown is
// already the neighbour: from 5 one step left leads to cell 6, which is the copy of item 1, so the
// view settles on 1 and does not advance again.
TEST_F(Loop, ReleasesSlideToTheirItem) {
    loop->isUseSecondOnCenter = true;
    loop->SecondOnCenterAimValue = 100;
    const ReleaseCase cases[] = {{3, -150, 3, 4}, {3, -50, 3, 3}, {3, 150, 3, 2}, {6, -150, 6, 6},
                                 {5, -150, 1, 1},   // wrapped past the end while dragging left
                                 {1, 150, 5, 5}};   // and past the start while dragging right
    for (const ReleaseCase& c : cases) {
        sr->SetRate(loop->GetRateByIndex(c.item));
        // A step without time updates the current index, which OnBeginDrag then stores as
        // BeginIndex. The wrap does not run, so cell 6 is not exchanged for item 1.
        Step(0);
        eng::ui::PointerEventData e;
        e.position = {600, 900};
        sr->OnBeginDrag(e);
        EXPECT_EQ(sr->BeginIndex, c.item);
        e.position = {600 + c.dx, 900};
        e.delta = {c.dx, 0};
        sr->OnDrag(e);
        // Puts the view where a wrap during the drag would have left it. CalculateIndex must
        // follow, so that the release sees the new index.
        sr->SetRate(loop->GetRateByIndex(c.shownItem));
        sr->CalculateIndex();
        std::vector<int> ends;
        sr->SetEndCB([&](int i) { ends.push_back(i); });
        sr->OnEndDrag(e);
        // Four steps make 0.4 s, more than the slide's 0.3 s, so a second end report in the extra
        // step would show up.
        for (int i = 0; i < 4; ++i)
            Step(0.1f);
        EXPECT_NEAR(sr->GetRate(), loop->GetRateByIndex(c.target), 1e-4f) << c.item << " " << c.dx;
        EXPECT_EQ(ends, std::vector<int>{c.target}) << c.item << " " << c.dx;
    }
}

// In free mode the drag builds up a speed and the release lets it run out at a constant rate, as
// the page strip does.
TEST_F(Loop, FreeGlideLosesItsSpeedIn075Seconds) {
    loop->isStepByStep = false;
    loop->AddSpeedPara = 0.0001f;
    loop->SubSpeedPara = 0.0f;
    eng::ui::PointerEventData e;
    e.position = {600, 900};
    sr->OnBeginDrag(e);
    e.delta = {-10, 0};
    e.position = {590, 900};
    // The first step only decides the owner, as 10 pixels exceed the 5 needed. The speed comes
    // from the second step, so both calls are needed.
    sr->OnDrag(e);
    sr->OnDrag(e);
    EXPECT_FALSE(loop->isStatic);
    const float speed = loop->Speed;
    EXPECT_LT(speed, 0.0f);
    sr->OnEndDrag(e);
    EXPECT_TRUE(loop->isAutoMove);
    // The speed is negative here, so the sign is turned to give a positive deceleration.
    EXPECT_FLOAT_EQ(loop->SubSpeedFixed, -speed / 0.75f);
    const float before = sr->GetRate();
    Step(0.25f);
    EXPECT_GT(sr->GetRate(), before) << "a negative speed shows later items";
    // Within 0.75 s, give or take the rounding of the last step.
    Step(0.25f);
    Step(0.2501f);
    EXPECT_TRUE(loop->isStatic);
    EXPECT_FALSE(loop->isAutoMove);
    EXPECT_FLOAT_EQ(loop->Speed, 0.0f);
}

}  // namespace
