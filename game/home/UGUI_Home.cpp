#include "game/home/UGUI_Home.h"

#include "game/frame/Global.h"
#include "game/services/NormalEventAttShow.h"

void UGUI_Home::Init() {
    if (built_) return;
    built_ = true;
    Single<Global>::m_Instance()->SetCopyRightIcon();
}

void UGUI_Home::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    Global* g = Single<Global>::m_Instance();
    g->AddNormalEvent(std::make_shared<NormalEventAttShow>());
    g->AddNormalEvent(std::make_shared<NormalEvent_GDPR_Check>());
}

void UGUI_Home::Run(float SecTime) { (void)SecTime; }
