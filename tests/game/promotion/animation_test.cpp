// The promotion library's scale tween with its completion handlers named by text, the pop-in and the list
// item behaviours of its templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "game/promotion/PromletAnimation.h"
#include "game/promotion/PromotionComponents.h"
#include "support/log_capture.h"

namespace {

using promletsdk::PopupAnimation;
using promletsdk::PromletTween;
using promletsdk::ScrollItemAnimation;

// Runs scale tweens one frame at a time in a fresh world and checks the scale, the button state
// and the handler calls after chosen frames. PromletTween::ScaleTo only asks for a change; later
// frames move the object's local scale, and at the end the method named by text is called on a
// component of that object. The handlers of PopupAnimation and ScrollItemAnimation finish by
// switching buttons on, so the tests build their buttons switched off and read the flag as proof
// that a handler ran to its end.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is reached through a static accessor, so it is reset before and after each
        // test; leftover objects would otherwise be updated by the next test's frames.
        eng::World::reset();
        eng::registerUiComponents();
        RegisterPromotionComponents();
    }
    void TearDown() override { eng::World::reset(); }

    static void Frame(float dt) { eng::World::current().frame(dt); }

    // An object whose button is off until its animation ends.
    static eng::Button* Item(const std::string& name, eng::GameObject* parent = nullptr) {
        auto* button = eng::GameObject::Create(name, parent)->AddComponent<eng::Button>();
        button->setEnabled(false);
        return button;
    }

    static void ExpectScale(const eng::GameObject* o, eng::Vec3 s, const std::string& when) {
        eng::Vec3 v = o->transform()->localScale();
        EXPECT_NEAR(v.x, s.x, 1e-5f) << when;
        EXPECT_NEAR(v.y, s.y, 1e-5f) << when;
        EXPECT_NEAR(v.z, s.z, 1e-5f) << when;
    }
};

TEST_F(AnimationTest, PopInGrowsSquashesAndSettlesThenTheButtonTakesClicks) {
    eng::Button* button = Item("card");
    eng::GameObject* card = button->gameObject();
    card->AddComponent<PopupAnimation>();
    card->transform()->setLocalScale({0, 0, 0});
    const eng::Vec3 full{2, 4, 1};
    Frame(0.0f);
    // How a template starts it: grow, then the handler named by text takes over.
    PromletTween::ScaleTo(card, full, 0.2f, "oncompleteScaleMax", full);

    // 0.1 s frames for the grow, 0.05 s frames for each 0.1 s step of the bounce.
    struct Step {
        const char* when;
        float dt;
        eng::Vec3 scale;
        bool buttonOn;
    };
    // The target is {2, 4, 1}, so half of the 0.2 s grow gives {1, 2, 0.5}. The bounce then goes
    // to 0.9 of the target, {1.8, 3.6, 0.9}, and back, passing {1.9, 3.8, 0.95} both ways. The
    // button stays off until the last step, 0.4 s after the start.
    const Step steps[] = {
        {"growing", 0.1f, {1, 2, 0.5f}, false},
        {"grown", 0.1f, full, false},
        {"squashing", 0.05f, {1.9f, 3.8f, 0.95f}, false},
        {"squashed to 0.9", 0.05f, {1.8f, 3.6f, 0.9f}, false},
        {"settling", 0.05f, {1.9f, 3.8f, 0.95f}, false},
        {"settled", 0.05f, full, true},
    };
    for (const Step& step : steps) {
        Frame(step.dt);
        ExpectScale(card, step.scale, step.when);
        EXPECT_EQ(button->enabled(), step.buttonOn) << step.when;
    }
    EXPECT_FALSE(card->GetComponent<PromletTween>()->IsRunning());
    // Compared without the tolerance of ExpectScale, so a small rounding remainder left by the
    // steps would fail here.
    EXPECT_EQ(card->transform()->localScale(), full) << "the end is exact";
    for (int i = 0; i < 5; ++i)
        Frame(0.05f);
    EXPECT_EQ(card->transform()->localScale(), full) << "nothing runs on";
}

TEST_F(AnimationTest, ANewTweenReplacesTheRunningOneAndItsHandler) {
    eng::Button* button = Item("card");
    eng::GameObject* card = button->gameObject();
    card->AddComponent<PopupAnimation>();
    Frame(0.0f);
    // Calling the handler directly starts the bounce without a grow before it.
    card->GetComponent<PopupAnimation>()->oncompleteScaleMax({1, 1, 1});
    Frame(0.05f);
    PromletTween::ScaleTo(card, {3, 3, 3}, 0.1f);  // no handler
    // Ten frames make 0.5 s, longer than the new 0.1 s tween and the 0.2 s bounce together, so a
    // bounce that survived would have switched the button on by now.
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    ExpectScale(card, {3, 3, 3}, "the second tween's end");
    EXPECT_FALSE(button->enabled()) << "the replaced bounce never finished";
    // A second tween on the same object must not add a second component, or both would write the
    // same scale.
    EXPECT_EQ(card->GetComponents<PromletTween>().size(), 1u);
}

