#pragma once
// The app-tracking controller on the scene object "ATTController": it sequences the guide step and
// releases the consent step once per run, at the first frame whose count is a positive multiple of 60.
// This platform has no tracking prompt, so asking for one does nothing.
#include "engine/core/core.h"

namespace MyATT {

class ATTController : public eng::Component {
public:
    // The controller, made on a new scene object "ATTController" when there is none.
    static ATTController* GetInstance();

    // Stored under "canshowatt"; 1 means the guide panel is due.
    static int showAttStep();
    static void setShowAttStep(int step);
    // Arming the guide step also marks the panel due when it was not.
    void SetIsOpenAtt(bool open);
    void RequestAtt() {}

    void Update() override;

    bool mIsOpenAtt = false;
    bool mCanCallGDPR = false;
    bool mIsGetFirebase = false;
    bool isOneceCallGDPR = true;

    static void RegisterType();

private:
    static inline eng::Ref<ATTController> _Instance;
};

// The iOS wrapper has no part on this platform.
class ATTSDKWrapper {};

}  // namespace MyATT
