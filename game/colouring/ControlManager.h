#pragma once
// The board camera and touch controller, and the touch states shared with the model game.
#include "game/frame/BaseManager.h"

enum class ControlType { StandBy = 1, Drag = 2, Scale = 3, Brush = 4, WaitDrag = 5, DoubleDrag = 6, NoListener = 7 };

class ControlManager : public BaseManager<ControlManager> {
public:
    ControlManager() = default;
    bool Init(const ObjectList& pParas) override { return BaseManager<ControlManager>::Init(pParas); }
    void Update(float SecTime) override { (void)SecTime; }
    void CloseControl() { isOpen = false; }
    void OpenControl() { isOpen = true; }

    bool isOpen = false;
};
