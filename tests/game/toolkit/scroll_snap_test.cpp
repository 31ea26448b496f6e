// The snap-to-centre scroller, centring on a child and the page-title row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_fixture.h"
#include "game/toolkit/UGCenterOnChild.h"
#include "game/toolkit/UGUICtrl_FloatPageTitle.h"
#include "game/toolkit/UGUICtrl_ScrollOnCenter.h"
#include "game/toolkit/UGUICtrl_ScrollRect.h"
#include "support/log_capture.h"

namespace {

using eng::Vec2;

// Five items 200 wide in a 600-wide view: item i rests at p = i / 4.
class Snap : public uitest::UiFixture {
protected:
    // Sets up the view, the grid with its five items and the snapping control, and leaves item 1
    // centred. The items must exist before Init, which collects them into mItems.
    void SetUp() override {
        UiFixture::SetUp();
        eng::GameObject* view = box("snap", nullptr, {0, 0, 600, 400});
        sr = view->AddComponent<UGUICtrl_ScrollRect>();
        sr->vertical = false;
        sr->inertia = false;
        // Keeps the scroll view from correcting positions at its ends while the control is placing
        // them.
        sr->movementType = eng::ScrollRect::MovementType::Unrestricted;
        auto* gridRt = world().createObject("grid", view)->AddComponent<eng::RectTransform>();
        gridRt->setAnchorMin({0, 0});
        gridRt->setAnchorMax({1, 1});
        gridRt->setPivot({0, 0.5f});
        gridRt->setSizeDelta({0, 0});
        auto* grid = gridRt->gameObject()->AddComponent<eng::GridLayoutGroup>();
        grid->cellSize = {200, 400};
        for (int i = 0; i < 5; ++i)
            world().createObject("item" + std::to_string(i), gridRt->gameObject())->AddComponent<eng::RectTransform>();
        sr->content = gridRt;
        ctrl = view->AddComponent<UGUICtrl_ScrollOnCenter>();
        ctrl->isStepByStep = true;
        ctrl->LockCostTime = 0.2f;
        ctrl->MinScale = {0.5f, 0.5f, 1};
        ctrl->MaxScale = {1, 1, 1};
        ctrl->ScaleRateRange = 0.2f;
        ctrl->Init();
        ctrl->SetMoveEndEvent([this](int i) { moveEnds.push_back(i); });
        // The false places the view at once, without a slide, so P() is 0.25 before any Update.
        ctrl->SetIndex(1, false);
    }
    // Advances the control alone in steps of 0.05 s, so a test decides how much time a slide gets.
    void Run(float seconds) {
        eng::Time::deltaTime = 0.05f;
        for (float t = 0; t < seconds; t += 0.05f)
            ctrl->Update();
    }
    // Press at x 300, drag to 300 + dx in steps, release there.
    void Drag(float dx) {
        eng::ui::PointerEventData e;
        e.position = {300, 200};
        sr->OnBeginDrag(e);
        for (float x : {dx * 0.5f, dx}) {
            e.position = {300 + x, 200};
            sr->OnDrag(e);
        }
        sr->OnEndDrag(e);
    }
    float P() const { return sr->horizontalNormalizedPosition(); }

