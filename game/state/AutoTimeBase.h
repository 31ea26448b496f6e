#pragma once
// Base of the self-checking timers: each knows how to test itself against the clock or the frame
// time and runs its callback when it fires.
#include <functional>
#include <string>

#include "engine/core/datetime.h"

class AutoTimeBase {
public:
    virtual ~AutoTimeBase() = default;

    virtual bool Update(float seconds) {
        (void)seconds;
        return false;
    }
    virtual bool CheckTime(eng::DateTime now) {
        (void)now;
        return false;
    }
    virtual void Reset() {}
    virtual std::string Serialization() const { return {}; }
    virtual void Deserialize(const std::string& text) { (void)text; }

    void SetCallBack(std::function<void()> action) { callback = std::move(action); }

    std::function<void()> callback;
};
