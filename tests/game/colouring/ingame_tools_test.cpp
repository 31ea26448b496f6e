/*
 * Checks which calls PaintToolManager makes on the page, and in what order, when tools are chosen,
 * switched and reset. ToolProbe stands in for the page and writes its callbacks into one list.
 * Take() hands that list over and leaves it empty, so each expectation covers just the calls since
 * the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/colouring/PaintToolManager.h"
#include "game/colouring/UGUI_NormalRun.h"

namespace {

// The page as the tools see it: every call back is written down.
struct ToolProbe : UGUI_NormalRun {
    std::vector<std::string> calls;
    void PaintTool_ColorChoose(int index) override { calls.push_back("ColorChoose " + std::to_string(index)); }
    void PaintTool_ColorCancel(int index) override { calls.push_back("ColorCancel " + std::to_string(index)); }
    void PaintTool_ColorReset(int index) override { calls.push_back("ColorReset " + std::to_string(index)); }
    void PaintTool_PaintPotChoose() override { calls.push_back("PotChoose"); }
    void PaintTool_PaintPotCancel() override { calls.push_back("PotCancel"); }
    void PaintTool_PaintPotReset() override { calls.push_back("PotReset"); }
    void PaintTool_PaintBoomChoose() override { calls.push_back("BoomChoose"); }
    void PaintTool_PaintBoomCancel() override { calls.push_back("BoomCancel"); }
    void PaintTool_PaintBoomReset() override { calls.push_back("BoomReset"); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST(PaintTools, OneToolAtATimeTheOldOneCancelledFirst) {
    ToolProbe page;
    PaintToolManager tools(&page);
    EXPECT_EQ(tools.curTool, PaintToolType::None);

    tools.Choose(PaintToolType::Color, {3});
    EXPECT_EQ(page.Take(), (Calls{"ColorChoose 3"}));
    // Choosing the colour tool again with another number is also a switch. The cancel has to run
    // while the old number is still stored, or the page would hear 5 cancelled instead of 3.
    tools.Choose(PaintToolType::Color, {5});
    EXPECT_EQ(page.Take(), (Calls{"ColorCancel 3", "ColorChoose 5"}));
    tools.Choose(PaintToolType::PaintPot);
    EXPECT_EQ(page.Take(), (Calls{"ColorCancel 5", "PotChoose"}));
    tools.Choose(PaintToolType::PaintBoom);
    EXPECT_EQ(page.Take(), (Calls{"PotCancel", "BoomChoose"}));
    EXPECT_EQ(tools.curTool, PaintToolType::PaintBoom);

    // A reset is reported as a reset and not as a cancel, and it leaves no current tool, so a
    // second one finds nothing to do.
    tools.Reset();
    EXPECT_EQ(page.Take(), (Calls{"BoomReset"}));
    EXPECT_EQ(tools.curTool, PaintToolType::None);
    tools.Reset();
    EXPECT_TRUE(page.Take().empty()) << "nothing chosen, nothing to reset";

    // After a reset nothing is cancelled: the colour tool remembers its number only for its own reset.
    tools.Choose(PaintToolType::Color, {2});
    tools.Reset();
    EXPECT_EQ(page.Take(), (Calls{"ColorChoose 2", "ColorReset 2"}));
    tools.Choose(PaintToolType::None);
    EXPECT_TRUE(page.Take().empty()) << "None is no tool to choose";
}

TEST(PaintTools, AColourToolThatNeverChoseResetsNothing) {
    ToolProbe page;
    PaintToolColor colour(&page);
    EXPECT_EQ(colour.curColorIndex, -100);
    colour.Reset({});
    EXPECT_TRUE(page.Take().empty());
    // An empty argument list leaves the number at -100, the same state in which Reset made no call
    // on the page above.
    colour.Choose({});  // no number given
    EXPECT_EQ(colour.curColorIndex, -100);
}

}  // namespace
