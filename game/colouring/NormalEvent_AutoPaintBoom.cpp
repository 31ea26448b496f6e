#include "game/colouring/NormalEvent_AutoPaintBoom.h"

#include <cmath>
#include <utility>

#include "game/colouring/DudiRuzManager.h"

NormalEvent_AutoPaintBoom::NormalEvent_AutoPaintBoom(std::vector<DudiRuzPoint> targets) : list(std::move(targets)) {
    picture_ = DudiRuzManager::m_Instance()->CurPNGPacket;
}

bool NormalEvent_AutoPaintBoom::StillOnItsPicture() const {
    const DudiRuzManager* board = DudiRuzManager::m_Instance();
    const auto picture = picture_.lock();
    return board->isGaming && picture && picture == board->CurPNGPacket;
}

bool NormalEvent_AutoPaintBoom::Run(float SecTime) {
    if (!StillOnItsPicture()) return true;
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    curTime += SecTime;
    const int n = static_cast<int>(std::floor(curTime / unitTime));
    curTime -= static_cast<float>(n) * unitTime;
    const int total = static_cast<int>(list.size());
    for (int i = 0; i < n && curIndex < total; ++i, ++curIndex) {
        const DudiRuzPoint& p = list[static_cast<std::size_t>(curIndex)];
        board->PaintToolByPixel(p.x, p.y);
        // The last target may finish the picture and a finish may close the game.
        if (!StillOnItsPicture()) return true;
    }
    if (board->maskTexture) board->maskTexture->Apply();
    return curIndex >= total;
}

void NormalEvent_AutoPaintBoom::Realease(bool isDeepRealease) {
    (void)isDeepRealease;
    // A fill cut short by leaving the picture leaves the next game's taps alone.
    if (StillOnItsPicture()) DudiRuzManager::m_Instance()->EndPaintBoom();
}
