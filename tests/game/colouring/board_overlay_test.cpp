/*
 * Checks what is drawn over the picture: cell outlines, digit quads and the window of cells they
 * are drawn for. The digit tests call the font directly without a scene and compare vertex and
 * texture coordinates. The others open a picture of 100 colours on a square screen, place the
 * camera, and read the frame buffer, the materials or the window bounds. These steps depend on
 * each other: the camera position gives the window through SandCut, and the render then calls the
 * driver, which draws lines and numbers for that window. Camera changes must therefore be followed
 * by a frame, or by SandCut and Render by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "engine/render/screen.h"
#include "game/colouring/NumFontMono.h"

namespace board_test {
namespace {

using eng::Vec3;

// 100 colours, one per cell: numbers 1 to 100 in the order of the cells from the bottom row.
std::shared_ptr<eng::Texture2D> HundredColours() {
    // Red depends on x and green on y, each from 40 to 220 in steps of 20, so no two cells share a
    // colour. The number of a cell is y * 10 + x + 1; cell (9, 8) is 90.
    auto t = eng::Texture2D::Create(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            t->SetPixel32(x, y, {static_cast<uint8_t>(40 + x * 20), static_cast<uint8_t>(40 + y * 20), 200, 255});
    t->Apply();
    return t;
}

// One character per pixel, top row first: ' ' light, '#' dark (lines, digits), 'o' other colours.
std::string Ascii(int x0, int y0, int w, int h) {
    const eng::FrameBuffer& fb = eng::Screen::frameBuffer();
    std::string out;
    // Frame buffer rows count from the bottom, so the loop runs downwards to put the top row
    // first, as the picture is seen.
    for (int y = y0 + h - 1; y >= y0; --y) {
        for (int x = x0; x < x0 + w; ++x) {
            const eng::Color32 c = fb.pixel(x, y);
            // The usual luma weights, scaled to 0..1. White gives 1 and prints as a space, black
            // gives 0 and prints as '#'. The fill of cell (9, 8), (220, 200, 200), gives about
            // 0.81 and prints as 'o'.
            const float lum = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f;
            out += lum >= 0.9f ? ' ' : lum < 0.35f ? '#' : 'o';
        }
        // Every row ends in a line break, the last one too, so 88 rows of 88 pixels give 88 lines
        // of 89 characters. The expected text has to end the same way.
        out += '\n';
    }
    return out;
}

// One number to lay out and how many glyph quads it must produce, which is the length of the
// string.
struct NumberCase {
    const char* digits;
    int glyphs;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.digits;
}

// Derives from the plain gtest class, not from BoardTest, because the font needs only its sprites
// and no world.
class NumberQuads : public ::testing::TestWithParam<NumberCase> {};

// Lays a number out around (0.5, 0.5) in a cell 0.1 wide and 0.2 high. Different width and height
// catch a mix-up of the two axes.
TEST_P(NumberQuads, EveryDigitIsDrawnCentredInTheCell) {
    NumFontMono font;
    font.sprites = BlockDigits();
    font.Build();
    std::vector<Vec3> uvs, pos;
    ASSERT_TRUE(font.AppendNumber(GetParam().digits, 0.5f, 0.5f, 0.1f, 0.2f, uvs, pos));
    // Fatal because the code below indexes both vectors; with too few vertices it would read past
    // their end.
    ASSERT_EQ(pos.size(), 4u * GetParam().glyphs);
    ASSERT_EQ(uvs.size(), pos.size());
    // Glyphs of aspect 3:5, 0.3 of the cell width per unit of aspect, 0.1 of that between digits.
    const float w = 0.03f * 0.6f;
    // Gaps lie only between glyphs, hence one fewer than there are glyphs. For "57" the total is 2
    // * 0.018 + 0.003 = 0.039, so the number runs from 0.4805 to 0.5195.
    const float total = w * GetParam().glyphs + 0.003f * (GetParam().glyphs - 1);
    EXPECT_NEAR(pos.front().x, 0.5f - total / 2.0f, 1e-6f);
    EXPECT_NEAR(pos.back().x, 0.5f + total / 2.0f, 1e-6f);
    for (int g = 0; g < GetParam().glyphs; ++g) {
        // Each glyph owns four vertices in a row. Corner 0 is at the bottom left, corner 1 at the
        // top and corner 2 on the right edge, so these three are enough to check width and height.
        const Vec3* q = &pos[4 * g];
        EXPECT_NEAR(q[2].x - q[0].x, w, 1e-6f);
        // The glyph height is 0.3 of the cell height, 0.06, which gives 0.03 on either side of the
        // centre 0.5.
        EXPECT_NEAR(q[0].y, 0.47f, 1e-6f);
        EXPECT_NEAR(q[1].y, 0.53f, 1e-6f);
        // The glyph of the digit itself, digits in reading order.
        const int digit = GetParam().digits[g] - '0';
        // Digits start every 4 texels on a sheet 40 wide. A 5 starts at 20 / 40 = 0.5, so a
        // swapped or wrong digit shows up in its left texture edge.
        EXPECT_NEAR(uvs[4 * g].x, digit * 4 / 40.0f, 1e-6f);
    }
}

// One, two and three digits move the start of the number differently. "100" and "255" also repeat
// a digit, so the same glyph must be placed twice.
INSTANTIATE_TEST_SUITE_P(Board, NumberQuads,
                         ::testing::Values(NumberCase{"7", 1}, NumberCase{"57", 2}, NumberCase{"100", 3},
                                           NumberCase{"255", 3}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) {
                             // Gives test names such as N57, which contain only letters and digits
                             // as gtest requires.
                             return std::string("N") + info.param.digits;
                         });

// A number is appended whole or not at all. "13" begins with a glyph that exists, yet no vertex
// may be left behind when the 3 is missing; half a number would read as a different colour.
TEST(NumberQuadsOfAnIncompleteSheet, DrawNothingForAMissingDigit) {
    NumFontMono font;
    font.sprites = BlockDigits();
    // Must come before Build, which prepares the font from the sprites present at that moment.
    font.sprites.erase(font.sprites.begin() + 3);
    font.Build();
    std::vector<Vec3> uvs, pos;
    EXPECT_FALSE(font.AppendNumber("13", 0.5f, 0.5f, 0.1f, 0.1f, uvs, pos));
    EXPECT_TRUE(pos.empty());
    // The failed call must not spoil the font: a number whose digits are both present still works
    // afterwards.
    EXPECT_TRUE(font.AppendNumber("12", 0.5f, 0.5f, 0.1f, 0.1f, uvs, pos));
}

class Overlay : public BoardTest {
protected:
    // On a square screen the aspect is 1, so width and height of the view agree. At half height
    // 0.06 the view is 0.12 units over 480 pixels, which makes a cell of 0.01 exactly 40 pixels
    // wide.
    void SetUp() override { Boot(480, 480); }
};

// Compares a cut-out of the rendered frame character by character. The four cells in it cover the
// cases that differ: two untouched, one filled rightly and one filled wrongly.
TEST_F(Overlay, AZoomedInFrameShowsOutlinesAndNumbers) {
    PNGPacket& p = Open(1201, *HundredColours());
    // The numbers used below hold only if each cell got its own colour, so the test stops here
    // otherwise.
    ASSERT_EQ(p.GetColorTypeCount(), 100);
    board().SelectColor(90);
    // The offset is 9 cells right and 8 up from the centre of cell (0, 0), and 8 * 10 + 9 + 1 = 90
    // is the chosen number.
    board().Click(board().BeginPos + Vec3{0.09f, 0.08f, 0.0f});  // cell (9, 8) right: plain, in its colour
    board().SelectColor(5);
    // The number of this cell is 9 * 10 + 8 + 1 = 99, so colour 5 is a wrong fill and the cell
    // must keep asking for 99.
    board().Click(board().BeginPos + Vec3{0.08f, 0.09f, 0.0f});  // cell (8, 9) wrong: outline and number stay
    board().StopDraw();
    // The corner between cells (8, 8) and (9, 9) in the middle of the screen, at the closest zoom.
    Look(0.06f, board().BeginPos + Vec3{0.085f, 0.085f, 0.0f});
    // The sparks of the two taps are over first.
    for (int i = 0; i < 45; ++i) Frame();
    // Cell (8, 9) holds a wrong number (its wrong colour, outline and "99"); (9, 9) "100", three digits;
    // (8, 8) "89"; (9, 8) is right: its own colour, no number, no outline of its own.
    const std::string expected =
        "                                                                                        \n"
        "                                                                                        \n"
        "                                                                                        \n"
        "                                                                                        \n"
        "#####################################################################################   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooo#######oo#######oooooooooooo#         ###   ######## #######        #   \n"
        "    #ooooooooooo#######oo#######oooooooooooo#         ###   ######## #######        #   \n"
        "    #ooooooooooo###oo##oo##oo###oooooooooooo#       #####   ###  ### ##   ##        #   \n"
        "    #ooooooooooo###oo##oo##oo###oooooooooooo#       #####   ###  ### ##   ##        #   \n"
        "    #ooooooooooo###oo##oo##oo###oooooooooooo#       #####   ###  ### ##   ##        #   \n"
        "    #ooooooooooo#######oo#######oooooooooooo#         ###   ###  ### ##   ##        #   \n"
        "    #ooooooooooo#######oo#######oooooooooooo#         ###   ###  ### ##   ##        #   \n"
        "    #oooooooooooooooo##oooooo###oooooooooooo#         ###   ###  ### ##   ##        #   \n"
        "    #oooooooooooooooo##oooooo###oooooooooooo#         ###   ###  ### ##   ##        #   \n"
        "    #oooooooooooooooo##oooooo###oooooooooooo#         ###   ###  ### ##   ##        #   \n"
        "    #ooooooooooo#######oo#######oooooooooooo#       ####### ######## #######        #   \n"
        "    #ooooooooooo#######oo#######oooooooooooo#       ####### ######## #######        #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "    #ooooooooooooooooooooooooooooooooooooooo#                                       #   \n"
        "####################################################################################    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           #######  #######            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           #######  #######            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           ###  ##  ##  ###            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           ###  ##  ##  ###            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           ###  ##  ##  ###            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           #######  #######            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           #######  #######            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           ###  ##      ###            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           ###  ##      ###            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           ###  ##      ###            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           #######  #######            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #           #######  #######            #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "    #                                       #ooooooooooooooooooooooooooooooooooooooo    \n"
        "#####################################################################################   \n"
        "    #                                       #                                       #   \n"
        "    #                                       #                                       #   \n"
        "    #                                       #                                       #   \n";
    // The cut-out reaches 44 pixels to each side of the screen centre 240: two cells of 40 pixels
    // and a margin of 4. The vertical outlines fall on pixels 200, 240 and 280, which are columns
    // 4, 44 and 84 of the text. Cells 9 are the last of the picture, so the margin above and to
    // the right shows the background. The line at the left of the filled cell (9, 8) belongs to
    // its neighbour (8, 8).
    EXPECT_EQ(Ascii(196, 196, 88, 88), expected);
}

// The alpha grows evenly from 0 at size 0.2 to 1 at size 0.06. Size 0.13 lies halfway: (0.2 -
// 0.13) / 0.14 = 0.5. Above 0.2 the overlays are skipped, which is a different case from drawing
// them with alpha 0.
TEST_F(Overlay, BothOverlaysFadeInBelowTheirStartSize) {
    Open(1201, *HundredColours());
    const struct {
        float size;
        float alpha;  // negative: nothing drawn
    } cases[] = {{0.25f, -1.0f}, {0.2f, 0.0f}, {0.13f, 0.5f}, {0.06f, 1.0f}};
    for (const auto& c : cases) {
        // New materials for each size, because a colour set in an earlier case would stay and hide
        // that nothing was drawn in this one. They must be in place before Look, whose frame does
        // the drawing.
        driver()->lineMaterial = std::make_shared<eng::Material>();
        driver()->rectMaterial = std::make_shared<eng::Material>();
        Look(c.size);
        SCOPED_TRACE("size " + std::to_string(c.size));
        if (c.alpha < 0.0f) {
            // A material without "_Color" was never given one, which shows that the drawing code
            // returned before using it.
            EXPECT_FALSE(driver()->lineMaterial->HasColor("_Color"));
            EXPECT_FALSE(driver()->rectMaterial->HasColor("_Color"));
            continue;
        }
        EXPECT_NEAR(driver()->lineMaterial->color().a, c.alpha, 1e-5f);
        EXPECT_NEAR(driver()->rectMaterial->color().a, c.alpha, 1e-5f);
        // The numbers take the driver's lineColor, which is black; only the alpha is changed by
        // the fade.
        EXPECT_EQ(driver()->rectMaterial->color().r, 0.0f);
        // The grey picture fades out as the overlays fade in.
        EXPECT_NEAR(board().grayMat->color().a, 1.0f - c.alpha, 1e-5f);
    }
}

TEST_F(Overlay, ACameraBesideThePictureSeesAnEmptyWindowAndDrawsNothing) {
    Open(1201, *HundredColours());
    const float a = camera()->aspect();
    // The touch control keeps the camera near the picture; here it is put beside it by hand.
    auto place = [&](float x) {
        camera()->orthographicSize = 0.06f;
        camera()->transform()->setPosition({x, 0.0f, -10.0f});
        board().SandCut();
        camera()->Render();
    };
    // The view's right edge over two cells left of the picture: an empty window, a frame of background only.
    place(board().BoardLeft - 0.025f - 0.06f * a);
    EXPECT_LT(board().AfterCutEndX, 0);
    const eng::FrameBuffer& fb = eng::Screen::frameBuffer();
    const eng::Color32 background = eng::Color32::FromColor(camera()->backgroundColor);
    // Looks at every third pixel in both directions, one in nine, to keep the check short. The
    // fatal assertion stops at the first difference instead of reporting thousands.
    for (int y = 0; y < fb.height(); y += 3)
        for (int x = 0; x < fb.width(); x += 3)
            ASSERT_EQ(fb.pixel(x, y), background) << x << "," << y;
    // Half a cell left: the truncation toward zero still takes columns 0 and 1.
    place(board().BoardLeft - 0.005f - 0.06f * a);
    // Half a cell outside is a quotient of -0.5, which truncates to 0 and not to -1. The window is
    // therefore not empty here although no column is in view.
    EXPECT_EQ(board().AfterCutBeginX, 0);
    EXPECT_EQ(board().AfterCutEndX, 1);
}

// Checks both ways the bounds arise: cut off at the edge of the picture, and taken from the view
// itself when it lies well inside.
TEST_F(Overlay, TheWindowCoversTheViewAndStaysInsideThePicture) {
    Open(1201, *HundredColours());
    Look(0.06f, board().BeginPos + Vec3{0.05f, 0.05f, 0.0f});
    // 12 rows and 12 columns around cell (5, 5), each quotient truncated toward zero.
    EXPECT_EQ(board().AfterCutBeginX, 0);
    EXPECT_EQ(board().AfterCutEndX, 9);
    EXPECT_EQ(board().AfterCutBeginY, 0);
    EXPECT_EQ(board().AfterCutEndY, 9);
    // A half height of 0.02 shows only 2 cells to each side, so no bound touches the edge of the
    // picture and the values come from the camera alone.
    Look(0.02f, board().BeginPos + Vec3{0.05f, 0.05f, 0.0f});
    EXPECT_EQ(board().AfterCutBeginX, 3);
    EXPECT_EQ(board().AfterCutEndX, 8);
    EXPECT_EQ(board().AfterCutBeginY, 3);
    // The view is square and centred on the cell, yet the last row is 7 while the last column is
    // 8. The two axes do not share one rule for their end, so keep them apart when changing
    // SandCut.
    EXPECT_EQ(board().AfterCutEndY, 7);
}

}  // namespace
}  // namespace board_test
