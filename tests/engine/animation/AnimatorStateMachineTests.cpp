// Parameters, triggers, transitions and Play: the state machine side of the animator.
#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/core/Log.h"

namespace Engine::AnimationTests {
namespace {

// Loads BasicJson before each test, so Make("Basic") finds its controller. A failed load is a
// fatal failure in SetUp, and gtest then skips the test body. Tests that use AnimatorTest directly
// start with an empty library and load their own JSON.
class StateMachineTest : public AnimatorTest {
protected:
    void SetUp() override { Load(BasicJson); }
};

TEST(AnimatorHash, IsFnv1aSoConstantsInGameCodeStayValid) {
    // Passing only when both overloads are usable at compile time, this also proves that a literal
    // and a string_view hash alike.
    static_assert(Animator::StringToHash("Idle") == Animator::StringToHash(std::string_view("Idle")));
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
    // The hash is 32 bits wide but the API uses int, so the cast matters: 0xe40c292c is above the
    // int range and becomes -468965076. Stored hashes can therefore be negative.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_NE(Animator::StringToHash("Hit"), Animator::StringToHash("Hit Index"));
}

TEST_F(StateMachineTest, ParametersStartAtTheirDefaultsAndAreReachedByNameAndHash) {
    Animator& a = Make("Basic");
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a.GetInteger(Animator::StringToHash("Count")), 1);
    // Writes by hash here are read back by name below, and the other way round for Flag, which
    // shows that both routes reach the same parameter.
    a.SetFloat(Animator::StringToHash("Speed"), 3.0f);
    a.SetInteger("Count", 2);
    a.SetBool("Flag", true);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 3.0f);
    EXPECT_EQ(a.GetInteger("Count"), 2);
    EXPECT_TRUE(a.GetBool(Animator::StringToHash("Flag")));
    // With Flag true this update takes Idle -> Walk, so Rebind has a changed state to undo as well
    // as changed parameters.
    a.Update(0.1f);
    ASSERT_TRUE(a.IsInState("Walk"));

    a.Rebind();
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a.GetInteger("Count"), 1);
    EXPECT_FALSE(a.GetBool("Flag"));
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.0f);
}

TEST_F(StateMachineTest, UnknownParametersAndWrongTypesAreLoggedOncePerNameAndChangeNothing) {
    Animator& a = Make("Basic");
    // The capture starts after Make, so only messages from the calls below are counted.
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        a.SetBool("Nope", true);
        a.SetFloat("Flag", 2.0f);  // a Bool
        // A hash cannot be turned back into its text, so the message shows '#' and the number
        // instead of a name.
        a.SetTrigger(Animator::StringToHash("Nope either"));
    }
    EXPECT_FALSE(a.GetBool("Flag"));
    EXPECT_EQ(log.Count("[Animator]: parameter 'Nope' does not exist in controller 'Basic' (object 'Thing')"), 1);
    EXPECT_EQ(log.Count("[Animator]: parameter 'Flag' of controller 'Basic' is a Bool, not a Float (object 'Thing')"), 1);
    EXPECT_EQ(log.Count(fmt::format("[Animator]: parameter '#{}' does not exist in controller 'Basic' (object 'Thing')",
                                    Animator::StringToHash("Nope either"))),
              1);
    // Nine faulty calls give three lines, one per name. The total also rules out any extra message
    // that the single counts would not notice.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(StateMachineTest, TriggerStaysSetUntilATransitionUsesItOrItIsReset) {
    Animator& a = Make("Basic");
    a.SetTrigger("Jump");  // only Walk has a transition on it
    Advance(a, 5, 0.1f);
    EXPECT_TRUE(a.GetBool("Jump"));
    // Flag has to stay true for the rest of the test. Walk -> Idle fires when Flag is false and
    // stands before Walk -> Jump in the JSON, so with Flag false Walk would go back to Idle
    // instead of using the trigger.
    a.SetBool("Flag", true);
    a.Update(0.1f);  // Idle -> Walk; one transition per update
    EXPECT_TRUE(a.IsInState("Walk"));
    EXPECT_TRUE(a.GetBool("Jump"));
    a.Update(0.1f);  // Walk -> Jump consumes the trigger
    EXPECT_TRUE(a.IsInState("Jump"));
    EXPECT_FALSE(a.GetBool("Jump"));

    // Jump has no transition of its own leading out, so Play is the way back to Walk. The trigger
    // is then set and cleared before any update can see it.
    a.Play("Walk");
    a.SetTrigger("Jump");
    a.ResetTrigger("Jump");
    a.Update(0.1f);
    EXPECT_TRUE(a.IsInState("Walk"));
}

// One row of the table below: a parameter type, a condition on it, the value it gets and whether
// the transition should fire.
struct ConditionCase {
    const char* type;
    const char* mode;
    float threshold;
    const char* value;  // JSON value set before the update; null: leave the default
    bool taken;
};

