#pragma once
// What the autopilot reads of the room. Filled once at start-up by whoever owns the room's
// objects; an empty hook means there is nothing of that kind. Every list hook appends to the
// vector it is handed (already cleared, kept by the autopilot between frames), so a hook that
// only pushes back positions allocates nothing once the vector has grown.
#include "engine/math/Math.h"

#include <functional>
#include <optional>
#include <vector>

namespace Kelvarin::Strandfire {

struct AutopilotLinks {
    // An enemy projectile in flight: world position and velocity (units per second).
    struct Threat {
        Engine::Vector3 position{0.0f};
        Engine::Vector3 velocity{0.0f};
    };

    // Positions of the room's living enemies.
    std::function<void(std::vector<Engine::Vector3>&)> Enemies;
    // Items lying on the floor that the character picks up by touching them.
    std::function<void(std::vector<Engine::Vector3>&)> Pickups;
    // Centres of the chest zones not opened yet (the character stands in one to open it).
    std::function<void(std::vector<Engine::Vector3>&)> ChestZones;
    // The exit gate's position while it is open; none while it is shut or there is none.
    std::function<std::optional<Engine::Vector3>()> OpenExit;
    // Enemy projectiles in flight.
    std::function<void(std::vector<Threat>&)> Threats;
};

}  // namespace Kelvarin::Strandfire
