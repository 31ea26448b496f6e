/*
 * Update drives two hooks of AttManager: the guide panel, due when the step is armed and the
 * stored value is 1, and the consent hook, released once per run. The stored step outlives a
 * restart; the flags do not.
 */
#include "game/services/ATTController.h"

#include "engine/platform/preferences.h"
#include "game/services/AttManager.h"

namespace MyATT {

ATTController* ATTController::GetInstance() {
    if (!_Instance) {
        eng::GameObject* obj = eng::World::current().createObject("ATTController");
        _Instance = eng::Ref<ATTController>(obj->AddComponent<ATTController>());
    }
    return _Instance.get();
}

int ATTController::showAttStep() { return static_cast<int>(eng::Preferences::shared().getInt("canshowatt", 0)); }

void ATTController::setShowAttStep(int step) {
    eng::Preferences::shared().setInt("canshowatt", step);
    eng::Preferences::shared().save();
}

void ATTController::SetIsOpenAtt(bool open) {
    mIsOpenAtt = open;
    if (open && showAttStep() == 0) setShowAttStep(1);
}

void ATTController::Update() {
    const int frame = eng::Time::frameCount;
    if (frame > 0 && frame % 60 == 0 && !mIsGetFirebase) {
        mIsGetFirebase = true;
        mCanCallGDPR = true;
    }
    if (mIsOpenAtt && showAttStep() == 1) {
        // Cleared before the hook runs, so one arming opens the panel once and a step set inside
        // the hook is kept.
        setShowAttStep(0);
        if (AttManager::InstanceGuidePanel) AttManager::InstanceGuidePanel();
    }
    if (mCanCallGDPR && isOneceCallGDPR) {
        // Both flags drop even with no hook installed, so CallGDPR has to be set before the
        // release.
        mCanCallGDPR = false;
        isOneceCallGDPR = false;
        if (AttManager::CallGDPR) AttManager::CallGDPR();
    }
}

void ATTController::RegisterType() { eng::ComponentRegistry::add<ATTController>("ATTController"); }

}  // namespace MyATT
