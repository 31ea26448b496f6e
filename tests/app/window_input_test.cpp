#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/WindowInput.h"
#include "engine/input/input.h"

namespace {

struct MapCase {
    const char* name;
    app::Viewport view;
    float x, y;                          // window point
    std::optional<eng::Vec2> expected;  // screen point, y up; nothing on a bar
};

TEST(WindowMapping, WindowPointsLandOnceConvertedAndBarsTakeNothing) {
    const MapCase cases[] = {
        // The frame at the window's own size: one window pixel is one frame pixel, y turned up.
        {"540x960 top left", {540, 960, 540, 960, 540, 960}, 0, 0, eng::Vec2{0.5f, 959.5f}},
        {"540x960 bottom right", {540, 960, 540, 960, 540, 960}, 539, 959, eng::Vec2{539.5f, 0.5f}},
        {"540x960 middle", {540, 960, 540, 960, 540, 960}, 270, 480, eng::Vec2{270.5f, 479.5f}},
        {"1080x1920", {1080, 1920, 1080, 1920, 1080, 1920}, 900, 1700, eng::Vec2{900.5f, 219.5f}},
        {"1200x900 wide", {1200, 900, 1200, 900, 1200, 900}, 1100, 100, eng::Vec2{1100.5f, 799.5f}},
        {"outside the window", {540, 960, 540, 960, 540, 960}, 540, 10, std::nullopt},
        // A dense display: the window's units are two output pixels, the frame has them all.
        {"dense 540x960", {540, 960, 1080, 1920, 1080, 1920}, 10, 10, eng::Vec2{21.0f, 1899.0f}},
        // A frame shown scaled (a window beyond the frame's limit): the scale applies once.
        {"1080x1920 frame in 540x960", {540, 960, 540, 960, 1080, 1920}, 100, 200, eng::Vec2{201.0f, 1519.0f}},
        // 1080 x 1920 shown in 1200 x 900: 506 pixels wide from x = 347, bars beside it.
        {"left bar", {1200, 900, 1200, 900, 1080, 1920}, 100, 450, std::nullopt},
        {"right bar", {1200, 900, 1200, 900, 1080, 1920}, 1199, 450, std::nullopt},
        {"last bar pixel", {1200, 900, 1200, 900, 1080, 1920}, 346, 450, std::nullopt},
        {"first frame pixel", {1200, 900, 1200, 900, 1080, 1920}, 347, 0,
         eng::Vec2{0.5f * 1080.0f / 506.0f, 1920.0f - 0.5f * 1920.0f / 900.0f}},
        // 900 x 900 shown in 540 x 960: bars above and below.
        {"top bar", {540, 960, 540, 960, 900, 900}, 270, 100, std::nullopt},
        {"square middle", {540, 960, 540, 960, 900, 900}, 270, 480,
         eng::Vec2{270.5f * 900.0f / 540.0f, 900.0f - (480.5f - 210.0f) * 900.0f / 540.0f}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<eng::Vec2> got = c.view.toScreen(c.x, c.y);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        EXPECT_NEAR(got->x, c.expected->x, 1e-3f);
        EXPECT_NEAR(got->y, c.expected->y, 1e-3f);
    }
}

TEST(WindowMapping, ADragOntoABarStaysOnTheFrameEdge) {
    const app::Viewport v{1200, 900, 1200, 900, 1080, 1920};
    const eng::Vec2 left = v.toScreenClamped(10, 450);
    const eng::Vec2 right = v.toScreenClamped(1190, -40);
    EXPECT_NEAR(left.x, 0.0f, 1e-3f);
    EXPECT_NEAR(right.x, 1080.0f - 0.5f * 1080.0f / 506.0f, 1e-3f);
    EXPECT_NEAR(right.y, 1920.0f, 1e-3f);
    EXPECT_NEAR(v.scale(), 1080.0f / 506.0f, 1e-4f);
}

// Runs frames of input only and gives the spread of the two pinch fingers (0 when they are up).
class WheelPinchTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Input::reset(); }
    void TearDown() override { eng::Input::reset(); }
    float Frame() {
        pinch.frame(kThreshold, kW, kH);
        eng::Input::update();
        const auto& t = eng::Input::touches();
        if (t.size() != 2 || t[0].phase == eng::TouchPhase::Ended) return 0.0f;
        return eng::Vec2::Distance(t[0].position, t[1].position);
    }
    static constexpr int kThreshold = 10, kW = 540, kH = 960;
    app::WheelPinch pinch;
};

TEST_F(WheelPinchTest, NotchesMoveTheFingersAStepEachAroundThePointer) {
    const float step = app::WheelPinch::stepPixels(kW, kH);
    EXPECT_NEAR(step, 0.03f * std::sqrt(540.0f * 540.0f + 960.0f * 960.0f), 1e-3f);
    pinch.wheel({200, 300}, 3);
    const float down = Frame();
    ASSERT_GT(down, 0.0f);
    EXPECT_NEAR(eng::Input::touches()[0].position.y, 300.0f, 1e-4f);
    EXPECT_NEAR((eng::Input::touches()[0].position.x + eng::Input::touches()[1].position.x) / 2.0f, 200.0f, 1e-3f);
    // Past the drag threshold first, then the notches.
    const float opened = Frame();
    EXPECT_GT((opened - down) / 2.0f, kThreshold);
    EXPECT_NEAR(Frame() - opened, 3 * step, 1e-3f);
    pinch.wheel({200, 300}, -2);
    EXPECT_NEAR(Frame() - opened, step, 1e-3f);
    // A pause lifts the fingers.
    for (int i = 0; i < app::WheelPinch::kIdleFrames; ++i) Frame();
    EXPECT_FALSE(pinch.active());
    Frame();
    EXPECT_EQ(eng::Input::touchCount(), 0);
}

TEST_F(WheelPinchTest, ManyClosingNotchesSpreadOverGesturesAndAllArrive) {
    const float step = app::WheelPinch::stepPixels(kW, kH);
    pinch.wheel({270, 480}, -40);
    float moved = 0.0f, last = 0.0f;
    int frames = 0;
    for (; frames < 400 && pinch.active(); ++frames) {
        // Only closing moves count: a fresh gesture starts wider and first opens past the threshold.
        const float d = Frame();
        if (d > 0.0f && last > 0.0f && d < last) moved += last - d;
        last = d;
    }
    EXPECT_LT(frames, 400) << "the notches never ran out";
    EXPECT_NEAR(moved, 40 * step, 1e-2f);
}

}  // namespace
