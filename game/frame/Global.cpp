/*
 * Starts the managers in a fixed order, ticks them every frame and keeps the state they share.
 * Init ends by opening the loading page, handing over to the init coroutine and starting the save
 * thread; EnterHall later builds the picture lists and replaces the loading page with the home.
 * Interstitial pacing combines two countdowns with keyed events that Update runs. Saving crosses
 * threads: a request carries its prepared write, the save thread takes and runs it, and
 * FinishPendingSaves, StopSaving and the destructor each settle what is left in their own way.
 */
#include "game/frame/Global.h"

#include <chrono>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/NormalEvent_Prop_Check.h"
#include "game/colouring/PngManager.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/TimeTaskManager.h"
#include "game/frame/initCoroutine.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/UGUI_Home.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/secondary/ScreenShotManager.h"
#include "game/secondary/UGUI_Loading.h"
#include "game/services/AttManager.h"
#include "game/services/UGUI_AttPanel.h"
#include "game/services/UGUI_GDPR.h"
#include "game/services/LineAdsManager.h"
#include "game/services/NormalEvent_BigAd.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/NetWorManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/TipsManager.h"

namespace {



// Gives null both when no object has the name and when the object lacks the component, so the
// camera references filled from it can be empty.
template <class T>
eng::Camera* cameraOf(const char* name) {
    eng::GameObject* o = eng::World::current().findByName(name);
    return o ? o->GetComponent<T>() : nullptr;
}

ABUIManagerDepend* Pages() { return Single<ABUIManagerDepend>::m_Instance(); }

}  // namespace

Global::Global() {
    MeasureScreen();
}

void Global::MeasureScreen() {
    layoutScreenWidth = eng::Screen::width();
    layoutScreenHeight = eng::Screen::height();
    float w = static_cast<float>(layoutScreenWidth), h = static_cast<float>(layoutScreenHeight);
    // The width that goes with a height of 1920, scaled from the 9:16 design (0.5625). A 1080 by
    // 1920 screen gives 1080, and a 1536 by 2048 one gives 0.75 / 0.5625 * 1080 = 1440. A height
    // of zero falls back to 1080 instead of dividing by it.
    realWidth = h > 0.0f ? w / h / 0.5625f * 1080.0f : 1080.0f;
    realWidthInUI = realWidth - 40.0f;
}

bool Global::FollowScreenSize() {
    if (eng::Screen::width() == layoutScreenWidth && eng::Screen::height() == layoutScreenHeight) return false;
    // Measured before anyone is told, so realWidth is already current during the resize calls. It
    // also stores the new size, which makes the next frame's comparison return false.
    MeasureScreen();
    Pages()->OnScreenResize();
    // After the pages: the board's widest view depends on the in-game page's bars.
    Single<ControlManager>::m_Instance()->OnScreenResize();
    return true;
}

Global::~Global() {
    // Destroying a joinable std::thread terminates the process, so the thread is ended first. It
    // sees the flag after its current pass and sleep, and serves the remaining requests before the
    // join returns.
    threadExitFlag = true;
    if (saveThread.joinable()) saveThread.join();
}

