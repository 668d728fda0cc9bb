#pragma once
// What the autopilot reads of the room. Filled once at start-up by whoever owns the room's
// objects; an empty hook means there is nothing of that kind. Every list hook appends to the
// vector it is handed (already cleared, kept by the autopilot between frames), so a hook that
// only pushes back positions allocates nothing once the vector has grown.
#include "engine/math/Math.h"

#include "game/core/Link.h"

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
    Link<void(std::vector<Engine::Vector3>&)> Enemies{"AutopilotLinks", "Enemies"};
    // Items lying on the floor that the character picks up by touching them.
    Link<void(std::vector<Engine::Vector3>&)> Pickups{"AutopilotLinks", "Pickups"};
    // Centres of the chest zones not opened yet (the character stands in one to open it).
    Link<void(std::vector<Engine::Vector3>&)> ChestZones{"AutopilotLinks", "ChestZones"};
    // The exit gate's position while it is open; none while it is shut or there is none.
    Link<std::optional<Engine::Vector3>()> OpenExit{"AutopilotLinks", "OpenExit"};
    // Enemy projectiles in flight.
    Link<void(std::vector<Threat>&)> Threats{"AutopilotLinks", "Threats"};
};

}  // namespace Kelvarin::Strandfire
