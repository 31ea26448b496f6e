#pragma once
// An older chain of steps, each completing after a time, on a named trigger, or when an animator's
// current state (layer 0) has reached a normalised time. The owner runs it once a frame; at most one
// step completes per call, and the next one is entered at once. Nothing in the game's own paths
// builds one; it is a building block.
//
// A chain with no steps, or begun at an index it does not have, is finished at once: nothing is read
// past its list and nothing waits for ever.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace eng {
class Animator;
}

class QueueNode {
public:
    enum class Type : int { time = 0, trigger = 1, animator = 2 };

    QueueNode(float time, std::function<void()> enter, std::function<void()> exit);
    QueueNode(std::string orderName, std::function<void()> enter, std::function<void()> exit);
    QueueNode(eng::Ref<eng::Animator> amt, std::function<void()> enter, std::function<void()> exit,
              float aimNormalizeTime);

    bool Run(float SecTime);
    bool TimeRun(float SecTime);
    bool AmtRun(float SecTime);
    bool Trigger(const std::string& keyName);
    void Reset() { CurTime = AimTime; }

    Type mType = Type::time;
    std::function<void()> OnEnterEvent;
    std::function<void()> OnExitEvent;
    std::string orderKeyName;
    float AimTime = 0.0f;
    float CurTime = 0.0f;
    eng::Ref<eng::Animator> Amt;
    float AimNormalizeTime = 1.0f;

private:
    bool Complete();
};

class AutoQueueEvent {
public:
    void AddTimeEvent(float time, std::function<void()> enter, std::function<void()> exit);
    void AddTriggerEvent(const std::string& keyName, std::function<void()> enter, std::function<void()> exit);
    void AddAnimatorEvent(eng::Ref<eng::Animator> amt, std::function<void()> enter, std::function<void()> exit,
                          float aimTime);
    void Begin(int eventIndex);
    void Run(float SecTime);
    void Trigger(const std::string& keyName);
    void Reset();
    bool CheckIsStart() const { return isStart; }
    bool CheckIsFinished() const { return isFinished; }

    std::vector<QueueNode> queueEvent;
    int index = 0;
    bool isFinished = false;
    bool isStart = false;

private:
    // After the current step completed: finish, or enter the next one.
    void Next();
    bool HasCurrent() const { return index >= 0 && index < static_cast<int>(queueEvent.size()); }
};
