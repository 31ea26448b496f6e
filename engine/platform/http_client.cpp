/*
 * Runs HTTP GETs over libcurl in two ways: many at once on a multi handle that poll() drives, or
 * one blocking transfer in fetch(). Both go through the same steps: prepare() checks the request
 * and sets up an easy handle, the curl callbacks fill the response, and complete() turns curl's
 * result code into an HttpError. For the polled way, get() queues a task, and poll() moves the
 * transfers on, retires those that ended or were cancelled, and then runs their callbacks. The two
 * ways share only the one-time curl setup and the CA file path, which a mutex guards.
 */
#include "engine/platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/log.h"

namespace eng {
namespace {

// Guards gCaFile, which setCaFile may replace while a worker thread prepares a fetch.
std::mutex gCaMutex;
std::string gCaFile;

// Reached from the client's constructor and from prepare(), because fetch() works without any
// client. call_once lets threads race here and still run curl's process-wide setup a single time.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter because tolower is undefined for negative char values.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool hasScheme(std::string_view url, std::string_view scheme) {
    return url.size() > scheme.size() && equalsNoCase(url.substr(0, scheme.size()), scheme);
}

// The address for log lines: no query or fragment, which may carry tokens.
std::string loggable(std::string_view url) {
    // Without a match, cut is npos and substr keeps the whole text; "a/b?c=1" gives "a/b".
    const size_t cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

// A CR or LF inside a header would end its line early and turn the rest into another header.
bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// The end also loses CR and LF because curl hands over header lines with their line ending: "
// text/html\r\n" gives "text/html". Text made only of blanks gives an empty string.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// What one transfer needs while curl runs it; its address is handed to the curl callbacks.
struct HttpTask::Transfer {
    // Null until prepare() creates it. In a queued task, null also marks a request refused before
    // sending, which poll() completes without a curl result.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
    // curl writes here for as long as the easy handle lives, so the buffer has to belong to the
    // transfer and not to a function's stack frame.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string url;

    // The easy handle goes first: curl keeps a pointer to the header list and does not copy it.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    // Covers bodies whose size was not announced. With maxBody 10 and 8 bytes held, a chunk of 2
    // fits exactly, while a chunk of 3 makes 11 and stops the transfer. tooLarge lets complete()
    // tell this stop from other write errors.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->response.body.size() + n > t->maxBody) {
            t->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        t->response.body.insert(t->response.body.end(), data, data + n);
        return n;
    }

    // Gets one header line per call. Only the first colon splits it, so a value may hold colons
    // itself; the blank line that ends the headers has none and is passed over.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            // A new response begins (after a redirect or an interim answer): forget the old headers.
            t->response.headers.clear();
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            t->response.headers.add(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        }
        // The full size is returned for ignored lines too, since any other count makes curl fail
        // the transfer.
        return size * count;
    }

