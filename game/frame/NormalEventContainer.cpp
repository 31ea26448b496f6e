#include "game/frame/NormalEventContainer.h"

#include <algorithm>

void NormalEventContainer::Add(std::shared_ptr<NormalEventBase> evet) {
    if (!evet) return;
    // Adding the same event twice would release it twice; the second add is ignored.
    if (Contains(evet.get())) return;
    mList.push_back(std::move(evet));
}

bool NormalEventContainer::Contains(const NormalEventBase* e) const {
    return std::any_of(mList.begin(), mList.end(), [e](const auto& p) { return p.get() == e; });
}

void NormalEventContainer::Run(float SecTime) {
    size_t i = 0;
    while (i < mList.size()) {
        std::shared_ptr<NormalEventBase> ev = mList[i];
        const uint64_t clearsBefore = clearCount_;
        bool done = ev->Run(SecTime);
        if (clearCount_ != clearsBefore) return;  // the list was cleared under us: this event already left
        if (!done) {
            ++i;
            continue;
        }
        // Only Clear removes events, and a clear ends the pass, so the event still stands at i.
        mList.erase(mList.begin() + static_cast<std::ptrdiff_t>(i));
        ev->Realease(false);
    }
}

void NormalEventContainer::Clear(bool isDeepClear) {
    ++clearCount_;
    std::vector<std::shared_ptr<NormalEventBase>> taken;
    taken.swap(mList);
    for (auto& e : taken) e->Realease(isDeepClear);
}
