#pragma once
// Network time for the content sync, on the scene object "ServiceTime": the "Date" header of an HTTPS
// GET of a web server's root page, converted to local time and handed to the success callback. A
// request error fails the attempt at once; an attempt that gets no usable answer fails when the fail
// timer (AimCheckTime seconds of frame time) runs out. Every attempt ends with at most one callback.
//
// A Date value that does not parse is a failed attempt: the earliest date is never passed on as time.
// So is a Date before this build or more than MaxDaysAhead ahead of the local clock and of the latest
// known time.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/datetime.h"
#include "engine/core/routine.h"
#include "engine/platform/http_client.h"

using TimeStampAction = std::function<void(eng::DateTime)>;

class AsyncDownLoadTimeStamp : public eng::Component {
public:
    // Settings (tests and the command line may change them). Any HTTPS server whose answers carry a
    // Date header will do; empty (the default of a build without one) means no network time, and the
    // start-up falls back to the local clock.
    static inline std::string TimeServerUrl;
    // The older plain-HTTP time service, answering "<name>=<unix seconds>"; empty for none.
    static inline std::string OldTimeServiceUrl;
    static inline double RequestTimeoutSeconds = 10;
    // A Date before this (universal time) comes from a wrong clock: no build runs before its release.
    static inline eng::DateTime EarliestTime =
        eng::DateTime::fromParts(2026, 1, 1, 0, 0, 0, 0, eng::DateTimeKind::Utc).value();

    // A Date more than this many days ahead of both the local clock and `latestKnownTime` is refused:
    // one false answer must not move the content days far into the future.
    static constexpr double MaxDaysAhead = 1.0;

    AsyncDownLoadTimeStamp() = default;

    // The latest local time known to have passed already (the caller's last network time); the earliest
    // date when there is none.
    eng::DateTime latestKnownTime = eng::DateTime::minValue();

    TimeStampAction action;
    std::function<void()> failAction;
    float AimCheckTime = 3.0f;
    bool isFinish = false;
    bool isHaveGetTime = false;
    std::shared_ptr<eng::HttpTask> webClient;  // request of the older time source
    float curTime = 0.0f;
    bool isStartTimer = false;
    eng::RoutineHandle getTimeCor;

    void SetCallBack(TimeStampAction callback);
    void SetFailCallBack(std::function<void()> callback, float checkTime);

    // One attempt each; the three behave alike.
    void StartLoadTimeStamp();
    void StartLoadTimeStampWithLimit();
    void NewGetTimeStampWithLimit();
    // Cancels the older source's request, if there is one.
    void StopLoadTimeStamp();

    void ResetTimer();
    void StopTimer();
    void HaveGetFlag();

    // Local time of a Date header value; eng::DateTime::minValue() (with a log line) when it does not parse.
    static eng::DateTime FormattingGMT(const std::string& value);

    // The older time source: a plain-HTTP read of OldTimeServiceUrl, finished by DownCallBack.
    eng::Routine LoadImg();
    void DownCallBack(const eng::HttpResponse& response);
    // Waits AimCheckTime seconds, then runs the failure callback.
    eng::Routine Timer();

    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine GetWebTime();
    // Ends the attempt under way without a callback.
    void DropAttempt();
    // Success: stops the timer and delivers the time once per run.
    void Deliver(eng::DateTime localTime);
    void Fail();

    std::shared_ptr<eng::HttpTask> timeRequest_;
};
