#pragma once
// The whole game booted from the main scene against loopback servers: a time server over HTTPS (with a
// CA made at test time) and a settings server over plain HTTP whose answers the test sets per path.
// Returning launches start from a player file and a catalogue cache written by the fixture.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/prefab_document.h"
#include "engine/codec/png.h"
#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "game/colouring/PngManager.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/state/AsyncDownLoadTimeStamp.h"
#include "game/state/NetWorManager.h"
#include "game/state/PlayerData.h"
#include "game/state/WWWDownload.h"
#include "net_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace sync_test {

inline eng::DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return eng::DateTime::fromParts(y, mo, d, h, mi, s, 0, eng::DateTimeKind::Local).value();
}

inline PlayerData& player() {
    return *Single<PlayerData>::m_Instance();
}
inline PngManager& store() {
    return *Single<PngManager>::m_Instance();
}
inline std::filesystem::path PicFolder(int id) {
    return eng::DataFolders::internal() / "Pic" / std::to_string(id);
}
inline std::string Cache() {
    return eng::Files::readText(eng::DataFolders::internal() / "Pic" / "Config.txt").value_or("<none>");
}
inline std::string PlayerFile() {
    return eng::Files::readText(eng::DataFolders::internal() / "Data" / "data.txt").value_or("<none>");
}

// One answer of the settings server.
struct Answer {
    int status = 200;
    std::string body;
    std::string type = "text/plain";
    int delayMs = 0;  // the answer comes this late
};

// Answers by path; a path without an answer gets 404. Hits are counted by path.
class Routes {
public:
    void Set(const std::string& path, Answer a) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = {a};
    }
    // Answers given in turn, the last one for every later hit.
    void SetSequence(const std::string& path, std::vector<Answer> seq) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::move(seq);
    }
    int Hits(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second;
    }
    Answer Take(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        const int n = hits_[path]++;
        auto it = answers_.find(path);
        if (it == answers_.end() || it->second.empty()) return {404, "not found"};
        const auto& seq = it->second;
        return seq[std::min<std::size_t>(static_cast<std::size_t>(n), seq.size() - 1)];
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Answer>> answers_;
    std::map<std::string, int> hits_;
};

