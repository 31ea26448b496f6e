#include <gtest/gtest.h>

#include "engine/anim/anim_module.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/assets/asset_bundle.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/ui_fixture.h"
#include "skeleton_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace {

using eng::Color32;

std::shared_ptr<eng::SkeletonDataAsset> fixtureAsset() {
    auto atlas = eng::SkeletonAtlasAsset::CreateRuntimeInstance(skeltest::kAtlas, {skeltest::pageTexture()}, "Promlet");
    if (!atlas) return nullptr;
    return eng::SkeletonDataAsset::CreateRuntimeInstance(skeltest::kSkeleton, atlas, 0.01f);
}

// A 100 x 100 screen drawn 1:1, cleared to black, with the fixture's origin at (20, 50).
class SkeletonDraw : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::registerAnimComponents();
        eng::Screen::setSize(100, 100);
        canvasObject->GetComponent<eng::CanvasScaler>()->uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
        fb.resize(100, 100, false);
        holder = box("anim", nullptr, {20, 50, 40, 20});
        graphic = holder->AddComponent<eng::SkeletonGraphic>();
        graphic->skeletonDataAsset = fixtureAsset();
        ASSERT_TRUE(graphic->skeletonDataAsset);
    }
    void draw() {
        fb.clear({0, 0, 0, 255});
        eng::RenderContext ctx{fb, nullptr, true, eng::Rect{0, 0, 100, 100}, eng::Mat4::identity()};
        eng::UiRenderer::drawOverlay(ctx);
    }
    static void fill(eng::FrameBuffer& f, int x0, int y0, int x1, int y1, Color32 c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) f.setPixel(x, y, c);
    }
    // A pixel's colour; what blending leaves in the target's alpha does not show on screen.
    Color32 rgb(int x, int y) const {
        Color32 c = fb.pixel(x, y);
        c.a = 255;
        return c;
    }
    // Pixels that differ from `expected`, with the first one named.
    int differences(const eng::FrameBuffer& expected, std::string* first) const {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (!(fb.pixel(x, y) == expected.pixel(x, y))) {
                    if (n++ == 0 && first) *first = std::to_string(x) + "," + std::to_string(y);
                }
        return n;
    }
    eng::FrameBuffer fb;
    eng::GameObject* holder = nullptr;
    eng::SkeletonGraphic* graphic = nullptr;
};

TEST_F(SkeletonDraw, SetupPoseFrameMatchesTheExpectedImage) {
    graphic->Initialize(false);
    ASSERT_TRUE(graphic->IsValid());
    draw();
    eng::FrameBuffer expected;
    expected.resize(100, 100, false);
    expected.clear({0, 0, 0, 255});
    fill(expected, 16, 46, 24, 54, {255, 0, 0, 255});  // body: 8 x 8 about the root
    fill(expected, 30, 46, 50, 54, {0, 255, 0, 255});  // arm: 20 x 8, 10 past its bone
    fill(expected, 46, 46, 54, 54, {0, 0, 255, 255});  // hand, drawn over the arm
    std::string first;
    EXPECT_EQ(differences(expected, &first), 0) << "first at " << first;
}

TEST_F(SkeletonDraw, PosedFrameWithSkinColourAndGroupAlpha) {
    graphic->initialSkinName = "alt";
    graphic->startingAnimation = "swing";
    graphic->Initialize(true);
    graphic->Update(1.0f);  // arm turned up, root moved to x 10, arm red and half transparent, hand hidden
    holder->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
    draw();
    // The alt skin's white body about the moved root (30, 50), at half alpha.
    EXPECT_EQ(rgb(30, 50), Color32(128, 128, 128, 255));
    EXPECT_EQ(rgb(25, 50), Color32(0, 0, 0, 255));
    // The arm's bone at (40, 50) points up: its attachment spans 50..70 upwards, 8 wide, green tinted yellow
    // (no change) at a quarter alpha.
    EXPECT_EQ(rgb(40, 65), Color32(0, 64, 0, 255));
    EXPECT_EQ(rgb(40, 45), Color32(0, 0, 0, 255));
    EXPECT_EQ(rgb(40, 72), Color32(0, 0, 0, 255));  // the hand at the arm's end is hidden
}

