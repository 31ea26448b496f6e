/*
 * Drives the HTTP client against real servers on the loopback address, through both of its forms:
 * tasks that complete while poll() is called, and fetch(), which blocks its caller. Loopback
 * answers a fixed set of routes from a thread of its own, while waitFor() polls on the test's
 * thread, where the callbacks run as well. Failures arrive as an error value in the response, so
 * most tests compare that value and check that no partial body comes with it. The HTTPS tests make
 * their own certificates and set the trusted CA, a static setting that they clear again.
 */
#include "engine/platform/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "support/log_capture.h"
#include "support/silent_server.h"
#include "support/test_pki.h"
#include "support/temp_dir.h"

namespace {

using eng::HttpClient;
using eng::HttpError;
using eng::HttpRequest;
using eng::HttpResponse;

// Where "/elsewhere" redirects to.
std::string& redirectTarget() {
    // One string serves all servers of the process and is returned by reference for tests to
    // assign. Set it before sending the request, because the handler reads it on the server's
    // thread.
    static std::string target;
    return target;
}

// A loopback server on a free port of 127.0.0.1, serving until the object goes.
class Loopback {
public:
    // Takes a plain or a TLS server through the common base class. The routes are in place before
    // listening starts, and the port is bound before the thread runs, so url() is usable as soon
    // as the constructor returns.
    explicit Loopback(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
        routes(*server_);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Waits for the server's loop to run, so that a request or a stop made right afterwards
        // meets a running server. It gives up after 2000 sleeps of 1 ms, about two seconds, rather
        // than hang.
        for (int i = 0; i < 2000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Loopback() {
        // The order matters: the thread sits in listen_after_bind() until stop() is called, so
        // joining first would block for good.
        server_->stop();
        thread_.join();
    }
    // The scheme is only text in the address; "https" works when the server given to the
    // constructor speaks TLS.
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The port stays below 1 when binding failed, and a TLS server is invalid when its certificate
    // or key could not be loaded.
    bool valid() const { return port_ > 0 && server_->is_valid(); }

private:
    static void routes(httplib::Server& s) {
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
            res.set_header("X-Test", "yes");
            res.set_content("hello", "text/plain");
        });
        s.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Req"), "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "application/octet-stream");
        });
        s.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
            // Chunked: no length announced, so only the running count can stop it.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // The offset is the number of bytes sent so far. Chunks of 1000 go out at offsets
                // 0 to 9000, ten in all, and the call at 10000 ends the body.
                if (offset >= 10000) {
                    sink.done();
                    return true;
                }
                const std::string chunk(1000, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        s.Get("/to-file",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        s.Get("/secure",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        // The target is looked up when the request arrives, not when the route is registered, so a
        // test can change it between requests.
        s.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) { res.set_redirect(redirectTarget()); });
    }

    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::thread thread_;
};

using testing_support::SilentServer;

// The client must be the one that made the task, since polling it is what moves the transfer on.
// The response is returned by value and so outlives both.
HttpResponse waitFor(HttpClient& client, const std::shared_ptr<eng::HttpTask>& task) {
    // Bounded so that a broken client fails the test instead of hanging it.
    for (int i = 0; i < 400 && !task->isDone(); ++i)
        client.poll(50);
    EXPECT_TRUE(task->isDone());
    return task->response();
}

HttpResponse getAsync(const HttpRequest& request) {
    HttpClient client;
    return waitFor(client, client.get(request));
}

TEST(HttpClient, StatusHeadersAndBody) {
    Loopback server(std::make_unique<httplib::Server>());
    ASSERT_TRUE(server.valid());
    HttpClient client;
    int calls = 0;
    HttpResponse seen;
    auto task = client.get({server.url("/hello")}, [&](const HttpResponse& r) {
        ++calls;
        seen = r;
    });
    // get() only starts the request; nothing completes before the first poll.
    EXPECT_FALSE(task->isDone());
    const HttpResponse r = waitFor(client, task);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text(), "hello");
    // The server sends "Date" and the lookup asks for "DATE": header names are matched without
    // regard to case.
    EXPECT_EQ(r.headers.find("DATE"), "Tue, 15 Nov 1994 08:12:31 GMT");
    EXPECT_EQ(r.headers.find("x-test"), "yes");
    EXPECT_FALSE(r.headers.find("X-Absent"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.text(), "hello");
    EXPECT_EQ(client.activeCount(), 0u);

    HttpRequest echo{server.url("/echo")};
    echo.headers = {{"X-Req", "abc"}};
    EXPECT_EQ(getAsync(echo).text(), "abc");

    // An HTTP error status is an answer, not a failure.
    const HttpResponse missing = getAsync({server.url("/missing")});
    EXPECT_TRUE(missing.succeeded());
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.text(), "nope");
}

