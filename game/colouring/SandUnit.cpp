/*
 * Tracks one cell of a picture: whether it takes colour, and whether its current index matches the
 * palette's.
 */
#include "game/colouring/SandUnit.h"

SandUnit::SandUnit(const eng::Color& color, int code) : isActive(color.a > 0.0f), isFinish(!isActive), flagCode(code) {}

void SandUnit::ResetColor(const eng::Color& color) {
    if (color.a > 0.0f) {
        isActive = true;
        isFinish = false;
    } else {
        isActive = false;
    }
}

// Returns the change in the number of right cells: with 3 correct, going from 2 to 3, 5 and 3
// gives 1, -1, 1.
int SandUnit::SetCurColorIndex(int number, const DudiRuzColorListMap& palette) {
    if (number == curColorIndex) return 0;
    auto it = palette.find(flagCode);
    const int correct = it != palette.end() ? it->second.index : -1;
    const bool wasCorrect = curColorIndex == correct;
    curColorIndex = number;
    if (number == correct) {
        isFinish = true;
        return 1;
    }
    isFinish = false;
    return wasCorrect ? -1 : 0;
}
