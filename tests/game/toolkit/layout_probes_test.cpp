// The dimming layer with a hole, and the layout probe that grows a rectangle on a key.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/vertex_helper.h"
#include "game/toolkit/LayoutTestComponents.h"

namespace {

// Each test gets a new world with a 400 by 400 canvas holding two siblings: a mask as large as the
// canvas and a smaller target for its hole. The pointers are filled in SetUp and belong to the
// world, so the tests delete nothing.
class LayoutProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // World and input are global, so both are cleared before the boot or objects and keys from
        // the test before would carry over.
        eng::World::reset();
        eng::Input::reset();
        eng::bootEngine({{}, 400, 400});
        canvasObj = eng::GameObject::Create("Canvas");
        auto* crt = canvasObj->AddComponent<eng::RectTransform>();
        crt->setSizeDelta({400, 400});
        canvasObj->AddComponent<eng::Canvas>();
        eng::GameObject* maskObj = eng::GameObject::Create("mask", canvasObj);
        auto* mrt = maskObj->AddComponent<eng::RectTransform>();
        mrt->setSizeDelta({400, 400});
        mask = maskObj->AddComponent<testMask>();
        eng::GameObject* targetObj = eng::GameObject::Create("target", canvasObj);
        target = targetObj->AddComponent<eng::RectTransform>();
        target->setSizeDelta({100, 50});
        // Centred on x 50 with half sizes 50 and 25, the target runs from (0, -25) to (100, 25),
        // the bounds the mask test expects.
        target->setAnchoredPosition({50, 0});
    }
    eng::GameObject* canvasObj = nullptr;
    testMask* mask = nullptr;
    eng::RectTransform* target = nullptr;
};

TEST_F(LayoutProbeTest, AMaskWithATargetDrawsAFrameAndLetsTouchesThroughTheHoleOnly) {
    mask->SetTarget(nullptr);
    EXPECT_EQ(mask->mesh().quadCount(), 1) << "the plain rectangle";
    EXPECT_TRUE(mask->IsRaycastLocationValid({10, 10}, nullptr)) << "no target: every touch is taken";

    mask->SetTarget(target);
    EXPECT_FLOAT_EQ(mask->_targetMin.x, 0.0f);
    EXPECT_FLOAT_EQ(mask->_targetMax.x, 100.0f);
    EXPECT_FLOAT_EQ(mask->_targetMin.y, -25.0f);
    EXPECT_EQ(mask->mesh().quadCount(), 4) << "the frame around the hole";
    // Counted after the mesh was read, so the comparison sees only what the second SetTarget does.
    const int redraws = mask->redraws();
    mask->SetTarget(target);
    EXPECT_EQ(mask->redraws(), redraws) << "the same target redraws nothing";

    eng::Vec3 c[4];
    target->GetWorldCorners(c);
    // Corners 0 and 2 are opposite, so their mean is the centre of the hole.
    const eng::Vec2 inside{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    EXPECT_FALSE(mask->IsRaycastLocationValid(inside, nullptr)) << "passes through to what lies below";
    EXPECT_TRUE(mask->IsRaycastLocationValid({c[0].x - 20, c[0].y - 20}, nullptr));
}

TEST_F(LayoutProbeTest, TheGridProbeGrowsItsRectangleOnEachPress) {
    auto* probe = canvasObj->AddComponent<UIGridTest>();
    probe->tf = target;
    const float before = target->offsetMin().y;
    // Every press needs its own release and a frame after each, so that the next keyDown is a new
    // press. Three presses lower the bottom edge by 300, which is 100 per press.
    for (int i = 0; i < 3; ++i) {
        eng::Input::keyDown(eng::KeyCode::A);
        eng::World::current().frame(1.0f / 60.0f);
        eng::Input::keyUp(eng::KeyCode::A);
        eng::World::current().frame(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(target->offsetMin().y, before - 300.0f);
}

}  // namespace
