// The loading progress of weighted stages and the on-screen timing lines.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_module.h"
#include "game/frame/LoadingHelper.h"
#include "game/frame/LogicDebugManager.h"

namespace {

TEST(LoadingHelper, WeightedStagesGiveOneProgressFigure) {
    // The first stage is worth 30 over 2 steps, giving 15 and 30. The second spreads 70 over 4
    // steps of 17.5, giving 47.5, 65, 82.5 and 100 with the fractions cut off. A seventh call
    // stays at 100.
    LoadingHelper h;
    h.AddLoadingNode(2, 30);
    h.AddLoadingNode(4, 70);
    // The second pass shows that Reset rewinds the progress but keeps the stages.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> seen;
        for (int i = 0; i < 7; ++i) seen.push_back(h.Run());
        EXPECT_EQ(seen, (std::vector<int>{15, 30, 47, 65, 82, 100, 100})) << "pass " << pass;
        EXPECT_TRUE(h.IsFinish());
        h.Reset();
    }

    LoadingHelper none;
    EXPECT_EQ(none.Run(), 0);
    EXPECT_FALSE(none.IsFinish());

    LoadingHelper one;
    one.AddLoadingNode(1, 40);
    one.AddLoadingNode(0, 60);  // counted as one step instead of never finishing
    EXPECT_EQ(one.Run(), 40);
    EXPECT_EQ(one.Run(), 100);
    EXPECT_TRUE(one.IsFinish());
}

class LogicDebugTest : public ::testing::Test {
protected:
    // The component types are registered before any is added, and the whole tree stands before
    // Init is called on the manager.
    void SetUp() override {
        eng::World::reset();
        eng::registerUiComponents();
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        eng::GameObject* dbg = eng::GameObject::Create("LogicDebug", canvas);
        dbg->AddComponent<eng::RectTransform>();
        eng::GameObject* grid = eng::GameObject::Create("grid", dbg);
        grid->AddComponent<eng::RectTransform>();
        eng::GameObject* prefab = eng::GameObject::Create("prefab", grid);
        prefab->AddComponent<eng::RectTransform>();
        prefab->AddComponent<eng::Text>();
        prefab->SetActive(false);
        ASSERT_TRUE(m()->Init({}));
    }
    static LogicDebugManager* m() { return Single<LogicDebugManager>::m_Instance(); }
};

TEST_F(LogicDebugTest, LinesAreReusedAndLeftoversHidden) {
    for (const char* s : {"a", "b", "c"}) m()->OutputMessage(s);
    // Reset also returns to the first line, which is why "new" lands in list[0].
    m()->Reset();
    m()->OutputMessage("new");
    m()->Reset();  // the end of the shorter pass hides what the longer one left
    ASSERT_EQ(m()->list.size(), 3u);
    EXPECT_EQ(m()->list[0]->text(), "new");
    EXPECT_TRUE(m()->list[0]->gameObject()->activeSelf());
    EXPECT_FALSE(m()->list[1]->gameObject()->activeSelf());
    EXPECT_FALSE(m()->list[2]->gameObject()->activeSelf());
}

TEST_F(LogicDebugTest, ATimedSectionShowsTheLargestSampleOfItsWindow) {
    LogicDebugManager::LogicDebugUnit unit("draw", 2);
    std::vector<int> shown;
    for (int sample : {5, 9, 4, 3, 8, 1}) {
        unit.Begin(0.0f);
        // The figure counts hundred-thousandths of a second. The added half keeps rounding errors
        // away from whole numbers: 5.5 is cut to 5.
        unit.End((static_cast<float>(sample) + 0.5f) / 100000.0f, false, 0.0f);
        shown.push_back(unit.Final);
    }
    // A larger sample shows at once, as 9 and 8 do. The 3 leaves 4 standing, while 4 replaces 9
    // and 1 replaces 8.
    EXPECT_EQ(shown, (std::vector<int>{5, 9, 4, 4, 8, 1}));
    EXPECT_EQ(m()->list.back()->text(), "draw: 1");
}

}  // namespace
