#pragma once
// The wait overlay after an import: it covers the screen above every page and switches the scene's UI input
// off until the new picture opens. It ends by itself after MaxWaitSeconds, so a thumbnail job that never
// finishes cannot leave the app without input.
#include "game/frame/UIBase.h"

class UGUI_Wait : public UIBase {
public:
    static constexpr float MaxWaitSeconds = 10.0f;

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;

    float waited = 0.0f;
};
