/*
 * Feeds one set of movement values into two ways of showing them: animator parameters when the
 * model has a controller, or limb rotations worked out in Update when it has none. Movement calls
 * store their values first and then push them, so both ways read the same fields. The arm rig
 * weight and the gun's scale are each driven by one tween, which is killed before anything else
 * sets that value. A jump takes the hands off and hides the gun, and SpawnWeapon undoes both once
 * the jump clip reports its end.
 */
#include "game/character/CharacterGraphics.h"

#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Ease.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"

#include <cmath>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

namespace {
// How fast the procedural stride fades in and out when running starts or stops (per second).
constexpr float BlendRate = 8.0f;
}  // namespace

void CharacterGraphics::Awake() {
    // The order has to match the limb list and the angle table in Pose, because rest is read there
    // by the same index. A limb that is not set keeps the identity rotation as its rest.
    const Engine::Ref<Engine::Transform>* limbs[] = {&leftLeg, &rightLeg, &leftArm, &rightArm};
    for (size_t i = 0; i < rest.size(); ++i) {
        if (Engine::Transform* t = limbs[i]->Get()) rest[i] = {t->LocalPosition(), t->LocalRotation()};
    }
    restModelPosition = GetTransform().LocalPosition();
    if (auto* animator = GetGameObject().GetComponent<Engine::Animator>()) characterAnimator = Engine::Ref<Engine::Animator>(animator);
    FindRigs();
}

void CharacterGraphics::FindRigs() {
    for (Engine::TwoBoneIKConstraint* rig : GetGameObject().GetComponentsInChildren<Engine::TwoBoneIKConstraint>(true)) {
        const Engine::Transform* target = rig->Target.Get();
        // Skipping rigs without a target also keeps an unset hand controller, which is null too,
        // from matching one of them.
        if (target == nullptr) continue;
        if (target == leftHandController.Get()) leftHandRig = Engine::Ref<Engine::TwoBoneIKConstraint>(rig);
        if (target == rightHandController.Get()) rightHandRig = Engine::Ref<Engine::TwoBoneIKConstraint>(rig);
    }
}

void CharacterGraphics::OnDestroy() {
    // The rig tween's callback captures this object, so it must not outlive it.
    rigWeightCase.Kill();
    gunScaleCase.Kill();
}

CharacterBehaviour* CharacterGraphics::Character() const { return GetGameObject().GetComponentInParent<CharacterBehaviour>(); }

// ------------------------------------------------------------------------------ animator

bool CharacterGraphics::IsAnimated() const {
    const Engine::Animator* animator = characterAnimator.Get();
    return animator != nullptr && animator->Controller() != nullptr;
}

bool CharacterGraphics::PrepareAnimator() {
    Engine::Animator* animator = characterAnimator.Get();
    if (animator == nullptr || animator->Controller() == nullptr) return false;
    // The layer index and the clip override belong to one controller, so they are renewed only
    // when the controller pointer changes. Later calls cost one comparison.
    if (preparedController != animator->Controller()) {
        preparedController = animator->Controller();
        animatorShootingLayerIndex = animator->GetLayerIndex(ShootingLayerName);
        // A clip handed over before the controller was known goes in now.
        if (!shootAnimation.empty()) animator->SetOverrideClip(ShotClipName, shootAnimation);
    }
    return true;
}

void CharacterGraphics::PushParameters() {
    // Without a controller the values simply stay in the fields, where Pose and ProceduralUpdate
    // read them.
    if (!PrepareAnimator()) return;
    Engine::Animator& animator = *characterAnimator.Get();
    animator.SetFloat(SpeedHash, speed);
    animator.SetBool(IsRunningHash, isRunning);
    animator.SetFloat(MovementXHash, movementX);
    animator.SetFloat(MovementYHash, movementY);
}

void CharacterGraphics::OnMovingStarted() {
    isRunning = true;
    PushParameters();
}

void CharacterGraphics::OnMovingStoped() {
    isRunning = false;
    PushParameters();
}

void CharacterGraphics::OnMoving(float animationSpeed, Engine::Vector2 movement) {
    // Moving is running, also when the start was missed (a revive with the stick still held).
    isRunning = true;
    speed = animationSpeed;
    movementX = movement.x;
    movementY = movement.y;
    PushParameters();
}

// Leaves isRunning alone, so a caller that wants the model to stand has to clear it first, as
// Disable does. Disable comes through here too, so the component stays enabled after it.
void CharacterGraphics::ResetParameters() {
    speed = 1.0f;
    movementX = 0.0f;
    movementY = 0.0f;
    PushParameters();
    SetEnabled(true);
}

