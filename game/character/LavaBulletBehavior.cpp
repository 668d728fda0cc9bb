/*
 * Sends a shell along a curve fixed at launch and hurts the enemies around the spot where it
 * bursts. Initialise picks the landing point and the curve, then starts two tweens: one moves the
 * transform, the other plays a sound late in the flight. Arrival and contact with an enemy both
 * reach Explode through OnEnemyHitted, while an obstacle takes its own path without area damage.
 * Update records recent positions, from which Explode takes the direction of the blow.
 */
#include "game/character/LavaBulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/IEnemyTarget.h"

#include <algorithm>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

namespace {
constexpr const char* WhooshSoundName = "shotLavagun";
constexpr const char* ExplodeSoundName = "explode";
}  // namespace

void LavaBulletBehavior::Initialise(DuoInt damageRange, float flightsPerSecond, IEnemyTarget* target, float shootingRadius,
                                    CharacterBehaviour* character, DuoFloat bulletHeight, float radius) {
    // No contact damage, no timer, not put out by the contact itself.
    PlayerBulletBehavior::Initialise(0.0f, flightsPerSecond, target, -1.0f, false);
    characterBehaviour = character;
    explosionRadius = radius;
    damageValue = damageRange;

    Engine::Random& rng = GetRuntime().Rng();
    // The aim is read once, so a target that moves after launch is not followed. Without a target
    // the shell comes down near its own start.
    const Engine::Vector3 aim = target != nullptr ? target->TargetTransform().Position() : GetTransform().Position();
    landingPoint = aim + Engine::Vector3{rng.Range(-LandingScatter, LandingScatter), 0.0f,
                                         rng.Range(-LandingScatter, LandingScatter)};
    const Engine::Vector3 origin = character != nullptr ? character->GetTransform().Position() : GetTransform().Position();
    // Measured from the character, not the muzzle, and with the scatter included. With radius 10,
    // a landing point 5 away gives f = 0.5, so heights 1.5 and 3.5 yield an arc of 2.5. A zero
    // radius gives the first height.
    const float f = shootingRadius > 0.0f ? M::Clamp01(M::Distance(origin, landingPoint) / shootingRadius) : 0.0f;
    arcHeight = bulletHeight.firstValue + f * (bulletHeight.secondValue - bulletHeight.firstValue);

    startPoint = GetTransform().Position();
    // A quadratic curve peaks half-way to its control point: twice the height puts the top at it.
    controlPoint = (startPoint + landingPoint) * 0.5f + M::Up * (2.0f * arcHeight);
    position = startPoint;
    prevPosition = startPoint;

    // The speed is a rate: 2 flights per second last 0.5 s, with the whoosh at 0.4 s. A rate of
    // zero or less falls back to one second instead of dividing by it.
    const float flightSeconds = flightsPerSecond > 0.0f ? 1.0f / flightsPerSecond : 1.0f;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // A shell launched again must drop its former tweens, or two of them would write its position.
    movementTween.Kill();
    whooshTween.Kill();
    movementTween = tweens
                        .Float(0.0f, 1.0f, flightSeconds,
                               [this](float t) {
                                   const float u = 1.0f - t;
                                   GetTransform().SetPosition(startPoint * (u * u) + controlPoint * (2.0f * u * t) +
                                                              landingPoint * (t * t));
                               },
                               this)
                        .OnComplete([this] { OnEnemyHitted(nullptr); });
    whooshTween = tweens.DelayedCall(
        flightSeconds * WhooshShare,
        [this] {
            Engine::AudioSystem& audio = Engine::AudioSystem::Get(GetRuntime());
            if (!whooshSound.IsValid()) whooshSound = audio.Find(WhooshSoundName);
            audio.Play(whooshSound, WhooshVolume, 1.0f);
        },
        Engine::TimeBase::Game, this);
}

void LavaBulletBehavior::Update() {
    // The order matters: the old position moves down before the new one is read, otherwise both
    // would be equal and give no direction.
    prevPosition = position;
    position = GetTransform().Position();
}

void LavaBulletBehavior::OnDisable() {
    PlayerBulletBehavior::OnDisable();
    movementTween.Kill();
    whooshTween.Kill();
}

void LavaBulletBehavior::OnEnemyHitted(IEnemyTarget* /*enemy*/) { Explode(); }

void LavaBulletBehavior::Explode() {
    // Stops the flight first, so a shell set off by contact does not also arrive and explode
    // again.
    movementTween.Kill();
    Engine::Runtime& runtime = GetRuntime();
    const Engine::Vector3 centre = GetTransform().Position();
    const Engine::Vector3 direction = M::Normalized(centre - prevPosition);
    const int layer = EnemyLayer();
    struck.clear();
    // A negative layer cannot be used as a shift count, so the damage is skipped, but the sound
    // and the burst still follow.
    if (layer >= 0) {
        Engine::Physics::OverlapSphere(centre, explosionRadius, overlaps, 1 << layer);
        for (Engine::Collider* collider : overlaps) {
            if (collider == nullptr || collider->GetGameObject().Layer() != layer) continue;
            IEnemyTarget* enemy = EnemyOf(*collider);
            if (enemy == nullptr || enemy->IsDead()) continue;
            // An enemy with several colliders in the blast is hurt once.
            if (std::find(struck.begin(), struck.end(), enemy) != struck.end()) continue;
            struck.push_back(enemy);
            // Distance runs to the object's position, not the collider's nearest point, so it can
            // exceed the radius; the clamp then leaves the minimum damage. With radius 2.5 and
            // distance 1, t is 0.4 and the range is sampled at 0.6: 10 to 20 gives 16.
            const float distance = M::Distance(centre, collider->GetGameObject().GetTransform().Position());
            const float t = explosionRadius > 0.0f ? M::Clamp01(distance / explosionRadius) : 0.0f;
            const float hurt = CharacterBehaviour::NoDamage ? 0.0f : static_cast<float>(damageValue.Lerp(1.0f - t));
            enemy->TakeDamage(hurt, centre, direction);
            BaseGunBehavior::ShakeCamera();
        }
    }
    Engine::AudioSystem& audio = Engine::AudioSystem::Get(runtime);
    if (!explodeSound.IsValid()) explodeSound = audio.Find(ExplodeSoundName);
    audio.Play(explodeSound, 1.0f, 1.0f);
    Deactivate();
    NamedParticle burst(HitParticleName());
    burst.Play(runtime, centre);
}

void LavaBulletBehavior::OnObstacleHitted() {
    // Taken before the base handler runs, so the burst appears where the shell touched.
    const Engine::Vector3 at = GetTransform().Position();
    PlayerBulletBehavior::OnObstacleHitted();
    wallHitParticle.Play(GetRuntime(), at);
}

}  // namespace Kelvarin::Strandfire
