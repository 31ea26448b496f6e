/*
 * Drives the shared bundle loader against small zip files and checks what stays open. A test
 * normally writes a manifest and its bundles, then initialises the loader, then loads, looks up
 * and releases by short name or key path. That order matters, because initialising without a
 * manifest reports failure. Results are read from the loader's own table, where reference counts
 * and locks decide when a bundle closes, and from the captured log.
 */
#include <gtest/gtest.h>

#include "bundles_fixture.h"
#include "engine/assets/text_asset.h"
#include "engine/core/core.h"
#include "game/frame/ABManagerDepend.h"
#include "support/log_capture.h"

namespace {

using bundles_test::BundleFolder;

// A template component whose text comes from another bundle: it resolves only when that bundle is
// open before the template is loaded.
struct DependencyProbe : eng::Component {
    std::shared_ptr<eng::TextAsset> text;
};

class BundleLoaderTest : public ::testing::Test {
protected:
    // Ties the type name and the "text" key of a prefab's JSON to the struct, so that the template
    // in the dependency chain test can be built.
    void SetUp() override {
        eng::ComponentRegistry::add<DependencyProbe>("DependencyProbe").field("text", &DependencyProbe::text);
    }
    // The manifest must be written before this. A failed check does not stop the test; the loader
    // is returned anyway.
    ABManagerDepend* Init() {
        ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
        EXPECT_TRUE(ab->Init({}));
        return ab;
    }
    // Gives -1 for a key with no entry, which keeps "unloaded" apart from an entry that its lock
    // holds open at count 0.
    int Count(const std::string& key) {
        auto* ab = Single<ABManagerDepend>::m_Instance();
        auto it = ab->mABDictionary.find(key);
        return it == ab->mABDictionary.end() ? -1 : it->second->refCount;
    }
    BundleFolder folder;
};

TEST_F(BundleLoaderTest, SharedDependencyIsCountedOncePerUserAndUnloadedWithTheLast) {
    folder.Manifest({{"single/a", {"single/c"}}, {"single/b", {"single/c"}}, {"single/c", {}}});
    folder.Bundle("single/a", {{"a.txt", "a"}});
    folder.Bundle("single/b", {{"b.txt", "b"}});
    folder.Bundle("single/c", {{"c.txt", "c"}});
    ABManagerDepend* ab = Init();

    // The first flag picks the prefix of the key path: false gives "single/", true gives "multi/".
    EXPECT_EQ(ab->LoadAssetBundle("a", false, false), "single/a");
    ab->LoadAssetBundle("a", false, false);
    ab->LoadAssetBundle("b", false, false);
    EXPECT_EQ(Count("single/a"), 2);
    // Each load of a user counts its dependency too: two of a plus one of b.
    EXPECT_EQ(Count("single/c"), 3);

    // The result tells whether the bundle was unloaded: a goes from 2 to 1 and gives false, then
    // to 0 and gives true. Each call also takes one from c, 3 to 2 to 1.
    EXPECT_FALSE(ab->Realease("a", false, true));
    EXPECT_EQ(Count("single/a"), 1);
    EXPECT_TRUE(ab->Realease("a", false, true));
    EXPECT_EQ(Count("single/a"), -1);
    EXPECT_EQ(Count("single/c"), 1) << "b still holds c";
    EXPECT_TRUE(ab->RealeaseByKeyPath("single/b", true));
    EXPECT_EQ(ab->AssetBundleNum(), 0);
    EXPECT_EQ(eng::AssetBundle::FindLoaded("single/c"), nullptr);
    EXPECT_FALSE(ab->Realease("b", false, true)) << "releasing what is not loaded changes nothing";

    // Unloaded bundles load again from their files with a fresh count.
    ab->LoadAssetBundleWithKeyPath("single/a", false);
    EXPECT_EQ(Count("single/a"), 1);
    EXPECT_EQ(Count("single/c"), 1);
    ASSERT_TRUE(ab->GetResource<eng::TextAsset>("single/c", "c"));
}

TEST_F(BundleLoaderTest, DependenciesOpenBeforeTheirUsersAndOneReleaseUnloadsTheChain) {
    // a depends on b then c; b itself depends on c, and b's template refers to c's text.
    folder.Manifest({{"single/a", {"single/b", "single/c"}}, {"single/b", {"single/c"}}, {"single/c", {}}});
    folder.Bundle("single/a", {{"a.txt", "a"}});
    folder.Bundle("single/b", {{"Probe.prefab.json", R"({"name": "Probe", "components": [
        {"type": "DependencyProbe", "text": {"bundle": "single/c", "asset": "shared"}}]})"}});
    folder.Bundle("single/c", {{"shared.txt", "from c"}});
    ABManagerDepend* ab = Init();

    ab->LoadAssetBundle("a", false, false);
    EXPECT_EQ(Count("single/a"), 1);
    EXPECT_EQ(Count("single/b"), 1);
    // Both a and b list c, yet it counts 1: opening b as a dependency does not count b's own list
    // again. One release of a can therefore close all three.
    EXPECT_EQ(Count("single/c"), 1);
    auto probe = ab->GetResource<eng::GameObject>("b", "Probe", false);
    ASSERT_TRUE(probe);
    auto* p = probe->GetComponent<DependencyProbe>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->text) << "c was open before b's assets loaded";
    EXPECT_EQ(p->text->text(), "from c");

