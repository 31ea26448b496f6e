#include "game/secondary/import/UGUI_Wait.h"

#include "engine/core/log.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"

void UGUI_Wait::Init() {
    ExitFinishCb = [] { Single<Global>::m_Instance()->OpenUiInput(); };
}

void UGUI_Wait::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    waited = 0.0f;
    Single<Global>::m_Instance()->CloseUiInput();
    Single<ABUIManagerDepend>::m_Instance()->PushUp("UGUI_Wait");
}

void UGUI_Wait::Run(float SecTime) {
    waited += SecTime;
    if (waited < MaxWaitSeconds) return;
    eng::Log::warning("the wait page timed out; input is back");
    Close(false, false, nullptr, 1.0f);
}
