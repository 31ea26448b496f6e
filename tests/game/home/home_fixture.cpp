/*
 * Finds the home's parts by page name, path or kind, and drives them with simulated touches
 * followed by enough frames for the result to show.
 */
#include "home_fixture.h"

#include "engine/input/input.h"
#include "game/colouring/PNGPacket.h"
#include "game/home/ThreadLoadManager.h"
#include "game/toolkit/Extension.h"

namespace home_test {

std::shared_ptr<UGUI_Home> HomeTest::Home() {
    return pages().GetUI<UGUI_Home>("UGUI_Home");
}

// A missing path records a failure and returns null without ending the test.
eng::GameObject* HomeTest::HomeAt(const std::string& path) {
    auto home = Home();
    eng::Transform* t = home ? Extension::ExtFindChild(home->resource.get(), path) : nullptr;
    EXPECT_TRUE(t) << "no " << path << " on the home page";
    return t ? t->gameObject() : nullptr;
}

RowItem& HomeTest::Row(int kind) {
    return *Home()->mRowsMap.at(kind);
}

// The index is used unchecked, so it must be 0 to 2.
void HomeTest::TapTab(int index) {
    static const char* const kTabs[] = {"allClick", "mineClick", "import"};
    Tap(HomeAt(std::string("bottomboard/grid/") + kTabs[index]));
    Seconds(0.5f);
}

void HomeTest::Hold(const eng::GameObject* obj, float seconds) {
    const eng::Vec2 at = ScreenOf(obj);
    eng::Input::touchDown(0, at);
    Seconds(seconds);
    eng::Input::touchUp(0, at);
    Frames(1);
}

std::vector<int> HomeTest::Ids(const SpeRowItem& page) {
    std::vector<int> ids;
    for (const auto& cell : page.mItemList)
        if (cell && cell->mAimPacket) ids.push_back(cell->mAimPacket->PNGID);
    return ids;
}

// The result of the wait is dropped: after 20 seconds the test goes on with jobs still queued.
void HomeTest::LoadAll() {
    Until([] { return ThreadLoadManager::m_Instance()->GetCurLoadQueueCount() == 0; }, 20.0f);
    Frames(2);
}

}  // namespace home_test
