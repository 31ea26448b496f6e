// Interstitial pacing: the decisions of the four triggers (entering a picture, going back home, the end
// of the finish replay, the return to the app) and of the pending interstitial events, each against
// the cooldown, the readiness of an interstitial, whether the player has left a picture yet in the run
// and the theoretical cooldown; and the timers and the one pending event that Global keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <variant>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/native_device.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "game/colouring/BoardBigAd.h"
#include "game/frame/GameMain.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/services/LineAdsManager.h"
#include "game/services/NormalEvent_BigAd.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"
#include "support/temp_dir.h"

namespace {

enum Trigger { In, Out, Finish, Resume };
const char* const kTriggerName[] = {"In", "Out", "Finish", "Resume"};
const char* const kFirebaseShould[] = {"Ads_SwitchIn_Should", "Ads_SwitchOut_Should", "Ads_Finish_Should",
                                       "Ads_Resume_Should"};

// Advert plan 0 over the simulated phone, the player state, the timers and the hub's focus handler,
// with the home already entered.
class InterstitialTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Input::reset();
        eng::World::reset();
        eng::DataFolders::setRoot(data.path());
        eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
        eng::Clock::setFixed(*eng::DateTime::fromParts(2026, 5, 4, 10, 0, 0, 0, eng::DateTimeKind::Utc));
        eng::NativeDevice::resetShared();
        eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 360, 640});
        PlayerData::m_Instance()->Init({});
        TimeTaskManager::m_Instance()->Init({});
        LineAdsManager::m_Instance()->Init({});
        LineAdsManager::m_Instance()->InitPlaceMent(0);
        main = eng::GameObject::Create("Main Camera")->AddComponent<GameMain>();
        Global::HaveEnterGame = true;
        // The managers live for the process: give the hub and the facade their start state again, for
        // runs of several tests in one process.
        TimeTaskManager::m_Instance()->Clear();
        Global* hub = g();
        hub->ClearAllNormalMap(false);
        hub->NE_Container.reset();
        hub->BigAdTimer = 0.0f;
        hub->BigAdFlag = false;
        hub->lerpForTheoryBigAd.reset();
        hub->TheoryBigAdFlag = true;
        hub->curBigAdName = -1;
        hub->isFirstPlayBigAdFlag = false;
        hub->isFirstPlayBigAd = false;
        hub->resumeNeedPlayBigAd = true;
        hub->isHaveShowBigAd = false;
        SDKManager::m_Instance()->isShowBigAd = false;
    }
    void TearDown() override {
        Global::HaveEnterGame = false;
        eng::World::reset();
    }

    static Global* g() { return Global::m_Instance(); }
    static void MakeReady() { eng::NativeDevice::shared().update(5.0f); }
    // One frame of the hub's interstitial part: the theoretical cooldown, the keyed events, the cooldown.
    static void Tick(float dt) {
        eng::NativeDevice::shared().update(dt);
        g()->UpdateTheoryBigAd(dt);
        g()->UpdateNormalEvent(dt);
        g()->UpdateBigAdTimer(dt);
    }
    void Run(Trigger t) {
        switch (t) {
            case In:
                BoardBigAd::Decide(BoardBigAd::SwitchIn);
                break;
            case Out:
                BoardBigAd::Decide(BoardBigAd::SwitchOut);
                break;
            case Finish:
                BoardBigAd::Decide(BoardBigAd::Finish, false);
                break;
            case Resume:
                // Away for 31 s while the resume interstitial is armed.
                main->FocusOffTimer = eng::Clock::localNow();
                eng::Clock::advance(31);
                main->OnApplicationFocus(true);
                break;
        }
    }
    static size_t Calls(const std::string& method, const std::string& firstArg = "") {
        size_t n = 0;
        for (const eng::NativeCall& c : eng::NativeDevice::shared().callLog()) {
            if (c.method != method) continue;
            const std::string* a = c.args.empty() ? nullptr : std::get_if<std::string>(&c.args[0]);
            if (firstArg.empty() || (a && *a == firstArg)) ++n;
        }
        return n;
    }
    static std::string PendingKey() {
        std::string key;
        for (const std::string& k : Global::bigAdName) {
            NormalEventContainer* list = g()->NE_Map_Container.Find(k);
            if (list && list->Count()) key += (key.empty() ? "" : ",") + k;
        }
        return key;
    }

    testing_support::TempDir data;
    GameMain* main = nullptr;
};

