#pragma once
// The single 2D board: others start a game on it, read isGaming and the current picture, and share its
// finish-advert flags. The hub ticks it while a picture is open and has it draw the grid and numbers
// after the board camera renders.
#include "game/frame/BaseManager.h"

namespace eng {
class Material;
struct Color;
}  // namespace eng

class DudiRuzManager : public BaseManager<DudiRuzManager> {
public:
    DudiRuzManager() = default;
    bool Init(const ObjectList& pParas) override { return BaseManager<DudiRuzManager>::Init(pParas); }
    void Update(float SecTime) override { (void)SecTime; }
    // The window of visible cells.
    void SandCut() {}
    // Saves the open picture when more than `count` useful taps were made since its last save.
    void _AutoSaveDataCheck(int count) { (void)count; }
    void DrawLine(eng::Material* lineMaterial, const eng::Color& lineColor) {
        (void)lineMaterial;
        (void)lineColor;
    }
    void DrawNum(eng::Material* rectMaterial, const eng::Color& lineColor) {
        (void)rectMaterial;
        (void)lineColor;
    }

    bool isGaming = false;
};
