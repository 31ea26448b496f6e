// The rotation over promoted games that are not installed, the rotation file, and the host's consent gate.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "game/promotion/Promlet.h"
#include "game/services/SDKManager.h"
#include "support/temp_dir.h"

namespace {

// Drives a Promlet by hand, with no sync. Load fills its game and skeleton lists, Steps advances
// one of the two rotations and collects the position after each move, and File reads back what the
// steps stored. Which games count as installed comes from the installed set, but Promlet keeps the
// flags it took until isInitIsInstallApp is cleared, so a test that changes the set midway must
// clear that too. The tests after the fixture's own check the parsing of stored positions and the
// consent check in SDKManager.
class RotationTest : public ::testing::Test {
protected:
    // n loaded games "g0".."g(n-1)" with packages "p0"...; the playable flag per game.
    void Load(int n, const std::vector<bool>& playable = {}) {
        promlet.rootPath = dir.path().string();
        for (int i = 0; i < n; ++i) {
            // Games past the end of the list get no page, so Load(3) alone makes three games
            // without one.
            const bool page = i < static_cast<int>(playable.size()) && playable[static_cast<std::size_t>(i)];
            promlet.listGame.push_back({{"name", "g " + std::to_string(i)},
                                        {"nameSmall", "s"},
                                        {"awaysShow", 1},
                                        {"packageName", "p" + std::to_string(i)},
                                        {"iosAppID", "i"},
                                        {"playable", page ? "index.html" : ""}});
            promlet.listSkeletonAssets.push_back({i, "s", "", "", {}, 1});
        }
        // The lambda reads the set at call time, so assigning installed after Load still counts
        // until the flags are taken.
        promlet.gameIsInstallApp = [this](const std::string& p) { return installed.count(p) ? 1 : 0; };
        promlet.isCanShow = true;
    }
    std::vector<int> Steps(int n, bool window = true) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            if (window) {
                promlet.RefreshNextWindowIndex();
                out.push_back(promlet.currentWindowIndex);
            } else {
                promlet.RefreshNextFullIndex();
                out.push_back(promlet.currentFullIndex);
            }
        }
        return out;
    }
    std::string File() const { return eng::Files::readText(dir.path() / "awaysshow.txt").value_or("<none>"); }

    // Declared before promlet, so the folder outlives the object whose rootPath names it.
    testing_support::TempDir dir;
    Promlet promlet;
    std::set<std::string> installed;
};

TEST_F(RotationTest, WindowSkipsInstalledGamesAndWraps) {
    struct Case {
        const char* label;
        std::set<std::string> installed;
        std::vector<int> steps;
    };
    // Each case starts at 0. With p1 installed, the step from 0 passes over 1 to 2, and the next
    // wraps to 0; with nothing left to show the position is -1.
    const Case cases[] = {
        {"none installed", {}, {1, 2, 0, 1}},
        {"the middle one installed", {"p1"}, {2, 0, 2, 0}},
        {"all installed", {"p0", "p1", "p2"}, {-1, -1}},
    };
    for (const Case& c : cases) {
        // Load appends, so both lists are emptied first or the games would pile up from case to
        // case.
        promlet.listGame.clear();
        promlet.listSkeletonAssets.clear();
        promlet.isInitIsInstallApp = false;
        installed = c.installed;
        Load(3);
        promlet.currentWindowIndex = 0;
        EXPECT_EQ(Steps(static_cast<int>(c.steps.size())), c.steps) << c.label;
    }
    EXPECT_EQ(File(), "-1,-1") << "the file starts with the window position";
}

TEST_F(RotationTest, InstalledFlagsAreTakenOncePerRun) {
    Load(2);
    // This first step moves from -1 to 0 and takes the flags, so the two later steps still give 1
    // and 0.
    Steps(1);
    installed = {"p0", "p1"};
    EXPECT_EQ(Steps(2), (std::vector<int>{1, 0})) << "a later install does not change this run";
}

TEST_F(RotationTest, StoredPositionBeyondTheListWrapsToTheStart) {
    Load(3);
    promlet.currentWindowIndex = 5;
    EXPECT_EQ(Steps(1), std::vector<int>{0});
    EXPECT_EQ(File(), "0,-1");
}

TEST_F(RotationTest, FullScreenTakesOnlyGamesWithAPlayablePage) {
    Load(3, {false, true, false});
    // Game 1 is the sole candidate, so the rotation comes back to it even when it is already
    // current.
    EXPECT_EQ(Steps(3, false), (std::vector<int>{1, 1, 1}));
    installed = {"p1"};
    promlet.isInitIsInstallApp = false;
    EXPECT_EQ(Steps(1, false), std::vector<int>{-1});
    EXPECT_FALSE(promlet.IsFullScreenCanShow()) << "no canvas, no show";
}

TEST_F(RotationTest, EmptyListsGiveNoPosition) {
    promlet.rootPath = dir.path().string();
    promlet.isCanShow = true;
    // A leftover position, so that -1 has to come from the step and not from the starting value.
    promlet.currentWindowIndex = 2;
    EXPECT_EQ(Steps(1), std::vector<int>{-1});
    EXPECT_EQ(promlet.GetCurrentGameName(true), "");
}

TEST_F(RotationTest, NamesForEventsUseUnderscores) {
    Load(2);
    promlet.currentWindowIndex = 1;
    EXPECT_EQ(promlet.GetCurrentGameName(true), "g_1");
    EXPECT_EQ(promlet.GetCurrentGameNameOrigin(1), "g 1");
    // The number 1 comes back as text; index 7, beyond the two games, gives an empty string.
    EXPECT_EQ(promlet.GetCurrentGameFiledStringValue(0, "awaysShow"), "1");
    EXPECT_EQ(promlet.GetCurrentGameFiledStringValue(7, "name"), "");
}

TEST(RotationFile, ParsesBothPositions) {
    struct Case {
        std::optional<std::string> text;
        int window, full;
    };
    // A part that is not a number or overflows an int gives 0, while a missing or negative one
    // gives -1.
    const Case cases[] = {
        {"5,x", 5, 0}, {"7", 7, -1}, {std::nullopt, -1, -1}, {"-5,3", -1, 3}, {"2,-1", 2, -1}, {"", -1, -1},
        {"x,y", 0, 0}, {"99999999999,1", 0, 1},
    };
    for (const Case& c : cases) {
        const auto [w, f] = Promlet::ParseAwaysShow(c.text);
        EXPECT_EQ(w, c.window) << c.text.value_or("<missing>");
        EXPECT_EQ(f, c.full) << c.text.value_or("<missing>");
    }
}

TEST(PromotionHost, NoWindowWithoutConsent) {
    Promlet& p = Promlet::GetInstance();
    // Set first so that consent alone decides the first check; the instance is shared, so the flag
    // stays set after this test.
    p.isCanShow = true;
    SDKManager sdk;
    EXPECT_FALSE(sdk.PromletCheck()) << "no consent yet";
    sdk.gdpr_accept = true;
    EXPECT_TRUE(sdk.PromletCheck());
    sdk.promletIsShowWindow = false;
    EXPECT_FALSE(sdk.PromletCheck());
}

}  // namespace
