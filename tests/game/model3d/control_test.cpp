// The model game's touch states, the camera's clamps and the looks that follow the camera distance.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/pointer_event_data.h"
#include "play_fixture.h"

using namespace model_test;

namespace {

// Plays touches against the model game's manager and checks which control state, camera distance,
// rotation or pan offset comes out. The helpers put fingers into eng::Input, and the tests then
// call the manager's OnInput handlers themselves, so touches have to be in place before the
// handler that reads them. Timed behaviour moves only when a test passes seconds to
// ControlTimerUpdate or CameraMoveUpdate. Tests often write the manager's fields directly to start
// in the middle of a gesture. The ModelTurn tests at the end need no fixture and check plain angle
// arithmetic.
class Control : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        eng::Input::reset();
        play(vox(3, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}}));
        m->OpenControl();
    }

    // Fingers down at these points (applied at once).
    void fingers(std::initializer_list<eng::Vec2> at) {
        // Ids restart at 0 on each call and follow the list order, so move(0, ...) addresses the
        // first point given. Call liftAll() before pressing a new set.
        int id = 0;
        for (eng::Vec2 p : at) eng::Input::touchDown(id++, p);
        down = id;
        eng::Input::update();
    }
    static void move(int id, eng::Vec2 p) {
        eng::Input::touchMove(id, p);
        eng::Input::update();
    }
    // Relies on the count stored by fingers(), and resets it so that a second call lifts nothing.
    void liftAll() {
        for (int id = 0; id < down; ++id) eng::Input::touchUp(id);
        down = 0;
        eng::Input::update();
        eng::Input::update();
    }
    int down = 0;
    // Only the delta is filled in. Pinch and two-finger pan take their positions from eng::Input,
    // which is why those tests can pass an empty delta.
    eng::ui::PointerEventData drag(eng::Vec2 delta) {
        eng::ui::PointerEventData e;
        e.delta = delta;
        return e;
    }
};

}  // namespace

TEST_F(Control, TouchStatesFollowTheGestures) {
    const eng::Vec2 c{540, 960};
    struct Case {
        const char* what;
        ControlType from;
        int fingers;
        bool scaling;
        ControlType after;
    };
    const Case begins[] = {
        {"one finger from stand-by turns", ControlType::StandBy, 1, false, ControlType::Drag},
        {"two fingers wait for their direction", ControlType::StandBy, 2, false, ControlType::WaitDrag},
        {"a pinch left one finger: no turn", ControlType::NoListener, 1, true, ControlType::NoListener},
        {"the brush stays the brush", ControlType::Brush, 1, false, ControlType::Brush},
        {"the brush with two fingers too", ControlType::Brush, 2, false, ControlType::Brush},
    };
    for (const Case& k : begins) {
        SCOPED_TRACE(k.what);
        m->type = k.from;
        // Set by hand because no real pinch comes before the row that needs it.
        m->isScaling = k.scaling;
        if (k.fingers == 1)
            fingers({c});
        else
            fingers({c, c + eng::Vec2{200, 0}});
        m->OnInputBeginDrag(drag({}));
        EXPECT_EQ(m->type, k.after);
        // The fingers are still down here. Ending with one gives stand-by, even from the brush,
        // while ending with two gives NoListener, so the finger that stays behind cannot start a
        // turn.
        m->OnInputEndDrag(drag({}));
        EXPECT_EQ(m->type, k.fingers < 2 ? ControlType::StandBy : ControlType::NoListener);
        liftAll();
        // With no finger left, a further end of drag brings NoListener back to stand-by.
        m->OnInputEndDrag(drag({}));
        EXPECT_EQ(m->type, ControlType::StandBy);
    }

    struct Split {
        const char* what;
        eng::Vec2 move0, move1;
        ControlType after;
    };
    const Split splits[] = {
        {"both within the threshold", {3, 0}, {0, 3}, ControlType::WaitDrag},
        {"the same way pans", {30, 0}, {28, 6}, ControlType::DoubleDrag},
        {"apart pinches", {-30, 0}, {30, 0}, ControlType::Scale},
    };
    // The fingers start 200 pixels apart. In the last row they end 260 apart, while in the second
    // both travel about 30 pixels to the right.
    for (const Split& s : splits) {
        SCOPED_TRACE(s.what);
        const eng::Vec2 a = c, b = c + eng::Vec2{200, 0};
        fingers({a, b});
        m->OnInputBeginDrag(drag({}));
        move(0, a + s.move0);
        move(1, b + s.move1);
        // Sent once, after both moves are applied, so the direction is judged from the two fingers
        // together.
        m->OnInputDrag(drag({}));
        EXPECT_EQ(m->type, s.after);
        liftAll();
        m->OnInputEndDrag(drag({}));
        m->ControlTimerUpdate(0.0f);
        EXPECT_FALSE(m->isScaling);
    }
}

