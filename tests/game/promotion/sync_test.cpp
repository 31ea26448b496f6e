// A whole sync against the loopback HTTPS content server: config, packages, unpacking, reading.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/codec/xxtea.h"
#include "engine/core/world.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "game/promotion/Promlet.h"
#include "promotion_server.h"
#include "support/log_capture.h"
#include "support/silent_server.h"
#include "support/temp_dir.h"

namespace promotion_test {
namespace {

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override { eng::DataFolders::setRoot(data.path()); }
    void TearDown() override { eng::DataFolders::setRoot({}); }
    // One run's sync to its end.
    std::unique_ptr<Promlet> Run(const std::string& url, const std::function<void(Promlet&)>& tune = {}) {
        auto p = std::make_unique<Promlet>();
        p->strHttpUrl = url;
        p->strKey = kKey;
        if (tune) tune(*p);
        p->Init(false);
        p->JoinThreads();
        return p;
    }
    std::filesystem::path Persistent() const { return eng::DataFolders::persistent(); }
    bool HasConfig() const { return std::filesystem::exists(Persistent() / "config.json"); }

    testing_support::TempDir data;
};

TEST_F(SyncTest, FirstRunFetchesEveryGameThenAnUnchangedConfigFetchesNothing) {
    PromotionServer server;
    auto p = Run(server.baseUrl());
    ASSERT_EQ(p->syncState(), Promlet::SyncState::Ready);
    EXPECT_TRUE(p->IsCanShow());
    EXPECT_EQ(server.Requested(), (std::vector<std::string>{"Jelly_Hop_v1.zip", "Mint_Jelly_v1.zip", "Rose_Jelly_v1.zip",
                                                             "config.json"}));
    EXPECT_TRUE(std::filesystem::exists(Persistent() / "Jelly Hop" / "jellyhop.atlas")) << "the folder keeps the space";
    EXPECT_TRUE(std::filesystem::exists(Persistent() / "Jelly Hop" / "playable" / "index.html"));
    const auto config = eng::codec::xxteaDecrypt(server.files["config.json"], kKey);
    EXPECT_EQ(eng::Files::readText(Persistent() / "config.json"), std::string(config->begin(), config->end()));
    EXPECT_TRUE(p->openSmall);
    ASSERT_EQ(p->listSkeletonAssets.size(), 3u);
    EXPECT_EQ(p->listSkeletonAssets[0].skeletonName, "jellyhop") << "highest priority first";
    EXPECT_EQ(p->listSkeletonAssets[2].skeletonName, "jellyrose");

    server.requested.clear();
    auto again = Run(server.baseUrl());
    EXPECT_EQ(again->syncState(), Promlet::SyncState::Ready);
    EXPECT_EQ(server.Requested(), std::vector<std::string>{"config.json"});

    // A game whose folder was emptied comes again at the same version.
    std::filesystem::remove_all(Persistent() / "Mint Jelly");
    server.requested.clear();
    EXPECT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready);
    EXPECT_EQ(server.Requested(), (std::vector<std::string>{"Mint_Jelly_v1.zip", "config.json"}));
}

TEST_F(SyncTest, ServerWithAnotherCaIsRefused) {
    PromotionServer server;
    eng::HttpClient::setCaFile("");  // the system's store does not know the test CA
    testing_support::LogCapture log;
    auto p = Run(server.baseUrl());
    EXPECT_EQ(p->syncState(), Promlet::SyncState::Failed);
    EXPECT_TRUE(log.contains("download failed"));
    EXPECT_TRUE(server.Requested().empty());
    EXPECT_FALSE(HasConfig());
}

TEST_F(SyncTest, ConfigRequestTimesOut) {
    testing_support::SilentServer silent;
    auto p = Run(silent.url("https") + "promlet/", [](Promlet& q) { q.configTimeoutMs = 300; });
    EXPECT_EQ(p->syncState(), Promlet::SyncState::Failed);
    EXPECT_FALSE(p->IsCanShow());
}

TEST_F(SyncTest, DamagedPackageEndsTheSyncWithoutWritingTheConfig) {
    PromotionServer server;
    server.files["Mint_Jelly_v1.zip"] = eng::codec::xxteaEncrypt(promletcontent::Bytes(300, 7), kKey);
    testing_support::LogCapture log;
    auto p = Run(server.baseUrl());
    EXPECT_EQ(p->syncState(), Promlet::SyncState::Failed);
    EXPECT_TRUE(log.contains("save zip failed"));
    EXPECT_FALSE(HasConfig()) << "the next start compares against the last complete sync";
}

TEST_F(SyncTest, PackageThatNeverArrivesTimesOutThePackagePhase) {
    PromotionServer server;
    server.stalled = {"Rose_Jelly_v1.zip"};
    testing_support::LogCapture log;
    // Room for the other packages to unpack under load before the limit.
    auto p = Run(server.baseUrl(), [](Promlet& q) { q.packageTimeLimitMs = 4000; });
    EXPECT_EQ(p->syncState(), Promlet::SyncState::Failed);
    EXPECT_TRUE(log.contains("time out"));
    EXPECT_FALSE(HasConfig());
    EXPECT_TRUE(std::filesystem::exists(Persistent() / "Jelly Hop")) << "folders unpacked before stay";
}

