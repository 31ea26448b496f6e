#include "game/frame/initCoroutine.h"

#include "game/frame/Global.h"

// Until the content sync is wired in, both loaders enter the home on the next frame with what the
// pack ships.
eng::Routine initCoroutine::FirstInit(initCoroutine* self) {
    co_await eng::NextFrame{};
    self->JumpAndEnterHall();
}

eng::Routine initCoroutine::AfterLogin(initCoroutine* self) {
    co_await eng::NextFrame{};
    self->JumpAndEnterHall();
}

void initCoroutine::StartFirstInit() { StartCoroutine(FirstInit(this)); }
void initCoroutine::StartAfterLogin() { StartCoroutine(AfterLogin(this)); }
void initCoroutine::FinishStep(int index) { (void)index; }
void initCoroutine::JumpAndEnterHall() { Single<Global>::m_Instance()->EnterHall(); }

void initCoroutine::RegisterType() { eng::ComponentRegistry::add<initCoroutine>("initCoroutine"); }
