#pragma once
// The autopilot's hands, for `--autoplay`: the pilot control that steers the character through
// the rooms (it moves the thumb, nothing else) and the page buttons a player presses between
// fights. Everything it does, a player could do with the same controls.
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Kelvarin {

namespace Strandfire {
class AutopilotControl;
}
class UIMainMenu;

class GameAutoplay final {
public:
    explicit GameAutoplay(Engine::Runtime& owner) : runtime(owner) {}
    GameAutoplay(const GameAutoplay&) = delete;
    GameAutoplay& operator=(const GameAutoplay&) = delete;

    // In the game scene: the pilot object, seeded from the runtime's random stream, with its
    // view of the room (enemies, pickups, the open exit).
    void CreatePilot();
    // The HUD's joystick woke and took the controls: the pilot takes them back.
    void TakeControl();
    // A player taps play once the menu is up; so does the pilot.
    void OnMainMenuShown(UIMainMenu& menu);

    [[nodiscard]] Strandfire::AutopilotControl* Pilot() const { return pilot.Get(); }

private:
    Engine::Runtime& runtime;
    Engine::Ref<Strandfire::AutopilotControl> pilot;
};

}  // namespace Kelvarin
