#pragma once
#include "support/silent_server.h"
#include "support/test_pki.h"
// Loopback servers for the network tests: plain HTTP and HTTPS (with a CA made at test time) on
// 127.0.0.1, a server that accepts and never answers, and a frame loop that polls HTTP as the game does.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/platform/http_client.h"

namespace net_test {

class Loopback {
public:
    Loopback(std::unique_ptr<httplib::Server> server, const std::function<void(httplib::Server&)>& routes)
        : server_(std::move(server)) {
        // One request per connection, so that stopping never waits for an idle keep-alive.
        server_->set_keep_alive_max_count(1);
        routes(*server_);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Loopback() {
        server_->stop();
        thread_.join();
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool valid() const { return port_ > 0 && server_->is_valid(); }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::thread thread_;
};

using testing_support::ClosedPortUrl;
using testing_support::SilentServer;

using Pki = testing_support::TestPki;
inline Pki MakePki(const std::filesystem::path& dir) { return testing_support::makeTestPki(dir); }

// The game's frame with the HTTP poll in its platform phase, as the runners have it.
class Frames {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    Frames() {
        hook_ = eng::World::current().addHook(eng::Phase::Platform, [] { eng::HttpClient::shared().poll(); });
    }
    ~Frames() { eng::World::current().removeHook(hook_); }

    // One frame; waits a little for network activity first, so that loopback answers arrive.
    void Step(int waitMs = 2) {
        eng::HttpClient::shared().poll(waitMs);
        eng::World::current().frame(kDt);
        ++count_;
    }
    // Steps until `done` holds or `maxFrames` passed; true when it holds.
    bool Until(const std::function<bool()>& done, int maxFrames = 3000, int waitMs = 5) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step(waitMs);
        }
        return done();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            Step();
    }
    int count() const { return count_; }

private:
    int hook_ = 0;
    int count_ = 0;
};

}  // namespace net_test
