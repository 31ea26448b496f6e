#pragma once
// The settings page: notification and vibration switches, and buttons for help, the feedback mail, the
// game's social page, the store rating and the privacy web page. It registers the two actions the
// privacy web page sends back. Opened over the home page, which stays locked while it is open.
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frame/UIBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace PrivacyWebViewTools {
class WebViewTools;
}

class UGUI_Set : public UIBase {
public:
    UGUI_Set();

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;

    void LocalSet();
    void ResetNotify();
    void Resetvibrate();
    void DealNotify(eng::Vec3 pos, float rate);
    void DealVibrate(eng::Vec3 pos, float rate);
    void Back();
    void BackAndEnterHelp();
    void ClickNotify();
    void ClickVibrate();
    void ClickPrivacy();
    void ClickDaySet();

    eng::Ref<eng::GameObject> grid;
    eng::Ref<eng::GameObject> notifyPoint;
    eng::Ref<eng::Image> notifyUp;
    clTimerBetweenValue notifyTBV;
    bool curNotifyState = true;
    eng::Ref<eng::GameObject> vibratePoint;
    eng::Ref<eng::Image> vibrateUp;
    clTimerBetweenValue vibrateTBV;
    bool curvibrateState = true;
    eng::Vec3 leftPos;
    eng::Vec3 rightPos;
    bool lockForPrivacy = false;
    eng::Ref<PrivacyWebViewTools::WebViewTools> webViewTools;
    // The debug day field; the day is the text of its "text" child.
    eng::Ref<eng::Text> field;

private:
    // One switch: its knob, its fill and its interpolator, moved each frame while started.
    static void Place(eng::GameObject* knob, eng::Image* fill, eng::Vec3 pos, float rate);
    void Move(clTimerBetweenValue& tbv, bool on, eng::GameObject* knob, eng::Image* fill, float SecTime);
    void Toggle(bool& state, clTimerBetweenValue& tbv);
};
