// The real game in a window, played through real SDL input: events pushed into SDL's queue and a
// virtual game controller, read by the same pump and InputSdlSink a player's devices go through.
// A returning player drives the menu with the gamepad's d-pad and A, then in play a mouse drag, WASD
// and the stick move the character, and Escape and Start pause and resume.
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/character/CharacterBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/SaveController.h"
#include "game/ui/BlackFadeBehavior.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGamepadNavigator.h"
#include "game/ui/UIMainMenu.h"
#include "tests/app/WindowedGame.h"
#include "tests/scenarios/GameScenario.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using Engine::Vector3;
using Kelvarin::UIController;
using Kelvarin::LevelSystem::LevelController;

using Windowed::PushKey;
using Windowed::PushMouseButton;
using Windowed::PushMouseMotion;

// Null means "not yet" here: the wait steps call this frame after frame while the page controller
// may not exist, the page may be missing, or it may be in another state than Shown.
Kelvarin::UIMainMenu* ShownMenu() {
    UIController* pages = UIController::TryInstance();
    auto* menu = pages != nullptr ? pages->GetPage<Kelvarin::UIMainMenu>() : nullptr;
    return menu != nullptr && menu->State() == Kelvarin::UIPageState::Shown ? menu : nullptr;
}

// Unlike ShownMenu this does not ask for the Shown state, so a non-null result says nothing about
// what is on screen; IsPaused and IsRunning look at the pause panel for that.
Kelvarin::UIGame* Hud() {
    UIController* pages = UIController::TryInstance();
    return pages != nullptr ? pages->GetPage<Kelvarin::UIGame>() : nullptr;
}

Kelvarin::UIGamepadNavigator* Navigator() {
    UIController* pages = UIController::TryInstance();
    return pages != nullptr ? pages->GetGameObject().GetComponent<Kelvarin::UIGamepadNavigator>() : nullptr;
}

// `path` is looked up from the menu's own transform, and the result is null once the menu is no
// longer in the Shown state, so it has to be asked before play starts.
Engine::Button* MenuButton(const char* path) {
    Kelvarin::UIMainMenu* menu = ShownMenu();
    Engine::Transform* t = menu != nullptr ? menu->GetTransform().Find(path) : nullptr;
    return t != nullptr ? t->GetGameObject().GetComponent<Engine::Button>() : nullptr;
}

// Without a character this gives the origin, which a caller can't tell from a real position. The
// script therefore waits for the character to exist before it takes its first reading.
Vector3 CharacterPosition() {
    const auto* character = Kelvarin::Strandfire::CharacterBehaviour::Instance();
    return character != nullptr ? character->GetTransform().Position() : Vector3(0.0f);
}

// Panel and clock have to agree: an open panel over a running game, or a stopped clock without the
// panel, is not a pause.
bool IsPaused(Engine::Runtime& runtime) {
    const Kelvarin::UIGame* hud = Hud();
    return hud != nullptr && hud->PausePanel() != nullptr && hud->PausePanel()->ActiveSelf() && runtime.GetTime().timeScale == 0.0f;
}

// Not the opposite of IsPaused: with no HUD, or with a time scale between 0 and 1, both are false
// and a wait on either goes on.
bool IsRunning(Engine::Runtime& runtime) {
    const Kelvarin::UIGame* hud = Hud();
    return hud != nullptr && hud->PausePanel() != nullptr && !hud->PausePanel()->ActiveSelf() && runtime.GetTime().timeScale == 1.0f;
}

