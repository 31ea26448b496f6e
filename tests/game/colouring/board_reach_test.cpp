// Every cell of a picture can be brought into the band between the in-game page's top bar and its bottom
// board and tapped, in windows of the program's own sizes with the desktop's simulated banner; the bottom
// board stands on the screen's bottom edge. Strokes in the brush draw mode paint from the cell they start
// on, and two fingers there never paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/colouring/BoardComponents.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/InGameComponents.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/secondary/import/UGUI_ImpCamera.h"
#include "ingame_fixture.h"

namespace {

using eng::Input;
using eng::Vec2;
using eng::Vec3;

enum class Kind { Tallest, Smallest, Photo };

// A window of w x h, booted at `scale` of its pixels with the banner scaled alike: the page's layout and the
// board's geometry are those of the window (the canvas is laid out by the screen's height), the frames cheaper.
struct ReachCase {
    int w, h;
    float scale;
    Kind kind;
};

std::string Name(const ReachCase& c);

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << Name(c);
}

std::string Name(const ReachCase& c) {
    const char* kind = c.kind == Kind::Tallest ? "Tallest" : c.kind == Kind::Smallest ? "Smallest" : "Photo";
    return std::to_string(c.w) + "x" + std::to_string(c.h) + kind;
}

// A picture of the pack as its .pic source describes it.
std::shared_ptr<eng::Texture2D> PackPicture(const std::string& file) {
    std::ifstream in(std::filesystem::path(DUDIRUZ_SOURCE_DIR) / "content" / "pictures" / file);
    std::map<char, eng::Color32> colours;
    std::vector<std::string> rows;
    std::string line;
    bool grid = false;
    while (std::getline(in, line)) {
        if (grid) {
            rows.push_back(line);
        } else if (line.rfind("colour ", 0) == 0) {
            const unsigned v = static_cast<unsigned>(std::stoul(line.substr(10, 6), nullptr, 16));
            colours[line[7]] = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
        } else if (line == "grid") {
            grid = true;
        }
    }
    const int n = static_cast<int>(rows.size());
    auto t = eng::Texture2D::Create(n, n);
    for (int row = 0; row < n; ++row)
        for (int x = 0; x < n; ++x) {
            const char c = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            t->SetPixel32(x, n - 1 - row, c == '.' ? eng::Color32{0, 0, 0, 0} : colours.at(c));
        }
    t->Apply();
    return t;
}

class BoardInGame : public ingame_test::InGameTest {
protected:
    // The program's window of this size, with the simulated phone's banner as the program has it.
    void BootScreen(int w, int h, float scale = 1.0f) {
        data_ = std::make_unique<testing_support::TempDir>();
        page_driver::FreshRun(data_->path());
        w = static_cast<int>(std::lround(w * scale));
        h = static_cast<int>(std::lround(h * scale));
        eng::NativeDeviceProfile profile = eng::NativeDevice::shared().profile();
        const float banner = static_cast<float>(eng::NativeDeviceProfile{}.bannerHeightPx) * scale;
        EXPECT_EQ(banner, std::round(banner)) << "the scaled banner keeps the layout only in whole pixels";
        profile.bannerHeightPx = static_cast<int>(std::lround(banner));
        eng::NativeDevice::shared().setProfile(profile);
        eng::EngineOptions options;
        options.contentDir = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
        options.screenWidth = w;
        options.screenHeight = h;
        eng::bootEngine(options);
        RegisterGameComponents();
        LoadGameFonts();
        RegisterBoardComponents();
        RegisterInGameComponents();
        BootGame();
    }
    void SetUp() override {}