struct TriggerCase {
    Trigger trigger;
    bool cooldownOver;  // the 30 s interstitial cooldown has run out
    bool ready;         // an interstitial is ready
    bool left;          // the player has left a picture in this run (the facade may show)
    bool theoryOver;    // the theoretical cooldown has run out
    // Expected:
    bool should;          // "gga_interstitial_should" with the trigger's location
    bool firebase;        // the row's Firebase "_Should" event
    bool shown;           // the native SDK was asked to show an interstitial
    const char* pending;  // key of the interstitial event left, "" none
    bool cooldownAfter;   // CheckBigAdCouldPlay afterwards
    bool firstPlay;       // Global::isFirstPlayBigAdFlag afterwards
    int counted;          // PlayerData's interstitial show count went up by
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << kTriggerName[c.trigger] << (c.cooldownOver ? " cooldownOver" : " cooldownRunning")
        << (c.ready ? " ready" : " notReady") << (c.left ? " left" : " notLeftYet")
        << (c.theoryOver ? "" : " theoryRunning");
}

class TriggerRule : public InterstitialTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerRule, Decides) {
    const TriggerCase& c = GetParam();
    if (c.ready) MakeReady();
    SDKManager::m_Instance()->isShowBigAd = c.left;
    if (!c.theoryOver) g()->ResetTheoryBigAd("earlier");
    if (c.cooldownOver) {
        g()->SetBigAdAlready();
    } else {
        g()->ResetBigAdTimer();
    }
    ASSERT_TRUE(g()->resumeNeedPlayBigAd);
    const int countBefore = PlayerData::m_Instance()->GetBigAdShowCount();
    eng::NativeDevice::shared().clearCallLog();

    Run(c.trigger);

