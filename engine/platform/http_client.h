#pragma once
// HTTP GET over libcurl: asynchronous requests that the main thread polls once per frame, and a
// blocking fetch for worker threads.
//
// Rules:
// - Only http and https, for the first request and for every redirect; a redirect of an https request
//   must stay on https (one to http fails the request with InvalidRequest). Redirects are followed up to
//   HttpRequest::maxRedirects (0: a 3xx answer is returned as it is).
// - Certificates are checked the standard way (peer and host name) against the system's store, or
//   against the CA file set with setCaFile (tests).
// - A body larger than maxBodyBytes is refused (TooLarge), whether announced or streamed; the partial
//   body is dropped. Any failed request has an empty body.
// - A header name or value holding CR or LF is refused (InvalidRequest) instead of being sent.
// - InvalidRequest means the request itself cannot go (so asking again gives the same); an answer that is
//   not readable HTTP (no status line, an unknown version, broken headers or lengths) is Transfer.
// - An HTTP status such as 404 is not an error: error is None and status says what the server said.
// - Completion callbacks run inside poll(), on the thread that polls; never on another thread.
// - Log lines name the address without its query.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(std::string address) : url(std::move(address)) {}  // NOLINT: {url} reads naturally

    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 30;  // the whole transfer; 0 for none
    double connectTimeoutSeconds = 10;
    std::size_t maxBodyBytes = 64u << 20;
    int maxRedirects = 5;
};

enum class HttpError { None, InvalidRequest, Connect, Timeout, Tls, TooLarge, TooManyRedirects, Cancelled, Transfer };

// Response headers in arrival order; names compare without case.
class HttpHeaders {
public:
    void add(std::string name, std::string value);
    void clear() { entries_.clear(); }
    // The first value under that name.
    std::optional<std::string> find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& all() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::vector<std::uint8_t> body;
    HttpError error = HttpError::None;
    std::string errorText;
    std::string finalUrl;

    bool succeeded() const { return error == HttpError::None; }
    bool ok() const { return succeeded() && status >= 200 && status < 300; }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

// One asynchronous request, shared between the client and whoever started it.
class HttpTask {
public:
    bool isDone() const { return done_; }
    // Complete once isDone() is true.
    const HttpResponse& response() const { return response_; }
    // Ends the request at the next poll with error Cancelled; nothing once done.
    void cancel() { cancelRequested_ = true; }

private:
    friend class HttpClient;
    struct Transfer;
    std::shared_ptr<Transfer> transfer_;
    std::function<void(const HttpResponse&)> onDone_;
    HttpResponse response_;
    std::atomic<bool> cancelRequested_{false};
    bool done_ = false;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // ends what is still running as Cancelled, without callbacks
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client that the frame polls.
    static HttpClient& shared();

    // Starts a GET. A request refused before sending (scheme, headers) completes at the next poll with
    // InvalidRequest, so the callback never runs inside this call.
    std::shared_ptr<HttpTask> get(HttpRequest request, std::function<void(const HttpResponse&)> onDone = {});
    // Moves every transfer on and completes those that ended. waitMs > 0 first waits up to that long
    // for network activity (tests; the frame passes 0).
    void poll(int waitMs = 0);
    std::size_t activeCount() const { return active_.size(); }

    // Blocking GET for worker threads; `cancel`, when given, is read during the transfer.
    static HttpResponse fetch(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

    // CA bundle for certificate checks; empty for the system's store.
    static void setCaFile(const std::string& path);

private:
    void finish(const std::shared_ptr<HttpTask>& task, int curlCode);

    void* multi_ = nullptr;
    std::vector<std::shared_ptr<HttpTask>> active_;
};

}  // namespace eng
