/*
 * Switches UI input off on entry, raises the overlay, and gives input back from the exit-finished
 * callback set in Init.
 */
#include "game/secondary/import/UGUI_Wait.h"

#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"

void UGUI_Wait::Init() {
    ExitFinishCb = [] { Single<Global>::m_Instance()->OpenUiInput(); };
}

void UGUI_Wait::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    Single<Global>::m_Instance()->CloseUiInput();
    Single<ABUIManagerDepend>::m_Instance()->PushUp("UGUI_Wait");
}
