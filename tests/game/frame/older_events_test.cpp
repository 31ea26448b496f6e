// The older sequencing blocks: step chains, the notification queue, the named-state machine, the
// performer list and the attached data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/frame/AttachData.h"
#include "game/model3d/Control3DManager.h"
#include "game/frame/AutoQueueEvent.h"
#include "game/frame/FsmMachine.h"
#include "game/frame/QueueNotifyEventContainer.h"
#include "game/frame/SupplePerformMachine.h"

namespace {

// Trace: two steps of 1.0 s ticked by 0.5 s. Calls 1 and 2 use up the first step, so its exit and
// the second step's enter both carry stamp 2. Calls 3 and 4 use up the second, and calls 5 and 6
// find a finished chain and log nothing.
TEST(AutoQueueEvent, TimeStepsCompleteOnePerCallAndEnterTheNextAtOnce) {
    std::vector<std::string> log;
    int call = 0;
    AutoQueueEvent q;
    // The callbacks read call by reference, so an entry carries the number of the Run that fired
    // it, and 0 means Begin. Log and call are therefore declared outside the chain's callbacks and
    // must outlive them.
    auto note = [&](const char* what) { return [&log, &call, what] { log.push_back(std::to_string(call) + what); }; };
    q.AddTimeEvent(1.0f, note(" enter1"), note(" exit1"));
    q.AddTimeEvent(1.0f, note(" enter2"), note(" exit2"));
    q.Begin(0);
    for (call = 1; call <= 6; ++call) q.Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"0 enter1", "2 exit1", "2 enter2", "4 exit2"}));
    EXPECT_TRUE(q.CheckIsFinished());

    // Reset rewinds the chain but keeps its steps: the first one is still at index 0, with CurTime
    // back at its full 1.0 s.
    q.Reset();
    EXPECT_FALSE(q.CheckIsFinished());
    EXPECT_FALSE(q.CheckIsStart());
    EXPECT_FLOAT_EQ(q.queueEvent[0].CurTime, 1.0f);
}

TEST(AutoQueueEvent, ATriggerStepWaitsForItsOwnKey) {
    int exits = 0;
    AutoQueueEvent q;
    // A null enter callback is accepted, so a step may supply just one of the two.
    q.AddTriggerEvent("open", nullptr, [&] { ++exits; });
    q.Begin(0);
    // Time does not move a trigger step, not even 100 s, and the key match is case-sensitive:
    // "Open" leaves the step waiting.
    q.Run(100.0f);
    q.Trigger("Open");
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(q.CheckIsFinished());
    q.Trigger("open");
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(q.CheckIsFinished());
}

TEST(AutoQueueEvent, AChainWithNothingToRunEndsAtOnce) {
    AutoQueueEvent empty;
    empty.Begin(0);
    EXPECT_TRUE(empty.CheckIsFinished());
    // Run without a Begin on a chain without steps also counts as finished, so a caller waiting
    // for the end is not stuck.
    AutoQueueEvent unbegun;
    unbegun.Run(0.1f);
    EXPECT_TRUE(unbegun.CheckIsFinished());

    int enters = 0;
    AutoQueueEvent outOfRange;
    outOfRange.AddTimeEvent(1.0f, [&] { ++enters; }, nullptr);
    // The one step has index 0, so starting at 3 is past the end. The chain must finish without
    // entering a step, and later Run and Trigger calls must tolerate it.
    outOfRange.Begin(3);
    outOfRange.Run(5.0f);
    outOfRange.Trigger("x");
    EXPECT_TRUE(outOfRange.CheckIsFinished());
    EXPECT_EQ(enters, 0);
}