TEST_F(SkeletonDraw, AlphaOfTheGraphicAndMasking) {
    graphic->Initialize(false);
    eng::Color c = graphic->color();
    c.a = 0.5f;
    graphic->setColor(c);
    draw();
    Color32 red = fb.pixel(20, 50);
    EXPECT_NEAR(red.r, 128, 1);
    // A mask around the body only clips the arm and hand.
    graphic->setColor(eng::Color::white());
    auto* mask = box("mask", nullptr, {10, 40, 20, 20});
    mask->AddComponent<eng::RectMask2D>();
    holder->SetParent(mask, true);
    draw();
    EXPECT_EQ(fb.pixel(20, 50), Color32(255, 0, 0, 255));
    EXPECT_EQ(fb.pixel(40, 50), Color32(0, 0, 0, 255));
}

TEST_F(SkeletonDraw, AdvancesEveryFrameByTimeScaleAndFreezes) {
    graphic->startingAnimation = "swing";
    graphic->startingLoop = true;
    graphic->timeScale = 1.5f;
    graphic->Initialize(true);
    auto entry = graphic->AnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_NEAR(entry->trackTime, 6 * 1.5f / 60.0f, 1e-4f);
    graphic->freeze = true;
    frame();
    EXPECT_NEAR(entry->trackTime, 6 * 1.5f / 60.0f, 1e-4f);
}

TEST_F(SkeletonDraw, MissingDataDrawsNothing) {
    testing_support::LogCapture log;
    graphic->skeletonDataAsset = nullptr;
    graphic->Initialize(true);
    EXPECT_FALSE(graphic->IsValid());
    EXPECT_EQ(graphic->AnimationState(), nullptr);
    graphic->Update(0.1f);
    draw();
    EXPECT_EQ(fb.pixel(20, 50), Color32(0, 0, 0, 255));
    EXPECT_TRUE(log.contains("no skeleton data"));
    EXPECT_EQ(eng::SkeletonDataAsset::CreateRuntimeInstance("{", nullptr, 0.01f), nullptr);
}

// A weighted mesh follows the bones that hold its vertices: the top edge's bone moves up and the mesh stretches.
TEST_F(SkeletonDraw, WeightedMeshFollowsItsBones) {
    std::string json = R"({
      "bones": [{"name": "root"}, {"name": "top", "parent": "root"}],
      "slots": [{"name": "skin", "bone": "root", "attachment": "red"}],
      "skins": [{"name": "default", "attachments": {"skin": {"red": {"type": "mesh", "width": 8, "height": 8,
        "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 0, 2, 3],
        "vertices": [1, 0, -4, -4, 1, 1, 0, 4, -4, 1, 2, 1, 4, 4, 0.5, 0, 4, 4, 0.5, 1, 1, -4, 4, 1]}}}}],
      "animations": {"grow": {"bones": {"top": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 24}]}}}}
    })";
    auto atlas = eng::SkeletonAtlasAsset::CreateRuntimeInstance(skeltest::kAtlas, {skeltest::pageTexture()}, "");
    graphic->skeletonDataAsset = eng::SkeletonDataAsset::CreateRuntimeInstance(json, atlas, 0.01f);
    ASSERT_TRUE(graphic->skeletonDataAsset);
    graphic->startingAnimation = "grow";
    graphic->Initialize(true);
    draw();
    EXPECT_EQ(rgb(20, 52), Color32(255, 0, 0, 255));
    EXPECT_EQ(rgb(20, 56), Color32(0, 0, 0, 255));
    graphic->Update(1.0f);
    draw();
    // The third vertex is half held by the moved bone (12 up), the fourth fully (24 up).
    EXPECT_EQ(rgb(22, 58), Color32(255, 0, 0, 255));
    EXPECT_EQ(rgb(17, 75), Color32(255, 0, 0, 255));
    EXPECT_EQ(rgb(20, 45), Color32(0, 0, 0, 255));
    EXPECT_EQ(rgb(23, 75), Color32(0, 0, 0, 255));
}

