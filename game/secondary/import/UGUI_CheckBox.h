#pragma once
// The camera-permission dialog: after the platform's question was answered no, it offers the app's page in
// the system settings, or cancel. The home page stays locked until the dialog is cancelled.
#include "game/frame/UIBase.h"

class UGUI_CheckBox : public UIBase {
public:
    void Init() override;
    void Run(float SecTime) override;
    void Back();
};