TEST_F(AnimationTest, ZeroTimeEndsOnTheNextFrameAndAnUnknownHandlerIsLogged) {
    eng::GameObject* o = eng::GameObject::Create("o");
    Frame(0.0f);
    // The capture starts before ScaleTo, so the message is caught whether it is logged at the
    // start or at the end of the tween.
    testing_support::LogCapture log;
    PromletTween::ScaleTo(o, {5, 5, 5}, 0.0f, "noSuchHandler");
    EXPECT_EQ(o->transform()->localScale(), (eng::Vec3{1, 1, 1})) << "nothing moves before a frame";
    Frame(0.016f);
    EXPECT_EQ(o->transform()->localScale(), (eng::Vec3{5, 5, 5}));
    EXPECT_TRUE(log.contains("noSuchHandler"));
    EXPECT_EQ(PromletTween::ScaleTo(nullptr, {1, 1, 1}, 0.1f), nullptr);
}

TEST_F(AnimationTest, ATweenAskedForDuringUpdatesStepsFromTheNextFrame) {
    struct Starter : eng::Component {
        eng::GameObject* target = nullptr;
        void Update() override {
            if (target) PromletTween::ScaleTo(target, {2, 2, 2}, 0.1f);
            // Clearing the target makes this a single request; otherwise every update would
            // restart the tween.
            target = nullptr;
        }
    };
    auto* starter = eng::GameObject::Create("starter")->AddComponent<Starter>();
    eng::GameObject* o = eng::GameObject::Create("o");
    PromletTween::ScaleTo(o, {1, 1, 1}, 0.0f);  // the tween updates after its starter
    Frame(0.05f);
    starter->target = o;
    Frame(0.05f);
    // Had the new tween already stepped in the frame that asked for it, the scale would read 1.5
    // here.
    ExpectScale(o, {1, 1, 1}, "asked for in this frame");
    Frame(0.05f);
    // One 0.05 s frame is half of 0.1 s, so the scale is halfway from 1 to 2.
    ExpectScale(o, {1.5f, 1.5f, 1.5f}, "one step");
}

TEST_F(AnimationTest, TheLastListItemEnablesEveryButtonOfItsList) {
    eng::GameObject* list = eng::GameObject::Create("list");
    eng::Button* first = Item("first", list);
    eng::Button* hidden = Item("hidden", list);
    // The inactive item checks that the handler also reaches siblings that are not shown.
    hidden->gameObject()->SetActive(false);
    eng::GameObject* plain = eng::GameObject::Create("plain", list);  // no button
    eng::Button* nested = Item("nested", first->gameObject());
    eng::Button* last = Item("last", list);
    last->gameObject()->AddComponent<ScrollItemAnimation>();
    first->gameObject()->AddComponent<ScrollItemAnimation>()->oncomplete(false);
    EXPECT_FALSE(first->enabled() || hidden->enabled() || last->enabled()) << "not the last item";

    Frame(0.0f);
    // The item's own tween sends its flag to the handler of that name.
    PromletTween::ScaleTo(last->gameObject(), {1, 1, 1}, 0.1f, "oncomplete", true);
    // This one frame covers the whole 0.1 s, so the handler runs within it. The scale goes from 1
    // to 1; the tween serves only to deliver the flag.
    Frame(0.1f);
    EXPECT_TRUE(first->enabled());
    EXPECT_TRUE(hidden->enabled());
    EXPECT_TRUE(last->enabled());
    EXPECT_FALSE(nested->enabled()) << "only the list's own items";
    EXPECT_EQ(plain->GetComponent<eng::Button>(), nullptr);

    // An item without a list has no siblings to enable.
    auto* loose = Item("loose");
    loose->gameObject()->AddComponent<ScrollItemAnimation>()->oncomplete(true);
    EXPECT_FALSE(loose->enabled());
}

TEST_F(AnimationTest, TemplatesKeepTheBehaviours) {
    eng::GameObject* source = eng::GameObject::Create("item");
    source->AddComponent<PopupAnimation>();
    source->AddComponent<ScrollItemAnimation>();
    // The copy must carry both components itself, since handlers are looked up by name on the
    // object being scaled.
    eng::GameObject* copy = eng::GameObject::Instantiate(source);
    EXPECT_TRUE(copy->GetComponent<PopupAnimation>());
    EXPECT_TRUE(copy->GetComponent<ScrollItemAnimation>());
}

}  // namespace
