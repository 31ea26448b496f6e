#pragma once
// The start-up content sync with the settings server: content days, picture lists and versions.
#include "game/frame/BaseManager.h"

class NetWorManager : public BaseManager<NetWorManager> {
public:
    NetWorManager() = default;
    bool Init(const ObjectList& pParas) override { return BaseManager<NetWorManager>::Init(pParas); }
    void Update(float SecTime) override { (void)SecTime; }
};