// A package answer that failed (a 404, a refused redirect) will never come: the package phase ends at once
// instead of waiting out its limit.
TEST_F(SyncTest, AFailedPackageAnswerEndsThePackagePhaseAtOnce) {
    PromotionServer server;
    for (const auto& arrange : std::vector<std::function<void()>>{
             [&] { server.missing = {"Rose_Jelly_v1.zip"}; },
             [&] { server.toPlain = {"Rose_Jelly_v1.zip"}; },
         }) {
        server.missing.clear();
        server.toPlain.clear();
        arrange();
        testing_support::LogCapture log;
        auto p = Run(server.baseUrl(), [](Promlet& q) { q.packageTimeLimitMs = 20000; });
        EXPECT_EQ(p->syncState(), Promlet::SyncState::Failed);
        EXPECT_TRUE(log.contains("the package of Rose Jelly did not arrive"));
        EXPECT_FALSE(log.contains("time out"));
        EXPECT_FALSE(HasConfig());
    }
    EXPECT_EQ(server.plainHits, 0);
}

TEST_F(SyncTest, MissingAnimationFileLeavesThePromotionOffForTheRun) {
    PromotionServer server;
    ASSERT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready);
    std::filesystem::remove(Persistent() / "Rose Jelly" / "jellyrose.atlas");
    // The next sync fetches it again, since its files are gone.
    EXPECT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready);
    std::filesystem::remove(Persistent() / "Rose Jelly" / "jellyrose.atlas");
    Promlet reader;
    reader.rootPath = Persistent().string();
    ASSERT_TRUE(reader.LoadConfig("config.json"));
    EXPECT_FALSE(reader.LoadGameFiles());
    EXPECT_FALSE(reader.IsCanShow());
}

// Answers that bring no package leave the last complete sync as it was: its config and its files.
TEST_F(SyncTest, EmptyPackagesAndRedirectsToPlainHttpInstallNothing) {
    PromotionServer server;
    server.empty = {"Jelly_Hop_v1.zip", "Mint_Jelly_v1.zip", "Rose_Jelly_v1.zip"};
    EXPECT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Failed) << "a new player";
    EXPECT_FALSE(HasConfig());
    EXPECT_FALSE(std::filesystem::exists(Persistent() / "Mint Jelly"));

    server.empty.clear();
    ASSERT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready);
    const std::optional<std::string> synced = eng::Files::readText(Persistent() / "config.json");
    // Version 2 of one game brings a file of its own.
    server.games[1].entry["version"] = 2;
    server.games[1].files.push_back({"v2.txt", {'2'}});
    server.files = promletcontent::ServerFiles(promletcontent::SampleConfig(server.games), server.games, kKey);
    for (const auto& arrange : std::vector<std::function<void()>>{
             [&] { server.empty = {"Mint_Jelly_v2.zip"}; },
             [&] { server.toPlain = {"Mint_Jelly_v2.zip"}; },
         }) {
        server.empty.clear();
        server.toPlain.clear();
        arrange();
        testing_support::LogCapture log;
        EXPECT_EQ(Run(server.baseUrl())->syncState(),
                  Promlet::SyncState::Failed);
        EXPECT_EQ(eng::Files::readText(Persistent() / "config.json"), synced) << "the config keeps the old version";
        EXPECT_FALSE(std::filesystem::exists(Persistent() / "Mint Jelly" / "v2.txt"));
        EXPECT_TRUE(std::filesystem::exists(Persistent() / "Mint Jelly" / "jellymint.json")) << "old files stay";
    }
    EXPECT_EQ(server.plainHits, 0) << "a redirect from HTTPS to plain HTTP is never followed";
}

// A cached file that no longer reads is found at the next sync and its game fetched again, whatever the version.
TEST_F(SyncTest, DamagedCachedFilesAreFetchedAgain) {
    PromotionServer server;
    ASSERT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready);
    const std::filesystem::path game = Persistent() / "Rose Jelly";
    for (const char* file : {"jellyrose.json", "jellyrose.atlas", "jellyrose.png", "promletbg.png", "videoplay.png"}) {
        const std::optional<std::vector<std::uint8_t>> good = eng::Files::readBytes(game / file);
        ASSERT_TRUE(good) << file;
        std::vector<std::uint8_t> cut(good->begin(), good->begin() + static_cast<std::ptrdiff_t>(good->size() / 3));
        ASSERT_TRUE(eng::Files::writeBytes(game / file, cut));
        server.requested.clear();
        EXPECT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready) << file;
        EXPECT_EQ(server.Requested(), (std::vector<std::string>{"Rose_Jelly_v1.zip", "config.json"})) << file;
        EXPECT_EQ(eng::Files::readBytes(game / file), good) << file;
    }
    // The rotation file is not fetched: a damaged one is written again with the positions it gave.
    ASSERT_TRUE(eng::Files::writeText(Persistent() / "awaysshow.txt", "\xff\xfe" "2"));
    Run("");
    EXPECT_EQ(eng::Files::readText(Persistent() / "awaysshow.txt"), "0,-1");
}

