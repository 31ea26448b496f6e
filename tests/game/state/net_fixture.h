#pragma once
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

// Accepts connections into its backlog and never answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 16);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string url(const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/";
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// An address on which nothing listens.
inline std::string ClosedPortUrl(const char* scheme) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

struct Pki {
    std::string caFile, certFile, keyFile;
};

inline void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr) << value;
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

inline X509* MakeCert(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* cn, long serial) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* by = issuer ? issuer : cert;
    AddExt(cert, by, NID_subject_key_identifier, "hash");
    if (issuer) {
        AddExt(cert, by, NID_authority_key_identifier, "keyid:always");
        AddExt(cert, by, NID_basic_constraints, "critical,CA:FALSE");
        AddExt(cert, by, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExt(cert, by, NID_ext_key_usage, "serverAuth");
        AddExt(cert, by, NID_subject_alt_name, "IP:127.0.0.1");
    } else {
        AddExt(cert, by, NID_basic_constraints, "critical,CA:TRUE");
        AddExt(cert, by, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    X509_sign(cert, signer, EVP_sha256());
    return cert;
}

// A CA and a server certificate for 127.0.0.1 signed by it, written as PEM files into `dir`.
inline Pki MakePki(const std::filesystem::path& dir) {
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    X509* ca = MakeCert(caKey, caKey, nullptr, "net test CA", 1);
    X509* server = MakeCert(serverKey, caKey, ca, "127.0.0.1", 2);
    Pki pki{(dir / "ca.pem").string(), (dir / "server.pem").string(), (dir / "server.key").string()};
    FILE* f = std::fopen(pki.caFile.c_str(), "w");
    PEM_write_X509(f, ca);
    std::fclose(f);
    f = std::fopen(pki.certFile.c_str(), "w");
    PEM_write_X509(f, server);
    std::fclose(f);
    f = std::fopen(pki.keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, serverKey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(ca);
    X509_free(server);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(serverKey);
    return pki;
}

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