void CharacterGraphics::Activate() { ResetParameters(); }

void CharacterGraphics::Disable() {
    // The character stops moving without a stop call: the model stands still with it.
    isRunning = false;
    ResetParameters();
}

void CharacterGraphics::Reload() {
    ResetParameters();
    // Only OnDeath switches the animator off, so a Reload without a death before it leaves the
    // animator and a waiting hit trigger untouched.
    if (dead) {
        dead = false;
        if (Engine::Animator* animator = characterAnimator.Get()) {
            animator->SetEnabled(true);
            // The killing blow's flinch is not played on the way back.
            animator->ResetTrigger(HitHash);
        }
    }
    // A jump still running keeps the hands off until it hands the gun out.
    if (!IsJumping()) SetRigWeight(1.0f);
}

// Clearing the kick and the blend makes the procedural look start again from standing after a
// Reload. Setting the rig weight also kills a running blend, which would otherwise pull the hands
// back onto the gun during the ragdoll.
void CharacterGraphics::OnDeath() {
    dead = true;
    shotKick = 0.0f;
    blend = 0.0f;
    SetRigWeight(0.0f);
    if (Engine::Animator* animator = characterAnimator.Get()) animator->SetEnabled(false);
}

void CharacterGraphics::ShowWudi(bool on) {
    if (Engine::GameObject* effect = wudi.Get()) effect->SetActive(on);
}

bool CharacterGraphics::IsWudiShown() const {
    const Engine::GameObject* effect = wudi.Get();
    return effect != nullptr && effect->ActiveSelf();
}

void CharacterGraphics::OnShot() {
    // Set before the animator check, because a model without an animator shows its shots through
    // this value alone.
    shotKick = 1.0f;
    if (!PrepareAnimator() || animatorShootingLayerIndex < 0) return;
    characterAnimator->Play(ShotHash, animatorShootingLayerIndex, 0.0f);
}

void CharacterGraphics::PlayHit() {
    if (PrepareAnimator()) characterAnimator->SetTrigger(HitHash);
}

void CharacterGraphics::PlayGrunt() {
    if (PrepareAnimator()) characterAnimator->SetTrigger(GruntHash);
}

void CharacterGraphics::SetShootAnimation(std::string clip) {
    shootAnimation = std::move(clip);
    if (!PrepareAnimator()) return;  // put in once the controller is known
    // Passed on even when empty, unlike in PrepareAnimator, since the empty name is what takes an
    // earlier gun's clip out again.
    characterAnimator->SetOverrideClip(ShotClipName, shootAnimation);
}

// ------------------------------------------------------------------------------ rig and jump

void CharacterGraphics::SetRigWeight(float weight) {
    // A blend still running would overwrite the new weight on its next step.
    rigWeightCase.Kill();
    rigWeight = M::Clamp01(weight);
    if (Engine::TwoBoneIKConstraint* rig = leftHandRig.Get()) rig->Weight = rigWeight;
    if (Engine::TwoBoneIKConstraint* rig = rightHandRig.Get()) rig->Weight = rigWeight;
}

void CharacterGraphics::EnableRig() {
    rigWeightCase.Kill();
    // Starts from the current weight, so a blend restarted at 0.5 goes on from 0.5 without a jump
    // in the hands. The callback keeps rigWeight in step for that reason.
    rigWeightCase = GetRuntime().Tweens().Float(
        rigWeight, 1.0f, RigBlendSeconds,
        [this](float w) {
            rigWeight = w;
            if (Engine::TwoBoneIKConstraint* rig = leftHandRig.Get()) rig->Weight = w;
            if (Engine::TwoBoneIKConstraint* rig = rightHandRig.Get()) rig->Weight = w;
        },
        this);
}

void CharacterGraphics::Jump() {
    const CharacterBehaviour* character = Character();
    // Only a character that has no gun yet makes the jump wait. A model with no character above it
    // has no gun to wait for and starts at once.
    if (character != nullptr && character->Gun() == nullptr) {
        jumpPending = true;
        return;
    }
    StartJump();
}

void CharacterGraphics::StartJump() {
    jumpPending = false;
    SetRigWeight(0.0f);
    ShowGun(false, false);
    if (!PrepareAnimator()) {
        // Nothing plays the jump, so nothing would end it.
        SpawnWeapon();
        return;
    }
    // Set only when the animator can play the jump, because the flag is cleared by the clip's
    // ending event or a direct SpawnWeapon call.
    jumping = true;
    characterAnimator->SetTrigger(JumpHash);
}

void CharacterGraphics::SpawnWeapon() {
    jumping = false;
    EnableRig();
    ShowGun(true, true);
}

