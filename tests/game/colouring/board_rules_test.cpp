/*
 * Drives the board by clicking world positions on a small four-colour-and-more picture and checks
 * what each tap leaves behind in the packet, the mask and the calls recorded by a probe page. The
 * shared fixture opens the picture and attaches the page, so a test only chooses a number, taps a
 * cell and compares. Choosing comes before tapping, since the board's current choice decides
 * whether a tap paints, erases, bursts or shows a hint. After many of the taps the packet's
 * running counters and sets are recomputed from its cells, which catches a tap that updates one
 * record and misses another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/platform/native_device.h"
#include "game/frame/Global.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/TipsManager.h"

namespace board_test {
namespace {

// Numbers by first appearance from the bottom row: b 1, w 2, k 3, r 4, g 5. Cells (2, 1) and (3, 1) are
// transparent.
const Grid kPicture = {"rrgg", "rrgg", "bb..", "bbwk"};
// These numbers belong to kPicture alone: they follow from the order in which colours first appear
// from the bottom row, so changing its cells can renumber them. White and black are written as
// plain 2 and 3 where a test needs them.
constexpr int kBlue = 1;
constexpr int kRed = 4;
constexpr int kGreen = 5;

// Holds one opened picture and its probe page for each test. Taps go through board().Click with a
// world point, so the mapping from position to cell is exercised as well as the painting rules.
class BoardRulesTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        packet = &Open(1201, kPicture);
        page = std::make_shared<ProbePage>();
        board().normalRun = page;
        // Vibration must be on because the tap cases count it. The call log is cleared last, so
        // nothing logged while the picture was opened enters those counts.
        PlayerData::m_Instance()->IsVibrate(true);
        eng::NativeDevice::shared().clearCallLog();
    }
    // BeginPos is the centre of cell (0, 0) and cells are 0.01 apart, so the point returned is a
    // cell's centre, well away from the borders between cells.
    static eng::Vec3 World(int x, int y) { return board().BeginPos + eng::Vec3{0.01f * x, 0.01f * y, 0.0f}; }
    static void TapCell(int x, int y) { board().Click(World(x, y)); }
    // A colour number (1..5) or 0 for the eraser.
    static void Choose(int number) {
        if (number == 0)
            board().CancelSelectColor();
        else
            board().SelectColor(number);
    }
    static int Vibrations() { return static_cast<int>(eng::NativeDevice::shared().callCount("QVVba")); }
    eng::Color32 MaskAt(int x, int y) const { return packet->mask->GetPixel32(x, y); }

    // Everything a tap keeps must agree with the cells themselves.
    void ExpectConsistent() const {
        // The expected values are built from SandUnitList alone and compared with the packet's own
        // counters afterwards. The keys are flagCode values, which differ in role from the palette
        // numbers stored in curColorIndex.
        std::map<int, std::set<int>> unfinished;
        int complete = 0;
        std::map<int, int> perColour;
        for (int y = 0; y < packet->PixelHeight; ++y)
            for (int x = 0; x < packet->PixelWidth; ++x) {
                const SandUnit& c = packet->SandUnitList[y][x];
                // Cells are numbered row by row from the bottom: (1, 2) in this picture of width 4
                // is 1 + 2 * 4 = 9.
                const int i = x + y * packet->PixelWidth;
                EXPECT_EQ(packet->maskSaveBytes[i], c.curColorIndex) << "byte of cell " << i;
                // A transparent cell still has its saved byte checked above, but it belongs to no
                // colour and counts towards no total.
                if (!c.isActive) continue;
                const bool right = c.curColorIndex == packet->DudiRuzColorList.at(c.flagCode).index;
                EXPECT_EQ(c.isFinish, right) << "cell " << i;
                if (right) {
                    ++complete;
                    ++perColour[c.flagCode];
                } else {
                    unfinished[c.flagCode].insert(i);
                }
            }
        EXPECT_EQ(packet->CompleteCount, complete);
        for (const auto& [key, colour] : packet->DudiRuzColorList) {
            // Indexing perColour and unfinished with a key not met in the loop yields 0 and an
            // empty set. A fully painted colour must therefore still have an entry in
            // dontFinishMap, with nothing in it.
            EXPECT_EQ(colour.completeCount, perColour[key]) << "colour " << colour.index;
            const auto& set = packet->dontFinishMap.at(key);
            EXPECT_EQ(std::set<int>(set.begin(), set.end()), unfinished[key]) << "unfinished cells of " << colour.index;
        }
    }

    PNGPacket* packet = nullptr;
    std::shared_ptr<ProbePage> page;
};

// What the mask shows at the tapped cell: the picture's own colour, the packet's wrong colour for
// a number, a fully transparent pixel, or the pixel as it was before the taps.
enum class Look { True, Wrong, Clear, Untouched };

struct TapCase {
    const char* name;
    std::vector<int> taps;  // the number chosen for each tap on cell (0, 0), a blue cell; 0 the eraser
    int number;             // on the cell afterwards
    int counted;            // UsefulControlNum
    int vibrations;
    Look look;
    int wrongOf = 0;  // for Look::Wrong: whose wrong colour
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class TapRules : public BoardRulesTest, public ::testing::WithParamInterface<TapCase> {};

// Applies the case's numbers one after another to the same blue cell, then checks the result once.
// Intermediate states are not looked at, so the counts of controls and vibrations are what tell a
// repeated tap from a single one.
TEST_P(TapRules, OneCellAfterTheTaps) {
    const TapCase& t = GetParam();
    // Read before the first tap, as Look::Untouched has no fixed colour to compare with.
    const eng::Color32 before = MaskAt(0, 0);
    for (int number : t.taps) {
        Choose(number);
        TapCell(0, 0);
    }
    const SandUnit& cell = CellOf(*packet, 0, 0);
    EXPECT_EQ(cell.curColorIndex, t.number);
    EXPECT_EQ(cell.isFinish, t.number == kBlue);
    EXPECT_EQ(packet->maskSaveBytes[0], t.number);
    EXPECT_EQ(board().UsefulControlNum, t.counted);
    EXPECT_EQ(Vibrations(), t.vibrations);
    switch (t.look) {
        case Look::True:
            EXPECT_EQ(MaskAt(0, 0), (eng::Color32{0, 0, 255, 255}));
            break;
        case Look::Wrong:
            EXPECT_EQ(MaskAt(0, 0), eng::Color32::FromColor(packet->GetWrongColorByIndex(t.wrongOf)));
            break;
        case Look::Clear:
            EXPECT_EQ(MaskAt(0, 0), (eng::Color32{0, 0, 0, 0}));
            break;
        case Look::Untouched:
            EXPECT_EQ(MaskAt(0, 0), before);
            break;
    }
    // Right once means in the draw order once; a cell that was never right is not in it.
    const int orders = static_cast<int>(std::count(packet->drawOrderList.begin(), packet->drawOrderList.end(), 0));
    EXPECT_EQ(orders, t.number == kBlue ? 1 : 0);
    // True in every case, even EraserOnEmpty, where the tap changes nothing and UsefulControlNum
    // stays 0.
    EXPECT_TRUE(packet->isStartDraw);
    ExpectConsistent();
}

// A tap counts only if it changes the cell, and vibrates only if that change does not make it
// right. Green then red gives 2 counted and 2 vibrations; green then blue gives 2 and 1; green
// then the eraser gives 2 and 2. Once the cell is right, neither the eraser nor another number
// alters it or adds to either count.
INSTANTIATE_TEST_SUITE_P(
    Board, TapRules,
    ::testing::Values(TapCase{"Right", {kBlue}, kBlue, 1, 0, Look::True},
                      TapCase{"Wrong", {kGreen}, kGreen, 1, 1, Look::Wrong, kGreen},
                      TapCase{"WrongTwiceCountsOnce", {kGreen, kGreen}, kGreen, 1, 1, Look::Wrong, kGreen},
                      TapCase{"WrongThenAnotherWrong", {kGreen, kRed}, kRed, 2, 2, Look::Wrong, kRed},
                      TapCase{"WrongThenRight", {kGreen, kBlue}, kBlue, 2, 1, Look::True},
                      TapCase{"EraserOnWrong", {kGreen, 0}, 0, 2, 2, Look::Clear},
                      TapCase{"EraserOnEmpty", {0}, 0, 0, 0, Look::Untouched},
                      TapCase{"EraserOnRight", {kBlue, 0}, kBlue, 1, 0, Look::True},
                      TapCase{"WrongOnRight", {kBlue, kGreen}, kBlue, 1, 0, Look::True}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(BoardRulesTest, PaletteEntriesAreRefreshedForTheNumbersInvolved) {
    Choose(kGreen);
    TapCell(0, 0);  // wrong on an empty cell: no entry lost a cell
    Choose(kRed);
    TapCell(0, 0);  // another wrong: green's number left the cell
    Choose(kBlue);
    TapCell(0, 0);  // right: blue's entry and its tips; red's number left unannounced, as it always did
    EXPECT_EQ(page->calls, (std::vector<std::string>{"SetMask 5 false", "SetMask 1 true"}));
}

TEST_F(BoardRulesTest, TransparentCellsAndPointsOffTheBoardAreIgnored) {
    // With a colour chosen, a tap that paints nothing was turned away for its position, not for
    // want of a choice.
    Choose(kBlue);
    TapCell(2, 1);
    TapCell(3, 1);
    board().Click({board().BoardRight, board().BoardBottom, 0.0f});  // the right edge is outside
    board().Click({board().BoardLeft, board().BoardTop, 0.0f});      // so is the top edge
    board().Click({-5.0f, 0.0f, 0.0f});
    EXPECT_EQ(board().UsefulControlNum, 0);
    EXPECT_FALSE(packet->isStartDraw);
    EXPECT_TRUE(page->calls.empty());

    // The left and bottom edges belong to column 0 and row 0.
    board().Click({board().BoardLeft, board().BoardBottom, 0.0f});
    EXPECT_EQ(CellOf(*packet, 0, 0).curColorIndex, kBlue);
}

TEST_F(BoardRulesTest, UnfinishedSetsFollowEveryKindOfChange) {
    // Every kind of change on every kind of cell, the sets checked against the cells after each tap.
    const struct {
        int number, x, y;
    } taps[] = {{kGreen, 0, 0}, {kRed, 0, 0}, {0, 0, 0},    {0, 1, 0},    {kBlue, 1, 0},  {kBlue, 0, 0}, {kGreen, 2, 2},
                {kGreen, 3, 3}, {0, 2, 2},    {kRed, 2, 3}, {kRed, 0, 3}, {kGreen, 0, 3}, {2, 2, 0},     {3, 3, 0}};
    // Covers wrong, wrong again, erased, erased while empty, right, and attempts to change a cell
    // that is already right. The check runs after each tap, so the trace names the first one that
    // leaves the records disagreeing.
    for (const auto& t : taps) {
        Choose(t.number);
        TapCell(t.x, t.y);
        SCOPED_TRACE("after " + std::to_string(t.number) + " on " + std::to_string(t.x) + "," + std::to_string(t.y));
        ExpectConsistent();
    }
    const CellIndexSet& blue = packet->dontFinishMap.at(CellOf(*packet, 0, 0).flagCode);
    // Blue fills cells 0, 1, 4 and 5; the taps finish (0, 0) and (1, 0), leaving (0, 1) and (1,
    // 1), which are 4 and 5. Comparing vectors also requires the set to iterate in ascending
    // order.
    EXPECT_EQ(std::vector<int>(blue.begin(), blue.end()), (std::vector<int>{4, 5}));
}

TEST_F(BoardRulesTest, NothingChosenShowsTheHintAndPaintsNothing) {
    // Nothing has been chosen since the picture was opened, so this tap meets the board's starting
    // state.
    TapCell(0, 0);
    EXPECT_EQ(TipsManager::m_Instance()->tipsList.size(), 1u);
    EXPECT_EQ(CellOf(*packet, 0, 0).curColorIndex, 0);
    EXPECT_FALSE(packet->isStartDraw);
    EXPECT_TRUE(page->calls.empty());
}

// The flag picks which tool is chosen and cancelled; the string is the one page call the next tap
// must make.
struct ToolTipCase {
    const char* name;
    bool boom;
    const char* pressed;
};

void PrintTo(const ToolTipCase& c, std::ostream* os) {
    *os << c.name;
}

class PendingToolTip : public BoardRulesTest, public ::testing::WithParamInterface<ToolTipCase> {};

TEST_P(PendingToolTip, NextTapPressesTheToolInsteadOfPainting) {
    // This choice does not survive the tool: after the tool is cancelled, the second tap below
    // shows the hint instead of painting blue.
    Choose(kBlue);
    if (GetParam().boom) {
        board().SelectPaintBoom();
        board().CancelPaintBoom();
        EXPECT_EQ(board().paintTool, nullptr);
    } else {
        board().SelectPaintPot();
        board().CancelPaintPot();
    }
    TapCell(0, 0);
    EXPECT_EQ(page->calls, (std::vector<std::string>{GetParam().pressed}));
    EXPECT_EQ(CellOf(*packet, 0, 0).curColorIndex, 0);
    EXPECT_FALSE(board().isPaintTips);
    EXPECT_TRUE(TipsManager::m_Instance()->tipsList.empty());

    // Only once: the tap after it is an ordinary tap with nothing chosen.
    TapCell(0, 0);
    EXPECT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(TipsManager::m_Instance()->tipsList.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Board, PendingToolTip,
                         ::testing::Values(ToolTipCase{"PaintPot", false, "ClickPaintPot"},
                                           ToolTipCase{"PaintBoom", true, "ClickPaintBoom"}),
                         [](const ::testing::TestParamInfo<ToolTipCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BoardRulesTest, TheEraserLeavesAChosenToolChosen) {
    board().SelectPaintPot();
    board().CancelSelectColor();
    // CurChooseColor also holds the tools, as negative values: -2 for the paint pot and -3 for the
    // boom. CancelSelectColor must leave those in place, and the boom keeps its paintTool object
    // too.
    EXPECT_EQ(board().CurChooseColor, -2);
    board().SelectPaintBoom();
    board().CancelSelectColor();
    EXPECT_EQ(board().CurChooseColor, -3);
    EXPECT_NE(board().paintTool, nullptr);
}

TEST_F(BoardRulesTest, ABoomStartsOnlyOnAnActiveUnfinishedCell) {
    Choose(kBlue);
    // Cell (0, 0) has to be finished before the boom is chosen, because from then on a tap tries
    // to burst instead of painting.
    TapCell(0, 0);
    board().SelectPaintBoom();
    page->calls.clear();
    TapCell(0, 0);  // finished
    TapCell(2, 1);  // transparent
    EXPECT_TRUE(page->calls.empty());
    TapCell(1, 0);
    EXPECT_EQ(page->calls, (std::vector<std::string>{"AfterUsePaintBoomDeal"}));
    // The diamond around (1, 0) inside the picture, without the finished and the transparent cells.
    EXPECT_EQ(board().paintPaintsList.size(), 12u);
}

TEST_F(BoardRulesTest, ChoosingAColourHighlightsItsCellsAndRechoosingKeepsTheFade) {
    Frame(2);  // the first highlight texture of a run is cleared two frames after it was made
    Choose(kRed);
    const eng::Color32 grey = eng::Color32::FromColor(board().setColor);
    // Cell (0, 3) is red and (0, 0) is blue, so one pixel of each shows that only the chosen
    // colour's cells are highlighted.
    EXPECT_EQ(board().chooseTexture->GetPixel32(0, 3), grey);
    EXPECT_EQ(board().chooseTexture->GetPixel32(0, 0), (eng::Color32{0, 0, 0, 0}));
    Look(0.06f);
    Frame(3);
    const float fade = board().chooseLayerTbv.mfCurTime;
    EXPECT_GT(fade, 0.0f);
    board().SelectColor(kRed);
    // No frame runs between the two readings, so exact equality is right: a restarted fade would
    // show a different time.
    EXPECT_EQ(board().chooseLayerTbv.mfCurTime, fade);
    // Another colour clears the first one's cells.
    Choose(kBlue);
    EXPECT_EQ(board().chooseTexture->GetPixel32(0, 3), (eng::Color32{0, 0, 0, 0}));
    EXPECT_EQ(board().chooseTexture->GetPixel32(0, 0), grey);
}

TEST_F(BoardRulesTest, TheLastCorrectCellFinishesThePictureOnce) {
    const struct {
        int x, y;
    } cells[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {0, 2},
                 {1, 2}, {2, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}};
    // Paints 13 of the 14 active cells correctly and leaves out (3, 3), so neither the finished
    // flag nor the save flag may be set yet.
    for (const auto& c : cells) {
        board().SelectColor(NumberOf(*packet, c.x, c.y));
        TapCell(c.x, c.y);
    }
    EXPECT_FALSE(packet->isDrawOver);
    EXPECT_FALSE(Global::m_Instance()->threadSaveFlag.IsRaised());
    page->calls.clear();

    board().SelectColor(kGreen);
    TapCell(3, 3);
    EXPECT_TRUE(packet->isDrawOver);
    // The order of the calls is part of the check, and earlier ones were cleared, so these three
    // come from the last tap alone.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"UpdateFinishBtn", "SetCurDrawMode 1", "SetMask 5 true"}));
    EXPECT_EQ(std::count(store().PNGFinishList.begin(), store().PNGFinishList.end(), 1201), 1);
    // The finished picture goes to the save thread at once.
    EXPECT_TRUE(Global::m_Instance()->threadSaveFlag.IsRaised());
    // One entry for each active cell, the two transparent ones having none.
    EXPECT_EQ(packet->drawOrderList.size(), 14u);

    page->calls.clear();
    // Eraser, wrong numbers and a repeated right one (blue on the blue cell) are tried on the
    // finished picture. None may reach the page or enter the picture in PNGFinishList a second
    // time.
    for (int number : {0, kRed, kBlue}) {
        Choose(number);
        TapCell(3, 3);
        TapCell(0, 0);
    }
    EXPECT_TRUE(page->calls.empty());
    EXPECT_EQ(std::count(store().PNGFinishList.begin(), store().PNGFinishList.end(), 1201), 1);
    ExpectConsistent();
}

}  // namespace
}  // namespace board_test
