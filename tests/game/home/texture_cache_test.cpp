// The resource texture cache over the shipped built-in resources.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/core.h"
#include "engine/runtime/runtime.h"
#include "game/home/TextureManager.h"

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    // The world is reset before the engine boots, so objects of an earlier test don't carry over,
    // and the cache is initialised last because it loads from the booted engine's resources.
    void SetUp() override {
        eng::World::reset();
        eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 270, 480});
        cache.Init({});
    }
    TextureManager cache;
};

TEST_F(TextureCacheTest, InitLoadsTheMainPageTexturesWithoutCountingAsInitialised) {
    EXPECT_FALSE(cache.CheckIsInit());
    auto t = cache.GetUITexture("CHALLENGES");
    ASSERT_TRUE(t);
    EXPECT_GT(t->width(), 0);
    EXPECT_TRUE(cache.GetUITexture("CHALLENGES-lock"));
    EXPECT_FALSE(cache.GetUITexture("never-loaded"));
}

TEST_F(TextureCacheTest, AMissIsNotCachedButAMissingPageTextureIs) {
    EXPECT_FALSE(cache.Get("nothing-here"));
    EXPECT_EQ(cache.mTextures.count("nothing-here"), 0u) << "the next Get tries again";

    // A page texture that can't be loaded still leaves an entry, one holding null: the key counts
    // as present while GetUITexture gives nothing. Removing it takes the key away too, and the
    // lookup stays a quiet null.
    cache.LoadUITexture(TextureManager::UIType::GameRun, "nothing-here");
    EXPECT_EQ(cache.mUITextures.count("nothing-here"), 1u);
    EXPECT_FALSE(cache.GetUITexture("nothing-here"));
    cache.RemoveUITexture("nothing-here");
    EXPECT_FALSE(cache.GetUITexture("nothing-here"));
    EXPECT_EQ(cache.mUITextures.count("nothing-here"), 0u);
}

TEST_F(TextureCacheTest, ClearEmptiesBothCaches) {
    cache.Clear();
    EXPECT_TRUE(cache.mUITextures.empty());
    EXPECT_TRUE(cache.mTextures.empty());
    // The same name that Init had loaded, so a cleared cache is shown to fill again by a direct
    // load, without another Init.
    cache.LoadUITexture(TextureManager::UIType::Main, "CHALLENGES");
    EXPECT_TRUE(cache.GetUITexture("CHALLENGES")) << "loads again after a clear";
}

}  // namespace
