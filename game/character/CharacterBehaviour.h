#pragma once
// The player's armed character: reads the current movement control, walks and turns, keeps the
// closest living enemy in weapon range as its target (facing it while it strafes), lets its gun
// fire at it, owns the health, takes damage, dies into a ragdoll and comes back on revive.
//
// The level controller spawns it from the player template and drives it through
// ILevelCharacter. The character progression hands it the health and movement numbers through
// SetStats / SetMovementSettings, the weapon progression its gun and range through SetGun /
// SetRange. The object carries: a NavMeshAgent, a capsule collider on the "Player" layer, and
// below it an EnemyDetector (with its sphere trigger), a HealthbarBehaviour, an AimRingBehavior,
// a RagdollBehavior over the model's part bodies and optionally a gun.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/time/TweenCase.h"
#include "game/character/CharacterLinks.h"
#include "game/character/IEnemyDetector.h"
#include "game/character/IHealth.h"
#include "game/character/MovementSettings.h"
#include "game/core/NamedParticle.h"
#include "game/level/ILevelCharacter.h"

#include <string>
#include <vector>

namespace Engine {
class MeshRenderer;
class NavMeshAgent;
class Transform;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class AimRingBehavior;
class BaseGunBehavior;
class CharacterGraphics;
class EnemyDetector;
class HealthbarBehaviour;
class IEnemyTarget;
class RagdollBehavior;
class WeaponData;

class CharacterBehaviour final : public Engine::Behaviour,
                                 public IEnemyDetector,
                                 public IHealth,
                                 public LevelSystem::ILevelCharacter {
public:
    // --- designer data
    Engine::Color targetRingActiveColor{1.0f, 0.35f, 0.3f, 1.0f};
    Engine::Color targetRingDisabledColor{0.55f, 0.55f, 0.55f, 1.0f};
    Engine::Color targetRingSpecialColor{1.0f, 0.8f, 0.2f, 1.0f};
    Engine::Vector3 healthBarOffset{0.0f, 2.6f, 0.0f};
    MovementSettings movementSettings;
    MovementSettings movementAimingSettings{14.0f, 4.0f, 0.0f, {}};
    // Weapon range until a gun sets it.
    float defaultRange = 8.0f;
    // The burst a heal plays at the character's feet.
    NamedParticle healingParticle;

    static constexpr float TargetRingPop = 1.4f;
    static constexpr float TargetRingPopSeconds = 0.2f;
    static constexpr float HitFlashSeconds = 0.32f;
    static constexpr float DeathNoticeSeconds = 0.5f;
    static constexpr float MovementInputThreshold = 0.01f;
    static constexpr float FullHealthTolerance = 0.1f;

    // --- class-wide
    // The live character (set by Initialise, cleared when it is destroyed).
    [[nodiscard]] static CharacterBehaviour* Instance() { return instance; }
    [[nodiscard]] static CharacterLinks& Links() { return links; }
    static inline Engine::Event<> OpenWudi;
    static inline Engine::Event<> CloseWudi;
    // A real death (not the endless mode's first one).
    static inline Engine::Event<> OnDied;
    static inline bool IsDead = false;
    // When set, player bullets deal no damage (a developer switch).
    static inline bool NoDamage = false;
    [[nodiscard]] static IEnemyTarget* GetClosestEnemy();
    // Back to the state before any character (tests).
    static void ResetStatics();

    // --- set-up
    // Base maximum health from the character progression; refills the health.
    void SetStats(int health, float bulletDamageMultiplier = 1.0f);
    void SetMovementSettings(const MovementSettings& free, const MovementSettings& aiming);
    void Initialise();
    // Swaps the model for an instance of the object template `templateName` (its root becomes
    // the "Model" child). The same template again does nothing. `playAnimation` pops the new
    // model in from 60 % scale. `playParticle` is kept for the upgrade effect (no particle yet).
    void SetGraphics(const std::string& templateName, bool playParticle, bool playAnimation);
    [[nodiscard]] const std::string& ModelTemplate() const { return modelTemplate; }
    [[nodiscard]] Engine::GameObject* Model() const;
    static constexpr float ModelPopScale = 0.6f;
    static constexpr float ModelPopSeconds = 0.4f;

    // Takes the gun of `weapon` (a component on an object made from the object template
    // `gunTemplate`, see GunFactory::Equip) or none. A different gun replaces the held one (which
    // is unloaded and destroyed) and goes into its holder on the model; the same gun is kept.
    // Either way the weapon range follows the weapon's current stage and the gun is initialised
    // again. `playAnimation` pops the gun from 80 % scale, `playBounceAnimation` runs the gun's
    // bounce, `playParticle` its upgrade burst. `weapon` is designer data and must outlive the gun.
    void SetGun(BaseGunBehavior* gun, std::string gunTemplate, const WeaponData& weapon, bool playBounceAnimation = false,
                bool playAnimation = false, bool playParticle = false);
    // The object template the held gun was made from ("" without a gun).
    [[nodiscard]] const std::string& GunTemplate() const { return gunTemplate; }
    [[nodiscard]] const WeaponData* GunData() const { return gunData; }
    static constexpr float GunPopScale = 0.8f;
    static constexpr float GunPopSeconds = 0.15f;
    // A gun fired: the model plays its shot.
    void OnGunShooted();
    // Weapon range: the detector's sphere and the aim ring.
    void SetRange(float radius);

    // --- ILevelCharacter
    void SetPosition(Engine::Vector3 position) override;
    void Reload(bool resetHealth) override;
    void SetSpeedBeiLv(float factor) override { speedBeiLv = factor; }
    void SetHealthBeiLv(float factor) override;
    void Activate(bool check) override;
    void ActivateMovement() override;
    void ActivateAgent() override;
    void DisableAgent() override;
    void Disable() override;
    void MoveForwardAndDisable(float seconds) override;
    void OnLevelLoaded() override;
    void OnNavMeshUpdated() override;

    // --- IEnemyDetector / IHealth
    void OnCloseEnemyChanged(IEnemyTarget* enemy) override;
    [[nodiscard]] float CurrentHealth() const override { return currentHealth; }
    [[nodiscard]] float MaxHealth() const override { return healthBeiLv * static_cast<float>(baseHealth); }

    virtual void TakeDamage(float damage);
    // The final death chosen on the game-over screen: the death without the buzz.
    void OnRealDeath();
    // Endless-mode revive in place.
    void ReceiveWuJin();
    // After a revive: every enemy already inside the sphere enters it again.
    void ResetDetector() override;
    // A heal pick-up, in hit points: raises the health (up to the maximum), refreshes the bar
    // and plays healingParticle.
    void Heal(float amount);
    void TryAddClosestEnemy(IEnemyTarget& enemy);
    void SetTargetActive();
    void SetTargetUnreachable();
    // Invincibility look on and off (OpenWudi / CloseWudi).
    void PlayWudiEffect();
    void CancelWudiEffect();
    // The model's "GunHolder" child (null without one): the holder of last resort, and the
    // stand-in gun shown while none is held.
    [[nodiscard]] Engine::Transform* GunHolder() const;
    void Unload();

    // --- read-outs
    [[nodiscard]] bool FullHealth() const;
    [[nodiscard]] bool IsCloseEnemyFound() const { return closestEnemy.Get() != nullptr; }
    [[nodiscard]] IEnemyTarget* ClosestEnemy() const { return closestEnemy.Get(); }
    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] bool IsMoving() const { return isMoving; }
    [[nodiscard]] bool IsMovementActive() const { return isMovementActive; }
    [[nodiscard]] float Speed() const { return speed; }
    [[nodiscard]] float SpeedBeiLv() const { return speedBeiLv; }
    [[nodiscard]] float HealthBeiLv() const { return healthBeiLv; }
    // Maximum health before the health factor (the character progression's stat).
    [[nodiscard]] int BaseHealth() const { return baseHealth; }
    [[nodiscard]] float BulletDamageMultiplier() const { return bulletDamageMultiplier; }
    [[nodiscard]] Engine::Vector3 MovementVelocity() const { return movementVelocity; }
    [[nodiscard]] const MovementSettings& ActiveMovementSettings() const { return *activeMovementSettings; }
    [[nodiscard]] Engine::Transform* PlayerTarget() const;
    [[nodiscard]] Engine::GameObject* TargetRing() const;
    [[nodiscard]] BaseGunBehavior* Gun() const { return gunBehaviour; }
    [[nodiscard]] EnemyDetector* Detector() const { return enemyDetector; }
    [[nodiscard]] HealthbarBehaviour* Healthbar() const { return healthbarBehaviour; }
    [[nodiscard]] AimRingBehavior* AimRing() const { return aimRingBehavior; }
    [[nodiscard]] RagdollBehavior* Ragdoll() const { return ragdoll; }
    [[nodiscard]] CharacterGraphics* Graphics() const { return graphics; }
    // Strafing blend of the last moving frame: the input turned into the facing towards the
    // target (x sideways, y forwards); (0, 1) without a target.
    [[nodiscard]] Engine::Vector2 StrafeInput() const { return strafeInput; }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Die(bool vibrate);
    void HitFlash();
    void HideTargetRing();
    void SetAgentActive(bool on);

