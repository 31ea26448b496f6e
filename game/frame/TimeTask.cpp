/*
 * Adds up frame times and calls back when a limit is reached; Run picks the routine for the task's
 * type and returns true once the task is done. A finished task keeps returning true without
 * calling back until Reset. The circle routine always returns false, so such a task goes on until
 * its owner drops it.
 */
#include "game/frame/TimeTask.h"

namespace Timer {

TimeTask::TimeTask(float time, std::function<void()> callback)
    : mType(TimeTaskType::eAimTimer), mCallback(std::move(callback)), mAimTime(time) {}

TimeTask::TimeTask(float time, float cooldown, std::function<void(bool)> callback)
    : mType(TimeTaskType::eCoolTimer), mCoolDownCallBack(std::move(callback)), mAimTime(time), mCoolDown(cooldown) {}

TimeTask::TimeTask(std::function<void()> callBack, float coolDown)
    : mType(TimeTaskType::eCoolCircle), mCallback(std::move(callBack)), mCoolDown(coolDown) {}

bool TimeTask::Run(float deltaTime) {
    if (mIsFinished) return true;
    switch (mType) {
        case TimeTaskType::eCoolCircle: return CoolCircleRun(deltaTime);
        case TimeTaskType::eCoolTimer: return CoolDownRun(deltaTime);
        case TimeTaskType::eAimTimer: return AimRun(deltaTime);
    }
    return true;
}

bool TimeTask::AimRun(float deltaTime) {
    mCurTime += deltaTime;
    if (mCurTime > mAimTime) {
        // Set before the callback, so a nested Run returns at once instead of firing again.
        mIsFinished = true;
        if (mCallback) mCallback();
        return true;
    }
    return false;
}

bool TimeTask::CoolDownRun(float deltaTime) {
    mCurTime += deltaTime;
    mCountTime += deltaTime;
    if (mAimTime <= mCurTime) mIsFinished = true;
    const bool finished = mIsFinished;
    if (mCountTime >= mCoolDown) {
        // The remainder carries over, with at most one call per tick: a cooldown of 0.5 and a tick
        // of 0.6 fire once and leave 0.1.
        mCountTime -= mCoolDown;
        if (mCoolDownCallBack) mCoolDownCallBack(finished);
    }
    return finished;
}

bool TimeTask::CoolCircleRun(float deltaTime) {
    mCountTime += deltaTime;
    if (mCountTime >= mCoolDown) {
        // A period of 0 or less fires every tick without piling up a negative count.
        mCountTime = mCoolDown > 0.0f ? mCountTime - mCoolDown : 0.0f;
        if (mCallback) mCallback();
    }
    return false;
}

void TimeTask::Reset() {
    mCurTime = 0.0f;
    mCountTime = 0.0f;
    mIsFinished = false;
}

void TimeTask::SetCoolDownTime(float time) {
    mCoolDown = time;
    Reset();
}

}  // namespace Timer