// The order matters where later steps use an earlier manager: sounds load after the audio
// manager's Init, the watermark's language is asked after LocalizationManager's, and picture kinds
// are stored after PngManager's. The managers' own results are not looked at, so start-up
// continues whatever they return. The result given back is the base class's.
bool Global::Init(const ObjectList& pParas) {
    const ObjectList none;
    NE_Container = std::make_unique<NormalEventContainer>();
    Single<ABManagerDepend>::m_Instance()->Init(none);
    initTrace.push_back("ABManagerDepend");
    ABAudioManagerDepend* audio = Single<ABAudioManagerDepend>::m_Instance();
    audio->Init(none);
    initTrace.push_back("ABAudioManagerDepend");
    for (const std::string& s : ABAudioManagerDepend::SoundNames) audio->LoadSoundClip(s);

    modelCamera = eng::Ref<eng::Camera>(cameraOf<eng::Camera>("modelCamera"));
    pngCamera = eng::Ref<eng::Camera>(cameraOf<eng::Camera>("Main Camera"));
    if (modelCamera) modelCamera->backgroundColor = modelGameingBgColor;
    InitAtt();

    Single<PngManager>::m_Instance()->Init(none);
    initTrace.push_back("PngManager");
    Single<PlayerData>::m_Instance()->Init(none);
    initTrace.push_back("PlayerData");
    Single<SDKManager>::m_Instance()->PromletInit();
    Single<ThreadLoad3DManager>::m_Instance()->Init(none);
    initTrace.push_back("ThreadLoad3DManager");
    Single<ThreadLoadManager>::m_Instance()->Init(none);
    initTrace.push_back("ThreadLoadManager");
    eng::Application::targetFrameRate = 60;
    Single<ScreenShotManager>::m_Instance()->Init(none);
    initTrace.push_back("ScreenShotManager");
    Single<LineAdsManager>::m_Instance()->Init(none);
    initTrace.push_back("LineAdsManager");
    Single<LocalizationManager>::m_Instance()->Init(none);
    initTrace.push_back("LocalizationManager");
    Single<ControlManager>::m_Instance()->Init(none);
    initTrace.push_back("ControlManager");
    Single<ControlManager>::m_Instance()->CloseControl();
    Single<DudiRuzManager>::m_Instance()->Init(none);
    initTrace.push_back("DudiRuzManager");
    Pages()->Init(none);
    initTrace.push_back("ABUIManagerDepend");
    Single<NetWorManager>::m_Instance()->Init(none);
    initTrace.push_back("NetWorManager");
    Single<TipsManager>::m_Instance()->Init(none);
    initTrace.push_back("TipsManager");
    Single<TimeTaskManager>::m_Instance()->Init(none);
    initTrace.push_back("TimeTaskManager");
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    sdk->Init(none);
    initTrace.push_back("SDKManager");
    sdk->InitAds();

    copyRightCamera = eng::Ref<eng::Camera>(cameraOf<eng::Camera>("UICamera"));
    copyRightRoot = eng::Ref<eng::GameObject>(eng::World::current().findByName("ScreenShotCanvas"));
    if (copyRightRoot) {
        eng::GameObject* en = copyRightRoot->FindChild("UI/copyWrite");
        eng::GameObject* cn = copyRightRoot->FindChild("UI/copyWrite_cn");
        bool chinese = Single<LocalizationManager>::m_Instance()->CheckIsCN();
        // One of the two watermark objects stays active under the root and supplies the icon
        // image. The other is switched off itself, so reopening the root later does not bring it
        // back.
        eng::GameObject* shown = chinese ? cn : en;
        eng::GameObject* hidden = chinese ? en : cn;
        if (shown) copyRightIconImage = eng::Ref<eng::Image>(shown->GetComponent<eng::Image>());
        if (hidden) hidden->SetActive(false);
    } else {
        eng::Log::error("the main scene has no ScreenShotCanvas");
    }
    CloseCopyRight();
    if (eng::GameObject* es = eng::World::current().findByName("EventSystem"))
        eventSystem = eng::Ref<eng::ui::EventSystem>(es->GetComponent<eng::ui::EventSystem>());
    Single<LineAdsManager>::m_Instance()->InitPlaceMent(0);
    Single<DudiRuz3DManager>::m_Instance()->Init(none);
    initTrace.push_back("DudiRuz3DManager");

    // The kind order of the gallery rows, from the "picturekind" table.
    LocalizationManager* loc = Single<LocalizationManager>::m_Instance();
    loc->LoadTextResByAssetBundle("picturekind", "\r\n", "\t");
    PngManager* png = Single<PngManager>::m_Instance();
    // Counts accepted rows, so a skipped row leaves no gap: the keys 3, x, 3, 5 give kind 3
    // position 1 and kind 5 position 2.
    int position = 1;
    for (const std::string& key : loc->GetAllRowName("picturekind")) {
        char* end = nullptr;
        long kind = std::strtol(key.c_str(), &end, 10);
        // strtol leaves end at the first character it could not use, so a key such as 12a fails on
        // *end. The empty key needs its own test because end then already points at the
        // terminator. The range test keeps the later casts to int lossless.
        if (key.empty() || !end || *end || kind < -1000000 || kind > 1000000) {
            eng::Log::warning("picturekind: row key \"" + key + "\" is not a picture kind");
            continue;
        }
        if (png->PNGListKindSortMap.count(static_cast<int>(kind))) {
            eng::Log::warning("picturekind: kind " + key + " is listed twice");
            continue;
        }
        png->PNGListKindSortMap[static_cast<int>(kind)] = position++;
    }
    Single<ABManagerDepend>::m_Instance()->LoadAssetBundleWithKeyPath("single/normalatlas/kindsort", false);

    if (eng::GameObject* ic = eng::World::current().findByName("initCoroutine"))
        initCoroutine_ = eng::Ref<initCoroutine>(ic->GetComponent<initCoroutine>());
    if (!initCoroutine_) eng::Log::error("the main scene has no initCoroutine");
    sdk->TGA_Pro_Version();

    PlayerData* pd = Single<PlayerData>::m_Instance();
    if (pd->CheckIsFirstLogin()) {
        FirstLogin();
        sdk->TGA_Pro_GDPR("show", "0");
        sdk->TGA_Pro_GDPR("accept", "0");
        CoroutineHelper::Instance()->DelayRunByTime(5.0f, [] {
            SDKManager* s = Single<SDKManager>::m_Instance();
            s->TGAEvent("gga_first_login", "");
            s->TGA_Pro_Login_Time(true);
            s->TGA_Pro_Platform();
        });
    } else {
        Pages()->OpenUI<UGUI_Loading>("UGUI_Loading", false, nullptr, 1.0f, true);
        if (initCoroutine_) initCoroutine_->StartAfterLogin();
    }
    // Scheduled on both paths, so a first login sends gga_game_login as well as gga_first_login.
    CoroutineHelper::Instance()->DelayRunByTime(5.0f, [] {
        SDKManager* s = Single<SDKManager>::m_Instance();
        s->TGAEvent("gga_game_login", "");
        s->TGA_Pro_Login_Time(false);
    });
    sdk->TGA_Event_AD_Should(0);

    // Assigning to a std::thread that is still joinable terminates the process, so a repeated Init
    // keeps the running thread.
    if (!saveThread.joinable()) saveThread = std::thread([this] { ThreadSaveData(); });
    return BaseManager<Global>::Init(pParas);
}