    // A nonzero return makes curl end with CURLE_ABORTED_BY_CALLBACK, which complete() maps to
    // Cancelled. Only fetch() sets cancel; queued tasks are cancelled by poll() instead.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        return t->cancel && t->cancel->load() ? 1 : 0;
    }

    // Refusal reason before anything is sent, empty when the request may go.
    std::string prepare(const HttpRequest& request) {
        // Set before any check can fail, because refuse() names this address in its log line.
        url = request.url;
        maxBody = request.maxBodyBytes;
        if (!hasScheme(request.url, "http://") && !hasScheme(request.url, "https://"))
            return "only http and https addresses are allowed";
        for (const auto& [name, value] : request.headers) {
            if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos)
                return "malformed request header";
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        }
        globalInit();
        easy = curl_easy_init();
        if (!easy) return "cannot create a transfer";
        std::string caFile;
        {
            // The path is copied out so that the lock is not held during the curl calls below.
            std::lock_guard<std::mutex> lock(gCaMutex);
            caFile = gCaFile;
        }
        // 0 means no limit to curl; a day is the most any request here needs.
        const auto ms = [](double seconds) {
            // 2.5 seconds give 2500 ms. The cap gives at most 86400000, which fits even where long
            // has 32 bits.
            return seconds > 0 ? static_cast<long>(std::min(seconds, 86400.0) * 1000.0) : 0L;
        };
        // The chain stops at the first option that fails. curl copies the string options, so the
        // request may go away after prepare(), but it keeps the addresses of this object, the
        // error buffer and the header list. The redirect count is clamped at 0 because curl reads
        // -1 as unlimited. MAXFILESIZE refuses a body by its announced length, and onBody catches
        // the rest. NOSIGNAL keeps curl from using signals for timeouts, which matters on worker
        // threads.
        bool set = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                   // An HTTPS request never follows a redirect to plain HTTP.
                   curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                                    hasScheme(request.url, "https://") ? "https" : "http,https") == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request.maxRedirects))) ==
                       CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms(request.timeoutSeconds)) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms(request.connectTimeoutSeconds)) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes)) ==
                       CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_USERAGENT, "dudiruz") == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
                   curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK;
        // curl leaves the progress callback uncalled until NOPROGRESS is switched to 0.
        if (set && cancel)
            set = curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
                  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
        // With no path set, curl's default certificate store stays in use.
        if (set && !caFile.empty()) set = curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str()) == CURLE_OK;
        return set ? std::string() : "cannot set up the transfer";
    }

    void refuse(const std::string& why) {
        response.error = HttpError::InvalidRequest;
        response.errorText = why;
        Log::warning("HTTP GET " + loggable(url) + " refused: " + why);
    }

    // Fills the response from the curl result code.
    void complete(int code) {
        HttpResponse& r = response;
        // Read on failure as well: a transfer can break off after its status line, and the
        // unsupported-protocol case below needs the status.
        if (easy) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            char* effective = nullptr;
            // The string belongs to the easy handle, so it is copied while the handle still
            // exists.
            if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
                r.finalUrl = effective;
        }
        const auto result = static_cast<CURLcode>(code);
        switch (result) {
            case CURLE_OK:
                r.error = HttpError::None;
                break;
            case CURLE_OPERATION_TIMEDOUT:
                r.error = HttpError::Timeout;
                break;
            case CURLE_COULDNT_CONNECT:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                r.error = HttpError::Connect;
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_ISSUER_ERROR:
                r.error = HttpError::Tls;
                break;
            case CURLE_FILESIZE_EXCEEDED:
                r.error = HttpError::TooLarge;
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                r.error = HttpError::TooManyRedirects;
                break;
            case CURLE_UNSUPPORTED_PROTOCOL:
                // A redirect to a scheme we do not follow; without a redirect it is the server's answer
                // that curl cannot read (no status line, an unknown version), which may be sound next time.
                r.error = r.status >= 300 && r.status < 400 ? HttpError::InvalidRequest : HttpError::Transfer;
                break;
            case CURLE_ABORTED_BY_CALLBACK:
                r.error = HttpError::Cancelled;
                break;
            default:
                // The stop made by onBody arrives here as a plain write error, and only the flag
                // shows that the size limit caused it.
                r.error = tooLarge ? HttpError::TooLarge : HttpError::Transfer;
                break;
        }
        if (r.error == HttpError::None) return;
        // The size message comes first because curl's own text would speak only of a failed write.
        // curl may leave the buffer empty, and then the general text for the code is used.
        r.errorText = r.error == HttpError::TooLarge ? "response body larger than " + std::to_string(maxBody) + " bytes"
                      : errorBuffer[0]               ? std::string(errorBuffer)
                                                     : std::string(curl_easy_strerror(result));
        r.body.clear();
        Log::info("HTTP GET " + loggable(url) + " failed: " + r.errorText);
    }
};

// Repeated names are kept as separate entries; find() returns the first.
void HttpHeaders::add(std::string name, std::string value) {
    entries_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpHeaders::find(std::string_view name) const {
    for (const auto& [n, v] : entries_)
        if (equalsNoCase(n, name)) return v;
    return std::nullopt;
}

// Affects transfers prepared from now on, in every client and in fetch(); those already set up
// keep their path.
void HttpClient::setCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(gCaMutex);
    gCaFile = path;
}

HttpClient::HttpClient() {
    globalInit();
    multi_ = curl_multi_init();
    if (!multi_) Log::error("HTTP: cannot create the request pool");
}

HttpClient::~HttpClient() {
    // Each easy handle leaves the pool before its transfer is reset, which frees it, and the pool
    // itself is closed last. Callers that still hold a task find it done, with a readable
    // response.
    for (auto& task : active_) {
        if (multi_ && task->transfer_->easy)
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), task->transfer_->easy);
        task->response_.error = HttpError::Cancelled;
        task->response_.errorText = "client closed";
        task->transfer_.reset();
        task->onDone_ = nullptr;
        task->done_ = true;
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

