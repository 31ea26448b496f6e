/*
 * Drives a burst of coins as ten small state machines stepped by one shared clock. Init turns the
 * world positions beginPos and aimPos, which must be set beforehand, into the root's local space
 * and hands each unit its direction and share. Run then advances the units once per call and adds
 * up what they have counted so far, until the sum reaches the amount gained. Realease hides
 * everything and drops the arrival callbacks, and a later Init can use the same units again.
 */
#include "game/secondary/CoinsAmt.h"

#include <cmath>

#include "engine/core/random.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/UIBase.h"
#include "game/toolkit/Extension.h"

void CoinsAmt::coinsUnit::Init(eng::Vec3 begin, eng::Vec3 aim, eng::Vec3 dir, int coins, bool left,
                               std::function<void()> cb) {
    AddCoinNum = coins;
    speedDir = dir;
    // Reset for each burst, because Run wears it down: at -12.5 per second a speed of 5 reaches 0
    // after 0.4 s, just when boomScale ends. The coin thus comes to rest about 1 unit, or 100 UI
    // units, from the start.
    speedValue = 5.0f;
    isLeft = left;
    aimPos = aim;
    arriveCallBack = std::move(cb);
    boomScale = clTimerBetweenValue(0.4f, 1.0f, 2.0f, false);
    tbv = clTimerBetweenValue(0.5f, 0.0f, static_cast<float>(coins), false);
    isStart = true;
    isFinish = false;
    phase = Phase::Burst;
    if (eng::GameObject* o = obj.get()) {
        o->transform()->setLocalPosition(begin);
        o->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
        o->transform()->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
        o->SetActive(true);
    }
}

void CoinsAmt::coinsUnit::InitRun() {
    // A unit without an object has no position, so its curve starts at the local origin; it still
    // has to fly for its share to be counted.
    const eng::Vec3 pos = obj ? obj->transform()->localPosition() : eng::Vec3{};
    const eng::Vec3 d = aimPos - pos;
    // The way to the aim turned a quarter counterclockwise, (3, 4) giving (-4, 3). It is as long
    // as d, so h bends the curve sideways by 0.2 to 0.4 of the distance, to one side for left
    // coins and to the other for the rest.
    const eng::Vec3 p{-d.y, d.x, 0.0f};
    const float s = isLeft ? 1.0f : -1.0f;
    const float h = s * eng::Random::Range(0.2f, 0.4f);
    // For coins that are not left the factor is negative, so this control point lies up to a
    // quarter of the distance behind the start and the coin first swings back.
    const eng::Vec3 c1 = pos + d * (s * eng::Random::Range(0.0f, 0.25f)) + p * h;
    const eng::Vec3 c2 = pos + d * eng::Random::Range(0.5f, 1.0f) + p * h;
    tbc = clTimerBezierCurve(eng::Random::Range(0.4f, 0.6f), pos, c1, c2, aimPos);
}

