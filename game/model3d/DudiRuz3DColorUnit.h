#pragma once
// One colour number of a model: its key and true colour, the looks derived from it, and the cubes of the
// number. The number, key, nine colour floats and cube list are stored in "colorList.txt".
#include <vector>

#include "engine/core/math.h"

class DudiRuz3DColorUnit {
public:
    DudiRuz3DColorUnit() = default;
    DudiRuz3DColorUnit(int colorIndex, int colorFlagCode, const eng::Color& rightColor);

    void AddCubeIndex(int cubeIndex) { mContainCubeList.push_back(cubeIndex); }
    void AddFinishCount() { ++mCompleteCount; }
    bool CheckIsFinish() const { return mCompleteCount == static_cast<int>(mContainCubeList.size()); }
    // The three colours again from the stored floats, alpha 1.
    void LoadColor();

    int mColorIndex = 0;
    int mColorFlagCode = 0;
    eng::Color mRightColor;
    eng::Color mErrorColor;
    eng::Color mGrayColor;
    int mCompleteCount = 0;
    float rightR = 0, rightG = 0, rightB = 0;
    float grayR = 0, grayG = 0, grayB = 0;
    float errorR = 0, errorG = 0, errorB = 0;
    std::vector<int> mContainCubeList;
};
