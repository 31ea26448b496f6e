/*
 * Feeds touches and mouse input to the event system and checks which object receives which event,
 * and in what order. Input is queued by the Input calls and turned into events by the next
 * frame(), so the number of frames between two calls is part of each scenario. Recorder components
 * append "object:event" strings to one shared log, which the tests compare with the expected
 * sequence. The last tests cover the hit test itself: sorting, canvas groups, masks and
 * raycasters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

using eng::Input;
using eng::Vec2;
using uitest::ClickOnly;
using uitest::Recorder;
using Strings = std::vector<std::string>;

// A panel covering 100..500 on both axes with a child at 200..300. Most tests press at (250, 250),
// which hits the child.
class EventOrder : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        panel = imageBox("panel", nullptr, {100, 100, 400, 400});
        panel->AddComponent<Recorder>();
        // A child graphic without handlers: its events bubble to the panel.
        child = imageBox("child", panel, {200, 200, 100, 100});
    }
    // Drops the events of one kind, so that a test about presses does not depend on hover events.
    // It matches ":" followed by the kind anywhere in the entry, so a kind that is the start of a
    // longer one would remove both.
    static Strings without(const Strings& l, const std::string& kind) {
        Strings out;
        for (const auto& s : l)
            if (s.find(":" + kind) == std::string::npos) out.push_back(s);
        return out;
    }
    eng::GameObject* panel = nullptr;
    eng::GameObject* child = nullptr;
};

TEST_F(EventOrder, TapBubblesToTheHandlerAndReleasesInOrder) {
    tap({250, 250});
    // Enter and exit go to each object on the way; the child has no handler, the panel gets both.
    EXPECT_EQ(Recorder::log(),
              (Strings{"panel:enter", "panel:down", "panel:init", "panel:up", "panel:click", "panel:exit"}));
}

// The same object takes both the press and the drag, so dragging does not cost it the click. On
// release the order is up, click, then the end of the drag.
TEST_F(EventOrder, ClickStillFollowsADragOfThePressedObject) {
    Input::touchDown(0, {250, 250});
    frame();
    Input::touchMove(0, {255, 252});  // under the threshold: no drag yet
    frame();
    // Now 50 pixels from the press, which passes the threshold. The begin and the first drag event
    // come in this same frame, and the move after it gives the second.
    Input::touchMove(0, {300, 250});
    frame();
    Input::touchMove(0, {320, 250});
    frame();
    Input::touchUp(0);
    frame();
    EXPECT_EQ(without(without(Recorder::log(), "enter"), "exit"),
              (Strings{"panel:down", "panel:init", "panel:begin", "panel:drag", "panel:drag", "panel:up", "panel:click",
                       "panel:end"}));
}

TEST_F(EventOrder, ADragTakenByAnotherObjectCancelsTheClick) {
    // The button takes down and click; the panel above it takes the drag.
    auto* button = imageBox("button", panel, {120, 120, 80, 80});
    button->AddComponent<ClickOnly>();
    // Writes to the shared log under the button's name, so its events can be ordered against those
    // of the panel.
    class DownUp : public eng::Component, public eng::ui::IPointerDownHandler, public eng::ui::IPointerUpHandler {
    public:
        void OnPointerDown(eng::ui::PointerEventData&) override { Recorder::log().push_back("button:down"); }
        void OnPointerUp(eng::ui::PointerEventData&) override { Recorder::log().push_back("button:up"); }
    };
    button->AddComponentShared(std::make_shared<DownUp>());

    Input::touchDown(0, {150, 150});
    frame();
    // The button has no drag handler, so the drag goes to the panel. The press then ends early:
    // the button gets its up between the panel's begin and first drag, and the real release brings
    // just the end of the drag.
    Input::touchMove(0, {150, 200});
    frame();
    Input::touchUp(0);
    frame();
    EXPECT_EQ(without(without(Recorder::log(), "enter"), "exit"),
              (Strings{"button:down", "panel:init", "panel:begin", "button:up", "panel:drag", "panel:end"}));

    // A plain tap on the button clicks it.
    Recorder::log().clear();
    tap({150, 150});
    EXPECT_EQ(without(without(Recorder::log(), "enter"), "exit"),
              (Strings{"button:down", "panel:init", "button:up", "button:click"}));
}

// A click needs the press and the release on the same object. The up still goes to the object that
// was pressed, wherever the finger is lifted.
TEST_F(EventOrder, ReleaseOverAnotherObjectGivesNoClick) {
    auto* other = imageBox("other", nullptr, {600, 100, 100, 100});
    other->AddComponent<Recorder>();
    Input::touchDown(0, {250, 250});
    frame();
    // Moves and lifts in a single step, so no frame in between sees the finger over the second
    // box.
    Input::touchUp(0, {650, 150});
    frame();
    Strings l = Recorder::log();
    EXPECT_EQ(std::count(l.begin(), l.end(), "panel:click"), 0);
    EXPECT_EQ(std::count(l.begin(), l.end(), "other:click"), 0);
    EXPECT_EQ(std::count(l.begin(), l.end(), "panel:up"), 1);
}

TEST_F(EventOrder, SwitchedOffThereAreNoEventsAtAll) {
    events->setEnabled(false);
    tap({250, 250});
    // A press, a long move and a release, which would give drag events as well if the system were
    // on.
    Input::touchDown(0, {250, 250});
    frame();
    Input::touchMove(0, {350, 250});
    frame();
    Input::touchUp(0);
    frame();
    EXPECT_TRUE(Recorder::log().empty());

    // Back on: a fresh tap works again.
    events->setEnabled(true);
    tap({250, 250});
    EXPECT_EQ(std::count(Recorder::log().begin(), Recorder::log().end(), "panel:click"), 1);
}

TEST_F(EventOrder, SwitchingOffMidDragEndsTheDragOnceAndForgetsThePointer) {
    Input::touchDown(0, {250, 250});
    frame();
    Input::touchMove(0, {350, 250});
    frame();
    // Forgets the press and the start of the drag, leaving just what switching off produces.
    Recorder::log().clear();
    events->setEnabled(false);
    // Checked without a frame() in between: the closing events are sent from within setEnabled.
    EXPECT_EQ(Recorder::log(), (Strings{"panel:end", "panel:exit"}));
    Input::touchMove(0, {400, 250});
    frame();
    events->setEnabled(true);
    // The finger is still down when the system comes back, but a touch it has forgotten is not
    // picked up again in the middle.
    Input::touchMove(0, {420, 250});
    frame();
    Input::touchUp(0);
    frame();
    // The touch began while the system was off for it: no up, click or drag afterwards.
    EXPECT_EQ(Recorder::log(), (Strings{"panel:end", "panel:exit"}));
}

TEST_F(EventOrder, HandlerSwitchingTheSystemOffStopsTheRestOfTheRelease) {
    // Switches the system off from inside the release, while the rest of that release is still to
    // be processed.
    class OffOnClick : public eng::Component, public eng::ui::IPointerClickHandler {
    public:
        void OnPointerClick(eng::ui::PointerEventData&) override { eng::ui::EventSystem::current()->setEnabled(false); }
    };
    panel->AddComponentShared(std::make_shared<OffOnClick>());
    Input::touchDown(0, {250, 250});
    frame();
    Input::touchMove(0, {350, 250});
    frame();
    // The click handler runs during this frame. The drag's end must then come from the switch-off
    // and not a second time from the interrupted release.
    Input::touchUp(0);
    frame();
    Strings l = without(Recorder::log(), "enter");
    // Up and click, then the switch-off ends the drag and leaves the panel.
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(Strings(l.end() - 4, l.end()), (Strings{"panel:up", "panel:click", "panel:end", "panel:exit"}));
}

TEST_F(EventOrder, EachTouchHasItsOwnPressAndDrag) {
    auto* right = imageBox("right", nullptr, {600, 100, 400, 400});
    auto* rightRec = right->AddComponent<Recorder>();
    auto* leftRec = panel->GetComponent<Recorder>();
    // The ids neither start at 0 nor follow each other, so code that used them as positions in a
    // list would fail.
    Input::touchDown(3, {250, 250});
    Input::touchDown(8, {700, 250});
    frame();
    Input::touchMove(8, {800, 250});
    frame();
    EXPECT_EQ(rightRec->lastPointer, 8);
    // Lifting one finger completes its click while the other is still dragging; the second drag
    // ends later with its own release.
    Input::touchUp(3);
    frame();
    EXPECT_EQ(leftRec->lastPointer, 3);
    Input::touchUp(8);
    frame();
    Strings l = without(without(Recorder::log(), "enter"), "exit");
    EXPECT_EQ(l, (Strings{"panel:down", "panel:init", "right:down", "right:init", "right:begin", "right:drag",
                          "panel:up", "panel:click", "right:up", "right:click", "right:end"}));
}

TEST_F(EventOrder, DragThresholdIsSettableAndDoubleTapsCount) {
    events->pixelDragThreshold = 100;
    Input::touchDown(0, {250, 250});
    frame();
    Input::touchMove(0, {300, 250});
    frame();
    EXPECT_EQ(std::count(Recorder::log().begin(), Recorder::log().end(), "panel:begin"), 0);
    // The threshold is measured from the press point, not from frame to frame: this step is just
    // 50 pixels, but the total is exactly 100, and reaching the threshold is enough.
    Input::touchMove(0, {350, 250});
    frame();
    EXPECT_EQ(std::count(Recorder::log().begin(), Recorder::log().end(), "panel:begin"), 1);
    Input::touchUp(0);
    frame();

    class Count : public eng::Component, public eng::ui::IPointerClickHandler {
    public:
        // The count carried by the latest click, not the number of clicks received.
        int last = 0;
        void OnPointerClick(eng::ui::PointerEventData& e) override { last = e.clickCount; }
    };
    // The click goes to the object that took the down: the panel.
    auto* counter = static_cast<Count*>(panel->AddComponentShared(std::make_shared<Count>()));
    // Lets enough time pass that the next tap starts a new count instead of adding to the drag's
    // press.
    for (int i = 0; i < 30; ++i)
        frame();  // the drag's press is long past
    tap({250, 250});
    EXPECT_EQ(counter->last, 1);
    // Follows at once on the same object, so it counts as the second tap.
    tap({250, 250});
    EXPECT_EQ(counter->last, 2);
}

TEST_F(EventOrder, MouseHoversPressesAndScrolls) {
    // A mouse has a position without a button being down, so hovering alone gives the enter.
    Input::mouseMove({250, 250});
    frame();
    EXPECT_EQ(Recorder::log(), (Strings{"panel:enter"}));
    Input::mouseDown(0);
    frame();
    Input::mouseUp(0);
    // The release and the wheel arrive in one frame, and neither may swallow the other. The extra
    // frame after it must add nothing to the log.
    Input::scroll({0, 1});
    frame();
    frame();
    Input::mouseMove({900, 1500});
    frame();
    EXPECT_EQ(Recorder::log(), (Strings{"panel:enter", "panel:down", "panel:init", "panel:up", "panel:click",
                                        "panel:scroll", "panel:exit"}));
    // The left mouse button reports the pointer id -1, which keeps it apart from touch ids.
    EXPECT_EQ(panel->GetComponent<Recorder>()->lastPointer, -1);
}

TEST_F(EventOrder, RaycastAllListsHitsTopMostFirst) {
    auto hits = eng::ui::EventSystem::RaycastAll({250, 250});
    // The child is drawn over its parent, so it comes first.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), child);
    EXPECT_EQ(hits[1].gameObject.get(), panel);
    EXPECT_TRUE(eng::ui::EventSystem::RaycastAll({50, 50}).empty());

    // A higher sorting order puts a second canvas on top.
    auto* top = world().createObject("Top");
    top->AddComponent<eng::RectTransform>();
    top->AddComponent<eng::Canvas>()->sortingOrder = 5;
    top->AddComponent<eng::GraphicRaycaster>();
    auto* cover = imageBox("cover", top, {0, 0, 1080, 1920});
    EXPECT_EQ(eng::ui::EventSystem::RaycastAll({250, 250}).front().gameObject.get(), cover);
    // The cover stays visible but lets pointers through to the canvas below.
    cover->GetComponent<eng::Image>()->raycastTarget = false;
    EXPECT_EQ(eng::ui::EventSystem::RaycastAll({250, 250}).front().gameObject.get(), child);
}

class Groups : public uitest::UiFixture {};

// The four boxes share one rectangle: "below" is an earlier sibling, and "top" sits inside two
// nested groups. Which one is hit therefore depends on the groups alone.
TEST_F(Groups, BlocksRaycastsAndAlphaFollowTheGroups) {
    auto* below = imageBox("below", nullptr, {0, 0, 500, 500});
    auto* panel = box("panel", nullptr, {0, 0, 500, 500});
    auto* group = panel->AddComponent<eng::CanvasGroup>();
    auto* inner = box("inner", panel, {0, 0, 500, 500});
    auto* innerGroup = inner->AddComponent<eng::CanvasGroup>();
    auto* top = imageBox("top", inner, {0, 0, 500, 500});

    auto topHit = [] { return eng::ui::EventSystem::RaycastAll({100, 100}).front().gameObject.get(); };
    EXPECT_EQ(topHit(), top);
    // The outer group refuses for everything beneath it, so the hit falls through to the sibling
    // behind.
    group->blocksRaycasts = false;
    EXPECT_EQ(topHit(), below);
    innerGroup->ignoreParentGroups = true;  // the outer group no longer has a say
    EXPECT_EQ(topHit(), top);
    innerGroup->blocksRaycasts = false;
    EXPECT_EQ(topHit(), below);
    innerGroup->setEnabled(false);  // a disabled group has no effect; the outer one refuses again
    EXPECT_EQ(topHit(), below);
    group->blocksRaycasts = true;
    EXPECT_EQ(topHit(), top);

    // Restores the flags, so that the alpha checks start with both groups in effect.
    innerGroup->setEnabled(true);
    innerGroup->ignoreParentGroups = false;
    innerGroup->blocksRaycasts = true;
    group->alpha = 0.5f;
    innerGroup->alpha = 0.4f;
    // Alphas multiply down the tree: 0.5 * 0.4 = 0.2. Once the inner group ignores its parents,
    // its own 0.4 is all that counts.
    EXPECT_FLOAT_EQ(eng::CanvasGroup::groupAlpha(top), 0.2f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(eng::CanvasGroup::groupAlpha(top), 0.4f);

    // interactable false turns the buttons below it off.
    auto* button = top->AddComponent<eng::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    tap({100, 100});
    EXPECT_EQ(clicks, 1);
    // The button's own setting is unchanged, yet the group makes it refuse the tap and the count
    // stays at 1.
    innerGroup->interactable = false;
    tap({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
}

TEST_F(Groups, MasksRefuseHitsOutsideTheirRectangle) {
    auto* view = box("view", nullptr, {100, 100, 200, 200});
    view->AddComponent<eng::RectMask2D>();
    // The item is 600 wide but the mask shows just x 100..300. Both probes lie inside the item;
    // the second, at x = 500, is outside the mask and must not hit it.
    imageBox("item", view, {100, 100, 600, 200});
    EXPECT_EQ(eng::ui::EventSystem::RaycastAll({250, 150}).size(), 1u);
    EXPECT_TRUE(eng::ui::EventSystem::RaycastAll({500, 150}).empty());
}

TEST_F(Groups, RootCanvasWithoutRaycasterTakesNoPointers) {
    imageBox("panel", nullptr, {0, 0, 500, 500});
    // The graphics are still there and drawn, but hits are found through the raycaster, so
    // disabling it hides the whole canvas from pointers.
    canvasObject->GetComponent<eng::GraphicRaycaster>()->setEnabled(false);
    EXPECT_TRUE(eng::ui::EventSystem::RaycastAll({100, 100}).empty());
}

}  // namespace