    static const char* const location[] = {"Switch_In", "Switch_Out", "Finish", "Resume"};
    size_t should = 0;
    for (const eng::NativeCall& call : eng::NativeDevice::shared().callLog())
        if (call.method == "TGE" && call.args.size() == 2 &&
            std::get<std::string>(call.args[0]) == "gga_interstitial_should") {
            EXPECT_NE(std::get<std::string>(call.args[1]).find(location[c.trigger]), std::string::npos);
            ++should;
        }
    EXPECT_EQ(should, c.should ? 1u : 0u);
    EXPECT_EQ(Calls("fiE", kFirebaseShould[c.trigger]), c.firebase ? 1u : 0u);
    EXPECT_EQ(Calls("shIG"), c.shown ? 1u : 0u);
    EXPECT_EQ(PendingKey(), c.pending);
    EXPECT_EQ(g()->CheckBigAdCouldPlay(), c.cooldownAfter);
    EXPECT_EQ(g()->isFirstPlayBigAdFlag, c.firstPlay);
    EXPECT_EQ(PlayerData::m_Instance()->GetBigAdShowCount() - countBefore, c.counted);
    // Every counted opportunity restarts the theoretical cooldown.
    if (c.should || c.firebase) {
        EXPECT_FALSE(g()->CheckTheoryBigAd());
    }
    if (c.trigger == Resume) {
        EXPECT_FALSE(g()->resumeNeedPlayBigAd) << "re-armed only by the 120 s task";
        EXPECT_EQ(TimeTaskManager::m_Instance()->TaskCount(0), 1u);
    } else {
        // Only a real show takes the player out of the app and so disarms the resume interstitial.
        EXPECT_EQ(g()->resumeNeedPlayBigAd, !c.shown);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Interstitial, TriggerRule,
    ::testing::Values(
        //          trigger cool   ready  left   theory | should firebase shown pending     coolAfter first counted
        // Entering a picture: cooldown, should events, theoretical cooldown, ready test.
        TriggerCase{In,     false, true,  true,  true,    false, false, false, "",          false, false, 0},
        TriggerCase{In,     true,  true,  true,  true,    true,  true,  true,  "",          false, true,  1},
        TriggerCase{In,     true,  true,  false, true,    true,  true,  false, "",          false, true,  1},
        TriggerCase{In,     true,  false, true,  true,    true,  true,  false, "switchIn",  true,  false, 0},
        TriggerCase{In,     true,  false, false, true,    true,  true,  false, "switchIn",  true,  false, 0},
        TriggerCase{In,     true,  true,  true,  false,   true,  false, true,  "",          false, true,  1},
        // Going back home: the theoretical cooldown is asked before the cooldown, so a running cooldown
        // still counts the opportunity for Firebase; a show does not mark the first-play flag.
        TriggerCase{Out,    false, true,  true,  true,    false, true,  false, "",          false, false, 0},
        TriggerCase{Out,    false, true,  true,  false,   false, false, false, "",          false, false, 0},
        TriggerCase{Out,    true,  true,  true,  true,    true,  true,  true,  "",          false, false, 1},
        TriggerCase{Out,    true,  true,  false, true,    true,  true,  false, "",          false, false, 1},
        TriggerCase{Out,    true,  false, true,  true,    true,  true,  false, "switchOut", true,  false, 0},
        // The end of the finish replay.
        TriggerCase{Finish, false, true,  true,  true,    false, false, false, "",          false, false, 0},
        TriggerCase{Finish, true,  true,  true,  true,    true,  true,  true,  "",          false, false, 1},
        TriggerCase{Finish, true,  true,  false, true,    true,  true,  false, "",          false, false, 1},
        TriggerCase{Finish, true,  false, false, true,    true,  true,  false, "finish",    true,  false, 0},
        // The return to the app: no cooldown gate; the Firebase event goes at every opportunity; a show
        // leaves the cooldown as it was; with nothing ready the cooldown is marked run out.
        TriggerCase{Resume, false, true,  true,  true,    true,  true,  true,  "",          false, true,  1},
        TriggerCase{Resume, false, true,  true,  false,   true,  true,  true,  "",          false, true,  1},
        TriggerCase{Resume, true,  true,  false, true,    true,  true,  false, "",          true,  true,  1},
        TriggerCase{Resume, false, false, true,  true,    true,  true,  false, "resume",    true,  false, 0},
        TriggerCase{Resume, false, false, false, false,   true,  true,  false, "resume",    true,  false, 0}));
// clang-format on

struct EventCase {
    int kind;
    bool left;
    // Expected once an interstitial is ready:
    bool shown;
    bool cooldownRestarted;
    bool firstPlay;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << "kind " << c.kind << (c.left ? " left" : " notLeftYet");
}

class PendingEvent : public InterstitialTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(PendingEvent, WaitsForAReadyInterstitialThenShowsOnce) {
    const EventCase& c = GetParam();
    SDKManager::m_Instance()->isShowBigAd = c.left;
    g()->SetBigAdAlready();
    g()->AddNormalEventForBigAd(c.kind, {false});
    const std::string key = Global::bigAdName[static_cast<size_t>(c.kind)];
    Tick(0.0f);
    Tick(0.5f);  // registration alone does not make an interstitial ready at once
    EXPECT_EQ(PendingKey(), key) << "waits with no time limit";
    EXPECT_EQ(Calls("shIG"), 0u);
    const int countBefore = PlayerData::m_Instance()->GetBigAdShowCount();

