// Nested scroll views handing each drag to the view whose axis it follows, the page strip, and the
// scroll auto-move event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_fixture.h"
#include "game/toolkit/NormalEvent_ScollRect_AutoMove.h"
#include "game/toolkit/UGUICtrl_AllScroll.h"
#include "game/toolkit/UGUICtrl_AllScrollContainer.h"
#include "game/toolkit/UGUICtrl_FreeScrollChild.h"
#include "game/toolkit/UGUICtrl_FreeScrollHost.h"

namespace {

using eng::RectTransform;
using eng::Vec2;

// Content anchored at the view's top-left corner, of the given size.
RectTransform* AddContent(eng::GameObject* view, Vec2 size) {
    // Both anchors sit on one point, so sizeDelta is the content's full size whatever the view
    // measures.
    auto* rt = eng::World::current().createObject("content", view)->AddComponent<RectTransform>();
    rt->setAnchorMin({0, 1});
    rt->setAnchorMax({0, 1});
    rt->setPivot({0, 1});
    rt->setSizeDelta(size);
    return rt;
}

// A vertical home list (1080 x 1500, content 4000 high) holding one horizontal row (1080 x 300, content
// 3000 wide) or one vertical inner list.
class NestedScroll : public uitest::UiFixture {
protected:
    // The host scrolls up and down only; `type` sets the inner view's one axis. The inner content
    // is longer than its 1080 x 300 view along that axis only, 3000 against 1080 wide for a row
    // and 3000 against 300 high for a list.
    void Build(UGUICtrl_FreeScrollChild::MoveType type) {
        eng::GameObject* hostObject = box("host", nullptr, {0, 200, 1080, 1500});
        host = hostObject->AddComponent<UGUICtrl_FreeScrollHost>();
        host->horizontal = false;
        // Without inertia on either view, content moves only with a drag step, so positions can be
        // compared exactly before and after one.
        host->inertia = false;
        host->content = AddContent(hostObject, {1080, 4000});
        eng::GameObject* rowObject = box("row", host->content->gameObject(), {0, 1200, 1080, 300});
        child = rowObject->AddComponent<UGUICtrl_FreeScrollChild>();
        child->moveType = type;
        const bool across = type == UGUICtrl_FreeScrollChild::MoveType::Horizantal;
        child->horizontal = across;
        child->vertical = !across;
        child->inertia = false;
        // Counts parents from the inner view's own object: its parent is the host's content, and
        // the parent of that is the host. Another level of nesting would need a larger number.
        child->parentDistanceLevel = 2;
        child->content = AddContent(rowObject, across ? Vec2{3000, 300} : Vec2{1080, 3000});
        // The four callbacks write to one list, so a test sees their order and any call too many,
        // not just that each one ran.
        child->ParentBeginMoveCallBack = [this] { calls.push_back("parent begin"); };
        child->ChildBeginMoveCallBack = [this] { calls.push_back("child begin"); };
        child->ParentEndMoveCallBack = [this] { calls.push_back("parent end"); };
        child->ChildEndMoveCallBack = [this] { calls.push_back("child end"); };
        // Has to stay after the assignments above: the parent and both thresholds are expected to
        // be in place when Build returns, and the parent is found by parentDistanceLevel.
        frame();  // wakes and starts them
    }
    Vec2 HostAt() const { return host->content->anchoredPosition(); }
    Vec2 ChildAt() const { return child->content->anchoredPosition(); }

