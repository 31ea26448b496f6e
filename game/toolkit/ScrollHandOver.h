#pragma once
// Shared by the scroll views that hand drags over to another one: device thresholds from the values
// given for a 1920-high screen, the component a fixed number of levels up, and what a scroll view
// nested in a UGUICtrl_FreeScrollHost keeps of its drags.
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/screen.h"
#include "game/toolkit/UGUICtrl_FreeScrollHost.h"

namespace ScrollHandOver {

// y scaled by screen height / 1920, x keeping the ratio of the two (x as given when y is 0).
inline void RealCheckValues(float xCheck, float yCheck, float& xReal, float& yReal) {
    yReal = yCheck * (static_cast<float>(eng::Screen::height()) / 1920.0f);
    xReal = yCheck != 0.0f ? yReal * (xCheck / yCheck) : xCheck;
}

// The component of type T on the object `levels` parents above `from`; null when there is none.
template <class T>
T* FindAbove(eng::GameObject* from, int levels) {
    for (int i = 0; i < levels && from; ++i)
        from = from->parent();
    return from ? from->GetComponent<T>() : nullptr;
}

}  // namespace ScrollHandOver

// The axis a nested scroll view keeps, its thresholds (given, and on this screen), the host that takes
// the other drags, and what the first pixels of the drag under way decided.
struct ScrollHandOverDrag {
    enum class MoveType : int32_t { Horizantal = 0, Verticle = 1 };

    ScrollHandOverDrag(float xCheck, float yCheck, int32_t levels, float xReal, float yReal)
        : xCheckValue(xCheck), yCheckValue(yCheck), parentDistanceLevel(levels), xRealCheckValue(xReal),
          yRealCheckValue(yReal) {}

    MoveType moveType = MoveType::Horizantal;
    float xCheckValue;
    float yCheckValue;
    eng::Ref<UGUICtrl_FreeScrollHost> parent;
    bool isParentMove = false;
    bool isJudgeMoveType = false;
    eng::Vec2 beginPos;
    int32_t parentDistanceLevel;
    float xRealCheckValue;
    float yRealCheckValue;
};
