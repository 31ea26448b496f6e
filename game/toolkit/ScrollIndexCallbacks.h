#pragma once
// The item callbacks that the page strip and the looping scroller share: a gesture began on an item,
// the current item changed, a slide ended on an item.
#include <functional>
#include <utility>

class ScrollIndexCallbacks {
public:
    std::function<void(int)> BeginCB;
    std::function<void(int, int)> ChangeIndexCB;
    std::function<void(int)> EndOnCenterCB;

    void SetBeginCB(std::function<void(int)> cb) { BeginCB = std::move(cb); }
    void SetChangeIndexCB(std::function<void(int, int)> cb) { ChangeIndexCB = std::move(cb); }
    void SetEndCB(std::function<void(int)> cb) { EndOnCenterCB = std::move(cb); }
    void InvokeBeginCB(int index) {
        if (BeginCB) BeginCB(index);
    }
    void InvokeChangeIndexCB(int from, int to) {
        if (ChangeIndexCB) ChangeIndexCB(from, to);
    }
    void InvokeEndCB(int index) {
        if (EndOnCenterCB) EndOnCenterCB(index);
    }
};
