/*
 * Derives the gray and error looks of a colour number from its true colour and mirrors all three
 * as plain floats, from which LoadColor rebuilds them.
 */
#include "game/model3d/DudiRuz3DColorUnit.h"

#include "game/toolkit/ExtensionColor.h"

DudiRuz3DColorUnit::DudiRuz3DColorUnit(int colorIndex, int colorFlagCode, const eng::Color& rightColor)
    : mColorIndex(colorIndex), mColorFlagCode(colorFlagCode), mRightColor(rightColor) {
    mGrayColor = Extension::StandardGrayColor(rightColor);
    // Halfway to white: a channel of 0.2 becomes 0.6, and 1 stays 1.
    mErrorColor = eng::Color::Lerp(rightColor, eng::Color(1, 1, 1, 1), 0.5f);
    rightR = mRightColor.r;
    rightG = mRightColor.g;
    rightB = mRightColor.b;
    grayR = mGrayColor.r;
    grayG = mGrayColor.g;
    grayB = mGrayColor.b;
    errorR = mErrorColor.r;
    errorG = mErrorColor.g;
    errorB = mErrorColor.b;
}

void DudiRuz3DColorUnit::LoadColor() {
    mRightColor = {rightR, rightG, rightB, 1};
    mGrayColor = {grayR, grayG, grayB, 1};
    mErrorColor = {errorR, errorG, errorB, 1};
}
