/*
 * Exercises a graph of timed animation steps on real scene objects. A node holds steps that run
 * side by side; the container ticks the nodes in its running list, and when a node is done it
 * calls back and hands over to its next nodes within the same tick. Begin has to come before Run,
 * and the steps tested on their own show what each does with and without a Reset. Ticks given to
 * the container are 0.125 or 0.25 s, which floats hold exactly, so progress and tick counts can be
 * checked without rounding drift.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "game/toolkit/CurveMono.h"
#include "game/toolkit/QueueAniManager.h"
#include "game/toolkit/QueueMovementActive.h"
#include "game/toolkit/QueueMovementAlpha.h"
#include "game/toolkit/QueueMovementContainer.h"
#include "game/toolkit/QueueMovementItem.h"
#include "game/toolkit/QueueMovementLine.h"
#include "game/toolkit/QueueMovementPos.h"
#include "game/toolkit/QueueMovementRotate.h"
#include "game/toolkit/QueueMovementScale.h"
#include "game/toolkit/QueueMovementTimer.h"
#include "game/toolkit/QueueMovementWait.h"

namespace {

using Item = std::shared_ptr<QueueMovementItem>;

// All three axes get the same factor, which lets ScaleOf read x alone.
eng::Vec3 Uniform(float s) {
    return {s, s, s};
}

// Builds a step that scales evenly over the given time. The step is shared with the node it is
// added to, while the object remains the world's.
std::shared_ptr<QueueMovementScale> Scale(eng::GameObject* obj, float from, float to, float time, bool loop = false) {
    return std::make_shared<QueueMovementScale>(obj, Uniform(from), Uniform(to), time, loop);
}

float ScaleOf(eng::GameObject* obj) {
    return obj->transform()->localScale().x;
}

// Ticks the runner until it finishes (at most `limit` ticks) and returns the tick on which it did.
int RunUntilFinished(QueueMovementContainer& runner, float dt, int limit = 100) {
    for (int tick = 1; tick <= limit; ++tick) {
        runner.Run(dt);
        if (runner.mIsFinish) return tick;
    }
    // The limit was reached without a finish. The looping test expects this value, and elsewhere
    // it makes the tick count comparison fail.
    return -1;
}

TEST(QueueGraph, ANextNodeStartsOnTheTickItsPredecessorFinishes) {
    // The reward fly in short: grow, then move while shrinking.
    eng::GameObject* icon = eng::GameObject::Create("icon");
    Item grow = std::make_shared<QueueMovementItem>();
    grow->AddEvent(Scale(icon, 0.0f, 2.5f, 0.25f));
    Item fly = grow->AddNext();
    // AddEvent hands the step back, so a callback can be attached to it after it joined the node.
    auto move = fly->AddEvent(
        std::make_shared<QueueMovementPos>(icon, false, eng::Vec3{0, 0, 0}, eng::Vec3{0.75f, 0, 0}, 0.75f, false));
    fly->AddEvent(Scale(icon, 2.5f, 1.0f, 0.75f));
    std::vector<std::string> order;
    grow->SetFinishCallBack([&] { order.push_back("grow"); });
    fly->SetFinishCallBack([&] { order.push_back("fly"); });
    move->SetFinishCallBack([&] { order.push_back("move"); });
    int starts = 0, finishes = 0;
    // The container takes the root node and a callback that runs on each Begin.
    QueueMovementContainer runner(grow, [&] { ++starts; });
    runner.SetFinishCallBack([&] { ++finishes; });

    runner.Begin();
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(ScaleOf(icon), 0.0f) << "the reset applies the earliest node's begin value";
    runner.Run(0.125f);
    // Half of the 0.25 s has passed, so the scale is half of 2.5.
    EXPECT_FLOAT_EQ(ScaleOf(icon), 1.25f);
    runner.Run(0.125f);
    // The grow finished at 2.5 and the fly ran its first 0.125 s in the same tick.
    EXPECT_EQ(order, (std::vector<std::string>{"grow"}));
    // The fly has done 0.125 of 0.75 s, a sixth: the scale fell from 2.5 by 1.5 / 6 to 2.25, and x
    // rose by 0.75 / 6 to 0.125.
    EXPECT_FLOAT_EQ(ScaleOf(icon), 2.25f);
    EXPECT_FLOAT_EQ(icon->transform()->position().x, 0.125f);
    // Stops the test if the list is empty, before its first entry is read.
    ASSERT_EQ(runner.mRunningList.size(), 1u);
    EXPECT_EQ(runner.mRunningList[0], fly);

    EXPECT_EQ(RunUntilFinished(runner, 0.125f), 5) << "five more ticks for the rest of the 0.75 s";
    // A step's own callback runs before that of its node, since the node is done only once its
    // steps are.
    EXPECT_EQ(order, (std::vector<std::string>{"grow", "move", "fly"}));
    EXPECT_FLOAT_EQ(ScaleOf(icon), 1.0f);
    EXPECT_FLOAT_EQ(icon->transform()->position().x, 0.75f);
    EXPECT_EQ(finishes, 1);
    runner.Run(0.125f);
    EXPECT_EQ(finishes, 1) << "a finished runner stays finished";

    // Restarting puts every step back at its begin value and runs the root again.
    runner.Begin(true);
    EXPECT_FALSE(runner.mIsFinish);
    EXPECT_FLOAT_EQ(ScaleOf(icon), 0.0f);
    EXPECT_FLOAT_EQ(icon->transform()->position().x, 0.0f);
    // The two nodes take 1 s together, which would be eight ticks. It is seven because the last
    // tick of the grow is also the first of the fly.
    EXPECT_EQ(RunUntilFinished(runner, 0.125f), 7);
    EXPECT_EQ(finishes, 2);
}

TEST(QueueGraph, ABlankWaitDelaysTheCallbackAndTheNextNodes) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    Item first = std::make_shared<QueueMovementItem>();
    first->AddEvent(Scale(a, 0.0f, 1.0f, 1.0f));
    // The wait counts from the end of the node's steps: four ticks for the scale, then two for the
    // 0.5 s.
    first->SetLastBlank(0.5f);
    first->SetLastBlank(-1.0f);  // ignored
    int callbacks = 0;
    first->SetFinishCallBack([&] { ++callbacks; });
    first->AddNext()->AddEvent(Scale(b, 0.0f, 1.0f, 1.0f));
    QueueMovementContainer runner(first);
    runner.Begin();
    // The fourth tick completes the scale. Time spent on the step does not count towards the wait,
    // so nothing is handed over yet.
    for (int i = 0; i < 4; ++i)
        runner.Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(a), 1.0f);
    EXPECT_TRUE(first->mBlankFlag) << "the step finished: the wait starts, counted from the next tick";
    EXPECT_EQ(callbacks, 0);
    runner.Run(0.25f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.0f);
    runner.Run(0.25f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.25f) << "the next node ran in the tick the wait ended";

    // Without the wait, the fourth tick finishes the node, calls back for the second time in total
    // and gives the next node its first 0.25 s.
    first->CancalLastBlank();
    runner.Begin(true);
    for (int i = 0; i < 4; ++i)
        runner.Run(0.25f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.25f);
}

TEST(QueueGraph, DelayedPartsJoinWhenTheNodeTimeReachesThem) {
    eng::GameObject* main = eng::GameObject::Create("main");
    eng::GameObject* late = eng::GameObject::Create("late");
    eng::GameObject* sub = eng::GameObject::Create("sub");
    eng::GameObject* never = eng::GameObject::Create("never");
    Item node = std::make_shared<QueueMovementItem>();
    // At 1 s this is the longest part, and it keeps the node alive while the delayed parts join
    // and end.
    node->AddEvent(Scale(main, 0.0f, 1.0f, 1.0f));
    node->AddDelayEvent(0.5f, Scale(late, 0.0f, 1.0f, 0.25f));
    // A whole node can be delayed as well as a single step. It gets a next node here to show that
    // only the delayed node itself is run.
    Item delayed = node->AddDelayItem(0.25f, std::make_shared<QueueMovementItem>());
    delayed->AddEvent(Scale(sub, 0.0f, 1.0f, 0.25f));
    delayed->AddNext()->AddEvent(Scale(never, 0.0f, 1.0f, 0.25f));
    EXPECT_EQ(node->AddEvent(std::shared_ptr<QueueMovementBase>()), nullptr);
    EXPECT_EQ(node->mCurrent.size(), 1u) << "a null step is refused";

    QueueMovementContainer runner(node);
    runner.Begin();
    runner.Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(late), 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(sub), 1.0f) << "the delayed node starts at 0.25 s and runs with the full tick";
    runner.Run(0.25f);
    // The step joins in the tick that brings the node to 0.5 s and receives that whole tick, which
    // is its full length, so it is done at once.
    EXPECT_FLOAT_EQ(ScaleOf(late), 1.0f) << "first run at a node time of 0.5 s";
    // The node stands at 0.5 s, and two more ticks bring its longest step to 1 s.
    EXPECT_EQ(RunUntilFinished(runner, 0.25f), 2);
    EXPECT_FLOAT_EQ(ScaleOf(main), 1.0f);
    // Delayed steps and delayed nodes are counted apart from the ordinary steps, and both have to
    // be complete for the node to finish.
    EXPECT_EQ(node->mFinishDealyEventCount, 1);
    EXPECT_EQ(node->mFinishDealyItemCount, 1);
    EXPECT_FLOAT_EQ(ScaleOf(never), 0.0f) << "a delayed node's own next nodes never start";
}

TEST(QueueGraph, APauseNodeStopsTheRunnerFromTheNextTick) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    Item first = std::make_shared<QueueMovementItem>();
    first->AddEvent(Scale(a, 0.0f, 1.0f, 0.25f));
    int paused = 0;
    // Marks the node as a pause point. The callback runs when the node finishes, not when it
    // starts.
    first->SetPause([&] { ++paused; });
    EXPECT_TRUE(first->CheckIsPause());
    first->AddNext()->AddEvent(Scale(b, 0.0f, 1.0f, 1.0f));
    QueueMovementContainer runner(first);
    runner.Begin();
    // The first node finishes and stops the container, but the hand-over of this tick still
    // happens, so b gets its first 0.25 s.
    runner.Run(0.25f);
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(runner.mIsStart);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.25f) << "the rest of the pausing tick still runs";
    // While stopped, ticks are ignored and their time is lost, so b does not catch up later.
    for (int i = 0; i < 3; ++i)
        runner.Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.25f);
    // Continues from where b stood: 0.75 s are left, which is three ticks.
    runner.Resume();
    EXPECT_EQ(RunUntilFinished(runner, 0.25f), 3);
    EXPECT_EQ(paused, 1);

    // Takes the pause mark off the node, so the next run passes through it without stopping.
    first->SetResume();
    runner.Begin(true);
    runner.Run(0.25f);
    EXPECT_TRUE(runner.mIsStart);
    // Pausing the container from outside works at once: the tick that follows leaves b at 0.25.
    runner.Pause();
    runner.Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.25f);
}

TEST(QueueGraph, ALoopingStepNeverLetsItsNodeFinish) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    Item node = std::make_shared<QueueMovementItem>();
    node->AddEvent(Scale(a, 1.0f, 2.0f, 0.5f, true));
    node->AddNext()->AddEvent(Scale(b, 0.0f, 1.0f, 0.25f));
    QueueMovementContainer runner(node);
    runner.Begin();
    // Forty ticks are 5 s, ten times the length of the step. The -1 says the container was still
    // running, and b still shows its begin value.
    EXPECT_EQ(RunUntilFinished(runner, 0.125f, 40), -1);
    EXPECT_FLOAT_EQ(ScaleOf(b), 0.0f);
    // The scale swings between its two ends, so only the bounds are checked.
    EXPECT_GE(ScaleOf(a), 1.0f);
    EXPECT_LE(ScaleOf(a), 2.0f);
}

TEST(QueueGraph, RestartingHalfWayShowsTheEarliestBeginValue) {
    eng::GameObject* icon = eng::GameObject::Create("icon");
    eng::GameObject* label = eng::GameObject::Create("label");
    Item first = std::make_shared<QueueMovementItem>();
    first->AddEvent(Scale(icon, 0.5f, 1.0f, 0.25f));
    Item second = first->AddNext();
    // Both nodes scale the same icon, so the order of resets shows: later nodes have to be reset
    // first for the 0.5 of the first node to remain.
    second->AddEvent(Scale(icon, 3.0f, 4.0f, 0.5f));
    second->AddEvent(
        std::make_shared<QueueMovementRotate>(label, true, eng::Vec3{0, 0, 10}, eng::Vec3{0, 0, 50}, 0.5f, false));
    QueueMovementContainer runner(first);
    runner.Begin();
    EXPECT_FLOAT_EQ(ScaleOf(icon), 0.5f) << "the later node's begin value is overwritten by the earlier one";
    EXPECT_NEAR(label->transform()->localEulerAngles().z, 10.0f, 1e-3f);
    runner.Run(0.25f);  // the first node ends, the second runs half-way
    // The second node got the whole 0.25 s tick, half of its length: the scale is half-way from 3
    // to 4 and the angle half-way from 10 to 50.
    EXPECT_FLOAT_EQ(ScaleOf(icon), 3.5f);
    EXPECT_NEAR(label->transform()->localEulerAngles().z, 30.0f, 1e-3f);
    // The restart comes while the second node is running. The running list must hold the root
    // alone afterwards, or both nodes would drive the icon.
    runner.Begin(true);
    EXPECT_FLOAT_EQ(ScaleOf(icon), 0.5f);
    EXPECT_NEAR(label->transform()->localEulerAngles().z, 10.0f, 1e-3f);
    ASSERT_EQ(runner.mRunningList.size(), 1u);
    EXPECT_EQ(runner.mRunningList[0], first);
    // The first tick ends the first node and runs half of the second, and the second tick does the
    // rest.
    EXPECT_EQ(RunUntilFinished(runner, 0.25f), 2);
}

TEST(QueueGraph, AShowStepBesideLongerStepsStillLetsItsNodeFinish) {
    // Show steps report on every run; counted each time they would push the node past its target.
    eng::GameObject* badge = eng::GameObject::Create("badge");
    eng::GameObject* label = eng::GameObject::Create("label");
    eng::GameObject* after = eng::GameObject::Create("after");
    Item node = std::make_shared<QueueMovementItem>();
    node->AddEvent(std::make_shared<QueueMovementActive>(badge, true));
    // This step sets the length of the node: 0.75 s, or three ticks.
    node->AddEvent(Scale(badge, 0.0f, 1.0f, 0.75f));
    node->AddDelayEvent(0.25f, std::make_shared<QueueMovementActive>(label, true));
    node->AddNext()->AddEvent(Scale(after, 0.0f, 1.0f, 0.25f));
    int finished = 0;
    node->SetFinishCallBack([&] { ++finished; });
    QueueMovementContainer runner(node);
    runner.Begin();
    // A reset puts a show step's object into the opposite state, delayed steps included.
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(label->activeSelf());
    runner.Run(0.25f);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_TRUE(label->activeSelf()) << "the delayed show runs once the node time reaches it";
    runner.Run(0.25f);
    // After two ticks the show has reported twice but counts once, so the node is still waiting
    // for the scale.
    EXPECT_EQ(finished, 0);
    runner.Run(0.25f);
    EXPECT_EQ(finished, 1) << "the node ends with its longest step";
    // One for the show and one for the scale, although the show reported on all three ticks. The
    // delayed show has its own count.
    EXPECT_EQ(node->mFinishCount, 2);
    EXPECT_EQ(node->mFinishDealyEventCount, 1);
    EXPECT_FLOAT_EQ(ScaleOf(after), 1.0f) << "its next node ran in the same tick";
    EXPECT_TRUE(runner.mIsFinish);

    // The counts start again from every reset.
    runner.Begin(true);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(RunUntilFinished(runner, 0.25f), 3);
    EXPECT_EQ(finished, 2);
}

TEST(QueueGraph, BeginWithoutResetOnARunningGraphKeepsOneRoot) {
    eng::GameObject* a = eng::GameObject::Create("a");
    Item root = std::make_shared<QueueMovementItem>();
    root->AddEvent(Scale(a, 0.0f, 1.0f, 1.0f));
    int starts = 0, finishes = 0;
    QueueMovementContainer runner(root, [&] { ++starts; });
    runner.SetFinishCallBack([&] { ++finishes; });
    runner.Begin();
    runner.Run(0.25f);
    // Begin without a reset keeps the progress made so far but runs the start callback again.
    runner.Begin(false);
    EXPECT_EQ(starts, 2);
    // The root was already in the list and must not be added again. Listed twice, it would advance
    // 0.5 s per tick and the scale below would be 0.75.
    ASSERT_EQ(runner.mRunningList.size(), 1u);
    runner.Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(a), 0.5f) << "the root still runs once per tick";
    // Half of the 1 s is left, which is two ticks.
    EXPECT_EQ(RunUntilFinished(runner, 0.25f), 2) << "and the graph still ends";
    EXPECT_EQ(finishes, 1);
}

TEST(QueueGraph, ALineStepEndsWithTheWholeNestedChain) {
    eng::GameObject* a = eng::GameObject::Create("a");
    eng::GameObject* b = eng::GameObject::Create("b");
    eng::GameObject* c = eng::GameObject::Create("c");
    Item chain = std::make_shared<QueueMovementItem>();
    chain->AddEvent(Scale(a, 0.0f, 1.0f, 0.25f));
    chain->AddNext()->AddEvent(Scale(b, 0.0f, 3.0f, 0.75f));
    // Wraps the chain as a single step, so that an outer node can wait for a whole graph as it
    // would for one animation.
    auto line = std::make_shared<QueueMovementLine>(chain);
    EXPECT_EQ(line->GetNextItem().size(), 1u);
    bool lineDone = false;
    line->SetFinishCallBack([&] { lineDone = true; });

    Item outer = std::make_shared<QueueMovementItem>();
    outer->AddEvent(line);
    outer->AddNext()->AddEvent(Scale(c, 0.0f, 1.0f, 0.25f));
    QueueMovementContainer runner(outer);
    runner.Begin();
    // The first tick ends a and runs b for 0.25 of its 0.75 s, a third of the way to 3.
    runner.Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(a), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 1.0f) << "the chain's next node ran in the same tick";
    runner.Run(0.25f);
    EXPECT_FALSE(lineDone);
    EXPECT_FLOAT_EQ(ScaleOf(c), 0.0f);
    // The third tick ends b. That finishes the chain, the line and the outer node one after
    // another, and c runs its whole 0.25 s in the same tick.
    runner.Run(0.25f);
    EXPECT_TRUE(lineDone);
    EXPECT_FLOAT_EQ(ScaleOf(c), 1.0f) << "the outer node finished with the chain and handed over";
    EXPECT_TRUE(runner.mIsFinish);

    // Never reset, a line has nothing to run and finishes at once.
    QueueMovementLine bare(chain);
    // The finish is reported once; later runs return false.
    EXPECT_TRUE(bare.Run(0.1f));
    EXPECT_FALSE(bare.Run(0.1f));
}

TEST(QueueSteps, ActiveTimerWaitAndAlphaFollowTheirRules) {
    eng::GameObject* obj = eng::GameObject::Create("badge");
    QueueMovementActive show(obj, true);
    show.Reset();
    EXPECT_FALSE(obj->activeSelf()) << "the reset shows the opposite state";
    // A show needs no time, so even a tick of 0 finishes it.
    EXPECT_TRUE(show.Run(0.0f));
    EXPECT_TRUE(show.Run(0.0f)) << "it reports on every run";
    EXPECT_TRUE(obj->activeSelf());

    QueueMovementTimer timer(0.5f);
    // The timer and the wait below differ in what they do before a reset: the timer stays idle,
    // while the wait counts as already over.
    EXPECT_FALSE(timer.Run(1.0f)) << "never reset, never finishes";
    timer.Reset();
    EXPECT_FALSE(timer.Run(0.25f));
    EXPECT_TRUE(timer.Run(0.25f));
    // The finish is reported on one run only, unlike the show step above.
    EXPECT_FALSE(timer.Run(0.25f));

    QueueMovementWait wait(0.5f);
    EXPECT_TRUE(wait.Run(0.0f)) << "never reset, it finishes on its first run";
    wait.Reset();
    EXPECT_FALSE(wait.Run(0.25f));
    EXPECT_TRUE(wait.Run(0.25f));
    EXPECT_FALSE(wait.Run(0.25f));

    auto* image = obj->AddComponent<eng::Image>();
    image->setColor({1, 0, 0, 1});
    // Drives only the alpha of the image, so the red set above has to survive the fade.
    QueueMovementAlpha fade(obj, QueueMovementAlpha::eImage, 1.0f, 0.0f, 0.5f, false);
    int finished = 0;
    fade.SetFinishCallBack([&] { ++finished; });
    fade.Reset();
    EXPECT_FALSE(fade.Run(0.25f));
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(image->color().r, 1.0f);
    EXPECT_TRUE(fade.Run(0.25f));
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    // Running on after the end reports nothing and does not call back again.
    EXPECT_FALSE(fade.Run(0.25f));
    EXPECT_EQ(finished, 1);

    // A type that names no component animates nothing and still finishes on time.
    QueueMovementAlpha none(obj, static_cast<QueueMovementAlpha::QMAlphaType>(7), 1.0f, 0.0f, 0.5f, false);
    none.Reset();
    EXPECT_FALSE(none.Run(0.25f));
    EXPECT_TRUE(none.Run(0.25f));
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);

    // A step whose object was destroyed moves nothing and does not crash.
    eng::GameObject* gone = eng::GameObject::Create("gone");
    QueueMovementScale orphan(gone, Uniform(0), Uniform(1), 0.25f, false);
    // Destroys the object at once, so the step holds a dead target already when it is reset.
    eng::DestroyImmediate(gone);
    orphan.Reset();
    EXPECT_TRUE(orphan.Run(0.25f));

    // Gives the first object a scale the step would not produce, so that any write to it would be
    // noticed.
    obj->transform()->setLocalScale(Uniform(5));
    QueueMovementScale retarget(obj, Uniform(0), Uniform(2), 0.5f, false);
    eng::GameObject* other = eng::GameObject::Create("other");
    // Points the step at another object. The run then starts from 0 without a Reset and reaches
    // half of 2 after half of its time.
    retarget.ResetGameObject(other);
    retarget.Run(0.25f);
    EXPECT_FLOAT_EQ(ScaleOf(other), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(obj), 5.0f);
}

TEST(QueueSteps, ACurveShapesTheRunAndALoopSwingsBackAlongIt) {
    auto* ease = eng::GameObject::Create("curves")->AddComponent<CurveMono>();
    // The curve turns elapsed time into progress. At 0.25 s it lies half-way to 0.8, so progress
    // is 0.4 and the scale 4; at 0.5 s it gives 8.
    ease->curve = eng::AnimationCurve::Linear({{0, 0}, {0.5f, 0.8f}, {1, 1}});
    eng::GameObject* icon = eng::GameObject::Create("icon");
    QueueMovementScale grow(icon, Uniform(0), Uniform(10), 1.0f, false, ease);
    grow.Reset();
    grow.Run(0.25f);
    EXPECT_NEAR(ScaleOf(icon), 4.0f, 1e-4f);
    grow.Run(0.25f);
    EXPECT_NEAR(ScaleOf(icon), 8.0f, 1e-4f);

    QueueMovementPos swing(icon, true, eng::Vec3{0, 0, 0}, eng::Vec3{10, 0, 0}, 1.0f, true, ease);
    swing.Reset();
    std::vector<float> xs;
    // The positions run 4, 8, 9, 10, then back to 9 and 8. The turn comes at 1 s, the fourth
    // value, so the values on either side of it mirror each other, which shows that the way back
    // follows the same curve.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(swing.Run(0.25f)) << "a looping step never reports finished";
        xs.push_back(icon->transform()->localPosition().x);
    }
    EXPECT_NEAR(xs[0], 4.0f, 1e-4f);
    EXPECT_NEAR(xs[1], 8.0f, 1e-4f);
    EXPECT_NEAR(xs[4], xs[2], 1e-4f) << "0.25 s after the turn it stands where it stood 0.25 s before it";
    EXPECT_NEAR(xs[5], xs[1], 1e-4f);
}

TEST(QueueAniManager, IsAnEmptyManagerSingleton) {
    auto* manager = Single<QueueAnimation::QueueAniManager>::m_Instance();
    // Both calls must return the same object, since the state set by Init below lives in it.
    EXPECT_EQ(manager, Single<QueueAnimation::QueueAniManager>::m_Instance());
    // Empty arguments are accepted, and a successful Init is what CheckIsInit reports afterwards.
    EXPECT_TRUE(manager->Init({}));
    EXPECT_TRUE(manager->CheckIsInit());
}

}  // namespace
