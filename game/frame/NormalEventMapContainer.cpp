/*
 * Keeps one event list per key in a vector searched from the front, which preserves the order of
 * first use. Add makes a missing list, and the other calls forward to the lists that exist.
 */
#include "game/frame/NormalEventMapContainer.h"

NormalEventContainer* NormalEventMapContainer::Find(const std::string& eventKey) const {
    for (const auto& [k, list] : mMap)
        if (k == eventKey) return list.get();
    return nullptr;
}

void NormalEventMapContainer::Add(const std::string& eventKey, std::shared_ptr<NormalEventBase> evet) {
    NormalEventContainer* list = Find(eventKey);
    if (!list) {
        mMap.emplace_back(eventKey, std::make_unique<NormalEventContainer>());
        list = mMap.back().second.get();
    }
    list->Add(std::move(evet));
}

void NormalEventMapContainer::Run(float SecTime) {
    // Lists are never removed, so their addresses stay valid while new keys are appended.
    const size_t n = mMap.size();
    // Indexed because an event may add a new key, and the growing vector would invalidate
    // iterators.
    for (size_t i = 0; i < n; ++i) mMap[i].second->Run(SecTime);
}

void NormalEventMapContainer::ClearSingle(const std::string& eventKey, bool isDeepClear) {
    if (NormalEventContainer* list = Find(eventKey)) list->Clear(isDeepClear);
}

void NormalEventMapContainer::ClearAll(bool isDeepClear) {
    // Keys added by a Realease during the clear lie past n and keep their events.
    const size_t n = mMap.size();
    for (size_t i = 0; i < n; ++i) mMap[i].second->Clear(isDeepClear);
}