std::shared_ptr<HttpTask> HttpClient::get(HttpRequest request, std::function<void(const HttpResponse&)> onDone) {
    auto task = std::make_shared<HttpTask>();
    // On the heap because curl holds its address until the transfer ends, long after this call
    // returns.
    task->transfer_ = std::make_shared<HttpTask::Transfer>();
    task->onDone_ = std::move(onDone);
    HttpTask::Transfer& t = *task->transfer_;
    std::string refusal = t.prepare(request);
    if (refusal.empty() && !multi_) refusal = "no request pool";
    if (refusal.empty() && curl_multi_add_handle(static_cast<CURLM*>(multi_), t.easy) != CURLM_OK)
        refusal = "cannot start the transfer";
    if (!refusal.empty()) {
        // Refused before sending: done at once, but the callback still waits for poll() so that it
        // never runs inside the caller's own call.
        t.refuse(refusal);
        // Clearing the handle marks the task as refused for poll(). The header list is left to the
        // destructor.
        if (t.easy) {
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
    }
    active_.push_back(task);
    return task;
}

// Leaves the pool first, then reads the result while the easy handle still exists; the reset frees
// it. A refused task has no handle, and its response was already filled by refuse().
void HttpClient::finish(const std::shared_ptr<HttpTask>& task, int curlCode) {
    HttpTask::Transfer& t = *task->transfer_;
    if (t.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
        t.complete(curlCode);
    }
    task->response_ = std::move(t.response);
    task->transfer_.reset();
    task->done_ = true;
}

void HttpClient::poll(int waitMs) {
    if (!multi_) return;
    auto* multi = static_cast<CURLM*>(multi_);
    if (waitMs > 0) curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    int running = 0;
    // Does what can be done without blocking; the body and header callbacks run inside this call.
    curl_multi_perform(multi, &running);

    // Results are collected before any handle is removed, because a message from curl does not
    // outlive the removal of its handle. The raw pointers hold since active_ stays unchanged until
    // the erase below.
    std::vector<std::pair<HttpTask*, int>> ended;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (auto& task : active_)
            if (task->transfer_ && task->transfer_->easy == msg->easy_handle)
                ended.emplace_back(task.get(), static_cast<int>(msg->data.result));
    }

    // Walk a snapshot: callbacks may start new requests.
    std::vector<std::shared_ptr<HttpTask>> completed;
    for (auto& task : active_) {
        // -1 means the transfer has not ended; curl's codes start at 0 with CURLE_OK.
        int code = -1;
        for (const auto& [p, c] : ended)
            if (p == task.get()) code = c;
        // A transfer that ended in this same poll keeps its real result, even if cancel() was
        // called before.
        if (task->cancelRequested_ && code < 0) {
            HttpTask::Transfer& t = *task->transfer_;
            if (t.easy) curl_multi_remove_handle(multi, t.easy);
            t.response.error = HttpError::Cancelled;
            t.response.errorText = "cancelled";
            t.response.body.clear();
            task->response_ = std::move(t.response);
            task->transfer_.reset();
            task->done_ = true;
        } else if (code >= 0 || !task->transfer_->easy) {
            // CURLE_OK only fills the argument for a refused task: finish() does not look at the
            // code when there is no easy handle.
            finish(task, code < 0 ? CURLE_OK : code);
        } else {
            continue;
        }
        completed.push_back(task);
    }
    // Done tasks leave before the callbacks run, so a callback may call get() and grow active_
    // without disturbing a loop over it. The completed list keeps the tasks alive meanwhile.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](const auto& t) { return t->done_; }),
                  active_.end());
    for (auto& task : completed) {
        // Moved out of the task so that whatever the callback captured is released after the call,
        // even when it holds the task itself.
        auto callback = std::move(task->onDone_);
        task->onDone_ = nullptr;
        if (callback) callback(task->response_);
    }
}

// Uses its own easy handle and no client, so worker threads can call it side by side. The transfer
// lives on the stack, which is enough because curl_easy_perform returns only when curl is finished
// with it.
HttpResponse HttpClient::fetch(const HttpRequest& request, const std::atomic<bool>* cancel) {
    HttpTask::Transfer t;
    t.cancel = cancel;
    const std::string refusal = t.prepare(request);
    if (!refusal.empty()) {
        t.refuse(refusal);
        return std::move(t.response);
    }
    t.complete(curl_easy_perform(t.easy));
    // The move is spelled out because returning a member of a local would otherwise copy the body.
    return std::move(t.response);
}

}  // namespace eng
