/*
 * Walks a point through a list of nodes, spending the listed time on each segment. The
 * constructors and reset set mIsFinish from Runnable, and vRun then indexes the lists without
 * further checks, so the lists must not shrink while it runs.
 */
#include "game/toolkit/clTimerLineValue.h"

clTimerLineValue::clTimerLineValue(const std::vector<float>& nodes, const std::vector<float>& times, bool isLoop)
    : mFloatList(nodes), mTimeList(times), mCount(static_cast<int32_t>(nodes.size())), mIsLoop(isLoop) {
    mIsFinish = !Runnable();
}

clTimerLineValue::clTimerLineValue(const std::vector<eng::Vec3>& nodes, const std::vector<float>& times, bool isLoop)
    : mVectorList(nodes), mTimeList(times), mCount(static_cast<int32_t>(nodes.size())), mIsLoop(isLoop) {
    mIsFinish = !Runnable();
}

bool clTimerLineValue::Runnable() const {
    // The float constructor leaves mVectorList empty, so the size comparison is what marks that
    // form as finished.
    return mCount >= 2 && static_cast<int32_t>(mVectorList.size()) == mCount &&
           static_cast<int32_t>(mTimeList.size()) >= mCount - 1;
}

eng::Vec3 clTimerLineValue::Last() const { return mVectorList.empty() ? eng::Vec3{} : mVectorList.back(); }

eng::Vec3 clTimerLineValue::vRun(float SecTime) {
    if (mIsFinish) return Last();
    const float t = mCurTime + SecTime;
    mCurTime = t;
    const float segment = mTimeList[static_cast<size_t>(mCurIndex)];
    if (t >= segment) {
        // Segment i ends at node i + 1, so with 3 nodes index 1 is the last segment.
        if (mCount == mCurIndex + 2) {
            mIsFinish = true;
            return Last();
        }
        mCurIndex += 1;
        mCurTime = 0.0f;
        return mVectorList[static_cast<size_t>(mCurIndex)];
    }
    float f = segment > 0.0f ? t / segment : 1.0f;
    // From x 2 to x 6 with 0.5 of 2 passed, f is 0.25 and x is 3. The lower clamp holds the point
    // at node a if a negative SecTime takes the clock below 0.
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    const eng::Vec3 a = mVectorList[static_cast<size_t>(mCurIndex)];
    const eng::Vec3 b = mVectorList[static_cast<size_t>(mCurIndex) + 1];
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

void clTimerLineValue::reset() {
    mCurIndex = 0;
    mCurTime = 0.0f;
    mIsFinish = !Runnable();
    mIsStarted = false;
}
