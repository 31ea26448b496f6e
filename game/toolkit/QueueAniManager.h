#pragma once
// The animation graph's manager: nothing starts or ticks it; graphs are run by their owners.
#include "game/frame/BaseManager.h"

namespace QueueAnimation {

class QueueAniManager : public BaseManager<QueueAniManager> {
public:
    QueueAniManager() = default;
};

}  // namespace QueueAnimation
