/*
 * Draws UI into a small frame buffer and checks single pixels or whole pictures. Most tests call
 * the overlay renderer directly on their own buffer, while the camera test runs a full frame and
 * reads the screen's buffer. Because a pass may be drawn again from what the previous one kept,
 * the later tests draw several times and compare the frames before and after a change. Drawing
 * does not clear the buffer, so a test that draws repeatedly must clear it in between or old
 * pixels would remain.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "ui_fixture.h"

namespace {

using eng::Color32;

// A 100 x 100 screen drawn 1:1, cleared to black.
class Draw : public uitest::UiFixture {
protected:
    // The base set-up runs first because the lines after it use its canvas. With a constant pixel
    // size on a 100 x 100 screen, one UI unit is one pixel, so the rectangles in these tests can
    // be read as pixel ranges.
    void SetUp() override {
        UiFixture::SetUp();
        eng::Screen::setSize(100, 100);
        canvasObject->GetComponent<eng::CanvasScaler>()->uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
        fb.resize(100, 100, false);
        fb.clear({0, 0, 0, 255});
    }
    // Draws the overlay canvases over whatever the buffer already holds.
    void draw() {
        eng::RenderContext ctx{fb, nullptr, true, eng::Rect{0, 0, 100, 100}, eng::Mat4::identity()};
        eng::UiRenderer::drawOverlay(ctx);
    }
    // The rectangle is in screen coordinates even under a parent: a box at {0, 60} inside a parent
    // at {0, 60} covers pixels from (0, 60), not from (0, 120).
    eng::Image* image(eng::GameObject* parent, eng::Rect r, eng::Color c) {
        auto* img = imageBox("img", parent, r)->GetComponent<eng::Image>();
        img->setColor(c);
        return img;
    }
    eng::FrameBuffer fb;
};

TEST_F(Draw, ImagesInSiblingOrderWithGroupAlphaAndClipping) {
    image(nullptr, {10, 10, 40, 40}, eng::Color::red());
    image(nullptr, {30, 30, 40, 40}, eng::Color::blue());  // later sibling on top
    auto* faded = box("faded", nullptr, {0, 60, 100, 40});
    faded->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
    // White at half the group's alpha over black gives 127.5, so the check below allows one step
    // either way.
    image(faded, {0, 60, 20, 20}, eng::Color::white());
    auto* mask = box("mask", nullptr, {60, 0, 20, 20});
    mask->AddComponent<eng::RectMask2D>();
    // The image covers x 50..100 and y 0..50, but the mask lets through just x 60..80 and y 0..20.
    // The two clipped probes sit left of the mask and above it.
    image(mask, {50, 0, 50, 50}, eng::Color::green());
    draw();
    EXPECT_EQ(fb.pixel(15, 15), Color32(255, 0, 0, 255));
    // This pixel lies in the overlap of the two squares, so it shows which was drawn last.
    EXPECT_EQ(fb.pixel(35, 35), Color32(0, 0, 255, 255));
    EXPECT_EQ(fb.pixel(5, 5), Color32(0, 0, 0, 255));
    Color32 half = fb.pixel(10, 70);
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_NEAR(half.g, 128, 1);
    EXPECT_EQ(fb.pixel(65, 5), Color32(0, 255, 0, 255));  // inside the mask
    EXPECT_EQ(fb.pixel(55, 5), Color32(0, 0, 0, 255));    // clipped
    EXPECT_EQ(fb.pixel(65, 25), Color32(0, 0, 0, 255));   // clipped
}

TEST_F(Draw, FilledAndSlicedSprites) {
    auto tex = eng::Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex->SetPixel32(x, y, {255, 255, 255, 255});
    tex->SetPixel32(0, 0, {255, 0, 0, 255});  // the corner texel shows where the border lands
    // The renderer samples the applied copy, so the texels must be applied before the draw.
    tex->Apply();
    // Point sampling keeps the red texel from bleeding into its white neighbours, which the exact
    // colour checks rely on.
    tex->setFilterMode(eng::FilterMode::Point);
    auto sprite = eng::Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 100.0f, {1, 1, 1, 1});
    ASSERT_TRUE(sprite);

    auto* fill = image(nullptr, {0, 0, 40, 20}, eng::Color::white());
    fill->setSprite(sprite);
    fill->setType(eng::Image::Type::Filled);
    fill->setFillMethod(eng::Image::FillMethod::Horizontal);
    // Half of 40 is 20, so x = 15 is filled and x = 25 is left black.
    fill->setFillAmount(0.5f);
    // This one has no sprite, so filling has to work on a plain coloured box too. Its centre is
    // (20, 70), and the probes lie ten pixels to either side.
    auto* radial = image(nullptr, {0, 50, 40, 40}, eng::Color::white());
    radial->setType(eng::Image::Type::Filled);
    radial->setFillMethod(eng::Image::FillMethod::Radial360);
    radial->setFillOrigin(2);  // from the top, clockwise: the right half first
    radial->setFillAmount(0.5f);
    auto* sliced = image(nullptr, {60, 0, 40, 40}, eng::Color::white());
    sliced->setSprite(sprite);
    sliced->setType(eng::Image::Type::Sliced);
    draw();
    EXPECT_EQ(fb.pixel(15, 10), Color32(255, 255, 255, 255));
    EXPECT_EQ(fb.pixel(25, 10), Color32(0, 0, 0, 255));
    EXPECT_EQ(fb.pixel(30, 70), Color32(255, 255, 255, 255));
    EXPECT_EQ(fb.pixel(10, 70), Color32(0, 0, 0, 255));
    // The sliced border stays one texel (one unit at 100 pixels per unit) wide: only the corner pixel is red.
    EXPECT_EQ(fb.pixel(60, 0), Color32(255, 0, 0, 255));
    // Without slicing a texel would be stretched to 40 / 4 = 10 pixels and this one would be red
    // as well.
    EXPECT_EQ(fb.pixel(62, 2), Color32(255, 255, 255, 255));
}

TEST_F(Draw, TextDrawsGlyphPixels) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    // The font belongs to the system, so a machine without it skips the test instead of failing.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no test font";
    auto* t = box("text", nullptr, {0, 0, 100, 100})->AddComponent<eng::Text>();
    t->setFont(eng::Font::FromFile(path));
    t->setFontSize(60);
    t->setColor(eng::Color::yellow());
    t->setAlignment(eng::TextAnchor::MiddleCenter);
    t->setText("H");
    draw();
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (fb.pixel(x, y).r > 200 && fb.pixel(x, y).b < 60) ++lit;
    EXPECT_GT(lit, 100);
    // The crossbar of the H crosses the centre.
    EXPECT_GT(fb.pixel(50, 50).r, 200);
    // A corner far from the centred letter stays black, so the glyph's box was not painted as a
    // solid block.
    EXPECT_EQ(fb.pixel(2, 2), Color32(0, 0, 0, 255));
}

}  // namespace

namespace {

// Through the frame: overlay canvases over every camera, a camera canvas right after its camera.
class FrameDraw : public uitest::UiFixture {};

// Green covers 0..60 and red 40..100 on both axes. They overlap around (50, 50), where the overlay
// has to win, and neither reaches (90, 10), where the camera's background shows.
TEST_F(FrameDraw, OverlayDrawsOverCamerasAndCameraCanvasesWithTheirCamera) {
    eng::Screen::setSize(100, 100);
    canvasObject->GetComponent<eng::CanvasScaler>()->uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
    // Hooks rendering into the world, so that frame() below draws the cameras and canvases.
    eng::installRender(world());
    auto* camObject = world().createObject("cam");
    auto* cam = camObject->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->backgroundColor = {0, 0, 1, 1};
    cam->depth = 0;

    auto* camCanvasObject = world().createObject("CameraCanvas");
    camCanvasObject->AddComponent<eng::RectTransform>();
    auto* camCanvas = camCanvasObject->AddComponent<eng::Canvas>();
    // The canvas is drawn with this camera, so it comes after the camera's clear and before the
    // overlays.
    camCanvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    camCanvas->worldCamera = cam;
    camCanvasObject->AddComponent<eng::CanvasScaler>()->uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
    imageBox("green", camCanvasObject, {0, 0, 60, 60})->GetComponent<eng::Image>()->setColor(eng::Color::green());
    imageBox("red", nullptr, {40, 40, 60, 60})->GetComponent<eng::Image>()->setColor(eng::Color::red());

    frame();
    // The result is in the screen's buffer; the full frame does not go through a buffer of the
    // test's own.
    const eng::FrameBuffer& fb = eng::Screen::frameBuffer();
    EXPECT_EQ(fb.pixel(90, 10), Color32(0, 0, 255, 255));  // the camera's clear
    EXPECT_EQ(fb.pixel(10, 10), Color32(0, 255, 0, 255));  // the camera canvas
    EXPECT_EQ(fb.pixel(50, 50), Color32(255, 0, 0, 255));  // the overlay, on top
}

}  // namespace

// A still page is drawn again from what its pass kept; every kind of change shows in the first frame
// after it, and the frames after that (kept again) show the same.
TEST_F(Draw, AStillPageDrawnAgainShowsEachChangeAtOnce) {
    eng::Image* red = image(nullptr, {10, 10, 40, 40}, eng::Color::red());
    auto* group = box("group", nullptr, {50, 50, 50, 50})->AddComponent<eng::CanvasGroup>();
    eng::Image* blue = image(group->gameObject(), {60, 60, 20, 20}, eng::Color::blue());
    // Clearing first makes sure that a pixel comes from this draw and is not left over from the
    // one before.
    const auto frame = [&] {
        fb.clear({0, 0, 0, 255});
        draw();
        return fb.toImage().pixels;
    };
    const std::vector<uint8_t> first = frame();
    // The first frame is built from the live objects. Repeating it twice lets the renderer settle
    // into reusing what it kept, and the picture must not change.
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(frame(), first) << "drawn from what was kept";

    struct Case {
        const char* name;
        std::function<void()> change;
        int x, y;
        Color32 expected;
    };
    // The cases build on each other, so their order matters. Bringing the group back needs the
    // alpha of 0 set before it, and hiding the blue image proves something just because the group
    // is visible again by then. The fade lasts one second of unscaled time, so moving the clock on
    // by two puts it past its end.
    const Case cases[] = {
        {"colour", [&] { red->setColor(eng::Color::green()); }, 15, 15, {0, 255, 0, 255}},
        {"moved", [&] { red->rectTransform()->setAnchoredPosition({-20, 0}); }, 45, 15, {0, 0, 0, 255}},
        {"group alpha", [&] { group->alpha = 0; }, 65, 65, {0, 0, 0, 255}},
        {"group back", [&] { group->alpha = 1; }, 65, 65, {0, 0, 255, 255}},
        {"hidden", [&] { blue->gameObject()->SetActive(false); }, 65, 65, {0, 0, 0, 255}},
        {"fading", [&] {
             red->CrossFadeAlpha(0, 1, true);
             eng::Time::unscaledTime += 2;
         }, 5, 15, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        c.change();
        // Frame 0 has to notice the change; frames 1 and 2 have to keep it and not fall back to
        // the older picture.
        for (int i = 0; i < 3; ++i) {
            frame();
            EXPECT_EQ(fb.pixel(c.x, c.y), c.expected) << c.name << ", frame " << i;
        }
    }
}

// The passes of one frame share one walk of the canvases; a world replaced in the meantime leaves nothing
// of its graphics to draw.
TEST_F(Draw, AWorldResetBetweenPassesDrawsNothingOfTheOldOne) {
    image(nullptr, {10, 10, 40, 40}, eng::Color::red());
    draw();
    // Confirms that the image really was drawn, so the black pixel at the end cannot be a picture
    // that was never there.
    ASSERT_EQ(fb.pixel(15, 15), Color32(255, 0, 0, 255));
    // Destroys the objects of the old world, so the pointers held by the fixture must not be used
    // after this. draw() touches none of them.
    eng::World::reset();
    fb.clear({0, 0, 0, 255});
    draw();
    EXPECT_EQ(fb.pixel(15, 15), Color32(0, 0, 0, 255));
}

namespace {

// A row with a fitted child and a grid, as a page lays them out.
struct Laid {
    // Destroying this object takes the whole page with it, after which the other pointers here are
    // dangling.
    eng::GameObject* root = nullptr;
    eng::HorizontalLayoutGroup* row = nullptr;
    eng::ContentSizeFitter* fitter = nullptr;
    // Sits on the same child as the fitter and supplies the sizes the fitter chooses from.
    eng::LayoutElement* element = nullptr;
    // Belongs to the red child and has no sizes set; it serves to take that child out of the
    // layout.
    eng::LayoutElement* first = nullptr;
    eng::GridLayoutGroup* grid = nullptr;
};

}  // namespace

// The layout groups' settings are plain fields: one set directly on a page already drawn (and kept) shows
// in the next frame, placed as a page built afresh with that value places it.
TEST_F(Draw, ALayoutFieldSetDirectlyShowsInTheNextFrame) {
    // Makes the whole page from scratch with fixed starting values. They are chosen so that
    // changing one field moves or resizes something visible.
    const auto build = [&] {
        Laid l;
        l.root = box("laid", nullptr, {0, 0, 100, 100});
        eng::GameObject* rowObject = box("row", l.root, {0, 50, 100, 50});
        l.row = rowObject->AddComponent<eng::HorizontalLayoutGroup>();
        // Expansion starts switched off, so that the spare width and height stay visible and the
        // two expansion cases have something to switch on.
        l.row->childForceExpandWidth = l.row->childForceExpandHeight = false;
        // The first child starts where the row puts it: taken out of the layout, it stays there.
        l.first = image(rowObject, {0, 80, 20, 20}, eng::Color::red())->gameObject()->AddComponent<eng::LayoutElement>();
        eng::GameObject* fitted = image(rowObject, {0, 0, 20, 20}, eng::Color::green())->gameObject();
        l.fitter = fitted->AddComponent<eng::ContentSizeFitter>();
        // Width follows the preferred 25 and height the minimum 15. The minimum width of 12
        // differs from the preferred one, so switching the fit changes the picture.
        l.fitter->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
        l.fitter->verticalFit = eng::ContentSizeFitter::FitMode::MinSize;
        l.element = fitted->AddComponent<eng::LayoutElement>();
        l.element->minWidthValue = 12;
        l.element->minHeightValue = 15;
        l.element->preferredWidthValue = 25;
        image(rowObject, {0, 0, 20, 20}, eng::Color::blue());
        eng::GameObject* gridObject = box("grid", l.root, {0, 0, 100, 50});
        l.grid = gridObject->AddComponent<eng::GridLayoutGroup>();
        l.grid->cellSize = {15, 15};
        l.grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
        // Five cells in four columns leave one for a second row, so the corner, the axis and the
        // column count all affect the arrangement.
        l.grid->constraintCount = 4;
        // Different colours make a change of cell order visible even where the outline of the grid
        // stays the same.
        for (const eng::Color& c : {eng::Color::red(), eng::Color::green(), eng::Color::blue(), eng::Color::yellow(),
                                    eng::Color::white()})
            image(gridObject, {0, 0, 5, 5}, c);
        return l;
    };
    const auto frame = [&] {
        fb.clear({0, 0, 0, 255});
        draw();
        return fb.toImage().pixels;
    };
    using Fit = eng::ContentSizeFitter::FitMode;
    using Grid = eng::GridLayoutGroup;
    // `setup` (if any) is part of the page before it is drawn, `change` the one field set afterwards.
    struct Case {
        const char* name;
        // An empty setup means the plain page; page() tests for that before calling it.
        std::function<void(Laid&)> setup, change;
    };
    // A setup is given where the field would otherwise have no effect. The preferred height, for
    // example, is not used while the fitter takes the minimum, and flexible sizes matter once the
    // row controls its children. In the "fitter height" case the switch takes the height from the
    // minimum 15 to the preferred 30.
    const Case cases[] = {
        {"row spacing", {}, [](Laid& l) { l.row->spacing = 10; }},
        {"row padding", {}, [](Laid& l) { l.row->padding = {15, 0, 5, 0}; }},
        {"row alignment", {}, [](Laid& l) { l.row->childAlignment = eng::TextAnchor::LowerRight; }},
        {"row expands width", {}, [](Laid& l) { l.row->childForceExpandWidth = true; }},
        {"row expands height", [](Laid& l) { l.row->childControlHeight = true; },
         [](Laid& l) { l.row->childForceExpandHeight = true; }},
        {"row controls width", {}, [](Laid& l) { l.row->childControlWidth = true; }},
        {"row controls height", {}, [](Laid& l) { l.row->childControlHeight = true; }},
        {"fitter width", {}, [](Laid& l) { l.fitter->horizontalFit = Fit::MinSize; }},
        {"fitter height", [](Laid& l) { l.element->preferredHeightValue = 30; },
         [](Laid& l) { l.fitter->verticalFit = Fit::PreferredSize; }},
        {"element ignored", {}, [](Laid& l) { l.first->ignoreLayout = true; }},
        {"element min width", [](Laid& l) { l.fitter->horizontalFit = Fit::MinSize; },
         [](Laid& l) { l.element->minWidthValue = 30; }},
        {"element min height", {}, [](Laid& l) { l.element->minHeightValue = 30; }},
        {"element preferred width", {}, [](Laid& l) { l.element->preferredWidthValue = 35; }},
        {"element preferred height", [](Laid& l) { l.fitter->verticalFit = Fit::PreferredSize; },
         [](Laid& l) { l.element->preferredHeightValue = 35; }},
        {"element flexible width", [](Laid& l) { l.row->childControlWidth = true; },
         [](Laid& l) { l.element->flexibleWidthValue = 1; }},
        {"element flexible height", [](Laid& l) { l.row->childControlHeight = true; },
         [](Laid& l) { l.element->flexibleHeightValue = 1; }},
        {"element priority", {}, [](Laid& l) { l.element->priority = -1; }},
        {"grid cell size", {}, [](Laid& l) { l.grid->cellSize = {20, 10}; }},
        {"grid spacing", {}, [](Laid& l) { l.grid->spacing = {5, 5}; }},
        {"grid padding", {}, [](Laid& l) { l.grid->padding = {10, 0, 5, 0}; }},
        {"grid alignment", {}, [](Laid& l) { l.grid->childAlignment = eng::TextAnchor::MiddleCenter; }},
        {"grid corner", {}, [](Laid& l) { l.grid->startCorner = Grid::Corner::LowerRight; }},
        {"grid axis", {}, [](Laid& l) { l.grid->startAxis = Grid::Axis::Vertical; }},
        {"grid constraint", {}, [](Laid& l) { l.grid->constraint = Grid::Constraint::FixedRowCount; }},
        {"grid count", {}, [](Laid& l) { l.grid->constraintCount = 2; }},
    };
    const auto page = [&](const Case& c) {
        Laid l = build();
        if (c.setup) c.setup(l);
        return l;
    };
    for (const Case& c : cases) {
        Laid kept = page(c);
        // The picture before the change. The two frames after it give the renderer the chance to
        // reuse what it kept, so the change meets a page that is already settled.
        const std::vector<uint8_t> before = frame();
        frame();
        ASSERT_EQ(frame(), before) << c.name << ": drawn from what was kept";
        c.change(kept);
        // The first frame after the change must already be right; the next one must repeat it.
        const std::vector<uint8_t> changed = frame();
        EXPECT_EQ(frame(), changed) << c.name << ": the frame after";
        // Removed at once, because both pages share the canvas and the old one would be drawn
        // together with the fresh one.
        eng::DestroyImmediate(kept.root);

        Laid fresh = page(c);
        // The same change, but made before the page is first drawn, so nothing kept from an
        // earlier state can influence the expected picture.
        c.change(fresh);
        const std::vector<uint8_t> expected = frame();
        // Guards the test itself: if the change made no visible difference, the comparison below
        // would pass even when the renderer ignored it.
        EXPECT_NE(expected, before) << c.name << ": the change shows";
        EXPECT_EQ(changed, expected) << c.name;
        eng::DestroyImmediate(fresh.root);
    }
}
