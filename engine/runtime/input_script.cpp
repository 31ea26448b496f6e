/*
 * Parses script text line by line into a list of commands, all or nothing: the first bad line
 * empties the list and sets the error. Each line loses its comment and is split on whitespace,
 * then its first word picks the branch that checks the word count and fills the fields that
 * command uses. The two numeric helpers write their output only on success.
 */
#include "engine/runtime/input_script.h"

#include <cmath>
#include <sstream>

namespace eng {
namespace {

// Succeeds only if strtof consumes the whole word and the value is finite, so "12px", "nan" and an
// overflowing "1e99" are refused.
bool number(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Goes through float, so "1e2" gives 100 and "2.5" fails. The 1e7 cap stays below 2^24, up to
// which a float holds every whole number exactly.
bool wholeNumber(const std::string& s, int& out) {
    float f = 0;
    if (!number(s, f) || f < 0 || f > 1e7f || std::floor(f) != f) return false;
    out = static_cast<int>(f);
    return true;
}

}  // namespace

ScriptParseResult parseInputScript(const std::string& text) {
    ScriptParseResult r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so error messages match the line numbers of the
        // script.
        ++lineNo;
        // The cut is made even inside a word, so a path or file name cannot hold a '#'.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream ls(raw);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty()) continue;
        // Returns a copy of the result with its commands dropped. The quoted text is the line
        // after its comment was cut.
        auto fail = [&](const std::string& why) {
            r.error = "line " + std::to_string(lineNo) + ": " + why + " in \"" + raw + "\"";
            r.commands.clear();
            return r;
        };
        ScriptCommand c;
        c.line = lineNo;
        const std::string& op = w[0];
        if (op == "wait") {
            if (w.size() != 2) return fail("wait takes one value");
            // "1.5s" loses its last letter and parses as 1.5. A lone "s" fails the length test and
            // is refused as a frame count.
            if (w[1].size() > 1 && w[1].back() == 's') {
                c.kind = ScriptCommand::Kind::WaitSeconds;
                if (!number(w[1].substr(0, w[1].size() - 1), c.seconds) || c.seconds < 0) return fail("bad seconds");
            } else {
                c.kind = ScriptCommand::Kind::Wait;
                if (!wholeNumber(w[1], c.frames)) return fail("bad frame count");
            }
        } else if (op == "idle") {
            c.kind = ScriptCommand::Kind::Idle;
            if (w.size() != 2 || !wholeNumber(w[1], c.frames)) return fail("idle takes a frame count");
        } else if (op == "tap") {
            // A single numeric word such as "tap 540" counts as a missing Y, not as an object
            // path.
            float probe = 0;
            if (w.size() == 2 && number(w[1], probe)) return fail("tap takes X Y or an object path");
            if (w.size() == 2) {
                c.kind = ScriptCommand::Kind::TapPath;
                c.text = w[1];
            } else if (w.size() == 3) {
                c.kind = ScriptCommand::Kind::Tap;
                if (!number(w[1], c.x) || !number(w[2], c.y)) return fail("bad coordinates");
            } else {
                return fail("tap takes X Y or an object path");
            }
        } else if (op == "hold") {
            c.kind = ScriptCommand::Kind::Hold;
            if (w.size() != 4 || !number(w[1], c.x) || !number(w[2], c.y) || !number(w[3], c.seconds) || c.seconds < 0)
                return fail("hold takes X Y SECONDS");
        } else if (op == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            // Kept when the optional frame count is absent; a given count must be at least 1.
            c.frames = 20;
            if ((w.size() != 5 && w.size() != 6) || !number(w[1], c.x) || !number(w[2], c.y) || !number(w[3], c.x2) ||
                !number(w[4], c.y2) || (w.size() == 6 && (!wholeNumber(w[5], c.frames) || c.frames < 1)))
                return fail("drag takes X1 Y1 X2 Y2 [FRAMES]");
        } else if (op == "pinch") {
            c.kind = ScriptCommand::Kind::Pinch;
            c.frames = 20;
            // Here x2 and y2 are distances, not a point as in drag, so negative values are
            // refused.
            if ((w.size() != 5 && w.size() != 6) || !number(w[1], c.x) || !number(w[2], c.y) || !number(w[3], c.x2) ||
                !number(w[4], c.y2) || c.x2 < 0 || c.y2 < 0 ||
                (w.size() == 6 && (!wholeNumber(w[5], c.frames) || c.frames < 1)))
                return fail("pinch takes X Y FROM TO [FRAMES]");
        } else if (op == "key") {
            c.kind = ScriptCommand::Kind::Key;
            if (w.size() != 2) return fail("key takes one name");
            c.text = w[1];
        } else if (op == "focus") {
            c.kind = ScriptCommand::Kind::Focus;
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return fail("focus takes on or off");
            c.on = w[1] == "on";
        } else if (op == "screenshot") {
            c.kind = ScriptCommand::Kind::Screenshot;
            if (w.size() != 2) return fail("screenshot takes one file name");
            // Screenshots go into the chosen folder only.
            if (w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
                return fail("a screenshot name may not hold a folder");
            c.text = w[1];
        } else if (op == "quit") {
            // Parsing goes on after a quit, so a bad line below it still fails the whole script.
            c.kind = ScriptCommand::Kind::Quit;
            if (w.size() != 1) return fail("quit takes nothing");
        } else {
            return fail("unknown command " + op);
        }
        r.commands.push_back(c);
    }
    return r;
}

}  // namespace eng
