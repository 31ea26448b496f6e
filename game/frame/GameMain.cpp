/*
 * Feeds the hub from the scene's callbacks. Start brings up the consent and ad path before the
 * hub, and Update then passes on each frame's time. OnPostRender draws with the materials Awake
 * prepared, and does nothing while no board is being played. OnApplicationFocus works in pairs:
 * losing focus stamps FocusOffTimer and saves, and the next return measures the absence from that
 * stamp and reads the hub's resumeNeedPlayBigAd to decide on an interstitial.
 */
#include "game/frame/GameMain.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/NumFontMono.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"

// Fills just what the scene left unset, before OnPostRender passes the two materials to the board
// as raw pointers. This component's shared pointers keep them alive during the draw.
void GameMain::Awake() {
    if (!lineMaterial) lineMaterial = std::make_shared<eng::Material>(lineShader);
    if (!numfontMono) numfontMono = eng::Ref<NumFontMono>(gameObject()->GetComponent<NumFontMono>());
    if (!RectMaterial) RectMaterial = std::make_shared<eng::Material>();
}

void GameMain::Start() {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    sdk->InitGDPR();
    sdk->SetInterialPath();
    Global* g = Single<Global>::m_Instance();
    g->Init({});
    if (eng::GameObject* canvas = eng::GameObject::Find("Canvas"))
        if (eng::GameObject* fps = canvas->FindChild("fps")) fps->SetActive(g->isDebug);
}

// Truncates the quotient: 0.0167 s gives 59.88 and so 59. The negated comparison also turns NaN
// away, and the upper bound keeps the cast within int, since a tiny frame time would give a value
// int cannot hold.
int GameMain::FrameRateOf(float frameTime) {
    if (!(frameTime > 0.0f)) return 0;
    float fps = 1.0f / frameTime;
    if (!std::isfinite(fps) || fps > 1e6f) return 0;
    return static_cast<int>(fps);
}

void GameMain::Update() {
    if (Fps) Fps->setText(std::to_string(FrameRateOf(eng::Time::deltaTime)));
    Global* g = Single<Global>::m_Instance();
    g->Update(eng::Time::deltaTime);
    if (g->isDebug && eng::Input::GetKeyDown(eng::KeyCode::D)) {
        eng::GameObject* promlet = Single<SDKManager>::m_Instance()->GetWindowPromlet();
        // Assigned even when the window is null, so an unsuccessful request also drops the earlier
        // reference.
        promletObj = eng::Ref<eng::GameObject>(promlet);
        if (promlet) {
            if (eng::GameObject* ui = eng::GameObject::Find("Canvas/UI")) promlet->SetParent(ui, false);
            eng::Log::info("ready");
        } else {
            eng::Log::info("not ready");
        }
    }
}

void GameMain::OnPostRender() {
    DudiRuzManager* board = Single<DudiRuzManager>::m_Instance();
    if (!board->isGaming) return;
    board->DrawLine(lineMaterial.get(), lineColor);
    board->DrawNum(RectMaterial.get(), lineColor);
}

void GameMain::OnApplicationFocus(bool focused) {
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    if (focused) sdk->CancelNotifyAndroid();
    // HaveEnterGame is set at the end of EnterHall. Before that, a focus change neither saves nor
    // stamps FocusOffTimer.
    if (!Global::HaveEnterGame) return;
    Global* g = Single<Global>::m_Instance();
    if (!focused) {
        FocusOffTimer = eng::Clock::localNow();
        PlayerData* pd = Single<PlayerData>::m_Instance();
        if (pd->CheckIsInit()) {
            Single<DudiRuzManager>::m_Instance()->_AutoSaveDataCheck(0);
            pd->SaveData();
        }
        return;
    }
    // The return interstitial belongs to the plans below 2; the save on losing focus above does not
    // depend on the plan.
    if (Single<LineAdsManager>::m_Instance()->PlanId() >= 2) return;
    // While the flag is down, a return shows nothing and just asks for another 120 s task.
    if (!g->resumeNeedPlayBigAd) {
        g->ArmResumeInterstitial();
        return;
    }
    // An earliest-date FocusOffTimer (focus lost before the home was entered) counts as a long
    // absence; date differences never overflow.
    double away = (eng::Clock::localNow() - FocusOffTimer).totalSeconds();
    // A short absence leaves the flag up: after 29 s nothing happens, and a later return after 30
    // s or more can still use it.
    if (away < 30.0) return;
    g->resumeNeedPlayBigAd = false;
    g->ArmResumeInterstitial();
    sdk->TGA_Event_BigAdShould("Resume");
    if (g->TheoryBigAdFlag) g->ResetTheoryBigAd("Resume");
    sdk->fireBaseEvent("Ads_Resume_Should");
    // Without an interstitial to show, the opportunity is kept as a pending event of kind 3, with
    // the cooldown marked as run out. Otherwise it is shown at once and counted in the player's
    // data.
    if (!Single<LineAdsManager>::m_Instance()->CheckBig(LineAdsManager::Placement_BigAd_Resume)) {
        g->BigAdFlag = true;
        g->AddNormalEventForBigAd(3);
    } else {
        g->isFirstPlayBigAdFlag = true;
        sdk->ShowBigAdWithPlaceMent(LineAdsManager::Placement_BigAd_Resume);
        Single<PlayerData>::m_Instance()->AddBigAdShowCount();
    }
}

void GameMain::RegisterType() {
    eng::ComponentRegistry::add<GameMain>("GameMain")
        .field("Fps", &GameMain::Fps)
        .field("lineShader", &GameMain::lineShader)
        .field("numfontMono", &GameMain::numfontMono)
        .field("lineMaterial", &GameMain::lineMaterial)
        .field("RectMaterial", &GameMain::RectMaterial)
        .field("lineColor", &GameMain::lineColor);
}
