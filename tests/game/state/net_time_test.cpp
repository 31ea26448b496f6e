/*
 * Runs the network time component against a loopback HTTPS server and checks when it reports a
 * time, when it reports a failure, and that an attempt ends once. The server thread answers from a
 * locked state that tests change between attempts, while the test thread steps frames that poll
 * HTTP and run the component's timer. The callbacks fill two lists, and the failure list holds
 * frame numbers, so a timeout can be checked by counting frames. The earliest date, CA file and
 * time zone are process-wide, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/clock.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "net_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using net_test::Frames;
using net_test::Loopback;

// Builds the expected wall-clock time. The parts must form a real date, since value() is taken
// without a check.
eng::DateTime Local(int y, int mo, int d, int h, int mi, int s) {
    return eng::DateTime::fromParts(y, mo, d, h, mi, s, 0, eng::DateTimeKind::Local).value();
}

// The time server: its Date header is whatever the test puts here ("-" for none).
struct TimeServerState {
    // Guards the date and status, which the test thread writes and the server thread reads. The
    // hit counter is atomic, so tests may read it without the lock.
    std::mutex mutex;
    std::string date = "Tue, 15 Nov 1994 08:12:31 GMT";
    int status = 200;
    std::atomic<int> hits{0};
};

class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::setTimeZone(eng::TimeZone::fixed(8 * 60));
        // These answers are dated 1994; the build's earliest date has a test of its own.
        earliest = AsyncDownLoadTimeStamp::EarliestTime;
        // With the lower bound at the minimum date, the 1994 answers are accepted; TearDown puts
        // the saved bound back.
        AsyncDownLoadTimeStamp::EarliestTime = eng::DateTime::minValue();
        pki = net_test::MakePki(dir.path());
        // The client must know this CA before the first HTTPS request, or the server's certificate
        // would be refused.
        eng::HttpClient::setCaFile(pki.caFile);
        server =
            std::make_unique<Loopback>(std::make_unique<httplib::SSLServer>(pki.certFile.c_str(), pki.keyFile.c_str()),
                                       [this](httplib::Server& s) {
                                           s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
                                               std::lock_guard<std::mutex> lock(state.mutex);
                                               // Counted before the answer leaves, so a test that
                                               // sees the hit knows the request arrived, not that
                                               // the client has the reply.
                                               ++state.hits;
                                               if (state.date != "-") res.set_header("Date", state.date);
                                               res.status = state.status;
                                               res.set_content("<html>root</html>", "text/html");
                                           });
                                       });
        ASSERT_TRUE(server->valid());
        AsyncDownLoadTimeStamp::TimeServerUrl = server->url("/", "https");
        stamper = eng::GameObject::Create("ServiceTime")->AddComponent<AsyncDownLoadTimeStamp>();
        stamper->SetCallBack([this](eng::DateTime t) { got.push_back(t); });
        // Records the frame number instead of a clock time. At 60 frames a second the 3 s limit
        // should end near frame 180 of an attempt, however fast the machine runs.
        stamper->SetFailCallBack([this] { failedAtFrame.push_back(frames.count()); }, 3.0f);
    }
    void TearDown() override {
        AsyncDownLoadTimeStamp::EarliestTime = earliest;
        eng::HttpClient::setCaFile("");
        eng::Clock::setTimeZone(eng::TimeZone::system());
    }
    // Takes the lock the handler takes, so an answer never mixes an old date with a new status.
    // The default status also undoes an earlier error status.
    void SetDate(const std::string& date, int status = 200) {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.date = date;
        state.status = status;
    }
    // Stays true once either list has an entry, so a test with several attempts must clear the
    // list or wait on something else.
    bool Ended() const { return !got.empty() || !failedAtFrame.empty(); }

    eng::DateTime earliest;
    testing_support::TempDir dir;
    net_test::Pki pki;
    TimeServerState state;
    // Declared after the state and the certificate folder, so it is destroyed first: its thread is
    // joined before the state its handler reads goes away.
    std::unique_ptr<Loopback> server;
    Frames frames;
    AsyncDownLoadTimeStamp* stamper = nullptr;
    std::vector<eng::DateTime> got;
    std::vector<int> failedAtFrame;
};

TEST(FormattingGMT, ReadsDateHeaderValuesIntoLocalTime) {
    // Set before the table is built. With +8 hours, 03:12:31 -0500 is 08:12:31 UTC and so 16:12:31
    // local, and 23:59:59 GMT on 31 December falls on 1 January.
    eng::Clock::setTimeZone(eng::TimeZone::fixed(8 * 60));
    testing_support::LogCapture log;
    struct Case {
        const char* value;
        std::optional<eng::DateTime> local;  // nullopt: not a date
    };
    const Case cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 GMT", Local(1994, 11, 15, 16, 12, 31)},
        {"Tue, 15 Nov 1994 08:12:31 +0000", Local(1994, 11, 15, 16, 12, 31)},
        {"Tue, 15 Nov 1994 16:12:31 +0800", Local(1994, 11, 15, 16, 12, 31)},
        {"Tue, 15 Nov 1994 03:12:31 -0500", Local(1994, 11, 15, 16, 12, 31)},
        {"  Sun, 06 Nov 1994 08:49:37 gmt ", Local(1994, 11, 6, 16, 49, 37)},
        {"Wed, 31 Dec 2025 23:59:59 GMT", Local(2026, 1, 1, 7, 59, 59)},
        {"", std::nullopt},
        {"garbage", std::nullopt},
        {"Mon, 15 Nov 1994 08:12:31 GMT", std::nullopt},  // the day name does not match the date
        {"Tue, 32 Nov 1994 08:12:31 GMT", std::nullopt},
        {"Tue, 15 Nov 1994 25:12:31 +0000", std::nullopt},
    };
    for (const Case& c : cases) {
        const eng::DateTime t = AsyncDownLoadTimeStamp::FormattingGMT(c.value);
        if (c.local) {
            EXPECT_EQ(t, *c.local) << c.value << " gave " << t.toString();
        } else {
            // The minimum date is how the parser says "not a date", so callers must test for it
            // before using the result.
            EXPECT_TRUE(t.isMinValue()) << c.value << " gave " << t.toString();
        }
    }
    eng::Clock::setTimeZone(eng::TimeZone::system());
}

TEST_F(NetworkTimeTest, DateHeaderOfTheHttpsAnswerBecomesLocalTime) {
    stamper->StartLoadTimeStamp();
    EXPECT_TRUE(stamper->isStartTimer);
    // The timer starts at the limit given with the failure callback and counts down from there.
    EXPECT_FLOAT_EQ(stamper->curTime, 3.0f);
    ASSERT_TRUE(frames.Until([&] { return Ended(); }));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], Local(1994, 11, 15, 16, 12, 31));
    EXPECT_TRUE(stamper->isHaveGetTime);
    EXPECT_FALSE(stamper->isStartTimer);

    // The timer is stopped: nothing fails later.
    frames.Run(240);
    // 240 frames are 4 s, longer than the 3 s limit, so a timer left running would have fired by
    // now.
    EXPECT_TRUE(failedAtFrame.empty());
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(NetworkTimeTest, UnparsableDateFailsTheAttemptAtOnceInsteadOfGivingTheEarliestDate) {
    SetDate("Someday, sometime");
    testing_support::LogCapture log;
    stamper->StartLoadTimeStamp();
    // 170 frames are about 2.8 s, less than the timer needs, so a failure within them must come
    // from the answer itself.
    ASSERT_TRUE(frames.Until([&] { return Ended(); }, 170));
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(failedAtFrame.size(), 1u);
    EXPECT_FALSE(stamper->isHaveGetTime);
    EXPECT_FALSE(stamper->isStartTimer);
    frames.Run(240);
    EXPECT_EQ(failedAtFrame.size(), 1u) << "one failure per attempt";
}

TEST_F(NetworkTimeTest, AnswerWithoutDateFailsWhenTheTimerRunsOut) {
    SetDate("-");
    testing_support::LogCapture log;
    stamper->StartLoadTimeStamp();
    // Waiting for the hit first shows that the server was reached, so the later failure is due to
    // the missing header and not to a lost request.
    ASSERT_TRUE(frames.Until([&] { return state.hits > 0; }));
    ASSERT_TRUE(frames.Until([&] { return Ended(); }, 400, 1));
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(failedAtFrame.size(), 1u);
    // 3 s of frame time at 60 frames a second, counted from the start of the attempt.
    EXPECT_NEAR(failedAtFrame[0], 180, 2);
    EXPECT_TRUE(log.contains("Date"));
}

TEST_F(NetworkTimeTest, StalledServerFailsAfterThreeSecondsOfFrameTime) {
    net_test::SilentServer silent;
    AsyncDownLoadTimeStamp::TimeServerUrl = silent.url("https");
    testing_support::LogCapture log;
    stamper->StartLoadTimeStamp();
    // The two runs bracket the limit: nothing may fail by frame 170, and by frame 190 the failure
    // must be there.
    frames.Run(170);
    EXPECT_TRUE(failedAtFrame.empty());
    frames.Run(20);
    ASSERT_EQ(failedAtFrame.size(), 1u);
    EXPECT_NEAR(failedAtFrame[0], 180, 2);
    EXPECT_FALSE(stamper->isStartTimer);
    // The request was dropped: no late answer and no second failure.
    frames.Run(60);
    EXPECT_EQ(failedAtFrame.size(), 1u);
    EXPECT_TRUE(got.empty());
}

TEST_F(NetworkTimeTest, RequestErrorsFailAtOnce) {
    testing_support::LogCapture log;
    std::filesystem::create_directories(dir.path() / "other");
    const net_test::Pki other = net_test::MakePki(dir.path() / "other");  // a CA the client does not trust
    struct Case {
        std::string name;
        std::function<void()> arrange;
    };
    // The order matters, as each case starts from what the last one left. The certificate case
    // sets status 200 again so that only the CA can fail it, and the case after it puts the right
    // CA back for the rest.
    const std::vector<Case> cases = {
        {"connection refused", [] { AsyncDownLoadTimeStamp::TimeServerUrl = net_test::ClosedPortUrl("https"); }},
        {"HTTP error",
         [this] {
             AsyncDownLoadTimeStamp::TimeServerUrl = server->url("/", "https");
             SetDate("Tue, 15 Nov 1994 08:12:31 GMT", 500);
         }},
        {"untrusted certificate",
         [this, other] {
             AsyncDownLoadTimeStamp::TimeServerUrl = server->url("/", "https");
             SetDate("Tue, 15 Nov 1994 08:12:31 GMT", 200);
             eng::HttpClient::setCaFile(other.caFile);
         }},
        {"neither http nor https",
         [this] {
             eng::HttpClient::setCaFile(pki.caFile);
             AsyncDownLoadTimeStamp::TimeServerUrl = "ftp://127.0.0.1/";
         }},
        {"plain HTTP", [this] { AsyncDownLoadTimeStamp::TimeServerUrl = server->url("/", "http"); }},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Without this the entry from the previous case would end the wait at once. The success
        // list is not cleared, because it must stay empty throughout.
        failedAtFrame.clear();
        // The frame counter runs on across the cases, so the time to failure is measured from
        // here.
        const int start = frames.count();
        stamper->StartLoadTimeStamp();
        ASSERT_TRUE(frames.Until([&] { return Ended(); }, 170)) << c.name;
        EXPECT_TRUE(got.empty()) << c.name;
        ASSERT_EQ(failedAtFrame.size(), 1u) << c.name;
        EXPECT_LT(failedAtFrame[0] - start, 170) << c.name;
        EXPECT_FALSE(stamper->isStartTimer) << c.name;
    }
}

TEST_F(NetworkTimeTest, FailureHandlerMayStartTheNextAttempt) {
    // As the content sync does: a second attempt from inside the first one's failure.
    AsyncDownLoadTimeStamp::TimeServerUrl = net_test::ClosedPortUrl("https");
    int failures = 0;
    // Replaces the fixture's handler, so the failure list stays empty in this test. The check for
    // the first failure keeps a second one from starting attempts without end.
    stamper->SetFailCallBack(
        [&] {
            ++failures;
            if (failures == 1) {
                AsyncDownLoadTimeStamp::TimeServerUrl = server->url("/", "https");
                stamper->StartLoadTimeStamp();
            }
        },
        3.0f);
    testing_support::LogCapture log;
    stamper->StartLoadTimeStamp();
    // Waits for a time and not for Ended(), since the handler above records nothing in the failure
    // list.
    ASSERT_TRUE(frames.Until([&] { return !got.empty(); }));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(got[0], Local(1994, 11, 15, 16, 12, 31));
    // Long enough for the first attempt's 3 s to pass, had its timer survived beside the second
    // one.
    frames.Run(240);
    EXPECT_EQ(failures, 1);
}

TEST_F(NetworkTimeTest, ADateBeforeThisBuildIsAFailedAttempt) {
    // Brings back the build's own lower bound, which SetUp had lowered, so the 1994 answer is now
    // too early.
    AsyncDownLoadTimeStamp::EarliestTime = earliest;
    testing_support::LogCapture log;
    stamper->StartLoadTimeStamp();
    ASSERT_TRUE(frames.Until([&] { return Ended(); }, 170));
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(failedAtFrame.size(), 1u);
    EXPECT_TRUE(log.contains("lies before this build"));
    EXPECT_FALSE(stamper->isHaveGetTime) << "a later attempt may still answer";

    SetDate("Thu, 17 Dec 2026 08:00:00 GMT");
    stamper->StartLoadTimeStamp();
    ASSERT_TRUE(frames.Until([&] { return !got.empty(); }));
    EXPECT_EQ(got[0], Local(2026, 12, 17, 16, 0, 0));
}

TEST_F(NetworkTimeTest, SecondSuccessInARunCallsNoCallback) {
    stamper->StartLoadTimeStamp();
    ASSERT_TRUE(frames.Until([&] { return !got.empty(); }));
    SetDate("Wed, 16 Nov 1994 08:12:31 GMT");
    const int hits = state.hits;
    stamper->StartLoadTimeStampWithLimit();
    // No callback marks the end of this attempt, so the wait looks for a new hit on the server
    // together with a stopped timer.
    ASSERT_TRUE(frames.Until([&] { return state.hits > hits && !stamper->isStartTimer; }));
    frames.Run(240);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_TRUE(failedAtFrame.empty());
}

}  // namespace
