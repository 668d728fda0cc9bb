#pragma once
// Calls the character makes into modules above it (buffs, endless mode, death flow, camera,
// floating texts, vibration). Filled once at start-up; one left empty is reported by the
// start-up check and logs an error when called (a query answers false).
#include "engine/math/Math.h"

#include "game/core/Link.h"

#include <functional>

namespace Kelvarin::Strandfire {

class IEnemyTarget;

struct CharacterLinks {
    // --- buffs
    // The invincibility buff is running: damage is ignored.
    Link<bool()> IsInvincible{"CharacterLinks", "IsInvincible"};
    // The movement-speed buff is running: speed is multiplied by speedBeiLv.
    Link<bool()> IsSpeedBoosted{"CharacterLinks", "IsSpeedBoosted"};

    // --- death flow
    // In an endless level, the first death is still to come (it keeps the character standing).
    Link<bool()> IsWuJinFirstDeathPending{"CharacterLinks", "IsWuJinFirstDeathPending"};
    Link<void()> OnPlayerFirstDiedInWuJin{"CharacterLinks", "OnPlayerFirstDiedInWuJin"};
    // Half a second after a real death.
    Link<void()> OnPlayerDied{"CharacterLinks", "OnPlayerDied"};

    // --- camera
    // The camera shifts towards the target (null: no target).
    Link<void(IEnemyTarget* enemy)> SetCameraTargetEnemy{"CharacterLinks", "SetCameraTargetEnemy"};
    // A hit: fade-in, fade-out, duration, gain.
    Link<void(float fadeIn, float fadeOut, float duration, float gain)> ShakeCamera{"CharacterLinks", "ShakeCamera"};

    // --- feedback
    // Floating "-damage" text of style "PlayerHit" at `position`.
    Link<void(float damage, Engine::Vector3 position)> ShowHitText{"CharacterLinks", "ShowHitText"};
    // A light buzz on every hit, a strong one on death.
    Link<void(bool strong)> Vibrate{"CharacterLinks", "Vibrate"};
    Link<void()> PlayHitSound{"CharacterLinks", "PlayHitSound"};
};

}  // namespace Kelvarin::Strandfire
