#pragma once
// Shared by the scroll views that hand drags over to another one: device thresholds from the values
// given for a 1920-high screen, and the component a fixed number of levels up.
#include "engine/core/game_object.h"
#include "engine/render/screen.h"

namespace ScrollHandOver {

// y scaled by screen height / 1920, x keeping the ratio of the two.
inline void RealCheckValues(float xCheck, float yCheck, float& xReal, float& yReal) {
    yReal = yCheck * (static_cast<float>(eng::Screen::height()) / 1920.0f);
    xReal = yReal * (xCheck / yCheck);
}

// The component of type T on the object `levels` parents above `from`; null when there is none.
template <class T>
T* FindAbove(eng::GameObject* from, int levels) {
    for (int i = 0; i < levels && from; ++i)
        from = from->parent();
    return from ? from->GetComponent<T>() : nullptr;
}

}  // namespace ScrollHandOver
