// The SDL translation, fed with hand-made SDL events: SDL is linked but never initialised.
#include "engine/input/InputSdlSink.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// The sink is given no runtime here; it works on whichever one is current, so `runtime` must exist
// before events are sent. Members are built in declaration order, which gives `input` a live
// runtime to look itself up in. `sub` comes last and is therefore destroyed first, while the
// vector its handler writes to still exists.
struct SinkFixture : ::testing::Test {
    Runtime runtime;
    InputSdlSink sink;
    InputSystem& input = InputSystem::Get(runtime);
    std::vector<PointerEvent> pointerEvents;
    Subscription sub = input.pointerEvents.Subscribe([this](const PointerEvent& e) { pointerEvents.push_back(e); });

    // Hands over the event and no more. Pointer, key and button state changes once Frame() has
    // run, so a test that reads state straight after Send sees the old values. The window size is
    // the exception: it can be read at once.
    void Send(const SDL_Event& e) { sink.OnSdlEvent(&e); }
    void Frame() { runtime.Frame(1.0f / 60.0f); }

    // SDL_Event is a union, so the member that gets filled has to match `type`: motion events are
    // read through `motion`, presses and releases through `button`. The button argument has no
    // effect for motion.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels. The default
    // touch device 7 is arbitrary; it just has to differ from SDL_MOUSE_TOUCHID, which marks
    // touches that SDL made out of mouse input.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }
    // No pad with instance id 3 is ever opened, so these tests also rely on the sink accepting
    // events from a controller it holds no handle for.
    static SDL_Event Button(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = 3) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(button);
        return e;
    }
    // The value is SDL's raw signed 16-bit range, -32768 to 32767. Sticks use both signs, while
    // triggers go from 0 to 32767.
    static SDL_Event Axis(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 3) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = value;
        return e;
    }
    // For size events data1 and data2 are width and height in that order. Focus events leave them
    // at 0.
    static SDL_Event Window(SDL_WindowEventID id, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.data1 = w;
        e.window.data2 = h;
        return e;
    }
};

}  // namespace

TEST_F(SinkFixture, LeftMouseButtonIsPointerZero) {
    Send(Mouse(SDL_MOUSEMOTION, 10, 20));          // hover: position only
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 11, 21));
    Send(Mouse(SDL_MOUSEMOTION, 40, 50));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 40, 50, SDL_BUTTON_RIGHT));  // other buttons are not pointers
    Frame();
    // All four events were applied in this one frame, so the state shows the last of them: still
    // down, at (40, 50).
    EXPECT_TRUE(input.IsPointerDown(0));
    EXPECT_EQ(input.PointerPosition(0), Vector2(40, 50));
    Send(Mouse(SDL_MOUSEBUTTONUP, 41, 52));
    Frame();
    // Six events were sent and three came out. The hover before the press and the right button
    // raised nothing; otherwise the count would be higher and the indexes below would shift.
    ASSERT_EQ(pointerEvents.size(), 3u);
    EXPECT_EQ(pointerEvents[0].phase, PointerPhase::Down);
    EXPECT_EQ(pointerEvents[0].position, Vector2(11, 21));
    EXPECT_EQ(pointerEvents[1].phase, PointerPhase::Move);
    EXPECT_EQ(pointerEvents[2].phase, PointerPhase::Up);
    EXPECT_EQ(pointerEvents[2].position, Vector2(41, 52));
    EXPECT_EQ(input.CurrentInputType(), InputType::Touch);
}

