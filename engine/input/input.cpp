/*
 * Collects raw touch, mouse and key events in a queue and turns them, once per frame, into the
 * state that game code polls. The feeding functions only queue; Input::update applies the queue in
 * order, and the query functions read the result, which then holds until the next update. A given
 * touch, button or key makes at most one transition from events per step, so a press and release
 * that arrive together are seen on two frames. Everything lives in one shared State without locks,
 * so feeding, updating and polling belong on one thread.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng {
namespace {

// One shape for all kinds: id is the touch id or the mouse button, pos is a position or, for
// Scroll, the amount. hasPos matters only for a touch release, which may come without a position.
struct Event {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        KeyDown,
        KeyUp
    };
    Kind kind = Kind::TouchDown;
    int id = 0;
    Vec2 pos;
    bool hasPos = false;
    KeyCode key = KeyCode::None;
};

// A live touch. After it ends or is canceled the record stays until the next update, so that one
// frame can report the final phase.
struct TouchRec {
    int id = 0;
    Vec2 pos;
    Vec2 framePos;  // position at the previous frame
    Vec2 start;
    bool began = false;
    bool ended = false;
    bool canceled = false;
    bool emulated = false;
    int tapCount = 1;
    float lastChange = 0.0f;
};

// Where and when the last touch was lifted, and its tap count; beginTouch continues the count from
// it.
struct LastTap {
    bool valid = false;
    Vec2 pos;
    float time = 0.0f;
    int count = 0;
};

// queue holds events not applied yet, live the working records, and frame the copy that callers
// see. held and keysHeld last until release; down, up, scroll, keysDown and keysUp last one frame.
struct State {
    std::vector<Event> queue;
    std::vector<TouchRec> live;
    std::vector<Touch> frame;
    Vec2 mouse;
    bool mousePresent = false;
    std::array<bool, 3> held{}, down{}, up{};
    Vec2 scroll;
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    bool emulation = false;
    LastTap lastTap;
};

State& state() {
    static State s;
    return s;
}

bool validButton(int b) {
    return b >= 0 && b < 3;
}

// The pointer goes into the live vector, so it is not valid after beginTouch adds a record.
TouchRec* findLive(int id) {
    for (auto& t : state().live)
        if (t.id == id) return &t;
    return nullptr;
}

void push(Event e) {
    state().queue.push_back(std::move(e));
}

// Transitions applied in the current step, so that a second transition of the same input waits a frame.
struct StepMarks {
    std::set<int> touches;
    std::set<int> buttons;
    std::set<KeyCode> keys;
};

// Counts multiple taps: if the last touch was lifted with a count of 1 and this one begins within
// both limits, it gets 2. Time runs from that lift to this press, and distance is measured from
// the point of the lift.
void beginTouch(State& s, int id, Vec2 pos, bool emulated) {
    float now = Time::unscaledTime;
    TouchRec t;
    t.id = id;
    t.pos = t.framePos = t.start = pos;
    t.began = true;
    t.emulated = emulated;
    t.lastChange = now;
    const LastTap& last = s.lastTap;
    if (last.valid && now - last.time <= Input::kMultiTapSeconds &&
        Vec2::Distance(last.pos, pos) <= Input::kMultiTapPixels)
        t.tapCount = last.count + 1;
    s.live.push_back(t);
}

void endTouch(State& s, TouchRec& t, bool canceled) {
    t.ended = !canceled;
    t.canceled = canceled;
    t.lastChange = Time::unscaledTime;
    // A canceled touch leaves the last tap as it was, so it neither counts as a tap nor breaks a
    // series.
    if (!canceled) s.lastTap = {true, t.pos, Time::unscaledTime, t.tapCount};
}

void moveTouch(TouchRec& t, Vec2 pos) {
    // A move to the same place is not a change, so lastChange keeps the time of the last real
    // movement.
    if (t.pos == pos) return;
    t.pos = pos;
    t.lastChange = Time::unscaledTime;
}

bool finished(const TouchRec& t) {
    return t.ended || t.canceled;
}

// Applies one event; false when it must wait for the next frame.
bool apply(State& s, const Event& e, StepMarks& marks) {
    using K = Event::Kind;
    // Events that make no sense are logged or ignored and return true. Returning false for them
    // would keep them at the head of the queue and hold up all that follows.
    switch (e.kind) {
        case K::TouchDown: {
            // A new press of an id released in this step waits a frame, so the Ended phase is seen
            // before the next Began.
            if (marks.touches.count(e.id)) return false;
            if (TouchRec* t = findLive(e.id); t && !finished(*t)) {
                Log::warning("Input: touch " + std::to_string(e.id) + " is already down");
                return true;
            }
            beginTouch(s, e.id, e.pos, false);
            marks.touches.insert(e.id);
            return true;
        }
        case K::TouchMove: {
            TouchRec* t = findLive(e.id);
            // An emulated touch follows the mouse only, so real touch events do not move it even
            // when the ids match. Moves set no mark, so several in one step merge into one.
            if (!t || finished(*t) || t->emulated) {
                Log::warning("Input: move of touch " + std::to_string(e.id) + ", which is not down");
                return true;
            }
            moveTouch(*t, e.pos);
            return true;
        }
        case K::TouchUp:
        case K::TouchCancel: {
            TouchRec* t = findLive(e.id);
            if (!t || finished(*t) || t->emulated) {
                Log::warning("Input: release of touch " + std::to_string(e.id) + ", which is not down");
                return true;
            }
            // The touch began in this step, so its release waits a frame; otherwise the Began
            // phase would never be reported.
            if (marks.touches.count(e.id)) return false;
            // Without a position the touch ends at the last place it was known to be.
            if (e.hasPos) moveTouch(*t, e.pos);
            endTouch(s, *t, e.kind == K::TouchCancel);
            marks.touches.insert(e.id);
            return true;
        }
        case K::MouseMove: {
            s.mouse = e.pos;
            s.mousePresent = true;
            if (s.emulation)
                for (auto& t : s.live)
                    if (t.emulated && !finished(t)) moveTouch(t, e.pos);
            return true;
        }
        case K::MouseDown:
        case K::MouseUp: {
            bool pressing = e.kind == K::MouseDown;
            // This comes before the mark check, so a repeated press is dropped instead of waiting.
            if (s.held[e.id] == pressing) return true;  // no change
            if (marks.buttons.count(e.id)) return false;
            // The emulated touch must be able to take this transition in the same step.
            TouchRec* t0 = findLive(0);
            if (e.id == 0 && s.emulation && marks.touches.count(0) && (!t0 || t0->emulated)) return false;
            s.held[e.id] = pressing;
            (pressing ? s.down : s.up)[e.id] = true;
            marks.buttons.insert(e.id);
            // The emulated touch has id 0 and goes with button 0. A press begins it at the mouse
            // position only when no record has that id; a release ends it only if it is emulated,
            // so a real touch 0 is left alone.
            if (e.id == 0 && s.emulation) {
                if (pressing && (!t0 || finished(*t0))) {
                    if (!t0) {
                        beginTouch(s, 0, s.mouse, true);
                        marks.touches.insert(0);
                    }
                } else if (!pressing && t0 && t0->emulated && !finished(*t0)) {
                    endTouch(s, *t0, false);
                    marks.touches.insert(0);
                }
            }
            return true;
        }
        case K::Scroll:
            // Several scroll events in one step add up; update clears the sum before each step.
            s.scroll += e.pos;
            return true;
        case K::KeyDown:
        case K::KeyUp: {
            bool pressing = e.kind == K::KeyDown;
            // Drops the repeated key-downs that a system may send for a key kept pressed, so
            // GetKeyDown is true for one frame per press.
            if (static_cast<bool>(s.keysHeld.count(e.key)) == pressing) return true;
            if (marks.keys.count(e.key)) return false;
            if (pressing) {
                s.keysHeld.insert(e.key);
                s.keysDown.insert(e.key);
            } else {
                s.keysHeld.erase(e.key);
                s.keysUp.insert(e.key);
            }
            marks.keys.insert(e.key);
            return true;
        }
    }
    return true;
}

struct KeyName {
    const char* name;
    KeyCode key;
};

// Names are in lower case because the lookup lowers its input first. Several names may share a
// key; keyCodeName does not read this table, so a new key needs an entry in both places.
constexpr KeyName kNames[] = {
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"return", KeyCode::Return},
    {"enter", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"esc", KeyCode::Escape},
    {"back", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"uparrow", KeyCode::UpArrow},
    {"up", KeyCode::UpArrow},
    {"downarrow", KeyCode::DownArrow},
    {"down", KeyCode::DownArrow},
    {"rightarrow", KeyCode::RightArrow},
    {"right", KeyCode::RightArrow},
    {"leftarrow", KeyCode::LeftArrow},
    {"left", KeyCode::LeftArrow},
    {"rightshift", KeyCode::RightShift},
    {"leftshift", KeyCode::LeftShift},
    {"rightcontrol", KeyCode::RightControl},
    {"leftcontrol", KeyCode::LeftControl},
    {"rightalt", KeyCode::RightAlt},
    {"leftalt", KeyCode::LeftAlt},
};

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can
    // be.
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Case is ignored. Letters, digits and function keys are computed by offset, which relies on their
// KeyCode values being consecutive; other names come from kNames. An unknown or empty name gives
// nullopt.
std::optional<KeyCode> keyCodeFromName(std::string_view name) {
    std::string n = lower(name);
    if (n.size() == 1) {
        char c = n[0];
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    }
    // "Alpha7" has 7 as its sixth character and gives Alpha0 + 7, the same key as plain "7".
    if (n.size() == 6 && n.compare(0, 5, "alpha") == 0 && n[5] >= '0' && n[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[5] - '0'));
    // "f12" builds k = 1 * 10 + 2 = 12 and gives F1 + 11; "f0" and "f13" give nullopt. Names of
    // two or three characters starting with f end here, so such an entry in kNames would not be
    // reached.
    if ((n.size() == 2 || n.size() == 3) && n[0] == 'f') {
        int k = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (n[i] < '0' || n[i] > '9') return std::nullopt;
            k = k * 10 + (n[i] - '0');
        }
        if (k >= 1 && k <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + k - 1);
        return std::nullopt;
    }
    for (const auto& kn : kNames)
        if (n == kn.name) return kn.key;
    return std::nullopt;
}

// The names given here are read back by keyCodeFromName, except "None" and the "Key" plus number
// form used for codes without a name.
std::string keyCodeName(KeyCode key) {
    int k = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return std::string(1, static_cast<char>('A' + k - static_cast<int>(KeyCode::A)));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return "Alpha" + std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::Alpha0)));
    if (key >= KeyCode::F1 && key <= KeyCode::F12) {
        std::string name = "F";
        name += std::to_string(k - static_cast<int>(KeyCode::F1) + 1);
        return name;
    }
    switch (key) {
        case KeyCode::None:
            return "None";
        case KeyCode::Backspace:
            return "Backspace";
        case KeyCode::Tab:
            return "Tab";
        case KeyCode::Return:
            return "Return";
        case KeyCode::Escape:
            return "Escape";
        case KeyCode::Space:
            return "Space";
        case KeyCode::Delete:
            return "Delete";
        case KeyCode::UpArrow:
            return "UpArrow";
        case KeyCode::DownArrow:
            return "DownArrow";
        case KeyCode::RightArrow:
            return "RightArrow";
        case KeyCode::LeftArrow:
            return "LeftArrow";
        case KeyCode::RightShift:
            return "RightShift";
        case KeyCode::LeftShift:
            return "LeftShift";
        case KeyCode::RightControl:
            return "RightControl";
        case KeyCode::LeftControl:
            return "LeftControl";
        case KeyCode::RightAlt:
            return "RightAlt";
        case KeyCode::LeftAlt:
            return "LeftAlt";
        default:
            return "Key" + std::to_string(k);
    }
}

// Touches that ended or were canceled in this frame still count; they are gone after the next
// update.
int Input::touchCount() {
    return static_cast<int>(state().frame.size());
}

// A bad index logs a warning and gives a default Touch instead of failing.
Touch Input::GetTouch(int index) {
    const auto& f = state().frame;
    if (index < 0 || index >= static_cast<int>(f.size())) {
        Log::warning("Input::GetTouch: index " + std::to_string(index) + " out of range (" + std::to_string(f.size()) +
                     " touches)");
        return {};
    }
    return f[static_cast<size_t>(index)];
}

// The reference is to the shared snapshot, which the next update rewrites; copy it to keep it
// longer.
const std::vector<Touch>& Input::touches() {
    return state().frame;
}

Vec3 Input::mousePosition() {
    return {state().mouse.x, state().mouse.y, 0.0f};
}
// The range check comes first because held has only 3 entries; an unknown button reads as not
// pressed.
bool Input::GetMouseButton(int b) {
    return validButton(b) && state().held[b];
}
bool Input::GetMouseButtonDown(int b) {
    return validButton(b) && state().down[b];
}
bool Input::GetMouseButtonUp(int b) {
    return validButton(b) && state().up[b];
}
Vec2 Input::mouseScrollDelta() {
    return state().scroll;
}
bool Input::mousePresent() {
    return state().mousePresent;
}

bool Input::GetKey(KeyCode k) {
    return state().keysHeld.count(k) != 0;
}
bool Input::GetKeyDown(KeyCode k) {
    return state().keysDown.count(k) != 0;
}
bool Input::GetKeyUp(KeyCode k) {
    return state().keysUp.count(k) != 0;
}
// Keys only; mouse buttons and touches are not counted.
bool Input::anyKey() {
    return !state().keysHeld.empty();
}
bool Input::anyKeyDown() {
    return !state().keysDown.empty();
}

bool Input::touchEmulation() {
    return state().emulation;
}
// Takes effect in the next update, which ends an emulated touch still down if emulation is off by
// then.
void Input::setTouchEmulation(bool on) {
    state().emulation = on;
}

// Like the other feeding functions this only queues, so polling shows the touch after the next
// update.
void Input::touchDown(int id, Vec2 p) {
    push({Event::Kind::TouchDown, id, p, true, KeyCode::None});
}
void Input::touchMove(int id, Vec2 p) {
    push({Event::Kind::TouchMove, id, p, true, KeyCode::None});
}
void Input::touchUp(int id) {
    push({Event::Kind::TouchUp, id, {}, false, KeyCode::None});
}
void Input::touchUp(int id, Vec2 p) {
    push({Event::Kind::TouchUp, id, p, true, KeyCode::None});
}
void Input::touchCancel(int id) {
    push({Event::Kind::TouchCancel, id, {}, false, KeyCode::None});
}
void Input::mouseMove(Vec2 p) {
    push({Event::Kind::MouseMove, 0, p, true, KeyCode::None});
}

// Checked here because apply() indexes the button arrays with the id and does not check it again.
void Input::mouseDown(int b) {
    if (!validButton(b)) {
        Log::warning("Input::mouseDown: no mouse button " + std::to_string(b));
        return;
    }
    push({Event::Kind::MouseDown, b, {}, false, KeyCode::None});
}

void Input::mouseUp(int b) {
    if (!validButton(b)) {
        Log::warning("Input::mouseUp: no mouse button " + std::to_string(b));
        return;
    }
    push({Event::Kind::MouseUp, b, {}, false, KeyCode::None});
}

void Input::scroll(Vec2 d) {
    push({Event::Kind::Scroll, 0, d, true, KeyCode::None});
}
void Input::keyDown(KeyCode k) {
    push({Event::Kind::KeyDown, 0, {}, false, k});
}
void Input::keyUp(KeyCode k) {
    push({Event::Kind::KeyUp, 0, {}, false, k});
}

// Two touches on a horizontal line around c, each half of d away: c.x = 100 and d = 40 put them at
// 80 and 120. With different ids both can begin in the same step.
void Input::pinchBegin(Vec2 c, float d, int a, int b) {
    touchDown(a, {c.x - d * 0.5f, c.y});
    touchDown(b, {c.x + d * 0.5f, c.y});
}

void Input::pinchMove(Vec2 c, float d, int a, int b) {
    touchMove(a, {c.x - d * 0.5f, c.y});
    touchMove(b, {c.x + d * 0.5f, c.y});
}

// No positions are given, so both touches end where the last pinchMove left them.
void Input::pinchEnd(int a, int b) {
    touchUp(a);
    touchUp(b);
}

// Runs once per frame: clears what lasts one frame, retires finished touches, applies the queue,
// then rebuilds the snapshot. A second call in the same frame would wipe the down and up flags
// before game code saw them.
void Input::update() {
    State& s = state();
    s.down = {};
    s.up = {};
    s.keysDown.clear();
    s.keysUp.clear();
    s.scroll = {};
    // Finished touches go before new events are applied, which frees their ids for new presses.
    s.live.erase(std::remove_if(s.live.begin(), s.live.end(), finished), s.live.end());
    for (auto& t : s.live) {
        // Taken before the events, so deltaPosition covers just the movement of this step.
        t.framePos = t.pos;
        t.began = false;
    }
    // An emulated touch whose button went up while emulation was switched off ends now.
    for (auto& t : s.live)
        if (t.emulated && (!s.emulation || !s.held[0])) endTouch(s, t, false);

    StepMarks marks;
    size_t done = 0;
    // Stops at the first event that must wait, and those behind it wait too, which keeps the
    // order. With down 1, up 1, move 2 queued, this step applies the down and the next one the
    // other two.
    while (done < s.queue.size() && apply(s, s.queue[done], marks))
        ++done;
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(done));

    float now = Time::unscaledTime;
    s.frame.clear();
    for (const auto& t : s.live) {
        Touch out;
        out.fingerId = t.id;
        out.position = t.pos;
        out.rawPosition = t.start;
        out.tapCount = t.tapCount;
        // The sum of the step's moves: from (10, 10) through (12, 10) to (14, 10) gives (4, 0). A
        // touch that just began reports zero, even if it has already moved away from rawPosition.
        out.deltaPosition = t.began ? Vec2{} : t.pos - t.framePos;
        out.deltaTime = t.began ? 0.0f : now - t.lastChange;
        // The order decides when several apply: a touch that moved and was lifted in one step
        // reports Ended, with the movement still in deltaPosition.
        if (t.canceled)
            out.phase = TouchPhase::Canceled;
        else if (t.ended)
            out.phase = TouchPhase::Ended;
        else if (t.began)
            out.phase = TouchPhase::Began;
        else if (t.pos != t.framePos)
            out.phase = TouchPhase::Moved;
        else
            out.phase = TouchPhase::Stationary;
        s.frame.push_back(out);
    }
}

// Also drops events still queued and turns touch emulation off.
void Input::reset() {
    state() = State{};
}

// Returns the hook id for World::removeHook. The hook belongs to this world, so after World::reset
// it must be installed again, while the input state itself carries over.
int installInput(World& world) {
    return world.addHook(Phase::Input, [] { Input::update(); });
}

}  // namespace eng
