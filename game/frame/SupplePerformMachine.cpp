#include "game/frame/SupplePerformMachine.h"

void SupplePerformMachine::Run(float SecTime) {
    // std::list iterators survive appends, so performers added during the pass are reached; the
    // successor is taken after the call.
    for (auto it = mList.begin(); it != mList.end();) {
        auto performer = *it;
        const bool done = performer->Run(SecTime);
        auto next = std::next(it);
        if (done) mList.erase(it);
        it = next;
    }
}
