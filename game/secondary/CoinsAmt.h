#pragma once
// One burst of ten coins on the coin overlay: the coins spring out in a ring from the start point, then each
// flies along its own curve to the coin counter and, once there, counts its share in over 0.5 s.
//
// The coins move in the local space of the burst's root, in UI units; the burst speeds are given in units
// of 100 UI units (the canvas's reference pixels per unit).
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/math.h"
#include "game/toolkit/clTimerBetweenValue.h"
#include "game/toolkit/clTimerBezierCurve.h"

class CoinsAmt {
public:
    static constexpr float UnitScale = 100.0f;

    class coinsUnit {
    public:
        enum class Phase { Idle, Burst, Flight, Arrived, Counting };

        eng::Ref<eng::GameObject> obj;
        int AddCoinNum = 0;
        eng::Vec3 speedDir;
        float speedValue = 5.0f;
        float addSpeedValue = -12.5f;
        bool isLeft = false;
        clTimerBetweenValue boomScale;
        clTimerBetweenValue tbv;
        clTimerBezierCurve tbc;
        eng::Vec3 aimPos;
        std::function<void()> arriveCallBack;
        bool isStart = false;   // on its way (burst or flight)
        bool isFinish = false;  // arrived
        Phase phase = Phase::Idle;

        void Init(eng::Vec3 begin, eng::Vec3 aim, eng::Vec3 dir, int coins, bool left, std::function<void()> cb);
        // The flight curve from where the burst left the coin.
        void InitRun();
        // The coins counted so far.
        int Run(float SecTime);
        void Realease();
    };

    // Makes the ten coins as hidden copies of `coinTemplate` under `root`.
    CoinsAmt(eng::GameObject* root, eng::GameObject* coinTemplate, std::function<void()> finish);

    eng::Ref<eng::GameObject> root;
    int coinsNum = 10;
    std::vector<coinsUnit> coinsList;
    eng::Vec3 beginPos;  // world positions
    eng::Vec3 aimPos;
    int beginCoins = 0;
    int addCoins = 0;
    int totalNum = 0;
    bool isFinished = false;
    std::function<void()> finishCallBack;

    // getCoin split over the ten coins: getCoin / 10 each, the rest on the last one. `cb` runs at each
    // coin's arrival.
    void Init(int beginCoin, int getCoin, std::function<void()> cb);
    // True once every coin has counted its share in; the finish action runs then, once.
    bool Run(float SecTime);
    int GetUnitTotal() const { return totalNum; }
    void Realease();
};
