#pragma once
// An older video page class with no page-table entry, so it cannot be opened: it finds its grey image and
// attaches two buttons that do nothing. Beside it, the push-video event that nothing creates.
#include "engine/ui/image.h"
#include "game/frame/NormalEventBase.h"
#include "game/frame/UIBase.h"

class UGUI_Video : public UIBase {
public:
    void Init() override;
    void ClickClose() {}
    void ClickBuy() {}

    eng::Ref<eng::Image> mGray;
};

// Waits until a push video is ready (never, in this game), then shows it.
class NormalEvent_AutoPlayPushVideo : public NormalEventBase {
public:
    bool Run(float SecTime) override;
};
