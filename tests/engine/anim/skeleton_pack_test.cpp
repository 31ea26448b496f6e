/*
 * Loads skeleton data from packed bundles and from loose texts, and checks that the animations and
 * skins callers play are there. A parameter row names a bundle, an asset and the names it must
 * hold; the shared setup resets the world and registers the loaders before the bundle root is set.
 * The second test skips bundles and builds by hand: image bytes give a texture, the texture and
 * atlas text give an atlas, and the atlas and JSON give the skeleton data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/anim_module.h"
#include "engine/anim/skeleton_graphic.h"
#include "engine/assets/asset_bundle.h"
#include "engine/core/world.h"
#include "engine/render/render_pipeline.h"
#include "support/log_capture.h"

namespace {

struct PackAnimation {
    const char* bundle;
    // Also the suffix of the test's name, so it has to be unique among the rows and hold just
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> animations;
    std::vector<std::string> skins;
};

class SkeletonPack : public ::testing::TestWithParam<PackAnimation> {
protected:
    void SetUp() override {
        eng::World::reset();
        eng::registerAnimComponents();
        eng::registerAnimAssetLoaders();
        eng::registerRenderAssetLoaders();
        eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
    }
};

// The pack's animations load with the runtime and hold the animations and skins their pages play.
TEST_P(SkeletonPack, LoadsWithItsAnimationsAndSkins) {
    const PackAnimation& p = GetParam();
    // Opened before the bundle loads, so a line logged at any step from loading to skin switching
    // fails the test at the end.
    testing_support::LogCapture log;
    auto bundle = eng::AssetBundle::LoadFromKeyPath(p.bundle);
    ASSERT_TRUE(bundle);
    auto asset = bundle->LoadAsset<eng::SkeletonDataAsset>(p.name);
    ASSERT_TRUE(asset);
    auto data = asset->GetSkeletonData();
    for (const std::string& a : p.animations) {
        const eng::skel::Animation* anim = data->findAnimation(a);
        ASSERT_TRUE(anim) << a;
        EXPECT_GT(anim->duration, 0.0f) << a;
    }
    for (const std::string& s : p.skins) EXPECT_TRUE(data->findSkin(s)) << s;
    eng::skel::Skeleton sk(data);
    for (const std::string& s : p.skins) {
        ASSERT_TRUE(sk.SetSkin(s));
        // With a skin set, a slot left without an attachment would be a hole in the drawn figure.
        for (const eng::skel::Slot& slot : sk.slots()) EXPECT_TRUE(slot.attachment) << s << " " << slot.data->name;
    }
    // The streamed front() runs only when the check fails, when there is at least one line to
    // show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    bundle->Unload(true);
}

INSTANTIATE_TEST_SUITE_P(
    Pack, SkeletonPack,
    ::testing::Values(PackAnimation{"multi/ugui_home", "tab_highlight", {"animation", "animation2", "animation3"}, {}},
                      PackAnimation{"multi/ugui_daily", "daily_ok", {"animation", "idle2"}, {}},
                      PackAnimation{"multi/ugui_daily", "paint_pot", {"animation"}, {"pifu", "pifu2"}},
                      PackAnimation{"multi/ugui_tutorial", "guide_hand", {"click"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The promotion sample reads the way a downloaded promoted game's folder is read: texts and PNG bytes, scale 0.01,
// the page texture with clamped edges, the "Promlet" shader.
TEST(SkeletonPromotionSample, BuildsFromTheFolderTexts) {
    std::filesystem::path dir = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "promotion" / "Jelly Hop";
    std::string png = readAll(dir / "jellyhop.png");
    auto tex = eng::Texture2D::FromImageBytes({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, "jellyhop");
    ASSERT_TRUE(tex);
    tex->setWrapMode(eng::WrapMode::Clamp);
    auto atlas = eng::SkeletonAtlasAsset::CreateRuntimeInstance(readAll(dir / "jellyhop.atlas"), {tex}, "Promlet");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->PrimaryMaterial()->shader(), "Promlet");
    EXPECT_EQ(atlas->PrimaryMaterial()->mainTexture(), tex);
    auto data = eng::SkeletonDataAsset::CreateRuntimeInstance(readAll(dir / "jellyhop.json"), atlas, 0.01f);
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->GetSkeletonData()->findAnimation("animation"));
    // bones[1] is the first bone after the root. At 0.01 a setup y of 50 pixels becomes 0.5;
    // unscaled it would break the bound.
    EXPECT_LT(data->GetSkeletonData()->bones[1].y, 1.0f);  // pixels read as hundredths
}

}  // namespace