// Makes at most one phase change per call and returns a running total, not an increment, so the
// caller sums afresh each time.
int CoinsAmt::coinsUnit::Run(float SecTime) {
    eng::GameObject* o = obj.get();
    switch (phase) {
        case Phase::Idle:
            return 0;
        case Phase::Burst: {
            if (o) {
                eng::Transform* t = o->transform();
                t->setLocalPosition(t->localPosition() + speedDir * (speedValue * UnitScale * SecTime));
                const float scale = boomScale.fRun(SecTime);
                t->setLocalScale({scale, scale, scale});
            } else {
                // The timer runs without an object too; otherwise the unit would never leave this
                // phase and the whole burst could not finish.
                boomScale.fRun(SecTime);
            }
            speedValue += addSpeedValue * SecTime;
            if (boomScale.isFinished()) {
                InitRun();
                phase = Phase::Flight;
            }
            return 0;
        }
        case Phase::Flight: {
            const eng::Vec3 next = tbc.run(SecTime);
            if (o) {
                eng::Transform* t = o->transform();
                const eng::Vec3 move = next - t->localPosition();
                // Without movement the last angle stays, since atan2(0, 0) would turn the coin
                // upright. A move straight along +x gives -90 degrees.
                if (move.x != 0.0f || move.y != 0.0f) {
                    // Up along the movement: the signed angle from (0, 1) about z.
                    const float angle = std::atan2(-move.x, move.y) * 57.295776f;
                    t->setLocalEulerAngles({0.0f, 0.0f, angle});
                }
                t->setLocalPosition(next);
                // Shrinks from 2 back to 1 over the flight, picking up at the size where the burst
                // ended.
                const float scale = 2.0f - tbc.GetRate();
                t->setLocalScale({scale, scale, scale});
            }
            if (tbc.isFinished()) {
                ABAudioManagerDepend::m_Instance()->AddSound("audio_coin1", 1.0f);
                if (o) o->SetActive(false);
                isStart = false;
                isFinish = true;
                phase = Phase::Arrived;
                if (arriveCallBack) {
                    // Called through a copy, because the callback may lead to Realease, which
                    // empties arriveCallBack while it would still be running. The phase is set
                    // beforehand so that such a reset to Idle is not overwritten.
                    auto cb = arriveCallBack;
                    cb();
                }
            }
            return 0;
        }
        case Phase::Arrived:
            phase = Phase::Counting;
            return 0;
        case Phase::Counting:
            return static_cast<int>(tbv.fRun(SecTime));
    }
    return 0;
}

void CoinsAmt::coinsUnit::Realease() {
    if (eng::GameObject* o = obj.get()) o->SetActive(false);
    isStart = false;
    isFinish = false;
    phase = Phase::Idle;
    arriveCallBack = nullptr;
}

CoinsAmt::CoinsAmt(eng::GameObject* rootObject, eng::GameObject* coinTemplate, std::function<void()> finish)
    : root(rootObject), finishCallBack(std::move(finish)) {
    coinsList.resize(static_cast<std::size_t>(coinsNum));
    for (coinsUnit& unit : coinsList) {
        if (!rootObject || !coinTemplate) continue;
        unit.obj = eng::GameObject::Instantiate(coinTemplate, rootObject, false);
        if (unit.obj) unit.obj->SetActive(false);
    }
}

void CoinsAmt::Init(int beginCoin, int getCoin, std::function<void()> cb) {
    if (eng::GameObject* r = root.get()) r->SetActive(true);
    beginCoins = beginCoin;
    addCoins = getCoin;
    totalNum = 0;
    isFinished = false;
    const eng::Vec3 begin = root ? root->transform()->InverseTransformPoint(beginPos) : beginPos;
    const eng::Vec3 aim = root ? root->transform()->InverseTransformPoint(aimPos) : aimPos;
    const int share = getCoin / coinsNum;
    for (int k = 0; k < coinsNum; ++k) {
        const bool last = k == coinsNum - 1;
        // The last coin takes the remainder of the integer division: 57 coins give nine shares of
        // 5 and a last one of 12, so the sum is exact.
        const int coins = last ? getCoin - share * (coinsNum - 1) : share;
        // Ten steps of 36 degrees close the full circle, beginning straight up.
        const eng::Vec3 dir = Extension::RotateByZ({0.0f, 1.0f, 0.0f}, 36.0f * static_cast<float>(k));
        coinsList[static_cast<std::size_t>(k)].Init(begin, aim, dir, coins, k < 5, cb);
    }
}

bool CoinsAmt::Run(float SecTime) {
    if (isFinished) return true;
    int sum = 0;
    for (coinsUnit& unit : coinsList)
        sum += unit.Run(SecTime);
    totalNum = sum;
    if (sum < addCoins) return false;
    // Set before the finish action, so a Run called from inside it returns at once.
    isFinished = true;
    UIBase::RunOnce(finishCallBack);
    return true;
}

void CoinsAmt::Realease() {
    for (coinsUnit& unit : coinsList)
        unit.Realease();
    if (eng::GameObject* r = root.get()) r->SetActive(false);
}