    EXPECT_TRUE(ab->Realease("a", false, true));
    EXPECT_EQ(ab->AssetBundleNum(), 0);
}

TEST_F(BundleLoaderTest, LocksKeepBundlesOpenUntilAForcedRelease) {
    folder.Manifest({{"single/a", {"single/c"}}, {"single/c", {}}});
    folder.Bundle("single/a", {{"a.txt", "a"}});
    folder.Bundle("single/c", {{"c.txt", "c"}});
    ABManagerDepend* ab = Init();

    ab->LoadAssetBundle("a", false, true);
    EXPECT_TRUE(ab->mABDictionary.at("single/c")->isLock) << "a locked load locks the dependencies it opens";
    // False because the lock keeps the entry: both counts fall to 0, yet the assets can still be
    // looked up.
    EXPECT_FALSE(ab->Realease("a", false, true));
    EXPECT_EQ(Count("single/a"), 0);
    EXPECT_EQ(Count("single/c"), 0);
    ASSERT_TRUE(ab->GetResource<eng::TextAsset>("single/a", "a"));

    ab->ForceRealease("a", false, true);
    EXPECT_EQ(ab->AssetBundleNum(), 0);

    // A dependency unloaded by force is not reopened by another load of its still-open user.
    ab->LoadAssetBundle("a", false, false);
    ab->SetLock("single/a", true);
    ab->ForceRealeaseByKeyPath("single/c", true);
    EXPECT_EQ(Count("single/c"), -1);
    // Only the count of a moves, from 1 to 2. The false passed for the lock does not clear the
    // lock set above.
    ab->LoadAssetBundle("a", false, false);
    EXPECT_EQ(Count("single/a"), 2);
    EXPECT_EQ(Count("single/c"), -1);
    EXPECT_TRUE(ab->mABDictionary.at("single/a")->isLock) << "forcing c did not touch a's lock";
}

TEST_F(BundleLoaderTest, LookupsAreTypedAndDuplicateNamesGetTheSuffix) {
    folder.Manifest({{"multi/page", {}}});
    // Files load in name order: the .bytes comes first and keeps the plain name; the .vox has no key left.
    folder.Bundle(
        "multi/page",
        {{"Page.prefab.json", R"({"name": "Page"})"}, {"x.txt", "second"}, {"x.bytes", "first"}, {"x.vox", "third"}});
    ABManagerDepend* ab = Init();
    ab->LoadAssetBundle("page", true, false);

    auto first = ab->GetResource<eng::TextAsset>("multi/page", "x");
    auto second = ab->GetResource<eng::TextAsset>("page", "x_s", true);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->text(), "first");
    EXPECT_EQ(second->text(), "second");
    // Four files give three entries, Page, x and x_s; the .vox finds both x names taken.
    EXPECT_EQ(ab->mABDictionary.at("multi/page")->mResourcesList.size(), 3u);

    EXPECT_TRUE(ab->GetResource<eng::GameObject>("multi/page", "Page"));
    EXPECT_FALSE(ab->GetResource<eng::TextAsset>("multi/page", "Page")) << "a template is not a text";
    EXPECT_FALSE(ab->GetResource<eng::GameObject>("multi/page", "x"));
    EXPECT_FALSE(ab->GetResource<eng::TextAsset>("multi/page", "missing"));
    EXPECT_FALSE(ab->GetResource<eng::TextAsset>("page", "x", false)) << "single/page is not loaded";
}

