/*
 * Runs whole scripts through the parser and checks the resulting commands, or the error text when
 * a line is bad. A result is either ok with its commands, or an error with none.
 */
#include <gtest/gtest.h>

#include "engine/runtime/input_script.h"

namespace {

using eng::ScriptCommand;

TEST(InputScript, ParsesEveryCommand) {
    auto r = eng::parseInputScript(
        "# demo\n"
        "wait 30\n"
        "wait 1.5s\n"
        "tap 540 960  # centre\n"
        "tap Canvas/UI/UGUI_Home/btn\n"
        "hold 10 20 0.8\n"
        "drag 100 200 300 400 12\n"
        "pinch 540 960 200 600\n"
        "key Escape\n"
        "focus off\n"
        "screenshot home.png\n"
        "quit\n"
        "idle 600\n");
    ASSERT_TRUE(r.ok()) << r.error;
    // Thirteen lines give twelve commands, since the comment line yields none.
    ASSERT_EQ(r.commands.size(), 12u);
    EXPECT_EQ(r.commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(r.commands[0].frames, 30);
    // The "s" suffix turns a frame count into seconds.
    EXPECT_EQ(r.commands[1].kind, ScriptCommand::Kind::WaitSeconds);
    EXPECT_FLOAT_EQ(r.commands[1].seconds, 1.5f);
    EXPECT_EQ(r.commands[2].kind, ScriptCommand::Kind::Tap);
    // Comment lines still count: this is the third command but the fourth line.
    EXPECT_EQ(r.commands[2].line, 4);
    EXPECT_EQ(r.commands[3].text, "Canvas/UI/UGUI_Home/btn");
    EXPECT_EQ(r.commands[5].frames, 12);
    // The pinch line gives no frame count, so this is the default.
    EXPECT_EQ(r.commands[6].frames, 20);
    EXPECT_FALSE(r.commands[8].on);
    EXPECT_EQ(r.commands[9].text, "home.png");
    EXPECT_EQ(r.commands[11].kind, ScriptCommand::Kind::Idle);
    EXPECT_EQ(r.commands[11].frames, 600);
}

TEST(InputScript, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* script;
        const char* fragment;
    };
    for (const Case& c : {Case{"wait\n", "line 1"}, Case{"wait 3\nfly 1 2\n", "line 2: unknown command fly"},
                          Case{"tap 1\n", "line 1"}, Case{"\n\ndrag 1 2 3\n", "line 3"},
                          Case{"wait -2\n", "bad frame count"}, Case{"screenshot ../x.png\n", "folder"},
                          Case{"focus maybe\n", "on or off"}, Case{"tap nan 3\n", "line 1"},
                          Case{"idle\n", "idle takes a frame count"}}) {
        auto r = eng::parseInputScript(c.script);
        EXPECT_FALSE(r.ok()) << c.script;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
        // Nothing is kept from a bad script, not even the valid "wait 3" before the unknown
        // command.
        EXPECT_TRUE(r.commands.empty());
    }
}

}  // namespace
