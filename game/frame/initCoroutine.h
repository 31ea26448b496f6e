#pragma once
// The start-up loaders on the scene object "initCoroutine": the first-launch loader and the
// returning-launch loader, each waiting for the step flags that the content sync raises.
#include "engine/core/core.h"

class initCoroutine : public eng::Component {
public:
    void StartFirstInit();
    void StartAfterLogin();
    void FinishStep(int index);
    void JumpAndEnterHall();

    static void RegisterType();

private:
    static eng::Routine FirstInit(initCoroutine* self);
    static eng::Routine AfterLogin(initCoroutine* self);
};
