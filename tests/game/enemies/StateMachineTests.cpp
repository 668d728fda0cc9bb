/*
 * Drives a state machine with fake states and checks the exact order of what happens. States and
 * transitions write to one shared Journal on the enemy object, and each test compares the lines
 * gathered since it last took them. Frames tick the running state, while a finish can be raised
 * from a hook or from outside. Together the tests fix when transitions are tried, when a state is
 * subscribed to, and what happens when a target state does not exist.
 */
#include "game/enemies/AbstractStateMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/enemies/StateBehavior.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Kelvarin::Enemy::AbstractStateMachine;
using Kelvarin::Enemy::StateBehavior;
using Kelvarin::Enemy::StateTransition;
using Kelvarin::Enemy::StateTransitionType;

namespace {

// Missing is not registered by the fixture, and its value 9 is the number expected in the log
// messages.
enum class Step { A = 0, B = 1, C = 2, Missing = 9 };

// The enemy the states drive: it only keeps the journal of what happened, in order.
class Journal final : public Engine::Component {
public:
    std::vector<std::string> Lines;
    void Write(std::string line) { Lines.push_back(std::move(line)); }
};

// A state that writes its hooks to the journal and finishes when told to (in OnStart, in
// OnUpdate, or from outside).
class JournalState final : public StateBehavior<Journal> {
public:
    // The journal goes to the base class, where it becomes the Target that the hooks write to.
    JournalState(Journal& journal, std::string stateName) : StateBehavior(journal), name(std::move(stateName)) {}
    bool FinishOnStart = false;
    bool FinishOnUpdate = false;
    void OnStart() override {
        Target->Write(name + ".start");
        // The finish is raised from inside the hook, after the line is written, so anything the
        // machine does in answer appears after "start" in the journal.
        if (FinishOnStart) InvokeOnFinished();
    }
    void OnUpdate() override {
        Target->Write(name + ".update");
        if (FinishOnUpdate) InvokeOnFinished();
    }
    void OnEnd() override { Target->Write(name + ".end"); }
    void Finish() { InvokeOnFinished(); }

private:
    std::string name;
};

class TestMachine final : public AbstractStateMachine<Step> {
public:
    // The Journal must already be on the object, as it is dereferenced here. The machine owns the
    // state; the returned reference lets a test finish it by hand or set its flags.
    JournalState& Add(Step id, std::string name) {
        return AddState(id, std::make_unique<JournalState>(*GetGameObject().GetComponent<Journal>(), std::move(name)));
    }
    // A transition that writes "<label>?" when it is tried and answers `fires` with `next`.
    void Way(Step from, std::string label, std::function<bool()> fires, Step next,
             StateTransitionType type = StateTransitionType::Independent) {
        Journal* journal = GetGameObject().GetComponent<Journal>();
        AddTransition(from, StateTransition<Step>(
                                [journal, label = std::move(label), fires = std::move(fires), next](Step& out) {
                                    // Written before the answer is asked for, so refused attempts
                                    // show up too and a test can tell a refused way from one that
                                    // was not tried.
                                    journal->Write(label + "?");
                                    // A refusal leaves the output untouched; it is set only
                                    // together with a true result.
                                    if (!fires()) return false;
                                    out = next;
                                    return true;
                                },
                                type));
    }
};

const auto Yes = [] { return true; };
const auto No = [] { return false; };

// Members initialise in declaration order, and the states depend on it: the runtime comes first,
// then the object, its Journal, and the machine, whose Add looks that Journal up. The object's
// name "Enemy" is part of the expected log messages.
class StateMachineTest : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::GameObject& enemy = Engine::GameObject::Create("Enemy");
    Journal& journal = enemy.AddComponent<Journal>();
    TestMachine& machine = enemy.AddComponent<TestMachine>();
    JournalState& a = machine.Add(Step::A, "A");
    JournalState& b = machine.Add(Step::B, "B");
    JournalState& c = machine.Add(Step::C, "C");

