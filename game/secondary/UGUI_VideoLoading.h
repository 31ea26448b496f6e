#pragma once
// The ad-wait page: waits up to 5 s for a rewarded video to become ready on behalf of an offer page (its
// requester), then calls that page back once: to start the video, or to say that none came. An offer page
// that has closed in the meantime is left alone, so a late video never starts behind a hidden page.
#include "game/frame/UIBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

class UGUI_VideoLoading : public UIBase {
public:
    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;

    int ComeFrom = 0;
    clTimerBetweenValue timer;

private:
    // Calls the requester's page back when it is still open: ready or after the wait.
    static void CallBack(int requester, bool ready);
};
