/*
 * Shows a number that counts up evenly to a final one, by working out the start number that
 * reaches it after miJumpNum steps. run reads the count from the share of time passed, so the
 * frame rate does not change the pace.
 */
#include "game/toolkit/clTimerRandomNum.h"

#include <cstdint>

clTimerRandomNum::clTimerRandomNum(float _fTime, int _iFinalNum, int _iJumpNum, int _maxNum)
    : miFinalNum(_iFinalNum), miJumpNum(_iJumpNum), mfAllTime(_fTime), miMaxNum(_maxNum) {
    if (miMaxNum <= 0) {
        mbIsFinished = true;
        return;
    }
    // The begin number brought into 0..max-1 at once, not by repeated adds (no endless loop, no overflow).
    const int64_t begin = static_cast<int64_t>(_iFinalNum) - _iJumpNum;
    int64_t m = begin % miMaxNum;
    // Final 3, jump 25 and maximum 10 give -22, whose remainder -2 becomes 8; 8 + 25 is 33, which
    // modulo 10 is 3 again.
    if (m < 0) m += miMaxNum;
    miBeginNum = begin >= 0 ? static_cast<int32_t>(begin) : static_cast<int32_t>(m);
}

int clTimerRandomNum::run(float _fSecTime) {
    if (mbIsFinished) return miFinalNum;
    const float t = mfCurTime + _fSecTime;
    mfCurTime = t;
    if (t >= mfAllTime) {
        mfCurTime = mfAllTime;
        mbIsFinished = true;
        return miFinalNum;
    }
    const int64_t k = static_cast<int64_t>(t / mfAllTime * static_cast<float>(miJumpNum));
    return static_cast<int>((miBeginNum + k) % miMaxNum);
}

void clTimerRandomNum::reset() {
    mfCurTime = 0.0f;
    // Kept finished for a maximum of 0 or less, so run does not reach its modulo.
    mbIsFinished = miMaxNum <= 0;
    mbIsStart = false;
}
