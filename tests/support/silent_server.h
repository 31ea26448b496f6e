#pragma once
// Loopback sockets for network tests: a server that takes connections and never answers, and an address on
// which nothing listens.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testing_support {

// A socket bound to a free port of 127.0.0.1 (set in `port`), listening when `backlog` > 0.
inline int BindLoopback(int& port, int backlog) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    if (backlog > 0) listen(fd, backlog);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Accepts connections into its backlog and never answers.
class SilentServer {
public:
    SilentServer() : fd_(BindLoopback(port_, 16)) {}
    ~SilentServer() { close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string url(const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/";
    }

private:
    int port_ = 0;
    int fd_ = -1;
};

// An address on which nothing listens: a port the system handed out, closed again.
inline std::string ClosedPortUrl(const char* scheme = "http") {
    int port = 0;
    close(BindLoopback(port, 0));
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/";
}

}  // namespace testing_support
