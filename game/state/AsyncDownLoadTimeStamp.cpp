/*
 * Reads the current time from the Date header of an HTTPS answer and passes it to a callback as
 * local time. StartLoadTimeStamp drops the previous attempt, arms a countdown and starts
 * GetWebTime, which ends in Deliver or Fail or leaves the ending to the countdown in Update. Set
 * the callbacks before starting, as SetFailCallBack also sets the length of the countdown. LoadImg
 * is a second route to an older service with a request of its own; both routes share the success
 * callback and isHaveGetTime, which blocks further times until HaveGetFlag clears it.
 */
#include "game/state/AsyncDownLoadTimeStamp.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/clock.h"
#include "game/toolkit/Extension.h"

namespace {

// Root pages can be large and only the headers matter: a body over this limit ends the transfer,
// and the headers that came before still count.
constexpr std::size_t kTimeBodyLimit = std::size_t{4} << 20;
// The older service answers a few bytes.
constexpr std::size_t kOldServiceBodyLimit = 4096;

// The characters are taken as unsigned because toupper is undefined for negative values, which
// bytes above 127 are where char is signed. Trim casts for the same reason.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Removes every "GMT" and the blank runs it leaves behind.
std::string WithoutGmt(const std::string& s) {
    // Two passes: the first cuts the word out, the second joins the blanks around the gap.
    // "10:00:00 GMT +0000" first becomes a text with two blanks in a row and then "10:00:00
    // +0000".
    std::string cut;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 3, "GMT") == 0) {
            i += 3;
            continue;
        }
        cut += s[i++];
    }
    std::string out;
    for (char c : cut) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return Trim(out);
}

}  // namespace

void AsyncDownLoadTimeStamp::SetCallBack(TimeStampAction callback) {
    action = std::move(callback);
}

// The new time applies from the next start or ResetTimer; a countdown already running keeps its
// remaining time.
void AsyncDownLoadTimeStamp::SetFailCallBack(std::function<void()> callback, float checkTime) {
    failAction = std::move(callback);
    AimCheckTime = checkTime;
}

void AsyncDownLoadTimeStamp::StartLoadTimeStamp() {
    // An attempt still under way is dropped, so that one attempt never answers twice.
    DropAttempt();
    isFinish = false;
    isStartTimer = true;
    // Armed before the coroutine starts, because Deliver and Fail switch the countdown off and
    // arming it afterwards could undo that.
    curTime = AimCheckTime;
    getTimeCor = StartCoroutine(GetWebTime());
}

void AsyncDownLoadTimeStamp::StartLoadTimeStampWithLimit() {
    StartLoadTimeStamp();
}

void AsyncDownLoadTimeStamp::NewGetTimeStampWithLimit() {
    StartLoadTimeStamp();
}

// Concerns only the older service's request. Clearing webClient also tells a waiting LoadImg that
// its request was dropped, so it ends without a report.
void AsyncDownLoadTimeStamp::StopLoadTimeStamp() {
    if (!webClient) return;
    webClient->cancel();
    webClient.reset();
}

void AsyncDownLoadTimeStamp::ResetTimer() {
    isStartTimer = true;
    curTime = AimCheckTime;
}

void AsyncDownLoadTimeStamp::StopTimer() {
    isStartTimer = false;
}

void AsyncDownLoadTimeStamp::HaveGetFlag() {
    isHaveGetTime = false;
}

