/*
 * Drives the board's pot and boom through taps and simulated frames, then checks what they leave
 * in the picture: cell numbers, unfinished sets, draw order and counts. A test opens a small grid,
 * places some right or wrong cells with ordinary colour taps, chooses a tool, taps once and steps
 * frames, because a fill paints over time. While a fill runs isClick is false; its end, or leaving
 * the picture, sets it true again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "boardtools_fixture.h"
#include "game/colouring/NormalEvent_AutoDraw.h"

namespace board_test {
namespace {

// Reads in binary mode so that no byte is translated; a file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr int kRed = 1;  // numbers by first appearance from the bottom row
constexpr int kGreen = 2;

// Red cells 4-connected to (1, 0): (0..1, 0), (0, 1..3). Red (3, 0), (2, 1) and (3, 2..3) are apart from it,
// (2, 1) only diagonally. (1, 3) is transparent.
const Grid kRegions = {"r.gr", "rggr", "rgrg", "rrgr"};

class FillTest : public BoardToolsTest {
protected:
    // Leaves the colour selected, so a tool has to be chosen after the last Put and before the tap
    // that starts it.
    void Put(int number, int x, int y) {
        board().SelectColor(number);
        TapCell(x, y);
    }
    // Looks up the colour's key by its number, then copies its unfinished cells into an ordered
    // set, so that comparisons do not depend on the container's order. A number the picture does
    // not have also gives an empty set.
    std::set<int> Unfinished(int number) const {
        for (const auto& [key, colour] : packet->DudiRuzColorList)
            if (colour.index == number) {
                const auto& set = packet->dontFinishMap.at(key);
                return {set.begin(), set.end()};
            }
        return {};
    }
    // The draw order holds cell indices counted row by row from the bottom: in a picture 4 wide,
    // (0, 2) is 0 + 2 * 4 = 8.
    int OrderCount(int x, int y) const {
        const int i = x + y * packet->PixelWidth;
        return static_cast<int>(std::count(packet->drawOrderList.begin(), packet->drawOrderList.end(), i));
    }
    // Frames until the running fill ends; the count of frames.
    static int FramesUntil(bool (*running)()) {
        // The cap of 1000 frames lets a fill that never ends fail the checks after it instead of
        // hanging the run.
        int frames = 0;
        while (running() && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    static bool PotRuns() { return board().isBeginPaintPot; }
    // The boom is followed through the click lock, which is closed for as long as it paints.
    static bool BoomRuns() { return !board().isClick; }
};

// The region spreads from (1, 0) in rings of 4-neighbours: (0, 0), then (0, 1), (0, 2) and (0, 3).
// The cell already right at (0, 2) must still let the fill pass, or (0, 3) would stay empty.
TEST_F(FillTest, ThePotFillsTheConnectedRegionRingByRing) {
    OpenWithPage(1401, kRegions);
    Put(kGreen, 0, 1);  // wrong
    Put(kRed, 0, 2);    // already right
    const eng::Color32 rightTexel = packet->mask->GetPixel32(0, 2);
    board().SelectPaintPot();
    TapCell(1, 0);
    ASSERT_TRUE(board().isBeginPaintPot);
    EXPECT_FALSE(board().isClick);
    EXPECT_TRUE(page->CheckIsLock());
    EXPECT_EQ(page->calls.back(), "AfterUsePaintPotDeal");
    EXPECT_EQ(CellOf(*packet, 1, 0).curColorIndex, kRed) << "the tapped cell at once";
    EXPECT_EQ(CellOf(*packet, 0, 0).curColorIndex, 0) << "its ring 0.03 s later";
    // Two frames are 0.033 s, past the first ring's 0.03 s and short of the second ring's 0.06 s.
    Frame(2);
    EXPECT_EQ(CellOf(*packet, 0, 0).curColorIndex, kRed);
    EXPECT_EQ(CellOf(*packet, 0, 1).curColorIndex, kGreen) << "the second ring not yet";

    FramesUntil(PotRuns);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}}) {
        EXPECT_EQ(CellOf(*packet, x, y).curColorIndex, kRed) << x << "," << y;
        // Once per cell, also for (0, 1), which was first coloured wrong, and (0, 2), which was
        // right before the fill.
        EXPECT_EQ(OrderCount(x, y), 1) << x << "," << y;
    }
    EXPECT_EQ(packet->mask->GetPixel32(0, 2), rightTexel);
    // The other red cells are apart, diagonals included; green is untouched.
    EXPECT_EQ(Unfinished(kRed), (std::set<int>{3, 6, 11, 15}));
    EXPECT_EQ(CellOf(*packet, 2, 1).curColorIndex, 0);
    EXPECT_EQ(CellOf(*packet, 1, 1).curColorIndex, 0);
    EXPECT_EQ(packet->CompleteCount, 5);
    EXPECT_TRUE(board().isClick);
    EXPECT_FALSE(page->CheckIsLock());
    EXPECT_EQ(board().UsefulControlNum, 20);
    EXPECT_EQ(page->calls.back(), "SetMask 1 false");
    EXPECT_EQ(board().CurChooseColor, -2) << "the pot stays chosen";

    TapCell(0, 2);
    EXPECT_FALSE(board().isBeginPaintPot) << "a right cell does not start the pot";
}

TEST_F(FillTest, TheBoomFillsItsTargetsOneByOneAndCanFinishThePicture) {
    OpenWithPage(1402, {"rgrgr", "grgrg", "rgrgr", "grgrg", "rgrgr"});
    Put(kRed, 0, 0);    // already right: not a target
    Put(kRed, 1, 0);    // wrong
    // Drops the calls of the two taps, so that the first entry belongs to the boom.
    page->calls.clear();
    board().SelectPaintBoom();
    // Empties the pending request, so that the one found at the end can only come from the fill.
    TakeSave();
    TapCell(2, 2);
    EXPECT_FALSE(board().isClick);
    // The corners lie at distance 2 + 2 = 4 from the centre, so the boom reaches all 25 cells;
    // less the right one at (0, 0), 24 are left.
    ASSERT_EQ(board().paintPaintsList.size(), 24u);
    EXPECT_EQ(page->calls.front(), "AfterUsePaintBoomDeal");
    Frame();
    EXPECT_EQ(packet->CompleteCount, 1) << "the first target after 0.75/19 s";
    // Three frames since the tap are 0.05 s, past one interval of 0.0395 s and short of two.
    Frame(2);
    EXPECT_EQ(packet->CompleteCount, 2);

    const int frames = FramesUntil(BoomRuns);
    // 24 targets take about 56.8 frames, of which three have already run; the tolerance covers
    // rounding to whole frames.
    EXPECT_NEAR(frames, 24 * 60 * 0.75 / 19 - 3, 2);
    EXPECT_EQ(packet->CompleteCount, 25);
    EXPECT_TRUE(packet->isDrawOver);
    EXPECT_EQ(packet->drawOrderList.size(), 25u);
    EXPECT_TRUE(Unfinished(kRed).empty());
    EXPECT_TRUE(Unfinished(kGreen).empty());
    EXPECT_TRUE(TakeSave()) << "the finish saves";
    EXPECT_EQ(board().UsefulControlNum, 20);
    EXPECT_EQ(board().CurChooseColor, -3) << "the boom stays chosen";
    EXPECT_EQ(std::count(page->calls.begin(), page->calls.end(), "UpdateFinishBtn"), 1) << "one finish";
}

TEST_F(FillTest, ABoomOnAFinishedCellDoesNotStart) {
    OpenWithPage(1403, {"rg", "gr"});
    // The bottom row is "gr", so number 1 is here the colour of the letter g at (0, 0): kRed
    // stands for the number and the cell becomes right.
    Put(kRed, 0, 0);
    board().SelectPaintBoom();
    TapCell(0, 0);
    EXPECT_TRUE(board().isClick);
    EXPECT_EQ(board().NEContainer.Count(), 0u);
}

TEST_F(FillTest, APotThatFinishesThePictureHandsThePageToTheReplay) {
    // Red is a U around the green centre column; the green cells are right already.
    OpenWithPage(1406, {"rgr", "rgr", "rrr"});
    for (int y = 1; y < 3; ++y)
        Put(kGreen, 1, y);
    Put(kGreen, 0, 0);  // wrong: the pot corrects it
    page->calls.clear();
    TakeSave();
    board().SelectPaintPot();
    TapCell(2, 2);
    FramesUntil(PotRuns);
    EXPECT_TRUE(packet->isDrawOver);
    EXPECT_EQ(packet->CompleteCount, packet->TotalCount);
    EXPECT_TRUE(Unfinished(kRed).empty());
    // Seven cells of the U and two green ones; correcting (0, 0) adds no second entry.
    EXPECT_EQ(packet->drawOrderList.size(), 9u);
    EXPECT_EQ(std::count(page->calls.begin(), page->calls.end(), "UpdateFinishBtn"), 1) << "one finish";
    EXPECT_TRUE(TakeSave()) << "the finish saves";
    // The whole picture is in view, so the finish replay started during the fill and holds the page.
    ASSERT_TRUE(board().autoDrawEvent);
    EXPECT_TRUE(board().isClick);
    EXPECT_TRUE(page->CheckIsLock()) << "the end of the fill leaves the replay's lock";
    // The null check above has to come first, as the loop reads the event in each pass. 600 frames
    // are 10 s, enough for the 4 s of drawing and the panels.
    for (int i = 0; i < 600 && board().autoDrawEvent->step != NormalEvent_AutoDraw::stepState::standBy; ++i)
        Frame();
    EXPECT_EQ(board().autoDrawEvent->step, NormalEvent_AutoDraw::stepState::standBy);
    EXPECT_FALSE(page->CheckIsLock()) << "the share panel unlocks it";
}

TEST_F(FillTest, LeavingThePictureStopsARunningFill) {
    const Grid big(12, std::string(12, 'r'));
    for (bool boom : {false, true}) {
        PNGPacket& p = Open(boom ? 1405 : 1404, big);
        packet = &p;
        if (boom) {
            board().SelectPaintBoom();
        } else {
            board().SelectPaintPot();
        }
        TapCell(6, 6);
        // Four frames are 0.067 s: the pot has painted its first rings and the boom one target, so
        // both are stopped midway.
        Frame(4);
        const int before = p.CompleteCount;
        ASSERT_GT(before, 0);
        ASSERT_LT(before, 37);
        // The page's check on leaving: the cells filled so far are saved though the fill has not counted them.
        Global::m_Instance()->threadSaveFlag.Take();
        ASSERT_EQ(board().UsefulControlNum, 0);
        board()._AutoSaveDataCheck(0);
        SaveRequest::Write write = Global::m_Instance()->threadSaveFlag.Take();
        ASSERT_TRUE(write) << (boom ? "boom" : "pot");
        write();
        const std::vector<std::uint8_t> saved = ReadBytes(p.GetFolderPath() / "maskData.txt");
        // Counts the bytes holding 1, the number of the picture's only colour, and leaves the last
        // byte of the file out.
        EXPECT_EQ(std::count(saved.begin(), saved.end() - 1, 1), before) << (boom ? "boom" : "pot");
        board().StopNormalGame();
        // A whole second, in which a fill still running would have painted more cells.
        Frame(60);
        EXPECT_EQ(p.CompleteCount, before) << (boom ? "boom" : "pot");
        EXPECT_TRUE(board().isClick);
        EXPECT_FALSE(board().isBeginPaintPot);
        EXPECT_EQ(board().NEContainer.Count(), 0u);
    }
}

}  // namespace
}  // namespace board_test
