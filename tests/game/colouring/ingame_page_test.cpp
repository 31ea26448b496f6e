/*
 * Checks the in-game page as a player meets it: what it shows on entering, its buttons, how it
 * locks, leaves and replays, and how page and board follow a new screen size. PageTest boots the
 * game in SetUp, so each test starts by adding a picture and opening it. Some steps are taps
 * through the event system, while others call the page or the board directly to reach a state
 * quickly or to get past the touch layer. The resize tests take a snapshot before and after a size
 * change and compare the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/colouring/ControlManager.h"
#include "game/frame/Global.h"
#include "game/services/SDKManager.h"
#include "ingame_fixture.h"
#include "support/log_capture.h"

namespace ingame_test {
namespace {

// Each colour covers eight cells in two full rows, so a colour can be left one cell short of
// complete.
const Grid kTwo = {"rrrr", "rrrr", "gggg", "gggg"};

// Derived fixtures inherit the booted game. A test that needs a first-run prompt has to set its
// flag back before it opens a picture.
class PageTest : public InGameTest {
protected:
    void SetUp() override {
        // The base goes first, because it makes the data folder and the screen that booting needs.
        InGameTest::SetUp();
        BootGame();
    }
    // Number of waiting events under a key. A key with no list counts as 0, so callers need not
    // tell an absent list from an empty one.
    static size_t Pending(const std::string& key) {
        NormalEventContainer* list = Global::m_Instance()->NE_Map_Container.Find(key);
        return list ? list->Count() : 0;
    }
    eng::CanvasGroup* Group(const std::string& path) const { return At(path)->GetComponent<eng::CanvasGroup>(); }
    // Colours the unfinished cells row by row without running a frame, so the picture is completed
    // between two frames. Cells already done are skipped.
    static void PaintAll(PNGPacket& p) {
        for (int y = 0; y < p.PixelHeight; ++y)
            for (int x = 0; x < p.PixelWidth; ++x)
                if (!CellOf(p, x, y).CheckIsFinish()) Paint(p, x, y);
    }
};

TEST_F(PageTest, EnteringAPictureSetsThePageUp) {
    AddPicture(1901, kTwo);
    std::shared_ptr<UGUI_NormalRun> page;
    {
        // The capture starts before Open and ends with this block, so the lines searched are those
        // logged while the page was built and entered.
        testing_support::LogCapture log;
        page = Open(1901);
        for (const std::string& line : log.lines())
            EXPECT_TRUE(line.find("UGUI_NormalRun: no ") == std::string::npos &&
                        line.find("ugui_normalrun") == std::string::npos)
                << "the template has every object and component the page needs: " << line;
    }
    ASSERT_TRUE(page);
    EXPECT_EQ(page->state, UIBase::UIState::Run);
    EXPECT_FALSE(page->is3D);
    EXPECT_EQ(page->curDrawMode, UGUI_NormalRun::DrawMode::Point);
    EXPECT_EQ(TextAt("board/fixedPos/text"), "涂刷");
    EXPECT_EQ(page->curUseColorId, -1);
    EXPECT_EQ(board().CurChooseColor, -1);
    EXPECT_FALSE(board().isChooseColor);
    EXPECT_EQ(ControlManager::m_Instance()->normalRunUI, page);
    // A panel is usable when it is opaque and also blocks raycasts; the share panel below must
    // have both switched off.
    for (const char* shown : {"top", "board"}) {
        EXPECT_FLOAT_EQ(Group(shown)->alpha, 1.0f) << shown;
        EXPECT_TRUE(Group(shown)->blocksRaycasts) << shown;
    }
    EXPECT_FLOAT_EQ(Group("share")->alpha, 0.0f);
    EXPECT_FALSE(Group("share")->blocksRaycasts);
    EXPECT_FALSE(At("order")->activeSelf()) << "the finish button waits for a complete picture";
    EXPECT_TRUE(At("top/help/click")->activeSelf());
    EXPECT_FALSE(At("top/shareTips")->activeSelf());
    EXPECT_FALSE(At("propVideo")->activeSelf());
    EXPECT_EQ(TextAt("share/title"), "Well done!");
    EXPECT_EQ(TextAt("board/bottom/des"), "Advertisement");
    // On a 9:16 screen the bottom board sits at -960 + 100 above the banner.
    EXPECT_FLOAT_EQ(At("board")->transform()->localPosition().y,
                    -960.0f + 100.0f + SDKManager::m_Instance()->GetBannerHeightInUI());

    // Paints the packet the page itself holds.
    PaintAll(*page->packet);
    EXPECT_TRUE(At("order")->activeSelf()) << "shown as soon as the picture is complete";
    Leave();
    // The page is opened anew on a finished picture, so this time the button cannot come from the
    // last cell being painted.
    Open(1901);
    EXPECT_TRUE(At("order")->activeSelf()) << "and on entering a complete picture";
}

TEST_F(PageTest, ThePinButtonSwitchesBetweenTapsAndStrokes) {
    AddPicture(1901, kTwo);
    auto page = Open(1901);
    // Looks the image up at each call, since the sprite changes with the mode.
    auto sprite = [&] { return At("board/fixedPos/icon")->GetComponent<eng::Image>()->sprite()->name(); };
    EXPECT_EQ(sprite(), "ding2");
    Tap(At("board/fixedPos"));
    // The label names the mode the next tap leads to, not the current one: in Brush mode it offers
    // single taps, in Point mode strokes.
    EXPECT_EQ(page->curDrawMode, UGUI_NormalRun::DrawMode::Brush);
    EXPECT_EQ(TextAt("board/fixedPos/text"), "单点");
    EXPECT_EQ(sprite(), "ding1");
    EXPECT_TRUE(ControlManager::m_Instance()->brushObj->activeSelf()) << "the brush layer takes the strokes";
    Tap(At("board/fixedPos"));
    EXPECT_EQ(page->curDrawMode, UGUI_NormalRun::DrawMode::Point);
    EXPECT_EQ(TextAt("board/fixedPos/text"), "涂刷");
    EXPECT_FALSE(ControlManager::m_Instance()->brushObj->activeSelf());
}

// The back key leaves exactly as the back button does.
class LeaveTest : public PageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeaveTest, LeavingClearsTheChecksSavesAndGoesHome) {
    const bool byKey = GetParam();
    PNGPacket& p = AddPicture(1901, kTwo);
    auto page = Open(1901);
    Global* g = Global::m_Instance();
    // Entering armed the prop-video check; the banner check is added by hand.
    g->AddBannerCheckEvent();
    // Puts the prop video in play, so there is a state for leaving to reset to eNone and a badge
    // for it to hide.
    page->PropVideoPlay();
    Paint(p, 0, 0);
    // One painted cell is one change, which is what makes leaving write the mask file checked at
    // the end.
    ASSERT_EQ(board().UsefulControlNum, 1);
    Frames(1);
    ASSERT_EQ(Pending("propVideo"), 1u);

    // After the key press this repeats the waiting steps of Leave, so both ways of leaving are
    // judged at the same point.
    if (byKey) {
        eng::Input::keyDown(eng::KeyCode::Escape);
        Frames(1);
        eng::Input::keyUp(eng::KeyCode::Escape);
        Settle();
        Frames(3);
        Settle();
    } else {
        Leave();
    }
    EXPECT_FALSE(board().isGaming);
    EXPECT_FALSE(pages().CheckIsActive("UGUI_NormalRun"));
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));
    EXPECT_EQ(Pending("propVideo"), 0u);
    EXPECT_EQ(Pending("checkBanner"), 0u);
    EXPECT_EQ(page->mPropVideoState, UGUI_NormalRun::PropVideoState::eNone);
    // The page object outlives the leaving, so At can still find its parts.
    EXPECT_FALSE(At("propVideo")->activeSelf());
    // Without this the file might be missing merely because its save is still waiting.
    g->FinishPendingSaves();
    EXPECT_TRUE(eng::Files::exists(p.GetFolderPath() / "maskData.txt")) << "one change is saved on leaving";
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndByButton, LeaveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BackKey" : "BackButton"; });

TEST_F(PageTest, LeavingWithoutAChangeWritesNothing) {
    PNGPacket& p = AddPicture(1901, kTwo);
    Open(1901);
    Leave();
    // Finishing the saves first gives the check its meaning: the file is absent because no save
    // was asked for, not because one is late.
    Global::m_Instance()->FinishPendingSaves();
    EXPECT_FALSE(eng::Files::exists(p.GetFolderPath() / "maskData.txt"));
}

TEST_F(PageTest, NothingHappensWhileThePageIsLocked) {
    AddPicture(1901, kTwo);
    auto page = Open(1901);
    // Locked by hand with nothing else open, so the lock alone has to stop the taps and the key
    // below.
    page->Lock();
    // The tap is aimed at the palette item's first child, not at the item itself.
    Tap(Item(1)->transform()->GetChild(0)->gameObject());
    Tap(At("board/erase"));
    Tap(At("board/fixedPos"));
    Tap(At("board/tool/sv/grid/paintpot"));
    Tap(At("top/back/click"));
    eng::Input::keyDown(eng::KeyCode::Escape);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Escape);
    // Half a second of frames, so that a delayed reaction would show as well.
    Frames(30);
    EXPECT_EQ(page->curUseColorId, -1);
    EXPECT_EQ(page->curDrawMode, UGUI_NormalRun::DrawMode::Point);
    EXPECT_TRUE(board().isGaming);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_NormalRun"));
}

// Hidden, the share panel takes no taps; faded in, its buttons work.
TEST_F(PageTest, TheSharePanelTakesTapsOnlyWhileShown) {
    AddPicture(1901, kTwo);
    auto page = Open(1901);
    eng::NativeDevice& device = eng::NativeDevice::shared();
    // The same two buttons are tapped later with the panel shown, which proves that these taps
    // fail because it is hidden and not because they miss.
    Tap(At("share/clipboard/click"));
    Tap(At("share/grid/save"));
    EXPECT_EQ(device.clipboard(), "");
    EXPECT_EQ(device.callCount("sIgTPhAm"), 0u);
    // Calls the handler directly, past the raycasts, so the page's own guard is tested too.
    page->ClickShareClipboard();
    EXPECT_EQ(device.clipboard(), "") << "a hidden panel's buttons do nothing even when reached";

    // Sets the end state of the fade at once, without finishing a picture and waiting for its
    // replay.
    page->setUIAlpha(0.0f);
    page->setShareAlpha(1.0f);
    EXPECT_FALSE(Group("board")->blocksRaycasts) << "the faded board is out of reach";
    const int chosen = page->curUseColorId;  // the taps above went through the hidden panel to the tools
    Tap(Item(1)->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(page->curUseColorId, chosen) << "no colour is chosen through the hidden palette";
    // Guards the check above: had colour 1 been chosen already, an unchanged value would prove
    // nothing.
    EXPECT_NE(chosen, 1);
    Tap(At("share/clipboard/click"));
    EXPECT_EQ(device.clipboard(), "#mervaleapp");
    Tap(At("share/grid/save"));
    EXPECT_TRUE(page->isSaveAlbumPoster);
    // The album call is looked for in the whole log and just the end of the path is compared,
    // since its start depends on the run's folders.
    bool named = false;
    for (const eng::NativeCall& call : device.callLog())
        for (const auto& arg : call.args)
            if (const auto* text = std::get_if<std::string>(&arg);
                text && call.method == "sIgTPhAm" && text->ends_with("/dk_1901.png"))
                named = true;
    EXPECT_TRUE(named) << "the album copy is named dk_ and the picture id";
}

TEST_F(PageTest, TheTipsButtonMovesToAnUnfinishedCellOfTheChosenColour) {
    AddPicture(1901, kTwo);
    auto page = Open(1901);
    ControlManager& control = *ControlManager::m_Instance();
    Tap(At("board/tool/sv/grid/tips"));
    EXPECT_FALSE(control.isBeginMoving) << "no colour chosen";
    // The palette number is read from the picture, as it does not follow from the letters of the
    // grid.
    const int number = page->packet->DudiRuzColorList.at(CellOf(*page->packet, 0, 0).flagCode).index;
    page->ClickPaletteItem(number);
    // Colours seven of the eight cells in rows 0 and 1, leaving (3, 1) as the one place the tips
    // button can lead to.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            if (x != 3 || y != 1) Paint(*page->packet, x, y);
    // The id changes when a move starts, so comparing it before and after a tap tells whether the
    // tap started one.
    const int before = control.CurMoveId();
    Tap(At("board/tool/sv/grid/tips"));
    EXPECT_NE(control.CurMoveId(), before) << "a move to the last open cell started";
    EXPECT_EQ(control.aimX, 3);
    EXPECT_EQ(control.aimY, 1);
    // Lets the first move run before the last cell is painted.
    Seconds(2.0f);
    Paint(*page->packet, 3, 1);
    const int after = control.CurMoveId();
    Tap(At("board/tool/sv/grid/tips"));
    // With no open cell of the colour left, the tap must start no move, so the id stays as it was.
    EXPECT_EQ(control.CurMoveId(), after) << "the colour is complete";
}

TEST_F(PageTest, TheReplayButtonNeedsACorrectCell) {
    AddPicture(1901, kTwo);
    auto page = Open(1901);
    Tap(At("top/order/click"));
    // An unlocked page means that no replay began; the same tap after one painted cell must lock
    // it.
    EXPECT_FALSE(page->CheckIsLock()) << "nothing coloured, nothing to replay";
    Paint(*page->packet, 0, 0);
    // Set back to true so that the button can be seen to clear it.
    player().isFirstAutoDraw(true);
    Tap(At("top/order/click"));
    EXPECT_TRUE(page->CheckIsLock());
    EXPECT_FALSE(player().isFirstAutoDraw());
}

// The finish zooms out before its replay; the replay button pressed meanwhile must not take the replay's
// place, or the finish would never reach its share panel.
TEST_F(PageTest, TheReplayButtonDuringTheFinishZoomOutLeavesTheFinishToRun) {
    // A picture of 30 x 30 cells in one colour, big enough to zoom in on and painted without
    // changing the colour.
    AddPicture(1901, Grid(30, std::string(30, 'r')));
    auto page = Open(1901);
    ControlManager& control = *ControlManager::m_Instance();
    Tap(At("board/tool/sv/grid/scale_big"));
    Seconds(1.0f);
    // A smaller view size means a closer view, so below maxViewSize the finish still has some way
    // to zoom out.
    ASSERT_LT(control.ViewSize(), control.maxViewSize) << "zoomed in";
    PaintAll(*page->packet);
    ASSERT_TRUE(page->packet->isDrawOver);
    // A single frame starts the finish but leaves the zoom unfinished, as the next assertion makes
    // sure; a longer wait would miss the moment this test is about.
    Frames(1);
    ASSERT_LT(control.ViewSize(), control.maxViewSize) << "still zooming out";
    Tap(At("top/order/click"));
    // Both conditions are needed: the panel fully faded in, and the page unlocked again after the
    // replay.
    ASSERT_TRUE(Until([&] { return Group("share")->alpha >= 1.0f && !page->CheckIsLock(); }, 12.0f))
        << "the finish replay ran and the share panel came";
    EXPECT_TRUE(board().isFinishAutoDraw);
}

TEST_F(PageTest, TheFirstGameShowsHelpOnceAndClosingItResumesTheGame) {
    // BootGame sets the first-run prompts aside, so the flag is put back here, before the picture
    // is opened.
    player().IsTutorial(false);
    AddPicture(1901, kTwo);
    auto page = Open(1901);
    ASSERT_TRUE(pages().CheckIsActive("UGUI_Help"));
    EXPECT_TRUE(page->CheckIsLock()) << "the game waits under the help page";
    // Already set while the help is still open, so the next game does not bring it up by itself.
    EXPECT_TRUE(player().IsTutorial());
    eng::Input::keyDown(eng::KeyCode::Escape);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Escape);
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Help"));
    EXPECT_FALSE(page->CheckIsLock());
    // The flag is true by now, which shows that the button opens the help regardless of it.
    Tap(At("top/help/click"));
    Settle();
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Help")) << "the help button opens it again";
    EXPECT_TRUE(page->CheckIsLock());
}

// The page's own local layout: positions and sizes the screen shape decides.
struct PageShape {
    // Taken from anchors and local positions, so the values are in layout units and not in screen
    // pixels.
    float viewRight, backY, bottomY, boardHeight;
};

class ResizePageTest : public PageTest {
protected:
    PageShape Shape() const {
        // Offsets and sizes exist only on a RectTransform, hence the cast; the paths given to it
        // must lead to UI objects.
        auto rect = [this](const char* path) { return dynamic_cast<eng::RectTransform*>(At(path)->transform()); };
        return {rect("board/sr")->offsetMax().x, At("top/back")->transform()->localPosition().y,
                At("board/bottom")->transform()->localPosition().y, rect("board")->sizeDelta().y};
    }
};

TEST_F(ResizePageTest, AResizeLaysThePageOutForTheNewShapeAndBackAgain) {
    AddPicture(1901, kTwo);
    Open(1901);
    const PageShape first = Shape();
    // 216 x 480 is a fifth narrower than 9:16 and taller than 1125 x 2436: the view's right edge comes
    // in, the top buttons and the bottom board move down and the board grows, as on such a phone.
    ASSERT_TRUE(eng::Screen::setSize(216, 480));
    // The new size takes effect as frames run, so the layout is read after two of them.
    Frames(2);
    const PageShape narrow = Shape();
    // 216 / 270 = 0.8, so a fifth of the 1080 layout units is lost and the right edge comes in by
    // 216.
    EXPECT_NEAR(narrow.viewRight, first.viewRight - 0.2f * 1080.0f, 0.01f);
    EXPECT_NEAR(narrow.backY, first.backY - 50.0f, 0.01f);
    EXPECT_NEAR(narrow.bottomY, first.bottomY - 25.0f, 0.01f);
    EXPECT_NEAR(narrow.boardHeight, first.boardHeight + 50.0f, 0.01f);
    // The tool row shrinks by the same ratio, 216 / 270.
    EXPECT_NEAR(At("board/tool/sv")->transform()->localScale().x, 0.8f, 1e-5f);
    // Going back shows that the layout is worked out from the current shape; shifts added to the
    // last layout would not return to the first values.
    ASSERT_TRUE(eng::Screen::setSize(270, 480));
    Frames(2);
    const PageShape back = Shape();
    EXPECT_NEAR(back.viewRight, first.viewRight, 0.01f);
    EXPECT_NEAR(back.backY, first.backY, 0.01f);
    EXPECT_NEAR(back.bottomY, first.bottomY, 0.01f);
    EXPECT_NEAR(back.boardHeight, first.boardHeight, 0.01f);
    EXPECT_NEAR(At("board/tool/sv")->transform()->localScale().x, 1.0f, 1e-5f);
}

TEST_F(ResizePageTest, OnANarrowScreenEveryButtonOfThePageStaysOnScreen) {
    // Four colours, so the palette has an item 1 to measure.
    AddPicture(1901, Bands(8, 4));
    Open(1901);
    // Gives the left and right edges of an object, from two opposite corners. They are compared
    // with the screen width directly, so they must be in pixels.
    auto across = [this](const char* path) {
        eng::Vec3 c[4];
        dynamic_cast<eng::RectTransform*>(At(path)->transform())->GetWorldCorners(c);
        return std::pair<float, float>{c[0].x, c[2].x};
    };
    // The order matters: apart from the first item and the pot, each button is checked against the
    // one listed before it.
    const char* buttons[] = {"board/sr/grid/1",          "board/tool/sv/grid/paintpot",
                             "board/tool/sv/grid/boom",  "board/tool/sv/grid/tips",
                             "board/tool/sv/grid/scale_big", "board/tool/sv/grid/scale_small",
                             "board/erase/icon",         "board/fixedPos/icon"};
    // From the narrowest shape up to 9:16, with one width between, so a layout that fits just the
    // two ends is noticed.
    for (int w : {216, 240, 270}) {
        ASSERT_TRUE(eng::Screen::setSize(w, 480));
        Frames(2);
        // Starts left of the screen, so the first button has no neighbour to clear.
        float right = -1.0f;
        for (const char* path : buttons) {
            SCOPED_TRACE(std::string(path) + " at width " + std::to_string(w));
            const auto [l, r] = across(path);
            EXPECT_GE(l, -0.5f);
            EXPECT_LE(r, static_cast<float>(w) + 0.5f);
            // Left to right, none over the one before it.
            if (std::string(path) != "board/tool/sv/grid/paintpot") {
                // The pot is left out because it begins a new row, so its left edge need not lie
                // beyond the palette item before it. The half pixel allows for rounding.
                EXPECT_GE(l, right - 0.5f);
            }
            right = r;
        }
        // The share panel's buttons, the promotion's slot and the prop-video badge stand by the sides.
        for (const char* path : {"share/back", "share/retry", "promlet", "propVideo"}) {
            SCOPED_TRACE(std::string(path) + " at width " + std::to_string(w));
            const auto [l, r] = across(path);
            EXPECT_GE(l, -0.5f);
            EXPECT_LE(r, static_cast<float>(w) + 0.5f);
        }
        // The note under the banner stands in the middle of the screen.
        const auto [l, r] = across("board/bottom/des");
        // The midpoint of the edges is compared, so the note may have any width.
        EXPECT_NEAR((l + r) / 2.0f, static_cast<float>(w) / 2.0f, 0.5f) << "at width " << w;
    }
}

// The board's camera against the screen: the picture's corners on screen, the view, and whether the
// touch control's content spans the control (so that a drag pans the picture by the finger's way).
struct BoardView {
    // The orthographic size, which is half the height of the view in world units; smaller means
    // zoomed in.
    float half;
    eng::Vec3 camera;
    eng::Vec3 lowerLeft, upperRight;  // screen points of the picture's outer corners
    bool contentSpansControl;
};

class ResizeBoardTest : public PageTest {
protected:
    // `cells` must be the side of the open picture, which has to be square, or the upper right
    // corner comes out wrong.
    static BoardView View(int cells) {
        ControlManager& c = *ControlManager::m_Instance();
        eng::Camera* cam = c.camera.get();
        const eng::Vec3 begin = board().BeginPos;
        const float u = board().unitWidth;
        // BeginPos is the centre of cell (0, 0), so the outer corner lies half a cell further down
        // and left. From there 20 cells reach 20 * u across and up.
        const eng::Vec3 ll = begin - eng::Vec3{u / 2.0f, u / 2.0f, 0.0f};
        const eng::Vec3 ur = ll + eng::Vec3{u * static_cast<float>(cells), u * static_cast<float>(cells), 0.0f};
        const eng::Rect content = c.mapMoveObj->rect(), control = c.controlMoveRoot->rect();
        // The content may differ from the control by less than half a unit in each direction and
        // still count as spanning it.
        return {cam->orthographicSize, cam->transform()->position(), cam->WorldToScreenPoint(ll),
                cam->WorldToScreenPoint(ur),
                std::abs(content.width - control.width) < 0.5f && std::abs(content.height - control.height) < 0.5f};
    }
    static void Resize(int w, int h) {
        // A failed size change ends this helper but not the test that called it.
        ASSERT_TRUE(eng::Screen::setSize(w, h));
        Frames(3);
    }
    // World values get tight limits, while the corners, being screen points, may differ by half a
    // pixel.
    static void ExpectSame(const BoardView& a, const BoardView& b, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NEAR(a.half, b.half, 1e-5f);
        EXPECT_NEAR(a.camera.x, b.camera.x, 1e-4f);
        EXPECT_NEAR(a.camera.y, b.camera.y, 1e-4f);
        EXPECT_NEAR(a.lowerLeft.x, b.lowerLeft.x, 0.5f);
        EXPECT_NEAR(a.upperRight.y, b.upperRight.y, 0.5f);
    }
};

TEST_F(ResizeBoardTest, AResizeFitsTheWholePictureAsAnOpeningAtThatSizeDoes) {
    // The side of 20 has to match the argument given to View below.
    AddPicture(1901, Bands(20, 4));
    Open(1901);
    // Kept for the last step, which must return to exactly this view.
    const BoardView first = View(20);
    // A fifth narrower than 9:16: the widest view takes the taller screen's margin, so the picture's
    // sides stay on screen.
    Resize(216, 480);
    const BoardView narrow = View(20);
    EXPECT_NEAR(ControlManager::StandardSiewSize, 1.32f, 1e-5f);
    // Both sides of the picture must lie within the 216 pixels of the narrow screen.
    EXPECT_GE(narrow.lowerLeft.x, 0.0f);
    EXPECT_LE(narrow.upperRight.x, 216.0f);
    EXPECT_TRUE(narrow.contentSpansControl);
    // Opening the picture afresh at the narrow size gives the reference: the resize must have led
    // to the same view.
    Leave();
    Open(1901);
    ExpectSame(narrow, View(20), "opened again at the narrow size");
    Resize(270, 480);
    ExpectSame(first, View(20), "back at 9:16");
    EXPECT_TRUE(View(20).contentSpansControl);
}

TEST_F(ResizeBoardTest, AResizeKeepsThePlayersZoomAndWhereItLooks) {
    AddPicture(1901, Bands(20, 4));
    Open(1901);
    ControlManager& c = *ControlManager::m_Instance();
    // Stands for a zoom the player chose. It lies below the widest view, so a resize that fitted
    // the picture again would change it.
    c.SetViewSize(0.1f);
    Frames(2);
    const BoardView zoomed = View(20);
    Resize(216, 480);
    const BoardView narrow = View(20);
    EXPECT_NEAR(narrow.half, 0.1f, 1e-5f);
    // The middle of the band between the bars stays where it was; the bars moved, and the camera with them
    // by a share of the view.
    EXPECT_NEAR(narrow.camera.x, zoomed.camera.x, 1e-4f);
    // The allowed shift is 0.05 * 0.1 = 0.005, half of the 0.01 between neighbouring cells.
    EXPECT_NEAR(narrow.camera.y, zoomed.camera.y, 0.05f * narrow.half);
    EXPECT_LT(narrow.half, c.maxViewSize);
    // The widest view is the narrow screen's: the minifier goes there.
    ASSERT_TRUE(c.SacleToMin());
    // A quarter of a second of frames for the zoom to reach its end.
    Frames(15);
    EXPECT_NEAR(c.camera->orthographicSize, c.maxViewSize, 1e-5f);
    const BoardView widest = View(20);
    // At the widest view the whole picture has to fit the narrow screen again, though the resize
    // itself left the zoom alone.
    EXPECT_GE(widest.lowerLeft.x, 0.0f);
    EXPECT_LE(widest.upperRight.x, 216.0f);
}

}  // namespace
}  // namespace ingame_test
