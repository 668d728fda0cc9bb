/*
 * Turns SDL events into the engine's own pointer, key and gamepad calls on the current runtime's
 * InputSystem, and drives controller rumble the other way. OnSdlEvent is the entry point: window
 * and controller plug events are handled even without a runtime, and everything else is dropped
 * when there is none. Impl keeps what SDL's events don't carry from one to the next: the open
 * pads, which finger holds which pointer slot, and the window size that positions are scaled by.
 * The window size must be known before touches arrive, so OnPlatformStarted reads it up front and
 * size events keep it current.
 */
#include "engine/input/InputSdlSink.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <vector>

namespace Engine {
namespace {

// SDL axes run from -32768 to 32767, so the lowest value scales to just below -1; OnAxis clamps
// that.
constexpr float AxisScale = 1.0f / 32767.0f;

// Looked up again for every event, and null while no runtime is current, so callers check it
// first.
InputSystem* Target() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime != nullptr ? &InputSystem::Get(*runtime) : nullptr;
}

// The range mappings rely on Key listing letters, digits and function keys in SDL's order:
// SDL_SCANCODE_C is 2 past A, so it becomes Key::A + 2, Key::C. Reordering Key would break them
// without a compile error.
Key KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL puts 0 after 9 while Key puts Num0 before Num1, so 0 can't join this range and has its
    // own case below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// Count stands for "no button". The triggers are missing because SDL reports them as axes; see
// OnAxis.
GamepadButton ButtonFromSdl(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return GamepadButton::Count;  // guide, paddles, touchpad: not used by the game
    }
}

}  // namespace

struct InputSdlSink::Impl {
    struct Controller {
        SDL_GameController* handle = nullptr;  // null for a pad we only heard of through events
        SDL_JoystickID id = -1;
        std::uint32_t heldButtons = 0;         // bit per GamepadButton, to release on unplug
        // Both axes are remembered because SDL reports one axis per event while InjectStick takes
        // the pair.
        std::array<Vector2, 2> sticks{};
    };
    // A finger's index in the array is the pointer id given to the input system for as long as it
    // stays down.
    struct Finger {
        bool used = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
    };

    std::vector<Controller> controllers;
    std::array<Finger, InputSystem::MaxPointers> fingers{};  // slot 0 unused: the mouse
    // Set by Pad on each lookup and preferred by Rumble; -1 when there is none.
    SDL_JoystickID lastUsed = -1;
    int width = 0;
    int height = 0;
    // Drawable pixels per window coordinate: the UI and the camera work in drawable pixels,
    // SDL's mouse events in window coordinates (they differ on high-density screens).
    Vector2 mouseScale{1.0f, 1.0f};
    bool warnedNoWindowSize = false;

    // Touches land in drawable pixels, the mouse is scaled to them.
    void FollowWindow(SDL_Window* window) {
        if (window == nullptr) return;
        int w = 0;
        int h = 0;
        int pw = 0;
        int ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        // Without a usable drawable size the window size stands in, which makes the mouse scale 1.
        if (pw <= 0 || ph <= 0) {
            pw = w;
            ph = h;
        }
        width = std::max(0, pw);
        height = std::max(0, ph);
        // A 1280x720 window with a 2560x1440 drawable gives a scale of 2, so a mouse at (100, 50)
        // lands on (200, 100). The check avoids dividing by a zero window size.
        mouseScale = w > 0 && h > 0 ? Vector2(static_cast<float>(pw) / static_cast<float>(w), static_cast<float>(ph) / static_cast<float>(h))
                                    : Vector2(1.0f);
    }

    Vector2 MousePixels(int x, int y) const { return Vector2(static_cast<float>(x), static_cast<float>(y)) * mouseScale; }

    // Finds the pad or adds one without a handle, and marks it as last used either way. The
    // reference holds only until the list next grows or shrinks.
    Controller& Pad(SDL_JoystickID id) {
        lastUsed = id;
        for (auto& c : controllers) {
            if (c.id == id) return c;
        }
        controllers.push_back({nullptr, id, 0, {}});
        return controllers.back();
    }

    int OpenCount() const {
        return static_cast<int>(std::count_if(controllers.begin(), controllers.end(),
                                              [](const Controller& c) { return c.handle != nullptr; }));
    }

    // SDL gives finger positions as fractions of the window: x = 0.5 at a width of 1920 becomes
    // 960.
    Vector2 FingerPixels(float x, float y) {
        if ((width <= 0 || height <= 0) && !warnedNoWindowSize) {
            warnedNoWindowSize = true;
            Log::Error("[Input]: a touch arrived before the window size was known; positions read as 0");
        }
        return {x * static_cast<float>(width), y * static_cast<float>(height)};
    }

    // Both ids are compared because a finger id only means something within its touch device.
    int FindFinger(SDL_TouchID touch, SDL_FingerID finger) const {
        for (int i = 1; i < InputSystem::MaxPointers; ++i) {
            const Finger& f = fingers[static_cast<size_t>(i)];
            if (f.used && f.touch == touch && f.finger == finger) return i;
        }
        return -1;
    }

