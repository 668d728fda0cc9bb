/*
 * Checks how a joystick turns pointer drags, keys and sticks into one movement vector. The drag
 * formula is tested alone through ComputeInput, then through a small hierarchy of background,
 * handle and hint, and finally on a HUD area where CreateOn builds the parts. Pointer tests follow
 * the order press, drag, release, with the drag measured from the press point. Keys and sticks are
 * injected into the input system and need a frame to run before the joystick shows them. The
 * current Control is shared static state, so every test that creates a joystick clears it at the
 * end.
 */
#include "game/character/Joystick.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/character/Control.h"

#include <gtest/gtest.h>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector2;

TEST(Joystick, TheDragFormulaDeadZoneNormalisationAndRawRange) {
    // Each row gives a drag offset in pixels and the input it must produce: each axis is offset /
    // (size / 2 * scale). A result no longer than the dead zone becomes zero, and one longer than
    // 1 is scaled back to length 1. For example, (300, 400) over a reach of 100 gives (3, 4), of
    // length 5, which becomes (0.6, 0.8).
    struct Case {
        const char* name;
        Vector2 offset;
        Vector2 size;
        float scale;
        float deadZone;
        Vector2 expected;
    };
    const Case cases[] = {
        // Full deflection is half the background times the canvas scale: 100 px here.
        {"raw in between", {50.0f, 0.0f}, {200.0f, 200.0f}, 1.0f, 0.1f, {0.5f, 0.0f}},
        {"per axis, y up", {30.0f, -40.0f}, {200.0f, 200.0f}, 1.0f, 0.1f, {0.3f, -0.4f}},
        {"canvas scale widens the reach", {50.0f, 0.0f}, {200.0f, 200.0f}, 2.0f, 0.1f, {0.25f, 0.0f}},
        {"axes divide by their own size", {50.0f, 25.0f}, {200.0f, 100.0f}, 1.0f, 0.1f, {0.5f, 0.5f}},
        {"inside the dead zone", {5.0f, 5.0f}, {200.0f, 200.0f}, 1.0f, 0.1f, {0.0f, 0.0f}},
        {"exactly the dead zone", {10.0f, 0.0f}, {200.0f, 200.0f}, 1.0f, 0.1f, {0.0f, 0.0f}},
        {"just past the dead zone", {11.0f, 0.0f}, {200.0f, 200.0f}, 1.0f, 0.1f, {0.11f, 0.0f}},
        {"length exactly 1 stays raw", {60.0f, 80.0f}, {200.0f, 200.0f}, 1.0f, 0.1f, {0.6f, 0.8f}},
        {"beyond 1 is normalised", {300.0f, 400.0f}, {200.0f, 200.0f}, 1.0f, 0.1f, {0.6f, 0.8f}},
        {"no background, no input", {50.0f, 0.0f}, {0.0f, 0.0f}, 1.0f, 0.1f, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Vector2 got = Joystick::ComputeInput(c.offset, c.size, c.scale, c.deadZone);
        // The case name is printed on failure, since all rows share these two checks.
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.name;
    }
}

// A joystick wired by hand with a 200 px background, so full deflection is a 100 px drag at a
// canvas scale of 1. The raw pointers are shortcuts for the tests; the objects themselves belong
// to the runtime.
struct JoystickWorld {
    Engine::Runtime runtime;
    Joystick* joystick = nullptr;
    Engine::RectTransform* background = nullptr;
    Engine::RectTransform* handle = nullptr;
    Engine::GameObject* hint = nullptr;

    JoystickWorld() {
        Engine::GameObject& root = runtime.CreateObject("Joystick");
        // The root stays inactive while its references and settings are filled in, so the
        // component first becomes active with everything in place.
        root.SetActive(false);
        Engine::GameObject& bg = runtime.CreateObject("Background", &root.GetTransform());
        background = &Engine::RectTransform::Ensure(bg);
        background->SetSizeDelta({200.0f, 200.0f});
        Engine::GameObject& h = runtime.CreateObject("Handle", &bg.GetTransform());
        handle = &Engine::RectTransform::Ensure(h);
        hint = &runtime.CreateObject("Hint", &root.GetTransform());
        joystick = &root.AddComponent<Joystick>();
        joystick->background = Engine::Ref<Engine::RectTransform>(background);
        joystick->handle = Engine::Ref<Engine::RectTransform>(handle);
        joystick->tutorialPointer = Engine::Ref<Engine::GameObject>(hint);
        joystick->deadZone = 0.1f;
        joystick->handleRange = 0.5f;
        root.SetActive(true);
    }
    // This body runs before the runtime member is destroyed, so the static current control is
    // cleared while the joystick still exists and can't be left pointing at it.
    ~JoystickWorld() { Control::SetCurrentControl(nullptr); }
};

TEST(Joystick, ADragMovesTheCharacterInputAndTheHandleUntilRelease) {
    JoystickWorld world;
    Joystick& joystick = *world.joystick;
    EXPECT_EQ(Control::CurrentControl(), &joystick);
    int activations = 0;
    auto sub = joystick.OnMovementInputActivated.Subscribe([&] { ++activations; });

    // The press point becomes the origin of the drag, so the input is zero until the pointer
    // moves, although the joystick already counts as held.
    joystick.PressAt({500.0f, 300.0f});
    EXPECT_TRUE(joystick.IsMovementInputNonZero());  // held, even before it moved
    EXPECT_EQ(joystick.MovementInput(), Engine::Vector3(0.0f));
    EXPECT_FALSE(world.hint->ActiveSelf());
    EXPECT_EQ(activations, 1);

    joystick.DragTo({560.0f, 380.0f});  // (0.6, 0.8) of the reach: up on screen is forward
    EXPECT_NEAR(joystick.MovementInput().x, 0.6f, 1e-5f);
    // Screen y goes to world z, which leaves the vertical axis of the movement at zero.
    EXPECT_EQ(joystick.MovementInput().y, 0.0f);
    EXPECT_NEAR(joystick.MovementInput().z, 0.8f, 1e-5f);
    // The handle: input x half the background x handle range.
    EXPECT_NEAR(world.handle->AnchoredPosition().x, 0.6f * 100.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(world.handle->AnchoredPosition().y, 0.8f * 100.0f * 0.5f, 1e-3f);

    // The offset is (400, 0), which is 4 times the reach before it is cut to length 1.
    joystick.DragTo({900.0f, 300.0f});  // far out: clamped to length 1
    EXPECT_NEAR(joystick.MovementInput().x, 1.0f, 1e-5f);

    joystick.Release();
    EXPECT_FALSE(joystick.IsMovementInputNonZero());
    EXPECT_EQ(joystick.MovementInput(), Engine::Vector3(0.0f));
    EXPECT_EQ(world.handle->AnchoredPosition(), Vector2(0.0f));

    // A disabled joystick hides and takes no presses.
    joystick.DisableMovementControl();
    EXPECT_FALSE(joystick.GetGameObject().ActiveSelf());
    // The joystick object is inactive here, and PressAt is called directly, so the refusal has to
    // come from the joystick itself and not from event routing.
    joystick.PressAt({0.0f, 0.0f});
    EXPECT_FALSE(joystick.IsMovementInputNonZero());
    joystick.EnableMovementControl();
    EXPECT_TRUE(joystick.GetGameObject().ActiveSelf());
}

TEST(Joystick, KeysAndSticksFeedTheSameInputAndThePointerTakesOverWhenUsed) {
    JoystickWorld world;
    Joystick& joystick = *world.joystick;
    Engine::InputSystem& input = Engine::InputSystem::Get(world.runtime);

    input.InjectKey(Engine::Key::W, true);
    // The injected key is only read when a frame runs, and it stays down until the matching call
    // with false.
    world.runtime.RunFrames(1);
    EXPECT_EQ(joystick.CurrentSource(), Joystick::Source::Axis);
    EXPECT_TRUE(joystick.IsMovementInputNonZero());
    EXPECT_NEAR(joystick.MovementInput().z, 1.0f, 1e-5f);

    input.InjectKey(Engine::Key::W, false);
    world.runtime.RunFrames(1);
    EXPECT_FALSE(joystick.IsMovementInputNonZero());
    EXPECT_EQ(joystick.MovementInput(), Engine::Vector3(0.0f));

    input.InjectStick(Engine::GamepadStick::Left, {-0.5f, 0.0f});
    world.runtime.RunFrames(1);
    // A loose bound: it asks for a leftward input beyond the 0.1 dead zone without fixing how the
    // stick value is processed.
    EXPECT_LT(joystick.MovementInput().x, -0.1f);

    // The finger wins while it is down; the stick is read again once the pointer is the
    // last device no more.
    joystick.PressAt({100.0f, 100.0f});
    // The stick is still held at -0.5 to the left, so a result of +0.5, from 50 px over a 100 px
    // reach, can only have come from the pointer.
    joystick.DragTo({150.0f, 100.0f});
    world.runtime.RunFrames(1);
    EXPECT_EQ(joystick.CurrentSource(), Joystick::Source::Pointer);
    EXPECT_NEAR(joystick.MovementInput().x, 0.5f, 1e-5f);
}

TEST(Joystick, BuiltOnAHudAreaItFloatsToThePressAndReturnsOnRelease) {
    Engine::Runtime runtime;
    Engine::GameObject& areaObject = runtime.CreateObject("Joystick");
    Engine::RectTransform& area = Engine::RectTransform::Ensure(areaObject);
    area.SetSizeDelta({1080.0f, 900.0f});
    // The last argument is the background size, so 300 gives a reach of 150 px.
    Joystick& joystick = Joystick::CreateOn(area, nullptr, 300.0f);
    EXPECT_EQ(Control::CurrentControl(), &joystick);
    ASSERT_NE(joystick.background.Get(), nullptr);
    ASSERT_NE(joystick.handle.Get(), nullptr);
    // The background must not be a raycast target, or it could take pointer hits meant for the
    // area beneath it.
    EXPECT_FALSE(joystick.background->GetGameObject().GetComponent<Engine::Image>()->raycastTarget);
    // The rest position is read before the press, because the press moves the background and the
    // release has to bring it back here.
    const Vector2 rest = joystick.background->AnchoredPosition();

    joystick.PressAt({200.0f, 150.0f});
    EXPECT_NEAR(joystick.background->GetTransform().Position().x, 200.0f, 1e-3f);
    EXPECT_NEAR(joystick.background->GetTransform().Position().y, 150.0f, 1e-3f);
    joystick.DragTo({200.0f + 75.0f, 150.0f});  // half of the 150 px reach
    EXPECT_NEAR(joystick.MovementInput().x, 0.5f, 1e-5f);
    joystick.Release();
    EXPECT_EQ(joystick.background->AnchoredPosition(), rest);
    const size_t children = areaObject.GetTransform().Children().size();
    // A second call on the same area must return the existing joystick. The child count taken just
    // before shows that no second background or handle was added either.
    EXPECT_EQ(&Joystick::CreateOn(area, nullptr), &joystick) << "built once";
    EXPECT_EQ(areaObject.GetTransform().Children().size(), children);
    // The joystick belongs to the local runtime, so the static pointer is cleared before that
    // runtime goes out of scope.
    Control::SetCurrentControl(nullptr);
}

TEST(Joystick, APressThatAWorldObjectTakesFirstStartsNoDrag) {
    JoystickWorld world;
    Joystick& joystick = *world.joystick;
    // Stands in for a world raycast: screen positions left of x = 100 count as taken by a world
    // object, so the press at 50 is refused and the one at 300 is accepted.
    joystick.isWorldObjectUnderPointer = [](Vector2 screen) { return screen.x < 100.0f; };
    Engine::PointerEventData press;
    press.position = {50.0f, 400.0f};
    press.uiPosition = {50.0f, 200.0f};
    joystick.OnPointerDown(press);
    EXPECT_FALSE(joystick.IsMovementInputNonZero());
    EXPECT_TRUE(world.hint->ActiveSelf()) << "the hint waits for a real press";

    // Only position changes and uiPosition.x stays at 50, so the press is accepted only if the
    // predicate is given the screen position.
    press.position = {300.0f, 400.0f};
    joystick.OnPointerDown(press);
    EXPECT_TRUE(joystick.IsMovementInputNonZero());
    Engine::PointerEventData drag = press;
    // The drag moves uiPosition alone, by 50 px upwards. An input of 50 / 100 = 0.5 therefore
    // shows that drags are measured in UI coordinates, not in the screen coordinates used for the
    // world check.
    drag.uiPosition = press.uiPosition + Vector2{0.0f, 50.0f};
    joystick.OnDrag(drag);
    EXPECT_NEAR(joystick.MovementInput().z, 0.5f, 1e-5f);
    joystick.OnPointerUp(drag);
    EXPECT_FALSE(joystick.IsMovementInputNonZero());
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