void Global::InitAtt() {
    AttManager::Init();
    // Just raises the flag that CheckShowAtt reports; the page opens when ShowAtt is called.
    AttManager::InstanceGuidePanel = [] { Single<Global>::m_Instance()->IsShowAtt = true; };
    AttManager::AttEndCallback = [](bool isAccept) {
        SDKManager* s = Single<SDKManager>::m_Instance();
        // An accepted request gives {"att":"yes"}, and the same text serves as event data and as
        // user properties.
        std::string props = std::string("{\"att\":\"") + (isAccept ? "yes" : "no") + "\"}";
        s->TGAEvent("gga_ATT", props);
        s->setTGAUserProperties(props);
    };
    AttManager::CallGDPR = [] { Single<Global>::m_Instance()->AttShowGDPRCallBack(); };
}

void Global::FirstLogin() {
    Pages()->OpenUI<UGUI_Loading>("UGUI_Loading", false, nullptr, 1.0f, true);
    if (initCoroutine_) initCoroutine_->StartFirstInit();
}

void Global::FinishFirstInitStep(int index) {
    if (initCoroutine_) initCoroutine_->FinishStep(index);
}

void Global::Update(float SecTime) {
    // The theoretical cooldown advances before the events, so an event sees its expiry in the same
    // frame. BigAdTimer advances after them, so they see that expiry one frame later.
    UpdateTheoryBigAd(SecTime);
    UpdateNormalEvent(SecTime);
    UpdateBigAdTimer(SecTime);
    if (isDebug && eng::Input::GetKeyDown(eng::KeyCode::E)) Pages()->OpenUI<UGUI_AttPanel>("UGUI_AttPanel", false, nullptr, 1.0f, true);
    Single<ThreadLoad3DManager>::m_Instance()->Update(SecTime);
    Single<ThreadLoadManager>::m_Instance()->Update(SecTime);
    Single<TimeTaskManager>::m_Instance()->Update(SecTime);
    Single<TipsManager>::m_Instance()->Update(SecTime);
    // Before the pages' tick, so in the frame of a resize they are updated with the new
    // measurements.
    FollowScreenSize();
    Pages()->Update(SecTime);
    Single<NetWorManager>::m_Instance()->Update(SecTime);
    Single<PlayerData>::m_Instance()->Update(SecTime);
    Single<ABAudioManagerDepend>::m_Instance()->Update(SecTime);
    DudiRuzManager* board = Single<DudiRuzManager>::m_Instance();
    // The board and its controls tick just while a picture is being played, with SandCut ahead of
    // the board's own Update.
    if (board->isGaming) {
        Single<ControlManager>::m_Instance()->Update(SecTime);
        board->SandCut();
        board->Update(SecTime);
    }
    DudiRuz3DManager* models = Single<DudiRuz3DManager>::m_Instance();
    if (models->isGaming) models->Update(SecTime);
}

