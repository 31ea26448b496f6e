/*
 * Checks scrolling of a tall list inside a fixed view: reading and writing the normalised
 * position, dragging, springing back, inertia and copying. SetUp builds the view and its content,
 * and the tests then follow the content's anchored y. Some drags call the handlers directly for
 * exact distances, while others send touches through Input and need a frame after each step to be
 * seen. Movement after a release or past an edge advances only as frames run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace {

using eng::Input;
using eng::RectTransform;
using eng::ScrollRect;
using eng::Vec2;

// A 1000 x 1000 view with a vertical list 3000 high anchored at its top.
class Scroll : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = imageBox("view", nullptr, {0, 0, 1000, 1000});
        view->AddComponent<eng::RectMask2D>();
        auto* contentObject = world().createObject("content", view);
        content = contentObject->AddComponent<RectTransform>();
        // Anchors and pivot on the top edge make an anchored y of 0 the start of the list. Larger
        // values move the content up, and the end is at 3000 - 1000 = 2000.
        content->setAnchorMin({0, 1});
        content->setAnchorMax({1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 3000});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
    }
    float y() const { return content->anchoredPosition().y; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    eng::GameObject* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(Scroll, NormalisedPositionReadsAndWrites) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // The position follows y = 2000 * (1 - value), so 1 is the top and 0 the end. Values outside
    // that range are not clamped on writing: 1.1 gives -200 and -0.25 gives 2500.
    const std::pair<float, float> cases[] = {
        {0.0f, 2000.0f}, {0.5f, 1000.0f}, {1.0f, 0.0f}, {1.1f, -200.0f}, {-0.25f, 2500.0f}};
    for (auto [value, expected] : cases) {
        scroll->setVerticalNormalizedPosition(value);
        EXPECT_NEAR(y(), expected, 1e-3f) << value;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), value, 1e-5f) << value;
    }
    // Writing stops the movement on that axis.
    scroll->setVelocity({0, 500});
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
    // The horizontal axis is disabled here and fits: it reads 0.
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(Scroll, ContentThatFitsDoesNotMove) {
    content->setSizeDelta({0, 500});
    // Shorter content leaves no range to divide by, so the reading does not follow the formula for
    // long lists: it is 0 with the content in its place and 1 once it is pushed down.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    for (float v : {0.0f, 0.3f, 1.0f}) {
        scroll->setVerticalNormalizedPosition(v);
        EXPECT_NEAR(y(), 0.0f, 1e-3f) << v;
    }
    // Pushed down out of its place, elastic content comes back to the top.
    content->setAnchoredPosition({0, -100});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    frames(60);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
}

TEST_F(Scroll, ElasticReturnsFromOverscroll) {
    // 2000 * (1 - 1.15) = -300, which leaves a gap of 300 above the list.
    scroll->setVerticalNormalizedPosition(1.15f);
    EXPECT_NEAR(y(), -300.0f, 1e-3f);
    frame();
    float afterOne = y();
    EXPECT_GT(afterOne, -300.0f);  // already springing back
    EXPECT_LT(afterOne, 0.0f);
    frames(60);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
    // The spring must end at exactly zero velocity and not go on creeping by ever smaller steps.
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
}

TEST_F(Scroll, ClampedDragStopsAtTheEdgeElasticStretches) {
    eng::ui::PointerEventData e;
    // The handlers are called without going through Input, so no drag threshold is taken off and
    // pointer distances can be compared directly.
    e.position = {500, 500};
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->OnBeginDrag(e);
    e.position = {500, 300};  // pulling the top of the list down
    scroll->OnDrag(e);
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
    e.position = {500, 900};
    // The distance counts from where the drag began, 900 - 500 = 400, and not from the last
    // pointer position, which would give 600 after the clamped move.
    scroll->OnDrag(e);
    EXPECT_NEAR(y(), 400.0f, 1e-3f);
    scroll->OnEndDrag(e);

    // Puts the list back at its start, so the elastic drag pulls past the same edge as the clamped
    // one.
    scroll->setVerticalNormalizedPosition(1.0f);
    scroll->movementType = ScrollRect::MovementType::Elastic;
    e.position = {500, 500};
    scroll->OnBeginDrag(e);
    e.position = {500, 300};
    scroll->OnDrag(e);
    // Past the edge the content follows with resistance: some of the 200 units, not all.
    EXPECT_LT(y(), -10.0f);
    EXPECT_GT(y(), -200.0f);
    scroll->OnEndDrag(e);
    frames(60);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
}

TEST_F(Scroll, InertiaCarriesOnAfterTheReleaseAndStops) {
    Input::touchDown(0, {500, 300});
    frame();
    for (int i = 1; i <= 6; ++i) {
        // Each move gets its own frame, so the scroll sees a steady 40 units a frame and has a
        // speed to carry on with after the release.
        Input::touchMove(0, {500, 300.0f + 40.0f * i});
        frame();
    }
    float atRelease = y();
    EXPECT_NEAR(atRelease, 240.0f - 40.0f, 40.0f);  // follows the finger (minus the threshold start)
    Input::touchUp(0);
    frame();
    EXPECT_GT(scroll->velocity().y, 100.0f);
    frames(5);
    EXPECT_GT(y(), atRelease);
    // Long enough for the speed to die away, and for any overshoot at the end to spring back,
    // before the resting place is read.
    frames(600);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));
    float rest = y();
    frames(5);
    EXPECT_FLOAT_EQ(y(), rest);
    EXPECT_LE(rest, 2000.0f + 0.5f);

    // Without inertia the content stops with the finger.
    scroll->inertia = false;
    // The middle of the list, y = 1000, is far enough from both ends that no elastic pull can move
    // the content after a drag of at most 160.
    scroll->setVerticalNormalizedPosition(0.5f);
    Input::touchDown(0, {500, 300});
    frame();
    for (int i = 1; i <= 4; ++i) {
        Input::touchMove(0, {500, 300.0f + 40.0f * i});
        frame();
    }
    Input::touchUp(0);
    frame();
    float stopped = y();
    frames(10);
    EXPECT_FLOAT_EQ(y(), stopped);
}

// At rest a step is left out until something it reads changes, its own fields among them, which move no
// redraw when set.
TEST_F(Scroll, AtRestTheMovementFollowsItsFields) {
    // Lets the scroll come to rest first, so that the velocity set next has to wake it.
    frames(2);
    scroll->setVelocity({0, 600});
    frame();
    EXPECT_GT(y(), 0.0f);
    frames(300);
    EXPECT_EQ(scroll->velocity(), Vec2(0, 0));

    // Unrestricted movement has no edge to return to, so -300 must stay exactly as written.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    content->setAnchoredPosition({0, -300});
    frames(3);
    EXPECT_EQ(y(), -300.0f);
    // This field is the only thing that changes here, yet the very next frame must start pulling
    // the content back.
    scroll->movementType = ScrollRect::MovementType::Elastic;
    frame();
    EXPECT_GT(y(), -300.0f);
    frames(60);
    EXPECT_NEAR(y(), 0.0f, 0.5f);

    // Another content, also pushed past the start, is brought back.
    auto* other = world().createObject("other", view)->AddComponent<RectTransform>();
    other->setAnchorMin({0, 1});
    other->setAnchorMax({1, 1});
    other->setPivot({0.5f, 1});
    other->setSizeDelta({0, 3000});
    other->setAnchoredPosition({0, -200});
    // The scroll settles again while the second content is not yet its own; after that, only the
    // assignment below can start the movement.
    frames(2);
    scroll->content = other;
    frame();
    EXPECT_GT(other->anchoredPosition().y, -200.0f);
}

TEST_F(Scroll, ValueChangesAreReportedAndInstantiateRemapsReferences) {
    int calls = 0;
    Vec2 last;
    scroll->onValueChanged.AddListener([&](Vec2 v) {
        ++calls;
        last = v;
    });
    frame();
    scroll->setVerticalNormalizedPosition(0.25f);
    frame();
    // One call in all: the frame before the write must report nothing, and the write with its
    // frame must report once.
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(last.y, 0.25f, 1e-4f);

    eng::GameObject* copy = eng::GameObject::Instantiate(view, canvasObject);
    auto* copiedScroll = copy->GetComponent<ScrollRect>();
    ASSERT_NE(copiedScroll, nullptr);
    // Stops the test here if the reference was lost, since the checks below go through it.
    ASSERT_NE(copiedScroll->content.get(), nullptr);
    // A reference to an object inside the copied tree must lead to its counterpart in the copy;
    // otherwise both views would move the same list.
    EXPECT_NE(copiedScroll->content.get(), content);
    EXPECT_EQ(copiedScroll->content->gameObject()->parent(), copy);
    EXPECT_FALSE(copiedScroll->horizontal);
    EXPECT_EQ(copiedScroll->content->sizeDelta(), Vec2(0, 3000));
}

}  // namespace
