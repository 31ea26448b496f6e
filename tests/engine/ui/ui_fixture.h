/*
 * Gives UI tests a fresh world each time and lets them work in screen pixels. Touches are put into
 * eng::Input and take effect when frame() steps the world, which runs the handlers of the
 * components under the pointer. Recorder and ClickOnly append what they receive to one static log,
 * so a test can compare the order of events across several objects. That log outlives a test and
 * is emptied by the next SetUp.
 */
#pragma once
// A world with input, the UI hook, an overlay canvas (1080 x 1920 reference, scale 1 on the default
// screen) and an event system, plus helpers to place UI objects and to drive pointers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace uitest {

// Writes every pointer event it gets to a shared log as "<object>:<event>".
class Recorder : public eng::Component,
                 public eng::ui::IPointerEnterHandler,
                 public eng::ui::IPointerExitHandler,
                 public eng::ui::IPointerDownHandler,
                 public eng::ui::IPointerUpHandler,
                 public eng::ui::IPointerClickHandler,
                 public eng::ui::IInitializePotentialDragHandler,
                 public eng::ui::IBeginDragHandler,
                 public eng::ui::IDragHandler,
                 public eng::ui::IEndDragHandler,
                 public eng::ui::IScrollHandler {
public:
    // The vector is a local static of an inline function, so test files that include this header
    // share one log within a program.
    static std::vector<std::string>& log() {
        static std::vector<std::string> l;
        return l;
    }
    // Produces entries such as "button:down". Order is kept across objects through the shared log,
    // while lastPointer belongs to this component alone.
    void note(const char* what, const eng::ui::PointerEventData& e) {
        log().push_back(gameObject()->name() + ":" + what);
        lastPointer = e.pointerId;
    }
    void OnPointerEnter(eng::ui::PointerEventData& e) override { note("enter", e); }
    void OnPointerExit(eng::ui::PointerEventData& e) override { note("exit", e); }
    void OnPointerDown(eng::ui::PointerEventData& e) override { note("down", e); }
    void OnPointerUp(eng::ui::PointerEventData& e) override { note("up", e); }
    void OnPointerClick(eng::ui::PointerEventData& e) override { note("click", e); }
    void OnInitializePotentialDrag(eng::ui::PointerEventData& e) override { note("init", e); }
    void OnBeginDrag(eng::ui::PointerEventData& e) override { note("begin", e); }
    void OnDrag(eng::ui::PointerEventData& e) override { note("drag", e); }
    void OnEndDrag(eng::ui::PointerEventData& e) override { note("end", e); }
    void OnScroll(eng::ui::PointerEventData& e) override { note("scroll", e); }
    // Holds -100 until the first event arrives.
    int lastPointer = -100;
};

// Only a click handler.
class ClickOnly : public eng::Component, public eng::ui::IPointerClickHandler {
public:
    // Uses the format of Recorder but implements no down, up or drag handler, for tests of objects
    // that take clicks and nothing else.
    void OnPointerClick(eng::ui::PointerEventData&) override {
        Recorder::log().push_back(gameObject()->name() + ":click");
    }
};

// A derived fixture that overrides SetUp has to call this one first, since the pointers below are
// null until it has run.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::log().clear();
        eng::Input::reset();
        // The reset comes before the installs, because world() returns the current world and the
        // hooks have to go into the new one.
        eng::World::reset();
        eng::Screen::setSize(1080, 1920);
        eng::registerUiComponents();
        eng::installInput(world());
        eng::installUi(world());
        canvasObject = world().createObject("Canvas");
        canvasObject->AddComponent<eng::RectTransform>();
        canvas = canvasObject->AddComponent<eng::Canvas>();
        canvasObject->AddComponent<eng::CanvasScaler>();
        canvasObject->AddComponent<eng::GraphicRaycaster>();
        eventSystemObject = world().createObject("EventSystem");
        events = eventSystemObject->AddComponent<eng::ui::EventSystem>();
    }

    static eng::World& world() { return eng::World::current(); }
    // A fixed step of 1/60 s lets tests express durations as frame counts.
    static void frame() { eng::World::current().frame(1.0f / 60.0f); }

    // A UI object with its rectangle at pixel rect `r` of the screen (bottom-left anchored).
    eng::GameObject* box(const std::string& name, eng::GameObject* parent, eng::Rect r) {
        eng::GameObject* go = world().createObject(name, parent ? parent : canvasObject);
        auto* rt = go->AddComponent<eng::RectTransform>();
        // With both anchors on one point, the size delta set below is the size itself, and with a
        // zero pivot the position is the bottom-left corner.
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        eng::Vec2 parentOrigin;
        if (auto* prt = rt->parentRect()) {
            eng::Vec3 c[4];
            prt->GetWorldCorners(c);
            parentOrigin = c[0].xy();
        }
        // The caller gives screen pixels but the anchored position counts from the parent's
        // corner, so that corner is subtracted: a box at x 100 in a parent at x 100 gets 0. This
        // relies on the canvas scale being 1.
        rt->setAnchoredPosition({r.x - parentOrigin.x, r.y - parentOrigin.y});
        rt->setSizeDelta({r.width, r.height});
        return go;
    }
    // The same with an Image that takes hits.
    eng::GameObject* imageBox(const std::string& name, eng::GameObject* parent, eng::Rect r) {
        eng::GameObject* go = box(name, parent, r);
        go->AddComponent<eng::Image>();
        return go;
    }

    // Press and release get a frame each, so the UI sees the finger down before it sees it lifted.
    // On return the click has been handled.
    static void tap(eng::Vec2 p, int finger = 0) {
        eng::Input::touchDown(finger, p);
        frame();
        eng::Input::touchUp(finger);
        frame();
    }

    // These objects belong to the world, so the pointers hold until the next reset.
    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::GameObject* eventSystemObject = nullptr;
    eng::ui::EventSystem* events = nullptr;
};

// Corner 0 is the bottom left and corner 2 the top right; for an unrotated rectangle these two fix
// the rest.
inline void expectCorners(const eng::RectTransform* rt, eng::Vec2 bl, eng::Vec2 tr, const std::string& label) {
    eng::Vec3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, bl.x, 1e-3f) << label;
    EXPECT_NEAR(c[0].y, bl.y, 1e-3f) << label;
    EXPECT_NEAR(c[2].x, tr.x, 1e-3f) << label;
    EXPECT_NEAR(c[2].y, tr.y, 1e-3f) << label;
}

}  // namespace uitest
