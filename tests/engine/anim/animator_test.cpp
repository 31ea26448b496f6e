/*
 * Checks how an animator plays the states of a controller parsed from JSON and writes their curves
 * onto scene objects. Fixture tests start from a reset world with one small object tree: Play
 * picks a state, then a world frame or a direct Update moves its time and poses the tree. Results
 * are read back from the state info and from the objects themselves. The last test needs no scene;
 * it feeds malformed text to the parser, then runs the registered loader on good and bad bytes.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim.h"
#include "engine/assets/asset_loaders.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "support/log_capture.h"

namespace {

using eng::Animator;
using eng::AnimatorController;

// Curve paths are relative to the animator's object, so an empty path means the page itself. Exit
// leaves out its clip length on purpose, to have it taken from the last key at 0.2. Glow names its
// second state as the default, and Off has no clip, so that layer drives nothing until On is
// played.
const char* kPage = R"({"layers": [
  {"name": "Base", "states": [
    {"name": "Enter", "clip": {"length": 0.5, "curves": [
      {"path": "panel", "property": "scale", "keys": [[0, 0.5], [0.5, 1.0]]},
      {"path": "", "property": "alpha", "keys": [[0, 0], [0.25, 1]]},
      {"path": "panel/badge", "property": "active", "keys": [[0, 0], [0.4, 1]]}]}},
    {"name": "Update", "speed": 2, "clip": {"length": 1, "loop": true, "curves": [
      {"path": "panel", "property": "rotation.z", "keys": [[0, 0], [1, 360]]}]}},
    {"name": "Exit", "clip": {"curves": [
      {"path": "panel", "property": "position.x", "keys": [[0, 0], [0.2, 100]]}]}}]},
  {"name": "Glow", "defaultState": "Off", "states": [
    {"name": "On", "clip": {"length": 1, "curves": [{"path": "panel", "property": "color.a", "keys": [[0, 0.5], [1, 0.5]]}]}},
    {"name": "Off"}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    // The reset comes first because world() hands out the current world: installAnim and the
    // objects must land in the one the test will step.
    void SetUp() override {
        eng::World::reset();
        eng::registerUiComponents();
        eng::registerAnimComponents();
        eng::installAnim(world());
        page = world().createObject("page");
        page->AddComponent<eng::RectTransform>();
        group = page->AddComponent<eng::CanvasGroup>();
        panel = world().createObject("panel", page);
        panel->AddComponent<eng::RectTransform>();
        image = panel->AddComponent<eng::Image>();
        badge = world().createObject("badge", panel);
        // Starts inactive, so that only the "active" curve of Enter can switch it on.
        badge->SetActive(false);
        controller = AnimatorController::parse(kPage, "page.controller.json");
        // A fatal failure here makes gtest skip the test body, so the tests may use animator
        // without checking it.
        ASSERT_TRUE(controller);
        animator = page->AddComponent<Animator>();
        animator->setController(controller);
    }
    static eng::World& world() { return eng::World::current(); }
    static void frame(float dt = 0.1f) { eng::World::current().frame(dt); }

    eng::GameObject* page = nullptr;
    eng::GameObject* panel = nullptr;
    eng::GameObject* badge = nullptr;
    eng::CanvasGroup* group = nullptr;
    eng::Image* image = nullptr;
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

// No frame runs in this test: every state change has to show in the state info straight after
// Play.
TEST_F(AnimatorTest, PlayIsVisibleToTheNextQuery) {
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Enter"));  // the default state
    animator->Play("Exit", 0, 0.5f);
    info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Exit"));
    EXPECT_TRUE(info.IsName("Base.Exit"));
    EXPECT_FALSE(info.IsName("Enter"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 0.2f);  // from its last key

    // Without a time a current state keeps its time; another starts at 0.
    animator->Play("Exit");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    animator->Play("Update", -1);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // The reported length is the clip length divided by the state's speed: 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.5f);  // speed 2
    // Layer -1 finds the layer with the state.
    animator->Play("On");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("On"));

    testing_support::LogCapture log;
    // An unknown state and a layer out of range each log one line and leave the playing state
    // alone, which is why layer 0 is still in Update below.
    animator->Play("Nope", 0, 0);
    animator->Play("Enter", 5, 0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Update"));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AnimatorTest, TimeAdvancesWithSpeedsAndPosesTheObjects) {
    animator->Play("Enter", 0, 0);
    frame(0.1f);
    // 0.1 s of a 0.5 s clip is 0.2. The scale follows as 0.5 + 0.2 * 0.5 = 0.6, and alpha, whose
    // last key is at 0.25 s, as 0.1 / 0.25 = 0.4.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    EXPECT_NEAR(panel->transform()->localScale().x, 0.6f, 1e-5f);
    EXPECT_NEAR(group->alpha, 0.4f, 1e-5f);  // "alpha" on an object with a group drives the group
    EXPECT_FALSE(badge->activeSelf());
    animator->speed = 2.0f;
    frame(0.1f);
    // The animator's speed applies from the next frame on: 0.1 s at speed 2 adds 0.2 s, giving
    // clip time 0.3 and 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
    EXPECT_FALSE(badge->activeSelf());  // clip time 0.3, the key turns it on at 0.4
    // Adds another 0.4 s of clip time, 0.7 in all, which is past both the key at 0.4 and the
    // clip's end: 0.7 / 0.5 = 1.4.
    frame(0.2f);
    EXPECT_TRUE(badge->activeSelf());
    // Past the end: the time keeps growing, the pose holds the end.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.4f, 1e-5f);
    EXPECT_NEAR(panel->transform()->localScale().x, 1.0f, 1e-5f);

    // A looping state at double speed wraps around.
    animator->speed = 1.0f;
    // The explicit time 0 restarts the state, so the sums below start from zero.
    animator->Play("Update", 0, 0);
    frame(0.3f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-5f);
    frame(0.3f);
    // Two frames of 0.3 s at state speed 2 make 1.2 s of a 1 s clip; the pose uses the remainder,
    // 0.2 * 360 = 72 degrees.
    EXPECT_NEAR(panel->transform()->localEulerAngles().z, 72.0f, 1e-2f);  // 1.2 passes

    // The second layer's colour alpha reaches the image.
    animator->Play("On", 1, 0);
    frame(0.1f);
    // Both keys of On hold 0.5, so the value does not depend on how far the frame moved the layer.
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
}

TEST_F(AnimatorTest, ManualUpdateRebindAndDisabled) {
    animator->setEnabled(false);
    // Play still selects the state and time while the animator is disabled; only the advance by
    // frames stops.
    animator->Play("Exit", 0, 1.0f);
    frame(0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);  // a disabled animator waits
    animator->Update(0.1f);
    // Update called by hand ignores the disabled flag. Exit lasts 0.2 s, so 0.1 s adds 0.5 to the
    // 1.0 it started from, and the position stays at its last key.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, 100.0f);

    // Objects made after the first pose are found after a rebind; the layers restart.
    animator->setEnabled(true);
    // Layer 0 was in Exit at 1.5, so finding Enter at 0 shows that Rebind drops the played state
    // and goes back to the defaults.
    animator->Rebind();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Enter"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Off"));
}

TEST_F(AnimatorTest, WithoutStatesItCountsAsNoAnimator) {
    // usableOn returns the animator only when it has states to play; a component without them
    // gives null, as if it were not there.
    EXPECT_EQ(Animator::usableOn(page), animator);
    auto* other = world().createObject("other");
    auto* bare = other->AddComponent<Animator>();
    EXPECT_FALSE(bare->hasStates());
    EXPECT_EQ(Animator::usableOn(other), nullptr);
    // With no controller set, Play and Update must do nothing and the state info comes back marked
    // invalid, matching no name.
    bare->Play("Enter", 0, 0);
    bare->Update(0.1f);
    EXPECT_FALSE(bare->GetCurrentAnimatorStateInfo(0).valid);
    EXPECT_FALSE(bare->GetCurrentAnimatorStateInfo(0).IsName("Enter"));
    // A layer alone is not enough: without states in it the animator still counts as unusable.
    bare->setController(AnimatorController::parse(R"({"layers": [{"name": "Base"}]})", "empty"));
    EXPECT_FALSE(bare->hasStates());
    EXPECT_EQ(Animator::usableOn(other), nullptr);
}

TEST_F(AnimatorTest, InstantiateSharesTheControllerAndPlaysOnTheCopy) {
    animator->speed = 0.5f;
    eng::GameObject* copy = eng::GameObject::Instantiate(page);
    auto* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // Compares pointers: the copy refers to the same controller object, while speed is a value of
    // its own and playback is separate.
    EXPECT_EQ(a->controller(), controller);
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
    a->Play("Exit", 0, 1.0f);
    // A zero step applies the pose without moving the time, so the copy's panel sits at the last
    // key's 100 while the original's stays at 0.
    a->Update(0.0f);
    EXPECT_FLOAT_EQ(copy->FindChild("panel")->transform()->localPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, 0.0f);
}

TEST(ControllerFile, MalformedFilesAreRefusedWithALogLine) {
    // One fault per entry, in order: not JSON, no layers, a nameless state, a repeated name, an
    // unknown property, a negative length, a key without a value, an empty key list, a default
    // state that does not exist, and a speed that is not a number.
    const char* cases[] = {
        "not json",
        R"({"states": []})",
        R"({"layers": [{"states": [{"speed": 1}]}]})",
        R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
        R"({"layers": [{"states": [{"name": "A", "clip": {"curves": [{"property": "wobble", "keys": [[0, 1]]}]}}]}]})",
        R"({"layers": [{"states": [{"name": "A", "clip": {"length": -1}}]}]})",
        R"({"layers": [{"states": [{"name": "A", "clip": {"curves": [{"property": "scale", "keys": [[0]]}]}}]}]})",
        R"({"layers": [{"states": [{"name": "A", "clip": {"curves": [{"property": "scale", "keys": []}]}}]}]})",
        R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})",
        R"({"layers": [{"states": [{"name": "A", "speed": "fast"}]}]})",
    };
    for (const char* text : cases) {
        // Captured anew for each text, so the count of one line belongs to that text alone.
        testing_support::LogCapture log;
        EXPECT_EQ(AnimatorController::parse(text, "bad.controller.json"), nullptr) << text;
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_NE(log.lines()[0].find("bad.controller.json"), std::string::npos);
    }

    eng::registerAnimAssetLoaders();
    const eng::AssetLoader* loader = eng::AssetLoaders::find("ugui_home.controller.json");
    ASSERT_NE(loader, nullptr);
    std::string good = kPage;
    // The loader gets the bytes and the asset name without its suffix; the log check at the end
    // expects the full file name all the same.
    auto assets = (*loader)({good.begin(), good.end()}, "ugui_home", {});
    ASSERT_EQ(assets.size(), 1u);
    auto* ctl = dynamic_cast<AnimatorController*>(assets[0].object.get());
    ASSERT_NE(ctl, nullptr);
    ASSERT_EQ(ctl->layers.size(), 2u);
    // An index into the layer's states: "Off" is the second one, hence 1.
    EXPECT_EQ(ctl->layers[1].defaultState, 1);
    EXPECT_EQ(ctl->layers[0].states[2].clip->length, 0.2f);
    // Valid JSON but without layers, so the refusal comes from the content check and yields an
    // empty asset list.
    std::string bad = "{}";
    testing_support::LogCapture log;
    EXPECT_TRUE((*loader)({bad.begin(), bad.end()}, "broken", {}).empty());
    EXPECT_TRUE(log.contains("broken.controller.json"));
}

}  // namespace
