#pragma once
// Calls the character makes into modules above it (buffs, endless mode, death flow, camera,
// floating texts, vibration). Filled once at start-up; an empty entry is skipped (a query answers
// false).
#include "engine/math/Math.h"

#include <functional>

namespace Kelvarin::Strandfire {

class IEnemyTarget;

struct CharacterLinks {
    // --- buffs
    // The invincibility buff is running: damage is ignored.
    std::function<bool()> IsInvincible;
    // The movement-speed buff is running: speed is multiplied by speedBeiLv.
    std::function<bool()> IsSpeedBoosted;

    // --- death flow
    // In an endless level, the first death is still to come (it keeps the character standing).
    std::function<bool()> IsWuJinFirstDeathPending;
    std::function<void()> OnPlayerFirstDiedInWuJin;
    // Half a second after a real death.
    std::function<void()> OnPlayerDied;

    // --- camera
    // The camera shifts towards the target (null: no target).
    std::function<void(IEnemyTarget* enemy)> SetCameraTargetEnemy;
    // A hit: fade-in, fade-out, duration, gain.
    std::function<void(float fadeIn, float fadeOut, float duration, float gain)> ShakeCamera;

    // --- feedback
    // Floating "-damage" text of style "PlayerHit" at `position`.
    std::function<void(float damage, Engine::Vector3 position)> ShowHitText;
    // A light buzz on every hit, a strong one on death.
    std::function<void(bool strong)> Vibrate;
    std::function<void()> PlayHitSound;
};

}  // namespace Kelvarin::Strandfire