TEST_F(SinkFixture, TouchesGetSmallIdsAndWindowPixels) {
    // The size has to arrive before the fingers, because their fractions are multiplied by it.
    Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    EXPECT_EQ(sink.WindowSize(), Vector2(800, 600));
    // SDL's finger ids can be large and arbitrary. They are mapped to the lowest free pointer id
    // from 1 up, here 9001 to 1 and 42 to 2, because 0 belongs to the mouse.
    Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 42, 1.0f, 0.0f));
    Send(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(input.IsPointerDown(1));
    EXPECT_TRUE(input.IsPointerDown(2));
    // 0.5 * 800 = 400 and 0.5 * 600 = 300. Finger 42 at x = 1.0 lands on 800, the full width, and
    // not on the last pixel 799.
    EXPECT_EQ(input.PointerPosition(1), Vector2(400, 300));
    EXPECT_EQ(input.PointerPosition(2), Vector2(800, 0));

    // The first finger lifts; a new finger takes the freed id 1.
    Send(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
    // Position (0.1, 0.1) becomes (80, 60). Finger 42 still holds id 2, so 1 is the lowest free
    // one.
    Send(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
    Frame();
    EXPECT_TRUE(input.IsPointerDown(1));
    EXPECT_EQ(input.PointerPosition(1), Vector2(80, 60));
    EXPECT_TRUE(input.GetPointerUp(1));  // the lift of the old finger, same frame

    // SDL's mouse copies of touches, its touch copies of the mouse and motion of unknown
    // fingers are all ignored.
    const size_t before = pointerEvents.size();
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Send(Finger(SDL_FINGERMOTION, 555, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(pointerEvents.size(), before);
    EXPECT_FALSE(input.IsPointerDown(0));
}

TEST_F(SinkFixture, KeysByScancodeIgnoringRepeats) {
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Frame();
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKey(Key::Right));
    // W gives (0, 1) and Right gives (1, 0). Their sum has length sqrt(2), so each part is scaled
    // down to sqrt(0.5), about 0.707.
    const float d = std::sqrt(0.5f);
    EXPECT_NEAR(input.MovementAxis().x, d, 1e-6f);
    EXPECT_NEAR(input.MovementAxis().y, d, 1e-6f);
    EXPECT_EQ(input.CurrentInputType(), InputType::Gamepad);
    EXPECT_EQ(input.LastDevice(), InputDevice::Keyboard);

    Send(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));  // auto-repeat after release: not a press
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    Frame();
    // The repeat came after the release in the same frame, so had it counted as a press, W would
    // read as held here.
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_TRUE(input.BackPressed());

    // The rows sit at the ends of the key ranges and at the irregular spots. SDL orders the digit
    // scancodes 1 to 9 and then 0, so 0 can't be reached by counting down from 1. Keypad Enter
    // shares Key::Return with the main key.
    const struct {
        SDL_Scancode code;
        Key key;
    } table[] = {{SDL_SCANCODE_A, Key::A}, {SDL_SCANCODE_Z, Key::Z}, {SDL_SCANCODE_0, Key::Num0},
                 {SDL_SCANCODE_1, Key::Num1}, {SDL_SCANCODE_9, Key::Num9}, {SDL_SCANCODE_F12, Key::F12},
                 {SDL_SCANCODE_KP_ENTER, Key::Return}, {SDL_SCANCODE_LSHIFT, Key::LeftShift}};
    for (const auto& row : table) Send(KeyEvent(SDL_KEYDOWN, row.code));
    Frame();
    for (const auto& row : table) EXPECT_TRUE(input.GetKeyDown(row.key)) << static_cast<int>(row.key);
}

TEST_F(SinkFixture, ControllerButtonsSticksAndTriggers) {
    Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE));  // not mapped
    Frame();
    EXPECT_TRUE(input.GetButtonDown(GamepadButton::South));
    EXPECT_EQ(input.MovementAxis(), Vector2(-1, 0));
    EXPECT_EQ(input.CurrentInputType(), InputType::Gamepad);

    // The d-pad is let go first, or its -1 would be added to the stick's x.
    Send(Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 16384));
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // SDL: up is negative
    Send(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Frame();
    // 16384 / 32767 is about 0.5, and the y sign is flipped so that up is positive. The length is
    // about 1.118, which gives roughly (0.447, 0.894). The tolerance of 1e-4 also covers -32768,
    // whose size is one step beyond 32767.
    const Vector2 raw{16384.0f / 32767.0f, 1.0f};
    const Vector2 expected = raw / glm::length(raw);
    EXPECT_NEAR(input.MovementAxis().x, expected.x, 1e-4f);
    EXPECT_NEAR(input.MovementAxis().y, expected.y, 1e-4f);
    // A fully pulled trigger is also reported as a button press.
    EXPECT_TRUE(input.GetButtonDown(GamepadButton::RightTrigger));

    Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
    Frame();
    EXPECT_TRUE(input.BackPressed());
}

TEST_F(SinkFixture, UnpluggingAControllerReleasesWhatItHeld) {
    Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X, 5));
    Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767, 5));
    Frame();
    EXPECT_TRUE(input.GetButton(GamepadButton::West));
    EXPECT_EQ(input.MovementAxis(), Vector2(1, 0));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, the same number the button and axis events
    // carried.
    removed.cdevice.which = 5;
    Send(removed);
    Frame();
    EXPECT_FALSE(input.GetButton(GamepadButton::West));
    // SDL sent no button-up and no axis event, so the release edge and the zero axis come from the
    // removal alone.
    EXPECT_TRUE(input.GetButtonUp(GamepadButton::West));
    EXPECT_EQ(input.MovementAxis(), Vector2(0, 0));
}

TEST_F(SinkFixture, ControllerThatCannotBeOpenedIsLoggedAndRumbleIsANoOp) {
    LogCapture log;
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added controller `which` is a device index, unlike the instance id used by the other
    // controller events.
    added.cdevice.which = 0;
    Send(added);  // SDL's controller subsystem is not running here
    EXPECT_TRUE(log.ContainsSubstring("[Input]: game controller 0 could not be opened"));
    EXPECT_EQ(sink.OpenControllerCount(), 0);
    EXPECT_FALSE(sink.Rumble(1.0f, 1.0f, 100));
    input.Rumble(1.0f, 1.0f, 100);  // goes to the sink, which has no controller
    // The request is remembered even though no motor ran.
    EXPECT_EQ(input.LastRumble().durationMs, 100);
}

TEST_F(SinkFixture, FocusLossReleasesEverythingAndForgetsFingers) {
    Send(Window(SDL_WINDOWEVENT_RESIZED, 100, 100));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Send(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
    Send(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y));
    Frame();
    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
    EXPECT_FALSE(input.IsAnyPointerDown());
    EXPECT_FALSE(input.GetKey(Key::D));
    EXPECT_FALSE(input.GetButton(GamepadButton::North));
    // The press ends with Cancel and not Up, so a listener can tell an aborted press from a
    // completed one.
    EXPECT_EQ(pointerEvents.back().phase, PointerPhase::Cancel);
    // The lifted finger's late Up is not a second release.
    const size_t before = pointerEvents.size();
    Send(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(pointerEvents.size(), before);
}

TEST(InputSdlSink, EventsWithoutARuntimeAreDropped) {
    // A runtime still current at this point would receive the event and make the test meaningless,
    // hence the assert. It is also why this test doesn't use the fixture, which makes a runtime of
    // its own.
    ASSERT_EQ(Runtime::TryCurrent(), nullptr);
    InputSdlSink sink;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    sink.OnSdlEvent(&e);
    Runtime runtime;
    runtime.Frame(0.016f);
    // The runtime was created after the event. W not being held shows that the event was dropped
    // and not saved up for later.
    EXPECT_FALSE(InputSystem::Get(runtime).GetKey(Key::W));
}
