#pragma once
// The paint boom's fill on the board: its targets one by one at a steady pace, then the board takes taps
// again. It stops as soon as its picture is no longer the one open.
#include <memory>
#include <vector>

#include "game/colouring/DudiRuzPoint.h"
#include "game/frame/NormalEventBase.h"

class PNGPacket;

class NormalEvent_AutoPaintBoom : public NormalEventBase {
public:
    explicit NormalEvent_AutoPaintBoom(std::vector<DudiRuzPoint> targets);
    bool Run(float SecTime) override;
    void Realease(bool isDeepRealease) override;

    std::vector<DudiRuzPoint> list;
    int curIndex = 0;
    float curTime = 0.0f;
    static constexpr float unitTime = 0.75f / 19.0f;

private:
    bool StillOnItsPicture() const;

    std::weak_ptr<PNGPacket> picture_;
};
