#pragma once
// The settings page: notification and vibration switches, and buttons for help, the feedback mail, the
// game's social page, the store rating and the privacy web page. It registers the two actions the
// privacy web page sends back. Opened over the home page, which stays locked while it is open.
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "game/secondary/SwitchPage.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace PrivacyWebViewTools {
class WebViewTools;
}

class UGUI_Set : public SwitchPage {
public:
    UGUI_Set();

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;

    void LocalSet();
    void Resetvibrate();
    void DealVibrate(eng::Vec3 pos, float rate);
    void Back();
    void ClickVibrate();
    void ClickPrivacy();

    eng::Ref<eng::GameObject> grid;
    eng::Ref<eng::GameObject> vibratePoint;
    eng::Ref<eng::Image> vibrateUp;
    clTimerBetweenValue vibrateTBV;
    bool curvibrateState = true;
    bool lockForPrivacy = false;
    eng::Ref<PrivacyWebViewTools::WebViewTools> webViewTools;
};