// The whole script is queued first and runs inside RunScripted. Locals the steps share are
// captured by reference and outlive the run; parameters of the helper lambdas are gone by then, so
// steps copy those.
TEST(WindowedInput, GamepadDrivesTheMenuThenMouseKeysAndStickMoveAndEscapeAndStartPause) {
    Windowed::TempFolder data("input");
    {
        // A returning player at level 1-2: the menu waits for a press instead of starting by itself.
        Scenario::Launch first(data.path);
        ASSERT_TRUE(first.RunUntil([] { return LevelController::IsLevelLoaded(); }, 6.0f));
        // The index counts from zero, so 1 is the second level, 1-2. The block around it ends this
        // first launch before the windowed session opens the same folder.
        Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level")->LevelIndex = 1;
        Kelvarin::SaveController::MarkAsSaveIsRequired();
    }
    Strandfire::GameSession session(Windowed::WindowOptions(data.path, 540, 960));
    ASSERT_TRUE(session.IsReady());
    Engine::Runtime& runtime = session.GetRuntime();
    Engine::InputSystem& input = Engine::InputSystem::Get(runtime);
    // Still null while the steps are being queued; the plug-in step fills it, which is why the
    // steps capture it by reference and not by value.
    SDL_Joystick* pad = nullptr;
    Vector3 before{0.0f};
    std::vector<std::string> focusTrail;

    Windowed::Script script(runtime);
    // Queues a press as two steps, each waiting until the input system reports the change.
    // `button` is SDL's name for the button and `seen` the engine's, so the wait also checks the
    // mapping between them.
    const auto press = [&](const std::string& name, SDL_GameControllerButton button, Engine::GamepadButton seen) {
        script.Then(name + " down", [&pad, button] { SDL_JoystickSetVirtualButton(pad, button, 1); },
                    [&input, seen] { return input.GetButton(seen); }, 5.0);
        // The release has to be seen before the next step, or a second press of the same button,
        // as with the two d-pad downs, would look like one long hold.
        script.Then(name + " up", [&pad, button] { SDL_JoystickSetVirtualButton(pad, button, 0); },
                    [&input, seen] { return !input.GetButton(seen); }, 5.0);
    };
    // "none" keeps a missing focus visible in the trail instead of ending the test on a null
    // pointer.
    const auto focusedName = [] {
        Kelvarin::UIGamepadNavigator* navigator = Navigator();
        Engine::Button* focused = navigator != nullptr ? navigator->Focused() : nullptr;
        return focused != nullptr ? focused->GetGameObject().Name() : std::string("none");
    };
    // The same down-and-up pair for the keyboard. It lets go as soon as the key was seen, so it
    // suits taps; the walking steps hold their keys with a Pause in between.
    const auto key = [&](const std::string& name, SDL_Scancode code, Engine::Key seen) {
        script.Then(name + " down", [code] { PushKey(code, true); }, [&input, seen] { return input.GetKey(seen); }, 5.0);
        script.Then(name + " up", [code] { PushKey(code, false); }, [&input, seen] { return !input.GetKey(seen); }, 5.0);
    };
    // Queues a check of the way covered since `before`, then moves `before` to the present
    // position, so W is measured from where the mouse drag ended and D from where W ended.
    const auto moved = [&](const std::string& name, auto direction) {
        script.Then(name + " checked", [&, name, direction] {
            const Vector3 now = CharacterPosition();
            const Vector3 step = now - before;
            // Height is left out: the length is taken over x and z. A step of (0.4, 0.2) is about
            // 0.45 long and fails here, though a rule of x > 0.3 would accept it.
            EXPECT_GT(glm::length(Engine::Vector2(step.x, step.z)), 0.5f) << name << " did not move the character";
            EXPECT_TRUE(direction(step)) << name << " moved the character by (" << step.x << ", " << step.z << ")";
            before = now;
        });
    };

    script.WaitFor("main menu shown", [] { return ShownMenu() != nullptr; })
        .Then("virtual controller plugged in", [&] {
            // Play needs the internet past the first level of a world; this machine may have none.
            Kelvarin::UIMainMenu::Links().IsInternetReachable = [] { return true; };
            // One slot for each controller axis and button lets SDL's controller constants serve
            // as slot numbers below. There are no hats (the last 0), so the d-pad goes through
            // buttons.
            const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                        SDL_CONTROLLER_BUTTON_MAX, 0);
            // A failed ASSERT leaves this lambda, not the test: the step then still waits for a
            // connected gamepad, up to its 5 seconds.
            ASSERT_GE(index, 0) << SDL_GetError();
            pad = SDL_JoystickOpen(index);
            ASSERT_NE(pad, nullptr) << SDL_GetError();
        }, [&] { return input.ConnectedGamepads() > 0; }, 5.0)
        // While the curtain fades out it takes every press, as it does a click.
        .WaitFor("curtain gone", [] {
            // The curtain counts as gone when it is found and inactive; one that can't be found
            // keeps the script waiting.
            const UIController* pages = UIController::TryInstance();
            const auto* curtain = pages != nullptr ? pages->GetGameObject().GetComponentInChildren<Kelvarin::BlackFadeBehavior>(true) : nullptr;
            return curtain != nullptr && !curtain->GetGameObject().ActiveSelf();
        }, 5.0)
        .WaitFor("loading screen gone", [] { return Windowed::LoadingScreenGone(); }, 10.0);
    // The first press lands the focus on the button nearest the middle: play. Down, then up again.
    press("d-pad", SDL_CONTROLLER_BUTTON_DPAD_DOWN, Engine::GamepadButton::DpadDown);
    // With no condition to wait for, this step reads the focus in the same frame in which the
    // release before it was seen.
    script.Then("focus on play", [&] { focusTrail.push_back(focusedName()); });
    press("d-pad", SDL_CONTROLLER_BUTTON_DPAD_DOWN, Engine::GamepadButton::DpadDown);
    script.Then("focus below play", [&] { focusTrail.push_back(focusedName()); });
    press("d-pad", SDL_CONTROLLER_BUTTON_DPAD_UP, Engine::GamepadButton::DpadUp);
    script.Then("focus back on play", [&] {
        focusTrail.push_back(focusedName());
        // Compares the button itself as well as its name in the trail, and does so before A is
        // pressed, while the menu is still shown.
        EXPECT_EQ(Navigator()->Focused(), MenuButton(Kelvarin::UIMainMenu::Paths::TapToPlay)) << ::testing::PrintToString(focusTrail);
    });
    press("A", SDL_CONTROLLER_BUTTON_A, Engine::GamepadButton::South);
    script.WaitFor("level 1-2 in play", [] { return LevelController::IsGameplayActive() && Kelvarin::Strandfire::CharacterBehaviour::Instance() != nullptr; }, 20.0)
        .Pause("the character stands", 0.5)
        .Then("mouse pressed on the joystick area", [&] {
            before = CharacterPosition();
            // The pointer is moved to the spot before the button goes down there: the middle of
            // the 540-wide window, 260 pixels above its lower edge.
            PushMouseMotion(270, 700);
            PushMouseButton(270, 700, true);
        }, [&] { return input.IsPointerDown(0); }, 5.0)
        .Then("mouse dragged right", [] {
            // Goes 100 pixels to the right in three moves with y kept at 700, so the drag has no
            // vertical part.
            PushMouseMotion(300, 700);
            PushMouseMotion(340, 700);
            PushMouseMotion(370, 700);
        })
        .Pause("held", 0.8)
        .Then("mouse released", [] { PushMouseButton(370, 700, false); }, [&] { return !input.IsPointerDown(0); }, 5.0);
    // Right is +x and has to outweigh z: (2.0, 0.4) passes, (1.0, -1.2) does not.
    moved("mouse drag to the right", [](Vector3 s) { return s.x > 0.3f && std::abs(s.x) > std::abs(s.z); });

    script.Then("W held", [] { PushKey(SDL_SCANCODE_W, true); }, [&] { return input.GetKey(Engine::Key::W); }, 5.0)
        .Pause("held", 0.8)
        .Then("W released", [] { PushKey(SDL_SCANCODE_W, false); }, [&] { return !input.GetKey(Engine::Key::W); }, 5.0);
    moved("W", [](Vector3 s) { return s.z > 0.3f && std::abs(s.z) > std::abs(s.x); });
    script.Then("D held", [] { PushKey(SDL_SCANCODE_D, true); }, [&] { return input.GetKey(Engine::Key::D); }, 5.0)
        .Pause("held", 0.8)
        .Then("D released", [] { PushKey(SDL_SCANCODE_D, false); }, [&] { return !input.GetKey(Engine::Key::D); }, 5.0);
    moved("D", [](Vector3 s) { return s.x > 0.3f && std::abs(s.x) > std::abs(s.z); });

    // The script's limits run on the steady clock, so these waits still end while the game's time
    // scale is 0.
    key("Escape", SDL_SCANCODE_ESCAPE, Engine::Key::Escape);
    script.WaitFor("paused by Escape", [&] { return IsPaused(runtime); }, 5.0);
    key("Escape again", SDL_SCANCODE_ESCAPE, Engine::Key::Escape);
    script.WaitFor("resumed by Escape", [&] { return IsRunning(runtime); }, 5.0);

    bool nudge = false;
    script.Then("stick left", [&] {
        // Taken afresh, so that movement during the pause and resume steps is not counted as the
        // stick's.
        before = CharacterPosition();
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    }, [&] {
        // A virtual axis reports only changes; nudge it until the game has seen one (a busy
        // machine can let SDL's joystick poll miss the first).
        nudge = !nudge;
        // The first call repeats the -32767 just set; the next frame's -32000 is a real change.
        // Both are nearly full left, far beyond the -0.5 waited for.
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, nudge ? -32767 : -32000);
        return input.MovementAxis().x < -0.5f;
    }, 5.0)
        .Pause("held", 0.8)
        .Then("stick released", [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0); },
              [&] { return input.MovementAxis().x == 0.0f; }, 5.0);
    moved("stick to the left", [](Vector3 s) { return s.x < -0.3f && std::abs(s.x) > std::abs(s.z); });

    press("Start", SDL_CONTROLLER_BUTTON_START, Engine::GamepadButton::Start);
    script.WaitFor("paused by Start", [&] { return IsPaused(runtime); }, 5.0);
    press("Start again", SDL_CONTROLLER_BUTTON_START, Engine::GamepadButton::Start);
    script.WaitFor("resumed by Start", [&] { return IsRunning(runtime); }, 5.0);
    script.Then("controller unplugged", [&] {
        SDL_JoystickClose(pad);
        // Null tells the cleanup after the run that the controller is already closed.
        pad = nullptr;
    });

    if (!Windowed::RunScripted(session, script)) GTEST_SKIP() << "no window can be opened here";
    // A script that timed out never reached its unplug step, so the controller is closed here,
    // before the assert can leave the test.
    if (pad != nullptr) SDL_JoystickClose(pad);
    ASSERT_TRUE(script.Finished()) << script.Failure();
    // One name per focus step: landing on play, the button below it, and play again.
    const std::vector<std::string> expectedTrail = {"TapToPlay", "ClassicButton", "TapToPlay"};
    EXPECT_EQ(focusTrail, expectedTrail);
}

}  // namespace
