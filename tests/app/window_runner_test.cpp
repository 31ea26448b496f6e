// The window runner under SDL's offscreen driver: mouse and wheel events pushed at window positions reach
// the game where the player points, at the window's own pixel size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/WindowRunner.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/colouring/ControlManager.h"
#include "ingame_fixture.h"

namespace {

using ingame_test::Grid;

struct Size {
    int w, h;
};

Grid LightPicture();

class WindowGame : public ingame_test::InGameTest {
protected:
    void OpenWindow(Size s) {
        // No display in CI: the dummy driver with the software renderer keeps GL drivers out of the process.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        runner_ = std::make_unique<app::WindowRunner>(app::WindowOptions{s.w, s.h});
        ASSERT_TRUE(runner_->open()) << SDL_GetError();
    }
    void TearDown() override {
        runner_.reset();
        SDL_Quit();
        InGameTest::TearDown();
    }
    void Pump(int n = 1) {
        for (int i = 0; i < n; ++i) runner_->pump([](float dt) { eng::World::current().frame(dt); }, ingame_test::kFrame);
    }
    // The window pixel whose centre shows this screen point (y up).
    eng::Vec2 WindowOf(eng::Vec2 screen) const {
        const app::Viewport& v = runner_->viewport();
        return {screen.x * v.windowW / v.frameW - 0.5f, (v.frameH - screen.y) * v.windowH / v.frameH - 0.5f};
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Motion(eng::Vec2 w, int yrel = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = runner_->windowId();
        e.motion.x = static_cast<int>(w.x);
        e.motion.y = static_cast<int>(w.y);
        e.motion.yrel = yrel;
        Push(e);
    }
    void Button(eng::Vec2 w, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = runner_->windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(w.x);
        e.button.y = static_cast<int>(w.y);
        Push(e);
    }
    void Click(eng::Vec2 w) {
        Button(w, true);
        Pump();
        Button(w, false);
        Pump(3);
    }
    void Wheel(eng::Vec2 w, int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = runner_->windowId();
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = static_cast<int>(w.x);
        e.wheel.mouseY = static_cast<int>(w.y);
        Push(e);
    }
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = runner_->windowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        Push(e);
    }
    static float ViewSize() { return ControlManager::m_Instance()->ViewSize(); }
    // A picture opened on the board, the window's size the screen's.
    void Start(Size s) {
        OpenWindow(s);
        if (HasFatalFailure()) return;
        ASSERT_EQ(eng::Screen::width(), s.w);
        ASSERT_EQ(eng::Screen::height(), s.h);
        BootGame();
        AddPicture(1301, ingame_test::Bands(20, 4));
        Open(1301);
        Pump(2);
    }
    eng::Camera* LookAtLightPicture(int id, float size, eng::Vec3 centre);
    eng::Vec2 BoardMiddle() const {
        return WindowOf({eng::Screen::width() / 2.0f, eng::Screen::height() / 2.0f});
    }

