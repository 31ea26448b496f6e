// The advert plans beside plan 0, the event that waits for the remote-config plan, the test tag of the
// cross-promotion and its events, and the return-to-app trigger under a plan of 2 or more.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/clock.h"
#include "engine/platform/native_device.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "game/frame/GameMain.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/services/ABT_Promlet.h"
#include "game/services/LineAdsManager.h"
#include "game/services/NormalEventForABT.h"
#include "game/services/NormalEvent_Check_LineItem.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// Gives each test an empty world, its own data folder, a fixed clock and a fresh native device,
// then initialises the managers the advert code relies on without starting the game's main object.
class AdvertPlansTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::reset();
        eng::DataFolders::setRoot(data.path());
        eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
        // Time stands still until a test advances it, so results don't depend on the machine's
        // date or zone.
        eng::Clock::setFixed(*eng::DateTime::fromParts(2026, 5, 4, 10, 0, 0, 0, eng::DateTimeKind::Utc));
        eng::NativeDevice::resetShared();
        eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 360, 640});
        PlayerData::m_Instance()->Init({});
        TimeTaskManager::m_Instance()->Init({});
        LineAdsManager::m_Instance()->Init({});
    }
    void TearDown() override {
        // A static flag that the last test raises; lowered here so it doesn't leak into later
        // tests.
        Global::HaveEnterGame = false;
        eng::World::reset();
    }
    static void SetRemotePlan(int64_t id) {
        // Edits a copy of the profile and puts it back, so the device's other settings are kept.
        eng::NativeDeviceProfile p = eng::NativeDevice::shared().profile();
        p.remoteConfigLong["adstest"] = id;
        eng::NativeDevice::shared().setProfile(p);
    }
    // Counts logged native calls by name. An empty firstArg accepts them all; otherwise the first
    // argument must be a string equal to it, so calls with no arguments or a non-string first one
    // are left out.
    static size_t Calls(const std::string& method, const std::string& firstArg = "") {
        size_t n = 0;
        for (const eng::NativeCall& c : eng::NativeDevice::shared().callLog()) {
            if (c.method != method) continue;
            const std::string* a = c.args.empty() ? nullptr : std::get_if<std::string>(&c.args[0]);
            if (firstArg.empty() || (a && *a == firstArg)) ++n;
        }
        return n;
    }
    // Runs an event at 60 frames a second; the seconds it took to end, or -1 within the limit.
    static float RunUntilDone(NormalEventBase& e, float limit, float remoteAt = -1.0f, int64_t remote = 0) {
        const float dt = 1.0f / 60.0f;
        for (int i = 0; i * dt < limit; ++i) {
            // Set before the tick, so the event can see the value in the same frame. It is set
            // again on each later frame, which changes nothing; a negative remoteAt turns this
            // off.
            if (remoteAt >= 0.0f && i * dt >= remoteAt) SetRemotePlan(remote);
            // Counts the finishing tick too: an event that ends at once gives 1/60 s, not 0.
            if (e.Run(dt)) return (i + 1) * dt;
        }
        return -1.0f;
    }

    testing_support::TempDir data;
};

struct PlanCase {
    int id;
    int planId;  // LineAdsManager::PlanId afterwards
    // Compared as a whole vector, so the keys must be listed in the order the plan's container
    // yields them.
    std::vector<std::string> interstitialKeys;
    size_t rewardedUnits;
    bool registers;  // the units are registered with the native SDK
    bool oldPlan;
};

TEST_F(AdvertPlansTest, EachPlanFillsItsPlacementsAndOnlyPlanZeroRegisters) {
    // Id 7 stands for an unknown plan: the manager still counts as initialised, but holds no
    // units, reports -1 and is classed as old.
    const PlanCase cases[] = {
        {0, 0, {"interstitial_resume"}, 1, true, true},
        {1, 1, {"interstitial_enterGame", "interstitial_backFirstPage", "interstitial_resume"}, 2, false, true},
        {2, 2, {"interstitial_enterGame", "interstitial_finish"}, 2, false, false},
        {7, -1, {}, 0, false, true},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.id);
        LineAdsManager* ads = LineAdsManager::m_Instance();
        // Clears what the previous case built, so each plan starts from nothing.
        ads->unitItem.reset();
        ads->isInitAds = false;
        eng::NativeDevice::shared().clearCallLog();
        ads->InitPlaceMent(c.id);
        EXPECT_TRUE(ads->isInitAds);
        EXPECT_EQ(ads->PlanId(), c.planId);
        EXPECT_EQ(ads->CheckIsOldPlan(), c.oldPlan);
        // There are no units to look into here, and the lines below would dereference null.
        if (c.planId < 0) {
            EXPECT_FALSE(ads->unitItem);
            continue;
        }
        std::vector<std::string> keys;
        for (const auto& [key, unit] : ads->unitItem->BigAdPlaceMentId) {
            keys.push_back(key);
            if (c.id != 0) {
                EXPECT_EQ(unit.size(), 32u) << key;
            }
        }
        EXPECT_EQ(keys, c.interstitialKeys);
        EXPECT_EQ(ads->unitItem->RewardPlaceMentId.size(), c.rewardedUnits);
        // The three counts are added before the comparison, so a single registration of any kind
        // makes the left side true.
        EXPECT_EQ(Calls("iIG") + Calls("iRVG") + Calls("iBNav") > 0, c.registers);
    }
}