    // The journal since the last call.
    std::vector<std::string> Take() { return std::exchange(journal.Lines, {}); }
    void Frame() { runtime.Frame(1.0f / 60.0f); }
};

using Lines = std::vector<std::string>;

// Starting from B, not the zero value A, shows that startState is really used. Starting runs the
// start hook at once, but the first update waits for a frame.
TEST_F(StateMachineTest, StartsTheStartStateUpdatesItEveryFrameAndStopsOnce) {
    machine.startState = Step::B;
    Frame();
    EXPECT_EQ(Take(), Lines{}) << "nothing runs before StartMachine";
    machine.StartMachine();
    EXPECT_TRUE(machine.IsPlaying());
    EXPECT_EQ(machine.GetCurentState(), 1);
    Frame();
    Frame();
    EXPECT_EQ(Take(), (Lines{"B.start", "B.update", "B.update"}));

    machine.StopMachine();
    machine.StopMachine();
    Frame();
    EXPECT_FALSE(machine.IsPlaying());
    EXPECT_EQ(Take(), Lines{"B.end"}) << "stopped once, and no more updates";
    b.Finish();
    EXPECT_EQ(Take(), Lines{}) << "a stopped machine hears no finish";

    // Starting again while playing ends the running state first: no state is left subscribed twice.
    machine.Way(Step::B, "b-done", Yes, Step::C, StateTransitionType::OnFinish);
    machine.StartMachine();
    // The second start ends B and begins it again. If the old finish subscription survived, the
    // single Finish below would write "b-done?" twice.
    machine.StartMachine();
    EXPECT_EQ(Take(), (Lines{"B.start", "B.end", "B.start"}));
    b.Finish();
    EXPECT_EQ(Take(), (Lines{"b-done?", "B.end", "C.start"}));
}

// In one frame A updates, a1 refuses and a2 wins, which ends the search. B is started in that same
// frame but gets its first update, and its own ways their first try, in the next one.
TEST_F(StateMachineTest, IndependentTransitionsAreTriedAfterTheUpdateInOrderAndTheFirstTrueOneWins) {
    machine.startState = Step::A;
    machine.Way(Step::A, "a-finish", Yes, Step::C, StateTransitionType::OnFinish);
    machine.Way(Step::A, "a1", No, Step::B);
    machine.Way(Step::A, "a2", Yes, Step::B);
    machine.Way(Step::A, "a3", Yes, Step::C);
    machine.Way(Step::B, "b1", No, Step::C);
    machine.StartMachine();
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.start", "A.update", "a1?", "a2?", "A.end", "B.start"}))
        << "on-finish ways are not tried per frame; a3 is never tried";
    EXPECT_EQ(machine.CurrentState(), Step::B);
    Frame();
    EXPECT_EQ(Take(), (Lines{"B.update", "b1?"}));
    // A has an on-finish way that would answer yes, so the empty journal shows that leaving A cut
    // the subscription, not that there was nothing to try.
    a.Finish();
    EXPECT_EQ(Take(), Lines{}) << "a state that was left is no longer heard";
}

TEST_F(StateMachineTest, OnFinishTransitionsRunOnlyWhenTheStateFinishes) {
    machine.startState = Step::A;
    machine.Way(Step::A, "a-frame", No, Step::B);
    machine.Way(Step::A, "a-none", No, Step::B, StateTransitionType::OnFinish);
    machine.Way(Step::A, "a-done", Yes, Step::C, StateTransitionType::OnFinish);
    machine.Way(Step::C, "c-done", No, Step::A, StateTransitionType::OnFinish);
    machine.StartMachine();
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.start", "A.update", "a-frame?"}));
    // The finish comes from outside a frame and is answered immediately: the ways are tried and C
    // is started before Finish returns.
    a.Finish();
    EXPECT_EQ(Take(), (Lines{"a-none?", "a-done?", "A.end", "C.start"})) << "only the on-finish ways, in order";
    c.Finish();
    EXPECT_EQ(Take(), Lines{"c-done?"});
    EXPECT_EQ(machine.CurrentState(), Step::C) << "no way out: the finished state stays current";
    // A finish that found no way out is not remembered: C goes on updating and "c-done?" is not
    // tried again.
    Frame();
    EXPECT_EQ(Take(), Lines{"C.update"});
}

