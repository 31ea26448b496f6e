#pragma once
// Changes the alpha of one component of an object: its canvas group, image, raw image or text.
#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/toolkit/QueueMovementBase.h"

class QueueMovementAlpha : public QueueMovementBase {
public:
    enum QMAlphaType : int32_t { eCanvasGroup = 1, eImage = 2, eRawImage = 3, eText = 4 };

    clTimerBetweenValue mLerp;
    eng::Ref<eng::GameObject> mObject;
    eng::Ref<eng::CanvasGroup> mCanvasGroup;
    eng::Ref<eng::Image> mImage;
    eng::Ref<eng::RawImage> mRawImage;
    eng::Ref<eng::Text> mText;
    eng::Ref<CurveMono> mCurve;
    QMAlphaType mType = eCanvasGroup;

    // Only the component that `type` names is looked up; another type animates nothing but still
    // finishes on time.
    QueueMovementAlpha(eng::GameObject* obj, QMAlphaType type, float beginAlpha, float endAlpha, float duration,
                       bool isLoop, CurveMono* curve = nullptr, std::function<void()> finishCB = {});

    bool Run(float SecTime) override;
    void Reset() override;
    void SetAlpha(float rate);
};
