/*
 * Init builds a timer from the fields, and Update drives it through Step, which reads the timer's
 * rate, bends it with the curve and places the object. IsRunning gates all three move types, while
 * the delay counts only for Once.
 */
#include "game/toolkit/AutoMove.h"

void AutoMove::Start() {
    if (autoStart) IsRunning = true;
    Init();
}

void AutoMove::Init() {
    btv = clTimerBetweenValue(duration, beginPos, endPos, moveType == PingPong);
    curDelay = delay;
}

void AutoMove::Play(float rate) {
    btv.resetRate(rate);
    IsRunning = true;
    curDelay = delay;
}

void AutoMove::Step(float dt) {
    btv.vRun(dt);
    // The rate mirrors while a ping-pong runs back, so the way back retraces the same eased path.
    float rate = btv.getRate();
    float shaped = curve.length() > 0 ? curve.Evaluate(rate) : rate;
    eng::Vec3 p = btv.VGetValueByRate(shaped);
    if (spaceType == World)
        transform()->setPosition(p);
    else
        transform()->setLocalPosition(p);
}

void AutoMove::Update() {
    if (!IsRunning) return;
    float dt = eng::Time::deltaTime;
    switch (moveType) {
        case Once:
            // A finished run stays where it ended: Resume alone moves nothing until Play resets
            // the timer.
            if (btv.isFinished()) return;
            // The frame that uses up the delay does not move: 0.05 at 0.02 a frame waits three
            // frames and moves in the fourth.
            if (curDelay > 0.0f) {
                curDelay -= dt;
                return;
            }
            Step(dt);
            if (btv.isFinished()) IsRunning = false;
            break;
        case Loop:
            Step(dt);
            // The object already stands at the end of the pass here; the next frame begins a new
            // one.
            if (btv.isFinished()) btv.reset();
            break;
        case PingPong:
            Step(dt);
            break;
    }
}

void AutoMove::setCurveAsset(std::shared_ptr<eng::AnimationCurveAsset> asset) {
    curveAsset_ = std::move(asset);
    curve = curveAsset_ ? curveAsset_->curve : eng::AnimationCurve();
}

void AutoMove::registerType() {
    eng::ComponentRegistry::add<AutoMove>("AutoMove")
        .field("spaceType", &AutoMove::spaceType)
        .field("moveType", &AutoMove::moveType)
        .field("autoStart", &AutoMove::autoStart)
        .field("beginPos", &AutoMove::beginPos)
        .field("endPos", &AutoMove::endPos)
        .field("duration", &AutoMove::duration)
        .field("delay", &AutoMove::delay)
        .property("curve", &AutoMove::curveAsset, &AutoMove::setCurveAsset);
}
