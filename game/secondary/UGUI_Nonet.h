#pragma once
// The no-network page: the system settings, or a retry of the first-launch loading once a network is
// there. Nothing in the game opens it by itself; an opener opens "UGUI_Nonet" without parameters.
#include "game/frame/UIBase.h"

class UGUI_Nonet : public UIBase {
public:
    void Init() override;
    void ClickSet();
    void ClickRetry();
};
