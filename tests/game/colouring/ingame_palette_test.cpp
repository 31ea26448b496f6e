/*
 * Drives the colouring page's palette by taps and direct page calls, then checks that the page,
 * the board and the player's stock agree. A test adds a picture, opens it to get the page, and
 * then acts; stock that the entry should see is set before the opening. The board holds the choice
 * as one number: a palette colour from 1 up, 0 for the eraser, -1 for nothing, -2 for the pot and
 * -3 for the boom. Colour numbers start at 1 while the page's lists start at 0, hence the n - 1 in
 * the list lookups.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/platform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/colouring/UGUI_PaintBoom.h"
#include "game/colouring/UGUI_PaintPot.h"
#include "game/frame/Global.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "ingame_fixture.h"

namespace ingame_test {
namespace {

// The helpers look their object up by path on each call, so they read the page as it is at that
// moment and can be used again after a picture is left and another opened.
class PaletteTest : public InGameTest {
protected:
    // The base set-up runs first and the boot follows here, so a test body starts with a running
    // game and adds just its stock and pictures.
    void SetUp() override {
        InGameTest::SetUp();
        BootGame();
    }
    // An item rests at 0.7 and grows to 1.0 while its colour is chosen.
    float ScaleOf(int number) const { return Item(number)->transform()->localScale().x; }
    // The mask is the mark of a complete colour. It takes the place of the number, so a test that
    // expects one of them shown expects the other hidden.
    bool MaskShown(int number) const {
        return At("board/sr/grid/" + std::to_string(number) + "/item/mask")->activeSelf();
    }
    bool NumberShown(int number) const {
        return At("board/sr/grid/" + std::to_string(number) + "/item/text")->activeSelf();
    }
    // An image without a sprite gives a readable placeholder instead of a null access. The page
    // shows "tips" while the chosen colour still has cells to point at and "tips2" otherwise.
    std::string TipsSprite() const {
        auto s = At("board/tool/sv/grid/tips/icon")->GetComponent<eng::Image>()->sprite();
        return s ? s->name() : "<none>";
    }
    // Counters are compared as text because an empty stock shows "+" rather than 0.
    std::string PotCounter() const { return TextAt("board/tool/sv/grid/paintpot/icon/num/des"); }
    std::string BoomCounter() const { return TextAt("board/tool/sv/grid/boom/icon/num/des"); }
    float PotIconScale() const { return At("board/tool/sv/grid/paintpot/icon")->transform()->localScale().x; }
    float BoomIconScale() const { return At("board/tool/sv/grid/boom/icon")->transform()->localScale().x; }
    // The eraser icon sits at -20 while chosen and at -65.7 when put down.
    float EraserY() const { return At("board/erase/icon")->transform()->localPosition().y; }
    bool OfferOpen(const char* name) const { return pages().CheckIsActive(name); }
};

// Three colours in bands of two rows, the last band the white one.
const Grid kThree = {"rrrrrr", "rrrrrr", "gggggg", "gggggg", "wwwwww", "wwwwww"};

// The palette grid's width for n items: cells, spacing and the 2 units the page adds.
float GridWidthFor(const UGUI_NormalRun& page, int n) {
    const auto& g = *page.grid;
    // There is one gap fewer than there are cells: with cells 100 wide and gaps of 10, three items
    // need 300 + 20 + 2 = 322.
    return g.cellSize.x * static_cast<float>(n) + g.spacing.x * static_cast<float>(n - 1) + 2.0f;
}

// The larger picture comes first on purpose: its extra items still exist when the smaller one
// opens, so the page has to hide them and not merely avoid creating them.
TEST_F(PaletteTest, ItemsFollowTheColoursOfEachPicture) {
    // 25 colours: six more items than the page starts with.
    AddPicture(1901, Bands(25, 25));
    auto page = Open(1901);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->itemList.size(), 25u);
    // 1 and 19 are the ends of the items the page starts with, 20 and 25 the ends of those it had
    // to add.
    for (int n : {1, 19, 20, 25}) {
        EXPECT_TRUE(Item(n)->activeSelf()) << n;
        EXPECT_EQ(Item(n)->name(), std::to_string(n));
        EXPECT_EQ(TextAt("board/sr/grid/" + std::to_string(n) + "/item/text"), std::to_string(n));
        EXPECT_EQ(page->imageList[n - 1]->color(), page->packet->GetTrueColorByIndex(n)) << n;
        EXPECT_FLOAT_EQ(ScaleOf(n), 0.7f);
    }
    EXPECT_FLOAT_EQ(page->grid->rectTransform()->rect().width, GridWidthFor(*page, 25))
        << "25 items are wider than the palette, so it scrolls";
    Leave();

    // 12 colours, one of them complete: items beyond 12 hide, the complete one shows its mark.
    PNGPacket& second = AddPicture(1902, Bands(12, 12));
    Open(1902);
    // Fills the twelve cells of row 11, which completes the colour found at (0, 11).
    for (int x = 0; x < 12; ++x)
        Paint(second, x, 11);
    // The palette number is looked up through the cell's flagCode, so the test doesn't depend on
    // the order in which colours are numbered. The other number is any unfinished colour: 2 if 1
    // is done, otherwise 1.
    const int done = second.DudiRuzColorList.at(CellOf(second, 0, 11).flagCode).index;
    const int open = done == 1 ? 2 : 1;
    Leave();
    // Leaving and opening again makes the palette set its marks from progress the picture already
    // has.
    auto again = Open(1902);
    EXPECT_EQ(again, page) << "one page for every game";
    for (int n = 13; n <= 25; ++n)
        EXPECT_FALSE(Item(n)->activeSelf()) << n;
    EXPECT_TRUE(MaskShown(done));
    EXPECT_FALSE(NumberShown(done));
    EXPECT_FALSE(MaskShown(open));
    EXPECT_TRUE(NumberShown(open));
    // A width that could only grow would keep room for 25 items and let the palette scroll into
    // empty space.
    EXPECT_FLOAT_EQ(page->grid->rectTransform()->rect().width, GridWidthFor(*page, 12)) << "the grid shrank back";
}

TEST_F(PaletteTest, NumbersAreDarkOnLightColoursAndLightOnDarkOnes) {
    AddPicture(1901, {"wwkk", "wwkk", "wwkk", "wwkk"});
    auto page = Open(1901);
    // With two colours the numbers are 1 and 2, so 3 minus one gives the other: 3 - 1 = 2 and 3 -
    // 2 = 1.
    const int white = page->packet->DudiRuzColorList.at(CellOf(*page->packet, 0, 0).flagCode).index;
    const int black = 3 - white;
    EXPECT_EQ(page->textList[white - 1]->color(), (eng::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(page->textList[black - 1]->color(), (eng::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

// Goes from colour to colour, to pot, to boom and back to a colour. Each step checks the new
// choice and also that the previous one was undone.
TEST_F(PaletteTest, ChoosingAColourThenToolsKeepsOneToolChosen) {
    AddPicture(1901, kThree);
    auto page = Open(1901);
    EXPECT_EQ(board().CurChooseColor, -1) << "nothing is chosen on entry";
    EXPECT_EQ(TipsSprite(), "tips2");

    // The tap goes to the item's first child, while the scale checked below is that of the item
    // itself.
    Tap(Item(1)->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(page->curUseColorId, 1);
    EXPECT_EQ(board().CurChooseColor, 1);
    EXPECT_EQ(page->paintToolManager->curTool, PaintToolType::Color);
    Frames(10);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1.0f);
    EXPECT_EQ(TipsSprite(), "tips");

    Tap(Item(3)->transform()->GetChild(0)->gameObject());
    EXPECT_FLOAT_EQ(ScaleOf(1), 0.7f);
    EXPECT_FLOAT_EQ(ScaleOf(3), 1.0f);
    EXPECT_EQ(board().CurChooseColor, 3);

    Tap(At("board/tool/sv/grid/paintpot"));
    // The tool icons change size by a tween, so some frames pass before the exact scale is read.
    Frames(10);
    EXPECT_EQ(page->curUseColorId, -2);
    EXPECT_EQ(board().CurChooseColor, -2);
    EXPECT_FLOAT_EQ(ScaleOf(3), 0.7f);
    EXPECT_FLOAT_EQ(PotIconScale(), 1.5f);
    EXPECT_EQ(TipsSprite(), "tips2");

    Tap(At("board/tool/sv/grid/boom"));
    Frames(10);
    EXPECT_EQ(board().CurChooseColor, -3);
    // The boom is marked twice on the board, by -3 and by this flag, and both have to change when
    // another choice is made.
    EXPECT_TRUE(board().paintTool);
    EXPECT_FLOAT_EQ(PotIconScale(), 1.0f);
    EXPECT_FLOAT_EQ(BoomIconScale(), 1.5f);

    Tap(Item(2)->transform()->GetChild(0)->gameObject());
    Frames(10);
    EXPECT_FALSE(board().paintTool) << "leaving the boom drops the board's boom tool";
    EXPECT_FLOAT_EQ(BoomIconScale(), 1.0f);
    EXPECT_EQ(board().CurChooseColor, 2);
    EXPECT_EQ(page->paintToolManager->curTool, PaintToolType::Color);
}

TEST_F(PaletteTest, ThePotButtonDoesNothingWhileThePotIsChosen) {
    AddPicture(1901, kThree);
    auto page = Open(1901);
    Tap(At("board/tool/sv/grid/paintpot"));
    Frames(10);
    // 1.2 is neither the resting scale of 1.0 nor the chosen scale of 1.5, so a tween started by
    // the second tap would show in the check.
    At("board/tool/sv/grid/paintpot/icon")->transform()->setLocalScale({1.2f, 1.2f, 1.2f});
    Tap(At("board/tool/sv/grid/paintpot"));
    Frames(10);
    EXPECT_FLOAT_EQ(PotIconScale(), 1.2f) << "no second choice, no tween";
    EXPECT_FALSE(OfferOpen("UGUI_PaintPot"));
}

TEST_F(PaletteTest, EachKindOfChangeRefreshesItsPaletteEntry) {
    AddPicture(1901, kThree);
    auto page = Open(1901);
    PNGPacket& p = *page->packet;
    // Rows count upwards from the last string of the grid: y = 5 is the first red row and y = 3
    // the first green one.
    const int red = p.DudiRuzColorList.at(CellOf(p, 0, 5).flagCode).index;
    const int green = p.DudiRuzColorList.at(CellOf(p, 0, 3).flagCode).index;
    const int width = p.PixelWidth;
    page->ClickPaletteItem(red);

    // A right fill that leaves cells of the colour: the number stays, tips stay on.
    Paint(p, 0, 5);
    EXPECT_FALSE(MaskShown(red));
    EXPECT_EQ(TipsSprite(), "tips");

    // A wrong number on a green cell, then the right one over it.
    board().Click(board().BeginPos + eng::Vec3{0.0f, 0.03f, 0.0f});
    EXPECT_FALSE(MaskShown(green));
    // (0, 5) is filled already, so this row starts at 1. With row 4 below, that makes 1 + 5 + 6 =
    // 12 cells, the whole red band.
    for (int x = 1; x < width; ++x)
        Paint(p, x, 5);
    for (int x = 0; x < width; ++x)
        Paint(p, x, 4);
    page->ClickPaletteItem(red);  // the page knows red as its colour again
    EXPECT_TRUE(MaskShown(red)) << "the colour is complete";
    EXPECT_FALSE(NumberShown(red));
    EXPECT_EQ(TipsSprite(), "tips2") << "a complete colour has nothing to point at";

    // Erasing leaves complete colours alone; a wrong number erased refreshes its own entry.
    Tap(At("board/erase"));
    EXPECT_EQ(page->curUseColorId, 0);
    EXPECT_FLOAT_EQ(EraserY(), -20.0f);
    EXPECT_EQ(board().CurChooseColor, 0);
    EXPECT_EQ(page->paintToolManager->curTool, PaintToolType::Color) << "the eraser is outside the tool choice";
    // The same spot that got the wrong number: 0.03 above BeginPos is three rows up, cell (0, 3).
    // Erasing sets it back to 0, which means unpainted.
    board().Click(board().BeginPos + eng::Vec3{0.0f, 0.03f, 0.0f});
    EXPECT_EQ(CellOf(p, 0, 3).curColorIndex, 0);
    EXPECT_TRUE(MaskShown(red));
    page->ClickPaletteItem(green);
    EXPECT_FLOAT_EQ(EraserY(), -65.7f) << "choosing a colour puts the eraser down";
}

TEST_F(PaletteTest, TheLastPotArmsTheTipAndTheNextBoardTapOpensThePotOffer) {
    player().PaintPotNum(1);
    AddPicture(1901, kThree);
    auto page = Open(1901);
    EXPECT_EQ(PotCounter(), "1");
    Tap(At("board/tool/sv/grid/paintpot"));
    // Does the bookkeeping of one used pot without painting. The stock falls from 1 to 0, and that
    // drops the tool and arms the tip.
    page->AfterUsePaintPotDeal();
    EXPECT_EQ(player().PaintPotNum(), 0);
    EXPECT_EQ(PotCounter(), "+");
    EXPECT_EQ(page->curPaintPotState, UGUI_NormalRun::PaintPotState::NoUse);
    EXPECT_EQ(page->paintToolManager->curTool, PaintToolType::None);
    EXPECT_EQ(page->curUseColorId, -1);
    EXPECT_TRUE(board().isPaintTips);
    // The index tells which offer the tip leads to: 1 for the pot, 2 for the boom.
    EXPECT_EQ(board().tipsIndex, 1);

    // An armed tip takes the next board tap for itself: the tap clears it and opens the offer, and
    // the cell beneath stays unpainted.
    board().Click(board().BeginPos);
    EXPECT_FALSE(board().isPaintTips);
    EXPECT_TRUE(page->CheckIsLock()) << "the game pauses under the offer";
    EXPECT_FALSE(board().isClick);
    EXPECT_TRUE(pages().GetUI<UGUI_PaintPot>("UGUI_PaintPot"));
    EXPECT_EQ(CellOf(*page->packet, 0, 0).curColorIndex, 0) << "the tap painted nothing";
}

TEST_F(PaletteTest, TheFirstPressOnTheEmptyPotButtonIsRemembered) {
    player().PaintPotNum(0);
    AddPicture(1901, kThree);
    auto page = Open(1901);
    EXPECT_EQ(PotCounter(), "+");
    EXPECT_FALSE(player().IsFirstEnterPaintBoard());
    Tap(At("board/tool/sv/grid/paintpot"));
    EXPECT_TRUE(player().IsFirstEnterPaintBoard());
    // Saves may still be pending after the press, so they are finished before the file is read. A
    // missing file reads as empty text and fails the search below.
    Global::m_Instance()->FinishPendingSaves();
    const std::string file = eng::Files::readText(eng::DataFolders::internal() / "Data" / "data.txt").value_or("");
    EXPECT_NE(file.find("\"IsFirstEnterPaintBoard\": true"), std::string::npos);
    EXPECT_TRUE(pages().GetUI<UGUI_PaintPot>("UGUI_PaintPot"));
    EXPECT_FALSE(board().isClick);
}

TEST_F(PaletteTest, BoomsRunOutAndAnAwardSelectsTheBoom) {
    player().PaintBoomNum(1);
    AddPicture(1901, kThree);
    auto page = Open(1901);
    EXPECT_EQ(BoomCounter(), "1");
    Tap(At("board/tool/sv/grid/boom"));
    page->AfterUsePaintBoomDeal();
    EXPECT_EQ(BoomCounter(), "+");
    EXPECT_EQ(player().PaintBoomNum(), 0);
    EXPECT_FALSE(board().paintTool);
    EXPECT_TRUE(board().isPaintTips);
    EXPECT_EQ(board().tipsIndex, 2);

    // With no booms left the button opens the offer instead of choosing the tool.
    Tap(At("board/tool/sv/grid/boom"));
    ASSERT_TRUE(pages().GetUI<UGUI_PaintBoom>("UGUI_PaintBoom"));
    EXPECT_FALSE(board().isPaintTips) << "the button cleared the tip";
    // The award raises the stock from 0 to 5 and chooses the boom at once; after ResumeGame the
    // board must take clicks again.
    page->AfterAwardToPaintBoom();
    page->ResumeGame();
    EXPECT_EQ(player().PaintBoomNum(), 5);
    EXPECT_EQ(BoomCounter(), "5");
    EXPECT_EQ(board().CurChooseColor, -3);
    EXPECT_TRUE(board().paintTool);
    EXPECT_TRUE(board().isClick);
}

// A count below zero in the player file is no stock at all: no tool, the offer, and an award of exactly 5.
TEST_F(PaletteTest, NegativeCountsAreNone) {
    player().PaintPotNum(-3);
    player().PaintBoomNum(-2);
    AddPicture(1901, kThree);
    auto page = Open(1901);
    EXPECT_EQ(PotCounter(), "+");
    EXPECT_EQ(BoomCounter(), "+");
    EXPECT_EQ(page->curPaintPotState, UGUI_NormalRun::PaintPotState::NoUse);
    Tap(At("board/tool/sv/grid/boom"));
    EXPECT_NE(board().CurChooseColor, -3) << "no boom to choose";
    EXPECT_TRUE(pages().GetUI<UGUI_PaintBoom>("UGUI_PaintBoom"));
    // The award counts from zero, not from the stored value: adding 5 to -2 and -3 would leave 3
    // booms and 2 pots.
    page->AfterAwardToPaintBoom();
    page->AfterAwardToPaintPot();
    EXPECT_EQ(player().PaintBoomNum(), 5);
    EXPECT_EQ(player().PaintPotNum(), 5);
    EXPECT_EQ(PotCounter(), "5");
}

TEST_F(PaletteTest, ToolsGrantedWhileTheirTipIsArmedNeverOpenTheOffer) {
    player().PaintBoomNum(1);
    AddPicture(1901, kThree);
    auto page = Open(1901);
    Tap(At("board/tool/sv/grid/boom"));
    page->AfterUsePaintBoomDeal();
    ASSERT_TRUE(board().isPaintTips);
    // False makes the grant below go to the booms, the tool whose tip is armed. The stock goes
    // from 0 to 10.
    page->isPropVideoGetPaintPot = false;
    page->PropVideoGet();
    EXPECT_EQ(player().PaintBoomNum(), 10);
    EXPECT_FALSE(board().isPaintTips) << "booms are owned again";
    // Had the tip stayed armed, this could still lead to the offer and lock the page despite the
    // ten booms owned.
    page->ClickPaintBoom();
    EXPECT_FALSE(pages().GetUI<UGUI_PaintBoom>("UGUI_PaintBoom"));
    EXPECT_FALSE(page->CheckIsLock());
}

TEST_F(PaletteTest, TheModelGamesTipIsClearedByEveryChoice) {
    AddPicture(1901, kThree);
    auto page = Open(1901);
    // The plus turns each captureless lambda into a plain function pointer. Without it the three
    // would have different types and the list could not be deduced.
    for (auto choose :
         {+[](UGUI_NormalRun& p) { p.ClickPaletteItem(1); }, +[](UGUI_NormalRun& p) { p.ClickPaintPotButton(); },
          +[](UGUI_NormalRun& p) { p.ClickPaintBoomButton(); }}) {
        // Armed again in every round, since the choice before has just cleared it and each one
        // must do so by itself.
        DudiRuz3DManager::m_Instance()->isPaintTips = true;
        choose(*page);
        EXPECT_FALSE(DudiRuz3DManager::m_Instance()->isPaintTips);
    }
}

}  // namespace
}  // namespace ingame_test