TEST_F(Control, HoldSwitchesToTheBrushWhichPaintsAndEndsWithTheFinger) {
    DudiRuz3DUnit* a = cubes()[0];
    // Choosing the cube's own number makes the brush stroke finish it; another number would not
    // count as right.
    m->curColorIndex = a->mRightColorIndex;
    const eng::Vec3 s = m->mainCamera->WorldToScreenPoint(a->mCube->transform()->position());
    fingers({{s.x, s.y}});
    m->OnInputDown();
    // The hold time adds up over calls: 0.15 s is too short, and 0.25 s in total is enough.
    m->ControlTimerUpdate(0.15f);
    EXPECT_EQ(m->type, ControlType::StandBy);
    m->ControlTimerUpdate(0.1f);
    EXPECT_EQ(m->type, ControlType::Brush);
    // The switch itself paints the cube under the finger, with no drag or click in between.
    EXPECT_TRUE(a->mIsFinish);
    // A click while the brush is on paints nothing more; lifting the finger gives taps back.
    m->OnInputClick();
    liftAll();
    m->OnInputUp();
    EXPECT_EQ(m->type, ControlType::StandBy);
    // OpenControl always starts from stand-by.
    m->type = ControlType::DoubleDrag;
    m->OpenControl();
    EXPECT_EQ(m->type, ControlType::StandBy);
}

TEST_F(Control, TurnPinchAndPanStayWithinTheirLimits) {
    m->type = ControlType::Drag;
    m->rotateX = 0.0f;
    // The tilt is clamped to 90 degrees either way, so both of these long drags end exactly on a
    // limit.
    m->OnInputDrag(drag({0, 400}));
    EXPECT_FLOAT_EQ(m->rotateX, 90.0f);
    m->OnInputDrag(drag({0, -1000}));
    EXPECT_FLOAT_EQ(m->rotateX, -90.0f);
    const float yaw = m->rotateY;
    // Yaw changes by 0.3 degrees per pixel against the drag: 100 pixels give -30.
    m->OnInputDrag(drag({100, 0}));
    EXPECT_FLOAT_EQ(m->rotateY, yaw - 30.0f);

    // Widening the fingers by 100 pixels comes 10 units nearer, never nearer than 15.
    m->cameraDis = 40.0f;
    m->type = ControlType::Scale;
    // Stands for the finger gap at the previous event. The gap is now 300, so the distance becomes
    // 40 - (300 - 200) / 10 = 30.
    m->touchesDis = 200.0f;
    fingers({{400, 960}, {700, 960}});
    m->OnInputDrag(drag({}));
    EXPECT_FLOAT_EQ(m->cameraDis, 30.0f);
    // A growth of 300 would bring the camera from 30 to 0, so the near limit of 15 holds.
    m->touchesDis = 0.0f;
    m->OnInputDrag(drag({}));
    EXPECT_FLOAT_EQ(m->cameraDis, 15.0f);
    // The gap shrinks by 1700, which would add 170 to the distance; the far limit of 60 holds.
    m->touchesDis = 2000.0f;
    m->OnInputDrag(drag({}));
    EXPECT_FLOAT_EQ(m->cameraDis, 60.0f);

    // A pan far to the side and up stops at the offset limits.
    m->type = ControlType::DoubleDrag;
    m->touch1 = m->touch2 = m->mainCamera->ScreenToWorldPoint({400, 960, m->cameraDis});
    liftAll();
    fingers({{5000, 30000}, {5000, 30000}});
    m->OnInputDrag(drag({}));
    const eng::Vec3 p = m->Root->transform()->localPosition();
    // Only the size of the offset is compared, so the test does not depend on the direction in
    // which the root moves.
    EXPECT_FLOAT_EQ(std::fabs(p.x), 15.0f);
    EXPECT_FLOAT_EQ(std::fabs(p.y), 30.0f);

    // The replay turns only.
    m->isOnlyRotate = true;
    m->type = ControlType::Scale;
    m->touchesDis = 0.0f;
    m->cameraDis = 40.0f;
    m->OnInputDrag(drag({}));
    EXPECT_FLOAT_EQ(m->cameraDis, 40.0f);
}

