#pragma once
// A loopback server that answers with raw bytes of the test's choosing, for servers that break the rules:
// lying lengths, endless or dripping bodies, malformed headers. Each connection is served on its own thread
// by `reply(connection, request head)`; the connection closes when the handler returns.
#include <poll.h>
#include <sys/time.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/silent_server.h"

namespace testing_support {

class ScriptedConnection {
public:
    ScriptedConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {
        // A client that stops reading must not hold the server's end past its stop.
        timeval wait{0, 100000};
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    // False once the client has gone or the server stops.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            if (stopping_) return false;
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // Waits, but gives up early when the server stops; false then.
    bool pause(int ms) {
        for (int waited = 0; waited < ms; waited += 5) {
            if (stopping_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !stopping_;
    }
    // The next request head on this connection ("" when the client sent none within a second); with
    // `firstBytes`, whatever the client sent first (a TLS hello has no blank line to wait for).
    std::string readHead(bool firstBytes = false) {
        std::string head;
        while ((head.empty() || (!firstBytes && head.find("\r\n\r\n") == std::string::npos)) && head.size() < 65536) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0 || stopping_) return "";
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return "";
            head.append(buffer, static_cast<std::size_t>(n));
        }
        return head;
    }

private:
    int fd_;
    const std::atomic<bool>& stopping_;
};

class ScriptedServer {
public:
    using Reply = std::function<void(ScriptedConnection&, const std::string& requestHead)>;

    // `firstBytes`: the handler runs on the client's first bytes, not on a whole request head.
    explicit ScriptedServer(Reply reply, bool firstBytes = false)
        : reply_(std::move(reply)), firstBytes_(firstBytes), fd_(BindLoopback(port_, 16)) {
        accepter_ = std::thread([this] { acceptLoop(); });
    }
    ~ScriptedServer() {
        stopping_ = true;
        accepter_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& t : connections_)
            t.join();
        close(fd_);
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string url(const std::string& path = "/", const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int connectionCount() const { return accepted_; }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            ++accepted_;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.emplace_back([this, client] {
                ScriptedConnection connection(client, stopping_);
                const std::string head = connection.readHead(firstBytes_);
                if (!head.empty()) reply_(connection, head);
                shutdown(client, SHUT_RDWR);
                close(client);
            });
        }
    }

    Reply reply_;
    bool firstBytes_;
    int port_ = 0;
    int fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread accepter_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace testing_support