struct Step : QueueNotifyEventBase {
    // Keeps a reference to the caller's log, which must outlive the step. The tests declare the
    // log before the container for that reason.
    Step(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Enter(const ObjectList&) override { log.push_back("enter " + name); }
    void Exit(const ObjectList&) override { log.push_back("exit " + name); }
    std::vector<std::string>& log;
    std::string name;
};

TEST(QueueNotifyEventContainer, StepsAreHandledOneAtATime) {
    std::vector<std::string> log;
    QueueNotifyEventContainer q;
    q.AddQueueNode(std::make_shared<Step>(log, "a"));
    q.AddQueueNode(std::make_shared<Step>(log, "b"));
    q.Trigger({});
    q.Trigger({});  // the head is already entered
    EXPECT_TRUE(q.CheckIsRunning());
    // AutoDone exits "a" and enters "b" in one call, with no Trigger between them. HandleDone then
    // exits "b", the last step, which leaves the queue empty.
    q.AutoDone({});
    EXPECT_TRUE(q.CheckIsRunning()) << "the next step entered at once";
    q.HandleDone({});
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b"}));
    EXPECT_TRUE(q.CheckIsEmpty());
    EXPECT_FALSE(q.CheckIsRunning());

    // Adding a step does not enter it; that needs a Trigger. Clear therefore drops "c" without
    // leaving any trace in the log.
    q.AddQueueNode(std::make_shared<Step>(log, "c"));
    q.Clear({});
    EXPECT_EQ(log.back(), "exit b") << "a step never entered is not exited";
    EXPECT_TRUE(q.CheckIsEmpty());
}

struct CountingState : FsmState {
    void Init(const ObjectList&) override { ++inits; }
    void OnEnter(const ObjectList&) override { ++enters; }
    void OnExit(const ObjectList&) override { ++exits; }
    void Update(float dt) override { time += dt; }
    int inits = 0, enters = 0, exits = 0;
    float time = 0.0f;
};

TEST(FsmMachine, RegistersOnceAndChangesByName) {
    FsmMachine m;
    auto first = std::make_shared<CountingState>();
    auto second = std::make_shared<CountingState>();
    // The first registration of a name wins: the second state is dropped without its Init being
    // called.
    m.Register("idle", first, {});
    m.Register("idle", second, {});
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 0);
    // An unknown name is ignored and leaves the machine without a current state.
    m.ChangeState("missing", {});
    EXPECT_FALSE(m.m_CurState);
    m.ChangeState("idle", {});
    // Changing to the state already current is a full restart, exit then enter, which gives two
    // enters and one exit.
    m.ChangeState("idle", {});
    EXPECT_EQ(first->enters, 2);
    EXPECT_EQ(first->exits, 1);
    m.Update(0.25f);
    EXPECT_FLOAT_EQ(first->time, 0.25f);
}

// Returns true from Run when its count is used up: with 2 runs, the first call leaves 1 and
// returns false, the second leaves 0 and returns true.
struct Performer : SupplePerformBase {
    Performer(int runs, SupplePerformMachine* m = nullptr) : left(runs), machine(m) {}
    bool Run(float) override {
        if (machine) {
            machine->Add(std::make_shared<Performer>(1));
            // Cleared after the first Add, so later runs do not add more performers.
            machine = nullptr;
        }
        return --left <= 0;
    }
    int left;
    SupplePerformMachine* machine;
};

// In the first pass the two-run performer adds a third to the list while it is being run, so the
// machine's loop must cope with a growing list. The two single-run ones leave, and the two-run one
// stays for the second pass.
TEST(SupplePerformMachine, DonePerformersLeaveAndAddedOnesRunInTheSamePass) {
    SupplePerformMachine m;
    m.Add(std::make_shared<Performer>(2, &m));
    m.Add(std::make_shared<Performer>(1));
    m.Run(0.1f);
    EXPECT_EQ(m.mList.size(), 1u) << "the added one ran and left in the same pass";
    m.Run(0.1f);
    EXPECT_TRUE(m.mList.empty());
}

TEST(AttachData, ReadsBackOnlyTheStoredType) {
    eng::World::reset();
    auto* d = eng::GameObject::Create("holder")->AddComponent<AttachData>();
    EXPECT_FALSE(d->GetData<int>());
    d->SetData(std::string("cell"));
    // GetData gives an optional that is empty for unset data or a different type, hence the
    // value_or.
    EXPECT_EQ(d->GetData<std::string>().value_or(""), "cell");
    EXPECT_FALSE(d->GetData<int>()) << "another type reads as nothing";
    eng::World::reset();
}

TEST(Control3DManager, StartsLikeEveryManagerAndItsTapDoesNothing) {
    Control3DManager* m = Control3DManager::m_Instance();
    EXPECT_EQ(m, Control3DManager::m_Instance());
    // This holds as long as nothing earlier in the process has initialised the shared instance.
    EXPECT_FALSE(m->CheckIsInit());
    EXPECT_TRUE(m->Init({}));
    EXPECT_TRUE(m->CheckIsInit());
    m->ClickEvent();
}

}  // namespace
