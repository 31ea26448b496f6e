#pragma once
// Developer probes that drive a page animator by desktop keys, to try out the states pages use.
// Nothing in the game reaches them.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/core/core.h"

// A plays "Enter" and then "Update" once it has ended; S plays "Update"; D plays "Exit" and hides the
// animator's object, posed entered, once it has ended; X logs the current state.
class NewUISystem : public eng::Component {
public:
    static constexpr const char* kTypeName = "NewUISystem";
    void Update() override;

    eng::Ref<eng::Animator> mat;
    int32_t curState = 0;  // 0 idle, 1 entering, 2 exiting
};

// A plays "enter"; S plays "update" after a rebind.
class ugui_ani_update : public eng::Component {
public:
    static constexpr const char* kTypeName = "ugui_ani_update";
    void Update() override;

    eng::Ref<eng::Animator> amt;
};

void RegisterPageAnimationTestComponents();