inline std::string SourceTable(const std::string& name) {
    std::ifstream in(std::filesystem::path(DUDIRUZ_SOURCE_DIR) / "content" / "tables" / (name + ".csv"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A square picture of `colours` horizontal bands, PNG-encoded.
inline std::string BandPng(int side, int colours = 3) {
    eng::codec::Image image = eng::codec::Image::blank(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const int band = y * colours / side;
            p[0] = static_cast<std::uint8_t>(40 + band * 50);
            p[1] = static_cast<std::uint8_t>(200 - band * 30);
            p[2] = 90;
            p[3] = 255;
        }
    const auto bytes = eng::codec::encodePng(image).value();
    return std::string(bytes.begin(), bytes.end());
}

// The stored state of a player returning after earlier launches.
struct Returning {
    std::string anchor = "12/15/2026 12:00:00";  // content anchor (local)
    int version = 1;
    int day = 2;      // content day reached
    int missing = 0;  // MissingUpdateDayCount
    bool dailyMade = true;
    bool kindsFixed = true;
};

class SyncTest : public ::testing::Test {
public:
    void SetUp() override {
        eng::DataFolders::setRoot(data.path());
        eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
        eng::Clock::setFixed(Local(2026, 12, 17, 15, 0, 0));
        pki = net_test::MakePki(certs.path());
        eng::HttpClient::setCaFile(pki.caFile);
        timeServer = std::make_unique<net_test::Loopback>(
            std::make_unique<httplib::SSLServer>(pki.certFile.c_str(), pki.keyFile.c_str()),
            [this](httplib::Server& s) {
                s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
                    std::lock_guard<std::mutex> lock(dateMutex);
                    ++timeHits;
                    if (date.empty()) {
                        res.status = 500;
                        return;
                    }
                    res.set_header("Date", date);
                    res.set_content("root", "text/plain");
                });
            });
        settings =
            std::make_unique<net_test::Loopback>(std::make_unique<httplib::Server>(), [this](httplib::Server& s) {
                s.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
                    Answer a = routes.Take(req.path);
                    if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
                    res.status = a.status;
                    res.set_content(a.body, a.type.c_str());
                });
            });
        ASSERT_TRUE(timeServer->valid() && settings->valid());
        UseTimeServer();
        UseSettingsServer(settings->url("/"));
        eng::EngineOptions options;
        options.contentDir = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
        // A small screen keeps the gallery's software rendering quick.
        options.screenWidth = 270;
        options.screenHeight = 480;
        eng::bootEngine(options);
        RegisterGameComponents();
    }
    void TearDown() override {
        FinishPendingSaves();
        eng::HttpClient::setCaFile("");
        eng::Clock::useSystemTime();
        eng::Clock::setTimeZone(eng::TimeZone::system());
        eng::DataFolders::setRoot({});
    }

    void UseTimeServer() { AsyncDownLoadTimeStamp::TimeServerUrl = timeServer->url("/", "https"); }
    // The settings server at an address "http://127.0.0.1:<port>/".
    static void UseSettingsServer(const std::string& url) {
        const std::size_t colon = url.rfind(':');
        NetWorManager::SettingServerHost = "127.0.0.1";
        NetWorManager::SettingServerPort = std::stoi(url.substr(colon + 1));
    }
    void SetDate(const std::string& value) {
        std::lock_guard<std::mutex> lock(dateMutex);
        date = value;
    }
    // The settings text: version, highest day, new pictures of day 1.
    void SetSetting(int version, int maxDay, int newPics = 6) {
        routes.Set("/Setting", {200, "version," + std::to_string(version) + "\nmaxday," + std::to_string(maxDay) +
                                         "\nnewpictures," + std::to_string(newPics) + "\n"});
    }
    // A day picture list served under "/D<day>" naming ids first..first+count-1, each downloadable at
    // "/pic/<id>.png" of the settings server.
    std::string DayList(int first, int count, int kind = 1) const {
        std::string text = "id,unlockid,unlockcost,kind,url,sort\r\n";
        for (int i = 0; i < count; ++i) {
            const int id = first + i;
            text += std::to_string(id) + ",0,0," + std::to_string(kind) + "," + settings->url("/pic/") +
                    std::to_string(id) + ".png," + std::to_string(100 - i) + "\r\n";
        }
        return text;
    }
    void ServeDay(int day, int first, int count) {
        routes.Set("/D" + std::to_string(day), {200, DayList(first, count)});
        for (int i = 0; i < count; ++i)
            routes.Set("/pic/" + std::to_string(first + i) + ".png", {200, BandPng(16), "image/png"});
    }

    // Writes the player file and the catalogue cache of a returning player: the shipped lists of days 1
    // to min(day, 7) and, when made, the calendar pictures; `extra` records are appended to the cache.
    void WriteReturning(const Returning& r, const std::string& extra = {}) {
        const auto internal = eng::DataFolders::internal();
        std::string player = "{\"isFirstLogin\": false,\"lastMarkTime\": \"" + r.anchor +
                             "\",\"versionCode\": " + std::to_string(r.version) +
                             ",\"updateDay\": " + std::to_string(r.day) +
                             ",\"FixedKindID3\": " + (r.kindsFixed ? "true" : "false") +
                             ",\"IsCreateDailyPic\": " + (r.dailyMade ? "true" : "false") +
                             ",\"MissingUpdateDayCount\": " + std::to_string(r.missing) + "}";
        eng::Files::createDirectories(internal / "Data");
        ASSERT_TRUE(eng::Files::writeText(internal / "Data" / "data.txt", player));
        std::string cache;
        for (int d = 1; d <= std::min(r.day, 7); ++d)
            cache += CacheRecords(SourceTable("sd" + std::to_string(d)), d);
        if (r.dailyMade) cache += CacheRecords(SourceTable("daily"), 1);
        cache += extra;
        eng::Files::createDirectories(internal / "Pic");
        ASSERT_TRUE(eng::Files::writeText(internal / "Pic" / "Config.txt", cache));
    }
    static std::string CacheRecords(const std::string& csv, int day) {
        std::string out;
        std::stringstream in(csv);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            std::vector<std::string> f;
            std::stringstream cells(line);
            for (std::string c; std::getline(cells, c, ',');)
                f.push_back(c);
            out += f[0] + " " + f[1] + " " + f[2] + " " + f[3] + " " + std::to_string(day) + " " + f[4] + " " + f[5] +
                   " 1|";
        }
        return out;
    }

    void Boot() {
        auto roots = eng::PrefabDocument::loadSceneFile(
            (std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "scenes" / "main.scene.json").string());
        ASSERT_FALSE(roots.empty());
    }
    void Frame() {
        eng::HttpClient::shared().poll(3);
        eng::World::current().frame(1.0f / 60.0f);
        ++frameCount;
    }
    // Frames until the home was entered; false when it was not within `maxFrames`.
    bool RunToHome(int maxFrames = 2400) {
        for (int i = 0; i < maxFrames && !Global::HaveEnterGame; ++i)
            Frame();
        return Global::HaveEnterGame;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            Frame();
    }

    // Runs `start` as an earlier start of the game in a child process, which the servers of this process
    // answer; false (with the child's output above) when a check of it failed. Saves are finished before
    // the child ends, so that the next start reads what it wrote.
    bool EarlierStart(const std::function<void()>& start) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == -1) return false;
        if (child == 0) {
            start();
            FinishPendingSaves();
            std::fflush(stdout);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The loading steps shown so far, in order.
    std::vector<int> Steps() const {
        std::vector<int> steps;
        const std::string prefix = "loading step ";
        for (const std::string& line : log.lines())
            if (const std::size_t at = line.find(prefix); at != std::string::npos)
                steps.push_back(std::stoi(line.substr(at + prefix.size())));
        return steps;
    }

    testing_support::TempDir data;
    testing_support::TempDir certs;
    testing_support::LogCapture log;
    net_test::Pki pki;
    std::mutex dateMutex;
    std::string date = "Thu, 17 Dec 2026 15:00:00 GMT";
    std::atomic<int> timeHits{0};
    Routes routes;
    std::unique_ptr<net_test::Loopback> timeServer;
    std::unique_ptr<net_test::Loopback> settings;
    int frameCount = 0;
};

}  // namespace sync_test
