#pragma once
// A timer aimed at a local time of day: it fires at the first check at or after the next such time
// following its stored time, once however many days went by, and then waits for the next one. Local
// wall-clock times are compared as they stand, so after a change of time zone the new zone's clock
// decides; a clock set back before the stored time re-arms the timer from the new time without firing.
#include <functional>
#include <string>

#include "engine/core/datetime.h"
#include "game/state/AutoTimeBase.h"

class AutoDayCount : public AutoTimeBase {
public:
    AutoDayCount(eng::DateTime recordTime, int aimHour, int aimMinute, std::function<void()> action);

    void SetTime(eng::DateTime t);
    // Checks the current local time; the frame time is not used.
    bool Update(float seconds) override;
    bool CheckTime(eng::DateTime now) override;
    std::string Serialization() const override;
    // False (and nothing changes) when the text is no invariant date-time.
    bool DeserializeExt(const std::string& text);

    std::string GetDisTimeInStr() const { return ParseIntToTimeInHour(disTime); }
    // "hh:mm:ss" with the hours not wrapped at 24.
    static std::string ParseIntToTimeInHour(int seconds);
    // The stored time in the device language's usual form.
    std::string GetDateStr() const;

    int AimHour = 0;
    int AimMinute = 0;
    eng::DateTime time;
    eng::DateTime aimDate;
    int disTime = 0;
};
