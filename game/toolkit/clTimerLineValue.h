#pragma once
// A point moving along a polyline, one time per segment (segment i goes from node i to node i + 1).
// Crossing a node returns that node exactly and starts the next segment at 0 (the rest of the frame
// is dropped). Only the vector form runs; the float form keeps its nodes and reads as finished. A line
// of fewer than two nodes, or with fewer times than segments, has nothing to run through either: it is
// finished from the start and returns its last node (or zero with none).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

class clTimerLineValue {
public:
    clTimerLineValue(const std::vector<float>& nodes, const std::vector<float>& times, bool isLoop = false);
    clTimerLineValue(const std::vector<eng::Vec3>& nodes, const std::vector<float>& times, bool isLoop = false);

    std::vector<float> mFloatList;
    std::vector<eng::Vec3> mVectorList;
    std::vector<float> mTimeList;
    int32_t mCount = 0;
    int32_t mCurIndex = 0;
    float mCurTime = 0.0f;
    bool mIsFinish = false;
    bool mIsStarted = false;
    bool mIsLoop = false;

    eng::Vec3 vRun(float SecTime);
    void reset();

private:
    bool Runnable() const;
    eng::Vec3 Last() const;
};