    UGUICtrl_ScrollRect* sr = nullptr;
    UGUICtrl_ScrollOnCenter* ctrl = nullptr;
    std::vector<int> moveEnds;
};

// mUnitRate is one item's share of the total size, 200 / 1000, while mNormalizeSize is the
// distance between two resting positions, 1 / (5 - 1). The two are easily confused.
TEST_F(Snap, LayoutRatesAndScales) {
    EXPECT_FLOAT_EQ(ctrl->mTotalSize, 1000.0f);
    EXPECT_FLOAT_EQ(ctrl->mUnitRate, 0.2f);
    EXPECT_FLOAT_EQ(ctrl->mNormalizeSize, 0.25f);
    EXPECT_NEAR(P(), 0.25f, 1e-5f);
    // The centred item at full size, its neighbours at the smaller end.
    EXPECT_FLOAT_EQ(ctrl->mItems[1]->transform()->localScale().x, 1.0f);
    // The neighbour is 0.25 away, beyond the ScaleRateRange of 0.2, so it is at MinScale exactly
    // and not somewhere between the two.
    EXPECT_FLOAT_EQ(ctrl->mItems[2]->transform()->localScale().x, 0.5f);
    // Half-way between two items the later one wins.
    sr->setHorizontalNormalizedPosition(0.375f);
    ctrl->FixedPos();
    Run(0.3f);
    EXPECT_NEAR(P(), 0.5f, 1e-5f);
}

struct SnapDrag {
    int from;
    float dx;
    int to;
};

// The direction is that of the finger: left goes to the next item, right to the previous one. 15
// units are too short for a move and 30 are enough.
TEST_F(Snap, StepModeReleases) {
    // A short drag snaps back; a longer one moves one item in its direction; past the last item
    // the move is refused and the view snaps back.
    const SnapDrag cases[] = {{1, -15, 1}, {1, -30, 2}, {2, 30, 1}, {4, -30, 4}, {0, 30, 0}};
    for (const SnapDrag& c : cases) {
        ctrl->SetIndex(c.from, false);
        // Cleared after SetIndex, so only reports caused by the drag are compared.
        moveEnds.clear();
        Drag(c.dx);
        Run(0.5f);
        EXPECT_NEAR(P(), 0.25f * static_cast<float>(c.to), 1e-4f) << c.from << " " << c.dx;
        EXPECT_EQ(ctrl->CurIndex, c.to);
        // Snapping back counts as a finished move too and reports the item it returned to.
        EXPECT_EQ(moveEnds, std::vector<int>{c.to}) << c.from << " " << c.dx;
    }
}

// The valid indices are 0 to 4, so 5 is refused with false and starts nothing. The accepted move
// to 3 ends at 3 * 0.25 = 0.75, and the extra 0.3 s of running would reveal a second report.
TEST_F(Snap, AProgrammedMoveReportsItsEndOnce) {
    std::vector<int> done;
    EXPECT_FALSE(ctrl->ChangeByIndex(0.3f, 5, false, nullptr));
    EXPECT_TRUE(ctrl->ChangeByIndex(0.3f, 3, false, [&](int i) { done.push_back(i); }));
    Run(0.6f);
    EXPECT_NEAR(P(), 0.75f, 1e-5f);
    EXPECT_EQ(done, std::vector<int>{3});
    EXPECT_FALSE(ctrl->isMove);
}

class Centre : public uitest::UiFixture {};

// ChildPositions holds the content x that centres each child, 200 less for each following one. At
// x 300 both a (400) and b (200) are 100 away, and the earlier child is kept.
TEST_F(Centre, EquallyNearChildrenCentreTheFirst) {
    eng::GameObject* view = box("list", nullptr, {0, 0, 1000, 300});
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    auto* content = world().createObject("content", view)->AddComponent<eng::RectTransform>();
    auto* grid = content->gameObject()->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {200, 300};
    for (const char* name : {"a", "b", "c"})
        world().createObject(name, content->gameObject())->AddComponent<eng::RectTransform>();
    scroll->content = content;
    auto* centre = view->AddComponent<UGCenterOnChild>();
    EXPECT_EQ(centre->ChildPositions(), (std::vector<float>{400, 200, 0}));
    // The component sets this itself when added; the test leaves the scroll view's movement type
    // alone.
    EXPECT_EQ(scroll->movementType, eng::ScrollRect::MovementType::Unrestricted);
    std::vector<std::string> centred;
    centre->AddOnCenter([&](eng::GameObject* child) { centred.push_back(child->name()); });
    content->transform()->setLocalPosition({300, 0, 0});
    eng::ui::PointerEventData e;
    centre->OnEndDrag(e);
    // The callback runs when the target is chosen, before the content has moved at all.
    EXPECT_EQ(centred, std::vector<std::string>{"a"});
    EXPECT_FLOAT_EQ(centre->Target(), 400.0f);
    eng::Time::deltaTime = 0.05f;
    // The limit of 200 steps, 10 s of movement, turns a centring that does not end into a failed
    // check instead of a hanging test.
    for (int i = 0; i < 200 && centre->IsCentering(); ++i)
        centre->Update();
    EXPECT_FALSE(centre->IsCentering());
    EXPECT_NEAR(content->transform()->localPosition().x, 400.0f, 0.01f);
    // A drag stops the centring.
    content->transform()->setLocalPosition({0, 0, 0});
    centre->OnEndDrag(e);
    centre->OnDrag(e);
    EXPECT_FALSE(centre->IsCentering());
}

TEST_F(Centre, WithoutItsScrollViewOrGridItStaysInert) {
    // Must exist before the components are added, because each message is logged while its
    // component is being added.
    testing_support::LogCapture log;
    box("bare", nullptr, {0, 0, 100, 100})->AddComponent<UGCenterOnChild>();
    EXPECT_TRUE(log.contains("CenterOnChild: No ScrollRect"));
    eng::GameObject* view = box("nogrid", nullptr, {0, 0, 100, 100});
    view->AddComponent<eng::ScrollRect>()->content =
        world().createObject("content", view)->AddComponent<eng::RectTransform>();
    // Added after the content is assigned, so the scroll view and its content are found and only
    // the grid is absent.
    view->AddComponent<UGCenterOnChild>();
    EXPECT_TRUE(log.contains("CenterOnChild: No GridLayoutGroup on the ScrollRect's content"));
}

// The chosen title has full size and the others 0.7. They are laid out by scaled width: t0 takes
// 100 * 0.7 = 70, so t1 starts at 70, and its full 100 puts t2 at 170.
TEST_F(Centre, PageTitlesDrawTheChosenOneOnTop) {
    eng::GameObject* row = box("titles", nullptr, {0, 0, 600, 100});
    std::vector<eng::RectTransform*> titles;
    for (const char* name : {"t0", "t1", "t2"}) {
        auto* rt = world().createObject(name, row)->AddComponent<eng::RectTransform>();
        rt->setSizeDelta({100, 50});
        titles.push_back(rt);
    }
    // The titles are created first, so the bar already has its three children when it is added.
    auto* bar = row->AddComponent<UGUICtrl_FloatPageTitle>();
    bar->defaultHeight = 10;
    frame();
    std::vector<int> changes;
    bar->SetOnChangeCallBack([&](int i) { changes.push_back(i); });
    // The callback is already set here, yet `changes` later holds only 2: the initial choice is
    // not reported as a change.
    bar->Init(1);
    EXPECT_FLOAT_EQ(titles[1]->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(titles[0]->localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(titles[2]->localScale().x, 0.7f);
    // Later siblings are drawn over earlier ones, so the chosen title moves to the last place
    // while the others keep their order.
    EXPECT_EQ(titles[1]->GetSiblingIndex(), 2) << "on top";
    EXPECT_LT(titles[0]->GetSiblingIndex(), titles[2]->GetSiblingIndex());
    EXPECT_FLOAT_EQ(titles[1]->anchoredPosition().x, 70.0f);
    EXPECT_FLOAT_EQ(titles[2]->anchoredPosition().x, 170.0f);
    EXPECT_FLOAT_EQ(titles[2]->anchoredPosition().y, 10.0f);
    // Choosing the title already chosen returns false and reports nothing, which also holds for
    // Deal(2) after the change to 2.
    EXPECT_FALSE(bar->ChangeIndex(1));
    EXPECT_TRUE(bar->ChangeIndex(2));
    EXPECT_FALSE(bar->Deal(2));
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(titles[2]->GetSiblingIndex(), 2);
}

}  // namespace