// Turns a header date into local time. An unreadable date gives the minimum value, which callers
// must test for before using the result.
eng::DateTime AsyncDownLoadTimeStamp::FormattingGMT(const std::string& value) {
    std::optional<eng::DateTime> utc;
    // A value with both "GMT" and a numeric offset loses the word first, so that the parser meets
    // a single zone.
    if (value.find("+0") != std::string::npos) {
        utc = eng::DateTime::parseRfc1123(WithoutGmt(value));
    } else if (Upper(value).find("GMT") != std::string::npos) {
        utc = eng::DateTime::parseRfc1123(Trim(value));
    } else {
        // No zone named the usual way: another numeric zone, else a plain date taken as local time.
        utc = eng::DateTime::parseRfc1123(Trim(value));
        if (!utc) {
            // Returned directly because it is already local; the conversion below would shift it a
            // second time.
            if (auto plain = eng::DateTime::parseInvariant(value, eng::DateTimeKind::Local)) return *plain;
        }
    }
    // The value is marked as UTC so that the conversion applies the device's offset: 10:00 becomes
    // 12:00 on a device two hours ahead of UTC.
    if (utc) return eng::Clock::toLocal(utc->withKind(eng::DateTimeKind::Utc));
    eng::Log::error("network time: cannot read the date \"" + value + "\"");
    eng::Log::error("时间转换错误...");
    return eng::DateTime::minValue();
}

eng::Routine AsyncDownLoadTimeStamp::GetWebTime() {
    if (TimeServerUrl.empty()) {
        // No time server configured: the local clock serves, as after a failed request.
        eng::Log::info("network time: no time server set");
        // Waiting one frame keeps the fail callback from running inside StartLoadTimeStamp, before
        // getTimeCor has been assigned.
        co_await eng::NextFrame{};
        Fail();
        co_return;
    }
    if (Upper(TimeServerUrl.substr(0, 8)) != "HTTPS://") {
        // Only a checked certificate makes the Date worth more than the device clock.
        eng::Log::warning("network time: the time server is not an HTTPS address; refused");
        co_await eng::NextFrame{};
        Fail();
        co_return;
    }
    eng::Log::info("network time: GET " + TimeServerUrl);
    eng::HttpRequest request{TimeServerUrl};
    request.timeoutSeconds = RequestTimeoutSeconds;
    request.connectTimeoutSeconds = RequestTimeoutSeconds;
    request.maxBodyBytes = kTimeBodyLimit;
    std::shared_ptr<eng::HttpTask> task = eng::HttpClient::shared().get(std::move(request));
    timeRequest_ = task;
    // A plain loop: a capturing temporary inside co_await trips the compiler.
    while (!task->isDone())
        co_await eng::NextFrame{};
    // A newer attempt may have stored its own request here, and that one must stay cancellable.
    if (timeRequest_ == task) timeRequest_.reset();

    const eng::HttpResponse& response = task->response();
    const bool answered = response.succeeded() || response.error == eng::HttpError::TooLarge;
    // An answer cut off for its size still counts, but a status of 400 or more fails even if it
    // carries a Date.
    if (!answered || response.status >= 400) {
        eng::Log::warning("network time: request failed: " +
                          (answered ? "HTTP " + std::to_string(response.status) : response.errorText));
        Fail();
        co_return;
    }
    const std::optional<std::string> date = response.headers.find("DATE");
    if (!date || Trim(*date).empty()) {
        // Left to the fail timer.
        eng::Log::error("network time: the answer has no Date header");
        co_return;
    }
    const eng::DateTime local = FormattingGMT(*date);
    eng::Log::info("network time: " + *date + " -> " + local.toString());
    // Tested before the range checks, since the minimum value means an unreadable date and would
    // otherwise be logged as one that is too early.
    if (local.isMinValue()) {
        Fail();
        co_return;
    }
    // Compared in UTC, so the device's time zone does not move the lower bound.
    if (eng::Clock::toUtc(local) < EarliestTime) {
        eng::Log::warning("network time: " + *date + " lies before this build; refused");
        Fail();
        co_return;
    }
    const eng::DateTime now = eng::Clock::localNow();
    // The limit counts from the later of the device clock and latestKnownTime. A clock set back by
    // a year therefore does not cause a correct answer to be refused when latestKnownTime is
    // recent.
    if (local > std::max(now, latestKnownTime).addDays(MaxDaysAhead)) {
        eng::Log::warning("network time: " + *date + " lies more than a day ahead of the local clock; refused");
        Fail();
        co_return;
    }
    Deliver(local);
}