TEST_F(AdvertPlansTest, TheRemotePlanEventPollsEachSecondAndFallsBackToPlanZero) {
    {
        NormalEvent_Check_LineItem e;
        // Zero counts as no answer, so the event keeps polling until its ten seconds run out and
        // then builds plan 0.
        SetRemotePlan(0);
        const float took = RunUntilDone(e, 12.0f);
        EXPECT_NEAR(took, 10.0f, 0.05f);
        EXPECT_EQ(LineAdsManager::m_Instance()->PlanId(), 0);
    }
    {
        // The block above left plan 0 in place; without this the second run would not start
        // unplanned.
        LineAdsManager::m_Instance()->unitItem.reset();
        SetRemotePlan(0);
        NormalEvent_Check_LineItem e;
        // The value arrives at 3.5 s; the next once-a-second check (at 4 s) builds it.
        const float took = RunUntilDone(e, 12.0f, 3.5f, 1);
        EXPECT_NEAR(took, 4.0f, 0.1f) << "each restart of the 1 s timer may take one frame more";
        EXPECT_EQ(LineAdsManager::m_Instance()->PlanId(), 1);
    }
}

TEST_F(AdvertPlansTest, TheTestTagSendsItsPlanEventAndQueuesThePromotionForOldPlans) {
    ABT_Promlet tag;
    // Before an id is set the tag says it is not old, unlike the manager, which calls an unknown
    // plan old.
    EXPECT_FALSE(tag.CheckIsOldPlan()) << "no plan yet";
    EXPECT_FALSE(tag.CheckIsInit());
    ASSERT_TRUE(tag.Init({}));

    struct Case {
        int id;
        const char* tenjin;  // nullptr: no event
        bool oldPlan;
        bool queuesPromotion;
    };
    // Ids 5 and -3 have no event name: they are still stored and mark the tag as initialised, but
    // only a log line results.
    const Case cases[] = {{0, "Promlet_Default", true, true}, {1, "Promlet_A", true, true},
                          {2, "Promlet_B", false, false},     {5, nullptr, false, false},
                          {-3, nullptr, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Emptied for each case so that the count below covers only what this SetId queued.
        Global::m_Instance()->NE_Container.reset();
        eng::NativeDevice::shared().clearCallLog();
        // Lives for one pass of the loop, so a message from an earlier id cannot satisfy this one.
        testing_support::LogCapture logs;
        tag.SetId(c.id);
        EXPECT_TRUE(tag.CheckIsInit());
        EXPECT_EQ(tag.id, c.id);
        EXPECT_EQ(tag.CheckIsOldPlan(), c.oldPlan);
        // Counted first without a name and then with it, which proves that exactly one event went
        // out and that it was the right one.
        EXPECT_EQ(Calls("tjE"), c.tenjin ? 1u : 0u);
        if (c.tenjin) {
            EXPECT_EQ(Calls("tjE", c.tenjin), 1u);
        } else {
            EXPECT_TRUE(logs.contains("no event name"));
        }
        const NormalEventContainer* list = Global::m_Instance()->NE_Container.get();
        // The container may not exist when nothing was queued, so null counts as zero.
        EXPECT_EQ(list ? list->Count() : 0u, c.queuesPromotion ? 1u : 0u);
    }

    // The promotion is never fetched in this build, so its event waits for good.
    NormalEvent_PlayPromlet play;
    // Two seconds of frames at 60 a second.
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(play.Run(1.0f / 60.0f));
}

TEST_F(AdvertPlansTest, TheTestTagEventTakesTheRemotePlanOrFallsBackToZero) {
    ABT_Promlet tag;
    tag.Init({});
    SetRemotePlan(0);
    // Takes a limit of 3 s and a polling step of 0.5 s. With the remote value at 0 it runs to the
    // limit and sets id 0.
    NormalEventForABT fallback(&tag, 3.0f, 0.5f);
    EXPECT_NEAR(RunUntilDone(fallback, 5.0f), 3.0f, 0.05f);
    EXPECT_EQ(tag.id, 0);

    ABT_Promlet tag2;
    tag2.Init({});
    NormalEventForABT remote(&tag2, 3.0f, 0.5f);
    // The value 2 arrives at 1.2 s: the checks at 0.5 and 1.0 s miss it, and the one at 1.5 s
    // takes it.
    EXPECT_NEAR(RunUntilDone(remote, 5.0f, 1.2f, 2), 1.5f, 0.05f);
    EXPECT_EQ(tag2.id, 2);
}

TEST_F(AdvertPlansTest, UnderPlanTwoTheReturnToTheAppShowsNothingButLosingFocusStillSaves) {
    LineAdsManager::m_Instance()->InitPlaceMent(2);
    GameMain* main = eng::GameObject::Create("Main Camera")->AddComponent<GameMain>();
    Global::HaveEnterGame = true;
    Global* g = Global::m_Instance();
    g->resumeNeedPlayBigAd = true;
    eng::NativeDevice::shared().update(5.0f);
    // Cleared last, so the count below holds only calls caused by the focus changes.
    eng::NativeDevice::shared().clearCallLog();

    main->OnApplicationFocus(false);
    EXPECT_TRUE(g->playerDataFlag.IsRaised()) << "the player file is saved on losing focus under any plan";
    // The clock is fixed, so the minute spent away has to be added by hand.
    eng::Clock::advance(60);
    main->OnApplicationFocus(true);
    EXPECT_EQ(Calls("shIG"), 0u);
    EXPECT_TRUE(g->resumeNeedPlayBigAd) << "the resume interstitial stays armed for the older plans";
}

}  // namespace
