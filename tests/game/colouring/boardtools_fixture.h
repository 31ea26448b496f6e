#pragma once
// The board with a picture open and a probe page, for the board's tools, saves and replay.
#include <memory>
#include <string>

#include "board_fixture.h"
#include "game/frame/Global.h"

namespace board_test {

struct ToolsProbePage : ProbePage {
    void AfterUsePaintPotDeal() override { calls.push_back("AfterUsePaintPotDeal"); }
};

class BoardToolsTest : public BoardTest {
protected:
    void OpenWithPage(int id, const Grid& grid) {
        packet = &Open(id, grid);
        page = std::make_shared<ToolsProbePage>();
        board().normalRun = page;
        // What opening raised is not what a test looks at.
        Global::m_Instance()->threadSaveFlag.Take();
    }
    // Takes the pending save request, if any.
    static bool TakeSave() { return static_cast<bool>(Global::m_Instance()->threadSaveFlag.Take()); }
    static eng::Vec3 World(int x, int y) { return board().BeginPos + eng::Vec3{0.01f * x, 0.01f * y, 0.0f}; }
    static void TapCell(int x, int y) { board().Click(World(x, y)); }

    PNGPacket* packet = nullptr;
    std::shared_ptr<ToolsProbePage> page;
};

}  // namespace board_test
