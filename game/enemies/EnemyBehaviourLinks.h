#pragma once
// Calls an enemy makes into modules above it (floating texts, the level's drops and kill count).
// Filled once at start-up; an empty entry is skipped, so headless tests run without them.
#include "engine/math/Math.h"
#include "game/level/DropData.h"

#include <functional>
#include <string_view>

namespace Kelvarin::Strandfire {

class BaseEnemyBehavior;

// How a dropped item falls out of a dying enemy.
enum class DropFallingStyle { Default, Coin };

// One item an enemy leaves behind.
struct EnemyDropRequest {
    LevelSystem::DropData drop;  // amount already split (one coin piece, one card, one heal)
    Engine::Vector3 position{0.0f};
    float yawDegrees = 0.0f;
    DropFallingStyle style = DropFallingStyle::Default;
    float pickableAfterSeconds = 0.6f;
    bool autoPick = false;
    bool rewarded = false;
};

struct EnemyBehaviourLinks {
    // A floating text of `style` ("Hit") at `position`.
    std::function<void(std::string_view style, std::string_view text, Engine::Vector3 position, float scale)>
        ShowFloatingText;
    // Spawns one pick-up (the level's drop service).
    std::function<void(const EnemyDropRequest& request)> DropItem;
    // The kill count and the room's exit check (the level controller's OnEnemyKilled).
    std::function<void(BaseEnemyBehavior& enemy)> OnEnemyKilled;
};

}  // namespace Kelvarin::Strandfire