    static ControlManager& control() { return *ControlManager::m_Instance(); }
    static eng::Camera* cam() { return control().camera.get(); }
    // Screen rectangle of a cell: lower left and upper right corners.
    static std::pair<Vec2, Vec2> CellRect(int x, int y) {
        const Vec3 c = board().BeginPos + Vec3{0.01f * x, 0.01f * y, 0.0f};
        const Vec3 a = cam()->WorldToScreenPoint(c - Vec3{0.005f, 0.005f, 0.0f});
        const Vec3 b = cam()->WorldToScreenPoint(c + Vec3{0.005f, 0.005f, 0.0f});
        return {{a.x, a.y}, {b.x, b.y}};
    }
    static Vec2 CellCentre(int x, int y) {
        const auto r = CellRect(x, y);
        return (r.first + r.second) * 0.5f;
    }
    // The band the page's bars leave, in screen pixels: from the bottom board's top edge to the top bar's
    // lower edge.
    float BandBottom() const { return Corners(At("board"))[1].y; }
    float BandTop() const { return Corners(At("top"))[0].y; }
    static std::array<Vec3, 4> Corners(const eng::GameObject* o) {
        return dynamic_cast<const eng::RectTransform*>(o->transform())->worldCorners();
    }
    bool Inside(int x, int y) const {
        const auto r = CellRect(x, y);
        return r.first.x >= -0.01f && r.second.x <= eng::Screen::width() + 0.01f && r.first.y >= BandBottom() - 0.01f &&
               r.second.y <= BandTop() + 0.01f;
    }
    // One finger moved by `by` pixels in steps, held still, lifted; the view's glide stopped.
    void Drag(Vec2 from, Vec2 by) {
        Input::touchDown(0, from);
        Frames(1);
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            Input::touchMove(0, from + by * (static_cast<float>(i) / steps));
            Frames(1);
        }
        Frames(2);
        Input::touchUp(0, from + by);
        Frames(1);
        if (control().cds) control().cds->StopMovement();
        Frames(1);
    }
    // Drags the view until it stops at the end of the range in that direction (the picture moves with the
    // finger, so a finger moving up brings the picture's bottom into view).
    void DragToEnd(Vec2 fingerStep) {
        // From near one side of the band across it, and on past the screen's edge when the step is long.
        const Vec2 middle{eng::Screen::width() / 2.0f, (BandBottom() + BandTop()) / 2.0f};
        const Vec2 reach{eng::Screen::width() * 0.45f, (BandTop() - BandBottom()) * 0.45f};
        const Vec2 from{middle.x - (fingerStep.x > 0 ? reach.x : fingerStep.x < 0 ? -reach.x : 0.0f),
                        middle.y - (fingerStep.y > 0 ? reach.y : fingerStep.y < 0 ? -reach.y : 0.0f)};
        for (int i = 0; i < 40; ++i) {
            const Vec3 before = cam()->transform()->position();
            Drag(from, fingerStep);
            if ((cam()->transform()->position() - before).magnitude() < 1e-4f) return;
        }
        ADD_FAILURE() << "the view never reached the end of its range";
    }
    void Zoom(float halfHeight) {
        control().SetViewSize(halfHeight);
        Frames(2);
    }
    // Taps every cell of the line (the bottom row, or the right column) at its centre, panning along it.
    // Cells out of the band are not tapped; the test then fails on them.
    void SweepAndTap(PNGPacket& p, bool row) {
        const int n = row ? p.PixelWidth : p.PixelHeight;
        std::vector<bool> done(static_cast<std::size_t>(n), false);
        // From the line's start: the left end of the row, the top of the column.
        DragToEnd(row ? Vec2{eng::Screen::width() * 2.5f, 0.0f} : Vec2{0.0f, -(BandTop() - BandBottom()) * 2.5f});
        for (int pass = 0; pass < 60; ++pass) {
            for (int i = 0; i < n; ++i) {
                const int x = row ? i : p.PixelWidth - 1, y = row ? 0 : p.PixelHeight - 1 - i;
                if (done[static_cast<std::size_t>(i)] || !Inside(x, y)) continue;
                done[static_cast<std::size_t>(i)] = true;
                if (!CellOf(p, x, y).isActive) continue;
                board().SelectColor(p.DudiRuzColorList.at(CellOf(p, x, y).flagCode).index);
                TapScreen(CellCentre(x, y));
            }
            if (std::all_of(done.begin(), done.end(), [](bool b) { return b; })) break;
            const Vec3 before = cam()->transform()->position();
            const float pan = row ? -eng::Screen::width() * 0.5f : (BandTop() - BandBottom()) * 0.5f;
            Drag({eng::Screen::width() / 2.0f, (BandBottom() + BandTop()) / 2.0f}, row ? Vec2{pan, 0.0f} : Vec2{0.0f, pan});
            if ((cam()->transform()->position() - before).magnitude() < 1e-4f) break;
        }
        for (int i = 0; i < n; ++i) {
            const int x = row ? i : p.PixelWidth - 1, y = row ? 0 : p.PixelHeight - 1 - i;
            EXPECT_TRUE(!CellOf(p, x, y).isActive || CellOf(p, x, y).isFinish)
                << (row ? "bottom row" : "right column") << " cell " << x << "," << y << " was not painted";
        }
    }
};

