#pragma once
// The app-tracking explainer page: five lines of text and two buttons, both closing the page and
// asking for the system's tracking prompt.
#include "game/frame/UIBase.h"

class UGUI_ATT : public UIBase {
public:
    void Init() override;
    void Run(float SecTime) override { (void)SecTime; }
    void ClickClose();
};
