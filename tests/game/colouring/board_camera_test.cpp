/*
 * Tests the camera and touch control of the colouring board: zoom limits, stepwise zooming, taps,
 * long presses, drags, pinches and automatic moves. A test opens a picture, sets the view, feeds
 * touches and counts frames, then reads the camera, the painted cells and the state of UI input. A
 * cell is 0.01 world units wide and the view size is half the visible height, so limits and
 * positions can be worked out from cell numbers. Time matters throughout, as the length of a press
 * decides between a tap and a brush stroke and automatic moves run over several frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "board_fixture.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/colouring/NormalEvent_MoveToPoint.h"
#include "game/frame/Global.h"

namespace board_test {
namespace {

using eng::Input;
using eng::Vec2;
using eng::Vec3;

// One string per row and one letter per cell; the letter picks the colour.
Grid Square(int side, char c = 'r') {
    return Grid(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), c));
}

// Two colours in columns: even columns r (number 1), odd columns g (number 2).
Grid Stripes(int side) {
    std::string row;
    for (int x = 0; x < side; ++x)
        row += x % 2 ? 'g' : 'r';
    return Grid(static_cast<std::size_t>(side), row);
}

// Automatic zooms and slides disable the event system while they run, so its enabled flag tells
// whether the player has control.
bool UiInputOn() {
    return eng::ui::EventSystem::current()->enabled();
}

struct ScreenCase {
    const char* name;
    int width, height;
    float standard;  // the widest half-height per 100 cells of picture height
};

// GoogleTest finds this overload by name and prints the case's name in failures in place of its
// raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// SetUp boots with the screen size of the parameter and doesn't run the SetUp of BoardTest.
class ScreenRatios : public BoardTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override { Boot(GetParam().width, GetParam().height); }
};

TEST_P(ScreenRatios, LimitsOfTheViewAndTheCellUnderAFinger) {
    PNGPacket& p = Open(1201, Stripes(20));
    // The standard is for 100 cells, so 20 cells take a fifth of it: 0.22 for a standard of 1.1.
    const float widest = 0.2f * GetParam().standard;
    EXPECT_NEAR(ControlManager::StandardSiewSize, GetParam().standard, 1e-4f);
    EXPECT_NEAR(camera()->orthographicSize, widest, 1e-4f);
    // A change far beyond the range stops at the limit. The lower limit is the same for each
    // screen, the upper one follows screen and picture.
    control().ChangeViewSize(-10.0f);
    EXPECT_FLOAT_EQ(camera()->orthographicSize, 0.06f);
    control().ChangeViewSize(10.0f);
    EXPECT_NEAR(camera()->orthographicSize, widest, 1e-4f);

    // Zoomed in on cell (15, 4): a finger anywhere inside the cell paints that cell and no other.
    const Vec3 target = board().BeginPos + Vec3{0.15f, 0.04f, 0.0f};
    Look(0.1f, target);
    EXPECT_NEAR(camera()->transform()->position().x, target.x, 1e-4f);
    board().SelectColor(2);
    // The last two arguments place the finger inside the cell. Both taps land close to the corner
    // where cells (15, 4) and (14, 5) meet, so a small error in the conversion would paint a
    // neighbour.
    Tap(ScreenOfCell(15, 4, 0.1f, 0.9f));
    board().SelectColor(1);
    Tap(ScreenOfCell(14, 5, 0.9f, 0.1f));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int expected = (x == 15 && y == 4) ? 2 : (x == 14 && y == 5) ? 1 : 0;
            EXPECT_EQ(CellOf(p, x, y).curColorIndex, expected) << x << "," << y;
        }
}

// Screens of 9:16 or wider share 1.1 and those as tall as 1125 x 2436 or taller share 1.32.
// Between them the standard is interpolated on width over height: for 9:18, (0.5625 - 0.5) /
// (0.5625 - 0.461823) gives the factor 0.6208.
INSTANTIATE_TEST_SUITE_P(Board, ScreenRatios,
                         ::testing::Values(ScreenCase{"Ratio9x16", 360, 640, 1.1f},
                                           ScreenCase{"Wider3x4", 480, 640, 1.1f},
                                           ScreenCase{"Ratio9x18", 360, 720, 1.1f + 0.22f * 0.6207958f},
                                           ScreenCase{"Tall1125x2436", 375, 812, 1.32f},
                                           ScreenCase{"Taller9x21", 360, 840, 1.32f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(BoardTest, MagnifierStepsThenMinifierAndTheTopBar) {
    Open(1201, Square(100));
    auto page = std::make_shared<ProbePage>();
    control().normalRunUI = page;
    EXPECT_FLOAT_EQ(camera()->orthographicSize, 1.1f);
    // A step takes 0.5 off the size, 1.1 to 0.6 to 0.1, and the third is cut off at the lower
    // limit of 0.06.
    for (float expected : {0.6f, 0.1f, 0.06f}) {
        ASSERT_TRUE(control().ScaleToBig());
        EXPECT_FALSE(UiInputOn());
        Frame(15);
        EXPECT_NEAR(camera()->orthographicSize, expected, 1e-5f);
        EXPECT_TRUE(UiInputOn());
    }
    // At the limit the call is refused and the page isn't notified, which is why the list below
    // has three entries.
    EXPECT_FALSE(control().ScaleToBig());
    EXPECT_FLOAT_EQ(page->topAlpha, 0.0f);
    EXPECT_EQ(page->calls, (std::vector<std::string>{"AfterScaleMap 1", "AfterScaleMap 1", "AfterScaleMap 1"}));

    // Zooming out goes back to the whole picture in one step, and the page is told 2 in place of
    // 1.
    ASSERT_TRUE(control().SacleToMin());
    Frame(15);
    EXPECT_FLOAT_EQ(camera()->orthographicSize, 1.1f);
    EXPECT_FLOAT_EQ(page->topAlpha, 1.0f);
    EXPECT_EQ(page->calls.back(), "AfterScaleMap 2");
    EXPECT_FALSE(control().SacleToMin());
    // Between the two the top bar fades with the view.
    control().SetViewSize(0.65f);
    EXPECT_NEAR(page->topAlpha, 0.5f, 1e-5f);
}

TEST_F(BoardTest, ATapOnTheWholePictureZoomsInAndTheNextTapPaints) {
    PNGPacket& p = Open(1201, Square(100));
    board().SelectColor(1);
    Tap(ScreenOfCell(50, 50));
    // The first tap was spent on the zoom, so the cell is still unpainted.
    EXPECT_EQ(CellOf(p, 50, 50).curColorIndex, 0);
    Frame(13);
    EXPECT_NEAR(camera()->orthographicSize, 0.1f, 1e-5f);
    EXPECT_TRUE(UiInputOn());
    // The screen position is computed again because the zoom has changed where the cell appears.
    Tap(ScreenOfCell(50, 50));
    EXPECT_EQ(CellOf(p, 50, 50).curColorIndex, 1);
}

// Starts zoomed in to 0.1, where a tap paints, with colour 2 selected and nothing painted.
class TouchTiming : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        packet = &Open(1201, Stripes(20));
        Look(0.1f);
        board().SelectColor(2);
    }
    // Counts painted cells over the whole picture, so paint that lands on a wrong cell shows up
    // too.
    int Painted() const {
        int n = 0;
        for (const auto& row : packet->SandUnitList)
            for (const SandUnit& c : row)
                n += c.curColorIndex != 0;
        return n;
    }
    PNGPacket* packet = nullptr;
};

TEST_F(TouchTiming, AShortPressIsATap) {
    Input::touchDown(0, ScreenOfCell(9, 9));
    // Eight frames are about 0.13 s, short of the 0.2 s that make a long press, so the cell is
    // painted at the release.
    Frame(8);
    EXPECT_EQ(Painted(), 0);
    Input::touchUp(0, ScreenOfCell(9, 9));
    Frame();
    EXPECT_EQ(CellOf(*packet, 9, 9).curColorIndex, 2);
    EXPECT_EQ(Painted(), 1);
    EXPECT_EQ(board().UsefulControlNum, 1);
}

TEST_F(TouchTiming, ALongPressPaintsBeforeTheReleaseAndThenStrokes) {
    Input::touchDown(0, ScreenOfCell(9, 9));
    Frame(10);
    EXPECT_EQ(Painted(), 0);
    // Ten frames were 0.17 s and too short; thirteen are 0.22 s.
    Frame(3);  // 0.2 s have passed
    EXPECT_EQ(CellOf(*packet, 9, 9).curColorIndex, 2);
    EXPECT_EQ(control().cds->type, ControlType::Brush);
    // Dragging now paints every cell passed over and moves nothing.
    const Vec3 before = camera()->transform()->position();
    for (int x = 10; x <= 12; ++x) {
        Input::touchMove(0, ScreenOfCell(x, 9));
        Frame();
    }
    Input::touchUp(0, ScreenOfCell(12, 9));
    Frame(2);
    // Colour 2 is recorded in the even columns as well, although the picture has colour 1 there:
    // curColorIndex holds what was painted, not whether it is right.
    for (int x = 9; x <= 12; ++x)
        EXPECT_EQ(CellOf(*packet, x, 9).curColorIndex, 2) << x;
    EXPECT_EQ(Painted(), 4);
    EXPECT_EQ(camera()->transform()->position(), before);
    EXPECT_EQ(control().cds->type, ControlType::StandBy);
}

TEST_F(TouchTiming, ADragPansAndPaintsNothing) {
    const Vec3 before = camera()->transform()->position();
    Vec2 at = ScreenOfCell(9, 9);
    Input::touchDown(0, at);
    Frame();
    // Six moves of 15 pixels make the 90 pixels used for the travel below.
    for (int i = 0; i < 6; ++i) {
        at.x -= 15.0f;
        Input::touchMove(0, at);
        Frame();
    }
    Input::touchUp(0, at);
    Frame(3);
    EXPECT_EQ(Painted(), 0);
    // The picture follows the finger (less the drag threshold): the camera moved the other way.
    const float travel = 90.0f * 2.0f * 0.1f / static_cast<float>(camera()->pixelHeight());
    EXPECT_GT(camera()->transform()->position().x - before.x, 0.7f * travel);
    EXPECT_LT(camera()->transform()->position().x - before.x, 1.01f * travel);
    // A drag that outlasts the long press is still a drag.
    Input::touchDown(0, at);
    Frame();
    // Twenty frames are 0.33 s, well past the long press, but the finger has moved 80 pixels by
    // then.
    for (int i = 0; i < 20; ++i) {
        at.x += 4.0f;
        Input::touchMove(0, at);
        Frame();
    }
    Input::touchUp(0, at);
    Frame(2);
    EXPECT_EQ(Painted(), 0);
}

TEST_F(TouchTiming, AfterAPinchTheLastFingerDoesNotPanUntilAllAreLifted) {
    const Vec2 centre = ScreenCentre();
    Input::pinchBegin(centre, 60.0f);
    Frame();
    for (float d = 80.0f; d <= 160.0f; d += 20.0f) {
        Input::pinchMove(centre, d);
        Frame();
    }
    EXPECT_LT(camera()->orthographicSize, 0.1f);  // spreading the fingers zooms in
    // Lifts the second finger and leaves finger 0 down, which must not turn into a pan.
    Input::touchUp(1);
    Frame();
    const Vec3 before = camera()->transform()->position();
    // Goes on from where the pinch left finger 0, so the touch doesn't jump.
    Vec2 at = Input::GetTouch(0).position;
    for (int i = 0; i < 5; ++i) {
        at.y += 15.0f;
        Input::touchMove(0, at);
        Frame();
    }
    EXPECT_EQ(camera()->transform()->position(), before);
    Input::touchUp(0, at);
    Frame(2);
    EXPECT_EQ(Painted(), 0);

    // With no finger left down, a new touch pans again. The finger moves down, so the camera moves
    // up.
    Input::touchDown(0, at);
    Frame();
    for (int i = 0; i < 5; ++i) {
        at.y -= 15.0f;
        Input::touchMove(0, at);
        Frame();
    }
    Input::touchUp(0, at);
    Frame();
    EXPECT_GT(camera()->transform()->position().y, before.y + 0.01f);
    EXPECT_EQ(Painted(), 0);
}

TEST_F(BoardTest, ZoomingOutAtAnEdgeKeepsTheViewInsideTheMovableArea) {
    Open(1201, Square(100));
    Look(0.1f, {0.55f, 0.65f, 0.0f});
    const Vec3 near = camera()->transform()->position();
    // Makes sure the view really starts near the edge; from the centre the loop would prove
    // nothing.
    EXPECT_GT(near.x, 0.4f);
    for (int i = 0; i < 20; ++i) {
        control().ChangeViewSize(0.03f);
        Frame();
        const float s = camera()->orthographicSize;
        const Vec3 c = camera()->transform()->position();
        // The area is at least as large as the view. Once the view is wider than aimWidthView,
        // halfW equals half the view and the check allows no offset to the right beyond the
        // tolerance.
        const float halfW = std::max(control().aimWidthView, 2.0f * s * camera()->aspect()) / 2.0f;
        const float halfH = std::max(control().aimHeightView, 2.0f * s) / 2.0f;
        EXPECT_LE(c.x + s * camera()->aspect(), halfW + 1e-3f) << "size " << s;
        EXPECT_LE(c.y + s, halfH + 1e-3f) << "size " << s;
    }
}

TEST_F(BoardTest, TheTipsMoveZoomsInThenSlidesWithUiInputOff) {
    Open(1201, Square(100));
    bool ended = false;
    // Runs in two stages, first the zoom and then the slide. UI input stays off across both and
    // comes back with the callback.
    control().MoveToPoint(80, 20, [&] { ended = true; });
    EXPECT_FALSE(UiInputOn());
    Frame(13);  // the zoom to 0.1
    EXPECT_NEAR(camera()->orthographicSize, 0.1f, 1e-5f);
    EXPECT_FALSE(UiInputOn());
    // Twenty frames are about two thirds of the slide, so the callback must still be waiting.
    Frame(20);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(UiInputOn());
    Frame(12);  // 0.5 s of slide
    EXPECT_TRUE(ended);
    EXPECT_TRUE(UiInputOn());
    const Vec3 cell = board().BeginPos + Vec3{0.8f, 0.2f, 0.0f};
    EXPECT_NEAR(camera()->transform()->position().x, cell.x, 1e-3f);
    EXPECT_NEAR(camera()->transform()->position().y, cell.y, 1e-3f);

    // Close enough already: the slide starts at once.
    ended = false;
    control().MoveToPoint(30, 30, [&] { ended = true; });
    // The view is at 0.1 from the first move, so no frames go to a zoom and 31 cover the 0.5 s
    // slide.
    Frame(31);
    EXPECT_TRUE(ended);
    EXPECT_NEAR(camera()->orthographicSize, 0.1f, 1e-5f);
}

TEST_F(BoardTest, LeavingDuringAnAutomaticZoomOrSlideGivesUiInputBack) {
    Open(1201, Square(100));
    ASSERT_TRUE(control().ScaleToBig());
    EXPECT_FALSE(UiInputOn());
    // Stopping cuts off the zoom before it can hand UI input back, so the stop has to do it.
    board().StopNormalGame();
    EXPECT_TRUE(UiInputOn());
    Frame(30);
    EXPECT_TRUE(UiInputOn());

    Open(1202, Square(100));
    bool ended = false;
    control().MoveToPoint(10, 10, [&] { ended = true; });
    // Fifteen frames are past the zoom, so this time the game stops during the slide.
    Frame(15);
    EXPECT_FALSE(UiInputOn());
    board().StopNormalGame();
    EXPECT_TRUE(UiInputOn());
    // The move ended with the game: it never slides the next picture.
    Open(1203, Square(100));
    Frame(40);
    // The callback of the abandoned move isn't run, neither at the stop nor later, and the new
    // picture keeps its centred camera.
    EXPECT_FALSE(ended);
    EXPECT_EQ(camera()->transform()->position(), (Vec3{0.0f, 0.0f, -10.0f}));
    EXPECT_TRUE(UiInputOn());
}

}  // namespace
}  // namespace board_test
