// Servers that break the rules: every answer ends in a clean failure (or the part that is sound), within the
// request's time-out, with the body bounded and the caller's thread never held past it.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/http_client.h"
#include "support/log_capture.h"
#include "support/scripted_server.h"

namespace {

using eng::HttpClient;
using eng::HttpError;
using eng::HttpRequest;
using eng::HttpResponse;
using testing_support::ScriptedConnection;
using testing_support::ScriptedServer;

// Sends `head`, then `chunk` over and over until the client hangs up or the server stops.
ScriptedServer::Reply headThenEndless(std::string head, std::string chunk) {
    return [head, chunk](ScriptedConnection& c, const std::string&) {
        if (!c.send(head)) return;
        while (c.send(chunk)) {
        }
    };
}

struct HostileCase {
    const char* name;
    ScriptedServer::Reply reply;
    HttpError error;
    const char* body = "";  // what a sound part gives, when the error is None
};

HttpResponse getAsync(const HttpRequest& request) {
    HttpClient client;
    auto task = client.get(request);
    for (int i = 0; i < 400 && !task->isDone(); ++i)
        client.poll(20);
    EXPECT_TRUE(task->isDone());
    return task->response();
}

TEST(HttpHostileServer, EveryBrokenAnswerEndsCleanly) {
    const std::string big(70000, 'z');
    const std::vector<HostileCase> cases = {
        {"length announced beyond the limit",
         headThenEndless("HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\n", std::string(4096, 'x')),
         HttpError::TooLarge},
        {"body without a length that never ends",
         headThenEndless("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", std::string(4096, 'x')),
         HttpError::TooLarge},
        {"chunked body that never ends",
         headThenEndless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                         "1000\r\n" + std::string(4096, 'x') + "\r\n"),
         HttpError::TooLarge},
        {"length that promises more, then the connection closes",
         [](ScriptedConnection& c, const std::string&) {
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
         },
         HttpError::Transfer},
        {"chunked body that breaks off inside a chunk",
         [](ScriptedConnection& c, const std::string&) {
             c.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nonly half");
         },
         HttpError::Transfer},
        {"length that promises more, then silence",
         [](ScriptedConnection& c, const std::string&) {
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
             c.pause(5000);
         },
         HttpError::Timeout},
        {"length that promises less: the rest is not the body",
         [](ScriptedConnection& c, const std::string&) {
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more");
         },
         HttpError::None, "hello"},
        {"slow drip of the status line",
         [](ScriptedConnection& c, const std::string&) {
             for (char ch : std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"))
                 if (!c.send(std::string(1, ch)) || !c.pause(100)) return;
         },
         HttpError::Timeout},
        {"slow drip of the body",
         [](ScriptedConnection& c, const std::string&) {
             c.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
             while (c.send("x") && c.pause(50)) {
             }
         },
         HttpError::Timeout},
        {"status line that is not HTTP",
         [](ScriptedConnection& c, const std::string&) { c.send("SSH-2.0-OpenSSH\r\n\r\nhello"); },
         HttpError::Transfer},
        {"status code that is not a number",
         [](ScriptedConnection& c, const std::string&) {
             c.send("HTTP/1.1 abc OK\r\nContent-Length: 2\r\n\r\nok");
         },
         HttpError::Transfer},
        {"negative length",
         [](ScriptedConnection& c, const std::string&) { c.send("HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nok"); },
         HttpError::Transfer},
        {"NUL in a header",
         [](ScriptedConnection& c, const std::string&) {
             c.send(std::string("HTTP/1.1 200 OK\r\nX-A: a\0b\r\nContent-Length: 2\r\n\r\nok", 45));
         },
         HttpError::Transfer},
        {"headers that never end",
         headThenEndless("HTTP/1.1 200 OK\r\n", "X-Filler: " + std::string(100, 'h') + "\r\n"),
         HttpError::Transfer},
        {"one header line longer than any sound one",
         headThenEndless("HTTP/1.1 200 OK\r\nX-Long: ", big),
         HttpError::Transfer},
        // The client asks for no encoding and inflates nothing, so a compressed bomb stays its own size
        // under the body limit: bytes that are no gzip at all come through as they are.
        {"compressed body the client never asked for",
         [](ScriptedConnection& c, const std::string&) {
             c.send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello");
         },
         HttpError::None, "hello"},
        {"nothing at all before the close",
         [](ScriptedConnection&, const std::string&) {},
         HttpError::Transfer},
    };
    testing_support::LogCapture log;
    for (const HostileCase& c : cases) {
        ScriptedServer server(c.reply);
        HttpRequest request{server.url("/file")};
        request.timeoutSeconds = 1;
        request.maxBodyBytes = 64 << 10;
        const auto start = std::chrono::steady_clock::now();
        const HttpResponse async = getAsync(request);
        const HttpResponse blocking = HttpClient::fetch(request);
        const auto took = std::chrono::steady_clock::now() - start;
        for (const HttpResponse* r : {&async, &blocking}) {
            EXPECT_EQ(r->error, c.error) << c.name << ": " << r->errorText;
            EXPECT_EQ(r->text(), c.body) << c.name;
            if (c.error != HttpError::None) {
                EXPECT_FALSE(r->errorText.empty()) << c.name;
            }
        }
        EXPECT_LT(took, std::chrono::seconds(5)) << c.name;
    }
}

// A server that slips a second answer behind the first on a kept connection: the next request must get the
// answer to itself, not the one waiting on the connection.
TEST(HttpHostileServer, AnAnswerNobodyAskedForIsNotTakenForTheNextRequest) {
    ScriptedServer server([](ScriptedConnection& c, const std::string& head) {
        std::string request = head;
        for (int round = 0; round < 3 && !request.empty(); ++round) {
            const bool first = request.rfind("GET /a ", 0) == 0;
            if (first)
                c.send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nA"
                       "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nevil");
            else
                c.send("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nB");
            request = c.readHead();
        }
    });
    testing_support::LogCapture log;
    HttpClient client;
    for (const char* path : {"/a", "/b"}) {
        auto task = client.get({server.url(path)});
        for (int i = 0; i < 200 && !task->isDone(); ++i)
            client.poll(20);
        ASSERT_TRUE(task->isDone()) << path;
        EXPECT_TRUE(task->response().ok()) << path << ": " << task->response().errorText;
        EXPECT_EQ(task->response().text(), path == std::string("/a") ? "A" : "B") << path;
    }
}

// Plain HTTP where TLS was asked for, and a TLS handshake that stops half-way, are TLS failures, not hangs.
TEST(HttpHostileServer, BrokenTlsIsATlsFailure) {
    const std::vector<HostileCase> cases = {
        {"plain HTTP answer to a TLS hello",
         [](ScriptedConnection& c, const std::string&) {
             c.send("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
         },
         HttpError::Tls},
        {"garbage in place of a server hello",
         [](ScriptedConnection& c, const std::string&) { c.send(std::string(64, '\x16')); },
         HttpError::Tls},
    };
    testing_support::LogCapture log;
    for (const HostileCase& c : cases) {
        // The client speaks first in TLS: the handler answers its hello.
        ScriptedServer server(c.reply, true);
        HttpRequest request{server.url("/", "https")};
        request.timeoutSeconds = 4;
        const HttpResponse r = HttpClient::fetch(request);
        EXPECT_EQ(r.error, c.error) << c.name << ": " << r.errorText;
        EXPECT_TRUE(r.body.empty()) << c.name;
    }
}

}  // namespace
