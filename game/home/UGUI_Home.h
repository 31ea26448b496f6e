#pragma once
// The home page: the gallery of picture kinds, the Mine and Import pages and the 3D row.
#include "game/frame/UIBase.h"

class UGUI_Home : public UIBase {
public:
    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;

    void VideoBoardRefresh() {}
    void RefreshCalendarRedPoint() {}
    void VideoTimerTextUpdate() {}

    bool isNeedRefreshMinePage = false;
    bool isNeedRefreshImpPage = false;

private:
    bool built_ = false;
};