void AsyncDownLoadTimeStamp::Deliver(eng::DateTime localTime) {
    isStartTimer = false;
    if (isHaveGetTime) return;  // one time per run
    // Set before the callback runs, so a callback that calls HaveGetFlag to allow another time is
    // not overruled.
    isHaveGetTime = true;
    eng::Log::info("加载完成");
    if (action) action(localTime);
}

void AsyncDownLoadTimeStamp::Fail() {
    // Stopped before the callback, which may start a new attempt; stopping afterwards would disarm
    // that attempt's countdown.
    isStartTimer = false;
    if (failAction) failAction();
}

void AsyncDownLoadTimeStamp::DropAttempt() {
    // The coroutine is stopped before its request is cancelled, so GetWebTime never sees the
    // cancellation and does not report it as a failure.
    if (getTimeCor) StopCoroutine(getTimeCor);
    getTimeCor = {};
    if (timeRequest_) timeRequest_->cancel();
    timeRequest_.reset();
}

void AsyncDownLoadTimeStamp::Update() {
    if (!isStartTimer) return;
    curTime -= eng::Time::deltaTime;
    if (curTime > 0.0f) return;
    eng::Log::warning("network time: no answer in time");
    // Dropped before failing, so a late answer cannot deliver a time after the fail callback has
    // run.
    DropAttempt();
    Fail();
}

void AsyncDownLoadTimeStamp::OnDestroy() {
    // The two calls cover the separate requests of the two routes, timeRequest_ and webClient.
    DropAttempt();
    StopLoadTimeStamp();
}

// Does not arm the countdown, and its failures are only logged; the fail callback is not called
// from here.
eng::Routine AsyncDownLoadTimeStamp::LoadImg() {
    if (OldTimeServiceUrl.empty()) {
        eng::Log::warning("network time: no older time service is set");
        co_return;
    }
    StopLoadTimeStamp();
    eng::HttpRequest request{OldTimeServiceUrl};
    request.timeoutSeconds = RequestTimeoutSeconds;
    request.connectTimeoutSeconds = RequestTimeoutSeconds;
    request.maxBodyBytes = kOldServiceBodyLimit;
    std::shared_ptr<eng::HttpTask> task = eng::HttpClient::shared().get(std::move(request));
    webClient = task;
    // A plain loop: a capturing temporary inside co_await trips the compiler.
    while (!task->isDone())
        co_await eng::NextFrame{};
    // Cancelled or replaced meanwhile: nothing to report.
    if (webClient != task) co_return;
    DownCallBack(task->response());
}

void AsyncDownLoadTimeStamp::DownCallBack(const eng::HttpResponse& response) {
    if (isHaveGetTime) return;
    if (!response.ok()) {
        eng::Log::warning("network time: older service failed: " +
                          (response.succeeded() ? "HTTP " + std::to_string(response.status) : response.errorText));
        return;
    }
    const std::string text = response.text();
    const size_t eq = text.find('=');
    if (eq == std::string::npos) {
        eng::Log::warning("network time: older service answer has no time");
        return;
    }
    // Takes at most ten characters after the first "=", so "t=1700000000123" gives "1700000000".
    const std::string stamp = Trim(text.substr(eq + 1, 10));
    std::optional<eng::DateTime> local;
    // The emptiness test is needed because all_of is true for an empty text.
    if (!stamp.empty() && std::all_of(stamp.begin(), stamp.end(), [](unsigned char c) { return std::isdigit(c); }))
        local = Extension::GetTime(stamp);
    if (!local) {
        eng::Log::warning("network time: older service answer is not a time: " + stamp);
        return;
    }
    // The response stays valid after this reset because LoadImg still holds the task that owns it.
    webClient.reset();
    isStartTimer = false;
    isHaveGetTime = true;
    eng::Log::info("加载完成");
    if (action) action(*local);
}

// A coroutine form of the countdown. It reads AimCheckTime once, when it starts waiting, and
// ignores isStartTimer, so StopTimer and ResetTimer have no effect on it.
eng::Routine AsyncDownLoadTimeStamp::Timer() {
    co_await eng::WaitSeconds(AimCheckTime);
    if (failAction) failAction();
}