void Global::EnterHall() {
    // Two paths (a loader finishing and its abandon path) can reach here in one frame: enter once.
    if (enteredHall_) return;
    enteredHall_ = true;
    promletType = 0;
    PngManager* png = Single<PngManager>::m_Instance();
    // The lists are filled and the player's pictures parsed before SortList and PickNotGetPNG run,
    // and all of it happens before the home opens.
    png->DownLoadPNG();
    png->InitDailyList();
    png->InitImportList();
    Single<PlayerData>::m_Instance()->ParseHavePic();
    png->ParseDrawingList();
    png->ParseFinishList();
    png->SortList();
    png->PickNotGetPNG();
    Pages()->CloseUI("UGUI_Loading", false, false, nullptr, 1.0f);
    newHome = Pages()->OpenUI<UGUI_Home>("UGUI_Home", false, nullptr, 1.0f, true);
    HaveEnterGame = true;
}

// The two cameras get opposite states, so a switch never leaves both on or both off when both
// exist.
void Global::ChangeCamera(bool is3D) {
    if (modelCamera) modelCamera->setEnabled(is3D);
    if (pngCamera) pngCamera->setEnabled(!is3D);
}

void Global::OpenCopyRight() {
    if (copyRightRoot) copyRightRoot->SetActive(true);
}

void Global::CloseCopyRight() {
    if (copyRightRoot) copyRightRoot->SetActive(false);
}

// Keeps the current sprite when the bundle returns none, and does nothing when Init found no icon
// image.
void Global::SetCopyRightIcon() {
    if (!copyRightIconImage) return;
    bool chinese = Single<LocalizationManager>::m_Instance()->CheckIsCN();
    auto sprite = Single<ABManagerDepend>::m_Instance()->GetResource<eng::Sprite>("multi/ugui_home",
                                                                                   chinese ? "title_cn" : "title");
    if (sprite) copyRightIconImage->setSprite(sprite);
}

void Global::OpenUiInput() {
    if (eventSystem) eventSystem->setEnabled(true);
}

// No count is kept here: a single OpenUiInput follows any number of these calls.
void Global::CloseUiInput() {
    if (eventSystem) eventSystem->setEnabled(false);
}

void Global::ShowAtt() {
    Single<SDKManager>::m_Instance()->TGAEvent("gga_warmup", "{}");
    // Lowered before the page opens, so CheckShowAtt stops reporting a page that is already on its
    // way.
    IsShowAtt = false;
    Pages()->OpenUI<UGUI_AttPanel>("UGUI_AttPanel", false, nullptr, 1.0f, true);
}

