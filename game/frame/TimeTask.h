#pragma once
// A frame-driven timer: one-shot (aim), periodic with an end (cool) or periodic for ever (circle).
// Its owner runs it with the frame time; time is the sum of those frame times.
#include <functional>

namespace Timer {

class TimeTask {
public:
    enum class TimeTaskType { eAimTimer = 0, eCoolTimer = 1, eCoolCircle = 2 };

    TimeTask(float time, std::function<void()> callback);
    TimeTask(float time, float cooldown, std::function<void(bool)> callback);
    TimeTask(std::function<void()> callBack, float coolDown);

    bool Run(float deltaTime);
    bool AimRun(float deltaTime);
    bool CoolDownRun(float deltaTime);
    bool CoolCircleRun(float deltaTime);
    void Reset();
    void SetCoolDownTime(float time);

    TimeTaskType mType = TimeTaskType::eAimTimer;
    std::function<void()> mCallback;
    std::function<void(bool)> mCoolDownCallBack;
    float mCurTime = 0.0f;
    float mAimTime = 0.0f;
    float mCoolDown = 0.0f;
    float mCountTime = 0.0f;
    bool mIsFinished = false;
};

}  // namespace Timer
