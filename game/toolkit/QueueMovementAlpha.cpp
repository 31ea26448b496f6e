/*
 * Fades one component, found once in the constructor and kept. Run and Reset both write through
 * SetAlpha, which switches on the same type as the lookup, so only the reference that was filled
 * in is used.
 */
#include "game/toolkit/QueueMovementAlpha.h"

#include "game/toolkit/Extension.h"

QueueMovementAlpha::QueueMovementAlpha(eng::GameObject* obj, QMAlphaType type, float beginAlpha, float endAlpha,
                                       float duration, bool isLoop, CurveMono* curve, std::function<void()> finishCB)
    : mLerp(duration, beginAlpha, endAlpha, isLoop), mObject(obj), mCurve(curve), mType(type) {
    mFinishCallBack = std::move(finishCB);
    // Without an object the references stay null, but the timer is already set up and the step can
    // still finish.
    if (!obj) return;
    switch (mType) {
        case eCanvasGroup:
            mCanvasGroup = obj->GetComponent<eng::CanvasGroup>();
            break;
        case eImage:
            mImage = obj->GetComponent<eng::Image>();
            break;
        case eRawImage:
            mRawImage = obj->GetComponent<eng::RawImage>();
            break;
        case eText:
            mText = obj->GetComponent<eng::Text>();
            break;
    }
}

bool QueueMovementAlpha::Run(float SecTime) {
    // A null curve leaves the timer's own value in use.
    return RunFloatLerp(mLerp, mCurve.get(), SecTime, [this](float v) { SetAlpha(v); });
}

void QueueMovementAlpha::Reset() {
    mLerp.reset();
    // Applied at once, so the begin alpha shows even before the node of this step starts.
    SetAlpha(mLerp.mfBeginValue);
}

void QueueMovementAlpha::SetAlpha(float rate) {
    switch (mType) {
        case eCanvasGroup:
            if (eng::CanvasGroup* group = mCanvasGroup.get()) group->alpha = rate;
            break;
        case eImage:
            Extension::SetAlpha(mImage.get(), rate);
            break;
        case eRawImage:
            Extension::SetAlpha(mRawImage.get(), rate);
            break;
        case eText:
            Extension::SetAlpha(mText.get(), rate);
            break;
    }
}