// B finishes while the machine is still entering it, so the machine must be subscribed to B, with
// B as its current state, before it calls OnStart; otherwise this finish would be lost. The chain
// A to B to C completes in one frame, without an update for B or C.
TEST_F(StateMachineTest, AStateThatFinishesInsideOnStartMovesOnAtOnce) {
    b.FinishOnStart = true;
    machine.startState = Step::A;
    machine.Way(Step::A, "a1", Yes, Step::B);
    machine.Way(Step::B, "b-done", Yes, Step::C, StateTransitionType::OnFinish);
    machine.Way(Step::C, "c1", No, Step::A);
    machine.StartMachine();
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.start", "A.update", "a1?", "A.end", "B.start", "b-done?", "B.end", "C.start"}));
    EXPECT_EQ(machine.CurrentState(), Step::C);
    Frame();
    EXPECT_EQ(Take(), (Lines{"C.update", "c1?"}));
    b.Finish();
    EXPECT_EQ(Take(), Lines{}) << "B was ended: its finish subscription is gone";

    // Also as the start state itself.
    machine.StopMachine();
    // Throws away the "C.end" that the stop wrote, so the next comparison begins with the restart.
    Take();
    machine.startState = Step::B;
    machine.StartMachine();
    EXPECT_EQ(Take(), (Lines{"B.start", "b-done?", "B.end", "C.start"}));
}

// Both of A's ways answer yes but lead to different states, so ending in B proves the finish took
// precedence. The frame's independent ways are skipped for the new state as well: "b-frame?" first
// appears in the next frame.
TEST_F(StateMachineTest, AFinishDuringTheUpdateMovesOnAndSkipsThatFramesIndependentWays) {
    a.FinishOnUpdate = true;
    machine.startState = Step::A;
    machine.Way(Step::A, "a-frame", Yes, Step::C);
    machine.Way(Step::A, "a-done", Yes, Step::B, StateTransitionType::OnFinish);
    machine.Way(Step::B, "b-frame", Yes, Step::B);
    machine.StartMachine();
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.start", "A.update", "a-done?", "A.end", "B.start"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"B.update", "b-frame?", "B.end", "B.start"})) << "a way back to itself restarts the state";
}

// Covers a missing state both as the start and as a transition's target. A failed start leaves the
// machine stopped but usable, so the same machine starts normally once startState is valid.
TEST_F(StateMachineTest, AMissingStateIsReportedAndNeverEntered) {
    Engine::LogCapture log;
    machine.startState = Step::Missing;
    machine.StartMachine();
    EXPECT_FALSE(machine.IsPlaying());
    EXPECT_TRUE(log.Contains("[State Machine]: Enemy has no start state 9"));

    machine.startState = Step::A;
    // The way answers yes, yet no "A.end" is written: the target is looked up before the current
    // state is ended, so A stays intact.
    machine.Way(Step::A, "a-lost", Yes, Step::Missing);
    machine.StartMachine();
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.start", "A.update", "a-lost?"}));
    EXPECT_EQ(machine.CurrentState(), Step::A) << "the current state keeps running";
    EXPECT_TRUE(log.Contains("[State Machine]: Enemy has no state 9 to go to from 0"));
}

// A state has no position of its own: it reports that of the object carrying its target, here the
// Journal's enemy.
TEST_F(StateMachineTest, StatesSeeTheirTargetsPosition) {
    enemy.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(a.Position(), Engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(a.Target, &journal);
}

}  // namespace