TEST(SkeletonRegions, RotatedRegionCornersFollowThePage) {
    auto tex = skeltest::pageTexture();
    std::string error;
    auto atlas = eng::skel::Atlas::parse("fixture.png\nsize: 16,16\nturned\n  bounds: 0, 8, 8, 4\n  rotate: 90\n",
                                         [tex](const std::string&) { return tex; }, "", &error);
    ASSERT_TRUE(atlas) << error;
    auto d = eng::skel::SkeletonData::parse(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
        "skins": {"default": {"s": {"turned": {"width": 8, "height": 4}}}}})",
                                            *atlas, 1.0f, &error);
    ASSERT_TRUE(d) << error;
    const eng::skel::Attachment* a = d->defaultSkin()->find(0, "turned");
    ASSERT_TRUE(a);
    const eng::skel::AtlasRegion& r = *atlas->findRegion("turned");
    // Turned counter-clockwise in the page: the image's top-left lies at the block's bottom-left, its top-right at
    // the block's top-left.
    EXPECT_FLOAT_EQ(a->uvs[1].x, r.u);
    EXPECT_FLOAT_EQ(a->uvs[1].y, r.v);
    EXPECT_FLOAT_EQ(a->uvs[2].x, r.u);
    EXPECT_FLOAT_EQ(a->uvs[2].y, r.v2);
    EXPECT_FLOAT_EQ(a->uvs[0].x, r.u2);
    EXPECT_FLOAT_EQ(a->corners[0].x, -4.0f);
    EXPECT_FLOAT_EQ(a->corners[2].y, 2.0f);
}

// A bundle holding the skeleton, its atlas and page, and a template that plays it.
TEST(SkeletonBundle, LoadsFromBundleFilesAndTemplates) {
    eng::World::reset();
    eng::registerAnimComponents();
    eng::registerAnimAssetLoaders();
    eng::registerRenderAssetLoaders();
    testing_support::TempDir dir;
    eng::AssetBundle::setRoot(dir.path().string());
    std::vector<uint8_t> png = skeltest::pageTexture()->EncodeToPNG();
    testing_support::writeZip(
        dir.path() / "multi/page",
        {{"hero.skeleton.json", skeltest::kSkeleton},
         {"hero.atlas.txt", std::string(skeltest::kAtlas)},
         {"fixture.png", std::string(png.begin(), png.end())},
         {"broken.skeleton.json", "{"},
         {"broken.atlas.txt", std::string(skeltest::kAtlas)},
         {"Page.prefab.json", R"({"name": "Page", "components": [{"type": "RectTransform"},
            {"type": "SkeletonGraphic", "skeletonDataAsset": "hero", "initialSkinName": "alt",
             "startingAnimation": "swing", "startingLoop": true, "timeScale": 1.2, "color": "#ffffff80"}]})"}});
    testing_support::LogCapture log;
    auto bundle = eng::AssetBundle::LoadFromKeyPath("multi/page");
    ASSERT_TRUE(bundle);
    auto data = bundle->LoadAsset<eng::SkeletonDataAsset>("hero");
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->GetSkeletonData()->bones[1].x, 0.1f);  // read at scale 0.01
    ASSERT_TRUE(bundle->LoadAsset<eng::SkeletonAtlasAsset>("hero"));
    EXPECT_FALSE(bundle->LoadAsset<eng::SkeletonDataAsset>("broken"));
    EXPECT_TRUE(log.contains("broken.skeleton.json refused"));

    auto tmpl = bundle->LoadAsset<eng::GameObject>("Page");
    ASSERT_TRUE(tmpl);
    eng::GameObject* page = eng::GameObject::Instantiate(tmpl.get());
    auto* g = page->GetComponent<eng::SkeletonGraphic>();
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->IsValid());  // initialised when it woke up
    EXPECT_FLOAT_EQ(g->timeScale, 1.2f);
    EXPECT_NEAR(g->color().a, 128 / 255.0f, 1e-6f);
    ASSERT_TRUE(g->AnimationState()->GetCurrent(0));
    EXPECT_EQ(g->AnimationState()->GetCurrent(0)->animationName(), "swing");
    EXPECT_TRUE(g->AnimationState()->GetCurrent(0)->loop);
    EXPECT_EQ(g->Skeleton()->FindSlot("body")->attachment->path, "white");
    bundle->Unload(true);
}

}  // namespace