class BoardReach : public BoardInGame, public ::testing::WithParamInterface<ReachCase> {
protected:
    void SetUp() override {
        BootScreen(GetParam().w, GetParam().h, GetParam().scale);
        // Nothing here reads pixels: the cameras draw nothing, for quicker frames (their projections still hold).
        for (eng::Camera* c : eng::Camera::allCameras()) c->setEnabled(false);
    }
    PNGPacket& OpenPicture() {
        if (GetParam().kind == Kind::Photo) {
            // The sample album photo made into a picture as the import page makes it.
            std::ifstream in(std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "device" / "album" / "harbour.jpg",
                             std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto photo = eng::Texture2D::Create(1, 1);
            EXPECT_TRUE(photo->LoadImage(bytes));
            std::vector<eng::Color> pixels = photo->GetPixels();
            auto picture = UGUI_ImpCamera::ConvertShot(pixels, photo->width(), photo->height(), 8, {});
            const int id = Global::m_Instance()->impPicIdBoard + 1;
            EXPECT_TRUE(picture && store().InternetImpPNGCreate(id, picture));
            store().CreateImpPacket(id);
            Open(id);
            return *store().GetImpPNGPacket(id);
        }
        // The largest picture of the pack, and the smallest.
        AddPicture(1901, *PackPicture(GetParam().kind == Kind::Tallest ? "day7/1706-moon-island.pic"
                                                                        : "daily/100002-cherries.pic"));
        Open(1901);
        return *store().GetPNGPacket(1901);
    }
};

TEST_P(BoardReach, TheBottomBoardStandsOnTheBottomEdgeAndEveryEdgeCellCanBeTapped) {
    PNGPacket& p = OpenPicture();
    ASSERT_TRUE(board().isGaming);
    ASSERT_TRUE(cam());
    Frames(2);
    // The panel's background reaches the bottom edge, and across a wide window.
    const auto bg = Corners(At("board/bg"));
    EXPECT_NEAR(bg[0].y, 0.0f, 0.5f);
    EXPECT_LE(bg[0].x, 0.5f);
    EXPECT_GE(bg[2].x, eng::Screen::width() - 0.5f);
    ASSERT_LT(BandBottom(), BandTop());

    // The whole picture is in the band at the widest view.
    EXPECT_FLOAT_EQ(control().ViewSize(), control().maxViewSize);
    for (int x : {0, p.PixelWidth - 1})
        for (int y : {0, p.PixelHeight - 1}) EXPECT_TRUE(Inside(x, y)) << "corner " << x << "," << y << " at the widest view";

    // At every zoom, the range's bottom end and its right end bring the last row and column into the band.
    const float widest = control().maxViewSize;
    for (float s : {widest, (widest + 0.06f) / 2.0f, 0.1f, 0.06f}) {
        if (s > widest) continue;
        Zoom(s);
        DragToEnd({0.0f, (BandTop() - BandBottom()) * 2.5f});
        const auto bottom = CellRect(p.PixelWidth / 2, 0);
        EXPECT_GE(bottom.first.y, BandBottom() - 0.01f) << "half-height " << s << ": the bottom row stays under the board";
        EXPECT_LE(bottom.second.y, BandTop() + 0.01f) << "half-height " << s << ": the bottom row went past the band";
        DragToEnd({-eng::Screen::width() * 2.5f, 0.0f});
        const auto right = CellRect(p.PixelWidth - 1, 0);
        EXPECT_LE(right.second.x, eng::Screen::width() + 0.01f) << "half-height " << s << ": the right column stays out";
        EXPECT_GE(right.first.x, -0.01f) << "half-height " << s << ": the right column went past the screen";
    }

    // Zoomed in as a tap on the whole picture zooms, every cell of the bottom row and of the right column is
    // tapped at its centre and painted.
    Zoom(0.1f);
    DragToEnd({0.0f, (BandTop() - BandBottom()) * 2.5f});
    SweepAndTap(p, true);
    DragToEnd({-eng::Screen::width() * 2.5f, 0.0f});
    SweepAndTap(p, false);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, BoardReach,
    ::testing::Values(ReachCase{540, 960, 0.4f, Kind::Tallest}, ReachCase{540, 960, 0.4f, Kind::Smallest},
                      ReachCase{540, 960, 0.4f, Kind::Photo}, ReachCase{1080, 1920, 0.2f, Kind::Tallest},
                      ReachCase{1080, 1920, 0.2f, Kind::Smallest}, ReachCase{1080, 1920, 0.2f, Kind::Photo},
                      ReachCase{800, 800, 0.4f, Kind::Tallest}, ReachCase{800, 800, 0.4f, Kind::Smallest},
                      ReachCase{800, 800, 0.4f, Kind::Photo}, ReachCase{1200, 900, 0.4f, Kind::Tallest},
                      ReachCase{1200, 900, 0.4f, Kind::Smallest}, ReachCase{1200, 900, 0.4f, Kind::Photo}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return Name(info.param); });

// The pinned board: strokes and two fingers.
class BrushMode : public BoardInGame {
protected:
    void SetUp() override { BootScreen(540, 960); }
    PNGPacket& OpenPinned() {
        PNGPacket& p = AddPicture(1902, ingame_test::Bands(24, 3));
        Open(1902);
        Tap(At("board/fixedPos"));
        EXPECT_EQ(Page()->curDrawMode, UGUI_NormalRun::DrawMode::Brush);
        Zoom(0.1f);
        Frames(2);
        return p;
    }
    static int Painted(const PNGPacket& p) {
        int n = 0;
        for (const auto& row : p.SandUnitList)
            for (const SandUnit& c : row) n += c.curColorIndex != 0;
        return n;
    }
};

TEST_F(BrushMode, AStrokeOverARowPaintsEveryCellFromTheFirst) {
    PNGPacket& p = OpenPinned();
    // A row in the middle of the view (cells 7 to 17 across it); the stroke from the middle of its cell 8 to
    // cell 15, a cell a step
    // (a step is more than the drag threshold, so the first drag event is already on the next cell).
    const int y = p.PixelHeight / 2;
    board().SelectColor(p.DudiRuzColorList.at(CellOf(p, 8, y).flagCode).index);
    Input::touchDown(0, CellCentre(8, y));
    Frames(1);
    for (int x = 9; x <= 15; ++x) {
        Input::touchMove(0, CellCentre(x, y));
        Frames(1);
    }
    Input::touchUp(0, CellCentre(15, y));
    Frames(2);
    for (int x = 0; x < p.PixelWidth; ++x)
        EXPECT_EQ(CellOf(p, x, y).isFinish, x >= 8 && x <= 15) << "cell " << x;
    EXPECT_EQ(Painted(p), 8);

    // A quick finger that skips cells between two events still paints every cell it passed.
    const int y2 = y + 3;
    board().SelectColor(p.DudiRuzColorList.at(CellOf(p, 8, y2).flagCode).index);
    Input::touchDown(0, CellCentre(8, y2));
    Frames(1);
    Input::touchMove(0, CellCentre(12, y2));
    Frames(1);
    Input::touchMove(0, CellCentre(16, y2));
    Frames(1);
    Input::touchUp(0, CellCentre(16, y2));
    Frames(2);
    for (int x = 0; x < p.PixelWidth; ++x)
        EXPECT_EQ(CellOf(p, x, y2).isFinish, x >= 8 && x <= 16) << "cell " << x;
}

TEST_F(BrushMode, TwoFingersNeverPaintNorFireTheBoom) {
    PNGPacket& p = OpenPinned();
    const int booms = player().PaintBoomNum();
    Tap(At("board/tool/sv/grid/boom"));
    ASSERT_EQ(board().CurChooseColor, -3);
    // A pinch as the window's wheel makes it: both fingers down, apart past the drag threshold, then wider.
    const Vec2 centre = CellCentre(12, 12);
    Input::pinchBegin(centre, 60.0f);
    Frames(1);
    for (float d = 110.0f; d <= 260.0f; d += 50.0f) {
        Input::pinchMove(centre, d);
        Frames(1);
    }
    Input::pinchEnd();
    Frames(3);
    EXPECT_EQ(Painted(p), 0);
    EXPECT_EQ(player().PaintBoomNum(), booms);
    // One finger after the pinch paints again: the boom bursts.
    TapScreen(CellCentre(12, 12));
    Frames(90);
    EXPECT_GT(Painted(p), 0);
    EXPECT_EQ(player().PaintBoomNum(), booms - 1);
}

}  // namespace
