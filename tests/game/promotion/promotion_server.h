#pragma once
// The sample promotion content served over HTTPS on the loopback, with a CA made at test time that the HTTP
// client trusts; routes can be made to fail one by one, answer empty or redirect to plain HTTP.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/platform/http_client.h"
#include "game/state/net_fixture.h"
#include "support/temp_dir.h"
#include "tools/promlet/promlet_content.h"

namespace promotion_test {

inline const std::string kKey = "dudiruzpromo1";

class PromotionServer {
public:
    explicit PromotionServer(nlohmann::json config = {}) {
        pki_ = net_test::MakePki(dir_.path());
        games = promletcontent::SampleGames();
        files = promletcontent::ServerFiles(config.is_null() ? promletcontent::SampleConfig(games) : config, games, kKey);
        server_ = std::make_unique<net_test::Loopback>(
            std::make_unique<httplib::SSLServer>(pki_.certFile.c_str(), pki_.keyFile.c_str()),
            [this](httplib::Server& s) {
                s.Get(R"(/promlet/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
                    const std::string name = req.matches[1].str();
                    std::unique_lock<std::mutex> lock(mutex_);
                    requested.push_back(name);
                    if (stalled.count(name)) {
                        // Takes the request and never answers, until the server closes.
                        lock.unlock();
                        while (!closing_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        return;
                    }
                    auto it = files.find(name);
                    if (it == files.end() || missing.count(name)) {
                        res.status = 404;
                        return;
                    }
                    if (empty.count(name)) {
                        res.set_content("", "application/octet-stream");
                        return;
                    }
                    if (toPlain.count(name)) {
                        res.set_redirect(plain_->url("/promlet/" + name));
                        return;
                    }
                    res.set_content(std::string(it->second.begin(), it->second.end()), "application/octet-stream");
                });
            });
        // The same files over plain HTTP, where a redirect may point.
        plain_ = std::make_unique<net_test::Loopback>(std::make_unique<httplib::Server>(), [this](httplib::Server& s) {
            s.Get(R"(/promlet/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard<std::mutex> lock(mutex_);
                ++plainHits;
                auto it = files.find(req.matches[1].str());
                if (it == files.end()) {
                    res.status = 404;
                    return;
                }
                res.set_content(std::string(it->second.begin(), it->second.end()), "application/octet-stream");
            });
        });
        eng::HttpClient::setCaFile(pki_.caFile);
    }
    ~PromotionServer() {
        closing_ = true;
        eng::HttpClient::setCaFile("");
    }

    std::string baseUrl() const { return server_->url("/promlet/", "https"); }
    std::string host() const {
        const std::string u = baseUrl();
        return u.substr(8, u.size() - 8 - std::string("/promlet/").size());
    }
    // Sorted: packages are fetched side by side.
    std::vector<std::string> Requested() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out = requested;
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<promletcontent::SampleGame> games;
    std::map<std::string, promletcontent::Bytes> files;
    std::set<std::string> missing;
    std::set<std::string> empty;    // answered 200 with no body
    std::set<std::string> toPlain;  // redirected to the same file over plain HTTP
    std::set<std::string> stalled;  // taken and never answered
    std::vector<std::string> requested;
    int plainHits = 0;

private:
    std::atomic<bool> closing_{false};
    testing_support::TempDir dir_;
    net_test::Pki pki_;
    std::mutex mutex_;
    std::unique_ptr<net_test::Loopback> server_, plain_;
};

}  // namespace promotion_test