void CharacterGraphics::ShowGun(bool visible, bool pop) {
    CharacterBehaviour* character = Character();
    BaseGunBehavior* gun = character != nullptr ? character->Gun() : nullptr;
    // A gun component may sit on the character's own object; scaling or deactivating that would
    // hide the whole character.
    if (gun == nullptr || &gun->GetGameObject() == &character->GetGameObject()) return;
    gunScaleCase.Kill();
    Engine::Transform& t = gun->GetTransform();
    if (!visible) {
        // The zero scale stays on the hidden gun, so the pop in SpawnWeapon has somewhere to grow
        // from.
        t.SetLocalScale(Engine::Vector3{0.0f});
        gun->GetGameObject().SetActive(false);
        return;
    }
    gun->GetGameObject().SetActive(true);
    if (!pop) {
        t.SetLocalScale(M::One);
        return;
    }
    gunScaleCase = GetRuntime().Tweens().Scale(t, M::One, WeaponSpawnSeconds).SetEase(Engine::Ease::Type::BackOutLight);
}

void CharacterGraphics::OnAnimationEvent(const Engine::AnimationEvent& event) {
    // The flag makes an ending event count once per jump; one that arrives with no jump running
    // does not pop the gun again.
    if (event.functionName == JumpEndingEvent && jumping) SpawnWeapon();
}

// ------------------------------------------------------------------------------ frame

void CharacterGraphics::Update() {
    // By this frame the gun has had its chance to be handed over. The jump starts even if there is
    // still none, and ShowGun then does nothing.
    if (jumpPending) StartJump();
    const float dt = GetRuntime().GetTime().deltaTime;
    // Runs for animated models as well, so ShotKick settles for both. At a recovery of 10 per
    // second a full kick is gone after 0.1 seconds.
    shotKick = M::MoveTowards(shotKick, 0.0f, dt * shotKickRecovery);
    if (IsAnimated()) return;
    ProceduralUpdate(dt);
}

void CharacterGraphics::ProceduralUpdate(float dt) {
    if (dead) return;
    // At 8 per second the stride fades fully in or out in 0.125 seconds.
    blend = M::MoveTowards(blend, isRunning ? 1.0f : 0.0f, dt * BlendRate);
    // The phase is in radians: at speed 1 and 2.2 cycles per second it grows by about 13.8 per
    // second. It holds still once running stops, so the legs ease back from where they were
    // instead of swinging on.
    if (isRunning) phase += dt * speed * strideCyclesPerSecond * 2.0f * M::Pi;
    Pose(std::sin(phase) * blend);
    // The absolute sine peaks twice in a cycle, giving one rise per step. With the sine at -1 and
    // a blend of 0.5 the model sits 0.025 above its rest position.
    GetTransform().SetLocalPosition(restModelPosition + M::Up * (std::fabs(std::sin(phase)) * bobHeight * blend));
}

void CharacterGraphics::Pose(float swing) {
    // Forward running swings the legs about x; strafing swings them sideways about z.
    const float forward = (std::fabs(movementX) + std::fabs(movementY)) > 0.0f ? movementY : 1.0f;
    const float side = movementX;
    // With a swing of 0.5 and movement (0.6, 0.8), the left leg turns 32 * 0.5 * 0.8 = 12.8
    // degrees about x and 9.6 about z. A negative movementY reverses the swing for running
    // backwards.
    const float legX = strideDegrees * swing * forward;
    const float legZ = strideDegrees * swing * side;
    const float arm = armSwingDegrees * swing;
    // The kick lifts both arms together (about x, against their forward tilt).
    const float kick = -shotKickDegrees * shotKick;
    // Rows follow the limb order below. Each arm swings against the leg on its side: at swing 1,
    // running straight ahead, the left leg is at 32 and the left arm at -8. A full kick shifts
    // both arms by -6, to -14 and 2.
    const float angles[4][2] = {{legX, legZ}, {-legX, -legZ}, {kick - arm, 0.0f}, {kick + arm, 0.0f}};
    const Engine::Ref<Engine::Transform>* limbs[] = {&leftLeg, &rightLeg, &leftArm, &rightArm};
    for (size_t i = 0; i < rest.size(); ++i) {
        Engine::Transform* t = limbs[i]->Get();
        if (t == nullptr) continue;
        // Built from the stored rest rotation each frame, so the swing never accumulates. The
        // swing stands on the left, which turns the limb about its parent's axes rather than its
        // own tilted ones.
        t->SetLocalRotation(M::Euler(angles[i][0], 0.0f, angles[i][1]) * rest[i].rotation);
    }
}

}  // namespace Kelvarin::Strandfire