TEST_F(BundleLoaderTest, ReleasingWithOrWithoutTheInstancesDecidesWhetherTakenAssetsLive) {
    folder.Manifest({{"single/t", {}}});
    folder.Bundle("single/t", {{"t.txt", "kept"}});
    ABManagerDepend* ab = Init();

    ab->LoadAssetBundle("t", false, false);
    // The Ref does not keep the asset alive, and the shared pointer from the lookup ends with this
    // statement, so the release can destroy it.
    eng::Ref<eng::TextAsset> destroyed(ab->GetResource<eng::TextAsset>("single/t", "t").get());
    ASSERT_TRUE(destroyed);
    EXPECT_TRUE(ab->Realease("t", false, true));
    EXPECT_FALSE(destroyed) << "released with its instances";

    ab->LoadAssetBundle("t", false, false);
    auto held = ab->GetResource<eng::TextAsset>("single/t", "t");
    // False for the last flag closes the bundle but spares the asset that held still owns.
    EXPECT_TRUE(ab->Realease("t", false, false));
    eng::Ref<eng::TextAsset> kept(held.get());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text(), "kept");
    EXPECT_FALSE(ab->GetResource<eng::TextAsset>("single/t", "t")) << "the lookup needs the bundle loaded";
}

TEST_F(BundleLoaderTest, MissingFilesAreLoggedAndLeaveNoEntry) {
    folder.Manifest({{"single/a", {"single/gone"}}, {"single/gone", {}}});
    folder.Bundle("single/a", {{"a.txt", "a"}});
    ABManagerDepend* ab = Init();
    testing_support::LogCapture log;

    // The key path comes back even though the load failed, so the result is no test of success.
    EXPECT_EQ(ab->LoadAssetBundle("none", false, false), "single/none");
    EXPECT_TRUE(log.contains("Load single/none(AssetBundle) Failed"));
    EXPECT_FALSE(ab->GetResource<eng::TextAsset>("single/none", "x"));
    EXPECT_FALSE(ab->RealeaseByKeyPath("single/none", true));

    ab->LoadAssetBundleWithKeyPath("multi/none", false);
    // Loads by key path and of dependencies log a space before the bracket; the load by short name
    // above does not.
    EXPECT_TRUE(log.contains("Load multi/none (AssetBundle) Failed"));

    ab->LoadAssetBundle("a", false, false);
    EXPECT_TRUE(log.contains("Load single/gone (AssetBundle) Failed"));
    // A dependency that fails to open does not stop its user from loading.
    EXPECT_EQ(Count("single/a"), 1);
    EXPECT_EQ(ab->AssetBundleNum(), 1);
}

TEST_F(BundleLoaderTest, WithoutAManifestInitFailsButPlainBundlesStillLoad) {
    folder.Bundle("single/t", {{"t.txt", "t"}});
    testing_support::LogCapture log;
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    // Called directly because the helper expects success. The loader still counts as initialised
    // after this failure, and a bundle loads without dependency data.
    EXPECT_FALSE(ab->Init({}));
    EXPECT_TRUE(ab->CheckIsInit());
    EXPECT_TRUE(log.contains("StreamingAssets"));
    ab->LoadAssetBundle("t", false, false);
    EXPECT_TRUE(ab->GetResource<eng::TextAsset>("single/t", "t"));
}

}  // namespace
