#pragma once
// Per-frame event lists by key. Keys keep their list once made; a pass runs the lists of the keys that
// existed when it started, in the order the keys were first used.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/NormalEventContainer.h"

class NormalEventMapContainer {
public:
    NormalEventMapContainer() = default;
    void Add(const std::string& eventKey, std::shared_ptr<NormalEventBase> evet);
    void Run(float SecTime);
    void ClearSingle(const std::string& eventKey, bool isDeepClear);
    void ClearAll(bool isDeepClear);
    // The list of a key, or null when the key was never used.
    NormalEventContainer* Find(const std::string& eventKey) const;

private:
    std::vector<std::pair<std::string, std::unique_ptr<NormalEventContainer>>> mMap;
};
