/*
 * Forwards a float to the callback that type selects, doing nothing when that callback is empty.
 */
#include "game/toolkit/ValueChangeEvent.h"

#include <cmath>

#include "engine/ui/persistent_calls.h"

void ValueChangeEvent::ChangeEvent(float value) {
    if (type == 2 && callbackFloat) {
        // Called through a copy, since the callback may clear or replace the member while it runs.
        auto cb = callbackFloat;
        cb(value);
    } else if (type == 1 && callbackInt) {
        float t = std::trunc(value);
        // Written as a negation so that NaN fails too.
        if (!(t >= -2147483648.0f && t < 2147483648.0f)) return;
        auto cb = callbackInt;
        cb(static_cast<int32_t>(t));
    }
}

void ValueChangeEvent::registerType() {
    eng::ComponentRegistry::add<ValueChangeEvent>("ValueChangeEvent").field("type", &ValueChangeEvent::type);
    eng::PersistentCalls::Fn<float> change = [](eng::Component& c, float v) {
        static_cast<ValueChangeEvent&>(c).ChangeEvent(v);
    };
    eng::PersistentCalls::add<float>("ValueChangeEvent", "ChangeEvent", std::move(change));
}
