/*
 * Animates the waiting text by stepping an index through the content array, one step each time the
 * timer runs out. OnEnter restarts both timer and index, so an opening begins at the first text.
 * Either text object may be absent from the resource, so the uses of des and cur test them first.
 */
#include "game/secondary/UGUI_Loading.h"

#include "game/frame/Global.h"
#include "game/services/QVSDK.h"
#include "game/toolkit/UIChildren.h"

void UGUI_Loading::Init() {
    if (!resource) return;
    des = eng::Ref<eng::Text>(UIChildren::Find<eng::Text>(resource.get(), "des"));
    cur = eng::Ref<eng::Text>(UIChildren::Find<eng::Text>(resource.get(), "cur"));
    btv = clTimerBetweenValue(1.0f, 0.0f, 1.0f, false);
    if (cur) cur->gameObject()->SetActive(Single<Global>::m_Instance()->isDebug);
}

void UGUI_Loading::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    btv.reset();
    curIndex = 0;
    if (des) des->setText(content[0]);
}

void UGUI_Loading::OnExit(const ObjectList& paras) {
    UIBase::OnExit(paras);
    QVSDK::gameLoadFinish();
}

// The time left over when a second completes is dropped: the timer starts again from 0.
void UGUI_Loading::Run(float SecTime) {
    btv.fRun(SecTime);
    if (!btv.isFinished()) return;
    UpdateLoadingAnimation();
    btv.reset();
}

void UGUI_Loading::UpdateLoadingAnimation() {
    // Wraps after the last text: with four entries, index 3 becomes (3 + 1) % 4 = 0.
    curIndex = (curIndex + 1) % static_cast<int>(content.size());
    if (des) des->setText(content[static_cast<std::size_t>(curIndex)]);
}

void UGUI_Loading::Set(int step) {
    if (cur) cur->setText("curStep:" + std::to_string(step));
}
