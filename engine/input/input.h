#pragma once
// engine/input: touches, mouse, keys and the back key, as scripts read them, plus an injection API
// through which the runners (SDL events, the headless input script) and tests feed them.
//
// Rules:
// - Screen coordinates are pixels with x from the left and y up from the bottom of the screen.
// - Injected events queue up and take effect in the next Phase::Input step (installInput), in order.
//   "Down this frame" (GetKeyDown, GetMouseButtonDown, TouchPhase::Began) and "up this frame" hold for
//   exactly one frame: the frame whose input step applied the event.
// - A press and its release injected between the same two frames are split over two frames: the step
//   stops at the release and leaves it (and everything after it) queued for the next frame, so a quick
//   tap is seen as Began in one frame and Ended in the next, never lost.
// - A touch is listed from the frame it began until the frame it ended or was cancelled (inclusive);
//   its phase is Began, then Moved (position changed since the last frame) or Stationary, then Ended
//   or Canceled. deltaPosition is the change since the last frame (zero in Began).
// - tapCount counts quick taps at one spot: a touch that begins within kMultiTapSeconds of the end of
//   the previous touch and within kMultiTapPixels of it counts one more, else 1.
// - Touch emulation (on by default in the window runner): the left mouse button is touch 0 while it
//   is held, unless a touch 0 was injected. The mouse itself is still readable.
// - The back key is KeyCode::Escape.
// - Bad calls (an index out of range, a down for a touch already down, a move or up of an unknown
//   touch) are logged and ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 rawPosition;  // where the touch began
    Vec2 deltaPosition;
    float deltaTime = 0.0f;  // seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
};

// "Escape", "Space", "Return" (or "Enter"), "A".."Z", "0".."9" (or "Alpha0"), "Up" / "UpArrow", "F1",
// "LeftShift", ... case-insensitive. Empty for an unknown name.
std::optional<KeyCode> keyCodeFromName(std::string_view name);
std::string keyCodeName(KeyCode key);

class Input {
public:
    static constexpr float kMultiTapSeconds = 0.3f;
    static constexpr float kMultiTapPixels = 40.0f;

    // Touches of this frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }

    // Mouse: buttons 0 left, 1 right, 2 middle.
    static Vec3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement of this frame (y positive away from the user).
    static Vec2 mouseScrollDelta();
    // True once a mouse event was injected (the event system then tracks the mouse pointer).
    static bool mousePresent();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }

    static bool touchEmulation();
    static void setTouchEmulation(bool on);

    // Injection (runners, scripts, tests): takes effect at the next input step.
    static void touchDown(int fingerId, Vec2 position);
    static void touchMove(int fingerId, Vec2 position);
    static void touchUp(int fingerId);
    static void touchUp(int fingerId, Vec2 position);
    static void touchCancel(int fingerId);
    static void mouseMove(Vec2 position);
    static void mouseDown(int button);
    static void mouseUp(int button);
    static void scroll(Vec2 delta);
    static void keyDown(KeyCode key);
    static void keyUp(KeyCode key);
    // Two fingers on a horizontal line through `centre`, `distance` pixels apart.
    static void pinchBegin(Vec2 centre, float distance, int fingerA = 0, int fingerB = 1);
    static void pinchMove(Vec2 centre, float distance, int fingerA = 0, int fingerB = 1);
    static void pinchEnd(int fingerA = 0, int fingerB = 1);

    // The input step: applies queued events and works out this frame's phases. installInput runs it in
    // Phase::Input; tests without a world may call it directly.
    static void update();
    // Forgets all state and queued events (tests, restarts).
    static void reset();
};

// Adds the Phase::Input hook that runs Input::update. Returns the hook id.
int installInput(World& world);

}  // namespace eng
