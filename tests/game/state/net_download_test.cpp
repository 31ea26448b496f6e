/*
 * Runs the download queue against a real loopback server and checks indexes, retries, the limit on
 * parallel requests, timeouts and the decoding of answers. Add queues a request and returns its
 * index at once; the answer arrives while the test steps frames, and the callback then puts the
 * packet into `finished`. Server handlers run on threads of their own, so what they share with the
 * test is guarded by the gate's mutex or is atomic. A request to "/slow" stays in flight until the
 * gate opens, which lets a test act in the middle of a download.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/texture.h"
#include "game/state/WWWDownload.h"
#include "net_fixture.h"
#include "support/log_capture.h"

namespace {

using net_test::Frames;
using net_test::Loopback;

// Requests to "/slow" hold until released, so that the test can see how many run at once.
struct Gate {
    // Guards the three values below, which server threads change while the test thread reads them.
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    int inside = 0;
    // The highest count seen so far. A short overlap between two looks at `inside` would otherwise
    // go unnoticed.
    int mostInside = 0;

    void Pass() {
        std::unique_lock<std::mutex> lock(mutex);
        ++inside;
        mostInside = std::max(mostInside, inside);
        // Waiting gives up the mutex, so further requests can enter and be counted. The ten
        // seconds bound the hold if a test never opens the gate.
        cv.wait_for(lock, std::chrono::seconds(10), [this] { return open; });
        --inside;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        // The gate never closes again, so requests that come later pass without waiting.
        open = true;
        cv.notify_all();
    }
    int Inside() {
        std::lock_guard<std::mutex> lock(mutex);
        return inside;
    }
};

std::string PngBytes(int w, int h) {
    auto texture = eng::Texture2D::Create(w, h);
    const std::vector<uint8_t> png = texture->EncodeToPNG();
    return std::string(png.begin(), png.end());
}

class DownloadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<Loopback>(std::make_unique<httplib::Server>(), [this](httplib::Server& s) {
            s.Get(R"(/text/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
                res.set_content("body " + req.matches[1].str(), "text/plain");
            });
            s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
                res.status = 404;
                res.set_content("nope", "text/plain");
            });
            // Fails until the test lets it answer.
            s.Get("/flaky", [this](const httplib::Request&, httplib::Response& res) {
                // The value is tested before it is lowered: with 2, the first two requests see 2
                // and 1 and fail, the third sees 0 and is answered.
                if (flakyFailures-- > 0) {
                    res.status = 503;
                    return;
                }
                res.set_content("at last", "text/plain");
            });
            s.Get(R"(/slow/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
                gate.Pass();
                res.set_content("slow " + req.matches[1].str(), "text/plain");
            });
            s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
                // Ten times the 1000 bytes that the failure test sets as its limit.
                res.set_content(std::string(10000, 'x'), "application/octet-stream");
            });
            s.Get("/png", [](const httplib::Request&, httplib::Response& res) {
                res.set_content(PngBytes(7, 5), "image/png");
            });
            s.Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("caf\xe9", "text/plain; charset=ISO-8859-1");
            });
            s.Get("/bom", [](const httplib::Request&, httplib::Response& res) {
                // The literal is split because a hex escape takes in each hex digit that follows;
                // joined, "\xBF1" would be read as one number.
                res.set_content(
                    "\xEF\xBB\xBF"
                    "1,5\n",
                    "text/plain");
            });
        });
        ASSERT_TRUE(server->valid());
        www = eng::GameObject::Create("www")->AddComponent<WWWDownload>();
    }
    // Destroying the server joins its thread, which would have to wait for handlers still held in
    // the gate. Opening it first lets them finish.
    void TearDown() override { gate.Open(); }

    int32_t Add(const std::string& path, int32_t extraId = 0) {
        return www->AddDownloadProgress(
            server->url(path), [this](DownloadPacket* p) { finished.push_back(p); }, extraId);
    }
    // Counts per index, because a retried download calls back again with the same packet and so
    // stands in `finished` more than once.
    int Calls(int32_t index) const {
        int n = 0;
        for (auto* p : finished)
            n += p->index == index;
        return n;
    }

    // The gate and the counter are declared before `server`, so they are destroyed after it. Its
    // handlers use both until its destructor has joined the thread.
    Gate gate;
    std::atomic<int> flakyFailures{0};
    std::unique_ptr<Loopback> server;
    // Its hook polls the HTTP client, so a test has to step frames for answers to come in.
    Frames frames;
    WWWDownload* www = nullptr;
    std::vector<DownloadPacket*> finished;
};

TEST_F(DownloadQueueTest, EachDownloadHasItsOwnIndexAndPacket) {
    EXPECT_EQ(Add("/text/a", 11), 0);
    EXPECT_EQ(Add("/text/b", 12), 1);
    EXPECT_EQ(Add("/text/c"), 2);
    // The index that the next download will get, not that of the last one.
    EXPECT_EQ(www->CurIndex, 3);
    ASSERT_TRUE(frames.Until([&] { return finished.size() == 3; }));
    // Downloads may finish in a different order than they were added, so each body is looked up by
    // the packet's index.
    const std::map<int32_t, std::string> bodies = {{0, "body a"}, {1, "body b"}, {2, "body c"}};
    for (DownloadPacket* p : finished) {
        EXPECT_EQ(p, www->GetPacket(p->index));
        EXPECT_TRUE(p->CheckIsSuccess());
        EXPECT_EQ(p->GetText(), bodies.at(p->index));
        EXPECT_EQ(p->GetDownloadStr(), p->GetText());
        EXPECT_EQ(std::string(p->GetByte().begin(), p->GetByte().end()), p->GetText());
        EXPECT_EQ(p->GetError(), "");
        EXPECT_EQ(p->resType, DownloadPacket::textureRes);
        EXPECT_EQ(p->retryTimes, 0);
    }
    EXPECT_EQ(www->GetPacket(0)->addtionId, 11);
    EXPECT_EQ(www->GetPacket(1)->addtionId, 12);
    EXPECT_EQ(www->GetPacket(2)->addtionId, 0);
    EXPECT_EQ(www->GetPacket(3), nullptr);
    EXPECT_EQ(www->RunningCount(), 0);
}

TEST_F(DownloadQueueTest, FailuresReachTheCallbackAndRetriesKeepTheIndex) {
    testing_support::LogCapture log;
    struct Case {
        std::string name;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"HTTP 404", server->url("/missing")},
        {"connection refused", net_test::ClosedPortUrl("http")},
        {"not http", "file:///etc/passwd"},
        {"body too large", server->url("/big")},
    };
    // Only "/big" exceeds this; the short body of "/missing" stays below it, so that case fails
    // for its status alone.
    WWWDownload::MaxBodyBytes = 1000;
    for (const Case& c : cases) {
        // Emptied for each case, so that the first entry is the answer to this request.
        finished.clear();
        // An address that is not HTTP also gets an index and exactly one callback. Callers can
        // therefore rely on the callback alone to learn of a failure.
        const int32_t index = www->AddDownloadProgress(
            c.url, [this](DownloadPacket* p) { finished.push_back(p); }, 7);
        ASSERT_TRUE(frames.Until([&] { return !finished.empty(); })) << c.name;
        ASSERT_EQ(finished.size(), 1u) << c.name;
        DownloadPacket* p = finished[0];
        EXPECT_EQ(p->index, index) << c.name;
        EXPECT_FALSE(p->CheckIsSuccess()) << c.name;
        EXPECT_NE(p->GetError(), "") << c.name;
        EXPECT_EQ(p->GetTexture(), nullptr) << c.name;
    }
}

TEST_F(DownloadQueueTest, RetryAfterFailureGivesTheNewAnswer) {
    testing_support::LogCapture log;
    flakyFailures = 2;
    const int32_t index = Add("/flaky", 5);
    ASSERT_TRUE(frames.Until([&] { return Calls(index) == 1; }));
    // The packet stays the same object through the retries, so this pointer shows each new state.
    DownloadPacket* p = www->GetPacket(index);
    EXPECT_FALSE(p->CheckIsSuccess());
    EXPECT_EQ(p->GetError(), "HTTP 503");

    www->Retry(index);
    EXPECT_EQ(p->retryTimes, 1);
    EXPECT_FALSE(p->CheckIsSuccess()) << "the old answer is gone once the retry starts";
    ASSERT_TRUE(frames.Until([&] { return Calls(index) == 2; }));
    EXPECT_FALSE(p->CheckIsSuccess());

    // Sends the request again like Retry but leaves `retryTimes` alone. The counter of failures
    // has reached 0 by now, so this third request is answered.
    www->RetryNoAddTime(index);
    EXPECT_EQ(p->retryTimes, 1);
    ASSERT_TRUE(frames.Until([&] { return Calls(index) == 3; }));
    EXPECT_TRUE(p->CheckIsSuccess());
    EXPECT_EQ(p->GetText(), "at last");
    EXPECT_EQ(p->index, index);
    EXPECT_EQ(p->addtionId, 5);
    EXPECT_EQ(www->CurIndex, 1) << "a retry takes no new index";

    // Retries of an index that was never given change nothing.
    www->Retry(42);
    www->RetryNoAddTime(-1);
    EXPECT_EQ(www->CurIndex, 1);
}

TEST_F(DownloadQueueTest, AtMostMaxRunningRequestsAtOnceTheRestWaitInOrder) {
    WWWDownload::MaxRunning = 2;
    for (int i = 0; i < 5; ++i)
        Add("/slow/" + std::to_string(i));
    // The first requests start inside the call that adds them, before a frame has run: 2 of the 5
    // run and 3 wait.
    EXPECT_EQ(www->RunningCount(), 2);
    EXPECT_EQ(www->WaitingCount(), 3);
    // A waiting download counts as busy too, although no request has gone out for it.
    EXPECT_TRUE(www->GetPacket(4)->IsBusy());
    EXPECT_FALSE(www->GetPacket(4)->CheckIsSuccess());
    ASSERT_TRUE(frames.Until([&] { return gate.Inside() == 2; }));
    // These frames give a third request time to show up in the gate if the limit did not hold.
    frames.Run(20);
    EXPECT_EQ(gate.Inside(), 2);
    EXPECT_TRUE(finished.empty());

    gate.Open();
    ASSERT_TRUE(frames.Until([&] { return finished.size() == 5; }));
    EXPECT_LE(gate.mostInside, 2);
    for (DownloadPacket* p : finished)
        EXPECT_EQ(p->GetText(), "slow " + std::to_string(p->index));
    // The waiting ones started in the order they came.
    std::vector<int32_t> order;
    for (DownloadPacket* p : finished)
        order.push_back(p->index);
    // The order is judged from the finishes. Two requests run side by side and neighbours may
    // swap, so the test compares 2 with 4 and leaves 3 out.
    EXPECT_LT(std::find(order.begin(), order.end(), 2), std::find(order.begin(), order.end(), 4));
    EXPECT_EQ(www->RunningCount(), 0);
    EXPECT_EQ(www->WaitingCount(), 0);
}

TEST_F(DownloadQueueTest, RetryingARunningDownloadDropsTheOldRequest) {
    const int32_t index = Add("/slow/x");
    ASSERT_TRUE(frames.Until([&] { return gate.Inside() == 1; }));
    // The first request is still held in the gate. The retry takes over its slot, so the count
    // stays at 1 and does not rise to 2.
    www->RetryNoAddTime(index);
    EXPECT_EQ(www->RunningCount(), 1);
    gate.Open();
    ASSERT_TRUE(frames.Until([&] { return Calls(index) == 1; }));
    // The gate has let both requests go, and the dropped one could still be answered. The extra
    // frames would bring such a second callback to light.
    frames.Run(30);
    EXPECT_EQ(Calls(index), 1) << "only the latest request answers";
    EXPECT_TRUE(www->GetPacket(index)->CheckIsSuccess());
    EXPECT_EQ(www->RunningCount(), 0);
}

TEST_F(DownloadQueueTest, StalledServerTimesOut) {
    net_test::SilentServer silent;
    WWWDownload::TimeoutSeconds = 0.3;
    testing_support::LogCapture log;
    finished.clear();
    const int32_t index = www->AddDownloadProgress(
        silent.url(), [this](DownloadPacket* p) { finished.push_back(p); }, 0);
    // 3000 steps of up to 5 ms wait are about 15 seconds at most, far more than the 0.3 seconds
    // after which the queue gives up.
    ASSERT_TRUE(frames.Until([&] { return !finished.empty(); }, 3000, 5));
    EXPECT_EQ(finished[0]->index, index);
    EXPECT_FALSE(finished[0]->CheckIsSuccess());
    EXPECT_EQ(www->RunningCount(), 0);
}

TEST_F(DownloadQueueTest, TextureOnlyFromAPictureWithinTheLimits) {
    testing_support::LogCapture log;
    const int32_t png = Add("/png");
    const int32_t text = Add("/text/notapicture");
    ASSERT_TRUE(frames.Until([&] { return finished.size() == 2; }));

    DownloadPacket* p = www->GetPacket(png);
    auto texture = p->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->height(), 5);
    EXPECT_EQ(p->GetTexture(), texture) << "made once, then kept";

    // Not a picture: no texture, and nothing kept that a later call would return.
    DownloadPacket* t = www->GetPacket(text);
    EXPECT_EQ(t->GetTexture(), nullptr);
    // The failed attempt must leave the cached field empty, or a later call would hand out a
    // texture that came from no picture.
    EXPECT_EQ(t->mTexture2D, nullptr);

    // A picture larger than the limit is refused.
    DownloadPacket::MaxTextureSide = 6;
    finished.clear();
    // A new download is needed, because the first packet already keeps its texture. Its width of 7
    // exceeds the limit of 6; the height of 5 alone would fit.
    const int32_t wide = Add("/png");
    ASSERT_TRUE(frames.Until([&] { return finished.size() == 1; }));
    EXPECT_EQ(www->GetPacket(wide)->GetTexture(), nullptr);
    // The limit is static and outlives this test, so it is set back by hand.
    DownloadPacket::MaxTextureSide = 2048;
}

TEST_F(DownloadQueueTest, TextIsUtf8WhateverTheAnswerNames) {
    const int32_t latin = Add("/latin1");
    const int32_t bom = Add("/bom");
    ASSERT_TRUE(frames.Until([&] { return finished.size() == 2; }));
    // The single Latin-1 byte E9 becomes the two UTF-8 bytes C3 A9. The byte order mark is dropped
    // below, so the text starts with its first real character.
    EXPECT_EQ(www->GetPacket(latin)->GetText(), "caf\xc3\xa9");
    EXPECT_EQ(www->GetPacket(bom)->GetText(), "1,5\n");
}

TEST_F(DownloadQueueTest, DestroyedQueueCallsNoOneBack) {
    Add("/slow/late");
    // The request has to be in flight before the queue goes. The gate opens only after that, so
    // the answer comes when there is no queue left to take it, and the 60 frames give it time to
    // arrive. `www` must not be used past this point.
    ASSERT_TRUE(frames.Until([&] { return gate.Inside() == 1; }));
    eng::Destroy(www->gameObject());
    frames.Step();
    gate.Open();
    frames.Run(60);
    EXPECT_TRUE(finished.empty());
}

}  // namespace