// The cached config cut short, with a byte changed, emptied or with a folder in its place, and a folder in
// the place of a game's file: the next sync is whole again, never one that fails at every start.
TEST_F(SyncTest, ADamagedCachedConfigOrAFolderInAFilesPlaceIsSyncedAgain) {
    PromotionServer server;
    ASSERT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready);
    const std::filesystem::path config = Persistent() / "config.json";
    const std::optional<std::vector<std::uint8_t>> good = eng::Files::readBytes(config);
    ASSERT_TRUE(good && good->size() > 10);
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::function<void(const std::filesystem::path&)> damage;
    };
    auto write = [](std::vector<std::uint8_t> bytes) {
        return [bytes](const std::filesystem::path& f) { ASSERT_TRUE(eng::Files::writeBytes(f, bytes)); };
    };
    std::vector<std::uint8_t> flipped = *good;
    flipped[flipped.size() / 2] ^= 0x5a;
    auto folder = [](const std::filesystem::path& f) {
        std::filesystem::remove(f);
        ASSERT_TRUE(eng::Files::createDirectories(f / "x"));
    };
    const std::vector<Case> cases = {
        {"config cut short", config, write({good->begin(), good->begin() + 7})},
        {"config cut by a byte", config, write({good->begin(), good->end() - 1})},
        {"config with a byte changed", config, write(flipped)},
        {"config emptied", config, write({})},
        {"a folder in the config's place", config, folder},
        {"a folder in the config's place again, the first kept aside", config, folder},
        {"a folder in an image's place", Persistent() / "Rose Jelly" / "promletbg.png", folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::vector<std::uint8_t>> before = eng::Files::readBytes(c.file);
        c.damage(c.file);
        EXPECT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready);
        EXPECT_EQ(eng::Files::readBytes(config), good);
        EXPECT_EQ(eng::Files::readBytes(c.file), before) << "whole again";
    }
}

// A cached animation whose attachment fields are of the wrong kind is a damaged file too: fetched again,
// not a sync that fails at every start.
TEST_F(SyncTest, CachedAnimationWithFieldsOfTheWrongKindIsFetchedAgain) {
    PromotionServer server;
    ASSERT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready);
    const std::filesystem::path file = Persistent() / "Rose Jelly" / "jellyrose.json";
    const std::optional<std::string> good = eng::Files::readText(file);
    ASSERT_TRUE(good);
    for (const char* field : {"type", "name", "path"}) {
        nlohmann::json doc = nlohmann::json::parse(*good);
        nlohmann::json& skins = doc["skins"];
        nlohmann::json& slots = skins.is_array() ? skins[0]["attachments"] : skins.begin().value();
        slots.begin().value().begin().value()[field] = 5;
        ASSERT_TRUE(eng::Files::writeText(file, doc.dump()));
        server.requested.clear();
        testing_support::LogCapture log;
        EXPECT_EQ(Run(server.baseUrl())->syncState(), Promlet::SyncState::Ready) << field;
        EXPECT_EQ(server.Requested(), (std::vector<std::string>{"Rose_Jelly_v1.zip", "config.json"})) << field;
        EXPECT_EQ(eng::Files::readText(file), good) << field;
    }
}

// A dead server (one that takes the connection and never answers the config) or a package that never
// comes: ending the promotion, as the program's exit does, ends the worker's wait at once, whatever its
// time-outs; a wait longer than the test's own limit would fail it.
TEST_F(SyncTest, EndingThePromotionEndsItsWaitOnADeadServer) {
    constexpr int kHour = 3600 * 1000;
    {
        testing_support::SilentServer silent;
        auto p = std::make_unique<Promlet>();
        p->strHttpUrl = silent.url("https") + "promlet/";
        p->strKey = kKey;
        p->configTimeoutMs = kHour;
        p->Init(false);
        EXPECT_EQ(p->syncState(), Promlet::SyncState::Running);
        p.reset();
    }
    PromotionServer server;
    server.stalled = {"Rose_Jelly_v1.zip"};
    auto p = std::make_unique<Promlet>();
    p->strHttpUrl = server.baseUrl();
    p->strKey = kKey;
    p->packageTimeLimitMs = kHour;
    p->Init(false);
    // Into the package phase: the other games unpack while one package never comes.
    auto unpacked = [this] {
        return std::filesystem::exists(Persistent() / "Jelly Hop") && std::filesystem::exists(Persistent() / "Mint Jelly");
    };
    for (int i = 0; i < 3000 && !unpacked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(unpacked());
    EXPECT_EQ(p->syncState(), Promlet::SyncState::Running);
    p.reset();
    EXPECT_FALSE(HasConfig());
}

TEST_F(SyncTest, NoServerSetMeansNoSync) {
    testing_support::LogCapture log;
    auto p = Run("");
    EXPECT_EQ(p->syncState(), Promlet::SyncState::NotStarted);
    EXPECT_TRUE(p->promletCanvasObj) << "the canvas is built all the same";
    EXPECT_FALSE(p->promletCanvasObj->activeSelf());
}

}  // namespace
}  // namespace promotion_test