class ConditionModes : public ::testing::TestWithParam<ConditionCase> {};

// Builds a controller with one parameter P and one transition A -> B that has no exit time or
// duration, so a single update ends in B exactly when the condition holds.
TEST_P(ConditionModes, TransitionIsTakenExactlyWhenTheConditionHolds) {
    const ConditionCase& c = GetParam();
    Runtime runtime;
    AnimatorControllerLibrary library;
    // fmt reads single braces as placeholders, so each brace meant for the JSON is doubled.
    const std::string json = fmt::format(R"({{"controllers": [{{"name": "C",
        "parameters": [{{"name": "P", "type": "{}"}}],
        "layers": [{{"name": "L", "defaultState": "A", "states": [{{"name": "A"}}, {{"name": "B"}}],
          "transitions": [{{"from": "A", "to": "B",
            "conditions": [{{"parameter": "P", "mode": "{}", "threshold": {}}}]}}]}}]}}]}})",
                                         c.type, c.mode, c.threshold);
    const auto errors = library.LoadJson(json, "c.json");
    ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    Animator& a = runtime.CreateObject("O").AddComponent<Animator>();
    a.SetController(library.Find("C"));
    // The parameter has no "default" in the JSON, so the null rows test the built-in start value:
    // a Bool or Trigger begins false, and IfNot fires without any setter call.
    if (c.value != nullptr) {
        const std::string_view type = c.type;
        const std::string value = c.value;
        if (type == "Float") a.SetFloat("P", std::stof(value));
        if (type == "Int") a.SetInteger("P", std::stoi(value));
        if (type == "Bool") a.SetBool("P", value == "true");
        // A trigger takes no value. The text in its row only has to be non-null to get here.
        if (type == "Trigger") a.SetTrigger("P");
    }
    a.Update(0.01f);
    EXPECT_EQ(a.IsInState("B"), c.taken);
}

// The rows at the threshold pin Greater and Less as strict: 0.5 against 0.5 does not fire, and
// neither does 2 Greater 2. Values such as 0.5 and 1.5 are exact in binary, so the equality rows
// do not depend on rounding.
INSTANTIATE_TEST_SUITE_P(
    Animator, ConditionModes,
    ::testing::Values(ConditionCase{"Bool", "If", 0, "true", true}, ConditionCase{"Bool", "If", 0, nullptr, false},
                      ConditionCase{"Bool", "IfNot", 0, nullptr, true}, ConditionCase{"Bool", "IfNot", 0, "true", false},
                      ConditionCase{"Trigger", "If", 0, "set", true}, ConditionCase{"Trigger", "IfNot", 0, nullptr, true},
                      ConditionCase{"Float", "Greater", 0.5f, "0.6", true}, ConditionCase{"Float", "Greater", 0.5f, "0.5", false},
                      ConditionCase{"Float", "Less", 0.5f, "0.4", true}, ConditionCase{"Float", "Less", 0.5f, "0.5", false},
                      ConditionCase{"Int", "Greater", 2, "3", true}, ConditionCase{"Int", "Greater", 2, "2", false},
                      ConditionCase{"Int", "Less", 2, "1", true}, ConditionCase{"Int", "Equals", 2, "2", true},
                      ConditionCase{"Int", "Equals", 2, "3", false}, ConditionCase{"Int", "NotEqual", 2, "3", true},
                      ConditionCase{"Int", "NotEqual", 2, "2", false}, ConditionCase{"Float", "Equals", 1.5f, "1.5", true}));

