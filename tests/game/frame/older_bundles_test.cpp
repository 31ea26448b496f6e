// The earlier bundle loader (by a chosen name, no manifest, no counts) and the flip-book agent on it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/core.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/ABManager.h"
#include "game/toolkit/SpriteAnimation.h"

namespace {

// Given without the "single/" prefix under which the engine lists the loaded bundle.
const char* const kSheet = "normalatlas/pub_common";

class OlderBundlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::EngineOptions options;
        // The content folder is the parent of the bundle folder, while the bundle root is the
        // bundle folder itself.
        options.contentDir = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
        eng::bootEngine(options);
        eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
        ASSERT_TRUE(ab()->Init({}));
    }
    // The manager is a singleton. A name left in it would make the next test's load return without
    // opening anything, so both names used here are released even if a test stopped early.
    void TearDown() override {
        for (const char* name : {"common", "again"}) ab()->Realease(name, false);
    }
    static ABManager* ab() { return Single<ABManager>::m_Instance(); }
    static eng::Image* NewImage(const char* name) {
        eng::GameObject* obj = eng::GameObject::Create(name);
        obj->AddComponent<eng::RectTransform>();
        return obj->AddComponent<eng::Image>();
    }
};

TEST_F(OlderBundlesTest, ABundleOpensOnceUnderItsNameAndOneReleaseUnloadsIt) {
    ab()->LoadAssetBundle(kSheet, "common", false);
    ASSERT_EQ(ab()->mABDictionary.count("common"), 1u);
    auto packet = ab()->mABDictionary.at("common");
    auto sprite = ab()->GetResource<eng::Sprite>("common", "btn_green");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(ab()->GetResource<eng::Texture2D>("common", "btn_green")) << "an asset of another type";
    EXPECT_FALSE(ab()->GetResource<eng::Sprite>("common", "no_such_sprite"));
    EXPECT_FALSE(ab()->GetResource<eng::Sprite>("elsewhere", "btn_green"));

    // Loading twice adds no count, so the single release below is enough to unload the bundle.
    ab()->LoadAssetBundle(kSheet, "common", false);
    EXPECT_EQ(ab()->mABDictionary.at("common"), packet) << "a stored name is not opened again";
    EXPECT_NE(eng::AssetBundle::FindLoaded("single/normalatlas/pub_common"), nullptr);

    ab()->Realease("common", false);
    EXPECT_TRUE(ab()->mABDictionary.empty());
    EXPECT_EQ(eng::AssetBundle::FindLoaded("single/normalatlas/pub_common"), nullptr) << "one release unloads";
    EXPECT_FALSE(ab()->GetResource<eng::Sprite>("common", "btn_green"));
    // Releasing a name that is already gone must do nothing; TearDown relies on this.
    ab()->Realease("common", false);

    ab()->LoadAssetBundle("no/such/bundle", "again", true);
    EXPECT_TRUE(ab()->mABDictionary.empty()) << "a failed load stores nothing";
}

TEST_F(OlderBundlesTest, TheAgentPutsEachNewFrameOnItsImageAndExtras) {
    ab()->LoadAssetBundle(kSheet, "common", false);
    eng::Image* host = NewImage("host");
    eng::Image* extra = NewImage("extra");
    ImageAnimationAgentForAssetBundle agent(host, "common");
    agent.AddExtraImage("e", extra);
    // The key "e" is taken, so this image is ignored and the first one goes on following the host.
    agent.AddExtraImage("e", NewImage("ignored"));
    // The two frames share a loop of 1.0, half each. The calls below reach 0, 0.1, 0.6 and 1.1,
    // which show green, green, blue and, after the wrap, green again.
    agent.AddMotion("flash", {"btn_green", "btn_blue"}, 1.0f, true);
    agent.ChangeMotion("flash");

    agent.Run(0.0f);
    EXPECT_EQ(agent.m_CurSpriteName, "btn_green");
    EXPECT_EQ(host->sprite(), ab()->GetResource<eng::Sprite>("common", "btn_green"));
    EXPECT_EQ(extra->sprite(), host->sprite());
    // Cleared by hand, so that putting the same frame again would be noticed.
    host->setSprite(nullptr);
    agent.Run(0.1f);
    EXPECT_EQ(host->sprite(), nullptr) << "an unchanged frame is not put again";
    agent.Run(0.5f);
    EXPECT_EQ(agent.m_CurSpriteName, "btn_blue");
    EXPECT_EQ(host->sprite(), ab()->GetResource<eng::Sprite>("common", "btn_blue"));
    EXPECT_EQ(extra->sprite(), host->sprite());

    // Removed while blue is showing, so the extra keeps blue when the host turns green.
    agent.RemovExtraImage("e");
    agent.Run(0.5f);
    EXPECT_EQ(host->sprite(), ab()->GetResource<eng::Sprite>("common", "btn_green"));
    EXPECT_EQ(extra->sprite(), ab()->GetResource<eng::Sprite>("common", "btn_blue")) << "removed extras stay";
}

}  // namespace
