#pragma once
// The central hub: start-up, the per-frame tick of every manager, the entry to the home, the save
// thread and its requests, the event lists, the interstitial timers, the cameras, the screenshot
// watermark and the shared constants.
#include <array>
#include <atomic>
#include <string>
#include <thread>

#include "engine/core/math.h"
#include "game/frame/BaseManager.h"
#include "game/frame/SaveRequest.h"

class Global : public BaseManager<Global> {
public:
    Global();
    ~Global() override;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    // Constants, fixed by the constructor.
    bool isLimitUpdateDays = true;
    int MaxModelCount = 81;
    int totalModelCount = 82;
    int StartModelCount = 10;
    eng::Vec3 modelDefaultEulagar{-22.748f, 42.686f, -19.628f};
    eng::Color modelGameingBgColor{0.85490197f, 0.85490197f, 0.85490197f, 1.0f};
    float realWidth = 1080.0f;
    float realWidthInUI = 1040.0f;
    static inline int videoAward = 50;
    int localResDay = 7;
    int PaintPotAwardNum = 5;
    int WatchVideoTime = 3;
    int DailyDays = 12;
    int PaintBoomDailyAward = 10;
    int PaintBoomAwardNum = 5;
    std::string Placement_Reward_HomePic = "rewarded_firstPage";
    int impPicIdBoard = 10000000;
    std::string promletAppPacketName;
    static inline const std::array<std::string, 4> bigAdName = {"switchIn", "switchOut", "finish", "resume"};
    bool isDebug = false;

    static inline bool HaveEnterGame = false;

    // Save thread requests: each flag goes with the write its requester prepared (see SaveRequest).
    SaveRequest playerDataFlag;
    SaveRequest threadSaveFlag;
    SaveRequest threadSaveFlagFor3D;
    std::atomic<bool> threadExitFlag{false};
    void ThreadSaveData();

private:
    std::thread saveThread;
};
