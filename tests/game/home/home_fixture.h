#pragma once
// The game booted up to the gallery (see the in-game fixture), with the home's parts at hand: its rows,
// cells and tabs by path, taps and long presses on them, and the tab highlight run to its end.
#include <string>

#include "game/colouring/ingame_fixture.h"
#include "game/home/RowItem.h"
#include "game/home/SpeRowItem.h"
#include "game/home/UGUI_Home.h"
#include "game/home/unitItem.h"

namespace home_test {

class HomeTest : public ingame_test::InGameTest {
protected:
    static std::shared_ptr<UGUI_Home> Home();
    // The home's object at a path.
    static eng::GameObject* HomeAt(const std::string& path);
    // The row of a kind (10000 the 3D row).
    static RowItem& Row(int kind);
    // A tab by its index (0 All, 1 Mine, 2 Import), tapped, then the highlight run to its end.
    void TapTab(int index);
    // A press held for `seconds` on a UI object.
    void Hold(const eng::GameObject* obj, float seconds);
    // The picture ids of a big page's cells in order (the Import page's add cell is left out).
    static std::vector<int> Ids(const SpeRowItem& page);
    // Frames until the loader has no job left.
    static void LoadAll();
};

}  // namespace home_test
