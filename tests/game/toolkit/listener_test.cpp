/*
 * Drives pointer handlers the way a player would: a touch is put into the global input state, a
 * world frame lets the event system find the image under it, and the handlers write what they
 * receive into local lists. The lists are then compared in order, so both missing and extra calls
 * fail. The slider test needs no touches and checks how a changed value reaches a callback through
 * a relay. Input, world and screen are shared by the whole process, so the fixture sets them up
 * again before each test and its helpers advance time in fixed steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "game/toolkit/EventTriggerListener.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/OnButtonPressed.h"
#include "game/toolkit/ToolkitComponents.h"
#include "game/toolkit/ValueChangeEvent.h"

namespace {

using eng::Input;
using eng::Vec2;
using Strings = std::vector<std::string>;

// Counts clicks that bubble up to it.
struct ClickCounter : eng::Component, eng::ui::IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(eng::ui::PointerEventData&) override { ++clicks; }
};

// An overlay canvas with an event system and one image that takes hits at (100, 100)-(500, 500).
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        eng::World::reset();
        eng::Screen::setSize(1080, 1920);
        eng::registerUiComponents();
        RegisterToolkitComponents();
        // Installed after the reset, so that both systems go into the world the test will tick.
        eng::installInput(world());
        eng::installUi(world());
        canvas = world().createObject("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>();
        canvas->AddComponent<eng::GraphicRaycaster>();
        world().createObject("EventSystem")->AddComponent<eng::ui::EventSystem>();
        target = world().createObject("target", canvas);
        auto* rt = target->AddComponent<eng::RectTransform>();
        // With anchors and pivot at the lower left corner, the anchored position is that corner
        // itself: 100 plus a size of 400 ends at 500 on both axes.
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition({100, 100});
        rt->setSizeDelta({400, 400});
        target->AddComponent<eng::Image>();
    }
    static eng::World& world() { return eng::World::current(); }
    // Advances n steps of 1/60 s, so 30 frames are half a second.
    static void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world().frame(1.0f / 60.0f);
    }
    // The frame between the two calls lets the press be handled before the release arrives.
    static void tap(Vec2 p) {
        Input::touchDown(0, p);
        frame();
        Input::touchUp(0);
        frame();
    }
    eng::GameObject* canvas = nullptr;
    eng::GameObject* target = nullptr;
};

TEST_F(ListenerTest, AttachingReplacesTheHandlerOnTheOneListener) {
    Strings calls;
    // The handlers hold references to the local list, so no frame may run after the list is gone.
    Extension::AttachUGUIOnClick(target, [&](eng::GameObject* go) { calls.push_back("first " + go->name()); });
    Extension::AttachUGUIOnClick(target, [&](eng::GameObject* go) { calls.push_back("second " + go->name()); });
    Extension::AttachUGUIOnDown(target, [&](eng::GameObject*) { calls.push_back("down"); });
    EXPECT_EQ(target->GetComponents<EventTriggerListener>().size(), 1u);
    tap({300, 300});
    EXPECT_EQ(calls, (Strings{"down", "second target"}));

    // Only the click handler goes. The down handler stays on the same listener, which is why the
    // second tap still records "down".
    Extension::AttachUGUIOnClick(target, nullptr);
    calls.clear();
    tap({300, 300});
    EXPECT_EQ(calls, (Strings{"down"})) << "an empty handler removes it";
}

TEST_F(ListenerTest, AListenerTakesEventsItHasNoHandlerFor) {
    auto* parentCounter = canvas->AddComponent<ClickCounter>();
    tap({300, 300});
    EXPECT_EQ(parentCounter->clicks, 1) << "without a listener the click bubbles up";
    // Attaching a drag handler is enough to put a listener on the target. From then on it also
    // stops clicks from reaching the canvas, so the counter stays at 1.
    Extension::AttachUGUIOnDrag(target, [](eng::GameObject*, eng::ui::PointerEventData&) {});
    tap({300, 300});
    EXPECT_EQ(parentCounter->clicks, 1) << "the listener takes the click and does nothing with it";
}

TEST_F(ListenerTest, DragHandlersGetTheObjectAndTheCurrentPointer) {
    Strings calls;
    std::vector<Vec2> positions;
    auto note = [&](const char* what) {
        // The text pointer is captured by value because the parameter is gone when the handler
        // runs; the two lists are captured by reference so that all three handlers share them.
        return [&, what](eng::GameObject* go, eng::ui::PointerEventData& e) {
            calls.push_back(std::string(what) + " " + go->name());
            positions.push_back(e.position);
        };
    };
    Extension::AttachUGUIOnBeginDrag(target, note("begin"));
    Extension::AttachUGUIOnDrag(target, note("drag"));
    Extension::AttachUGUIOnEndDrag(target, note("end"));
    Input::touchDown(0, {200, 200});
    frame();
    // The first move yields both the begin and the first drag call in one frame, so two moves give
    // three calls before the release adds the end.
    Input::touchMove(0, {260, 200});
    frame();
    Input::touchMove(0, {300, 210});
    frame();
    Input::touchUp(0);
    frame();
    EXPECT_EQ(calls, (Strings{"begin target", "drag target", "drag target", "end target"}));
    // Stops the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[1], (Vec2{260, 200}));
    EXPECT_EQ(positions[2], (Vec2{300, 210}));
}

TEST_F(ListenerTest, HoldToRepeatCallsWhileHeldAndStopsWhenThePointerLeaves) {
    auto* hold = target->AddComponent<OnButtonPressed>();
    Strings calls;
    hold->SetCallBack([&](const std::string& p) { calls.push_back(p); }, "1103");
    Input::touchDown(0, {300, 300});
    // Half a second of holding gives two calls, each with the string registered above. The 30
    // frames after the release add none.
    frame(30);  // 0.5 s held
    Input::touchUp(0);
    frame(30);
    EXPECT_EQ(calls, (Strings{"1103", "1103"}));

    calls.clear();
    Input::touchDown(0, {300, 300});
    // The pointer leaves after 0.1 s, before the first repeat. Coming back for 40 frames, longer
    // than the hold that gave two calls above, still gives nothing, because repeating needs a new
    // press on the object.
    frame(6);
    Input::touchMove(0, {700, 700});  // off the object: exit
    frame(3);
    Input::touchMove(0, {300, 300});  // back without a new press
    frame(40);
    Input::touchUp(0);
    frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ListenerTest, ValueRelayPassesTheSlidersValueToTheCallbackSet) {
    auto* relay = target->AddComponent<ValueChangeEvent>();
    auto* slider = target->AddComponent<eng::Slider>();
    slider->setMinValue(-10.0f);
    slider->setMaxValue(10.0f);
    slider->setOnValueChangedTargets({eng::Ref<eng::GameObject>(target)});
    // The slider finds the relay through an object and a method name instead of a pointer, so
    // renaming the type or the method means changing this string as well.
    slider->setOnValueChangedMethods({"ValueChangeEvent.ChangeEvent"});
    std::vector<int> ints;
    relay->SetCallBackInt([&](int v) { ints.push_back(v); });
    slider->setValue(2.9f);
    slider->setValue(-0.5f);
    // The integer form drops the fraction towards zero: 2.9 gives 2 and -0.5 gives 0, where
    // rounding down would give -1.
    EXPECT_EQ(ints, (std::vector<int>{2, 0}));

    std::vector<float> floats;
    relay->SetCallBackFloat([&](float v) { floats.push_back(v); });
    slider->setValue(1.25f);
    EXPECT_EQ(floats, (std::vector<float>{1.25f}));
    EXPECT_EQ(ints.size(), 2u) << "the float form replaces the integer one";

    // Clearing leaves no callback of either form, so the next value change adds to neither list.
    relay->ClearCallBack();
    slider->setValue(3.0f);
    EXPECT_EQ(floats.size(), 1u);
    EXPECT_EQ(ints.size(), 2u);
}

}  // namespace
