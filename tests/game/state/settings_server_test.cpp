// The settings server tool against the game's own content sync on the loopback.
#include <gtest/gtest.h>

#include <thread>

#include "engine/codec/png.h"
#include "sync_fixture.h"
#include "tools/settingsserver/settings_content.h"

namespace {

using namespace sync_test;

TEST_F(SyncTest, TheSettingsServerToolGivesAReturningPlayerTheDayThatIsDue) {
    // The tool's server: bound first, since its answers name its own address.
    httplib::Server server;
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    std::string error;
    // A newer version than the player's names day 2 as changed.
    const auto answers = settingscontent::Answers(std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path().string(),
                                                  base, {2, {2}}, &error);
    ASSERT_TRUE(answers) << error;
    settingscontent::Route(server, *answers);
    server.set_keep_alive_max_count(1);
    std::thread serving([&server] { server.listen_after_bind(); });
    struct Stop {
        httplib::Server& s;
        std::thread& t;
        ~Stop() {
            s.stop();
            t.join();
        }
    } stop{server, serving};
    UseSettingsServer(base);

    // Day 2 reached two real days ago at noon: day 3 is due.
    WriteReturning({"12/15/2026 12:00:00", 1, 2, 0});
    Boot();
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(player().GetCurUpdateDay(), 3);
    EXPECT_EQ(player().GetVersionCode(), 2);
    EXPECT_EQ(Single<NetWorManager>::m_Instance()->needUpdateDaysList, std::vector<int>{2});
    EXPECT_FALSE(log.contains("refused")) << "every answer of the tool reads";
    EXPECT_FALSE(log.contains("delay jump"));
    EXPECT_EQ(store().GetPngIdByDayIndex(3).size(), 7u);
    // The day lists point at pictures the tool serves.
    EXPECT_NE(answers->at("/D2").body.find(base + "pic/1201.png"), std::string::npos);
    const eng::HttpResponse picture = eng::HttpClient::fetch({base + "pic/1201.png"});
    ASSERT_TRUE(picture.ok());
    EXPECT_TRUE(eng::codec::decodePng(picture.body));
}

}  // namespace
