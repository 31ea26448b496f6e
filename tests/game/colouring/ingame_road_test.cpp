/*
 * Plays one shipped picture as a player would, through palette drags, cell taps, paint pots, the
 * share panel and leaving, then compares what the page shows with the cells in memory and the
 * files in the picture's folder. RoadTest supplies the gestures. Cells are found by looking up
 * their flagCode in the picture's colour list, so no positions in the drawing are written down.
 * Pending saves have to be finished before the folder is read or the process ends. The restart
 * test plays its first half in a forked process, so that only the disk links the two halves.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "engine/codec/png.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/frame/Global.h"
#include "ingame_fixture.h"

namespace ingame_test {
namespace {

// A shipped picture of the first day: 20 x 20 cells in 8 colours, so the palette has to scroll.
constexpr int kApple = 1102;

class RoadTest : public InGameTest {
protected:
    PNGPacket& Apple() { return *store().GetPNGPacket(kApple); }
    // The picture as a home cell opens it.
    std::shared_ptr<UGUI_NormalRun> OpenApple() {
        // The pointer is tested first because Apple() dereferences it; until the record exists the
        // && stops there. A failed wait is an EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(Until([&] { return store().GetPNGPacket(kApple) && Apple().isFinish; }))
            << "the picture's files are made at the first launch";
        return Open(kApple);
    }
    // Drags the palette until the item is inside it, then taps it.
    void ChooseOnPalette(int number) {
        eng::GameObject* view = At("board/sr");
        eng::Vec3 c[4];
        dynamic_cast<eng::RectTransform*>(view->transform())->GetWorldCorners(c);
        const float left = c[0].x, right = c[2].x, y = (c[0].y + c[2].y) / 2.0f;
        // Eight drags are the limit. If the item is still outside after them, the tap goes ahead
        // and the check on CurChooseColor reports it.
        for (int i = 0; i < 8; ++i) {
            const float x = ScreenOf(Item(number)).x;
            if (x > left + 10.0f && x < right - 10.0f) break;
            // A drag that starts on an item scrolls the palette.
            const float from = x > right ? right - 20.0f : left + 20.0f;
            // The content follows the finger, so an item past the right edge needs a drag to the
            // left. With a view from 100 to 500 and an item at 700, the finger goes down at 480
            // and ends at 280, half a view further left.
            const float to = x > right ? from - (right - left) / 2.0f : from + (right - left) / 2.0f;
            eng::Input::touchDown(0, {from, y});
            // The way is cut into six moves with a frame before each, so the scroll view sees a
            // drag over several frames and not one jump. Step 6 lands exactly on the end point.
            for (int step = 1; step <= 6; ++step) {
                Frames(1);
                eng::Input::touchMove(0, {from + (to - from) * static_cast<float>(step) / 6.0f, y});
            }
            Frames(1);
            eng::Input::touchUp(0, {to, y});
            // Gives the scrolling time to come to rest before the next round measures the item
            // again.
            Seconds(1.0f);
        }
        Tap(At("board/sr/grid/" + std::to_string(number) + "/item"));
        EXPECT_EQ(board().CurChooseColor, number) << "colour " << number << " chosen on the palette";
    }
    // Every cell of a colour, in reading order from the bottom row.
    static std::vector<std::pair<int, int>> CellsOf(PNGPacket& p, int number) {
        std::vector<std::pair<int, int>> cells;
        for (int y = 0; y < p.PixelHeight; ++y)
            for (int x = 0; x < p.PixelWidth; ++x) {
                SandUnit& cell = CellOf(p, x, y);
                // Inactive cells are ruled out first, because at() throws for a flagCode that is
                // not in the colour list.
                if (cell.CheckIsActive() && p.DudiRuzColorList.at(cell.flagCode).index == number)
                    cells.push_back({x, y});
            }
        return cells;
    }
    static void TapCell(int x, int y) {
        // Cells lie 0.01 apart from BeginPos, so cell (3, 2) is clicked at BeginPos + (0.03, 0.02,
        // 0). The click goes straight to the board and does not pass through touch input.
        board().Click(board().BeginPos + eng::Vec3{0.01f * static_cast<float>(x), 0.01f * static_cast<float>(y), 0.0f});
    }
    float Alpha(const char* path) const { return At(path)->GetComponent<eng::CanvasGroup>()->alpha; }
    static std::filesystem::path Folder() { return eng::DataFolders::internal() / "Pic" / std::to_string(kApple); }
};

TEST_F(RoadTest, OnePictureFromTheFirstTapToTheSharePanelAndBack) {
    BootGame();
    auto page = OpenApple();
    ASSERT_TRUE(page);
    PNGPacket& p = Apple();
    const int colours = page->colorCount;
    ASSERT_EQ(colours, 8);

    for (int n = 1; n <= colours; ++n) {
        ChooseOnPalette(n);
        // The list is complete before the first tap, so painting does not change what the loop
        // walks over.
        for (auto [x, y] : CellsOf(p, n))
            TapCell(x, y);
        EXPECT_TRUE(At("board/sr/grid/" + std::to_string(n) + "/item/mask")->activeSelf()) << "colour " << n << " done";
    }
    EXPECT_TRUE(p.isDrawOver);
    EXPECT_EQ(p.CompleteCount, p.TotalCount);

    // The finish: zoom out, the replay, then the share panel.
    ASSERT_TRUE(Until([&] { return Alpha("share") >= 1.0f && !page->CheckIsLock(); }, 12.0f))
        << "the share panel faded in after the replay";
    EXPECT_FLOAT_EQ(Alpha("top"), 0.0f);
    EXPECT_FLOAT_EQ(Alpha("board"), 0.0f);
    EXPECT_TRUE(At("share")->GetComponent<eng::CanvasGroup>()->blocksRaycasts);
    EXPECT_TRUE(At("order")->activeSelf()) << "the finish button waits under the panel";
    // The page has not been left yet, so the files found below come from completing the picture
    // and not from leaving it.
    Global::m_Instance()->FinishPendingSaves();
    for (const char* file : {"maskData.txt", "mask.png", "drawOrder.txt"})
        EXPECT_TRUE(eng::Files::exists(Folder() / file)) << file << " written at once on completion";

    // Once more from the first cell, then back to the picture and home.
    Tap(At("share/retry/click"));
    EXPECT_TRUE(page->CheckIsLock());
    // The panel has to be seen below full first. Otherwise a panel that never faded could satisfy
    // the next wait without any replay.
    ASSERT_TRUE(Until([&] { return Alpha("share") < 1.0f; }, 1.0f)) << "the panel fades for the replay";
    ASSERT_TRUE(Until([&] { return Alpha("share") >= 1.0f && !page->CheckIsLock(); }, 12.0f));
    EXPECT_FLOAT_EQ(Alpha("top"), 0.0f) << "the controls stay hidden during a replay again";
    Tap(At("share/back"));
    ASSERT_TRUE(Until([&] { return Alpha("top") >= 1.0f && !page->CheckIsLock(); }, 3.0f));
    EXPECT_FLOAT_EQ(Alpha("share"), 0.0f);
    EXPECT_FALSE(board().autoDrawEvent);
    Leave();
    EXPECT_FALSE(board().isGaming);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Home"));

    // Opened again it is complete: every colour marked done and the finish button up.
    Open(kApple);
    EXPECT_TRUE(At("order")->activeSelf());
    for (int n = 1; n <= colours; ++n)
        EXPECT_TRUE(At("board/sr/grid/" + std::to_string(n) + "/item/mask")->activeSelf()) << n;
    Tap(At("order/click"));
    // This is still the pointer from the first opening, so the check relies on the second opening
    // using the same page object.
    EXPECT_TRUE(page->CheckIsLock()) << "the finish button replays the picture";
    ASSERT_TRUE(Until([&] { return Alpha("share") >= 1.0f && !page->CheckIsLock(); }, 12.0f));
}

// What the first run of the program coloured before leaving half-way.
struct HalfWay {
    std::map<std::pair<int, int>, int> put;  // cell -> number put on it
    int colours = 0;
};

// Works only from the picture's own cells and colours, not from what is painted, so both processes
// reach the same plan without passing anything between them. Half is rounded down: 8 colours give
// the numbers 1 to 4 and leave 5 to 8 untouched, and 0 colours give an empty plan.
HalfWay Plan(PNGPacket& p, int colours) {
    auto CellOf = [&p](int x, int y) -> SandUnit& {
        return p.SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    };
    HalfWay plan;
    plan.colours = colours;
    for (int n = 1; n <= colours / 2; ++n)
        for (int y = 0; y < p.PixelHeight; ++y)
            for (int x = 0; x < p.PixelWidth; ++x) {
                SandUnit& cell = CellOf(x, y);
                if (!cell.CheckIsActive()) continue;
                const int number = p.DudiRuzColorList.at(cell.flagCode).index;
                if (number == n) plan.put[{x, y}] = n;
            }
    return plan;
}

// Two paint pots on two colours, then back to the home: the coloured layer on disk shows exactly what
// the progress bytes written with it say.
TEST_F(RoadTest, TheLayerSavedAfterPaintPotsAgreesWithTheProgress) {
    BootGame();
    ASSERT_TRUE(OpenApple());
    PNGPacket& p = Apple();
    for (int number : {1, 2}) {
        // The pot is chosen anew for each colour, and the wait below lets one pot end before the
        // next begins.
        Tap(At("board/tool/sv/grid/paintpot"));
        const auto cell = CellsOf(p, number).front();
        TapCell(cell.first, cell.second);
        ASSERT_TRUE(Until([] { return !board().isBeginPaintPot; })) << "pot " << number << " ends";
        Seconds(0.5f);
    }
    // Taken before leaving, to be compared with the saved bytes at the end. More than 2 means the
    // pots coloured cells beyond the two that were tapped.
    const int correct = p.CompleteCount;
    EXPECT_GT(correct, 2);
    Leave();
    EXPECT_FALSE(board().isGaming);
    Global::m_Instance()->FinishPendingSaves();
    const auto bytes = eng::Files::readBytes(Folder() / "maskData.txt");
    // A missing file becomes an empty byte list, which does not decode, so the assertion below
    // fails instead of an empty optional being read.
    const auto layer = eng::codec::decodePng(eng::Files::readBytes(Folder() / "mask.png").value_or(std::vector<std::uint8_t>{}));
    ASSERT_TRUE(bytes && layer);
    // One byte for each cell and one more after them: 20 x 20 cells make 401 bytes.
    ASSERT_EQ(bytes->size(), static_cast<std::size_t>(p.PixelWidth * p.PixelHeight + 1));
    int shown = 0;
    for (int y = 0; y < p.PixelHeight; ++y)
        for (int x = 0; x < p.PixelWidth; ++x) {
            const SandUnit& cell = CellOf(p, x, y);
            if (!cell.CheckIsActive()) continue;
            // Rows follow one another from y = 0, so with a width of 20 cell (3, 2) is byte 43.
            const int number = (*bytes)[static_cast<std::size_t>(x + y * p.PixelWidth)];
            const DudiRuzColor& own = p.DudiRuzColorList.at(cell.flagCode);
            const std::uint8_t* px = layer->pixel(x, y);
            // Two looks are enough because the test puts no wrong number on a cell: a cell holding
            // its own number shows its colour, and one without it shows the initial colour.
            const eng::Color32 want = number == own.index ? eng::Color32::FromColor(own.color)
                                                          : eng::Color32::FromColor(PNGPacket::initColor);
            EXPECT_EQ(eng::Color32(px[0], px[1], px[2], px[3]), want) << "cell " << x << "," << y;
            if (number == own.index) ++shown;
        }
    EXPECT_EQ(shown, correct);
}

TEST_F(RoadTest, LeavingHalfWayKeepsTheProgressAcrossARestart) {
    // Forked before anything is booted, so the parent later starts from a fresh state. What the
    // child changes in memory is lost to the parent; what it writes to the data folder stays.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The first run: colour half the colours and put one wrong number, then leave by the back key.
        BootGame();
        auto page = OpenApple();
        PNGPacket& p = Apple();
        const HalfWay plan = Plan(p, page ? page->colorCount : 0);
        for (int n = 1; n <= plan.colours / 2; ++n) {
            ChooseOnPalette(n);
            for (const auto& [cell, number] : plan.put)
                if (number == n) TapCell(cell.first, cell.second);
        }
        // A cell of the last colour lies outside the planned half. With 8 colours it gets number 1
        // where 8 belongs, so it must come back as wrong and not count as complete.
        const auto wrong = CellsOf(p, plan.colours).front();
        ChooseOnPalette(1);
        TapCell(wrong.first, wrong.second);
        eng::Input::keyDown(eng::KeyCode::Escape);
        // Key down and key up are kept a frame apart so that the page has a frame in which to see
        // the press.
        Frames(1);
        eng::Input::keyUp(eng::KeyCode::Escape);
        Settle();
        Frames(3);
        EXPECT_FALSE(board().isGaming);
        Global::m_Instance()->FinishPendingSaves();
        std::fflush(stdout);
        // _exit keeps the child from returning into the test runner and going on with the other
        // tests. It does not flush stdio or wait for unfinished work, hence the two calls before
        // it. The exit code is how the child's failures reach the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED comes first because the exit status means nothing for a child ended by a signal.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run failed (its output is above)";

    // The program starts again on the same data folder.
    BootGame();
    auto page = OpenApple();
    ASSERT_TRUE(page);
    PNGPacket& p = Apple();
    const HalfWay plan = Plan(p, page->colorCount);
    const auto wrong = CellsOf(p, plan.colours).front();
    int correct = 0;
    for (int y = 0; y < p.PixelHeight; ++y)
        for (int x = 0; x < p.PixelWidth; ++x) {
            if (!CellOf(p, x, y).CheckIsActive()) continue;
            auto it = plan.put.find({x, y});
            // A planned cell must hold its own number, the one wrong cell holds 1, and the rest
            // stay at 0.
            const int expected = it != plan.put.end() ? it->second : (std::pair{x, y} == wrong ? 1 : 0);
            EXPECT_EQ(CellOf(p, x, y).curColorIndex, expected) << x << "," << y;
            if (it != plan.put.end()) ++correct;
        }
    // Guards against a plan covering so few cells that the comparison above would prove little.
    EXPECT_GT(correct, p.TotalCount / 4) << "half the colours came back";
    EXPECT_EQ(p.CompleteCount, correct);
    EXPECT_FALSE(p.isDrawOver);
    for (int n = 1; n <= plan.colours; ++n)
        EXPECT_EQ(At("board/sr/grid/" + std::to_string(n) + "/item/mask")->activeSelf(), n <= plan.colours / 2) << n;
    EXPECT_FALSE(At("order")->activeSelf());
}

// A long play: open, paint, leave, again and again.
TEST_F(RoadTest, VisitingThePictureAgainLeavesNothingMoreBehind) {
    BootGame();
    // The lambda returns nothing, so a failed ASSERT ends just this visit. Each visit picks the
    // same six cells, the first of the colours 1 to 6.
    const auto visit = [&] {
        auto page = OpenApple();
        ASSERT_TRUE(page);
        for (int number = 1; number <= 6; ++number) {
            const auto [x, y] = CellsOf(Apple(), number).front();
            Paint(Apple(), x, y);
            Frames(2);
        }
        Leave();
        ASSERT_FALSE(board().isGaming);
        // Loading has to be over before a visit ends, or work still under way could be taken for
        // something left behind.
        ASSERT_TRUE(page_driver::LoadersDone());
    };
    page_driver::ExpectRepeatedVisitsLeaveNothingMore(visit);
}

}  // namespace
}  // namespace ingame_test
