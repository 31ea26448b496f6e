#pragma once
// The help page: four fixed texts. Its come-from code decides what closing does: 1 unlocks the in-game
// page, 2 opens the settings page again, 3 unlocks the home page; any other code keeps it open.
#include "game/frame/UIBase.h"

class UGUI_Help : public UIBase {
public:
    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;
    void LocalSet();
    void Back();

    int comeFrom = 0;
};
