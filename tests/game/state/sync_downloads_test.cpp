#include <gtest/gtest.h>

#include "game/colouring/RefusedDownloads.h"
#include "support/scripted_server.h"
#include "sync_fixture.h"

namespace {

using sync_test::Answer;
using sync_test::BandPng;
using sync_test::Routes;

// The picture store with the download queue on "www" against a loopback picture server.
class PictureDownloads : public ::testing::Test {
protected:
    void SetUp() override {
        eng::DataFolders::setRoot(dir.path());
        server = std::make_unique<net_test::Loopback>(std::make_unique<httplib::Server>(), [this](httplib::Server& s) {
            s.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
                Answer a = routes.Take(req.path);
                res.status = a.status;
                res.set_content(a.body, a.type.c_str());
            });
        });
        ASSERT_TRUE(server->valid());
        queue = eng::GameObject::Create("www")->AddComponent<WWWDownload>();
        Single<NetWorManager>::m_Instance()->Init({});
        ASSERT_TRUE(store().Init({}));
    }
    void TearDown() override { eng::DataFolders::setRoot({}); }

    static PngManager& store() { return *Single<PngManager>::m_Instance(); }
    PNGPacket& Queue(int id) {
        store().SecondSetConfig(id, 8, 0, 0, 1, server->url("/pic/" + std::to_string(id) + ".png"), 0);
        return *store().GetPNGPacket(id);
    }
    std::filesystem::path Folder(int id) const { return PNGPacket::FolderOf(id, 0); }
    void Settle(const PNGPacket& p) {
        frames.Until([&] { return !p.isDownloading; }, 600);
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    Routes routes;
    std::unique_ptr<net_test::Loopback> server;
    net_test::Frames frames;
    WWWDownload* queue = nullptr;
};

TEST_F(PictureDownloads, ADownloadedPictureBecomesPresent) {
    PNGPacket& p = Queue(1801);
    routes.Set("/pic/1801.png", {200, BandPng(16), "image/png"});
    store().DownLoadPNG();
    EXPECT_TRUE(p.isDownloading);
    EXPECT_EQ(queue->GetPacket(p.downloadIndex)->addtionId, 1801);
    Settle(p);
    EXPECT_TRUE(p.isFinish);
    EXPECT_FALSE(p.isDownloading);
    EXPECT_TRUE(eng::Files::isFile(Folder(1801) / "true.png"));
    EXPECT_TRUE(eng::Files::isFile(Folder(1801) / "gray.png"));
    EXPECT_EQ(routes.Hits("/pic/1801.png"), 1);
    // The start of the home runs it once per run.
    store().DownLoadPNG();
    frames.Run(10);
    EXPECT_EQ(routes.Hits("/pic/1801.png"), 1);
}

TEST_F(PictureDownloads, OneFailureIsRetriedAutomatically) {
    PNGPacket& p = Queue(1801);
    routes.SetSequence("/pic/1801.png", {{503, "busy"}, {200, BandPng(16), "image/png"}});
    store().DownLoadPNG();
    Settle(p);
    EXPECT_TRUE(p.isFinish);
    EXPECT_EQ(routes.Hits("/pic/1801.png"), 2);
}

TEST_F(PictureDownloads, AnswersThatAreNoPlayablePictureFailLikeErrors) {
    struct Case {
        const char* name;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {"error", {500, "down"}},
        {"a web page", {200, "<html>sign in</html>", "text/html"}},
        {"too large", {200, BandPng(120), "image/png"}},
        {"a broken picture", {200, BandPng(16).substr(0, 60), "image/png"}},
    };
    int id = 1801;
    std::vector<PNGPacket*> records;
    for (const Case& c : cases) {
        routes.Set("/pic/" + std::to_string(id) + ".png", c.answer);
        records.push_back(&Queue(id++));
    }
    store().DownLoadPNG();
    frames.Until(
        [&] { return std::none_of(records.begin(), records.end(), [](PNGPacket* r) { return r->isDownloading; }); },
        600);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PNGPacket& r = *records[i];
        EXPECT_FALSE(r.isFinish) << cases[i].name;
        EXPECT_FALSE(r.isDownloading) << cases[i].name << ": waits for a tap";
        EXPECT_EQ(queue->GetPacket(r.downloadIndex)->retryTimes, 0) << cases[i].name;
        EXPECT_EQ(routes.Hits("/pic/" + std::to_string(r.PNGID) + ".png"), 2) << cases[i].name << ": tried twice";
        EXPECT_FALSE(eng::Files::exists(Folder(r.PNGID) / "true.png")) << cases[i].name;
    }
}

// On a fresh data folder the picture root does not exist yet: a refusal still lasts to the next start.
TEST_F(PictureDownloads, ARefusalOnAFreshDataFolderIsKeptForTheNextStart) {
    testing_support::LogCapture log;
    ASSERT_FALSE(eng::Files::exists(eng::DataFolders::internal() / "Pic"));
    routes.Set("/pic/1801.png", {200, BandPng(16).substr(0, 60), "image/png"});
    PNGPacket& p = Queue(1801);
    store().DownLoadPNG();
    Settle(p);
    ASSERT_EQ(routes.Hits("/pic/1801.png"), 2);
    EXPECT_FALSE(log.contains("the refused downloads were not written"));
    // What the next start reads.
    RefusedDownloads next(eng::DataFolders::internal() / "Pic" / "RefusedDownloads.txt");
    EXPECT_TRUE(next.Holds(1801, p.Url));
}

