/*
 * Drives sliders, buttons and toggles through setters and simulated touches, then checks their
 * values, tints and callbacks. Values set from code take effect at once, while touches need a
 * frame to reach the widget. The last test binds slider changes to component methods by name and
 * also calls such methods directly on one component.
 */
#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "ui_fixture.h"

namespace {

using eng::Input;
using eng::RectTransform;
using eng::Slider;
using eng::Vec2;

class Widgets : public uitest::UiFixture {};

TEST_F(Widgets, SliderClampsRoundsAndFollowsThePointer) {
    auto* track = imageBox("slider", nullptr, {100, 100, 400, 40});
    auto* slider = track->AddComponent<Slider>();
    // box() takes screen pixels for children too, so the same numbers lay the area exactly over
    // the track.
    auto* area = box("fill area", track, {100, 100, 400, 40});
    auto* fill = box("fill", area, {100, 100, 10, 40})->GetComponent<RectTransform>();
    // Without a size of its own the fill extends just as far as the anchors the slider moves. At
    // 0.3 of 400 pixels it is 120 wide and ends at x 220.
    fill->setSizeDelta({0, 0});
    slider->fillRect = fill;
    slider->setMinValue(10);
    slider->setMaxValue(20);
    std::vector<float> seen;
    // Added after the range is set, so a change of value caused by the new limits isn't recorded.
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->setValue(25);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    slider->setValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->setWholeNumbers(true);
    slider->setValue(12.6f);
    EXPECT_FLOAT_EQ(slider->value(), 13);
    // (13 - 10) / (20 - 10) = 0.3, taken from the rounded value.
    EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-6f);
    uitest::expectCorners(fill, {100, 100}, {220, 140}, "fill at 0.3");
    EXPECT_EQ(seen, (std::vector<float>{20, 10, 13}));

    // A press a quarter along sets the value there; dragging follows without a threshold.
    slider->setWholeNumbers(false);
    // 100 of the 400 pixels along is a quarter of the range: 10 + 2.5. The move by 2 pixels then
    // adds 2 / 400 * 10 = 0.05.
    Input::touchDown(0, {200, 120});
    frame();
    EXPECT_NEAR(slider->value(), 12.5f, 1e-4f);
    Input::touchMove(0, {202, 120});
    frame();
    EXPECT_NEAR(slider->value(), 12.55f, 1e-4f);
    Input::touchUp(0);
    frame();
    // The listener isn't told, so the last value seen is still that of the drag.
    slider->SetValueWithoutNotify(19);
    EXPECT_FLOAT_EQ(seen.back(), 12.55f);
}

TEST_F(Widgets, ButtonTintsByStateAndClicksOnlyWhenInteractable) {
    auto* go = imageBox("button", nullptr, {0, 0, 200, 100});
    auto* button = go->AddComponent<eng::Button>();
    auto* image = go->GetComponent<eng::Image>();
    // Without a fade the tint takes its final colour at once and can be compared exactly.
    button->colors.fadeDuration = 0.0f;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    frame();
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    Input::touchDown(0, {50, 50});
    frame();
    EXPECT_EQ(button->currentSelectionState(), eng::Selectable::SelectionState::Pressed);
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    Input::touchUp(0);
    frame();
    EXPECT_EQ(clicks, 1);
    button->setInteractable(false);
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ToggleFlipsOnClick) {
    auto* go = imageBox("toggle", nullptr, {0, 0, 100, 100});
    auto* toggle = go->AddComponent<eng::Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    tap({50, 50});
    tap({50, 50});
    // The first tap reports false, so a new toggle starts switched on.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// A component whose method a document binds to a slider.
class Relay : public eng::Component {
public:
    float got = -1;
};

TEST_F(Widgets, DocumentBoundCallsRunByName) {
    eng::ComponentRegistry::add<Relay>("Relay");
    // The type name and method name given here form the bound string "Relay.Take"; the argument
    // types are part of the match as well.
    eng::PersistentCalls::add<float>("Relay", "Take",
                                     [](eng::Component& c, float v) { static_cast<Relay&>(c).got = v; });
    auto* target = world().createObject("target");
    auto* relay = target->AddComponent<Relay>();
    auto* slider = imageBox("slider", nullptr, {0, 0, 100, 10})->AddComponent<Slider>();
    // The two lists run in parallel: target i is called with method i. The same object appears
    // twice, once with a method that exists and once with one that doesn't.
    slider->setOnValueChangedTargets({eng::Ref<eng::GameObject>(target), eng::Ref<eng::GameObject>(target)});
    slider->setOnValueChangedMethods({"Relay.Take", "Relay.Missing"});
    testing_support::LogCapture log;
    slider->setValue(0.75f);
    EXPECT_FLOAT_EQ(relay->got, 0.75f);
    EXPECT_TRUE(log.contains("Relay.Missing"));

    // Offered to one component by method name alone: only its own type's call with those arguments runs.
    testing_support::LogCapture quiet;
    EXPECT_TRUE(eng::PersistentCalls::invokeOn<float>(*relay, "Take", 0.25f));
    EXPECT_FLOAT_EQ(relay->got, 0.25f);
    EXPECT_FALSE(eng::PersistentCalls::invokeOn<float>(*relay, "Missing", 0.5f));
    EXPECT_FALSE(eng::PersistentCalls::invokeOn<>(*relay, "Take")) << "other argument types";
    EXPECT_FALSE(eng::PersistentCalls::invokeOn<float>(*slider, "Take", 0.5f)) << "another component's type";
    EXPECT_FLOAT_EQ(relay->got, 0.25f);
    // The direct call reports a miss through its return value and logs nothing, unlike the bound
    // call above.
    EXPECT_TRUE(quiet.lines().empty());
}

}  // namespace
