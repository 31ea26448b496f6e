#pragma once
// One frame of the tips tool's camera move, in Global's event list; done when the move ends or when a
// newer move (or leaving the board) has replaced it.
#include "game/frame/NormalEventBase.h"

class NormalEvent_MoveToPoint : public NormalEventBase {
public:
    explicit NormalEvent_MoveToPoint(int moveId) : moveId_(moveId) {}
    bool Run(float SecTime) override;

private:
    int moveId_;
};
