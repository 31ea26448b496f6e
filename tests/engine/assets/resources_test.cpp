// The built-in resources folder: loading by path, refused paths, the cache and its release.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "support/temp_dir.h"

namespace {

// Every test gets a new fixture object, and with it its own folder, while the root and the cache
// of Resources are static and outlive the test.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("Text/hello.txt", "hi");
        write("Text/Deep/more.txt", "deeper");
        write("top.txt", "root file");
        eng::Resources::setRoot(dir.path().string());
    }
    // Without the reset, the next test could still be served assets cached from this folder.
    void TearDown() override { eng::Resources::reset(); }
    void write(const std::string& rel, const std::string& text) {
        const auto p = dir.path() / rel;
        // An ofstream creates no directories, so "Text/Deep" has to exist before more.txt is
        // opened.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    testing_support::TempDir dir;
};

TEST_F(ResourcesTest, LoadsByPathAndCachesWhatItFound) {
    auto hello = eng::Resources::load<eng::TextAsset>("Text/hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->text(), "hi");
    // This compares pointers, so the second load must return the same object and not just equal
    // text.
    EXPECT_EQ(eng::Resources::load<eng::TextAsset>("Text/hello"), hello);
    ASSERT_TRUE(eng::Resources::load<eng::TextAsset>("Text/Deep/more"));
    EXPECT_EQ(eng::Resources::load<eng::TextAsset>("Text/Deep/more")->text(), "deeper");
    ASSERT_TRUE(eng::Resources::load<eng::TextAsset>("top"));
    EXPECT_FALSE(eng::Resources::load<eng::TextAsset>("Text/none"));
    EXPECT_FALSE(eng::Resources::load<eng::TextAsset>("Nowhere/none"));
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheFolderAreRefused) {
    // The file really exists beside the root, so "../outside" is refused for its form and not for
    // want of a file.
    write("../outside.txt", "secret");
    for (const char* path : {"../outside", "/etc/passwd", "Text/../top", "Text//hello", "./top", "Text\\hello", ""})
        EXPECT_FALSE(eng::Resources::load<eng::TextAsset>(path)) << path;
}

TEST_F(ResourcesTest, ReleasingKeepsWhatSomeoneHoldsAndDropsTheRest) {
    auto held = eng::Resources::load<eng::TextAsset>("Text/hello");
    // The returned pointer dies with this statement, which leaves the cache as the only possible
    // owner.
    std::weak_ptr<eng::TextAsset> dropped = eng::Resources::load<eng::TextAsset>("top");
    eng::Resources::unloadUnused();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(eng::Resources::load<eng::TextAsset>("Text/hello"), held) << "a held asset stays cached";

    // Since held keeps the old object alive, the newly read one cannot land at the same address.
    eng::Resources::unload(held);
    auto again = eng::Resources::load<eng::TextAsset>("Text/hello");
    ASSERT_TRUE(again);
    EXPECT_NE(again, held) << "a forgotten asset is read anew";
}

}  // namespace
