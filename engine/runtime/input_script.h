#pragma once
// The headless runner's input script: one command per line, '#' starts a comment.
//
//   wait N            N frames (1/60 s each)       wait 1.5s     seconds of game time
//   idle N            frames until the program reports that it has nothing left to load, at most N
//   tap X Y           a tap at screen pixels (x from the left, y from the top of the 1080 x 1920 reference)
//   tap PATH          a tap at the centre of the object's screen rectangle ("Canvas/UI/UGUI_Home/btn")
//   hold X Y SECONDS  press, keep still, release
//   drag X1 Y1 X2 Y2 [FRAMES]
//   pinch X Y FROM TO [FRAMES]   two fingers around (X, Y), their distance going from FROM to TO pixels
//   key NAME          a key press and release (Escape, Space, A..Z, 0..9)
//   focus on|off      the application gains or loses focus
//   screenshot FILE   writes the current frame to FILE (PNG) in the screenshot folder
//   quit              stops the run
// A line that does not parse is an error that names its line number.
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ScriptCommand {
    enum class Kind { Wait, WaitSeconds, Idle, Tap, TapPath, Hold, Drag, Pinch, Key, Focus, Screenshot, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;
    float seconds = 0.0f;
    float x = 0, y = 0, x2 = 0, y2 = 0;  // pinch: x, y centre, x2 from, y2 to
    std::string text;                     // path, key name, file name
    bool on = true;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when the script is bad
    bool ok() const { return error.empty(); }
};

ScriptParseResult parseInputScript(const std::string& text);

}  // namespace eng