    std::unique_ptr<app::WindowRunner> runner_;
};

class WindowSizes : public WindowGame, public ::testing::WithParamInterface<Size> {};

TEST_P(WindowSizes, ThePointerLandsUnderTheMouseAndTheButtonThereTakesTheClick) {
    const Size s = GetParam();
    Start(s);
    if (HasFatalFailure()) return;
    EXPECT_EQ(eng::Screen::frameBuffer().width(), s.w);
    EXPECT_EQ(eng::Screen::frameBuffer().height(), s.h);
    const eng::Vec2 points[] = {{0, 0}, {static_cast<float>(s.w - 1), static_cast<float>(s.h - 1)},
                                {s.w * 0.25f, s.h * 0.75f}};
    for (eng::Vec2 p : points) {
        Motion(p);
        Pump();
        const eng::Vec3 m = eng::Input::mousePosition();
        EXPECT_FLOAT_EQ(m.x, p.x + 0.5f) << p.x << "," << p.y;
        EXPECT_FLOAT_EQ(m.y, s.h - p.y - 0.5f) << p.x << "," << p.y;
    }
    // Palette entries, wherever the layout put them for this screen.
    for (int number : {2, 3, 1}) {
        Click(WindowOf(ScreenOf(Item(number))));
        EXPECT_EQ(board().CurChooseColor, number) << "palette entry " << number;
    }
    // The paint pot among the tools.
    Click(WindowOf(ScreenOf(At("board/tool/sv/grid/paintpot"))));
    EXPECT_EQ(board().CurChooseColor, -2);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowSizes, ::testing::Values(Size{540, 960}, Size{1080, 1920}, Size{1200, 900}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(WindowGame, TheWheelPinchesAroundThePointer) {
    Start({540, 960});
    if (HasFatalFailure()) return;
    const float before = ViewSize();
    Wheel(BoardMiddle(), 3);
    Pump(4);
    const float in = ViewSize();
    EXPECT_LT(in, before) << "turned away, the wheel zooms in";
    Pump(app::WheelPinch::kIdleFrames + 2);
    EXPECT_EQ(eng::Input::touchCount(), 0) << "the fingers lift after a pause";
    Wheel(BoardMiddle(), -2);
    Pump(app::WheelPinch::kIdleFrames + 6);
    EXPECT_GT(ViewSize(), in);
    EXPECT_EQ(eng::Input::touchCount(), 0);
    // A click after the wheel is a tap again.
    Click(WindowOf(ScreenOf(Item(2))));
    EXPECT_EQ(board().CurChooseColor, 2);
}

TEST_F(WindowGame, CtrlDragPinches) {
    Start({540, 960});
    if (HasFatalFailure()) return;
    const float before = ViewSize();
    const eng::Vec2 m = BoardMiddle();
    Key(SDLK_LCTRL, true);
    Button(m, true);
    Pump();
    for (int i = 1; i <= 5; ++i) {
        Motion({m.x, m.y + 10.0f * i}, 10);
        Pump();
    }
    Button({m.x, m.y + 50.0f}, false);
    Key(SDLK_LCTRL, false);
    Pump(2);
    EXPECT_LT(ViewSize(), before) << "dragged down, the fingers spread and the board zooms in";
    EXPECT_EQ(eng::Input::touchCount(), 0);
}

// Moves its object a pixel a frame while `running`.
class Mover : public eng::Component {
public:
    bool running = true;
    void Update() override {
        if (!running) return;
        auto* rt = static_cast<eng::RectTransform*>(transform());
        rt->setAnchoredPosition(rt->anchoredPosition() + eng::Vec2{1.0f, 0.0f});
    }
};

// The home in a 540 x 960 window; once it rests, every left-out frame is drawn all the same and compared
// with the one shown.
class WindowRedraw : public WindowGame {
protected:
    void SetUp() override {
        WindowGame::SetUp();
        OpenWindow({540, 960});
        if (HasFatalFailure()) return;
        BootGame();
    }
    void TearDown() override {
        eng::RenderPipeline::setVerifySkips(false);
        WindowGame::TearDown();
    }
    // Frames shown while `n` frames run.
    int Shown(int n) {
        const int before = runner_->framesShown();
        Pump(n);
        return runner_->framesShown() - before;
    }
    // Runs until half a second passes with nothing shown; false when that never happens within `limit` s.
    bool UntilIdle(float limit = 20.0f) {
        for (float t = 0; t < limit; t += 0.5f)
            if (Shown(30) == 0) return true;
        return false;
    }
};

TEST_F(WindowRedraw, AnIdleHomeShowsNoFrameAndWhatMovesShowsEveryFrame) {
    ASSERT_TRUE(UntilIdle()) << "the idle home kept drawing";
    eng::RenderPipeline::setVerifySkips(true);
    // A drag on the gallery scrolls it: every frame of the drag and of its glide is drawn.
    const eng::Vec2 from = WindowOf({270.0f, 400.0f});
    Motion(from);
    Button(from, true);
    Pump();
    for (int i = 1; i <= 10; ++i) {
        Motion({from.x, from.y - 20.0f * i});
        EXPECT_EQ(Shown(1), 1) << "drag frame " << i;
    }
    Button({from.x, from.y - 200.0f}, false);
    EXPECT_EQ(Shown(5), 5) << "the glide";
    ASSERT_TRUE(UntilIdle());

    // Something that moves every frame in its Update is drawn every frame, and no more once it stops.
    eng::GameObject* canvas = eng::GameObject::Find("Canvas");
    ASSERT_TRUE(canvas);
    eng::GameObject* box = eng::GameObject::Create("box", canvas);
    box->AddComponent<eng::RectTransform>()->setSizeDelta({50, 50});
    box->AddComponent<eng::Image>();
    Mover* mover = box->AddComponent<Mover>();
    EXPECT_EQ(Shown(30), 30);
    mover->running = false;
    Pump(3);
    EXPECT_EQ(Shown(30), 0);
    // A fade runs on the clock alone.
    box->GetComponent<eng::Image>()->CrossFadeAlpha(0.2f, 0.5f, true);
    EXPECT_EQ(Shown(20), 20);
    Pump(30);
    EXPECT_EQ(Shown(30), 0);
    // Fields set directly: a canvas group's alpha.
    auto* group = box->AddComponent<eng::CanvasGroup>();
    Pump(3);
    group->alpha = 0.5f;
    EXPECT_EQ(Shown(1), 1);
    EXPECT_EQ(eng::RenderPipeline::skipMismatches(), 0) << "a frame left out would have looked different";
}

TEST(WindowOpen, OnlyANamedOffscreenOrDummyDriverCountsAsADisplay) {
    struct Case {
        const char* driver;
        const char* asked;
        bool shows;
    };
    // SDL falls back to its offscreen driver on a machine without a display; the program must not.
    for (const Case& c :
         {Case{"x11", nullptr, true}, Case{"wayland", "", true}, Case{"offscreen", nullptr, false},
          Case{"offscreen", "", false}, Case{"dummy", nullptr, false}, Case{"offscreen", "offscreen", true},
          Case{"dummy", "dummy", true}, Case{nullptr, nullptr, false}})
        EXPECT_EQ(app::WindowRunner::driverShowsAWindow(c.driver, c.asked), c.shows)
            << (c.driver ? c.driver : "none") << " asked " << (c.asked ? c.asked : "none");
}

// Light cells, so that lines and highlights show against them.
Grid LightPicture() {
    Grid g;
    for (int row = 0; row < 30; ++row) g.push_back(std::string(30, row % 2 ? 'w' : 'D'));
    return g;
}

float Luma(eng::Color32 c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

// The light picture open in a 540 x 960 window, the board camera at a half-height of `size` over `centre`
// (relative to the first cell); null when it could not be set up.
eng::Camera* WindowGame::LookAtLightPicture(int id, float size, eng::Vec3 centre) {
    OpenWindow({540, 960});
    if (HasFatalFailure()) return nullptr;
    BootGame();
    AddPicture(id, LightPicture());
    Open(id);
    ControlManager& control = *ControlManager::m_Instance();
    eng::Camera* cam = control.camera.get();
    if (!cam) return nullptr;
    control.SetViewSize(size);
    const eng::Vec3 at = board().BeginPos + centre;
    cam->transform()->setPosition({at.x, at.y, -10.0f});
    control.isNeedFixedCameraWorldPosX = true;
    control.isNeedFixedCameraWorldPosY = true;
    return cam;
}

TEST_F(WindowGame, AZoomedInFrameAt540x960ShowsEveryGridLine) {
    // The closest zoom, lines at full strength; cells of 0.01 world units, 80 pixels here.
    eng::Camera* cam = LookAtLightPicture(1302, 0.06f, {0.152f, 0.153f, 0.0f});
    ASSERT_TRUE(cam);
    Pump(2);
    const eng::FrameBuffer& fb = eng::Screen::frameBuffer();
    ASSERT_EQ(fb.width(), 540);
    // The middle band of the screen, clear of the page's bars.
    const int x0 = 20, x1 = 520, y0 = 330, y1 = 630;
    int vertical = 0, horizontal = 0;
    auto darkNear = [&](int x, int y, bool alongX) {
        for (int d = -1; d <= 1; ++d) {
            const int px = alongX ? x + d : x, py = alongX ? y : y + d;
            if (Luma(fb.pixel(px, py)) < 0.35f) return true;
        }
        return false;
    };
    for (int k = 0; k <= 30; ++k) {
        const float edge = -0.005f + 0.01f * static_cast<float>(k);
        const eng::Vec3 v = cam->WorldToScreenPoint(board().BeginPos + eng::Vec3{edge, 0.0f, 0.0f});
        const eng::Vec3 h = cam->WorldToScreenPoint(board().BeginPos + eng::Vec3{0.0f, edge, 0.0f});
        const int vx = static_cast<int>(std::floor(v.x)), hy = static_cast<int>(std::floor(h.y));
        if (vx >= x0 && vx < x1) {
            ++vertical;
            for (int y = y0; y < y1; y += 7) EXPECT_TRUE(darkNear(vx, y, true)) << "vertical line " << k << " at y " << y;
        }
        if (hy >= y0 && hy < y1) {
            ++horizontal;
            for (int x = x0; x < x1; x += 7) EXPECT_TRUE(darkNear(x, hy, false)) << "horizontal line " << k << " at x " << x;
        }
    }
    EXPECT_GE(vertical, 6);
    EXPECT_GE(horizontal, 3);
}

TEST_F(WindowGame, APaintedCellOfTheChosenColourShowsItsTrueColour) {
    eng::Camera* cam = LookAtLightPicture(1303, 0.1f, {0.15f, 0.15f, 0.0f});
    ASSERT_TRUE(cam);
    PNGPacket& p = *store().GetPNGPacket(1303);
    // Row 15 from the top is white, row 16 the pale yellow; two cells of each painted.
    auto pixelOf = [&](int x, int y) {
        // Off the cell's middle, where nothing but its colour is drawn.
        const eng::Vec3 at = cam->WorldToScreenPoint(board().BeginPos + eng::Vec3{0.01f * x, 0.01f * y, 0.0f});
        return eng::Screen::frameBuffer().pixel(static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10);
    };
    for (int y : {14, 15}) {
        Paint(p, 15, y);
        Paint(p, 16, y);
        Seconds(2.0f, 0.2f);  // the taps' effects have faded
        Pump();
        ASSERT_EQ(board().CurChooseColor, p.DudiRuzColorList.at(CellOf(p, 16, y).flagCode).index);
        const eng::Color32 chosen = pixelOf(16, y);
        const eng::Color32 want = eng::Color32::FromColor(board().GetTrueColor(16, y));
        // The replay layer above keeps its nearly transparent empty texels while colouring: at most 1 off.
        EXPECT_NEAR(chosen.r, want.r, 1) << "row " << y;
        EXPECT_NEAR(chosen.g, want.g, 1) << "row " << y;
        EXPECT_NEAR(chosen.b, want.b, 1) << "row " << y;
        // A cell of this colour still to paint is darkened by the highlight.
        EXPECT_LT(Luma(pixelOf(13, y)), Luma(chosen) - 0.05f);
        // Another colour chosen, the painted cell looks exactly the same.
        board().SelectColor(board().CurChooseColor == 1 ? 2 : 1);
        Seconds(1.0f, 0.2f);
        Pump();
        EXPECT_EQ(pixelOf(16, y), chosen) << "row " << y;
    }
}

}  // namespace
