#pragma once
// The character model's look in motion. The model carries an Animator with the "Character"
// controller: the character's movement reaches it as the parameters "Speed", "IsRunning",
// "MovementX" and "MovementY" (the base layer picks standing, running, running back or a strafe
// from them), a hit as the trigger "Hit", a model swap as "Jump", and every shot plays "Shot" on
// the "Shooting" layer from its start; the held gun puts its own shooting clip in place of "Shot".
// The arms are two-bone IK rigs whose targets the gun moves to its grips every frame; the rig
// weight is 1 while the gun is held, 0 during the jump and the ragdoll, and blends back after.
//
// A model without a playable animator (tests without content) keeps a procedural stride driven
// by the same parameters, and a shot kicks its arms up a little.
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"

#include <array>
#include <string>

namespace Engine {
class Transform;
class TwoBoneIKConstraint;
}  // namespace Engine

namespace Kelvarin::Strandfire {

class CharacterBehaviour;

class CharacterGraphics final : public Engine::Behaviour, public Engine::IAnimationEventReceiver {
public:
    // The model's child a gun sits in when its own kind of holder is not set.
    static constexpr const char* GunHolderName = "GunHolder";
    static constexpr const char* ShootingLayerName = "Shooting";
    // The state on the shooting layer and the clip slot the gun's clip replaces.
    static constexpr const char* ShotClipName = "Shot";
    // Raised by the jump clip as it ends: the gun comes out.
    static constexpr const char* JumpEndingEvent = "JumpEnding";
    static constexpr int ShotHash = Engine::Animator::StringToHash("Shot");
    static constexpr int HitHash = Engine::Animator::StringToHash("Hit");
    static constexpr int JumpHash = Engine::Animator::StringToHash("Jump");
    static constexpr int GruntHash = Engine::Animator::StringToHash("Grunt");
    static constexpr int SpeedHash = Engine::Animator::StringToHash("Speed");
    static constexpr int IsRunningHash = Engine::Animator::StringToHash("IsRunning");
    static constexpr int MovementXHash = Engine::Animator::StringToHash("MovementX");
    static constexpr int MovementYHash = Engine::Animator::StringToHash("MovementY");
    // The hands blend back onto the gun, and the gun pops back in, over this long after a jump.
    static constexpr float RigBlendSeconds = 0.2f;
    static constexpr float WeaponSpawnSeconds = 0.2f;

    // Designer data.
    Engine::Ref<Engine::Transform> leftLeg;
    Engine::Ref<Engine::Transform> rightLeg;
    Engine::Ref<Engine::Transform> leftArm;
    Engine::Ref<Engine::Transform> rightArm;
    float strideDegrees = 32.0f;
    float armSwingDegrees = 8.0f;
    float strideCyclesPerSecond = 2.2f;  // at Speed 1
    float bobHeight = 0.05f;
    // Shown while the invincibility buff runs.
    Engine::Ref<Engine::GameObject> wudi;
    // Where each kind of gun sits (a missing one falls back to the model's "GunHolder").
    Engine::Ref<Engine::Transform> minigunHolderTransform;
    Engine::Ref<Engine::Transform> shootGunHolderTransform;
    Engine::Ref<Engine::Transform> rocketHolderTransform;
    Engine::Ref<Engine::Transform> teslaHolderTransform;
    // Targets of the arm rigs (the gun moves them to its grips), with extra Euler offsets in degrees.
    // The model's IK constraint aiming at each one is that hand's rig.
    Engine::Ref<Engine::Transform> leftHandController;
    Engine::Ref<Engine::Transform> rightHandController;
    Engine::Vector3 leftHandExtraRotation{0.0f};
    Engine::Vector3 rightHandExtraRotation{0.0f};
    // Procedural look only: how far a shot tips the arms up (degrees) and how fast they settle.
    float shotKickDegrees = 6.0f;
    float shotKickRecovery = 10.0f;

