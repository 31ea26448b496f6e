/*
 * Checks how raw touch, key and mouse events turn into the state that a frame sees. Calls such as
 * touchDown queue events and the next World::frame works them off, so the tests post, run a frame
 * and then query Input. A release whose press came in the same frame is held back to the next one,
 * with whatever is queued behind it, so a short tap still shows as down and then up. Input is
 * static, so the fixture resets it along with the world.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "support/log_capture.h"

namespace {

using eng::Input;
using eng::KeyCode;
using eng::TouchPhase;
using eng::Vec2;

class InputTest : public ::testing::Test {
protected:
    // installInput comes last because it has to go onto the world that is current after the reset.
    void SetUp() override {
        Input::reset();
        eng::World::reset();
        eng::installInput(eng::World::current());
    }
    void frame() { eng::World::current().frame(1.0f / 60.0f); }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach) {
    Input::touchDown(3, {100, 200});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::touchMove(3, {110, 180});
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Deltas run from the previous frame's position: 110 - 100 and 180 - 200. rawPosition stays
    // where the finger went down.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -20));
    EXPECT_EQ(Input::GetTouch(0).rawPosition, Vec2(100, 200));

    Input::touchUp(3, {120, 180});
    frame();
    // The ended touch is still listed for this one frame, so its last position can be read.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(120, 180));

    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSplitOverTwoFrames) {
    Input::touchDown(0, {5, 5});
    Input::touchUp(0);
    Input::keyDown(KeyCode::Escape);
    Input::keyUp(KeyCode::Escape);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The step stops at the first release, so the key waits behind it.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

    // This step takes the waiting touch release and the key press, then stops at the key release,
    // which is left for the third frame.
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::backKeyDown());

    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, MultiTouchKeepsEachFingerApart) {
    // The fingers stand half the spread to either side of the centre: 500 - 100 and 500 + 100.
    Input::pinchBegin({500, 500}, 200, 0, 1);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(400, 500));
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(600, 500));

    Input::pinchMove({500, 500}, 300, 0, 1);
    Input::touchDown(7, {10, 10});
    frame();
    ASSERT_EQ(Input::touchCount(), 3);
    // The spread grew from 200 to 300, so each finger moves out by 50.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(-50, 0));
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(50, 0));
    EXPECT_EQ(Input::GetTouch(2).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);

    Input::touchUp(0);
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are indexed by place in the list, not by finger: once finger 0 is gone, finger 1
    // moves up to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
}

TEST_F(InputTest, MouseIsTouchZeroWithEmulation) {
    Input::setTouchEmulation(true);
    Input::mouseMove({30, 40});
    Input::mouseDown(0);
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // mouseDown takes no position, so the touch starts at the point of the last mouseMove.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(30, 40));

    Input::mouseMove({35, 40});
    frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition().x, 35.0f);

    Input::mouseUp(0);
    frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseWithoutEmulationMakesNoTouch) {
    Input::mouseDown(1);
    Input::scroll({0, 2});
    Input::scroll({0, 1});
    frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
    // Scrolls within one frame add up, 2 + 1, and the next frame starts from zero.
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 3));
    frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
}

TEST_F(InputTest, QuickTapsAtOneSpotCountUp) {
    for (int i = 0; i < 2; ++i) {
        Input::touchDown(0, {100, 100});
        frame();
        Input::touchUp(0);
        frame();
    }
    Input::touchDown(0, {100, 100});
    frame();
    // Two finished taps at this spot came before, so this press is the third.
    EXPECT_EQ(Input::GetTouch(0).tapCount, 3);
    Input::touchUp(0);
    frame();
    // Far away: a fresh count.
    Input::touchDown(0, {600, 100});
    frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, BadCallsAreLoggedAndIgnored) {
    testing_support::LogCapture log;
    Input::touchMove(4, {1, 1});
    Input::touchUp(5);
    Input::touchDown(1, {1, 1});
    Input::touchDown(1, {2, 2});  // waits a frame, then is refused as a second down
    frame();
    frame();
    EXPECT_TRUE(log.contains("touch 4"));
    EXPECT_TRUE(log.contains("touch 5"));
    EXPECT_TRUE(log.contains("touch 1 is already down"));
    ASSERT_EQ(Input::touchCount(), 1);
    // Still the point of the first down: the refused one did not move the touch.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(1, 1));

    auto t = Input::GetTouch(9);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.contains("out of range"));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST(KeyNames, ParseAndName) {
    const std::vector<std::pair<std::string, KeyCode>> cases{
        {"Escape", KeyCode::Escape},
        {"space", KeyCode::Space},
        {"Enter", KeyCode::Return},
        {"a", KeyCode::A},
        {"Z", KeyCode::Z},
        {"7", KeyCode::Alpha7},
        {"Alpha0", KeyCode::Alpha0},
        {"up", KeyCode::UpArrow},
        {"LeftArrow", KeyCode::LeftArrow},
        {"F12", KeyCode::F12},
        {"leftshift", KeyCode::LeftShift},
    };
    for (const auto& [name, key] : cases) {
        auto parsed = eng::keyCodeFromName(name);
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(*parsed, key) << name;
        // Goes back through the key's own name, which need not be the spelling that was parsed:
        // Enter and Return share one key.
        EXPECT_EQ(eng::keyCodeFromName(eng::keyCodeName(key)), key) << name;
    }
    // F0 and F13 lie just outside the function keys, and Alpha lacks its digit.
    for (const char* bad : {"", "F13", "F0", "nokey", "Alpha"})
        EXPECT_FALSE(eng::keyCodeFromName(bad)) << bad;
}

}  // namespace
