/*
 * Moves a point along a cubic Bezier curve by adding frame time to a clock and weighting the four
 * stored points by the share of time passed. run and runReverse both advance the same clock
 * through Step, so a frame calls one of them, not both. Once finished, each returns its own end of
 * the curve until reset.
 */
#include "game/toolkit/clTimerBezierCurve.h"

clTimerBezierCurve::clTimerBezierCurve(float _fTime, eng::Vec3 _vBeginPoint, eng::Vec3 _vPathPoint1,
                                       eng::Vec3 _vPathPoint2, eng::Vec3 _vEndPoint)
    : mvBeginPoint(_vBeginPoint),
      mvPathPoint1(_vPathPoint1),
      mvPathPoint2(_vPathPoint2),
      mvEndPoint(_vEndPoint),
      mfAllTime(_fTime) {}

bool clTimerBezierCurve::Step(float dt, float& u) {
    const float t = mfCurTime + dt;
    mfCurTime = t;
    // The end test comes before the division, so with a total time of 0 a step of 0 or more
    // finishes here and is not divided by it.
    if (t >= mfAllTime) {
        mfCurTime = mfAllTime;
        mbIsFinished = true;
        return false;
    }
    u = t / mfAllTime;
    return true;
}

eng::Vec3 clTimerBezierCurve::Blend(float a, eng::Vec3 p0, float b, eng::Vec3 p1, float c, eng::Vec3 p2, float d,
                                    eng::Vec3 p3) {
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y,
            a * p0.z + b * p1.z + c * p2.z + d * p3.z};
}

eng::Vec3 clTimerBezierCurve::run(float _fSecTime) {
    float u = 0.0f;
    if (mbIsFinished || !Step(_fSecTime, u)) return mvEndPoint;
    const float v = 1.0f - u;
    // At time 0.5 of 2, u is 0.25 and the weights are 0.421875, 0.421875, 0.140625 and 0.015625,
    // which sum to 1.
    return Blend(v * v * v, mvBeginPoint, 3.0f * u * v * v, mvPathPoint1, 3.0f * u * u * v, mvPathPoint2, u * u * u,
                 mvEndPoint);
}

eng::Vec3 clTimerBezierCurve::runReverse(float _fSecTime) {
    float u = 0.0f;
    if (mbIsFinished || !Step(_fSecTime, u)) return mvBeginPoint;
    const float v = 1.0f - u;
    // The weights of run with u and v swapped, so the point starts at mvEndPoint while the clock
    // still runs forward.
    return Blend(u * u * u, mvBeginPoint, 3.0f * u * u * v, mvPathPoint1, 3.0f * u * v * v, mvPathPoint2, v * v * v,
                 mvEndPoint);
}

void clTimerBezierCurve::reset() {
    mfCurTime = 0.0f;
    mbIsStarted = false;
    mbIsFinished = false;
}

float clTimerBezierCurve::GetRate() const {
    if (mbIsFinished || !(mfAllTime > 0.0f)) return 1.0f;
    const float r = mfCurTime / mfAllTime;
    return r < 1.0f ? r : 1.0f;
}