TEST_F(StateMachineTest, ExitTimeWaitsForTheStateAndTheCrossFadeEndsAfterItsDuration) {
    Animator& a = Make("Basic");
    a.SetTrigger("Go");
    a.Update(0.01f);
    ASSERT_TRUE(a.IsInState("Attack"));
    // Attack lasts 1 s and its exit time is 1.0, so at about 0.9 nothing may happen yet.
    a.Update(0.9f);
    EXPECT_TRUE(a.IsInState("Attack"));
    EXPECT_FALSE(a.IsInTransition());
    a.Update(0.15f);  // passes 1.0: the fade to Idle starts
    // While a fade runs, the state being left is still the current one, and the state being
    // entered is only visible through GetNextStateName.
    EXPECT_TRUE(a.IsInState("Attack"));
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.GetNextStateName(), "Idle");
    // The fade starts at zero in the update that triggers it, and the overshoot past 1.0 is not
    // carried over. That is why 0.15 + 0.06 gives 0.21 below.
    a.Update(0.15f);
    EXPECT_TRUE(a.IsInTransition());
    a.Update(0.06f);  // 0.21 s of the 0.2 s fade
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FALSE(a.IsInTransition());
    // Idle has run since the fade began.
    EXPECT_NEAR(a.GetNormalizedTime(), 0.21f, 1e-4f);
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopIsReachedOncePerLoop) {
    Load(R"({"clips": [{"name": "Loop", "length": 1, "loop": true}],
             "controllers": [{"name": "C", "parameters": [{"name": "X", "type": "Bool"}],
               "layers": [{"name": "L", "defaultState": "A", "states": [{"name": "A", "clip": "Loop"}, {"name": "B"}],
                 "transitions": [{"from": "A", "to": "B", "exitTime": 0.5,
                                  "conditions": [{"parameter": "X", "mode": "If"}]}]}]}]})");
    Animator& a = Make("C");
    a.Update(0.7f);  // passes 0.5 while X is false
    a.SetBool("X", true);
    // Time runs from 0.7 to 1.4 and the next exit point is 1.5, so X being true is not enough. A
    // plain "time is at least 0.5" check would wrongly fire here.
    a.Update(0.7f);  // 1.4: not yet the next 0.5
    EXPECT_TRUE(a.IsInState("A"));
    a.Update(0.2f);  // 1.6
    EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(StateMachineTest, AnyStateComesFirstAndMayRestartTheStateUnlessTold) {
    Animator& a = Make("Basic");
    a.Play("Walk");  // Walk -> Idle holds too (Flag is false), but Any State is checked first
    a.SetTrigger("Go");
    a.Update(0.01f);
    EXPECT_TRUE(a.IsInState("Attack"));
    // Moves Attack to about half its length, so the low time checked below can only come from a
    // restart.
    a.Update(0.5f);
    a.SetTrigger("Go");
    a.Update(0.01f);  // Attack -> Attack again, from the start
    EXPECT_TRUE(a.IsInState("Attack"));
    EXPECT_LT(a.GetNormalizedTime(), 0.1f);

    a.SetInteger("Count", 3);
    a.Update(0.01f);
    ASSERT_TRUE(a.IsInState("Dead"));
    // A new state starts at 0 in the update that enters it, so three steps of 0.1 give 0.3. Dead
    // has no clip and counts as one second long. If it kept re-entering itself, the time would
    // stay near 0.
    Advance(a, 3, 0.1f);  // Dead does not restart itself although Count > 2 still holds
    EXPECT_NEAR(a.GetNormalizedTime(), 0.3f, 1e-4f);
}

TEST_F(StateMachineTest, PlayKeepsOrRestartsTimeAndFindsTheLayer) {
    Load(R"({"controllers": [{"name": "Two", "layers": [
              {"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}]},
              {"name": "Shooting", "defaultState": "None", "states": [{"name": "None"}, {"name": "Shot"}]}]}]})",
         "two.json");
    // The second Load adds to the library rather than replacing it, so Basic is still there.
    Animator& a = Make("Basic");
    a.Update(0.4f);
    a.Play("Idle");  // already playing: keeps its time
    EXPECT_NEAR(a.GetNormalizedTime(), 0.4f, 1e-5f);
    // An explicit time restarts even the state that is already playing. Play takes effect at once,
    // without an update.
    a.Play("Idle", 0, 0.0f);
    EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.0f);
    a.Play(Animator::StringToHash("Base Layer.Walk"), 0, 0.25f);  // full-path hash
    EXPECT_TRUE(a.IsInState("Walk"));
    EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.25f);

    Animator& b = Make("Two", "Two");
    b.Play("Shot");  // layer -1: the first layer that has it
    EXPECT_TRUE(b.IsInState("Shot", 1));
    EXPECT_TRUE(b.IsInState("Idle", 0));
    EXPECT_EQ(b.GetLayerIndex("Shooting"), 1);

    LogCapture log;
    b.Play("Nope");
    b.Play("Nope");
    // Two has a state called Idle, but not on layer 5. The call is refused and does not fall back
    // to a layer that has it.
    b.Play("Idle", 5);
    EXPECT_EQ(log.Count("[Animator]: state 'Nope' does not exist in any layer of controller 'Two' (object 'Two')"), 1);
    EXPECT_EQ(log.Count("[Animator]: object 'Two': Play 'Idle': controller 'Two' has no layer 5"), 1);
    EXPECT_TRUE(b.IsInState("Shot", 1));
}

TEST_F(StateMachineTest, CrossFadeByCodeFadesThenSettles) {
    Animator& a = Make("Basic");
    a.CrossFade("Walk", 0.5f);
    EXPECT_TRUE(a.IsInTransition());
    a.Update(0.3f);
    EXPECT_TRUE(a.IsInState("Idle"));
    // The total of 0.6 passes the 0.5 fade, so Walk becomes current. Flag is false, so one more
    // update would let Walk -> Idle fire; the checks have to come straight after this one.
    a.Update(0.3f);
    EXPECT_TRUE(a.IsInState("Walk"));
    EXPECT_NEAR(a.GetNormalizedTime(), 0.6f / 2.0f, 1e-5f);  // Walk is a 2 s clip
}

}  // namespace
}  // namespace Engine::AnimationTests
