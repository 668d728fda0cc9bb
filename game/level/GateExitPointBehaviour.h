#pragma once
// The gate the game's rooms use: two door leaves under `gates` that slide away when it opens, a
// ring spreading on the floor, and the "complete" and "door" sounds.
//
// Template fields (all optional):
//   {"type": "GateExitPointBehaviour", "gates": {"ref": "Doors"}, "size": 4.5,
//    "openOffset": [0, -2.6, 0], "openSeconds": 0.5, "ringColor": "#7CF2FF"}
// `gates` is the object the doors hang under; opening moves it by `openOffset` (local) in
// `openSeconds`, and closing puts it back where the template placed it.
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"
#include "game/level/ExitPointBehaviour.h"

#include <string_view>

namespace Engine {
class Transform;
}

namespace Kelvarin::LevelSystem {

class GateExitPointBehaviour final : public ExitPointBehaviour {
public:
    static constexpr std::string_view IdleState = "Idle";
    static constexpr std::string_view OpenState = "Open";
    static constexpr float RingSeconds = 2.0f;
    static constexpr float RingHeight = 0.1f;
    static constexpr float DoorSoundDelaySeconds = 0.15f;

    // --- designer fields
    float size = 4.5f;  // diameter the opening ring spreads to
    Engine::Transform* gates = nullptr;
    Engine::Vector3 openOffset{0.0f, -2.6f, 0.0f};
    float openSeconds = 0.5f;
    Engine::Color ringColor{0.49f, 0.95f, 1.0f, 1.0f};

    void Initialise() override;
    void OnExitActivated() override;
    void Unload() override;

    // "Idle" or "Open": the state the gate last played.
    [[nodiscard]] std::string_view CurrentState() const { return state; }

protected:
    void Awake() override;

private:
    void SpreadRing();

    std::string_view state = IdleState;
    Engine::Vector3 closedLocalPosition{0.0f};
    Engine::TweenCase doorTween;
};

}  // namespace Kelvarin::LevelSystem