TEST(HttpClient, BlockingFetchFromAWorkerThread) {
    Loopback server(std::make_unique<httplib::Server>());
    HttpResponse r;
    std::thread worker([&] { r = HttpClient::fetch({server.url("/hello")}); });
    // The join also makes it valid to read the response here, as the worker has finished writing
    // it.
    worker.join();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.text(), "hello");

    // A set cancel flag stops the transfer.
    std::atomic<bool> cancel{true};
    testing_support::LogCapture log;
    // The flag is already set when the call begins, so the result does not depend on timing.
    EXPECT_EQ(HttpClient::fetch({server.url("/hello")}, &cancel).error, HttpError::Cancelled);
}

TEST(HttpClient, RedirectsAreFollowedWithinBounds) {
    Loopback server(std::make_unique<httplib::Server>());
    testing_support::LogCapture log;
    const HttpResponse r = getAsync({server.url("/redirect")});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.text(), "hello");
    // The server sends the relative location "/hello", which is resolved against the first address
    // into a full one.
    EXPECT_EQ(r.finalUrl, server.url("/hello"));
    EXPECT_EQ(r.headers.find("X-Test"), "yes");  // headers of the final answer only

    HttpRequest noFollow{server.url("/redirect")};
    // With a limit of 0 the redirect itself is the answer, status 302, and not an error;
    // TooManyRedirects is for a chain that outruns the limit it was given, as "/loop" does.
    noFollow.maxRedirects = 0;
    const HttpResponse raw = getAsync(noFollow);
    EXPECT_EQ(raw.status, 302);
    EXPECT_EQ(raw.headers.find("location"), "/hello");

    EXPECT_EQ(getAsync({server.url("/loop")}).error, HttpError::TooManyRedirects);
    const HttpResponse toFile = HttpClient::fetch({server.url("/to-file")});
    // The scheme is checked again for each redirect target, not just for the address the caller
    // passed in.
    EXPECT_EQ(toFile.error, HttpError::InvalidRequest);
    EXPECT_TRUE(toFile.body.empty());
}

TEST(HttpClient, BodiesOverTheLimitAreRefused) {
    Loopback server(std::make_unique<httplib::Server>());
    testing_support::LogCapture log;
    // The first body announces its length of 10000 and can be refused on that alone; the second
    // announces none and has to be counted as it arrives.
    for (const char* path : {"/big", "/stream"}) {
        HttpRequest request{server.url(path)};
        request.maxBodyBytes = 1000;
        const HttpResponse r = getAsync(request);
        EXPECT_EQ(r.error, HttpError::TooLarge) << path;
        // What had arrived before the limit was passed is dropped, so callers do not mistake a cut
        // body for a whole one.
        EXPECT_TRUE(r.body.empty()) << path;
        // The limit is inclusive: 10000 bytes pass under a limit of 10000.
        request.maxBodyBytes = 10000;
        EXPECT_EQ(HttpClient::fetch(request).body.size(), 10000u) << path;
    }
}

TEST(HttpClient, TimeOutAndCancelAgainstASilentServer) {
    SilentServer silent;
    testing_support::LogCapture log;
    HttpRequest request{silent.url()};
    request.timeoutSeconds = 0.3;
    EXPECT_EQ(getAsync(request).error, HttpError::Timeout);
    EXPECT_EQ(HttpClient::fetch(request).error, HttpError::Timeout);

    HttpClient client;
    // Long enough that the time-out cannot be what ends the task below.
    request.timeoutSeconds = 60;
    int calls = 0;
    auto task = client.get(request, [&](const HttpResponse& r) {
        ++calls;
        EXPECT_EQ(r.error, HttpError::Cancelled);
    });
    // Two polls get the transfer under way, so the cancel hits a running request.
    client.poll(20);
    client.poll(20);
    EXPECT_FALSE(task->isDone());
    task->cancel();
    client.poll();
    EXPECT_TRUE(task->isDone());
    EXPECT_EQ(task->response().error, HttpError::Cancelled);
    // The callback runs for a cancelled task too, and once: the later cancel and poll leave the
    // count at 1.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.activeCount(), 0u);
    task->cancel();  // after the end: nothing
    client.poll();
    EXPECT_EQ(calls, 1);
}

TEST(HttpClient, RefusesOtherSchemesAndHeaderInjection) {
    testing_support::LogCapture log;
    // "httpx" starts with the letters of an accepted scheme, so the whole scheme has to match; an
    // address without any scheme is refused rather than completed.
    for (const char* url :
         {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)", "", "127.0.0.1/x", "httpx://127.0.0.1/"}) {
        EXPECT_EQ(HttpClient::fetch({url}).error, HttpError::InvalidRequest) << url;
    }
    HttpRequest injected{"http://127.0.0.1:9/"};
    // The line break would end this header and make the server read "X-Evil: 2" as a second one.
    injected.headers = {{"X-A", "1\r\nX-Evil: 2"}};
    EXPECT_EQ(HttpClient::fetch(injected).error, HttpError::InvalidRequest);

    // Refused asynchronously: completes at the next poll, not inside get().
    HttpClient client;
    bool called = false;
    auto task = client.get({"file:///etc/passwd"}, [&](const HttpResponse&) { called = true; });
    // If the callback ran inside get(), it would come before the caller had the task in hand.
    EXPECT_FALSE(called);
    client.poll();
    EXPECT_TRUE(called);
    EXPECT_EQ(task->response().error, HttpError::InvalidRequest);
}