    eng::NativeDevice::shared().update(5.0f);
    Tick(0.0f);
    EXPECT_EQ(PendingKey(), "");
    EXPECT_EQ(Calls("shIG"), c.shown ? 1u : 0u);
    EXPECT_EQ(g()->CheckBigAdCouldPlay(), !c.cooldownRestarted);
    EXPECT_EQ(g()->isFirstPlayBigAdFlag, c.firstPlay);
    EXPECT_EQ(PlayerData::m_Instance()->GetBigAdShowCount() - countBefore, 1) << "used up, shown or not";
    Tick(0.0f);
    EXPECT_EQ(Calls("shIG"), c.shown ? 1u : 0u) << "once";
}

INSTANTIATE_TEST_SUITE_P(Interstitial, PendingEvent,
                         ::testing::Values(EventCase{0, true, true, true, true}, EventCase{0, false, false, true, true},
                                           EventCase{1, true, true, true, false},
                                           EventCase{1, false, false, true, false},
                                           EventCase{2, true, true, true, false}, EventCase{3, true, true, false, true},
                                           EventCase{3, false, false, false, true}));

// An event that records its release.
struct ProbeEvent : NormalEventBase {
    bool Run(float) override {
        ++runs;
        return false;
    }
    void Realease(bool) override { ++releases; }
    int runs = 0;
    int releases = 0;
};

TEST_F(InterstitialTest, ANewerTriggerReplacesThePendingEvent) {
    g()->AddNormalEventForBigAd(0);
    auto older = std::make_shared<ProbeEvent>();
    g()->AddNormalMapEvent("switchIn", older);  // stands for the entry event still waiting
    g()->AddNormalEventForBigAd(1);
    EXPECT_EQ(PendingKey(), "switchOut");
    EXPECT_EQ(older->releases, 1);
    Tick(0.0f);
    EXPECT_EQ(older->runs, 0) << "a replaced event never runs again";
    g()->AddNormalEventForBigAd(2, {true});
    g()->AddNormalEventForBigAd(3);
    EXPECT_EQ(PendingKey(), "resume");
    EXPECT_EQ(g()->curBigAdName, 3);
}

TEST_F(InterstitialTest, CooldownsLastThirtySecondsOfFrameTime) {
    Global* hub = g();
    EXPECT_FALSE(hub->CheckBigAdCouldPlay()) << "not before the first tick";
    EXPECT_TRUE(hub->CheckTheoryBigAd());
    Tick(0.0f);
    EXPECT_TRUE(hub->CheckBigAdCouldPlay()) << "run out from the first tick";

    hub->ResetBigAdTimer();
    hub->ResetTheoryBigAd("Switch_In");
    for (int i = 0; i < 59; ++i)
        Tick(0.5f);
    EXPECT_FALSE(hub->CheckBigAdCouldPlay()) << "29.5 s";
    EXPECT_FALSE(hub->CheckTheoryBigAd());
    Tick(0.5f);
    EXPECT_TRUE(hub->CheckBigAdCouldPlay()) << "30 s";
    EXPECT_TRUE(hub->CheckTheoryBigAd());
}

TEST_F(InterstitialTest, PropVideoChecksStackUntilCleared) {
    g()->AddPropVideoCheckEvent(180);
    g()->AddPropVideoCheckEvent(180);
    EXPECT_EQ(g()->NE_Map_Container.Find("propVideo")->Count(), 2u);
    g()->ClearPropVideoCheckEvent();
    EXPECT_EQ(g()->NE_Map_Container.Find("propVideo")->Count(), 0u);
}

TEST_F(InterstitialTest, FirstCheckAddsItsEventOnceAndItEndsWithTheFirstRequest) {
    g()->FirstCheckBigAd();
    g()->FirstCheckBigAd();
    ASSERT_TRUE(g()->NE_Container);
    EXPECT_EQ(g()->NE_Container->Count(), 1u);
    Tick(0.0f);
    EXPECT_EQ(g()->NE_Container->Count(), 1u) << "waits for an interstitial";
    g()->isFirstPlayBigAdFlag = true;  // an entry asked for one meanwhile
    Tick(0.0f);
    EXPECT_EQ(g()->NE_Container->Count(), 0u);
}

}  // namespace
