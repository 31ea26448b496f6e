#pragma once
// The whole game booted from the main scene in a fresh data folder on a small 9:16 screen (270 x 480), up to the
// home page; pictures written as text grids are added to the store and opened on the board, and the
// in-game page is driven by taps on its objects through the event system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/texture.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/PngManager.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/common/page_driver.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/state/PlayerData.h"
#include "support/temp_dir.h"

namespace ingame_test {

// Rows top first as they are seen; each character a colour of a fixed table, '.' transparent.
using Grid = std::vector<std::string>;
std::shared_ptr<eng::Texture2D> GridTexture(const Grid& rowsTopFirst);
// A picture of `colours` colours, one row of cells each, side x side cells.
Grid Bands(int side, int colours);

inline constexpr float kFrame = 1.0f / 60.0f;

class InGameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the main scene, runs frames until the home page is up and sets the first-run prompts aside.
    void BootGame();
    static void Frames(int n, float dt = kFrame);
    // Game time in frames of dt (long waits take coarse frames).
    static void Seconds(float s, float dt = kFrame);
    // Runs frames until the condition holds; false after `limit` seconds.
    template <class Pred>
    static bool Until(Pred pred, float limit = 10.0f) {
        return page_driver::Until(pred, limit, kFrame);
    }

    // A catalogue picture with its files, ready to be opened.
    PNGPacket& AddPicture(int id, const Grid& rowsTopFirst);
    PNGPacket& AddPicture(int id, const eng::Texture2D& source);
    // Opens the picture as a home cell does and waits until the page has entered.
    std::shared_ptr<UGUI_NormalRun> Open(int id);
    std::shared_ptr<UGUI_NormalRun> Page() const;
    // The page's object at a path; fails the test when there is none.
    eng::GameObject* At(const std::string& path) const;
    // A quick tap at the centre of a UI object, one frame down and one up.
    static void Tap(const eng::GameObject* obj);
    static void TapScreen(eng::Vec2 screen);
    static eng::Vec2 ScreenOf(const eng::GameObject* obj);
    // Palette item of a colour number.
    eng::GameObject* Item(int number) const;
    // Runs frames while a page is entering or leaving, until every page is at rest.
    static void Settle();
    // Ends with the leave button and waits until the home is back.
    void Leave();
    // Text of a Text component at a page path.
    std::string TextAt(const std::string& path) const;
    // The newest toast says this.
    static bool Toasted(const std::string& text);
    // Firebase events of that name sent so far.
    static int Firebase(const std::string& name);
    // Sets how the simulated phone plays rewarded videos (before BootGame, or at any time).
    static void Rewarded(const std::string& result, double duration = 3.0, double readyDelay = 1.0);
    // The page is locked and so its buttons do nothing.
    bool Locked() const { return Page() && Page()->CheckIsLock(); }

    static DudiRuzManager& board() { return *DudiRuzManager::m_Instance(); }
    static PngManager& store() { return *PngManager::m_Instance(); }
    static PlayerData& player() { return *PlayerData::m_Instance(); }
    static ABUIManagerDepend& pages() { return *ABUIManagerDepend::m_Instance(); }
    static SandUnit& CellOf(PNGPacket& p, int x, int y) {
        return p.SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    // Puts the correct number on cell (x, y) as a tap with that colour chosen does.
    static void Paint(PNGPacket& p, int x, int y);

    std::unique_ptr<testing_support::TempDir> data_;
    bool keepData_ = false;
};

}  // namespace ingame_test
