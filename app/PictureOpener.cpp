#include "app/PictureOpener.h"

#include <cstdio>

#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/home/ThreadLoadManager.h"

namespace app {

void PictureOpener::afterFrame() {
    if (id_ <= 0 || done_) return;
    ABUIManagerDepend* pages = ABUIManagerDepend::m_Instance();
    if (!Global::HaveEnterGame || !pages->CheckIsActive("UGUI_Home")) return;
    PNGPacket* packet = PngManager::m_Instance()->GetPNGPacket(id_);
    if (!packet) {
        done_ = true;
        std::fprintf(stderr, "dudiruz: there is no picture %d\n", id_);
        return;
    }
    // The board shows the grey image the record holds when it opens; without it the board stays blank.
    if (!packet->isFinish || !packet->gray) {
        // Does nothing while the gallery's loader has the picture in hand; it then sets the grey image itself.
        if (packet->isFinish) ThreadLoadManager::m_Instance()->MainThreadLoadGrayAndMask(id_, 0);
        if (packet->gray) return;
        if (++waited_ < kPatienceFrames) return;
        done_ = true;
        std::fprintf(stderr, "dudiruz: picture %d cannot be opened: it is not ready\n", id_);
        return;
    }
    done_ = true;
    const int id = id_;
    // As its cell does: the board opens the picture once the home has closed.
    pages->CloseUI("UGUI_Home", false, false, [id] {
        DudiRuzManager::m_Instance()->StartNormalGame(id, false);
        if (!DudiRuzManager::m_Instance()->isGaming) std::fprintf(stderr, "dudiruz: picture %d cannot be opened\n", id);
    }, 1.0f);
}

}  // namespace app
