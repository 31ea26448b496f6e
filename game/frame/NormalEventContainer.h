#pragma once
// An ordered list of per-frame events. A pass ticks the events in the order they were added; an event
// appended during the pass is ticked in the same pass; a finished event leaves the list and is released
// before the next one runs. Events may add to or clear their own container while it runs: the pass holds
// each event while it ticks, and a clear during the pass ends the pass (the remaining events already left).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/frame/NormalEventBase.h"

class NormalEventContainer {
public:
    NormalEventContainer() = default;
    void Add(std::shared_ptr<NormalEventBase> evet);
    void Run(float SecTime);
    void Clear(bool isDeepClear);
    size_t Count() const { return mList.size(); }
    bool Contains(const NormalEventBase* e) const;

private:
    std::vector<std::shared_ptr<NormalEventBase>> mList;
    uint64_t clearCount_ = 0;
};
