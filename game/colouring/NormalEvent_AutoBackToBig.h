#pragma once
// The zoom-out to the whole picture that follows its completion; its end starts the finish replay.
#include <memory>

#include "game/frame/NormalEventBase.h"

class NormalEvent_AutoBackToBig : public NormalEventBase {
public:
    NormalEvent_AutoBackToBig();
    bool Run(float SecTime) override;

    bool isFinish = false;

private:
    // Shared with the camera's callback, which may outlive the event when the board is closed meanwhile.
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
};