TEST_F(Control, AFullyOutCameraZoomsInOnTheFirstTap) {
    DudiRuz3DUnit* a = cubes()[0];
    m->curColorIndex = a->mRightColorIndex;
    // Depth -60 is the far limit of the camera distance.
    m->UpdateCameraPos({0, 0, -60});
    m->OnInputClick();
    // The tap is spent on the zoom: the cube stays unpainted although its right number is
    // selected.
    EXPECT_FALSE(a->mIsFinish);
    EXPECT_TRUE(m->isCameraMoving);
    // Twenty steps of 0.02 s make 0.4 s, enough for the move to finish at distance 30.
    for (int i = 0; i < 20; ++i) m->CameraMoveUpdate(0.02f);
    EXPECT_FALSE(m->isCameraMoving);
    EXPECT_NEAR(m->cameraDis, 30.0f, 1e-3f);
}

TEST_F(Control, NumbersFadeWithTheCameraDistance) {
    // Numbers are fully visible up to 33 and gone at 60, with a straight line between: at 46.5 the
    // fade is (60 - 46.5) / 27 = 0.5.
    struct Case {
        float distance, fade;
    } cases[] = {{15, 1}, {33, 1}, {46.5f, 0.5f}, {60, 0}};
    for (const Case& c : cases) {
        m->cameraDis = c.distance;
        m->UpdateCameraState(true);
        EXPECT_NEAR(m->GetNumberFade(), c.fade, 1e-4f) << c.distance;
        EXPECT_NEAR(m->GetGrayMaterial(1)->GetFloat("_NumAlpha"), c.fade, 1e-4f) << c.distance;
    }
}

TEST(ModelTurn, TheDefaultTurnIsTheSceneDefaultAngles) {
    const eng::Quat turn = eng::Quat::AngleAxis(DudiRuz3DManager::default_rotateX, eng::Vec3::right()) *
                           eng::Quat::AngleAxis(DudiRuz3DManager::default_rotateY, eng::Vec3::up());
    // Compares whole rotations, since two axis turns and three Euler angles cannot be matched
    // number by number. The small tolerance absorbs the rounded angles.
    EXPECT_LT(eng::Quat::Angle(turn, eng::Quat::Euler(-22.748f, 42.686f, -19.628f)), 0.05f);
}

// Whole turns are dropped and the sign is kept: -400 becomes -40, while 300 stays 300 and does not
// become -60.
TEST(ModelTurn, EndAnimationYawIsComparableWithTheDefault) {
    struct Case {
        float yaw, start;
    } cases[] = {{-400, -40}, {300, 300}, {400, 40}, {30, 30}, {-10, -10}, {720, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DudiRuz3DManager::EndStartYaw(c.yaw), c.start) << c.yaw;
}
