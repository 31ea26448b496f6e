#pragma once
// The start-up loading page: a "Loading" text that gains a dot every second of page time, and in debug
// builds the number of the current loading step. Closing it tells the native SDK that loading finished.
#include <array>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/text.h"
#include "game/frame/UIBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

class UGUI_Loading : public UIBase {
public:
    const std::array<std::string, 4> content{"Loading", "Loading.", "Loading..", "Loading..."};
    int curIndex = 0;
    eng::Ref<eng::Text> des;
    eng::Ref<eng::Text> cur;
    // Serves as a 1 s timer.
    clTimerBetweenValue btv{1.0f, 0.0f, 1.0f, false};

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void OnExit(const ObjectList& paras) override;
    void Run(float SecTime) override;
    void UpdateLoadingAnimation();
    // Debug display of the loading step: "curStep:" and the step number; changes nothing else.
    void Set(int step);
};
