#pragma once
// The replay of a picture's colouring in the board's order layer: the page's controls fade out, the cells
// reappear in their draw order, then the share panel waits for the player to go back or replay again.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/frame/NormalEventBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

class UGUI_NormalRun;

class NormalEvent_AutoDraw : public NormalEventBase {
public:
    enum class stepState {
        standBy = 0,
        scaleToBig = 1,
        hideUI = 2,
        autoDraw = 3,
        showShareUI = 4,
        backToDraw = 5,
        finish = 6,
        retry = 7,
    };

    // `isAutoDraw` first zooms the camera out to the whole picture; without it the replay waits.
    NormalEvent_AutoDraw(const std::vector<std::int16_t>& list, bool isAutoDraw);
    bool Run(float SecTime) override;

    // The share panel's back button.
    void StartBack();
    // The share panel's retry button.
    void Retry();

    void ScaleToBigUpdate(float SecTime) { (void)SecTime; }
    void hideUIUpdate(float SecTime);
    void autoDrawUpdate(float SecTime);
    void showShareUIUpdate(float SecTime);
    void backToDrawUpdate(float SecTime);
    void retryHideUpdate(float SecTime);

    stepState step = stepState::standBy;
    std::shared_ptr<UGUI_NormalRun> normalRun;
    clTimerBetweenValue uiHideTBV{0.3f, 1.0f, 0.0f};
    clTimerBetweenValue showShareUITBV{0.3f, 0.0f, 1.0f};
    clTimerBetweenValue backDrawTBV{0.3f, 0.0f, 1.0f};
    clTimerBetweenValue retryHideTBV{0.3f, 1.0f, 0.0f};
    std::vector<std::int16_t> orderList;
    int curIndex = 0;
    int totalIndex = 0;
    float perPointCostTime = 0.0f;
    float cutTime = 0.0f;

private:
    void ShowFinishBigAd();

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
