// Analytics events the facade builds: their names and property texts as the native SDK receives them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/native_device.h"
#include "game/frame/game_fixture.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"

namespace {

using Event = std::pair<std::string, std::string>;  // name, properties

// The ThinkingData events sent so far, in order.
std::vector<Event> Events() {
    std::vector<Event> out;
    for (const eng::NativeCall& c : eng::NativeDevice::shared().callLog()) {
        // The argument count is tested before args[0] and args[1] are read. get_if then gives null
        // for an argument that is not a string, so such a call is passed over instead of throwing.
        if (c.method != "TGE" || c.args.size() < 2) continue;
        const auto* name = std::get_if<std::string>(&c.args[0]);
        const auto* props = std::get_if<std::string>(&c.args[1]);
        if (name && props) out.emplace_back(*name, *props);
    }
    return out;
}

// rfind with start 0 can match only at the beginning, so this is a prefix test: "gga_video"
// selects gga_video, gga_video_should and gga_video_fill alike, in the order sent.
std::vector<Event> EventsNamed(const std::string& prefix) {
    std::vector<Event> out;
    for (const Event& e : Events())
        if (e.first.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

class Analytics : public GameFixture {
protected:
    SDKManager& sdk() { return *SDKManager::m_Instance(); }
};

TEST_F(Analytics, LoginEventsCarryNoProperties) {
    boot();
    ASSERT_TRUE(untilHome());
    // 360 frames leave time for a late or repeated login event. Each expected list holds exactly
    // one entry, so a second send would fail.
    frames(6 * 60);
    EXPECT_EQ(EventsNamed("gga_first_login"), (std::vector<Event>{{"gga_first_login", ""}}));
    EXPECT_EQ(EventsNamed("gga_game_login"), (std::vector<Event>{{"gga_game_login", ""}}));
}

TEST_F(Analytics, AVideoOpportunityReportsTheFillOnlyWhenAVideoIsReady) {
    boot();
    ASSERT_TRUE(untilHome());
    ASSERT_FALSE(LineAdsManager::m_Instance()->CheckReward("")) << "the first video is still loading";
    // Emptied so that the comparison sees only what the next call sends. It is emptied again
    // before "Spray", or the "Paint" event would be counted there too.
    eng::NativeDevice::shared().clearCallLog();
    sdk().TGA_Event_VideoShould("Paint");
    EXPECT_EQ(EventsNamed("gga_video"), (std::vector<Event>{{"gga_video_should", R"({"location":"Paint"})"}}));

    frames(3 * 60);
    ASSERT_TRUE(LineAdsManager::m_Instance()->CheckReward(""));
    eng::NativeDevice::shared().clearCallLog();
    sdk().TGA_Event_VideoShould("Spray");
    EXPECT_EQ(EventsNamed("gga_video"), (std::vector<Event>{{"gga_video_should", R"({"location":"Spray"})"},
                                                            {"gga_video_fill", R"({"location":"Spray"})"}}));
}

TEST_F(Analytics, WatchedVideoAndShownInterstitialBuilders) {
    boot();
    ASSERT_TRUE(untilHome());
    eng::NativeDevice::shared().clearCallLog();
    sdk().TGA_Event_Video("Prop");
    sdk().TGA_Event_BigAd("Switch_In");
    // Compares the whole event list, not a prefix, so an extra event or a swapped order also
    // fails.
    EXPECT_EQ(Events(), (std::vector<Event>{{"gga_video", R"({"location":"Prop"})"},
                                            {"gga_interstitial", R"({"location":"Switch_In"})"}}));
}

}  // namespace