    void OnMovingStarted();
    void OnMovingStoped();
    // `animationSpeed` is the movement set's animation multiplier at the current speed; the
    // movement is the stick seen from the facing (x sideways, y forwards).
    void OnMoving(float animationSpeed, Engine::Vector2 movement);
    // The character died: the rig lets go and the animator stops (the ragdoll takes over).
    void OnDeath();
    // Room start (also after the ragdoll): parameters back to rest, animator on, hands on the gun.
    void Reload();
    void Activate();
    void Disable();
    void ShowWudi(bool on);
    [[nodiscard]] bool IsWudiShown() const;

    // The gun fired: "Shot" plays on the shooting layer from its start.
    void OnShot();
    // Hit reaction (the trigger "Hit").
    void PlayHit();
    // The grunt (the trigger "Grunt").
    void PlayGrunt();
    // A new model (or a new gun on a new model) comes in with a jump: rig weight 0, the gun hidden
    // and scaled to zero; the jump's end (JumpEndingEvent) calls SpawnWeapon. Without a gun yet the
    // jump waits for the next frame, so the gun handed over right after the model is hidden too.
    // A model that cannot play the jump hands the gun out at once.
    void Jump();
    // The gun comes back: rig weight tweened 0 -> 1, the gun shown and scaled 0 -> 1.
    void SpawnWeapon();
    [[nodiscard]] bool IsJumping() const { return jumping || jumpPending; }
    // Rig weight tweened from its current value to 1.
    void EnableRig();
    // Both arm rigs at once (kills a running blend).
    void SetRigWeight(float weight);
    [[nodiscard]] float RigWeight() const { return rigWeight; }
    [[nodiscard]] Engine::TwoBoneIKConstraint* LeftHandRig() const { return leftHandRig.Get(); }
    [[nodiscard]] Engine::TwoBoneIKConstraint* RightHandRig() const { return rightHandRig.Get(); }

    // The clip the gun gives for its shots: played under "Shot" ("" puts the model's own back).
    void SetShootAnimation(std::string clip);
    [[nodiscard]] const std::string& ShootAnimation() const { return shootAnimation; }

    // Null without an animator; a playable one has a controller.
    [[nodiscard]] Engine::Animator* CharacterAnimator() const { return characterAnimator.Get(); }
    [[nodiscard]] bool IsAnimated() const;
    // -1 until the animator's controller is known (or when it has no "Shooting" layer).
    [[nodiscard]] int ShootingLayerIndex() const { return animatorShootingLayerIndex; }

    [[nodiscard]] float Speed() const { return speed; }
    [[nodiscard]] bool IsRunning() const { return isRunning; }
    [[nodiscard]] float MovementX() const { return movementX; }
    [[nodiscard]] float MovementY() const { return movementY; }
    [[nodiscard]] float ShotKick() const { return shotKick; }

    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResetParameters();
    void PushParameters();
    // Looks the controller's layer up once the animator has resolved it; false without one.
    bool PrepareAnimator();
    void StartJump();
    void ShowGun(bool visible, bool pop);
    [[nodiscard]] CharacterBehaviour* Character() const;
    void FindRigs();
    void ProceduralUpdate(float dt);
    void Pose(float swing);

    struct Rest {
        Engine::Vector3 position{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::array<Rest, 4> rest{};
    Engine::Vector3 restModelPosition{0.0f};
    Engine::Ref<Engine::Animator> characterAnimator;
    Engine::Ref<Engine::TwoBoneIKConstraint> leftHandRig;
    Engine::Ref<Engine::TwoBoneIKConstraint> rightHandRig;
    const Engine::AnimatorController* preparedController = nullptr;
    int animatorShootingLayerIndex = -1;
    Engine::TweenCase rigWeightCase;
    Engine::TweenCase gunScaleCase;
    float rigWeight = 1.0f;
    bool jumping = false;
    bool jumpPending = false;
    bool dead = false;
    float speed = 1.0f;
    bool isRunning = false;
    float movementX = 0.0f;
    float movementY = 0.0f;
    float phase = 0.0f;
    float blend = 0.0f;     // 0 standing .. 1 full stride
    float shotKick = 0.0f;  // 1 right after a shot, back to 0 as the arms settle
    std::string shootAnimation;
};

}  // namespace Kelvarin::Strandfire
