/*
 * Drives the toolkit's tween components with world frames of chosen length and checks the values
 * they leave on transforms, text and canvas groups. A test adds a component, sets its public
 * fields and calls Frame, which passes the time step to the current world. Settings used at the
 * start of a component must be in place before its first frame, and some tests run a frame of zero
 * length to get that start out of the way. Most results are worked out from simple fractions of
 * the duration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/toolkit/AutoLerp.h"
#include "game/toolkit/AutoMove.h"
#include "game/toolkit/AutoRotate.h"
#include "game/toolkit/AutoScale.h"
#include "game/toolkit/AutoScrollScreen.h"
#include "game/toolkit/AutoTextAlphaChange.h"
#include "game/toolkit/CanvasGroupAutoRayCast.h"
#include "game/toolkit/ToolkitTweenComponents.h"

namespace {

void Frame(float dt) {
    eng::World::current().frame(dt);
}

float ScaleX(const eng::Component* c) {
    return c->transform()->localScale().x;
}

TEST(AutoScale, GrowsToTheTargetAndCallsBackOnce) {
    auto* scale = eng::GameObject::Create("icon")->AddComponent<AutoScale>();
    Frame(0.0f);  // the object starts
    int calls = 0;
    // The scale runs from its current 1 to 2, so half of the 0.25 s gives 1 + 0.5 = 1.5 on all
    // three axes.
    scale->BeginScale(0.25f, 2.0f, [&] { ++calls; });
    Frame(0.125f);
    EXPECT_FLOAT_EQ(ScaleX(scale), 1.5f);
    EXPECT_EQ(scale->transform()->localScale(), (eng::Vec3{1.5f, 1.5f, 1.5f}));
    Frame(0.125f);
    EXPECT_FLOAT_EQ(ScaleX(scale), 2.0f);
    EXPECT_EQ(calls, 1);
    // A finished tween must neither move nor call back on later frames.
    Frame(0.125f);
    EXPECT_FLOAT_EQ(ScaleX(scale), 2.0f);
    EXPECT_EQ(calls, 1);

    scale->BeginScale(0.25f, 1.0f);  // the short form keeps the callback
    Frame(0.25f);
    EXPECT_FLOAT_EQ(ScaleX(scale), 1.0f);
    EXPECT_EQ(calls, 2);
}

TEST(AutoScale, PausingSnapsTheScaleWithoutTheCallback) {
    auto* scale = eng::GameObject::Create("icon")->AddComponent<AutoScale>();
    Frame(0.0f);
    bool called = false;
    scale->BeginScale(0.2f, 1.2f, [&] { called = true; });
    Frame(0.05f);
    Frame(0.05f);
    EXPECT_NEAR(ScaleX(scale), 1.1f, 1e-5f);
    // Replaces the half-way 1.1 at once and ends the tween. The 0.25 s that follow exceed the 0.1
    // s left, so a tween that was still running would reach 1.2 and call back.
    scale->PausuAt(1.0f);
    EXPECT_FLOAT_EQ(ScaleX(scale), 1.0f);
    for (int i = 0; i < 5; ++i)
        Frame(0.05f);
    EXPECT_FLOAT_EQ(ScaleX(scale), 1.0f);
    EXPECT_FALSE(called);
}

TEST(AutoScale, ATweenAskedForBeforeTheFirstFrameStillRuns) {
    auto* scale = eng::GameObject::Create("icon")->AddComponent<AutoScale>();
    // No frame has run, so the component has not started yet. The request must survive the start,
    // and the first 0.125 s must count, or two frames would not reach 3.
    scale->BeginScale(0.25f, 3.0f);
    Frame(0.125f);
    Frame(0.125f);
    EXPECT_FLOAT_EQ(ScaleX(scale), 3.0f);
}

// Makes a mover that goes from x 0 to 100 in one second, so a frame of 0.25 s covers 25. It begins
// by itself on the first frame, which lets a test change further fields after this returns.
AutoMove* Mover(AutoMove::MoveType type, float delay = 0.0f) {
    auto* move = eng::GameObject::Create("mover")->AddComponent<AutoMove>();
    move->moveType = type;
    move->autoStart = true;
    move->beginPos = {0, 0, 0};
    move->endPos = {100, 0, 0};
    move->duration = 1.0f;
    move->delay = delay;
    return move;
}

float X(const AutoMove* m) {
    return m->transform()->localPosition().x;
}

TEST(AutoMove, OnceWaitsOutTheDelayThenStopsAtTheEnd) {
    AutoMove* move = Mover(AutoMove::Once, 0.5f);
    move->transform()->setLocalPosition({9, 9, 9});
    Frame(0.25f);
    Frame(0.25f);  // the frame that ends the delay does not move either
    // During the delay the object stays where it was put; beginPos is not applied early.
    EXPECT_EQ(move->transform()->localPosition(), (eng::Vec3{9, 9, 9}));
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        Frame(0.25f);
        xs.push_back(X(move));
    }
    EXPECT_EQ(xs, (std::vector<float>{25, 50, 75, 100, 100, 100}));
    EXPECT_FALSE(move->IsRunning);

    // The delay of 0.5 s is waited out again with x still at 100. The first moving frame then
    // starts from half-way and gives 50 + 25 = 75.
    move->Play(0.5f);  // again from half-way, after the delay
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(X(move), 100);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(X(move), 75);
}

TEST(AutoMove, LoopStartsOverOneFrameIntoTheNewRun) {
    AutoMove* move = Mover(AutoMove::Loop, 5.0f);  // no delay when looping
    for (int i = 0; i < 4; ++i)
        Frame(0.25f);
    EXPECT_FLOAT_EQ(X(move), 100);
    // The new run begins at 0 and already uses this frame's 0.25 s, so x goes from 100 straight to
    // 25 and is never seen at 0.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(X(move), 25);
    move->Pause();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(X(move), 25);
    move->Resume();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(X(move), 50);
}

TEST(AutoMove, PingPongRetracesTheEasedPathInWorldSpace) {
    eng::GameObject* parent = eng::GameObject::Create("parent");
    // The offset tells world from local space: if the mover wrote its path as a local position,
    // the world x would start from 1000.
    parent->transform()->setLocalPosition({1000, 0, 0});
    AutoMove* move = Mover(AutoMove::PingPong);
    move->gameObject()->SetParent(parent, false);
    move->spaceType = AutoMove::World;
    move->curve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        Frame(0.25f);
        xs.push_back(move->transform()->position().x);
    }
    EXPECT_LT(xs[0], 25.0f) << "eased in";
    EXPECT_FLOAT_EQ(xs[1], 50.0f);
    EXPECT_FLOAT_EQ(xs[3], 100.0f) << "the turn at the end holds the end point";
    // After the turn, the fifth and seventh frames stand at 0.75 and 0.25 of the path, the same
    // curve inputs as the third and first.
    EXPECT_NEAR(xs[4], xs[2], 1e-4f);
    EXPECT_NEAR(xs[6], xs[0], 1e-4f);
    EXPECT_TRUE(move->IsRunning);
}

TEST(AutoLerp, BackwardRunFromARateFallsToTheBegin) {
    auto* lerp = eng::GameObject::Create("lerp")->AddComponent<AutoLerp>();
    lerp->BeginValue = 0.0f;
    lerp->EndValue = 10.0f;
    lerp->CostTime = 1.0f;
    Frame(0.0f);
    std::vector<float> values;
    std::vector<bool> finished;
    lerp->SetUpdateEvent([&](float v) { values.push_back(v); });
    lerp->SetFinishEvent([&](bool forward) { finished.push_back(forward); });
    // In a backward run the rate counts from the end: 0.3 already done leaves 10 x (1 - 0.3) = 7,
    // and a step of 0.1 s takes that to 6. The bounds accept either as the first value. Counted
    // from the begin, it could not exceed 3.
    lerp->Play(0.3f, false);
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    ASSERT_GE(values.size(), 2u);
    EXPECT_GT(values.front(), 5.5f);
    EXPECT_LE(values.front(), 7.0f);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LT(values[i], values[i - 1]);
    EXPECT_FLOAT_EQ(values.back(), 0.0f);
    // The finish event carries the direction of the run and comes once, although the frames go on
    // well past the end.
    EXPECT_EQ(finished, (std::vector<bool>{false}));
    EXPECT_FALSE(lerp->isUpdate);

    values.clear();
    lerp->SetCostTime(0.5f);
    lerp->Play(0.0f, true);
    // Half of the new 0.5 s gives 5, the paused frame reports nothing, and the frame after Resume
    // gives 10.
    Frame(0.25f);
    lerp->Pause();
    Frame(0.25f);
    lerp->Resume();
    Frame(0.25f);
    EXPECT_EQ(values, (std::vector<float>{5.0f, 10.0f}));
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
}

TEST(AutoRotate, TurnsAboutItsOwnOrTheWorldAxis) {
    auto* own = eng::GameObject::Create("own")->AddComponent<AutoRotate>();
    auto* world = eng::GameObject::Create("world")->AddComponent<AutoRotate>();
    auto* back = eng::GameObject::Create("back")->AddComponent<AutoRotate>();
    // A quarter turn about y lays the object's own z axis along the world's x axis. Without this
    // tilt, turning about either z axis would give the same result.
    eng::Quat tilt = eng::Quat::Euler(0, 90, 0);
    for (AutoRotate* r : {own, world}) {
        r->rotateType = AutoRotate::RotateZ;
        r->rotateSpeed = 90.0f;
        r->IsWorldSpace = r == world;
        r->transform()->setLocalRotation(tilt);
    }
    back->rotateType = AutoRotate::RotateZ;
    back->rotateSpeed = 90.0f;
    back->IsForward = false;
    Frame(0.5f);

    auto same = [](eng::Quat a, eng::Quat b) {
        // Compares what the rotations do to a vector, because q and -q are the same rotation with
        // different components.
        eng::Vec3 pa = a * eng::Vec3{1, 2, 3}, pb = b * eng::Vec3{1, 2, 3};
        return (pa - pb).magnitude() < 1e-4f;
    };
    eng::Quat turn = eng::Quat::AngleAxis(45, {0, 0, 1});
    // At 90 degrees a second, 0.5 s gives 45 degrees. Multiplying on the right turns about the
    // object's own axis, on the left about the world's.
    EXPECT_TRUE(same(own->transform()->rotation(), tilt * turn));
    EXPECT_TRUE(same(world->transform()->rotation(), turn * tilt));
    EXPECT_FALSE(same(own->transform()->rotation(), world->transform()->rotation()));
    EXPECT_TRUE(same(back->transform()->rotation(), eng::Quat::AngleAxis(-45, {0, 0, 1})));
}

TEST(AutoTextAlphaChange, SwingsTheTextAlphaBackAndForth) {
    eng::GameObject* obj = eng::GameObject::Create("hint");
    auto* text = obj->AddComponent<eng::Text>();
    text->setColor({0.2f, 0.4f, 0.6f, 0.3f});
    auto* blink = obj->AddComponent<AutoTextAlphaChange>();
    blink->Begin = 1.0f;
    blink->End = 0.0f;
    blink->time = 1.0f;
    Frame(0.0f);
    // The start replaces the text's own alpha of 0.3 with Begin, even in a frame of zero length.
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    EXPECT_FLOAT_EQ(text->color().r, 0.2f) << "only the alpha changes";
    Frame(0.25f);
    EXPECT_FLOAT_EQ(text->color().a, 0.75f);
    Frame(0.75f);
    EXPECT_FLOAT_EQ(text->color().a, 0.0f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(text->color().a, 0.5f) << "on the way back";
    blink->Pause();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(text->color().a, 0.5f);
    // Reset restores Begin at once, lifts the pause and heads for End again, although the alpha
    // was rising when it was paused.
    blink->Reset();
    EXPECT_FLOAT_EQ(text->color().a, 1.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(text->color().a, 0.75f);
}

TEST(CanvasGroupAutoRayCast, BlocksInputOnlyInsideTheAlphaBand) {
    eng::GameObject* obj = eng::GameObject::Create("panel");
    auto* group = obj->AddComponent<eng::CanvasGroup>();
    auto* ray = obj->AddComponent<CanvasGroupAutoRayCast>();
    ray->Begin = 0.9f;
    ray->End = 1.0f;
    // The lower limit itself counts as inside, and 0.92 after 0.3 checks that blocking comes back
    // on. No value lies above End, so the expectation needs only the lower limit.
    for (float alpha : {1.0f, 0.95f, 0.9f, 0.89f, 0.3f, 0.92f}) {
        group->alpha = alpha;
        Frame(0.016f);
        EXPECT_EQ(group->blocksRaycasts, alpha >= 0.9f) << alpha;
    }
}

// One layout of the strip. The signed step is given by hand, and since the checks along the axis
// are multiples of it, one test body serves all four layouts.
struct StripCase {
    bool horizontal;
    bool forward;
    float step;  // from one child to the next along the strip's axis
};

// GoogleTest calls this to print the parameter in its messages.
void PrintTo(const StripCase& c, std::ostream* os) {
    *os << (c.horizontal ? "horizontal" : "vertical") << (c.forward ? " forward" : " back");
}

class AutoScrollScreenStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(AutoScrollScreenStrip, WrapsTheHeadBehindTheTail) {
    const StripCase& c = GetParam();
    eng::GameObject* root = eng::GameObject::Create("root");
    std::vector<eng::Transform*> kids;
    for (int i = 0; i < 3; ++i)
        kids.push_back(eng::GameObject::Create("k" + std::to_string(i), root)->transform());
    auto* strip = eng::GameObject::Create("strip")->AddComponent<AutoScrollScreen>();
    strip->Root = root;
    strip->MoveSpeed = 100.0f;
    strip->SingleWidth = 100;
    strip->SingleHeight = 100;
    strip->IsHorizantal = c.horizontal;
    strip->IsForward = c.forward;
    strip->Init();
    auto along = [&](int i) { return c.horizontal ? kids[i]->localPosition().x : kids[i]->localPosition().y; };
    auto across = [&](int i) { return c.horizontal ? kids[i]->localPosition().y : kids[i]->localPosition().x; };
    EXPECT_FLOAT_EQ(along(2), 2 * c.step);
    EXPECT_FLOAT_EQ(strip->boardValue, -c.step);
    // Offsets across the strip and in depth must survive both the scrolling and the wrap.
    kids[0]->setLocalPosition(c.horizontal ? eng::Vec3{0, 5, 7} : eng::Vec3{5, 0, 7});

    // At speed 100 a frame moves the children by 25, a quarter of a step, towards boardValue.
    // Three frames bring the head to -0.75 steps and the fourth brings it to the limit of -1.
    for (int i = 0; i < 3; ++i)
        Frame(0.25f);
    EXPECT_FLOAT_EQ(along(0), -0.75f * c.step);
    EXPECT_EQ(strip->firstChildIndex, 0);
    Frame(0.25f);  // the head reaches its limit
    // By now the tail has moved from 2 steps to 1, so one step behind it is 2 again.
    EXPECT_FLOAT_EQ(along(0), 2 * c.step) << "placed one step behind the tail";
    EXPECT_FLOAT_EQ(along(1), 0.0f);
    EXPECT_FLOAT_EQ(along(2), c.step);
    EXPECT_FLOAT_EQ(across(0), 5.0f);
    EXPECT_FLOAT_EQ(kids[0]->localPosition().z, 7.0f);
    EXPECT_EQ(strip->firstChildIndex, 1);
    EXPECT_EQ(strip->lastChildIndex, 0);

    // A wrap comes every four frames, so the order goes from 1 2 0 to 2 0 1 and then back to 0 1
    // 2.
    for (int i = 0; i < 8; ++i)
        Frame(0.25f);  // two more wraps bring the order round
    EXPECT_EQ(strip->firstChildIndex, 0);
    EXPECT_EQ(strip->lastChildIndex, 2);
    EXPECT_FLOAT_EQ(along(0), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AutoScrollScreenStrip,
                         ::testing::Values(StripCase{true, true, 100}, StripCase{true, false, -100},
                                           StripCase{false, true, -100}, StripCase{false, false, 100}));

TEST(AutoScrollScreen, WithoutAStripNothingMoves) {
    auto* strip = eng::GameObject::Create("strip")->AddComponent<AutoScrollScreen>();
    Frame(0.25f);  // no Init and no root: no crash, nothing to move
    eng::GameObject* root = eng::GameObject::Create("root");
    strip->Root = root;
    strip->Init();
    Frame(0.25f);
    EXPECT_TRUE(strip->childList.empty());
}

TEST(ToolkitTweenComponents, TemplatesKeepTheirEditorValues) {
    eng::registerCoreComponents();
    RegisterToolkitTweenComponents();
    for (const char* name : {"AutoScale", "AutoMove", "AutoLerp", "AutoRotate", "AutoTextAlphaChange",
                             "CanvasGroupAutoRayCast", "AutoScrollScreen"})
        EXPECT_NE(eng::ComponentRegistry::find(name), nullptr) << name;

    eng::GameObject* source = eng::GameObject::Create("banner");
    eng::GameObject* root = eng::GameObject::Create("root", source);
    for (int i = 0; i < 2; ++i)
        eng::GameObject::Create("k" + std::to_string(i), root);
    auto* strip = source->AddComponent<AutoScrollScreen>();
    strip->Root = root;
    strip->SingleWidth = 40;
    strip->BeginPos = {10, 20};
    // Makes the copy lay out its children inside Instantiate, since no frame runs in this test.
    strip->isAutoInit = true;
    auto* spin = source->AddComponent<AutoRotate>();
    spin->rotateType = AutoRotate::RotateY;
    spin->rotateSpeed = 12.5f;

    eng::GameObject* copy = eng::GameObject::Instantiate(source);
    ASSERT_NE(copy, nullptr);
    auto* copiedStrip = copy->GetComponent<AutoScrollScreen>();
    ASSERT_NE(copiedStrip, nullptr);
    // If the reference still led to the source, the copy would lay out the source's children
    // instead of its own.
    EXPECT_EQ(copiedStrip->Root.get(), copy->child(0)) << "the reference points into the copy";
    ASSERT_EQ(copiedStrip->childList.size(), 2u) << "laid out when the copy woke";
    // The second child sits one SingleWidth after BeginPos: 10 + 40 = 50, with y left at 20.
    EXPECT_EQ(copy->child(0)->child(1)->transform()->localPosition(), (eng::Vec3{50, 20, 0}));
    auto* copiedSpin = copy->GetComponent<AutoRotate>();
    ASSERT_NE(copiedSpin, nullptr);
    EXPECT_EQ(copiedSpin->rotateType, AutoRotate::RotateY);
    EXPECT_FLOAT_EQ(copiedSpin->rotateSpeed, 12.5f);
}

}  // namespace
