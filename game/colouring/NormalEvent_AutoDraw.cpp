/*
 * Plays the replay as a state machine that Run advances by one update per frame. With the
 * zoom-out, the camera's callback moves it on to hideUI, and autoDraw, showShareUI and standBy
 * follow in turn. From standBy the share panel's buttons lead on: StartBack fades back to the
 * board and finishes, Retry fades the drawing out and returns to autoDraw. The updates share
 * curIndex and cutTime, which say how far the order list has been painted.
 */
#include "game/colouring/NormalEvent_AutoDraw.h"

#include <algorithm>
#include <cmath>

#include "game/colouring/BoardBigAd.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/UGUI_NormalRun.h"

namespace {

DudiRuzManager* Board() {
    return DudiRuzManager::m_Instance();
}

// Rounding of the accumulated frame times must not push an entry that is due into the next frame.
constexpr float kDueSlack = 1e-4f;

}  // namespace

NormalEvent_AutoDraw::NormalEvent_AutoDraw(const std::vector<std::int16_t>& list, bool isAutoDraw) {
    DudiRuzManager* board = Board();
    normalRun = board->normalRun;
    orderList = list;
    curIndex = 0;
    cutTime = 0.0f;
    totalIndex = static_cast<int>(orderList.size());
    step = stepState::scaleToBig;

    // 4 s for a finished picture, its completed share of that otherwise; nothing to wait for without entries.
    perPointCostTime = 0.0f;
    // A picture with 50 of 100 cells done and 80 entries gets 0.5 * 4 / 80 = 0.025 s per entry, so
    // the replay lasts 2 s.
    if (const PNGPacket* p = board->CurPNGPacket.get(); p && p->TotalCount > 0 && totalIndex > 0) {
        const float done = static_cast<float>(p->CompleteCount) / static_cast<float>(p->TotalCount);
        perPointCostTime = std::max(0.0f, done) * 4.0f / static_cast<float>(totalIndex);
    }
    board->SetOrderLayerAlpha(1.0f);
    if (eng::SpriteRenderer* layer = board->orderLayer.get()) layer->color.a = 1.0f;

    if (isAutoDraw) {
        // The callback captures this, and the camera may call it after the event is gone. The weak
        // pointer expires with the event, so the check must come before step is touched.
        std::weak_ptr<int> alive = alive_;
        ControlManager::m_Instance()->BackToMaxView([alive, this] {
            if (alive.expired()) return;
            step = stepState::hideUI;
        });
    } else {
        step = stepState::standBy;
    }
}

bool NormalEvent_AutoDraw::Run(float SecTime) {
    switch (step) {
        case stepState::hideUI: hideUIUpdate(SecTime); break;
        case stepState::autoDraw: autoDrawUpdate(SecTime); break;
        case stepState::showShareUI: showShareUIUpdate(SecTime); break;
        case stepState::backToDraw: backToDrawUpdate(SecTime); break;
        case stepState::retry: retryHideUpdate(SecTime); break;
        case stepState::scaleToBig: ScaleToBigUpdate(SecTime); break;
        case stepState::standBy:
        case stepState::finish: break;
    }
    return step == stepState::finish;
}

void NormalEvent_AutoDraw::StartBack() {
    step = stepState::backToDraw;
}

// The share fade must be rewound too: showShareUIUpdate returns at once on a finished timer, so a
// second replay would never reach standBy. The controls are already hidden, so uiHideTBV is left
// as it is.
void NormalEvent_AutoDraw::Retry() {
    step = stepState::retry;
    curIndex = 0;
    cutTime = 0.0f;
    retryHideTBV.reset();
    showShareUITBV.reset();
}

void NormalEvent_AutoDraw::hideUIUpdate(float SecTime) {
    const float v = uiHideTBV.fRun(SecTime);
    if (normalRun) normalRun->setUIAlpha(v);
    Board()->SetMaskLayerAlpha(v);
    Board()->SetChooseLayerAlpha(v);
    if (uiHideTBV.isFinished()) step = stepState::autoDraw;
}

void NormalEvent_AutoDraw::autoDrawUpdate(float SecTime) {
    DudiRuzManager* board = Board();
    const int remaining = totalIndex - curIndex;
    // With no time per entry, the whole remaining list is painted in this frame.
    int n = remaining;
    if (perPointCostTime > 0.0f) {
        const float t = cutTime + SecTime;
        // More entries due than remain (a long frame, a tiny time per entry) simply paint the rest.
        const float due = std::floor(t / perPointCostTime + kDueSlack);
        // Compared as floats before the cast, because a huge quotient would not fit an int.
        if (due < static_cast<float>(remaining)) {
            // At 0.1 s per entry, a carried 0.05 s and a frame of 0.17 s give t = 0.22: two
            // entries are due and 0.02 s is carried on. The slack can count an entry slightly
            // early, hence the clamp at zero.
            n = static_cast<int>(due);
            cutTime = std::max(0.0f, t - due * perPointCostTime);
        } else {
            cutTime = 0.0f;
        }
    }
    int painted = 0;
    for (; painted < n && curIndex < totalIndex; ++painted, ++curIndex)
        board->AutoDrawColor(orderList[static_cast<std::size_t>(curIndex)]);
    // One upload for the frame's whole batch, and none when nothing was painted.
    if (painted > 0 && board->orderTexture) board->orderTexture->Apply();
    if (curIndex >= totalIndex) step = stepState::showShareUI;
}

void NormalEvent_AutoDraw::showShareUIUpdate(float SecTime) {
    if (showShareUITBV.isFinished()) return;
    const float v = showShareUITBV.fRun(SecTime);
    if (normalRun) normalRun->setShareAlpha(v);
    if (!showShareUITBV.isFinished()) return;
    step = stepState::standBy;
    if (normalRun) normalRun->UnLock();
    DudiRuzManager* board = Board();
    // A replay that did not come from finishing the picture stops here, without the ad or the
    // prompt.
    if (!board->isFinishAutoDraw) return;
    if (!board->isHaveShowFinishAd) ShowFinishBigAd();
    if (normalRun) normalRun->BeginWindowPromlet();
}

void NormalEvent_AutoDraw::ShowFinishBigAd() {
    Board()->isHaveShowFinishAd = true;
    BoardBigAd::Decide(BoardBigAd::Finish, false);
}

void NormalEvent_AutoDraw::backToDrawUpdate(float SecTime) {
    const float v = backDrawTBV.fRun(SecTime);
    DudiRuzManager* board = Board();
    if (normalRun) {
        // The two fades mirror each other: at v = 0.25 the share panel is at 0.75 and the controls
        // are at 0.25.
        normalRun->setShareAlpha(1.0f - v);
        normalRun->setUIAlpha(v);
    }
    board->SetMaskLayerAlpha(v);
    board->SetChooseLayerAlpha(v);
    board->SetOrderLayerAlpha(1.0f - v);
    if (!backDrawTBV.isFinished()) return;
    board->EndAutoDraw();
    step = stepState::finish;
    if (normalRun) normalRun->UnLock();
}

void NormalEvent_AutoDraw::retryHideUpdate(float SecTime) {
    const float v = retryHideTBV.fRun(SecTime);
    DudiRuzManager* board = Board();
    if (normalRun) normalRun->setShareAlpha(v);
    board->SetOrderLayerAlpha(v);
    if (!retryHideTBV.isFinished()) return;
    curIndex = 0;
    cutTime = 0.0f;
    // The drawing is replaced only now that its layer has faded to zero, so the change is not
    // seen.
    board->RetryEndDraw();
    board->RetryAutoDraw();
    step = stepState::autoDraw;
}
