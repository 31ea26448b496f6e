/*
 * Follows a request from the privacy web page through the game: a delete action erases the save
 * folder's contents and the preferences, asks for a new analytics id and quits a little later,
 * while a mail action only opens a mail link. The main danger covered is a save, pending or late,
 * that writes the player's file back after the erase. The last test calls the erase directly, to
 * check which folders it accepts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/platform.h"
#include "game/frame/Global.h"
#include "game/home/ThreadLoadManager.h"
#include "game/secondary/UGUI_Set.h"
#include "game/frame/GameBoot.h"
#include "game/state/PlayerData.h"
#include "pages_fixture.h"

namespace {

using services_test::ServicePagesTest;
namespace fs = std::filesystem;

class DeleteDataTest : public ServicePagesTest {
protected:
    void OpenSettings() {
        // The home is locked before the settings open over it. Settle then lets the entry finish,
        // so that the next tap is not lost on a page still entering.
        pages().GetUI<UIBase>("UGUI_Home")->Lock();
        pages().OpenUI<UGUI_Set>("UGUI_Set", false, nullptr, 1.0f, true);
        Settle();
    }
};

TEST_F(DeleteDataTest, TheWebPageErasesEverythingAndNothingIsWrittenBack) {
    // The number at the end is counted up as a number, not as a character: 9 becomes 10.
    profile.distinctId = "abc_delete9";
    // The player taps "delete my data" on the privacy page half a second after it opens.
    profile.privacyWebActions = {"DeletePlayerData?confirm"};
    BootGame();
    PlayerData* pd = PlayerData::m_Instance();
    // A file must really exist first, or its absence after the erase would prove nothing.
    pd->SaveData();
    FinishPendingSaves();
    ASSERT_TRUE(fs::exists(PlayerFile()));
    // A key the game does not know shows that the preferences are cleared whole, not name by name.
    eng::Preferences::shared().setInt("keep", 1);

    OpenSettings();
    Tap(At("UGUI_Set", "board/grid/privacy"));
    // A save asked for while the page is open is still pending when the erase runs.
    ASSERT_TRUE(Until([&] {
        pd->SaveData();
        return Calls("crAlDt") > 0;
    }, 2.0f));
    EXPECT_FALSE(fs::exists(PlayerFile()));
    EXPECT_FALSE(ThreadLoadManager::m_Instance()->IsLoadThreadAlive()) << "the thumbnail reads stopped first";
    EXPECT_FALSE(eng::Preferences::shared().hasKey("keep"));
    // The profile keeps its old id. The new one appears only as the argument of the stTGDID call,
    // so it is looked for in the log below.
    EXPECT_EQ(eng::NativeDevice::shared().profile().distinctId, "abc_delete9");
    auto ids = eng::NativeDevice::shared().callLog();
    std::string renamed;
    for (const auto& c : ids)
        if (c.method == "stTGDID") renamed = std::get<std::string>(c.args[0]);
    EXPECT_EQ(renamed, "abc_delete10");

    // Saves after the erase, the auto-save and the focus loss at quit write nothing.
    pd->SaveData();
    EXPECT_FALSE(eng::World::current().quitRequested()) << "the app quits 0.6 s later";
    // Just past the 0.6 s delay, so the quit must have been asked for by now.
    Seconds(0.7f);
    EXPECT_TRUE(eng::World::current().quitRequested());
    eng::World::current().applicationFocus(false);
    // Waits for queued writes, so that a save started by the focus loss would already be on disk
    // when the file is looked for.
    FinishPendingSaves();
    EXPECT_FALSE(fs::exists(PlayerFile()));
    EXPECT_TRUE(fs::exists(eng::DataFolders::internal())) << "the folder itself stays";
}

TEST_F(DeleteDataTest, AnIdThatCannotBeRenamedStillQuits) {
    // "X" is no number to count up. The rename is skipped, so no stTGDID call is made, but the
    // erase and the quit still go ahead.
    profile.distinctId = "abc_deleteX";
    BootGame();
    OpenSettings();
    // Sent without a "?" part, unlike the action in the test above, and it must work the same.
    ASSERT_TRUE(eng::NativeDevice::shared().sendWebAction("DeletePlayerData"));
    Frames(1);
    EXPECT_EQ(Calls("crAlDt"), 1u);
    EXPECT_EQ(Calls("stTGDID"), 0u);
    Seconds(0.7f);
    EXPECT_TRUE(eng::World::current().quitRequested());
}

TEST_F(DeleteDataTest, TheFeedbackMailOfThePrivacyPage) {
    profile.versionName = "7.1.2";
    BootGame();
    OpenSettings();
    ASSERT_TRUE(eng::NativeDevice::shared().sendWebAction("OpenEmail?"));
    Frames(1);
    auto opened = eng::UrlOpener::opened();
    ASSERT_FALSE(opened.empty());
    // rfind from 0 checks only how the link begins, so a mail body may follow the subject. The
    // version comes from the profile set above.
    EXPECT_EQ(opened.back().rfind("mailto:privacy@dudiruz.example?subject=Mervale_Android_7.1.2_PrivacyFeedBack", 0), 0u)
        << opened.back();
    EXPECT_FALSE(eng::World::current().quitRequested());
}

TEST(DataErase, RefusesARelativeDataFolder) {
    const std::string kept = PlayerData::dataInPath;
    // dataInPath is shared by the whole program, so the old value is kept and put back at the end.
    PlayerData::dataInPath = "relative/internal";
    testing_support::TempDir cwd;
    fs::create_directories(cwd.path() / "relative" / "internal");
    std::ofstream(cwd.path() / "relative" / "internal" / "x.txt") << "x";
    const fs::path before = fs::current_path();
    // From here the relative path leads to a real folder with a file in it. The file's survival
    // therefore shows a refusal, not a path that was simply not found.
    fs::current_path(cwd.path());
    PlayerData::m_Instance()->DeleteAllData();
    EXPECT_TRUE(fs::exists(cwd.path() / "relative" / "internal" / "x.txt"));
    // Leaves the temporary folder before it goes out of scope. The check above is an EXPECT, so
    // the working folder and dataInPath are restored even when it fails.
    fs::current_path(before);
    PlayerData::dataInPath = kept;
}

}  // namespace
