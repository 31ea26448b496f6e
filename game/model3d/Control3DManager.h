#pragma once
// An empty manager of the model game that nothing starts or calls: its start is the base one and its
// tap handler does nothing.
#include "game/frame/BaseManager.h"

class Control3DManager : public BaseManager<Control3DManager> {
public:
    bool Init(const ObjectList& pParas) override { return BaseManager<Control3DManager>::Init(pParas); }
    void ClickEvent() {}
};
