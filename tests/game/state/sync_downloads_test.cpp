#include <gtest/gtest.h>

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
