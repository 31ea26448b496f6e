/*
 * Drives the settings and help pages on the booted game through taps and the back key, and checks
 * the stored player state, the calls that reach the phone and the lock on the home page. Opening
 * either page is paired with a locked home, and closing settings, or help that came from the home,
 * unlocks it again. The tests call BootGame first and Settle after an open or close, because the
 * pages animate and the back key does nothing while one is still entering.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/image.h"
#include "game/frame/Global.h"
#include "game/secondary/UGUI_Help.h"
#include "game/secondary/UGUI_Set.h"
#include "game/frame/GameBoot.h"
#include "game/state/PlayerData.h"
#include "pages_fixture.h"

namespace {

using services_test::ServicePagesTest;

class SettingsTest : public ServicePagesTest {
protected:
    std::shared_ptr<UGUI_Set> OpenSettings() {
        // The home's own button leaves the home locked; a page opened directly needs the lock
        // taken by hand, or the later checks that closing unlocks the home would pass with nothing
        // to unlock.
        if (auto home = pages().GetUI<UIBase>("UGUI_Home")) home->Lock();
        auto page = pages().OpenUI<UGUI_Set>("UGUI_Set", false, nullptr, 1.0f, true);
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(page);
        Settle();
        return page;
    }
    // The knob's x in its parent's space, so the screen size does not enter into it: at rest 31.54
    // is on and -31.54 is off.
    static float KnobX(const char* which) {
        return At("UGUI_Set", std::string("board/") + which + "/select/point")->transform()->localPosition().x;
    }
    static float Fill(const char* which) {
        return At("UGUI_Set", std::string("board/") + which + "/select/up")->GetComponent<eng::Image>()->fillAmount();
    }
    std::string PlayerFileText() {
        // A change may still be waiting to be written; without this the file could be read in its
        // old state.
        FinishPendingSaves();
        std::ifstream in(PlayerFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static PlayerData& player() { return *PlayerData::m_Instance(); }
};

TEST_F(SettingsTest, EachSwitchMovesItsKnobStoresItsStateAndIgnoresTapsWhileMoving) {
    struct Case {
        const char* which;
        bool startOn;
        const char* key;
    };
    BootGame();
    for (const Case& c : {Case{"notify", false, "isNotify"}, Case{"notify", true, "isNotify"},
                          Case{"vibrate", false, "IsVibrate"}, Case{"vibrate", true, "IsVibrate"}}) {
        SCOPED_TRACE(std::string(c.which) + (c.startOn ? " on" : " off"));
        const bool notify = std::string(c.which) == "notify";
        // With an argument these accessors store, without one they read. The state is stored
        // before the page opens because the knob and fill are then expected to stand at it
        // already.
        if (notify) player().isNotify(c.startOn); else player().IsVibrate(c.startOn);
        auto page = OpenSettings();
        EXPECT_FLOAT_EQ(KnobX(c.which), c.startOn ? 31.54f : -31.54f);
        EXPECT_FLOAT_EQ(Fill(c.which), c.startOn ? 1.0f : 0.0f);

        // The game boots once for all four cases, so the call count runs on; only the difference
        // from here belongs to this case.
        const std::size_t cancels = Calls("ccANca");
        eng::GameObject* click = At("UGUI_Set", std::string("board/") + c.which + "/select/click");
        Tap(click);
        // The stored state flips at the tap itself, while the knob is still on its way.
        const bool now = notify ? player().isNotify() : player().IsVibrate();
        EXPECT_EQ(now, !c.startOn);
        EXPECT_GT(Fill(c.which), 0.0f);
        EXPECT_LT(Fill(c.which), 1.0f) << "the fill follows the knob";
        Tap(click);  // within the 0.2 s move: ignored
        EXPECT_EQ(notify ? player().isNotify() : player().IsVibrate(), !c.startOn);
        // 0.3 s outlasts the 0.2 s move. Starting on, the knob goes from 31.54 to -31.54 and the
        // fill from 1 to 0, which also shows that the second tap did not turn it back.
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(KnobX(c.which), c.startOn ? -31.54f : 31.54f);
        EXPECT_FLOAT_EQ(Fill(c.which), c.startOn ? 0.0f : 1.0f);
        // The match is on exact text, quotes and the space after the colon included, for example
        // "isNotify": false.
        EXPECT_NE(PlayerFileText().find(std::string("\"") + c.key + "\": " + (c.startOn ? "false" : "true")),
                  std::string::npos)
            << "the change was saved";
        EXPECT_EQ(Calls("ccANca") - cancels, notify && c.startOn ? 1u : 0u) << "turning notifications off cancels them";

        BackKey();
        Settle();
        EXPECT_FALSE(pages().CheckIsActive("UGUI_Set"));
        EXPECT_FALSE(pages().GetUI<UIBase>("UGUI_Home")->CheckIsLock()) << "closing unlocks the home";
    }
}

TEST_F(SettingsTest, TheHomesTopBarOpensSettingsAndHelp) {
    BootGame();
    Tap(At("UGUI_Home", "topboard/set/click"));
    Settle();
    ASSERT_TRUE(pages().GetUI<UGUI_Set>("UGUI_Set"));
    EXPECT_TRUE(pages().GetUI<UIBase>("UGUI_Home")->CheckIsLock());
    Tap(At("UGUI_Set", "board/close/click"));
    Settle();
    EXPECT_FALSE(pages().GetUI<UIBase>("UGUI_Home")->CheckIsLock());
    Tap(At("UGUI_Home", "topboard/help/click"));
    Settle();
    auto help = pages().GetUI<UGUI_Help>("UGUI_Help");
    ASSERT_TRUE(help);
    // The help page remembers its opener in comeFrom: 3 for the home, 2 for settings. Closing
    // depends on it.
    EXPECT_EQ(help->comeFrom, 3);
    BackKey();
    Settle();
    EXPECT_FALSE(pages().GetUI<UIBase>("UGUI_Home")->CheckIsLock());
}

TEST_F(SettingsTest, TheBackKeyWaitsForTheEnterAnimation) {
    BootGame();
    pages().GetUI<UIBase>("UGUI_Home")->Lock();
    pages().OpenUI<UGUI_Set>("UGUI_Set", false, nullptr, 1.0f, true);
    // There is deliberately no Settle before this key: it has to arrive during the enter
    // animation. The page is still open after Settle, so the key is dropped and not kept for
    // later.
    BackKey();
    Settle();
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Set"));
    EXPECT_TRUE(pages().GetUI<UIBase>("UGUI_Home")->CheckIsLock());
    Tap(At("UGUI_Set", "board/close/click"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Set"));
    EXPECT_FALSE(pages().GetUI<UIBase>("UGUI_Home")->CheckIsLock());
}

TEST_F(SettingsTest, ThePrivacyPageOpensOnceIn2Point5Seconds) {
    // Has to be set before BootGame; it comes out below as isGdpr "1".
    profile.consentRegion = true;
    BootGame();
    OpenSettings();
    eng::GameObject* privacy = At("UGUI_Set", "board/grid/privacy");
    Tap(privacy);
    // This second tap falls inside the 2.5 seconds, so the list of opened pages stays at one.
    Tap(privacy);
    auto opened = eng::NativeDevice::shared().webPagesOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "#");
    EXPECT_EQ(opened[0].isGdpr, "1");
    EXPECT_EQ(opened[0].language, "#");
    EXPECT_EQ(opened[0].privacyUrl, "#");
    EXPECT_EQ(eng::NativeDevice::shared().webViewReceiver(), "WebViewTools");
    // 2.6 s is just past the limit. The list keeps the earlier opening, so the next tap brings it
    // to two.
    Seconds(2.6f);
    Tap(privacy);
    EXPECT_EQ(eng::NativeDevice::shared().webPagesOpened().size(), 2u);
}

TEST_F(SettingsTest, TheGridButtonsReachThePhone) {
    BootGame();
    OpenSettings();
    Tap(At("UGUI_Set", "board/grid/email"));
    Tap(At("UGUI_Set", "board/grid/like"));
    Tap(At("UGUI_Set", "board/grid/rate"));
    // These counts run from the start of the boot, so exactly one also means that booting made
    // none of these calls.
    EXPECT_EQ(Calls("QVFB"), 1u);
    EXPECT_EQ(Calls("sRaApN"), 1u);
    EXPECT_EQ(Calls("gElBd"), 1u) << "the feedback mail asks for its body";
    EXPECT_FALSE(At("UGUI_Set", "board/daySet")->activeSelf()) << "the day field is a debug aid";
}

TEST_F(SettingsTest, HelpFromSettingsComesBackToSettings) {
    BootGame();
    OpenSettings();
    Tap(At("UGUI_Set", "board/grid/help"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Set"));
    ASSERT_TRUE(pages().CheckIsActive("UGUI_Help"));
    EXPECT_EQ(pages().GetUI<UGUI_Help>("UGUI_Help")->comeFrom, 2);
    EXPECT_TRUE(pages().GetUI<UIBase>("UGUI_Home")->CheckIsLock());
    BackKey();
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Help"));
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Set"));
    EXPECT_TRUE(pages().GetUI<UIBase>("UGUI_Home")->CheckIsLock()) << "the home stays locked until settings close";
}

TEST_F(SettingsTest, HelpClosesByWhereItCameFrom) {
    struct Case {
        int comeFrom;
        bool closes;
    };
    BootGame();
    // 3 closes and unlocks the home, 1 closes but leaves it locked, and 0 and 7 do not close at
    // all.
    for (const Case& c : {Case{3, true}, Case{1, true}, Case{0, false}, Case{7, false}}) {
        SCOPED_TRACE(c.comeFrom);
        auto home = pages().GetUI<UIBase>("UGUI_Home");
        home->Lock();
        // The braced list at the end hands comeFrom to the page as it opens.
        pages().OpenUI<UGUI_Help>("UGUI_Help", false, nullptr, 1.0f, true, {c.comeFrom});
        Settle();
        Tap(At("UGUI_Help", "board/layer/close/click"));
        Settle();
        EXPECT_EQ(pages().CheckIsActive("UGUI_Help"), !c.closes);
        EXPECT_EQ(home->CheckIsLock(), c.comeFrom != 3) << "only the home's opening unlocks the home";
        if (!c.closes) {
            // A page that refused to close would still be open in the next case; as 3 it obeys the
            // back key.
            pages().GetUI<UGUI_Help>("UGUI_Help")->comeFrom = 3;
            BackKey();
            Settle();
        }
        // Case 1 leaves the home locked, so the lock is released here for the next round to start
        // alike.
        home->UnLock();
    }
}

}  // namespace