// The consent page needs two signals, this call and the SDK manager's isCouldShowGDPR. If the
// SDK's is not up yet, IsCouldShowGDPR stays raised and no page opens. When both are there, both
// are lowered before opening, so one pair of signals opens one page.
void Global::AttShowGDPRCallBack() {
    IsCouldShowGDPR = true;
    SDKManager* sdk = Single<SDKManager>::m_Instance();
    if (sdk->isCouldShowGDPR) {
        sdk->isCouldShowGDPR = false;
        IsCouldShowGDPR = false;
        Pages()->OpenUI<UGUI_GDPR>("UGUI_GDPR", false, nullptr, 1.0f, true);
    }
}

void Global::AddNormalEvent(std::shared_ptr<NormalEventBase> evet) {
    if (!NE_Container) NE_Container = std::make_unique<NormalEventContainer>();
    NE_Container->Add(std::move(evet));
}

void Global::AddNormalMapEvent(const std::string& key, std::shared_ptr<NormalEventBase> evet) {
    NE_Map_Container.Add(key, std::move(evet));
}

void Global::ClearSingleNormalMap(const std::string& key, bool isDeep) { NE_Map_Container.ClearSingle(key, isDeep); }

void Global::ClearAllNormalMap(bool isDeep) { NE_Map_Container.ClearAll(isDeep); }

void Global::UpdateNormalEvent(float SecTime) {
    if (NE_Container) NE_Container->Run(SecTime);
    NE_Map_Container.Run(SecTime);
}

void Global::ResetBigAdTimer() {
    BigAdFlag = false;
    BigAdTimer = BigAdAimTimer;
}

// Once the flag is up the timer stands still until ResetBigAdTimer loads it again. With the 30 s
// setting and frames of 0.5 s, the flag rises on the 60th update after a reset.
void Global::UpdateBigAdTimer(float SecTime) {
    if (BigAdFlag) return;
    BigAdTimer -= SecTime;
    if (BigAdTimer <= 0.0f) BigAdFlag = true;
}

void Global::UpdateTheoryBigAd(float SecTime) {
    if (!lerpForTheoryBigAd.mbIsStarted) return;
    lerpForTheoryBigAd.fRun(SecTime);
    if (lerpForTheoryBigAd.isFinished()) {
        // Stopped on finishing, so the expiry is handled once and later frames return at the first
        // test.
        lerpForTheoryBigAd.mbIsStarted = false;
        TheoryBigAdFlag = true;
    }
}

void Global::ResetTheoryBigAd(const std::string& value) {
    TheoryBigAdFlag = false;
    lerpForTheoryBigAd.reset();
    // Needed besides reset, because UpdateTheoryBigAd skips a timer that is not marked as started.
    // Until the first call here the timer is idle and TheoryBigAdFlag keeps its initial true.
    lerpForTheoryBigAd.mbIsStarted = true;
    Single<SDKManager>::m_Instance()->gameAnalyticsEvent({value});
}

// Replaces the last interstitial event instead of adding beside it: with kind 0 pending, a call
// with 3 clears "switchIn" and then adds "resume". A kind outside 0 to 3 returns before anything
// is cleared, which also keeps the index into bigAdName valid. The cases must stay in the order of
// that array.
void Global::AddNormalEventForBigAd(int comefrom, const ObjectList& paras) {
    if (comefrom < 0 || comefrom > 3) return;
    if (curBigAdName != -1) ClearSingleNormalMap(bigAdName[curBigAdName], false);
    curBigAdName = comefrom;
    std::shared_ptr<NormalEventBase> e;
    switch (comefrom) {
        case 0: e = std::make_shared<NormalEvent_BigAd_SwitchIn>(); break;
        case 1: e = std::make_shared<NormalEvent_BigAd_SwitchOut>(); break;
        // A missing parameter counts as false.
        case 2: e = std::make_shared<NormalEvent_BigAd_Finish>(ObjectListGet<bool>(paras, 0).value_or(false)); break;
        default: e = std::make_shared<NormalEvent_BigAd_Resume>(); break;
    }
    AddNormalMapEvent(bigAdName[comefrom], e);
}