    static inline CharacterBehaviour* instance = nullptr;
    static inline CharacterLinks links;

    void TakeModel(Engine::GameObject& model);
    void PlaceGun();
    void ShowGun(bool visible);

    std::vector<Engine::MeshRenderer*> modelRenderers;
    std::string modelTemplate;
    Engine::TweenCase modelTweenCase;
    Engine::TweenCase hitShineTweenCase;
    Engine::TweenCase ringTweenCase;
    Engine::TweenCase exitTweenCase;
    Engine::Color hitShine{0.0f, 0.0f, 0.0f, 1.0f};
    BaseGunBehavior* gunBehaviour = nullptr;
    std::string gunTemplate;
    const WeaponData* gunData = nullptr;
    Engine::TweenCase gunTweenCase;
    EnemyDetector* enemyDetector = nullptr;
    HealthbarBehaviour* healthbarBehaviour = nullptr;
    AimRingBehavior* aimRingBehavior = nullptr;
    RagdollBehavior* ragdoll = nullptr;
    CharacterGraphics* graphics = nullptr;
    Engine::NavMeshAgent* agent = nullptr;
    int baseHealth = 100;
    float bulletDamageMultiplier = 1.0f;
    float currentHealth = 100.0f;
    float healthBeiLv = 1.0f;
    bool isActive = false;
    const MovementSettings* activeMovementSettings = &movementSettings;
    bool isMoving = false;
    float speed = 0.0f;
    float speedBeiLv = 1.0f;
    Engine::Vector3 movementVelocity{0.0f};
    Engine::Vector2 strafeInput{0.0f, 1.0f};
    Engine::Ref<IEnemyTarget> closestEnemy;
    Engine::Ref<Engine::GameObject> playerTarget;
    Engine::Ref<Engine::GameObject> targetRing;
    bool isMovementActive = false;
    bool isInitialised = false;
    float detectorRadiusToRestore = -1.0f;
    Engine::Subscription openWudiSubscription;
    Engine::Subscription closeWudiSubscription;
};

}  // namespace Kelvarin::Strandfire