// A server whose answer is not HTTP at all is a failure of the server: tried again at the next start, never
// kept as refused for good.
TEST_F(PictureDownloads, AGarbledAnswerIsAServerFailureNotARefusal) {
    testing_support::ScriptedServer garbled(
        [](testing_support::ScriptedConnection& c, const std::string&) { c.send("SSH-2.0-OpenSSH\r\n\r\n"); });
    store().SecondSetConfig(1801, 8, 0, 0, 1, garbled.url("/pic/1801.png"), 0);
    PNGPacket& p = *store().GetPNGPacket(1801);
    const auto refusedFile = eng::DataFolders::internal() / "Pic" / "RefusedDownloads.txt";
    ASSERT_TRUE(eng::Files::createDirectories(refusedFile.parent_path()));
    store().DownLoadPNG();
    Settle(p);
    EXPECT_FALSE(p.isFinish);
    EXPECT_EQ(garbled.connectionCount(), 2) << "tried twice";
    EXPECT_EQ(eng::Files::readText(refusedFile).value_or("").find("1801 "), std::string::npos);
}

TEST_F(PictureDownloads, ATapRestartsAPictureThatFailedTwice) {
    PNGPacket& p = Queue(1801);
    routes.SetSequence("/pic/1801.png", {{404, "no"}, {404, "no"}, {200, BandPng(16), "image/png"}});
    store().DownLoadPNG();
    Settle(p);
    ASSERT_FALSE(p.isFinish);
    // The home cell's retry: the same job again, without counting.
    p.isDownloading = true;
    queue->RetryNoAddTime(p.downloadIndex);
    Settle(p);
    EXPECT_TRUE(p.isFinish);
    EXPECT_EQ(routes.Hits("/pic/1801.png"), 3);
}

TEST_F(PictureDownloads, ADownloadKeepsTheProgressOfItsFolder) {
    PNGPacket& p = Queue(1201);
    eng::Files::createDirectories(Folder(1201));
    ASSERT_TRUE(eng::Files::writeText(Folder(1201) / "maskData.txt", "old progress"));
    routes.Set("/pic/1201.png", {200, BandPng(20), "image/png"});
    store().DownLoadPNG();
    Settle(p);
    EXPECT_TRUE(p.isFinish);
    // Progress that does not fit the new source is set aside when the picture is opened.
    EXPECT_EQ(eng::Files::readText(Folder(1201) / "maskData.txt").value_or(""), "old progress");
}

}  // namespace

namespace {

using sync_test::store;
using sync_test::SyncTest;

// Addresses the client refuses and answers that are no playable picture are tried as often as any failure,
// then wait for a tap or a day list at later starts too; a failure of the server is tried again each start.
TEST_F(SyncTest, RefusedPictureDownloadsWaitAtLaterStarts) {
    const std::string big = settings->url("/pic/big.png"), broken = settings->url("/pic/broken.png"),
                      busy = settings->url("/pic/busy.png");
    routes.Set("/pic/big.png", {200, BandPng(120), "image/png"});
    routes.Set("/pic/broken.png", {200, BandPng(16).substr(0, 60), "image/png"});
    routes.Set("/pic/busy.png", {503, "busy"});
    std::string extra;
    int id = 3901;
    for (const std::string& url : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x.png"), big, broken,
                                   busy})
        extra += std::to_string(id++) + " 0 0 1 3 " + url + " 100 0|";
    // Day 3 reached, nothing due today: the start only checks and fetches pictures.
    WriteReturning({"12/15/2026 12:00:00", 1, 3, 0}, extra);
    const auto settle = [this] {
        for (int i = 0; i < 600; ++i) {
            bool busyNow = false;
            for (int r = 3901; r <= 3905; ++r)
                if (const PNGPacket* p = store().GetPNGPacket(r)) busyNow = busyNow || p->isDownloading;
            if (!busyNow && i > 30) return;
            Frame();
        }
    };
    ASSERT_TRUE(EarlierStart([&] {
        Boot();
        EXPECT_TRUE(RunToHome());
        settle();
    })) << "the first start failed (its output is above)";
    for (const char* path : {"/pic/big.png", "/pic/broken.png", "/pic/busy.png"})
        EXPECT_EQ(routes.Hits(path), 2) << path << ": tried twice at the first start";

    Boot();
    ASSERT_TRUE(RunToHome());
    settle();
    EXPECT_EQ(routes.Hits("/pic/big.png"), 2);
    EXPECT_EQ(routes.Hits("/pic/broken.png"), 2);
    EXPECT_EQ(routes.Hits("/pic/busy.png"), 4) << "a server failure is tried again";
    for (int r = 3901; r <= 3905; ++r) {
        const PNGPacket* p = store().GetPNGPacket(r);
        ASSERT_NE(p, nullptr) << r;
        EXPECT_FALSE(p->isFinish) << r;
        EXPECT_FALSE(p->isDownloading) << r << ": waits for a tap";
    }
    // A tap runs the waiting job, with its one automatic retry.
    PNGPacket& tapped = *store().GetPNGPacket(3903);
    WWWDownload* queue = Single<NetWorManager>::m_Instance()->downloader.get();
    ASSERT_EQ(queue->GetPacket(tapped.downloadIndex)->url, big);
    tapped.isDownloading = true;
    queue->RetryNoAddTime(tapped.downloadIndex);
    settle();
    EXPECT_EQ(routes.Hits("/pic/big.png"), 4);
    // A day list that names a refused picture lets it be fetched again at the next start.
    const auto refusedFile = eng::DataFolders::internal() / "Pic" / "RefusedDownloads.txt";
    EXPECT_NE(eng::Files::readText(refusedFile).value_or("").find("3904 "), std::string::npos);
    store().SecondSetConfig(3904, 3, 0, 0, 1, broken, 100);
    EXPECT_EQ(eng::Files::readText(refusedFile).value_or("").find("3904 "), std::string::npos);
}

}  // namespace
