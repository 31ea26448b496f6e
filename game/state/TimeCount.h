#pragma once
// Older counters: a frame-time countdown, the same with a callback, a wall-clock duration from a start
// time, and a test for whether a whole day has passed since a date.
#include <functional>
#include <string>

#include "engine/core/datetime.h"
#include "game/state/AutoTimeBase.h"

namespace TimeExt {

class TimeCount {
public:
    explicit TimeCount(float seconds) : OriginalTime(seconds), ResidueTime(seconds) {}
    void Run(float seconds);
    bool CheckIsFinished() const { return IsFinished; }
    void Reset();
    void TotalReset(float seconds);
    float GetResidueTime() const { return ResidueTime; }
    void SetResidueTime(float seconds);
    void ReduceTime(float seconds);

    float OriginalTime = 0.0f;
    float ResidueTime = 0.0f;
    bool IsFinished = false;
};

class DayCount {
public:
    DayCount(int day, int month, int year);
    // True once at least 24 hours lie between the stored date and now; the date becomes today.
    bool CheckHavePassOneDay();

    int mDay = 1;
    int mMonth = 1;
    int mYear = 1;
    eng::DateTime dt;
    std::function<void()> callback;

private:
    void ReadDate();
};

}  // namespace TimeExt

class AutoTimeCount : public AutoTimeBase {
public:
    AutoTimeCount(float seconds, std::function<void()> cb);
    bool Update(float seconds) override;
    bool CheckIsFinished() const { return IsFinished; }
    void Reset() override;
    void TotalReset(float seconds);
    float GetReduceTime() const { return ResidueTime; }
    float GetResidueTime() const { return ResidueTime; }
    void SetResidueTime(float seconds);
    // A negative amount is ignored.
    void ReduceTime(float seconds);
    void SetFinish();
    std::string GetReduceTimeInString() const;
    std::string Serialization() const override;
    // No callback runs here, even when the stored value is 0 or less.
    void Deserialize(const std::string& text) override;

    float OriginalTime = 0.0f;
    float ResidueTime = 0.0f;
    bool IsFinished = false;

private:
    void Finish();
};

// A duration on the wall clock. Its start time is written and read in the invariant form (month/day/
// year hour:minute:second), which never holds the "-" that separates the stored pieces.
class AutoTimeDate : public AutoTimeBase {
public:
    AutoTimeDate(float seconds, std::function<void()> cb);
    bool Update(float seconds) override;
    void Reset() override;
    void TotalReset(float seconds);
    void SetFinish() { IsFinished = true; }
    float GetResidueTime() const;
    std::string GetReduceTimeInString() const;
    std::string Serialization() const override;
    void Deserialize(const std::string& text) override;

    float OriginalTime = 0.0f;
    bool IsFinished = false;
    eng::DateTime CurTime;

private:
    bool Check();
};
