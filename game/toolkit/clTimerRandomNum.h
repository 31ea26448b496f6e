#pragma once
// A rolling digit: counts through miJumpNum numbers (modulo miMaxNum) at an even pace and lands on
// the final number at the end time. A maximum of 0 or less has no numbers to roll through: the timer
// is finished from the start and shows the final number.
#include <cstdint>

class clTimerRandomNum {
public:
    clTimerRandomNum(float _fTime, int _iFinalNum, int _iJumpNum, int _maxNum);

    int32_t miFinalNum = 0;
    int32_t miJumpNum = 0;
    int32_t miBeginNum = 0;
    float mfCurTime = 0.0f;
    float mfAllTime = 0.0f;
    bool mbIsFinished = false;
    bool mbIsStart = false;
    int32_t miMaxNum = 1;

    int run(float _fSecTime);
    void reset();
};
