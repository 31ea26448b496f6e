#pragma once
// One cell of a parsed picture and the colour number put on it.
#include "engine/core/math.h"
#include "game/colouring/DudiRuzColor.h"

class SandUnit {
public:
    // Inactive and finished, no colour (key -5), nothing put.
    SandUnit() = default;
    // Active when the colour is not transparent; an active cell starts unfinished.
    SandUnit(const eng::Color& color, int code);

    // Not transparent makes the cell active and unfinished; otherwise inactive, finished state kept.
    void ResetColor(const eng::Color& color);
    void SetFlagCode(int code) { flagCode = code; }
    bool CheckIsActive() const { return isActive; }
    bool CheckIsFinish() const { return isFinish; }
    void ForceSetFinishState(bool state) { isFinish = state; }
    void OrderWrite() { isOrder = true; }

    // Puts a colour number on the cell and returns the change of the correct-cell count (1, 0 or -1). The
    // correct number is looked up in `palette`, the palette of the picture the cell belongs to.
    int SetCurColorIndex(int number, const DudiRuzColorListMap& palette);

    bool isActive = false;
    bool isFinish = true;
    int flagCode = -5;
    int curColorIndex = 0;
    bool isOrder = false;
};
