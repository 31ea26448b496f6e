/*
 * Runs whole frames through World::frame on a 40 x 30 screen and reads the result back from
 * Screen::frameBuffer. The fixture's camera maps one world unit to one pixel, so an object's
 * position directly gives the pixels it should cover. Cameras draw the sprites, components add GL
 * drawing in OnPostRender, and layer passes run after a camera or as a final overlay. Tests set
 * everything up first, run one frame, then check pixels, call order or log text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "support/log_capture.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::FrameBuffer;

Color32 blendRef(Color32 s, Color32 d) {
    // Red at alpha 128 over opaque blue gives red 128, blue 255 * 127 / 255 = 127 and alpha 255,
    // the value expected of the translucent quad further down.
    const auto ch = [&](int sv, int dv) {
        return static_cast<uint8_t>(std::lround((sv * s.a + dv * (255.0 - s.a)) / 255.0));
    };
    // Source-over alpha: a + da x (1 - a).
    const auto alpha = static_cast<uint8_t>(std::lround((255.0 * s.a + d.a * (255.0 - s.a)) / 255.0));
    return {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), alpha};
}

// Draws a yellow line in viewport coordinates after its camera renders, as the board's overlay does.
class LineDrawer : public eng::Component {
public:
    // Has to be set before the first frame, as OnPostRender uses it without a null check.
    std::shared_ptr<eng::Material> material;
    int calls = 0;
    void OnPostRender() override {
        ++calls;
        // The pass supplies the colour for the vertices that follow, so it comes before Begin.
        material->SetPass(0);
        eng::GL::PushMatrix();
        // Changes the current matrix to 0..1 viewport coordinates; the surrounding push and pop
        // keep that from leaking into later drawing.
        eng::GL::LoadOrtho();
        eng::GL::Begin(eng::GL::LINES);
        // On the 40 x 30 screen x runs from 0.25 * 40 = 10 to 0.75 * 40 = 30, and y is 25.5, the
        // centre of row 25. With the end exclusive that is columns 10 to 29.
        eng::GL::Vertex3(0.25f, 25.5f / 30.0f, 0);
        eng::GL::Vertex3(0.75f, 25.5f / 30.0f, 0);
        eng::GL::End();
        eng::GL::PopMatrix();
    }
};

class SceneRender : public testing::Test {
protected:
    void SetUp() override {
        eng::registerRenderComponents();
        eng::Screen::setSize(40, 30);
        eng::installRender(eng::World::current());
    }
    void TearDown() override {
        // Passes are registered with the pipeline itself, not with an object of the test. Some
        // capture the test's local variables by reference, so one left behind would write to dead
        // variables in a later frame.
        for (int id : passes_)
            eng::RenderPipeline::removeLayerPass(id);
    }
    // An orthographic camera showing world (0..40, 0..30) one unit per pixel.
    eng::Camera* pixelCamera(const char* name = "Main Camera") {
        eng::GameObject* o = eng::World::current().createObject(name);
        o->setTag("MainCamera");
        // With a half height of 15 around y = 15 the view spans 0 to 30, and the 40:30 aspect
        // makes it 40 wide around x = 20. Sitting at z = -10 puts the sprites, which lie at z = -5
        // or beyond, in front of the camera.
        o->transform()->setPosition({20, 15, -10});
        auto* cam = o->AddComponent<eng::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 15;
        // The background's alpha is 0, yet the tests expect opaque blue: the screen has to end up
        // with alpha 255 whatever the clear colour says.
        cam->backgroundColor = {0, 0, 1, 0};
        return cam;
    }
    eng::SpriteRenderer* sprite(const std::shared_ptr<eng::Texture2D>& tex, eng::Vec3 pos, eng::Vec2 pivot = {0, 0}) {
        eng::GameObject* o = eng::World::current().createObject("sprite");
        o->transform()->setPosition(pos);
        auto* sr = o->AddComponent<eng::SpriteRenderer>();
        // One pixel per unit and a pivot at the lower left corner make pos the first pixel
        // covered, so a 4 x 4 texture at (2, 3) fills columns 2 to 5 and rows 3 to 6.
        sr->sprite = eng::Sprite::Create(
            tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())}, pivot, 1.0f);
        return sr;
    }
    // Register passes through this helper rather than directly, because TearDown removes just the
    // ids recorded here.
    int pass(eng::PassStage stage, std::function<void(eng::RenderContext&)> fn, int order = 0) {
        passes_.push_back(eng::RenderPipeline::addLayerPass(stage, std::move(fn), order));
        return passes_.back();
    }
    std::vector<int> passes_;
};

std::shared_ptr<eng::Texture2D> solid(int w, int h, Color32 c) {
    auto t = eng::Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel32(x, y, c);
    // Point filtering keeps scaled sprites flat in colour, so their edges can be compared exactly.
    t->setFilterMode(eng::FilterMode::Point);
    t->Apply();
    return t;
}

TEST_F(SceneRender, FrameOfSpritesAlphaClipAndLinesMatchesPixelByPixel) {
    eng::Camera* cam = pixelCamera();
    auto* lines = cam->gameObject()->AddComponent<LineDrawer>();
    lines->material = eng::makeObject<eng::Material>();
    lines->material->SetColor("_Color", {1, 1, 0, 1});

    // A 4 x 4 picture at (2, 3), each texel its own colour.
    auto pic = eng::Texture2D::Create(4, 4);
    pic->setFilterMode(eng::FilterMode::Point);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pic->SetPixel32(x, y, {static_cast<uint8_t>(60 * x), static_cast<uint8_t>(60 * y), 7, 255});
    pic->Apply();
    sprite(pic, {2, 3, 0});
    // A half-transparent red 6 x 4 quad at (10, 2): a 1 x 1 white sprite scaled, tinted by colour and material.
    auto* alpha = sprite(solid(1, 1, {255, 255, 255, 255}), {10, 2, 0});
    alpha->gameObject()->transform()->setLocalScale({6, 4, 1});
    alpha->color = {1, 0, 0, 1};
    // Sprite colour and material colour multiply: red (1, 0, 0, 1) times (1, 1, 1, 128/255) is red
    // with alpha byte 128.
    alpha->material()->SetColor("_Color", {1, 1, 1, 128 / 255.0f});
    // A green rect clipped by a mask, drawn by a layer pass after the camera.
    pass(eng::PassStage::AfterCamera, [](eng::RenderContext& ctx) {
        // The mask lies inside the 10 x 10 rectangle, so it alone sets the result: columns 22 to
        // 25, rows 12 to 14.
        const eng::Rect mask{22, 12, 4, 3};
        eng::Renderer2D::fillRect(ctx.target, {20, 10, 10, 10}, Color::green(), &mask);
    });

    eng::World::current().frame(1.0f / 60.0f);
    EXPECT_EQ(lines->calls, 1);

    const FrameBuffer& fb = eng::Screen::frameBuffer();
    ASSERT_EQ(fb.width(), 40);
    ASSERT_EQ(fb.height(), 30);
    const Color32 blue{0, 0, 255, 255};
    int mismatches = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The tests that follow cover separate areas, so their order does not matter. Moving a
            // shape onto another would require them to follow the drawing order.
            Color32 want = blue;
            if (x >= 2 && x < 6 && y >= 3 && y < 7) want = pic->GetPixel32(x - 2, y - 3);
            if (x >= 10 && x < 16 && y >= 2 && y < 6) want = blendRef({255, 0, 0, 128}, blue);
            if (x >= 22 && x < 26 && y >= 12 && y < 15) want = {0, 255, 0, 255};
            if (y == 25 && x >= 10 && x < 30) want = {255, 255, 0, 255};
            if (!(fb.pixel(x, y) == want)) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(fb.pixel(x, y).r) << " "
                              << int(fb.pixel(x, y).g) << " " << int(fb.pixel(x, y).b) << " " << int(fb.pixel(x, y).a);
                // Stops at the eleventh wrong pixel, so one broken shape does not flood the output
                // with up to 1200 failures.
                if (mismatches > 10) return;
            }
        }
}

TEST_F(SceneRender, SortingOrderThenDistanceDecideWhatIsOnTop) {
    pixelCamera();
    // Seen from z = -10 this sprite is 5 away and the next one 10, so distance alone would put red
    // on top; the sorting order must win.
    auto* low = sprite(solid(4, 4, {255, 0, 0, 255}), {0, 0, -5});  // nearer, but a lower order
    auto* high = sprite(solid(4, 4, {0, 255, 0, 255}), {0, 0, 0});
    high->sortingOrder = 1;
    // Both sprites have the same sorting order, so distance decides: 13 against 11 from the
    // camera, and the nearer one is drawn last.
    auto* farther = sprite(solid(2, 2, {0, 0, 0, 255}), {10, 0, 3});
    auto* nearer = sprite(solid(2, 2, {255, 255, 255, 255}), {10, 0, 1});
    (void)low;
    (void)farther;
    (void)nearer;
    eng::World::current().frame(0.0f);
    const FrameBuffer& fb = eng::Screen::frameBuffer();
    EXPECT_EQ(fb.pixel(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(fb.pixel(10, 0), (Color32{255, 255, 255, 255}));
}

TEST_F(SceneRender, CamerasRenderInDepthOrderAndHonourTheCullingMask) {
    eng::Camera* back = pixelCamera("back");
    eng::Camera* front = pixelCamera("front");
    back->depth = 0;
    front->depth = 5;
    // Clears depth but not colour. A colour clear here would wipe the red sprite that the back
    // camera has already drawn.
    front->clearFlags = eng::CameraClearFlags::Depth;
    // Bit n of the mask stands for layer n, so this camera sees just layer 8.
    front->cullingMask = 1 << 8;
    std::vector<std::string> order;
    pass(eng::PassStage::AfterCamera,
         [&](eng::RenderContext& ctx) { order.push_back(ctx.camera->gameObject()->name()); });
    // The overlay stage runs once after the last camera and belongs to none, so a pass there must
    // not use ctx.camera.
    pass(eng::PassStage::Overlay, [&](eng::RenderContext& ctx) {
        EXPECT_EQ(ctx.camera, nullptr);
        order.push_back("overlay");
    });
    auto* onDefault = sprite(solid(2, 2, {255, 0, 0, 255}), {0, 0, 0});
    auto* onLayer8 = sprite(solid(2, 2, {0, 255, 0, 255}), {4, 0, 0});
    onLayer8->gameObject()->setLayer(8);
    back->cullingMask = 1;  // only the default layer
    (void)onDefault;
    eng::World::current().frame(0.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"back", "front", "overlay"}));
    const FrameBuffer& fb = eng::Screen::frameBuffer();
    EXPECT_EQ(fb.pixel(0, 0), (Color32{255, 0, 0, 255}));  // drawn by back; front keeps it
    EXPECT_EQ(fb.pixel(4, 0), (Color32{0, 255, 0, 255}));  // drawn by front only
    EXPECT_EQ(eng::Camera::main(), back);                  // first enabled MainCamera
    // Disabling takes a camera out of both lookups, and main() moves on to the next one with the
    // tag; pixelCamera tags them both.
    back->setEnabled(false);
    EXPECT_EQ(eng::Camera::main(), front);
    EXPECT_EQ(eng::Camera::allCameras(), (std::vector<eng::Camera*>{front}));
}

TEST_F(SceneRender, ViewportRectLimitsTheCameraAndItsPasses) {
    eng::Camera* cam = pixelCamera();
    // The rectangle is in fractions of the screen: 0.5 * 40 = 20 for both the left edge and the
    // width, at full height.
    cam->rect = {0.5f, 0, 0.5f, 1};  // right half: pixels 20..39
    cam->backgroundColor = {1, 0, 0, 1};
    eng::Rect seen;
    pass(eng::PassStage::AfterCamera, [&](eng::RenderContext& ctx) { seen = ctx.pixelRect; });
    eng::World::current().frame(0.0f);
    const FrameBuffer& fb = eng::Screen::frameBuffer();
    // No camera covers the left half, so the frame itself has to start from opaque black rather
    // than from leftover pixels.
    EXPECT_EQ(fb.pixel(19, 10), (Color32{0, 0, 0, 255}));  // not cleared by the camera: black
    EXPECT_EQ(fb.pixel(20, 10), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(seen, (eng::Rect{20, 0, 20, 30}));
    // The aspect follows the camera's own viewport, 20 by 30, not the 40 by 30 screen.
    EXPECT_FLOAT_EQ(cam->aspect(), 20.0f / 30.0f);
}

TEST_F(SceneRender, AThrowingPassOrPostRenderIsLoggedAndTheFrameGoesOn) {
    testing_support::LogCapture log;
    pixelCamera();
    bool overlayRan = false;
    // The exception must be caught inside the frame. If it escaped, frame() would throw here and
    // the overlay would not run.
    pass(eng::PassStage::AfterCamera, [](eng::RenderContext&) { throw std::runtime_error("boom"); });
    pass(eng::PassStage::Overlay, [&](eng::RenderContext&) { overlayRan = true; });
    eng::World::current().frame(0.0f);
    EXPECT_TRUE(overlayRan);
    EXPECT_TRUE(log.contains("boom"));
}

// Glyph quads as the board draws its numbers: viewport coordinates, the material's texture and colour.
class GlyphDrawer : public eng::Component {
public:
    std::shared_ptr<eng::Material> material;
    void OnPostRender() override {
        material->SetPass(0);
        material->SetColor("_Color", eng::Color::red());  // after SetPass: not used until the next pass
        eng::GL::PushMatrix();
        eng::GL::LoadPixelMatrix();
        eng::GL::Begin(eng::GL::QUADS);
        // Entry i here belongs to entry i of xy: lower left, upper left, upper right, lower right.
        // Reordering just one of the tables would turn or mirror the picture.
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float xy[4][2] = {{4, 4}, {4, 8}, {8, 8}, {8, 4}};
        for (int i = 0; i < 4; ++i) {
            // A vertex takes the texture coordinate current at the time of the call, so TexCoord2
            // has to come first.
            eng::GL::TexCoord2(uv[i][0], uv[i][1]);
            eng::GL::Vertex3(xy[i][0], xy[i][1], 0);
        }
        eng::GL::End();
        eng::GL::PopMatrix();
    }
};

TEST_F(SceneRender, GLQuadsSampleThePassTextureTintedByItsColour) {
    eng::Camera* cam = pixelCamera();
    auto* drawer = cam->gameObject()->AddComponent<GlyphDrawer>();
    drawer->material = eng::makeObject<eng::Material>();
    auto tex = eng::Texture2D::Create(2, 2);
    tex->setFilterMode(eng::FilterMode::Point);
    tex->SetPixel32(0, 0, {255, 255, 255, 255});
    tex->SetPixel32(1, 0, {255, 255, 255, 0});
    tex->SetPixel32(0, 1, {100, 200, 50, 255});
    tex->SetPixel32(1, 1, {255, 255, 255, 128});
    tex->Apply();
    drawer->material->setMainTexture(tex);
    // The pass multiplies texels by this colour, which removes red: {100, 200, 50} becomes {0,
    // 200, 50}.
    drawer->material->SetColor("_Color", {0, 1, 1, 1});
    eng::World::current().frame(0.0f);
    const FrameBuffer& fb = eng::Screen::frameBuffer();
    const Color32 blue{0, 0, 255, 255};
    // The 2 x 2 texture covers pixels 4 to 7, two per texel. Pixel 5 has u = (5.5 - 4) / 4 =
    // 0.375, the first texel; pixel 7 has 0.875, the second.
    EXPECT_EQ(fb.pixel(5, 5), (Color32{0, 255, 255, 255}));
    // This texel has alpha 0, so its white must leave the background unchanged.
    EXPECT_EQ(fb.pixel(7, 5), blue);
    EXPECT_EQ(fb.pixel(5, 7), (Color32{0, 200, 50, 255}));
    EXPECT_EQ(fb.pixel(7, 7), blendRef({0, 255, 255, 128}, blue));
    // Just past the upper right corner and just before the lower left one: the quad's end at 8 is
    // exclusive.
    EXPECT_EQ(fb.pixel(8, 8), blue);
    EXPECT_EQ(fb.pixel(3, 3), blue);
}

TEST_F(SceneRender, GLOutsideACameraRenderIsDroppedWithALogLine) {
    testing_support::LogCapture log;
    // No frame is running, so there is no target to draw to; the calls must be dropped with a
    // message instead of failing.
    eng::GL::Begin(eng::GL::QUADS);
    eng::GL::Vertex3(0, 0, 0);
    eng::GL::Vertex3(0, 1, 0);
    eng::GL::Vertex3(1, 1, 0);
    eng::GL::Vertex3(1, 0, 0);
    eng::GL::End();
    // End has already closed the batch, so this vertex causes the second, separate message.
    eng::GL::Vertex3(0, 0, 0);
    EXPECT_TRUE(log.contains("outside a camera render"));
    EXPECT_TRUE(log.contains("outside Begin"));
}

}  // namespace
