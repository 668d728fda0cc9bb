/*
 * Feeds the input system through its Inject calls, runs frames, and checks both the state it can
 * be polled for and the events its subscribers hear. Injected input is queued and takes effect in
 * the next frame, so the tests keep to the order inject, Frame(), assert. Edges such as GetKeyDown
 * hold for the one frame that applied them, and a further Frame() is how a test shows that they
 * are gone. The later tests cover Reset, rumble output, and a tap that records each applied input
 * with its frame number.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own runtime and an
// input system that has seen no input.
struct InputFixture : ::testing::Test {
    Runtime runtime;
    // Members are initialised in declaration order and this one is obtained from runtime, so it
    // has to stay below it.
    InputSystem& input = InputSystem::Get(runtime);
    void Frame() { runtime.Frame(1.0f / 60.0f); }
};

// Reads input from inside Update, as game code does.
class InputProbe final : public Behaviour {
public:
    // Gets one entry per Update, so its size also tells how many times Update ran.
    std::vector<Vector2> axes;
    // Counts the Updates that saw back pressed. A press that stayed visible for two frames would
    // add 2, which is how the back test would notice it.
    int backCount = 0;

protected:
    void Update() override {
        InputSystem& in = InputSystem::Get(GetRuntime());
        axes.push_back(in.MovementAxis());
        if (in.BackPressed()) ++backCount;
    }
};

}  // namespace

TEST_F(InputFixture, GetCreatesOneSystemPerRuntimeThatRunsInTheFrame) {
    EXPECT_EQ(&InputSystem::Get(runtime), &input);
    EXPECT_EQ(InputSystem::Find(runtime), &input);
    // The probe samples the axis from inside the frame. Reading it after Frame() could not show
    // whether the key was applied before or after Update.
    auto& probe = runtime.CreateObject("probe").AddComponent<InputProbe>();
    input.InjectKey(Key::W, true);
    Frame();
    // ASSERT rather than EXPECT: with no sample recorded, the index below would read past the end
    // of the vector.
    ASSERT_EQ(probe.axes.size(), 1u);
    EXPECT_FLOAT_EQ(probe.axes[0].y, 1.0f);  // applied before Update of the same frame
    // Get was never called for this second runtime, so Find returning null shows that Find does
    // not create a system and that systems are not shared between runtimes.
    Runtime other;
    EXPECT_EQ(InputSystem::Find(other), nullptr);
}

// Follows one pointer through four frames: press, two moves, release, then an idle frame that
// clears the release edge and the event list.
TEST_F(InputFixture, PointerPressDragReleaseRaisesEventsAndState) {
    std::vector<PointerEvent> seen;
    // The handler writes to seen by reference. Locals are destroyed in reverse order, so the
    // subscription goes before the vector it fills.
    Subscription sub = input.pointerEvents.Subscribe([&](const PointerEvent& e) { seen.push_back(e); });

    input.InjectPointer(1, PointerPhase::Down, {100, 200});
    Frame();
    EXPECT_TRUE(input.IsPointerDown(1));
    EXPECT_TRUE(input.GetPointerDown(1));
    EXPECT_FALSE(input.IsPointerDown(0));
    EXPECT_EQ(input.PointerPosition(1), Vector2(100, 200));

    input.InjectPointer(1, PointerPhase::Move, {120, 210});
    // Two moves in one frame are not merged. Both stay in the frame's event list, while the polled
    // position is that of the later one.
    input.InjectPointer(1, PointerPhase::Move, {150, 230});
    Frame();
    EXPECT_TRUE(input.IsPointerDown(1));
    EXPECT_FALSE(input.GetPointerDown(1));
    EXPECT_EQ(input.PointerPosition(1), Vector2(150, 230));
    EXPECT_EQ(input.PointerEventsThisFrame().size(), 2u);

    input.InjectPointer(1, PointerPhase::Up, {155, 231});
    Frame();
    EXPECT_FALSE(input.IsPointerDown(1));
    EXPECT_TRUE(input.GetPointerUp(1));
    // Nothing was injected for this frame, so it shows that the release edge and the event list
    // last one frame and do not linger until the next input.
    Frame();
    EXPECT_FALSE(input.GetPointerUp(1));
    EXPECT_TRUE(input.PointerEventsThisFrame().empty());

    // One Down, two Moves and one Up. The idle frame added nothing.
    ASSERT_EQ(seen.size(), 4u);
    const PointerPhase phases[] = {PointerPhase::Down, PointerPhase::Move, PointerPhase::Move, PointerPhase::Up};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].phase, phases[i]) << i;
        EXPECT_EQ(seen[i].pointerId, 1);
    }
    // The Up was injected at a different place from the last Move, so this checks that a release
    // carries its own position and not the previous one.
    EXPECT_EQ(seen[3].position, Vector2(155, 231));
}

TEST_F(InputFixture, PointerEdgeCases) {
    std::vector<PointerEvent> seen;
    Subscription sub = input.pointerEvents.Subscribe([&](const PointerEvent& e) { seen.push_back(e); });
    // A hovering mouse moves the position but is not a pointer event; a stray Up is dropped.
    input.InjectPointer(0, PointerPhase::Move, {5, 6});
    input.InjectPointer(0, PointerPhase::Up, {5, 6});
    Frame();
    EXPECT_TRUE(seen.empty());
    // The hover raised no event, yet the polled position follows it. Position and events are
    // therefore checked separately.
    EXPECT_EQ(input.PointerPosition(0), Vector2(5, 6));
    EXPECT_FALSE(input.GetPointerUp(0));

    // Down and Up inside one frame still show both edges.
    input.InjectPointer(0, PointerPhase::Down, {7, 8});
    input.InjectPointer(0, PointerPhase::Up, {7, 8});
    Frame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_TRUE(input.GetPointerUp(0));
    // Once the frame is over the pointer counts as up, although both edges are still set. Code
    // that only polls the held state would miss such a quick tap.
    EXPECT_FALSE(input.IsPointerDown(0));
    EXPECT_EQ(seen.size(), 2u);

    // Out-of-range ids are refused with one log line.
    LogCapture log;
    // MaxPointers itself is already out of range, so valid ids stop just below it, and -1 is under
    // the range. The two refusals together add a single log line.
    input.InjectPointer(InputSystem::MaxPointers, PointerPhase::Down, {});
    input.InjectPointer(-1, PointerPhase::Down, {});
    Frame();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Holds a pointer, a key, a button and a stick at once, then loses focus. Each has to end as if
// released, because the real releases may never arrive once another window has the focus.
TEST_F(InputFixture, FocusLossCancelsPointersAndReleasesKeysAndButtons) {
    std::vector<PointerEvent> seen;
    Subscription sub = input.pointerEvents.Subscribe([&](const PointerEvent& e) { seen.push_back(e); });
    input.InjectPointer(2, PointerPhase::Down, {1, 1});
    input.InjectKey(Key::D, true);
    input.InjectGamepadButton(GamepadButton::South, true);
    input.InjectStick(GamepadStick::Left, {0.0f, 0.9f});
    Frame();
    input.InjectFocusLost();
    Frame();
    EXPECT_FALSE(input.IsAnyPointerDown());
    // The Down from the first frame and one Cancel from the second. A cancelled pointer is
    // reported as Cancel, so handlers can tell it from a real Up.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, PointerPhase::Cancel);
    EXPECT_FALSE(input.GetKey(Key::D));
    EXPECT_TRUE(input.GetKeyUp(Key::D));
    EXPECT_TRUE(input.GetButtonUp(GamepadButton::South));
    // Both sources of movement must be gone: the D key on x and the stick's 0.9 on y. If either
    // were kept, the axis would not be exactly zero.
    EXPECT_EQ(input.MovementAxis(), Vector2(0, 0));
}

// GetKey reports the held state, while GetKeyDown and GetKeyUp report changes. The key is held
// over three frames here, and only the first of them may show a down edge.
TEST_F(InputFixture, KeyEdgesLastOneFrame) {
    input.InjectKey(Key::Space, true);
    Frame();
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
    Frame();
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    input.InjectKey(Key::Space, true);  // a second press while held is not a new edge
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    input.InjectKey(Key::Space, false);
    Frame();
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
}

// Triggers are analog but also act as buttons once pulled far enough. The event list at the end
// checks both this conversion and the order of events.
TEST_F(InputFixture, GamepadButtonsAndTriggers) {
    std::vector<std::pair<GamepadButton, bool>> seen;
    Subscription sub = input.gamepadButtonEvents.Subscribe([&](GamepadButton b, bool down) { seen.emplace_back(b, down); });
    input.InjectGamepadButton(GamepadButton::RightShoulder, true);
    input.InjectTrigger(GamepadTrigger::Left, 0.3f);  // below the threshold: not a press
    Frame();
    EXPECT_TRUE(input.GetButtonDown(GamepadButton::RightShoulder));
    EXPECT_FALSE(input.GetButton(GamepadButton::LeftTrigger));
    // The raw value can be read even when it is too small to count as a press.
    EXPECT_FLOAT_EQ(input.Trigger(GamepadTrigger::Left), 0.3f);
    input.InjectTrigger(GamepadTrigger::Left, 0.8f);
    // Both values lie past the press threshold, so the second is no new press. The expected list
    // has only one LeftTrigger true entry.
    input.InjectTrigger(GamepadTrigger::Left, 0.9f);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(GamepadButton::LeftTrigger));
    // The trigger is let go before the shoulder button, and the expected list keeps that order, so
    // events follow the order of injection and not the order of the enum.
    input.InjectTrigger(GamepadTrigger::Left, 0.1f);
    input.InjectGamepadButton(GamepadButton::RightShoulder, false);
    Frame();
    EXPECT_TRUE(input.GetButtonUp(GamepadButton::LeftTrigger));
    EXPECT_TRUE(input.GetButtonUp(GamepadButton::RightShoulder));
    const std::vector<std::pair<GamepadButton, bool>> expected = {
        {GamepadButton::RightShoulder, true},
        {GamepadButton::LeftTrigger, true},
        {GamepadButton::LeftTrigger, false},
        {GamepadButton::RightShoulder, false}};
    EXPECT_EQ(seen, expected);
}

namespace {
// One frame's worth of held keys, held buttons and left stick position, with the movement axis
// they should add up to. The name is printed when a case fails.
struct AxisCase {
    const char* name;
    std::vector<Key> keys;
    std::vector<GamepadButton> buttons;
    Vector2 stick;
    Vector2 expected;
};
}  // namespace

TEST_F(InputFixture, MovementAxisCombinesKeysDpadAndStick) {
    // Each component of a diagonal of length 1: (1, 1) divided by sqrt(2) is about (0.707, 0.707).
    const float d = std::sqrt(0.5f);
    // Sources are summed and the result is shortened only when longer than 1. W with stick (0.5,
    // 0) gives (0.5, 1), length about 1.118, so it becomes about (0.447, 0.894). A with stick 0.6
    // gives -0.4, which is short enough to stay. The dead zone goes by the stick's length: (0.15,
    // 0.1) is about 0.18 long and counts as zero, as does exactly 0.2. Past it the value is used
    // as it is, not rescaled.
    const std::vector<AxisCase> cases = {
        {"nothing", {}, {}, {0, 0}, {0, 0}},
        {"W", {Key::W}, {}, {0, 0}, {0, 1}},
        {"S", {Key::S}, {}, {0, 0}, {0, -1}},
        {"A", {Key::A}, {}, {0, 0}, {-1, 0}},
        {"Right arrow", {Key::Right}, {}, {0, 0}, {1, 0}},
        {"W+D normalised", {Key::W, Key::D}, {}, {0, 0}, {d, d}},
        {"Up+Left arrows normalised", {Key::Up, Key::Left}, {}, {0, 0}, {-d, d}},
        {"W and Up do not add", {Key::W, Key::Up}, {}, {0, 0}, {0, 1}},
        {"W and S cancel", {Key::W, Key::S}, {}, {0, 0}, {0, 0}},
        {"dpad", {}, {GamepadButton::DpadDown}, {0, 0}, {0, -1}},
        {"stick inside dead zone", {}, {}, {0.15f, 0.1f}, {0, 0}},
        {"stick exactly on dead zone", {}, {}, {0.2f, 0.0f}, {0, 0}},
        {"stick partial is raw", {}, {}, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {"stick corner normalised", {}, {}, {1.0f, 1.0f}, {d, d}},
        {"key plus stick capped", {Key::D}, {}, {0.5f, 0.0f}, {1, 0}},
        {"key plus orthogonal stick", {Key::W}, {}, {0.5f, 0.0f}, Vector2(0.5f, 1.0f) / std::sqrt(1.25f)},
        {"key against stick", {Key::A}, {}, {0.6f, 0.0f}, {-0.4f, 0}},
    };
    for (const AxisCase& c : cases) {
        // Keys and buttons are never released inside the loop, so without this the ones from
        // earlier cases would still be held and would add to the next axis.
        input.Reset();
        for (Key k : c.keys) input.InjectKey(k, true);
        for (GamepadButton b : c.buttons) input.InjectGamepadButton(b, true);
        input.InjectStick(GamepadStick::Left, c.stick);
        Frame();
        const Vector2 axis = input.MovementAxis();
        EXPECT_NEAR(axis.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(axis.y, c.expected.y, 1e-5f) << c.name;
        // Whatever the mix of sources, the axis may not be longer than 1, or diagonal and combined
        // input would move faster than a single key.
        EXPECT_LE(glm::length(axis), 1.0f + 1e-5f) << c.name;
    }
}

TEST_F(InputFixture, DeadZoneComesFromSettingsAndTheRightStickDoesNotMove) {
    input.Configure({.stickDeadZone = 0.5f});
    // The axis cases above show a stick of length 0.5 getting through by default and 0.2 not. Here
    // 0.45 must give zero, which holds only if the configured zone of 0.5 is used.
    input.InjectStick(GamepadStick::Left, {0.45f, 0.0f});
    input.InjectStick(GamepadStick::Right, {0.0f, 1.0f});
    Frame();
    EXPECT_EQ(input.MovementAxis(), Vector2(0, 0));
    // The right stick is readable at full deflection while the movement axis stays zero, so only
    // the left stick feeds movement.
    EXPECT_EQ(input.Stick(GamepadStick::Right), Vector2(0, 1));
    input.InjectStick(GamepadStick::Left, {0.0f, 0.0f});  // releasing the stick stops movement
    // Both left stick values are applied in the same frame and the later one stands. 0.6 lies past
    // the zone of 0.5 and comes through unscaled.
    input.InjectStick(GamepadStick::Left, {0.6f, 0.0f});
    Frame();
    EXPECT_NEAR(input.MovementAxis().x, 0.6f, 1e-6f);
    input.InjectStick(GamepadStick::Left, {0.0f, 0.0f});
    Frame();
    EXPECT_EQ(input.MovementAxis(), Vector2(0, 0));
}

// InputType is the coarse choice between Touch and Gamepad, and InputDevice is the finer one. The
// event fires for the coarse type only, so a change of device within one type stays silent.
TEST_F(InputFixture, InputTypeFollowsTheLastDeviceAndFiresOncePerSwitch) {
    std::vector<InputType> changes;
    Subscription sub = input.onInputTypeChanged.Subscribe([&](InputType t) { changes.push_back(t); });
    // Before any input the type is already Touch while the device is None, so a first touch would
    // not count as a switch.
    EXPECT_EQ(input.CurrentInputType(), InputType::Touch);
    EXPECT_EQ(input.LastDevice(), InputDevice::None);

    // A drifting stick inside the dead zone and a hovering mouse are not "use".
    input.InjectStick(GamepadStick::Left, {0.1f, 0.0f});
    input.InjectPointer(0, PointerPhase::Move, {3, 3});
    Frame();
    EXPECT_TRUE(changes.empty());

    // Press, release and stick are three uses of the pad in one frame, but they add a single
    // change, since the type is already Gamepad after the first.
    input.InjectGamepadButton(GamepadButton::South, true);
    input.InjectGamepadButton(GamepadButton::South, false);
    input.InjectStick(GamepadStick::Left, {0.9f, 0.0f});
    Frame();
    EXPECT_EQ(input.CurrentInputType(), InputType::Gamepad);
    EXPECT_EQ(input.LastDevice(), InputDevice::Gamepad);

    input.InjectKey(Key::A, true);  // keyboard counts as gamepad: no switch, finer device
    Frame();
    EXPECT_EQ(input.LastDevice(), InputDevice::Keyboard);

    input.InjectPointer(3, PointerPhase::Down, {10, 10});
    Frame();
    EXPECT_EQ(input.CurrentInputType(), InputType::Touch);
    EXPECT_EQ(input.LastDevice(), InputDevice::Touch);
    // Pointer 0 is reported as the mouse, while pointer 3 above was reported as touch. Both belong
    // to the Touch type, so this step adds nothing to changes.
    input.InjectPointer(0, PointerPhase::Down, {10, 10});
    Frame();
    EXPECT_EQ(input.LastDevice(), InputDevice::Mouse);

    // The right stick does not move the player, but pushing it past the dead zone still counts as
    // using the pad and causes the third switch.
    input.InjectStick(GamepadStick::Right, {0.0f, -1.0f});
    Frame();
    const std::vector<InputType> expected = {InputType::Gamepad, InputType::Touch, InputType::Gamepad};
    EXPECT_EQ(changes, expected);
}

// Checks back in two ways at once: polled from the probe's Update and raised through the
// backPressed event. Both must agree for every key and button in the table.
TEST_F(InputFixture, BackIsEscapeOrGamepadBackStartOrEast) {
    auto& probe = runtime.CreateObject("probe").AddComponent<InputProbe>();
    int raised = 0;
    Subscription sub = input.backPressed.Subscribe([&] { ++raised; });
    struct BackCase {
        const char* name;
        // Chooses which of the next two fields is injected. The other one holds a filler,
        // Key::Unknown or GamepadButton::Count, and is never sent.
        bool isKey;
        Key key;
        GamepadButton button;
        bool back;
    };
    const BackCase cases[] = {
        {"Escape", true, Key::Escape, GamepadButton::Count, true},
        {"Return", true, Key::Return, GamepadButton::Count, false},
        {"pad Back", false, Key::Unknown, GamepadButton::Back, true},
        {"pad East", false, Key::Unknown, GamepadButton::East, true},
        {"pad South", false, Key::Unknown, GamepadButton::South, false},
        {"pad Start", false, Key::Unknown, GamepadButton::Start, true},
        {"pad North", false, Key::Unknown, GamepadButton::North, false},
    };
    for (const BackCase& c : cases) {
        // Both counters run on through all cases, so each case compares with the values they had
        // before its press.
        const int before = probe.backCount;
        const int raisedBefore = raised;
        if (c.isKey) {
            input.InjectKey(c.key, true);
        } else {
            input.InjectGamepadButton(c.button, true);
        }
        Frame();
        EXPECT_EQ(probe.backCount - before, c.back ? 1 : 0) << c.name;
        EXPECT_EQ(raised - raisedBefore, c.back ? 1 : 0) << c.name;
        Frame();  // held: back was a one-frame press
        EXPECT_FALSE(input.BackPressed()) << c.name;
        // Releasing also clears the way for the next case, which then starts with nothing held,
        // and the frame after it shows that letting go is not a back press.
        if (c.isKey) {
            input.InjectKey(c.key, false);
        } else {
            input.InjectGamepadButton(c.button, false);
        }
        Frame();
        EXPECT_FALSE(input.BackPressed()) << c.name;
    }
}

// The handler runs while the frame is applying its input. What it injects has to wait a frame, or
// handlers that answer input with input could keep one frame going without end.
TEST_F(InputFixture, InputInjectedByAHandlerWaitsForTheNextFrame) {
    Subscription sub = input.keyEvents.Subscribe([&](Key k, bool down) {
        // The test for E keeps the F press, which reaches this same handler one frame later, from
        // injecting anything more.
        if (k == Key::E && down) input.InjectKey(Key::F, true);
    });
    input.InjectKey(Key::E, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::E));
    EXPECT_FALSE(input.GetKey(Key::F));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::F));
}

// Reset drops held state, edges and queued input, but the subscription made before it still hears
// the pad press that comes after it.
TEST_F(InputFixture, ResetForgetsStateButKeepsSubscribers) {
    int changes = 0;
    Subscription sub = input.onInputTypeChanged.Subscribe([&](InputType) { ++changes; });
    input.InjectKey(Key::W, true);
    input.InjectPointer(1, PointerPhase::Down, {1, 2});
    input.InjectPointer(1, PointerPhase::Up, {1, 2});
    input.InjectKey(Key::Escape, true);
    Frame();
    input.InjectKey(Key::S, true);  // queued, never applied
    input.Reset();
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_FALSE(input.BackPressed());
    EXPECT_EQ(input.MovementAxis(), Vector2(0, 0));
    // The type goes back to Touch without an event. Were the reset to raise one, the count at the
    // end would be 5 instead of 4.
    EXPECT_EQ(input.CurrentInputType(), InputType::Touch);
    Frame();
    EXPECT_FALSE(input.GetKey(Key::S));
    input.InjectGamepadButton(GamepadButton::North, true);
    Frame();
    EXPECT_EQ(changes, 4);  // keyboard, touch, keyboard, then the pad after the reset returned to Touch
}

TEST_F(InputFixture, GamepadCountEventAndRumbleReachTheDevice) {
    // Stands in for the motor and keeps each request, so the test can see the values after the
    // input system has dealt with them.
    struct FakeMotor final : RumbleDevice {
        std::vector<RumbleRequest> calls;
        bool Rumble(float low, float high, int ms) override {
            calls.push_back({low, high, ms});
            return true;
        }
    } motor;
    std::vector<int> counts;
    Subscription sub = input.gamepadCountChanged.Subscribe([&](int n) { counts.push_back(n); });
    input.Rumble(0.5f, 0.5f, 100);  // no device: nothing happens, nothing breaks
    // The device is set through a static call, not on this input system, so it is not tied to the
    // fixture's lifetime and has to be taken away by hand.
    InputSystem::SetRumbleDevice(&motor);
    input.InjectGamepadCount(1);
    // The same count again is not a change: three injections raise two events, 1 and 0.
    input.InjectGamepadCount(1);
    input.InjectGamepadCount(0);
    Frame();
    EXPECT_EQ(counts, (std::vector<int>{1, 0}));
    // Strengths are clamped to the range 0 to 1, so 2.0 arrives as 1.0 and -1.0 as 0.0. The
    // duration passes through as given.
    input.Rumble(2.0f, -1.0f, 250);
    // This comes before the ASSERT below, which may leave the test early. The pointer must not
    // outlive motor, which is a local. It also lets the next Rumble show that a removed device
    // gets no call.
    InputSystem::SetRumbleDevice(nullptr);
    input.Rumble(1.0f, 1.0f, 10);
    ASSERT_EQ(motor.calls.size(), 1u);
    EXPECT_FLOAT_EQ(motor.calls[0].lowFrequency, 1.0f);
    EXPECT_FLOAT_EQ(motor.calls[0].highFrequency, 0.0f);
    EXPECT_EQ(motor.calls[0].durationMs, 250);
}

namespace {

// Writes down what the tap hears as text, in order, with the frame it was applied in.
class TapLog final : public InputTap {
public:
    explicit TapLog(const Runtime& r) : runtime(r) {}
    std::vector<std::string> lines;
    void OnPointer(int id, PointerPhase phase, Vector2 p) override {
        // Only x is written, not y. std::to_string prints a float with six decimals, so 5 reads as
        // 5.000000 in the expected lines.
        Note("pointer " + std::to_string(id) + " " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(p.x));
    }
    void OnKey(Key key, bool down) override { Note("key " + std::to_string(static_cast<int>(key)) + (down ? " down" : " up")); }
    void OnGamepadButton(GamepadButton b, bool down) override {
        Note("button " + std::to_string(static_cast<int>(b)) + (down ? " down" : " up"));
    }
    void OnStick(GamepadStick s, Vector2 v) override { Note("stick " + std::to_string(static_cast<int>(s)) + " " + std::to_string(v.x)); }
    void OnTrigger(GamepadTrigger t, float v) override { Note("trigger " + std::to_string(static_cast<int>(t)) + " " + std::to_string(v)); }
    void OnGamepadCount(int n) override { Note("pads " + std::to_string(n)); }
    void OnFocusLost() override { Note("focus lost"); }

private:
    // The frame number in front shows when an input was applied, which can be later than when it
    // was injected.
    void Note(const std::string& what) { lines.push_back(std::to_string(runtime.GetTime().frameCount) + ": " + what); }
    // Held by reference, so the runtime has to outlive the log. In the test below the runtime
    // belongs to the fixture and the log is a local.
    const Runtime& runtime;
};

}  // namespace

TEST_F(InputFixture, TheTapHearsWhatTheInputStepAppliesInOrderAtItsFrame) {
    TapLog tap(runtime);
    input.SetTap(&tap);
    // A handler's injection lands in the next frame, and the tap hears it there.
    auto sub = input.keyEvents.Subscribe([this](Key key, bool down) {
        // Runs during frame 1, when W is applied. South is queued then, ahead of the pad count
        // injected after that frame, so it comes first among the lines of frame 2.
        if (key == Key::W && down) input.InjectGamepadButton(GamepadButton::South, true);
    });
    input.InjectKey(Key::W, true);
    input.InjectPointer(InputSystem::MaxPointers, PointerPhase::Down, {1.0f, 1.0f});  // refused: never heard
    input.InjectStick(GamepadStick::Left, {3.0f, 0.0f});                              // clamped to 1
    input.InjectTrigger(GamepadTrigger::Right, -2.0f);                                // clamped to 0
    // Pointer 2 was never pressed, so this is a hover. The tap hears it all the same.
    input.InjectPointer(2, PointerPhase::Move, {5.0f, 6.0f});
    Frame();
    input.InjectGamepadCount(2);
    input.InjectFocusLost();
    Frame();
    // The system holds a plain pointer to a local, so it is cleared before the test ends. The A
    // press that follows must leave no line.
    input.SetTap(nullptr);
    input.InjectKey(Key::A, true);
    Frame();

    // Values appear as applied, not as injected: stick 3 reads 1 and trigger -2 reads 0. W and
    // South are still held when focus is lost, yet the tap gets the single focus line and no
    // separate releases.
    const std::vector<std::string> expected = {
        "1: key " + std::to_string(static_cast<int>(Key::W)) + " down",
        "1: stick 0 1.000000",
        "1: trigger 1 0.000000",
        "1: pointer 2 1 5.000000",
        "2: button 0 down",
        "2: pads 2",
        "2: focus lost",
    };
    EXPECT_EQ(tap.lines, expected);
}
