#pragma once
// The board's scene built in code: the board camera "Main Camera" with a small digit sheet, the four
// layers under "PixelRoot", the overlay canvas with the touch control "Canvas/Control" (its content
// "obj") and the brush layer "Canvas/Brush", the toast layer, the event system and "ClickEffectRoot";
// the store over a fresh data folder; the board and its camera started as the hub starts them. A driver
// on the camera ticks them as the hub does while a picture is open and draws the overlay after each
// render.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PngManager.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "support/temp_dir.h"

namespace board_test {

// Rows top first as they are seen; each character a colour of kGridColours, '.' transparent.
using Grid = std::vector<std::string>;
std::shared_ptr<eng::Texture2D> GridTexture(const Grid& rowsTopFirst);

// A white digit sheet of 3 x 5 block glyphs, "0" .. "9", one texel apart.
std::vector<std::shared_ptr<eng::Sprite>> BlockDigits();

// The in-game page as the board sees it: every call is written down.
struct ProbePage : UGUI_NormalRun {
    std::vector<std::string> calls;
    void UpdateTopUIAlpha(float rate) override { topAlpha = rate; }
    void AfterScaleMap(int type) override { calls.push_back("AfterScaleMap " + std::to_string(type)); }
    void ClickPaintPot() override { calls.push_back("ClickPaintPot"); }
    void ClickPaintBoom() override { calls.push_back("ClickPaintBoom"); }
    void AfterUsePaintBoomDeal() override { calls.push_back("AfterUsePaintBoomDeal"); }
    void SetMask(int colorIndex, bool isCtrlTips) override {
        calls.push_back("SetMask " + std::to_string(colorIndex) + (isCtrlTips ? " true" : " false"));
    }
    void UpdateFinishBtn() override { calls.push_back("UpdateFinishBtn"); }
    void SetCurDrawMode(DrawMode mode) override {
        calls.push_back("SetCurDrawMode " + std::to_string(static_cast<int>(mode)));
    }
    float topAlpha = -1.0f;
};

struct BoardDriver : eng::Component {
    void Update() override;
    void OnPostRender() override;
    std::shared_ptr<eng::Material> lineMaterial = std::make_shared<eng::Material>();
    std::shared_ptr<eng::Material> rectMaterial = std::make_shared<eng::Material>();
    eng::Color lineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

class BoardTest : public ::testing::Test {
protected:
    // A 9:16 screen, small so that frames render quickly.
    void SetUp() override { Boot(360, 640); }
    void TearDown() override;
    // A fresh world on a screen of this size.
    void Boot(int screenWidth, int screenHeight);

    // A catalogue picture with its files and grey image, ready to be opened.
    PNGPacket& AddPicture(int id, const Grid& rowsTopFirst);
    PNGPacket& AddPicture(int id, const eng::Texture2D& source);
    // Adds and opens a picture, then runs a frame.
    PNGPacket& Open(int id, const Grid& rowsTopFirst);
    PNGPacket& Open(int id, const eng::Texture2D& source);

    static void Frame(int n = 1, float dt = 1.0f / 60.0f);
    // Screen pixel of a cell's centre (or of a point within it, 0..1 from its lower left corner).
    eng::Vec2 ScreenOfCell(int x, int y, float fx = 0.5f, float fy = 0.5f) const;
    eng::Vec2 ScreenCentre() const;
    // A quick tap, one frame down and one up.
    static void Tap(eng::Vec2 screen);
    // Sets the camera as if the player had zoomed and panned to it.
    void Look(float halfHeight, eng::Vec3 centre = {0.0f, 0.0f, 0.0f});

    static DudiRuzManager& board() { return *DudiRuzManager::m_Instance(); }
    static ControlManager& control() { return *ControlManager::m_Instance(); }
    static PngManager& store() { return *PngManager::m_Instance(); }
    eng::Camera* camera() const { return camera_; }
    BoardDriver* driver() const { return driver_; }
    static SandUnit& CellOf(PNGPacket& p, int x, int y) {
        return p.SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    // The colour number of the colour a grid character stands for in an opened picture.
    static int NumberOf(PNGPacket& p, int x, int y) { return p.DudiRuzColorList.at(CellOf(p, x, y).flagCode).index; }

    std::unique_ptr<testing_support::TempDir> temp_;
    eng::Camera* camera_ = nullptr;
    BoardDriver* driver_ = nullptr;
    eng::GameObject* canvas_ = nullptr;
};

}  // namespace board_test
