/*
 * Carries a thrown bomb from launch to blast. Initialise resets the state and switches the object
 * on, and Launch then flies it from wherever its transform stands at that moment. The end of the
 * flight calls OnPlaced, which starts the fuse, and the end of the fuse calls Explode, which hurts
 * the player, reports to the boss and switches the object off. Each stage is started by the
 * completion of a tween, so killing the tweens stops the sequence.
 */
#include "game/enemies/BossBombBehaviour.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/time/Ease.h"
#include "game/character/CharacterBehaviour.h"
#include "game/enemies/BossBomberBehaviour.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void BossBombBehaviour::Initialise(BossBomberBehaviour* boss, float fuseSeconds, float bombDamage, float blastRadius) {
    // A tween left from an earlier use would go on moving or scaling the bomb, or fire its
    // completion in the new run.
    KillTweens();
    bossEnemyBehaviour = boss != nullptr ? Engine::Ref<BossBomberBehaviour>(boss) : Engine::Ref<BossBomberBehaviour>();
    duration = fuseSeconds;
    damage = bombDamage;
    radius = blastRadius;
    isPlaced = false;
    Engine::Transform& t = GetTransform();
    // Undoes the scaling of an earlier fuse.
    t.SetLocalScale(Engine::Vector3{1.0f});
    Engine::Random& rng = GetRuntime().Rng();
    t.SetRotation(M::Euler({rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f)}));
    GetGameObject().SetActive(true);
}

void BossBombBehaviour::Launch(Engine::Vector3 target, std::shared_ptr<const Engine::EaseCurve> heightCurve, float seconds) {
    flightStart = GetTransform().Position();
    flightTarget = target;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // Two tweens on one position: the horizontal one writes x and z, the vertical one y.
    horizontalCase = tweens.Float(0.0f, 1.0f, seconds, [this](float k) {
        Engine::Transform& t = GetTransform();
        Engine::Vector3 p = t.Position();
        p.x = flightStart.x + (flightTarget.x - flightStart.x) * k;
        p.z = flightStart.z + (flightTarget.z - flightStart.z) * k;
        t.SetPosition(p);
    }, this);
    horizontalCase.SetEase(Engine::Ease::Type::Linear);
    verticalCase = tweens.Float(0.0f, 1.0f, seconds, [this](float k) {
        Engine::Transform& t = GetTransform();
        Engine::Vector3 p = t.Position();
        // The eased k scales the height difference: from y 1 to y 3, k = 0.5 gives 2 and k = 1.5
        // gives 4.
        p.y = flightStart.y + (flightTarget.y - flightStart.y) * k;
        t.SetPosition(p);
    }, this);
    if (heightCurve && !heightCurve->IsEmpty()) {
        verticalCase.SetCurve(std::move(heightCurve));
    } else {
        verticalCase.SetEase(Engine::Ease::Type::Linear);
    }
    // Landing hangs on the vertical tween alone; both tweens get the same length.
    verticalCase.OnComplete([this] { OnPlaced(); });
}

void BossBombBehaviour::Update() {
    if (isPlaced) return;
    Engine::Transform& t = GetTransform();
    const float angle = TumbleDegreesPerSecond * GetRuntime().GetTime().deltaTime;
    // The axis is the bomb's own right in world space, hence the multiplication from the left.
    // Turning about it leaves that axis unchanged, so the random start rotation decides the tumble
    // direction for the whole flight.
    t.SetRotation(M::AngleAxis(angle, t.Right()) * t.Rotation());
}

void BossBombBehaviour::OnPlaced() {
    isPlaced = true;
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Vector3 at = GetTransform().Position();
    HitParticle.Play(runtime, at);
    RadiusParticle.Play(runtime, at, duration > 0.0f ? duration : 1.0f);
    // The scale tween doubles as the fuse timer. With CubicIn the change comes late: at half the
    // time only 0.125 of it is done.
    fuseCase = runtime.Tweens().Scale(GetTransform(), PlacedScale, duration);
    fuseCase.SetEase(Engine::Ease::Type::CubicIn).OnComplete([this] { Explode(); });
}

void BossBombBehaviour::Explode() {
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Vector3 at = GetTransform().Position();
    static const int playerMask = Engine::LayerMask::GetMask({"Player"});
    const int playerLayer = Engine::LayerMask::NameToLayer("Player");
    bool playerHitted = false;
    Engine::Physics::OverlapSphere(at, radius, overlaps, playerMask, Engine::QueryTriggerInteraction::Ignore);
    CharacterBehaviour* damaged = nullptr;
    for (Engine::Collider* collider : overlaps) {
        Engine::GameObject& object = collider->GetGameObject();
        if (object.Layer() != playerLayer) continue;
        CharacterBehaviour* character = object.GetComponentInParent<CharacterBehaviour>();
        // A character of several colliders is hit once.
        if (character == nullptr || character == damaged) continue;
        damaged = character;
        character->TakeDamage(damage);
        if (const auto& shake = CharacterBehaviour::Links().ShakeCamera) shake(HitShakeFade, HitShakeFade, HitShakeSeconds, HitShakeGain);
        playerHitted = true;
    }
    overlaps.clear();
    ExplosionParticle.Play(runtime, at);
    Engine::AudioSystem::Get(runtime).Play("explode", 1.0f, 1.0f);
    // The bomb holds the boss by Ref, so the blast still runs in full when the boss is gone.
    if (BossBomberBehaviour* boss = bossEnemyBehaviour.Get()) boss->OnBombExploded(*this, playerHitted);
    // Comes last, since disabling also runs KillTweens through OnDisable.
    GetGameObject().SetActive(false);
}

void BossBombBehaviour::KillTweens() {
    horizontalCase.Kill();
    verticalCase.Kill();
    fuseCase.Kill();
}

void BossBombBehaviour::OnDisable() { KillTweens(); }

}  // namespace Kelvarin::Strandfire
