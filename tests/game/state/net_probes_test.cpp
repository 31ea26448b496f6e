// The network developer probes: what they log for an answer, and nothing asked without an address.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/runtime/runtime.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/NetDeveloperComponents.h"
#include "net_fixture.h"
#include "support/log_capture.h"

namespace {

class NetProbesTest : public ::testing::Test {
protected:
    // Fixture order matters: world and input are cleared before the engine starts, and the server
    // listens before a test sets an address from its port.
    void SetUp() override {
        eng::World::reset();
        eng::Input::reset();
        // The input phase, so that the probe sees its key.
        eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), 270, 480});
        // A fixed offset of 480 minutes makes the local times independent of the machine: 08:12:31
        // GMT reads as 16:12:31.
        eng::Clock::setTimeZone(eng::TimeZone::fixed(8 * 60));
        server = std::make_unique<net_test::Loopback>(std::make_unique<httplib::Server>(), [](httplib::Server& s) {
            s.Get("/dated", [](const httplib::Request&, httplib::Response& res) {
                res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
                res.set_content("root", "text/plain");
            });
            s.Get("/undated", [](const httplib::Request&, httplib::Response& res) { res.set_content("root", "text/plain"); });
            s.Get("/old", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("stamp=1234567890123&more", "text/plain");
            });
        });
        ASSERT_TRUE(server->valid());
    }
    void TearDown() override {
        // Both addresses are static and outlive the fixture, so they are cleared here; otherwise a
        // later test could ask a port whose server has stopped.
        AsyncDownLoadTimeStamp::TimeServerUrl.clear();
        AsyncDownLoadTimeStamp::OldTimeServiceUrl.clear();
        eng::Clock::setTimeZone(eng::TimeZone::system());
        eng::World::reset();
    }

    std::unique_ptr<net_test::Loopback> server;
    net_test::Frames frames;
};

TEST_F(NetProbesTest, NetworkTimeLogsTheDateItsLocalTimeAndItsSecondsOrAnErrorWithoutIt) {
    // Both ends are local times, so the count starts at local midnight of 1970 and is 28800 more
    // than the UTC count: 784887151 + 28800 = 784915951.
    const long long seconds = static_cast<long long>(
        (eng::DateTime::fromParts(1994, 11, 15, 16, 12, 31, 0, eng::DateTimeKind::Local).value() -
         eng::DateTime::fromParts(1970, 1, 1, 0, 0, 0, 0, eng::DateTimeKind::Local).value())
            .totalSeconds());
    struct Case {
        const char* path;
        const char* expected;
    };
    // A null expectation marks the dated case, which is checked for both the raw header text and
    // the seconds.
    for (const Case& c : {Case{"/dated", nullptr}, Case{"/undated", "no Date header"}}) {
        SCOPED_TRACE(c.path);
        testing_support::LogCapture log;
        // The address is in place before the component is added, so the probe finds this pass's
        // path whenever it first looks.
        AsyncDownLoadTimeStamp::TimeServerUrl = server->url(c.path);
        eng::GameObject::Create("time")->AddComponent<NetworkTime>();
        ASSERT_TRUE(frames.Until([&] { return log.contains("NetworkTime"); }));
        if (c.expected) {
            EXPECT_TRUE(log.contains(c.expected));
        } else {
            EXPECT_TRUE(log.contains("Tue, 15 Nov 1994 08:12:31 GMT"));
            EXPECT_TRUE(log.contains(std::to_string(seconds)));
        }
    }
}

TEST_F(NetProbesTest, TheOlderTimeProbeReadsTenFiguresOnKeyAAndNothingIsAskedWithoutAnAddress) {
    {
        // This capture ends with its block, so the message about the missing address cannot
        // satisfy the checks on the second probe.
        testing_support::LogCapture log;
        eng::GameObject::Create("none")->AddComponent<Timeddd>();
        frames.Run(3);
        EXPECT_TRUE(log.contains("Timeddd: no address set"));
        // The log line alone would not show that nothing was sent; the client must also have no
        // request in flight.
        EXPECT_EQ(eng::HttpClient::shared().activeCount(), 0u);
    }
    AsyncDownLoadTimeStamp::OldTimeServiceUrl = server->url("/old");
    testing_support::LogCapture log;
    eng::GameObject::Create("old")->AddComponent<Timeddd>();
    // The key is pressed after the answer is logged, because the probe needs the body before it
    // can read figures from it.
    ASSERT_TRUE(frames.Until([&] { return log.contains("Timeddd: stamp="); }));
    // The key stays down for one whole frame, so that frame's input phase sees it.
    eng::Input::keyDown(eng::KeyCode::A);
    frames.Step();
    eng::Input::keyUp(eng::KeyCode::A);
    ASSERT_TRUE(frames.Until([&] { return log.contains("加载完成"); }));
    EXPECT_TRUE(log.contains("Timeddd: 1234567890"));
    // The body holds thirteen figures, 1234567890123. Ten must be logged, and an eleventh would
    // show that the cut is in the wrong place.
    EXPECT_FALSE(log.contains("Timeddd: 12345678901"));
}

}  // namespace
