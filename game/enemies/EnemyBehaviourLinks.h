#pragma once
// Calls an enemy makes into modules above it. The drop and kill entries start out calling the
// level's own services (LevelSystem::Drop::DropItem, LevelController::OnEnemyKilled; see
// BaseEnemyBehavior::DefaultLinks), which tests replace; the floating text is filled at start-up.
// The start-up wiring fills every entry.
#include "engine/math/Math.h"
#include "game/level/DropData.h"
#include "game/level/LevelEnums.h"

#include "game/core/Link.h"

#include <functional>
#include <string_view>

namespace Kelvarin::Strandfire {

class BaseEnemyBehavior;

// One item an enemy leaves behind.
struct EnemyDropRequest {
    LevelSystem::DropData drop;  // amount already split (one coin piece, one card, one heal)
    Engine::Vector3 position{0.0f};
    float yawDegrees = 0.0f;
    LevelSystem::DropFallingStyle style = LevelSystem::DropFallingStyle::Default;
    float pickableAfterSeconds = 0.6f;
    float autoPickDelay = -1.0f;  // -1: never picked up by itself
    bool rewarded = false;
};

struct EnemyBehaviourLinks {
    // A floating text of `style` ("Hit") at `position`.
    Link<void(std::string_view style, std::string_view text, Engine::Vector3 position, float scale)> ShowFloatingText{"EnemyBehaviourLinks", "ShowFloatingText"};
    // Spawns one pick-up.
    Link<void(const EnemyDropRequest& request)> DropItem{"EnemyBehaviourLinks", "DropItem"};
    // Counts the kill (exit check, endless bookkeeping).
    Link<void(BaseEnemyBehavior& enemy)> OnEnemyKilled{"EnemyBehaviourLinks", "OnEnemyKilled"};
};

}  // namespace Kelvarin::Strandfire