    // Takes the lowest free slot, so a pointer id is used again once its finger has lifted.
    int AllocateFinger(SDL_TouchID touch, SDL_FingerID finger) {
        for (int i = 1; i < InputSystem::MaxPointers; ++i) {
            Finger& f = fingers[static_cast<size_t>(i)];
            if (!f.used) {
                f = {true, touch, finger};
                return i;
            }
        }
        return -1;  // more fingers than pointers: the extra ones are ignored
    }

    void OnTouch(InputSystem& input, const SDL_TouchFingerEvent& e) {
        if (e.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse; the mouse is pointer 0
        const Vector2 position = FingerPixels(e.x, e.y);
        if (e.type == SDL_FINGERDOWN) {
            // A second down for a finger already tracked keeps its slot instead of taking another.
            int slot = FindFinger(e.touchId, e.fingerId);
            if (slot < 0) slot = AllocateFinger(e.touchId, e.fingerId);
            if (slot > 0) input.InjectPointer(slot, PointerPhase::Down, position);
            return;
        }
        const int slot = FindFinger(e.touchId, e.fingerId);
        // Fingers that got no slot, or whose slot was cleared by a focus loss, stay ignored until
        // their next down.
        if (slot < 0) return;
        if (e.type == SDL_FINGERMOTION) {
            input.InjectPointer(slot, PointerPhase::Move, position);
        } else {
            input.InjectPointer(slot, PointerPhase::Up, position);
            fingers[static_cast<size_t>(slot)] = {};
        }
    }

    void OnControllerAdded(InputSystem* input, int deviceIndex) {
        SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
        if (handle == nullptr) {
            Log::ErrorF("[Input]: game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
            return;
        }
        // The added event carries a device index, but later events name the pad by instance id, so
        // the pad is stored under that.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
        Controller& pad = Pad(id);
        if (pad.handle != nullptr) {
            // SDL counts opens per controller, so this close only undoes the second open and the
            // stored handle stays valid.
            SDL_GameControllerClose(handle);  // already open: SDL reports some pads twice
        } else {
            pad.handle = handle;
            const char* name = SDL_GameControllerName(handle);
            Log::InfoF("[Input]: game controller connected: {}", name != nullptr ? name : "unnamed");
        }
        if (input != nullptr) input->InjectGamepadCount(OpenCount());
    }

    // Sends the releases an unplugged pad can no longer send itself; otherwise a button held at
    // that moment would stay down. Bit b stands for GamepadButton b, so LeftShoulder (4) is mask
    // 16.
    void ReleasePad(InputSystem* input, Controller& pad) {
        if (input == nullptr) return;
        for (int b = 0; b < GamepadButtonCount; ++b) {
            if ((pad.heldButtons & (1u << b)) != 0) input->InjectGamepadButton(static_cast<GamepadButton>(b), false);
        }
        input->InjectStick(GamepadStick::Left, {0.0f, 0.0f});
        input->InjectStick(GamepadStick::Right, {0.0f, 0.0f});
        input->InjectTrigger(GamepadTrigger::Left, 0.0f);
        input->InjectTrigger(GamepadTrigger::Right, 0.0f);
        pad.heldButtons = 0;
        pad.sticks = {};
    }

    void OnControllerRemoved(InputSystem* input, SDL_JoystickID id) {
        auto it = std::find_if(controllers.begin(), controllers.end(), [id](const Controller& c) { return c.id == id; });
        if (it == controllers.end()) return;
        // Releasing and closing use the entry, so they come before the erase; the count is sent
        // after it, so that it leaves this pad out.
        ReleasePad(input, *it);
        if (it->handle != nullptr) {
            SDL_GameControllerClose(it->handle);
            Log::Info("[Input]: game controller disconnected");
        }
        controllers.erase(it);
        if (lastUsed == id) lastUsed = -1;
        if (input != nullptr) input->InjectGamepadCount(OpenCount());
    }

    void OnButton(InputSystem& input, const SDL_ControllerButtonEvent& e) {
        const GamepadButton button = ButtonFromSdl(e.button);
        // Returns before Pad is called, so an unmapped button neither adds a pad nor changes the
        // last used one.
        if (button == GamepadButton::Count) return;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        Controller& pad = Pad(e.which);
        const std::uint32_t bit = 1u << static_cast<int>(button);
        pad.heldButtons = down ? (pad.heldButtons | bit) : (pad.heldButtons & ~bit);
        input.InjectGamepadButton(button, down);
    }

    // Stores the one axis that moved, then sends the whole stick: a left x of 16384 sends about
    // 0.5 with the last known y. Triggers have no partner axis, so they are sent at once and
    // return.
    void OnAxis(InputSystem& input, const SDL_ControllerAxisEvent& e) {
        Controller& pad = Pad(e.which);
        const float value = Math::Clamp(static_cast<float>(e.value) * AxisScale, -1.0f, 1.0f);
        switch (e.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX: pad.sticks[0].x = value; break;
            case SDL_CONTROLLER_AXIS_LEFTY: pad.sticks[0].y = -value; break;  // SDL's y points down
            case SDL_CONTROLLER_AXIS_RIGHTX: pad.sticks[1].x = value; break;
            case SDL_CONTROLLER_AXIS_RIGHTY: pad.sticks[1].y = -value; break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.InjectTrigger(GamepadTrigger::Left, value); return;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.InjectTrigger(GamepadTrigger::Right, value); return;
            default: return;
        }
        const bool left = e.axis == SDL_CONTROLLER_AXIS_LEFTX || e.axis == SDL_CONTROLLER_AXIS_LEFTY;
        input.InjectStick(left ? GamepadStick::Left : GamepadStick::Right, pad.sticks[left ? 0 : 1]);
    }

    // Clears the held state here without sending single releases; InjectFocusLost tells the input
    // system once for all of it. The pads stay open.
    void OnFocusLost(InputSystem* input) {
        fingers = {};
        for (auto& c : controllers) {
            c.heldButtons = 0;
            c.sticks = {};
        }
        if (input != nullptr) input->InjectFocusLost();
    }

    // Runs both when the platform stops and in the destructor. Clearing the list keeps the second
    // run from closing a handle twice.
    void CloseAll() {
        for (auto& c : controllers) {
            if (c.handle != nullptr) SDL_GameControllerClose(c.handle);
        }
        controllers.clear();
        lastUsed = -1;
    }
};

// The input system is given a plain pointer to this sink, so the destructor takes it back before
// the pads close.
InputSdlSink::InputSdlSink() : impl(std::make_unique<Impl>()) { InputSystem::SetRumbleDevice(this); }

InputSdlSink::~InputSdlSink() {
    InputSystem::SetRumbleDevice(nullptr);
    impl->CloseAll();
}

// Treats the given size as drawable pixels and window coordinates alike, hence the mouse scale of
// 1.
void InputSdlSink::SetWindowSize(int width, int height) {
    impl->width = std::max(0, width);
    impl->height = std::max(0, height);
    impl->mouseScale = Vector2(1.0f);
}

Vector2 InputSdlSink::WindowSize() const { return {static_cast<float>(impl->width), static_cast<float>(impl->height)}; }

int InputSdlSink::OpenControllerCount() const { return impl->OpenCount(); }

// Reads the size of a window that already exists, so touches can be scaled before any size event.
// If none is found, the size stays as it was.
void InputSdlSink::OnPlatformStarted() {
    // SDL numbers windows from 1; the game has one.
    for (Uint32 id = 1; id <= 8; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            impl->FollowWindow(window);
            return;
        }
    }
}

// `sdlEvent` must point to an SDL_Event. The first switch holds what must work without a runtime,
// since pads have to be opened and closed and the size followed regardless; the second needs an
// input system.
void InputSdlSink::OnSdlEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    InputSystem* input = Target();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) {
                    impl->FollowWindow(window);
                } else {
                    // The window can't be looked up, so the size carried by the event is used.
                    SetWindowSize(e.window.data1, e.window.data2);
                }
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                impl->OnFocusLost(input);
            }
            return;
        case SDL_CONTROLLERDEVICEADDED:
            impl->OnControllerAdded(input, e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            impl->OnControllerRemoved(input, e.cdevice.which);
            return;
        default:
            break;
    }
    if (input == nullptr) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse clicks; those come in as fingers already.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            input->InjectPointer(0, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                 impl->MousePixels(e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input->InjectPointer(0, PointerPhase::Move, impl->MousePixels(e.motion.x, e.motion.y));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            impl->OnTouch(*input, e.tfinger);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats key downs while a key is held; only the first down and the up go
            // through.
            if (e.key.repeat != 0) return;
            input->InjectKey(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            impl->OnButton(*input, e.cbutton);
            return;
        case SDL_CONTROLLERAXISMOTION:
            impl->OnAxis(*input, e.caxis);
            return;
        default:
            return;
    }
}

// The handles must be closed while SDL is still running. Afterwards Rumble finds no pad and
// returns false.
void InputSdlSink::OnPlatformStopping() {
    impl->CloseAll();
    if (InputSystem* input = Target()) input->InjectGamepadCount(0);
}

// Picks the last used pad if it is open, otherwise the first open one: with pads 3 and 5 open and
// 5 last used, 3 is taken first and then replaced by 5. False means no open pad, or that SDL
// refused.
bool InputSdlSink::Rumble(float lowFrequency, float highFrequency, int durationMs) {
    Impl::Controller* pad = nullptr;
    for (auto& c : impl->controllers) {
        if (c.handle == nullptr) continue;
        if (pad == nullptr || c.id == impl->lastUsed) pad = &c;
    }
    if (pad == nullptr) return false;
    // Maps 0..1 to SDL's 16-bit motor range; 0.5 becomes 32767 because the fraction is cut off.
    const auto strength = [](float v) { return static_cast<Uint16>(Math::Clamp01(v) * 65535.0f); };
    return SDL_GameControllerRumble(pad->handle, strength(lowFrequency), strength(highFrequency),
                                    static_cast<Uint32>(std::max(0, durationMs))) == 0;
}

}  // namespace Engine
