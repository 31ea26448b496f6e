#pragma once
// The start-up loading page. Closing it tells the native SDK that loading finished.
#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/frame/UIBase.h"

class UGUI_Loading : public UIBase {
public:
    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void OnExit(const ObjectList& paras) override;
    void Run(float SecTime) override;
    // Debug display of the loading step: "curStep:" and the step number.
    void Set(int step);

    eng::Ref<eng::Text> stepText;
};