void Global::AddPropVideoCheckEvent(float time) {
    AddNormalMapEvent("propVideo", std::make_shared<NormalEvent_Prop_Check>(time));
}

// Hides the prop video on the in-game page too, if that page exists, whether or not an event was
// pending.
void Global::ClearPropVideoCheckEvent() {
    ClearSingleNormalMap("propVideo", false);
    if (auto page = Single<ABUIManagerDepend>::m_Instance()->GetUI<UGUI_NormalRun>("UGUI_NormalRun"))
        page->PropVideoHide();
}

void Global::AddBannerCheckEvent() { AddNormalMapEvent("checkBanner", std::make_shared<NormalEvent_CheckBanner>()); }

void Global::ClearBannerCheckEvent() { ClearSingleNormalMap("checkBanner", false); }

void Global::FirstCheckBigAd() {
    if (isFirstPlayBigAd) return;
    isFirstPlayBigAd = true;
    AddNormalEvent(std::make_shared<NormalEvent_FirstPlayBigAd>());
}

void Global::ArmResumeInterstitial() {
    Single<TimeTaskManager>::m_Instance()->AddAimTimeTask(
        120.0f, [] { Single<Global>::m_Instance()->resumeNeedPlayBigAd = true; }, 0);
}

// Serves the three requests in turn, about every 30 ms between passes. A request raised during a
// write is picked up later in the pass or in the next one.
void Global::ThreadSaveData() {
    while (!threadExitFlag) {
        for (SaveRequest* r : {&playerDataFlag, &threadSaveFlag, &threadSaveFlagFor3D}) {
            // Marked busy before the take, so that a waiter never sees "nothing pending, nothing running"
            // between the take and the write.
            writing_ = true;
            if (SaveRequest::Write w = r->Take()) {
                // An exception that leaves a thread's function terminates the process. Caught
                // here, it costs this one write and the loop goes on to the next request.
                try {
                    w();
                } catch (...) {
                    eng::Log::error("a save failed; the next request writes a complete file");
                }
            }
            // Lowered after a failed write as well; otherwise FinishPendingSaves would wait out
            // its whole limit.
            writing_ = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // Requests raised just before the end still get written.
    for (SaveRequest* r : {&playerDataFlag, &threadSaveFlag, &threadSaveFlagFor3D})
        if (SaveRequest::Write w = r->Take()) w();
    eng::Log::info("save thread ended");
}

void Global::StopSaving() {
    // Closed before the exit flag goes up, so the thread's last round finds no request to write.
    // The join then waits for a write in progress. Afterwards the thread is no longer joinable,
    // which makes the destructor skip its own join.
    for (SaveRequest* r : {&playerDataFlag, &threadSaveFlag, &threadSaveFlagFor3D}) r->Close();
    threadExitFlag = true;
    if (saveThread.joinable()) saveThread.join();
}

void Global::FinishPendingSaves() {
    if (!saveThread.joinable()) {
        // No thread yet (a test or an early exit): serve what is pending here.
        for (SaveRequest* r : {&playerDataFlag, &threadSaveFlag, &threadSaveFlagFor3D})
            if (SaveRequest::Write w = r->Take()) w();
        return;
    }
    // Up to 200 rounds of 10 ms, so about 2 s at the least before giving up. The thread is not
    // stopped here.
    for (int i = 0; i < 200; ++i) {
        // The requests are read before writing_. If the thread has just taken the last one, it had
        // raised writing_ beforehand, so the write is still noticed. An idle pass raises writing_
        // briefly too, which just costs another round.
        bool pending = playerDataFlag.IsRaised() || threadSaveFlag.IsRaised() || threadSaveFlagFor3D.IsRaised();
        if (!pending && !writing_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    eng::Log::warning("saves still pending at exit");
}
