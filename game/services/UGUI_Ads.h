#pragma once
// The notice shown before the first interstitial of a run. Its buttons close it and, once it is hidden,
// show the interstitial at the placement the opener named (1 the entry, else going back home) and
// tell the opening event that it may end.
#include <memory>

#include "game/frame/UIBase.h"

class NormalEvent_FirstPlayBigAd;

class UGUI_Ads : public UIBase {
public:
    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void BackToSeeVideo();

    std::shared_ptr<NormalEvent_FirstPlayBigAd> normal;
    int adsComeFrom = 0;
};
