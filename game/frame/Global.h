#pragma once
// The central hub: start-up, the per-frame tick of every manager, the entry to the home, the save
// thread and its requests, the event lists, the interstitial timers, the cameras, the screenshot
// watermark and the shared constants.
#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/core.h"
#include "game/frame/BaseManager.h"
#include "game/frame/NormalEventContainer.h"
#include "game/frame/NormalEventMapContainer.h"
#include "game/frame/SaveRequest.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace eng {
class Camera;
class Image;
namespace ui {
class EventSystem;
}
}  // namespace eng
class initCoroutine;
class UGUI_Home;
class UGUI_Hall;
class HallItem;

class Global : public BaseManager<Global> {
public:
    Global();
    ~Global() override;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;
    void EnterHall();
    void FirstLogin();
    void FinishFirstInitStep(int index);
    void ChangeCamera(bool is3D);
    void OpenCopyRight();
    void CloseCopyRight();
    void SetCopyRightIcon();
    void OpenUiInput();
    void CloseUiInput();
    void ShowAtt();
    bool CheckShowAtt() const { return IsShowAtt; }
    void AttShowGDPRCallBack();
    void AttOpenPanelCallBack() { IsShowAtt = true; }
    void CheckPromletId() { promletType = 0; }

    // Per-frame events.
    void AddNormalEvent(std::shared_ptr<NormalEventBase> evet);
    void AddNormalMapEvent(const std::string& key, std::shared_ptr<NormalEventBase> evet);
    void ClearSingleNormalMap(const std::string& key, bool isDeep);
    void ClearAllNormalMap(bool isDeep);
    void UpdateNormalEvent(float SecTime);

    // Interstitial pacing.
    bool CheckBigAdCouldPlay() const { return BigAdFlag; }
    void ResetBigAdTimer();
    void UpdateBigAdTimer(float SecTime);
    void SetBigAdAlready() { BigAdFlag = true; }
    bool CheckTheoryBigAd() const { return TheoryBigAdFlag; }
    // The theoretical cooldown's tick (the first step of Update).
    void UpdateTheoryBigAd(float SecTime);
    void ResetTheoryBigAd(const std::string& value);
    void AddNormalEventForBigAd(int comefrom, const ObjectList& paras = {});
    void AddPropVideoCheckEvent(float time);
    void ClearPropVideoCheckEvent();
    void AddBannerCheckEvent();
    void ClearBannerCheckEvent();
    // Once per run: adds the event that offers the notice page before the first interstitial.
    void FirstCheckBigAd();

    // A one-shot 120 s task on timer track 0 that arms the resume interstitial again.
    void ArmResumeInterstitial();

    // Constants, fixed by the constructor.
    bool isLimitUpdateDays = true;
    int MaxModelCount = 81;
    int totalModelCount = 82;
    int StartModelCount = 10;
    eng::Vec3 modelDefaultEulagar{-22.748f, 42.686f, -19.628f};
    eng::Color modelGameingBgColor{0.85490197f, 0.85490197f, 0.85490197f, 1.0f};
    float realWidth = 1080.0f;
    float realWidthInUI = 1040.0f;
    // The screen size realWidth was measured on; when the screen changes size (a desktop window is
    // resized) Update measures again and has every page lay itself out again.
    int layoutScreenWidth = 0;
    int layoutScreenHeight = 0;
    void MeasureScreen();
    bool FollowScreenSize();
    static inline int videoAward = 50;
    int localResDay = 7;
    int PaintPotAwardNum = 5;
    int WatchVideoTime = 3;
    int DailyDays = 12;
    int PaintBoomDailyAward = 10;
    int PaintBoomAwardNum = 5;
    std::string Placement_Reward_HomePic = "rewarded_firstPage";
    int impPicIdBoard = 10000000;
    // The cross-promoted game's package id: a setting of the build.
    static inline std::string promletAppPacketName = "com.dudiruz.pixelisland";
    static inline const std::array<std::string, 4> bigAdName = {"switchIn", "switchOut", "finish", "resume"};
    bool isDebug = false;

    // State and references.
    static inline bool HaveEnterGame = false;
    eng::Ref<initCoroutine> initCoroutine_;
    std::shared_ptr<UGUI_Home> newHome;
    eng::Ref<eng::Camera> pngCamera;
    eng::Ref<eng::Camera> modelCamera;
    eng::Ref<eng::Camera> copyRightCamera;
    eng::Ref<eng::GameObject> copyRightRoot;
    eng::Ref<eng::Image> copyRightIconImage;
    eng::Ref<eng::ui::EventSystem> eventSystem;
    int impCurId = 0;
    int promletType = 0;
    bool resumeNeedPlayBigAd = true;
    bool isHaveShowBigAd = false;
    bool IsShowAtt = false;
    bool IsCouldShowGDPR = false;

    std::unique_ptr<NormalEventContainer> NE_Container;
    NormalEventMapContainer NE_Map_Container;

    // Interstitial pacing. The cooldown has run out from the first Update on (BigAdTimer starts at 0);
    // the theoretical cooldown only decides whether an opportunity's Firebase "_Should" event is sent.
    float BigAdAimTimer = 30.0f;
    float BigAdTimer = 0.0f;
    bool BigAdFlag = false;
    clTimerBetweenValue lerpForTheoryBigAd{30.0f, 0.0f, 1.0f, false};
    bool TheoryBigAdFlag = true;
    int curBigAdName = -1;  // kind of the last interstitial event added, -1 none yet
    // An interstitial was asked for at a picture entry or at a return to the app in this run (set by
    // those triggers and by their pending events, kinds 0 and 3, whether or not the facade shows it);
    // going home and finishing leave it alone.
    bool isFirstPlayBigAdFlag = false;
    bool isFirstPlayBigAd = false;  // FirstCheckBigAd already ran in this run

    // Save thread requests: each flag goes with the write its requester prepared (see SaveRequest).
    SaveRequest playerDataFlag;
    SaveRequest threadSaveFlag;
    SaveRequest threadSaveFlagFor3D;
    std::atomic<bool> threadExitFlag{false};
    // The managers Init started, in the order it started them (for diagnostics and tests).
    std::vector<std::string> initTrace;
    void ThreadSaveData();
    // Waits (bounded) until no request is pending and no write runs: before the process ends.
    void FinishPendingSaves();
    // Before the player's data is erased: refuses every further save request, drops the pending ones
    // and ends the save thread after the write in progress, if any.
    void StopSaving();

    // The two-page gallery's older thumbnail queue: a picture queued once, loaded completely and handed
    // to the gallery one per UpdateLoadPNG. Loading touches textures and cells, so it runs on the main
    // thread: ThreadLoadPNG is a routine there (UpdateLoadPNG every 20 ms until LoadthreadExitFlag), and
    // loadThread is never started.
    std::deque<int> loadQueue;
    std::map<int, eng::Ref<HallItem>> loadMap;
    std::thread loadThread;
    bool threadLoadFlag = false;
    std::atomic<bool> LoadthreadExitFlag{false};
    std::weak_ptr<UGUI_Hall> home;
    void AddLoadEvent(HallItem* item);
    void UpdateLoadPNG();
    eng::Routine ThreadLoadPNG();

private:
    void InitAtt();
    std::thread saveThread;
    std::atomic<bool> writing_{false};
    bool enteredHall_ = false;
};
