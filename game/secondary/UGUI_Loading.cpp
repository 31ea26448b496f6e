#include "game/secondary/UGUI_Loading.h"

#include "game/frame/Global.h"
#include "game/services/QVSDK.h"

void UGUI_Loading::Init() {
    if (!resource) return;
    if (eng::GameObject* t = resource->FindChild("step")) {
        stepText = eng::Ref<eng::Text>(t->GetComponent<eng::Text>());
        t->SetActive(Single<Global>::m_Instance()->isDebug);
    }
}

void UGUI_Loading::OnEnter(const ObjectList& paras) { UIBase::OnEnter(paras); }

void UGUI_Loading::OnExit(const ObjectList& paras) {
    UIBase::OnExit(paras);
    QVSDK::gameLoadFinish();
}

void UGUI_Loading::Run(float SecTime) { (void)SecTime; }

void UGUI_Loading::Set(int step) {
    if (stepText) stepText->setText("curStep:" + std::to_string(step));
}
