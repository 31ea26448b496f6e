/*
 * Checks the picture record by itself, from parsing a source through restoring and saving progress
 * to milestones and ownership. Most tests start from a text grid, which Parsed turns into a
 * texture and hands to the record's parser. Parsing numbers the colours and fills the cell rows,
 * the unfinished sets and progress bytes build on those numbers, and the milestone check reads the
 * count of correct cells. That is why tests assert the parse before anything later. Grids are
 * written top row first but cells are indexed from the bottom row, so expected indexes are x + y *
 * width counted upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/codec/png.h"
#include "game/colouring/PNGPacket.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/ExtensionColor.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::GridTexture;
using picture_fixture::kColours;

// Gives the integer under which the record files a colour: DudiRuzColorList and dontFinishMap are
// looked up by it, while DudiRuzColorMap leads from a colour number to it.
int key(const eng::Color32& c) {
    return Extension::GetColorFlagCode(c.toColor());
}

// Parses a grid into a record without touching files.
struct Parsed {
    PNGPacket p{7, 0};
    // The texture is set on the record directly, so the parser has its source without a picture
    // folder. The result goes into ok for the test to assert, because the constructor cannot
    // return it.
    explicit Parsed(const picture_fixture::Grid& grid, const picture_fixture::Palette& palette = kColours) {
        p.trueColor = GridTexture(grid, palette);
        ok = p.ParseTrueColorPNG();
    }
    // This initialiser runs before the constructor's body although it stands below it, so the
    // parse result assigned there is kept.
    bool ok = false;
    // Rows come first in the list, and y = 0 is the bottom row, the last string of the grid.
    const SandUnit& cell(int x, int y) const { return p.SandUnitList[y][x]; }
};

// The scan goes left to right and then upwards. The bottom row gives red 1 and blue 2, the next
// row brings nothing new, and the row above gives green 3. The cells add up as 2 + 4 + 3 + 0 = 9.
TEST(PictureParse, NumbersColoursInOrderOfFirstAppearanceFromTheBottomRow) {
    Parsed t({
        "....",
        "gg.r",
        "bhrr",
        ".rb.",
    });  // bottom row: . r b .
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.p.PixelWidth, 4);
    EXPECT_EQ(t.p.PixelHeight, 4);
    ASSERT_EQ(t.p.GetColorTypeCount(), 3) << "the half-transparent blue is the same colour as blue";
    EXPECT_EQ(t.p.DudiRuzColorMap.at(1), key(kColours.at('r')));
    EXPECT_EQ(t.p.DudiRuzColorMap.at(2), key(kColours.at('b')));
    EXPECT_EQ(t.p.DudiRuzColorMap.at(3), key(kColours.at('g')));
    EXPECT_EQ(t.p.TotalCount, 9);
    EXPECT_EQ(t.p.CompleteCount, 0);
    EXPECT_TRUE(t.p.ParseTrueFlag);

    EXPECT_FALSE(t.cell(0, 0).isActive);
    EXPECT_TRUE(t.cell(0, 0).isFinish) << "transparent cells count as finished";
    EXPECT_EQ(t.cell(0, 0).flagCode, -5);
    // Cell (1, 1) is the 'h' of the second row from below, with alpha 100. Alpha decides whether
    // there is a cell but does not enter the colour's code, so it counts as blue.
    EXPECT_TRUE(t.cell(1, 1).isActive) << "a half-transparent pixel is a cell";
    EXPECT_FALSE(t.cell(1, 1).isFinish);
    EXPECT_EQ(t.cell(1, 1).flagCode, key(kColours.at('b')));

    const DudiRuzColor& blue = t.p.DudiRuzColorList.at(key(kColours.at('b')));
    EXPECT_EQ(blue.index, 2);
    EXPECT_EQ(blue.host, &t.p);
    EXPECT_EQ(blue.color, eng::Color(0, 0, 1, 1));
    // A wrong number is shown in a tint halfway to white: 0 becomes 0.5 and 1 stays 1.
    EXPECT_EQ(blue.wrongColor, eng::Color(0.5f, 0.5f, 1, 1));
    ASSERT_EQ(blue.GetInlcudePointCount(), 3);
    std::vector<int> cells;
    for (const auto& [index, point] : blue.GetIncludePointList()) {
        cells.push_back(index);
        EXPECT_EQ(index, point.x + point.y * 4);
    }
    // Blue lies at (2, 0), (0, 1) and (1, 1), which gives 2, 0 + 4 and 1 + 4. The list walks them
    // in ascending index order.
    EXPECT_EQ(cells, (std::vector<int>{2, 4, 5}));
}

// With no cells, 0 of 0 counts as complete, yet the milestone check has to leave both flags at 0
// and not take the empty picture as fully coloured.
TEST(PictureParse, AnAllTransparentSourceHasNoCellsAndPassesNoMilestone) {
    Parsed t({"..", ".."});
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.p.GetColorTypeCount(), 0);
    EXPECT_EQ(t.p.TotalCount, 0);
    EXPECT_TRUE(t.p.CheckOver());
    t.p.finishRateCheck();
    EXPECT_EQ(t.p.firstFinishFlag, 0);
    EXPECT_EQ(PlayerData::m_Instance()->firstFinishFlag, 0);
}

TEST(PictureParse, SourcesOutsideTheLimitsAreRefusedWithALogLine) {
    struct Case {
        const char* what;
        int w, h, colours;
    };
    for (const Case& c :
         {Case{"not square", 4, 3, 2}, Case{"too large", 101, 101, 2}, Case{"256 colours", 16, 16, 256}}) {
        eng::codec::Image image = eng::codec::Image::blank(c.w, c.h);
        for (int i = 0; i < c.w * c.h; ++i) {
            const int n = i % c.colours;
            image.pixels[i * 4 + 0] = static_cast<std::uint8_t>(n);
            image.pixels[i * 4 + 1] = static_cast<std::uint8_t>(n >> 8);
            // Without full alpha the pixels would be holes, and the third case would not reach 256
            // colours.
            image.pixels[i * 4 + 3] = 255;
        }
        PNGPacket p(1, 0);
        p.trueColor = eng::Texture2D::FromImageBytes(*eng::codec::encodePng(image));
        // The capture starts after encoding and loading and is new for each case, so a line found
        // in it comes from this refusal.
        testing_support::LogCapture log;
        EXPECT_FALSE(p.ParseTrueColorPNG()) << c.what;
        EXPECT_FALSE(log.lines().empty()) << c.what;
        EXPECT_TRUE(p.SandUnitList.empty()) << c.what;
        EXPECT_EQ(p.GetColorTypeCount(), 0) << c.what;
    }
    // The largest accepted source: 255 colours.
    eng::codec::Image image = eng::codec::Image::blank(16, 16);
    // Red runs from 0 to 254 and pixel 255 repeats red 0, so 256 pixels carry 255 colours. That is
    // also the highest number a progress byte can hold beside 0 for an empty cell.
    for (int i = 0; i < 256; ++i) {
        image.pixels[i * 4] = static_cast<std::uint8_t>(i % 255);
        image.pixels[i * 4 + 3] = 255;
    }
    PNGPacket p(1, 0);
    p.trueColor = eng::Texture2D::FromImageBytes(*eng::codec::encodePng(image));
    EXPECT_TRUE(p.ParseTrueColorPNG());
    EXPECT_EQ(p.GetColorTypeCount(), 255);
}

TEST(PictureParse, TwoDigitNumbersGetTheirDigitTexts) {
    struct Case {
        int number;
        bool decade;
        const char* tens;
        const char* units;
    };
    // Below 10 both digit texts stay empty and only indexStr is filled; 57 splits into "5" and
    // "7".
    for (const Case& c : {Case{9, false, "", ""}, Case{10, true, "1", "0"}, Case{57, true, "5", "7"}}) {
        DudiRuzColor colour;
        colour.SetIndex(c.number);
        EXPECT_EQ(colour.indexStr, std::to_string(c.number));
        EXPECT_EQ(colour.isDecade, c.decade);
        EXPECT_EQ(colour.indexOfDecadeBitStr, c.tens);
        EXPECT_EQ(colour.indexOfSingleBitStr, c.units);
    }
    EXPECT_EQ(DudiRuzColor::MakeWrongColor({1, 1, 1, 1}), eng::Color(1, 1, 1, 1));
    // The source's alpha of 0.3 is dropped: the wrong tint is opaque.
    EXPECT_EQ(DudiRuzColor::MakeWrongColor({0, 0, 0, 0.3f}), eng::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(CellTypes, PuttingANumberReportsTheChangeOfCorrectCells) {
    Parsed t({"br", "rb"});
    ASSERT_TRUE(t.ok);
    // A copy, so the steps change neither the record's cell nor its counters.
    SandUnit cell = t.cell(0, 0);  // red, number 1
    struct Step {
        int number;
        int change;
        bool finished;
    };
    // Wrong, same wrong again, another wrong, right, right again, wrong over right, erase.
    for (const Step& s : {Step{2, 0, false}, Step{2, 0, false}, Step{3, 0, false}, Step{1, 1, true}, Step{1, 0, true},
                          Step{2, -1, false}, Step{0, 0, false}}) {
        EXPECT_EQ(cell.SetCurColorIndex(s.number, t.p.DudiRuzColorList), s.change) << "number " << s.number;
        EXPECT_EQ(cell.curColorIndex, s.number);
        EXPECT_EQ(cell.isFinish, s.finished) << "number " << s.number;
    }
    SandUnit plain;
    EXPECT_FALSE(plain.isActive);
    EXPECT_TRUE(plain.isFinish);
    EXPECT_EQ(plain.flagCode, -5);
    // Half alpha is enough to turn the default hole into an open cell.
    plain.ResetColor({1, 0, 0, 0.5f});
    EXPECT_TRUE(plain.isActive);
    EXPECT_FALSE(plain.isFinish);
}

TEST(PictureProgress, RestoresNumbersFinishedCellsAndUnfinishedSets) {
    Parsed t({
        "rrb",
        "rbb",
        "g.r",
    });
    ASSERT_TRUE(t.ok);  // numbers: g 1, r 2, b 3
    // Bottom row: g right, (hole), r wrong (3); middle: r right, b nothing, b right; top: r nothing, r nothing,
    // b nothing; milestone 2.
    const std::vector<std::uint8_t> bytes = {1, 7, 3, 2, 0, 3, 0, 0, 0, 2};
    // Nine cell bytes come bottom row first, then the milestone. Correct are byte 0 (green), byte
    // 3 (red) and byte 5 (blue), hence 3. The 7 lies on the hole, so it does not make the bytes
    // invalid although there are only three colours.
    ASSERT_TRUE(t.p.NewDeserializeMask(bytes));
    EXPECT_EQ(t.p.CompleteCount, 3);
    EXPECT_EQ(t.p.firstFinishFlag, 2);
    EXPECT_FALSE(t.p.isDrawOver);
    EXPECT_EQ(t.cell(2, 0).curColorIndex, 3) << "a wrong number stays on its cell";
    EXPECT_FALSE(t.cell(2, 0).isFinish);
    EXPECT_EQ(t.cell(1, 0).curColorIndex, 0) << "holes are not read";
    EXPECT_EQ(t.p.DudiRuzColorList.at(key(kColours.at('r'))).completeCount, 1);
    EXPECT_TRUE(t.p.CheckSandColorIsFinish(1));
    EXPECT_FALSE(t.p.CheckSandColorIsFinish(2));
    EXPECT_FALSE(t.p.CheckHaveDontFinish(1));
    EXPECT_TRUE(t.p.CheckHaveDontFinish(2));

    // The red cells not correct, handed out in turn and again from the first.
    std::vector<int> red;
    for (int i = 0; i < 4; ++i)
        red.push_back(t.p.GetDontFinishPoint(2));
    // Red covers cells 2, 3, 6 and 7, and 3 is already right. The fourth request wraps round to 2.
    EXPECT_EQ(red, (std::vector<int>{2, 6, 7, 2}));
    EXPECT_EQ(t.p.GetDontFinishPoint(1), -1);
    EXPECT_EQ(t.p.GetDontFinishPoint(), -1);

    // Cell (2, 0) is taken out and put back twice; the set still has three entries, since adding a
    // cell that is present changes nothing.
    t.p.RemoveDontFinishPoint(2, 0);
    t.p.AddDontFinishPoint(2, 0);
    t.p.AddDontFinishPoint(2, 0);
    EXPECT_EQ(t.p.dontFinishMap.at(key(kColours.at('r'))).size(), 3u);

    // Saving writes the cells back, the hole's byte cleared.
    t.p.ParseMaskSaveBytes();
    EXPECT_EQ(t.p.maskSaveBytes, (std::vector<std::uint8_t>{1, 0, 3, 2, 0, 3, 0, 0, 0, 2}));
}

TEST(PictureProgress, BytesThatDoNotFitThePictureAreNoProgress) {
    Parsed t({"rb", "br"});
    ASSERT_TRUE(t.ok);
    // This picture needs exactly five bytes, four cells and a milestone, so shorter and longer
    // data are both refused.
    EXPECT_FALSE(t.p.NewDeserializeMask(std::vector<std::uint8_t>{1, 2, 2}));
    EXPECT_FALSE(t.p.NewDeserializeMask(std::vector<std::uint8_t>{}));
    EXPECT_FALSE(t.p.NewDeserializeMask(std::vector<std::uint8_t>{1, 2, 2, 1, 0, 0})) << "longer";
    EXPECT_FALSE(t.p.NewDeserializeMask(std::vector<std::uint8_t>{1, 2, 3, 1, 0})) << "no colour 3";
    EXPECT_FALSE(t.p.NewDeserializeMask(std::vector<std::uint8_t>{1, 2, 2, 1, 6})) << "no milestone 6";
    // Two of the refused arrays begin with correct numbers, so a count of 0 shows that a refusal
    // leaves no part of them counted.
    EXPECT_EQ(t.p.CompleteCount, 0);
    // With no progress restored, each colour's set starts with all its cells, two here.
    t.p.CreateDontFinishList();
    EXPECT_EQ(t.p.dontFinishMap.at(key(kColours.at('r'))).size(), 2u);
    EXPECT_EQ(t.p.dontFinishMap.at(key(kColours.at('b'))).size(), 2u);
    ASSERT_TRUE(t.p.NewDeserializeMask(std::vector<std::uint8_t>{1, 2, 2, 1, 5}));
    EXPECT_EQ(t.p.CompleteCount, 4);
}

TEST(PictureProgress, ProgressBytesHoldOneByteACellAndTheMilestone) {
    eng::codec::Image image = eng::codec::Image::blank(40, 40);
    // Index 3 is the first pixel's alpha; stepping by 4 makes each pixel opaque and leaves it
    // black, so all 1600 cells share one colour.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    PNGPacket p(1, 0);
    p.trueColor = eng::Texture2D::FromImageBytes(*eng::codec::encodePng(image));
    ASSERT_TRUE(p.ParseTrueColorPNG());
    p.firstFinishFlag = 4;
    p.SandUnitList[0][3].curColorIndex = 1;
    p.ParseMaskSaveBytes();
    ASSERT_EQ(p.maskSaveBytes.size(), 1601u);
    EXPECT_EQ(p.maskSaveBytes[3], 1);
    EXPECT_EQ(p.maskSaveBytes[1600], 4);
    // Cell (0, 1) is byte 0 + 1 * 40 = 40, and 257 keeps only 257 - 256 = 1.
    p.SetMaskSaveBytes(0, 1, 257);
    EXPECT_EQ(p.maskSaveBytes[40], 1) << "the low 8 bits";
    p.SetMaskSaveBytes(40, 0, 1);  // outside: ignored
    p.AddDrawOrder(3, 2);
    // Draw order stores the cell index, 3 + 2 * 40 = 83.
    EXPECT_EQ(p.drawOrderList, (std::vector<std::int16_t>{83}));
}

TEST(PictureMilestones, OneMilestoneACheckForThePictureAndThePlayer) {
    Parsed t({"rrrr", "rrrr", "rr..", "...."});  // 10 cells
    ASSERT_TRUE(t.ok);
    // The player starts one milestone ahead to show that the two flags climb separately, each by
    // at most one step a check.
    PlayerData::m_Instance()->firstFinishFlag = 1;
    t.p.CompleteCount = 6;  // 0.6: past 0.1, 0.3 and 0.5
    t.p.finishRateCheck();
    EXPECT_EQ(t.p.firstFinishFlag, 1);
    EXPECT_EQ(PlayerData::m_Instance()->firstFinishFlag, 2);
    t.p.finishRateCheck();
    t.p.finishRateCheck();
    t.p.finishRateCheck();
    // After four checks at 0.6 the picture went 1, 2, 3, 3 and the player 2, 3, 3, 3. Further
    // checks add nothing until more cells are correct.
    EXPECT_EQ(t.p.firstFinishFlag, 3) << "0.8 is not reached";
    EXPECT_EQ(PlayerData::m_Instance()->firstFinishFlag, 3);
    t.p.CompleteCount = 10;
    for (int i = 0; i < 4; ++i)
        t.p.finishRateCheck();
    EXPECT_EQ(t.p.firstFinishFlag, 5);
    EXPECT_EQ(PlayerData::m_Instance()->firstFinishFlag, 5);
}

// An imported record is owned and finished from the start. For a catalogue record, unlock id 0
// grants ownership and cost 1000 withdraws it.
TEST(PictureRecord, PropertiesDeriveOwnership) {
    PNGPacket imported(10000003, 1);
    EXPECT_TRUE(imported.isFinish);
    EXPECT_TRUE(imported.isBuy);
    EXPECT_FLOAT_EQ(imported.firstLoadTimer, 4.0f);
    // The timer counts down across calls: 4 - 3 leaves 1, and the next second uses it up.
    EXPECT_FALSE(imported.LoaderTimerUpdate(3.0f));
    EXPECT_TRUE(imported.LoaderTimerUpdate(1.0f));

    PNGPacket p(5, 0);
    EXPECT_FALSE(p.isFinish);
    p.UnlockId(0);
    EXPECT_TRUE(p.isBuy);
    p.UnlockCost(1000);
    EXPECT_FALSE(p.isBuy) << "a video picture is not owned";
    p.UnlockCost(50);
    EXPECT_FALSE(p.isBuy) << "other costs leave ownership alone";
    p.UnlockId(3);
    EXPECT_FALSE(p.isBuy);
    EXPECT_EQ(p.UnlockCost(), 50);
    EXPECT_EQ(p.UnlockId(), 3);
}

}  // namespace
