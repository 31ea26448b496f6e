#pragma once
// The model loader: reads model files on a worker thread and renders model thumbnails. Started and
// ticked by the hub; its jobs come with the model gallery.
#include "game/frame/BaseManager.h"

class ThreadLoad3DManager : public BaseManager<ThreadLoad3DManager> {
public:
    ThreadLoad3DManager() = default;
    bool Init(const ObjectList& pParas) override { return BaseManager<ThreadLoad3DManager>::Init(pParas); }
    void Update(float SecTime) override { (void)SecTime; }
};
