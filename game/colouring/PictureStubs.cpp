/*
 * Both calls go through run, which tests the hook first because invoking an empty std::function
 * throws std::bad_function_call.
 */
#include "game/colouring/PictureStubs.h"

#include <utility>

#include "game/colouring/PNGPacket.h"

namespace {
template <class F, class... Args>
void run(const F& f, Args&&... args) {
    if (f) f(std::forward<Args>(args)...);
}
}  // namespace

void PictureStubs::ShowFinishOnBoard(PNGPacket& packet) {
    run(showFinishOnBoard, packet);
}
void PictureStubs::ForceSaveBoard() {
    run(forceSaveBoard);
}
