#pragma once
// A point moving along a cubic Bezier curve P0 -> P3 over a total time; runReverse travels it from P3
// back to P0.
#include "engine/core/math.h"

class clTimerBezierCurve {
public:
    clTimerBezierCurve() = default;
    clTimerBezierCurve(float _fTime, eng::Vec3 _vBeginPoint, eng::Vec3 _vPathPoint1, eng::Vec3 _vPathPoint2,
                       eng::Vec3 _vEndPoint);

    eng::Vec3 mvBeginPoint;
    eng::Vec3 mvPathPoint1;
    eng::Vec3 mvPathPoint2;
    eng::Vec3 mvEndPoint;
    float mfCurTime = 0.0f;
    float mfAllTime = 0.0f;
    bool mbIsStarted = false;
    bool mbIsFinished = false;

    eng::Vec3 run(float _fSecTime);
    eng::Vec3 runReverse(float _fSecTime);
    void reset();
    bool isFinished() const { return mbIsFinished; }
    bool isStarted() const { return mbIsStarted; }
    float GetRate() const;

private:
    // Advances time; false once the end is reached (then finished).
    bool Step(float dt, float& u);
    static eng::Vec3 Blend(float a, eng::Vec3 p0, float b, eng::Vec3 p1, float c, eng::Vec3 p2, float d, eng::Vec3 p3);
};
