// The rating dialog on the home page, the loading page of start-up and the no-network page, in the booted game.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/text.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Home.h"
#include "game/secondary/UGUI_Loading.h"
#include "game/secondary/UGUI_Nonet.h"
#include "game/secondary/UGUI_Rate.h"
#include "game/toolkit/Extension.h"
#include "ingame_fixture.h"

namespace {

using ingame_test::Grid;
using ingame_test::InGameTest;

// Follows the pages through their visible objects and through the native calls they make. The
// home's lock is watched as well, since each dialog has to give back the hold taken for it.
class DialogsTest : public InGameTest {
protected:
    static std::shared_ptr<UGUI_Rate> Rate() { return pages().GetUI<UGUI_Rate>("UGUI_Rate"); }
    static std::shared_ptr<UGUI_Home> Home() { return pages().GetUI<UGUI_Home>("UGUI_Home"); }
    static eng::GameObject* PageAt(const std::shared_ptr<UIBase>& page, const std::string& path) {
        eng::Transform* t = page ? Extension::ExtFindChild(page->resource.get(), path) : nullptr;
        EXPECT_TRUE(t) << "no " << path;
        return t ? t->gameObject() : nullptr;
    }
    static std::string TextOf(const std::shared_ptr<UIBase>& page, const std::string& path) {
        eng::GameObject* obj = PageAt(page, path);
        auto* t = obj ? obj->GetComponent<eng::Text>() : nullptr;
        // The marker makes a missing text component tell itself apart from a text that is empty.
        return t ? t->text() : std::string("<no text>");
    }
    // Counts from the start of the device's log, so a test that repeats an action has to compare
    // with an earlier count.
    static std::size_t Calls(const std::string& method) { return eng::NativeDevice::shared().callCount(method); }
    static void BackKey() {
        eng::Input::keyDown(eng::KeyCode::Escape);
        Frames(1);
        eng::Input::keyUp(eng::KeyCode::Escape);
        Frames(1);
    }
    // The dialog as the home return opens it: a check pending, the home locked under it.
    static std::shared_ptr<UGUI_Rate> OpenRate() {
        // Both records are cleared first, since either one would keep the dialog away: IsShowRate
        // for good, CurLoginIsShowRate until the next day.
        player().IsShowRate = false;
        player().CurLoginIsShowRate = false;
        player().StartCheckShowRate();
        // The hold is taken by the one who opens the dialog and given back by the dialog when it
        // closes. Without it the closing would release a hold that was never taken.
        Home()->HoldLock();
        auto page = pages().OpenUI<UGUI_Rate>("UGUI_Rate", false, nullptr, 1.0f, true);
        EXPECT_TRUE(page);
        Settle();
        return page;
    }
    static int LitStars(const std::shared_ptr<UGUI_Rate>& page) {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            if (PageAt(page, "board/page1/stars/" + std::to_string(i) + "/light")->activeSelf()) ++n;
        return n;
    }
};

TEST_F(DialogsTest, LeavingAPictureOpensTheRatingDialogOverALockedHomeAndTheBackKeyLeavesIt) {
    BootGame();
    // Cleared so that leaving the picture is allowed to bring the dialog up.
    player().IsShowRate = false;
    AddPicture(1901, Grid(4, "rrgg"));
    Open(1901);
    Leave();
    // The dialog does not come in the same frame as the return to the home, so it is waited for.
    ASSERT_TRUE(Until([] { return Rate() && pages().CheckIsActive("UGUI_Rate"); }, 3.0f)) << "the dialog came";
    Settle();
    auto page = Rate();
    EXPECT_TRUE(Home()->CheckIsLock());
    EXPECT_TRUE(PageAt(page, "board/page1")->activeSelf());
    EXPECT_FALSE(PageAt(page, "board/page2")->activeSelf());
    EXPECT_EQ(LitStars(page), 0);
    EXPECT_EQ(TextOf(page, "board/page1/title"), "Enjoying the game?");
    BackKey();
    Settle();
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Rate")) << "the back key does nothing here";

    // Another star before choosing only lights the stars again.
    page->ClickStar(PageAt(page, "board/page1/stars/2"));
    EXPECT_EQ(LitStars(page), 2);
    EXPECT_FALSE(PageAt(page, "board/page1")->activeSelf()) << "two stars turn to the mail page";
    // Picking a low rating is not yet an outcome; the record is made when the player mails or
    // closes.
    EXPECT_FALSE(player().CurLoginIsShowRate) << "nothing recorded before a button of the mail page";

    // With another page holding the home beside it (the calendar), closing gives back only its own hold.
    const int holds = Home()->LockHolds();
    Home()->HoldLock();
    Tap(PageAt(page, "board/page2/close/click"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Rate"));
    // The count goes up by one for the second holder and down by one on closing, so it ends where
    // it was read. If it read 1, it goes to 2 and back to 1.
    EXPECT_EQ(Home()->LockHolds(), holds);
    EXPECT_TRUE(Home()->CheckIsLock()) << "the other page still holds the home";
}

// Each way out of the dialog and the records it leaves.
TEST_F(DialogsTest, EachChoiceRecordsItsOutcomeAndGivesTheHomeBack) {
    struct Case {
        const char* name;
        std::vector<const char*> taps;
        bool rated;  // the prompts end for good
        std::size_t store, mail;
    };
    // Four or five stars go to the store, three or fewer to the mail page. Mailing ends the
    // prompts for good just as the store does, while closing and next only put them off.
    const std::vector<Case> cases = {
        {"five stars", {"board/page1/stars/5"}, true, 1, 0},
        {"four stars", {"board/page1/stars/4"}, true, 1, 0},
        {"three stars, then mail", {"board/page1/stars/3", "board/page2/email"}, true, 0, 1},
        {"one star, then close", {"board/page1/stars/1", "board/page2/close/click"}, false, 0, 0},
        {"close on page 1", {"board/page1/close/click"}, false, 0, 0},
        {"next on page 1", {"board/page1/next"}, false, 0, 0},
    };
    BootGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the opened addresses keep growing through all cases of this one boot, so
        // each case counts from its own starting point.
        const std::size_t store = Calls("sRaApN");
        // The store pop-up opens the rating page in the browser too: count only the mail composers.
        const auto mails = [] {
            const auto urls = eng::UrlOpener::opened();
            return static_cast<std::size_t>(
                std::count_if(urls.begin(), urls.end(), [](const std::string& u) { return u.starts_with("mailto:"); }));
        };
        const std::size_t mail = mails();
        auto page = OpenRate();
        for (const char* path : c.taps)
            Tap(PageAt(page, path));
        EXPECT_EQ(Calls("sRaApN") - store, c.store);
        EXPECT_EQ(mails() - mail, c.mail);
        if (c.store) {
            EXPECT_TRUE(page->CheckIsLock()) << "no second choice while it waits";
            EXPECT_FALSE(player().IsShowRate) << "the store pop-up is recorded 1.5 s later";
        }
        // Just past the 1.5 s wait of the store path. The other choices are long done by then, so
        // all of them can share the checks below.
        Seconds(1.6f);
        Settle();
        EXPECT_FALSE(pages().CheckIsActive("UGUI_Rate"));
        EXPECT_FALSE(Home()->CheckIsLock()) << "the home takes input again";
        EXPECT_EQ(player().IsShowRate, c.rated);
        EXPECT_TRUE(player().CurLoginIsShowRate);
        // This holds for the unrated cases too, since CurLoginIsShowRate alone is enough to stop a
        // further prompt.
        EXPECT_FALSE(player().CheckIsShowRate());
    }
}

TEST_F(DialogsTest, ADismissalKeepsTheDialogAwayForTheDayAlsoAfterARestart) {
    BootGame();
    auto page = OpenRate();
    Tap(PageAt(page, "board/page1/close/click"));
    Settle();
    // The dismissal must have reached the file before it is read back.
    FinishPendingSaves();
    std::ifstream in(eng::DataFolders::internal() / "Data" / "data.txt");
    std::stringstream text;
    text << in.rdbuf();
    // A second PlayerData filled from the saved text stands in for the restart, so only what was
    // really saved can keep the dialog away.
    PlayerData restarted;
    restarted.LoadData(text.str());
    // The check is made pending first; otherwise the refusal below would prove nothing about the
    // saved dismissal.
    restarted.StartCheckShowRate();
    EXPECT_FALSE(restarted.CheckIsShowRate()) << "dismissed today";
    // The new day lifts only the dismissal, and the check started above is still pending, so the
    // dialog is due again.
    restarted.OnNewDay();
    EXPECT_TRUE(restarted.CheckIsShowRate()) << "the next day asks again";
}

TEST_F(DialogsTest, StartUpClosesTheLoadingPageOnceAndTellsTheDeviceOnce) {
    BootGame();
    auto loading = pages().GetUI<UGUI_Loading>("UGUI_Loading");
    ASSERT_TRUE(loading) << "the loading page runs as its own class";
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Loading"));
    EXPECT_EQ(Calls("gLFi"), 1u);
    EXPECT_FALSE(loading->cur->gameObject()->activeSelf()) << "no step text outside debug builds";
    EXPECT_NE(loading->cur->text().find("curStep:"), std::string::npos) << "the loaders wrote their steps all the same";
    // Start-up has already come this far once, so a second call must not report to the device
    // again.
    Global::m_Instance()->EnterHall();
    Frames(5);
    EXPECT_EQ(Calls("gLFi"), 1u) << "start-up ends once";
}

// One step per completed second of page time; what is left over when a second completes is dropped.
TEST_F(DialogsTest, TheLoadingTextCyclesOncePerSecondAndStartsOverOnEveryEntry) {
    BootGame();
    auto page = pages().OpenUI<UGUI_Loading>("UGUI_Loading", false, nullptr, 1.0f, true);
    ASSERT_TRUE(page);
    Settle();
    page->btv.reset();
    const std::string first = page->des->text();
    EXPECT_EQ(first, "Loading");
    std::vector<std::string> seen;
    // Steps of 0.3 s reach 1.2 s on the fourth run, and the 0.2 s left over is dropped. The text
    // therefore changes on runs 4, 8, 12 and 16. If the rest were carried over, the second change
    // would come on run 7, at 2.1 s.
    for (int i = 0; i < 16; ++i) {
        page->Run(0.3f);
        seen.push_back(page->des->text());
    }
    const std::vector<std::string> want = {
        "Loading", "Loading", "Loading", "Loading.",    "Loading.", "Loading.", "Loading.", "Loading..",
        "Loading..", "Loading..", "Loading..", "Loading...", "Loading...", "Loading...", "Loading...", "Loading"};
    EXPECT_EQ(seen, want);
    page->Set(12);
    EXPECT_EQ(page->cur->text(), "curStep:12");
    EXPECT_EQ(page->des->text(), "Loading") << "the step changes nothing else";

    page->Run(2.0f);
    // Two seconds in a single run still move the text by one step, not two.
    EXPECT_EQ(page->des->text(), "Loading.");
    pages().CloseUI("UGUI_Loading", false, false, nullptr, 1.0f);
    Settle();
    pages().OpenUI<UGUI_Loading>("UGUI_Loading", false, nullptr, 1.0f, true);
    // Checked with no frame in between, so the entry itself must reset the text. The pointer from
    // the first opening still serves, because the page object is used again.
    EXPECT_EQ(page->des->text(), "Loading") << "every entry starts from the first text";
}

TEST_F(DialogsTest, TheNoNetworkPageRetriesOnlyWithANetwork) {
    BootGame();
    // The profile is a copy, so a change to it takes effect only once it is handed back with
    // setProfile.
    eng::NativeDeviceProfile profile = eng::NativeDevice::shared().profile();
    profile.networkConnected = false;
    eng::NativeDevice::shared().setProfile(profile);
    auto page = pages().OpenUI<UGUI_Nonet>("UGUI_Nonet", false, nullptr, 1.0f, true);
    ASSERT_TRUE(page);
    Settle();
    Tap(PageAt(page, "board/set"));
    EXPECT_EQ(Calls("QVGTSe"), 1u) << "the system settings open";
    // Tried twice to show that a failed retry leaves the page usable for the next one.
    for (int i = 0; i < 2; ++i) {
        Tap(PageAt(page, "board/retry"));
        Settle();
        EXPECT_TRUE(Toasted("Network error, please keep the network open."));
        EXPECT_TRUE(pages().CheckIsActive("UGUI_Nonet")) << "no network, no way on";
    }
    profile.networkConnected = true;
    eng::NativeDevice::shared().setProfile(profile);
    Tap(PageAt(page, "board/retry"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Nonet"));
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Loading")) << "the first-launch loading starts again";
}

}  // namespace
