#pragma once
// The thumbnail loader: one background read thread, a per-frame decode queue, texture pools and use
// counts. The hub starts it and ticks it every frame; its jobs and pools come with the gallery.
#include "game/frame/BaseManager.h"

class ThreadLoadManager : public BaseManager<ThreadLoadManager> {
public:
    static constexpr int ParseMaxNum = 15;
    ThreadLoadManager() = default;
    bool Init(const ObjectList& pParas) override { return BaseManager<ThreadLoadManager>::Init(pParas); }
    void Update(float SecTime) override { (void)SecTime; }
    int curThreadId = 0;
};