TEST(HttpClient, ConnectionRefused) {
    const std::string url = testing_support::ClosedPortUrl();
    testing_support::LogCapture log;
    EXPECT_EQ(HttpClient::fetch({url}).error, HttpError::Connect);
}

// ---- HTTPS with a CA made for the test ----

TEST(HttpClient, HttpsTrustsOnlyTheConfiguredCa) {
    testing_support::TempDir dir;
    const testing_support::TestPki pki = testing_support::makeTestPki(dir.path());
    Loopback server(std::make_unique<httplib::SSLServer>(pki.certFile.c_str(), pki.keyFile.c_str()));
    ASSERT_TRUE(server.valid());
    const std::string url = server.url("/secure", "https");

    testing_support::LogCapture log;
    EXPECT_EQ(HttpClient::fetch({url}).error, HttpError::Tls);  // the system store does not know it

    // The setting is static and applies to tasks and fetch() alike until it is changed.
    HttpClient::setCaFile(pki.caFile);
    const HttpResponse r = getAsync({url});
    EXPECT_TRUE(r.ok()) << r.errorText;
    EXPECT_EQ(r.text(), "secret");
    EXPECT_EQ(HttpClient::fetch({url}).text(), "secret");

    // A redirect may stay on HTTPS but never leads to plain HTTP.
    Loopback plain(std::make_unique<httplib::Server>());
    redirectTarget() = plain.url("/hello");
    const HttpResponse downgraded = getAsync({server.url("/elsewhere", "https")});
    EXPECT_EQ(downgraded.error, HttpError::InvalidRequest);
    EXPECT_TRUE(downgraded.body.empty());
    EXPECT_EQ(HttpClient::fetch({server.url("/elsewhere", "https")}).error, HttpError::InvalidRequest);
    // The same route now leads to an HTTPS address and works, which shows that the refusals above
    // were about the scheme and not about redirects as such.
    redirectTarget() = url;
    EXPECT_EQ(getAsync({server.url("/elsewhere", "https")}).text(), "secret");
    redirectTarget() = server.url("/secure", "https");
    EXPECT_EQ(getAsync({plain.url("/elsewhere")}).text(), "secret") << "plain HTTP may move to HTTPS";

    // The name must match too: "localhost" is not in the certificate.
    const std::string byName = "https://localhost:" + url.substr(url.rfind(':') + 1);
    EXPECT_EQ(HttpClient::fetch({byName}).error, HttpError::Tls);
    HttpClient::setCaFile("");
}

}  // namespace

namespace {

// A certificate that is past its end or not signed by the trusted CA is refused, even with that CA trusted
// and the right name; so is a peer that never finishes its handshake, within the connect time-out.
TEST(HttpClient, HttpsRefusesExpiredSelfSignedAndStalledPeers) {
    testing_support::LogCapture log;
    for (const auto kind : {testing_support::ServerCert::Expired, testing_support::ServerCert::SelfSigned}) {
        testing_support::TempDir dir;
        const testing_support::TestPki pki = testing_support::makeTestPki(dir.path(), kind);
        Loopback server(std::make_unique<httplib::SSLServer>(pki.certFile.c_str(), pki.keyFile.c_str()));
        ASSERT_TRUE(server.valid());
        // The test's CA is trusted here, so an unknown issuer cannot be the reason why the expired
        // certificate is refused.
        HttpClient::setCaFile(pki.caFile);
        const std::string url = server.url("/secure", "https");
        const HttpResponse r = getAsync({url});
        EXPECT_EQ(r.error, HttpError::Tls) << r.errorText;
        EXPECT_TRUE(r.body.empty());
        // Both forms are checked because each has to apply the certificate rules.
        EXPECT_EQ(HttpClient::fetch({url}).error, HttpError::Tls);
    }
    // The temporary folders that held the CA files are gone by now, so the setting must not keep
    // pointing there.
    HttpClient::setCaFile("");

    // Takes the connection and the client's hello and answers nothing; no time-out for the transfer.
    testing_support::SilentServer silent;
    HttpRequest request{silent.url("https")};
    // Zero switches the overall limit off, so only the connect limit of half a second can end the
    // request. The connection itself is accepted, which means that limit has to cover the TLS
    // handshake as well.
    request.timeoutSeconds = 0;
    request.connectTimeoutSeconds = 0.5;
    EXPECT_EQ(getAsync(request).error, HttpError::Timeout);
    EXPECT_EQ(HttpClient::fetch(request).error, HttpError::Timeout);
}

}  // namespace
