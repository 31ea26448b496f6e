#pragma once
// Relays a slider's value-changed event (bound to "ValueChangeEvent.ChangeEvent" in the page template)
// to a float or an integer callback set by code.
#include <cstdint>
#include <functional>

#include "engine/core/core.h"

class ValueChangeEvent : public eng::Component {
public:
    std::function<void(float)> callbackFloat;
    std::function<void(int32_t)> callbackInt;
    int32_t type = 0;  // 0 none, 1 integer, 2 float

    void SetCallBackFloat(std::function<void(float)> cb) {
        callbackFloat = std::move(cb);
        type = 2;
    }
    void SetCallBackInt(std::function<void(int32_t)> cb) {
        callbackInt = std::move(cb);
        type = 1;
    }
    void ClearCallBack() {
        type = 0;
        callbackFloat = nullptr;
        callbackInt = nullptr;
    }
    // The integer form gets the value truncated toward zero; a value outside the integer range (or not a
    // number) is not passed on.
    void ChangeEvent(float value);

    static void registerType();
};