    UGUICtrl_FreeScrollHost* host = nullptr;
    UGUICtrl_FreeScrollChild* child = nullptr;
    std::vector<std::string> calls;
};

// One gesture and its outcome. `name` becomes part of the gtest test name, so it must be unique
// and hold only letters and digits.
struct AngleCase {
    const char* name;
    UGUICtrl_FreeScrollChild::MoveType type;
    Vec2 first;        // the first drag step from the press
    const char* owner;  // "host", "child" or "" (undecided)
};

using MT = UGUICtrl_FreeScrollChild::MoveType;

// Each test calls Build itself, because the inner view's direction comes with the parameter.
class HandOver : public NestedScroll, public ::testing::WithParamInterface<AngleCase> {};

// Plays one gesture of press, deciding step, later step and release, and checks after each stage
// which view has moved and which callbacks ran. Distances are measured from the press position
// given to OnBeginDrag.
TEST_P(HandOver, TheFirstPixelsDecideWhichViewMoves) {
    const AngleCase& c = GetParam();
    Build(c.type);
    EXPECT_EQ(child->parent.get(), host) << "found two levels up";
    // The thresholds differ by a factor of ten: 30 pixels sideways, but only 3 up or down. These
    // are the values at the fixture's default screen size.
    EXPECT_FLOAT_EQ(child->xRealCheckValue, 30.0f);
    EXPECT_FLOAT_EQ(child->yRealCheckValue, 3.0f);
    eng::ui::PointerEventData e;
    e.position = {500, 1000};
    child->OnBeginDrag(e);
    // Both positions are read after the press and before any drag step, so every later comparison
    // covers the whole movement of the gesture.
    const Vec2 host0 = HostAt();
    const Vec2 child0 = ChildAt();
    e.position = Vec2{500, 1000} + c.first;
    child->OnDrag(e);
    const std::string owner(c.owner);
    // isJudgeMoveType turns true once a step has settled the owner, and stays false while the
    // gesture is too short or too even.
    EXPECT_EQ(child->isJudgeMoveType, !owner.empty());
    if (!owner.empty()) {
        // Checked only for a decided gesture, since before that isParentMove still holds the
        // previous decision.
        EXPECT_EQ(child->isParentMove, owner == "host");
    }
    // A row passes the deciding step to the view it chose; a vertical list moves nothing with it.
    if (c.type == MT::Verticle || owner.empty()) {
        EXPECT_EQ(HostAt(), host0);
        EXPECT_EQ(ChildAt(), child0);
    }
    if (!owner.empty()) {
        // Later steps, whatever their direction, go to the decided view only.
        e.position = e.position + Vec2{-200, 200};
        child->OnDrag(e);
        EXPECT_EQ(HostAt() != host0, owner == "host");
        EXPECT_EQ(ChildAt() != child0, owner == "child");
    }
    child->OnEndDrag(e);
    std::vector<std::string> expected;
    // An undecided gesture has no begin callback, yet its release still produces an end callback,
    // so begins and ends do not have to pair up.
    if (!owner.empty()) expected.push_back(owner == "host" ? "parent begin" : "child begin");
    // An undecided gesture ends as the last decision: the child's at first.
    expected.push_back(owner == "host" ? "parent end" : "child end");
    // Comparing the whole list also proves that the second drag step did not repeat the begin
    // callback.
    EXPECT_EQ(calls, expected);
}

// A row weighs the axes against each other: {2, 3} goes to the host because 3 is the longer side
// and reaches 3, {29, 5} stays open because the longer side is short of 30, and {40, -40} stays
// open because neither side is longer. A list looks at the sideways distance first and does not
// compare: {30, 5} goes to the host at 30, while {29, -3} falls through to the vertical check and
// goes to the child although it runs mostly sideways. The sign of a distance does not matter.
INSTANTIATE_TEST_SUITE_P(
    , HandOver,
    ::testing::Values(AngleCase{"RowUpThreePixels", MT::Horizantal, {0, 3}, "host"},
                      AngleCase{"RowSteepBelowThreshold", MT::Horizantal, {1, 2}, ""},
                      AngleCase{"RowMostlyUp", MT::Horizantal, {2, 3}, "host"},
                      AngleCase{"RowSidewaysShort", MT::Horizantal, {29, 5}, ""},
                      AngleCase{"RowSidewaysThirty", MT::Horizantal, {-30, 5}, "child"},
                      AngleCase{"RowDiagonal", MT::Horizantal, {40, -40}, ""},
                      AngleCase{"ListAcrossFirst", MT::Verticle, {30, 5}, "host"},
                      AngleCase{"ListAlong", MT::Verticle, {29, -3}, "child"},
                      AngleCase{"ListTiny", MT::Verticle, {10, 2}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both thresholds grow with the height relative to 1920: 2340 / 1920 = 1.21875, so 3 becomes
// 3.65625 and 30 becomes 36.5625. The sideways threshold follows the height too, not the width.
TEST_F(NestedScroll, ThresholdsFollowTheScreenHeight) {
    // The size must be set before Build, which wakes the child and so fixes its thresholds.
    eng::Screen::setSize(1080, 2340);
    Build(MT::Horizantal);
    EXPECT_FLOAT_EQ(child->yRealCheckValue, 3.65625f);
    EXPECT_FLOAT_EQ(child->xRealCheckValue, 36.5625f);
}

// A strip of `pages` full-width pages 1080 wide on a 1080 x 1920 screen; the strip's x starts at 0.
class PageStrip : public uitest::UiFixture {
protected:
    // `pitch` is the cell width and so the distance between neighbouring pages. The view stays
    // 1080 wide whatever the pitch.
    void Build(int pages, bool stepMode, float pitch = 1080.0f) {
        eng::GameObject* view = box("strip", nullptr, {0, 0, 1080, 1920});
        eng::GameObject* content = world().createObject("content", view);
        content->AddComponent<RectTransform>();
        auto* grid = content->AddComponent<eng::GridLayoutGroup>();
        grid->cellSize = {pitch, 1920};
        strip = content->AddComponent<UGUICtrl_AllScrollContainer>();
        strip->itemNum = pages;
        strip->isStepByStep = stepMode;
        strip->fixedTime = 0.3f;
        // Awake and init are called by hand, without a frame, so the strip is ready on return and
        // no time has passed. The item count, the mode and the starting x are all set before init.
        strip->Awake();
        strip->SetLocalX(0.0f);
        strip->init();
    }
    UGUICtrl_AllScrollContainer* strip = nullptr;
};

// Covers free mode: the limit at the first page, the slowing down after a release, and a requested
// slide that has no effect.
TEST_F(PageStrip, DraggingPastTheFirstPageStopsThereAndFreeGlidesEnd) {
    Build(3, false);
    // The last page rests at -(3 - 1) * 1080 = -2160. Later pages lie at smaller x, so a strip
    // showing its end has its lowest value.
    EXPECT_FLOAT_EQ(strip->EndValue, -2160.0f);
    // From x 0 this would lead to 100, before the first page. The strip is held at 0 and loses its
    // speed, so it does not push on against the edge.
    strip->UpdatePos(100, 0);
    EXPECT_FLOAT_EQ(strip->LocalX(), 0.0f);
    EXPECT_FLOAT_EQ(strip->Speed, 0.0f);
    // A release at speed 600 from the middle: 800 per second squared, static within 0.75 s.
    strip->SetLocalX(-1080.0f);
    strip->Speed = 600.0f;
    // Speed and isStatic are set by hand to stand for a strip that a drag has left moving.
    strip->isStatic = false;
    strip->StartAutoMove(500);
    // The deceleration is the release speed divided by 0.75 s: 600 / 0.75 = 800.
    EXPECT_FLOAT_EQ(strip->SubSpeedFixed, 800.0f);
    eng::Time::deltaTime = 0.25f;
    strip->Update();
    EXPECT_FLOAT_EQ(strip->Speed, 400.0f);
    // The speed is lowered before it is applied: 600 - 800 * 0.25 = 400, then -1080 + 400 * 0.25 =
    // -980. Moving first would give -930.
    EXPECT_FLOAT_EQ(strip->LocalX(), -980.0f);
    // Two more quarter seconds take the speed from 400 to 200 and then to 0, which ends the glide.
    strip->Update();
    strip->Update();
    EXPECT_TRUE(strip->isStatic);
    EXPECT_FALSE(strip->isAutoMove);
    EXPECT_FLOAT_EQ(strip->Speed, 0.0f);
    // Armed in free mode, a slide moves nothing.
    const float x = strip->LocalX();
    strip->SlideToIndex(2);
    strip->Update();
    EXPECT_FLOAT_EQ(strip->LocalX(), x);
}

// A release in step mode, starting at rest on `page`, and the page it should settle on.
struct SnapCase {
    int page;
    float releaseDx;  // canvas units from the press (screen and canvas match here)
    int target;
};

// With the limit at 100 units, -150 goes one page on, 150 one page back, and -50 returns to the
// same page. On the last page -150 and on the first page 150 have nowhere to go and stay.
TEST_F(PageStrip, StepModeSnapTargets) {
    const SnapCase cases[] = {{2, -150, 3}, {2, -50, 2}, {2, 150, 1}, {3, -150, 3}, {0, 150, 0}};
    for (const SnapCase& c : cases) {
        Build(4, true);
        strip->isUseSecondOnCenter = true;
        strip->SecondOnCenterAimValue = 100;
        strip->SetIndex(c.page);
        // Stands for the press at x 600. The release passed to StartAutoMove is measured against
        // it, so the strip sees exactly releaseDx.
        strip->SecondAimValueBeginValue = 600;
        std::vector<int> ends;
        // Registered after SetIndex, so the list holds only what the slide itself reports.
        strip->SetEndCB([&](int i) { ends.push_back(i); });
        strip->StartAutoMove(600 + c.releaseDx);
        eng::Time::deltaTime = 0.1f;
        for (int i = 0; i < 3; ++i)
            strip->Update();
        EXPECT_FLOAT_EQ(strip->LocalX(), -1080.0f * static_cast<float>(c.target)) << c.page << " " << c.releaseDx;
        // The end is reported once, even when the strip returns to the page it started from.
        EXPECT_EQ(ends, std::vector<int>{c.target}) << c.page << " " << c.releaseDx;
    }
}

// At a pitch of 1000 the borders lie at -500 and -1500. -499 is still page 0, -501 is page 1,
// -1499 stays there, -1501 is page 2, and -5000 is held to page 2 and reports no further change.
TEST_F(PageStrip, ThePageChangesHalfWayBetweenPages) {
    Build(3, true, 1000.0f);
    std::vector<std::pair<int, int>> changes;
    strip->SetChangeIndexCB([&](int a, int b) { changes.emplace_back(a, b); });
    // With no time passing, Update only works out the page and cannot slide the strip away from
    // the x just set.
    eng::Time::deltaTime = 0.0f;
    for (float x : {-499.0f, -501.0f, -1499.0f, -1501.0f, -5000.0f}) {
        strip->SetLocalX(x);
        strip->Update();
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(strip->CurIndex, 2) << "held to the last page";
}

// A vertical page sits directly on the strip. Once the gesture is judged sideways, the page passes
// movement and release on to the strip.
TEST_F(PageStrip, APageGivesSidewaysGesturesToTheStrip) {
    Build(3, false);
    eng::GameObject* pageObject = box("page", strip->gameObject(), {0, 0, 1080, 1920});
    auto* page = pageObject->AddComponent<UGUICtrl_AllScroll>();
    page->horizontal = false;
    page->content = AddContent(pageObject, {1080, 5000});
    frame();
    EXPECT_EQ(page->parent.get(), strip);
    EXPECT_FLOAT_EQ(page->xRealCheckValue, 30.0f) << "30 and 3 whatever the template says";
    std::vector<int> begins;
    strip->SetBeginCB([&](int i) { begins.push_back(i); });
    eng::ui::PointerEventData e;
    e.position = {600, 900};
    page->OnBeginDrag(e);
    // 30 left and 2 up: the sideways distance just reaches its threshold, while the vertical one
    // stays below 3.
    e.position = {570, 902};
    page->OnDrag(e);
    EXPECT_TRUE(page->isParentMove);
    EXPECT_FLOAT_EQ(strip->LocalX(), 0.0f) << "the deciding step moves nothing";
    // The strip moves by the event's delta, from 0 to -200, while the position serves to judge the
    // direction. Both are kept consistent here: 570 - 200 = 370.
    e.delta = {-200, 5};
    e.position = {370, 907};
    page->OnDrag(e);
    EXPECT_FLOAT_EQ(strip->LocalX(), -200.0f);
    EXPECT_EQ(begins, std::vector<int>{0});
    page->OnEndDrag(e);
    // The release reaches the strip through the page, which is what starts the strip's own
    // settling.
    EXPECT_TRUE(strip->isAutoMove);
}

// A scroll view with its content for the auto-move event: view `view` long, content `content` long.
class ScrollAutoMove : public uitest::UiFixture {
protected:
    // Lengths run along the scroll axis. The cells are square with equal spacing, so the same
    // arguments work for both directions.
    void Build(bool horizontal, float view, float content, float cell, float spacing) {
        eng::GameObject* viewObject = box("view", nullptr, horizontal ? eng::Rect{0, 0, view, 400} : eng::Rect{0, 0, 1080, view});
        sr = viewObject->AddComponent<eng::ScrollRect>();
        sr->horizontal = horizontal;
        sr->vertical = !horizontal;
        sr->inertia = false;
        sr->content = AddContent(viewObject, horizontal ? Vec2{content, 400} : Vec2{1080, content});
        grid = sr->content->gameObject()->AddComponent<eng::GridLayoutGroup>();
        grid->cellSize = {cell, cell};
        grid->spacing = {spacing, spacing};
    }
    // `force` is the content length to calculate with; zero or a negative value means that the
    // length is taken from the grid. The returned move reports through callbacks into this
    // fixture's `ends` and `updates`.
    NormalEvent_ScollRect_AutoMove Make(int child, int perLine, float time, NormalEvent_ScollRect_AutoMove::AlignType type,
                                        float force) {
        return NormalEvent_ScollRect_AutoMove(sr, grid, 0, child, perLine, time, [this](int line) { ends.push_back(line); },
                                              sr->horizontal, type, force, [this] { ++updates; });
    }
    eng::ScrollRect* sr = nullptr;
    eng::GridLayoutGroup* grid = nullptr;
    std::vector<int> ends;
    int updates = 0;
};

using Align = NormalEvent_ScollRect_AutoMove::AlignType;

TEST_F(ScrollAutoMove, TargetsOfTheLine) {
    Build(false, 1500, 6000, 300, 20);
    // Centre of line 4: C = 150 + 1280 + 340 = 1770; q = 1020 / 4500.
    EXPECT_NEAR(Make(4, 1, 0.3f, Align::Center, 6000).mMove.mfEndValue, 1.0f - 1020.0f / 4500.0f, 1e-6f);
    // Two per line: child 5 is on line 2.
    EXPECT_EQ(Make(5, 2, 0.3f, Align::Center, 6000).mAimLineIndex, 2);
    // No forced length: the grid's height plus 480 (6480). First line 3: C = 960 + 750.
    auto own = Make(3, 1, 0.3f, Align::First, 0);
    EXPECT_FLOAT_EQ(own.mAllLength, 6480.0f);
    EXPECT_NEAR(own.mMove.mfEndValue, 1.0f - 960.0f / 4980.0f, 1e-6f);
    // Past the content: clamped to the end.
    EXPECT_FLOAT_EQ(Make(100, 1, 0.3f, Align::First, 6000).mMove.mfEndValue, 0.0f);

    // Horizontally the position is 0 at the left, so the quotient is used as it is. The pitch is
    // 210, which puts column 10 at 2100, plus 100 for half a cell.
    Build(true, 1080, 4000, 200, 10);
    auto start = Make(0, 1, 0.3f, Align::First, -5);
    // Nothing is added to the grid's length in this direction, unlike the 480 of the vertical
    // case.
    EXPECT_FLOAT_EQ(start.mAllLength, 4000.0f) << "the grid's width";
    EXPECT_FLOAT_EQ(start.mMove.mfEndValue, 0.0f);
    // Horizontal centre of column 10: C = 100 + 2100; q = (2200 - 540) / (4000 - 1080).
    EXPECT_NEAR(Make(10, 1, 0.3f, Align::Center, -5).mMove.mfEndValue, 1660.0f / 2920.0f, 1e-6f);
}

TEST_F(ScrollAutoMove, ArrivesInTheFrameTheTimeIsReachedAndReportsOnce) {
    Build(false, 1500, 6000, 300, 20);
    // Starts at the top, away from the target, so reaching it proves a real movement.
    sr->setVerticalNormalizedPosition(1.0f);
    auto move = Make(4, 1, 0.3f, Align::Center, 6000);
    const float target = move.mMove.mfEndValue;
    EXPECT_FALSE(move.Run(0.1f));
    EXPECT_FALSE(move.Run(0.1f));
    EXPECT_TRUE(ends.empty());
    // The tiny excess makes the summed time reach 0.3 despite float rounding. Run returns true in
    // that same step.
    EXPECT_TRUE(move.Run(0.1000001f));
    EXPECT_NEAR(sr->verticalNormalizedPosition(), target, 1e-4f);
    EXPECT_EQ(ends, std::vector<int>{4});
    // The update callback runs on every step, including the one that arrives.
    EXPECT_EQ(updates, 3);
}

}  // namespace
