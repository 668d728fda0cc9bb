/*
 * Turns the aim into a list of bounce points and later sends one bullet along it. AimLaser
 * rebuilds lasetHitPoints and lays the segments on each call, and Fire passes whatever path was
 * laid last to the bullet. Attack only sets the animator trigger: the clip's Hit event fires the
 * shot and HitFinish reports the attack as finished. Segments are collected in Awake and topped up
 * in Initialise, once the stats row is read for their count.
 */
#include "game/enemies/BossSniperBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BossSniperBulletBehavior.h"
#include "game/enemies/EnemyPools.h"

#include <algorithm>
#include <cmath>

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void BossSniperBehavior::Awake() {
    BaseEnemyBehavior::Awake();
    gunFire = NamedParticle(gunFireParticle);
    // AimLaser and Fire dereference shootingPoint without a check, so it must be set here.
    if (shootingPoint == nullptr) shootingPoint = &GetTransform();
    if (collisionLayer == 0) collisionLayer = Engine::LayerMask::GetMask({"Obstacle", "Player"});
    lasers.clear();
    for (Engine::MeshRenderer* renderer : laserRenderers) {
        // The laser must not flash with the body.
        std::erase(meshRenderers, renderer);
        lasers.emplace_back().Init(*renderer);
    }
    DisableLaser();
}

// Only adds segments: with 2 drawn and laserSegments at 5 it makes 3, while a count of 1 leaves
// both in use. A negative count is treated as 0, and with no drawn segment there is nothing to
// copy. `first` refers to the renderer itself, not to an element of lasers, so it survives the
// vector's growth.
void BossSniperBehavior::BuildLasers() {
    const size_t wanted = static_cast<size_t>(std::max(stats.laserSegments, 0));
    if (lasers.empty() || lasers.size() >= wanted) return;
    // More segments than the template drew: copies of the first one, beside it.
    const Engine::MeshRenderer& first = *lasers.front().Renderer();
    Engine::Transform* parent = first.GetTransform().Parent();
    Engine::Runtime& runtime = GetRuntime();
    // AimLaser adds at most one point per segment, so this capacity is enough for a full path.
    lasetHitPoints.reserve(wanted);
    while (lasers.size() < wanted) {
        Engine::GameObject& segment = runtime.CreateObject("LaserSegment", parent);
        segment.SetLayer(first.GetGameObject().Layer());
        auto& renderer = segment.AddComponent<Engine::MeshRenderer>(first.GetMesh(), first.SharedMaterial.BaseColor);
        renderer.SharedMaterial = first.SharedMaterial;
        lasers.emplace_back().Init(renderer);
        segment.SetActive(false);
    }
}

void BossSniperBehavior::Initialise() {
    BaseEnemyBehavior::Initialise();
    BuildLasers();
    DisableLaser();
    // Drops the path of an earlier aim, so a shot before the first AimLaser gets an empty one.
    lasetHitPoints.clear();
    placedPositions.clear();
    const Engine::Vector3 origin = GetTransform().Position();
    // Offsets are added in world axes, unrotated: placed at (10, 0, 5), an offset of (0, 0, 4)
    // gives (10, 0, 9).
    for (const Engine::Vector3& offset : fallbackPositions) placedPositions.push_back(origin + offset);
    if (patrollingPoints.empty()) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Engine::Log::InfoF("[Enemies]: the sniper boss {0} has no patrol points; it walks its own {1} positions",
                               GetGameObject().Name(), placedPositions.size());
        }
    }
    if (auraParticle != nullptr) auraParticle->SetActive(true);
    (void)EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
}

const std::vector<Engine::Vector3>& BossSniperBehavior::Positions() const {
    return patrollingPoints.empty() ? placedPositions : patrollingPoints;
}

void BossSniperBehavior::OnDeath() {
    if (isDead) return;
    BaseEnemyBehavior::OnDeath();
    DisableLaser();
    if (auraParticle != nullptr) auraParticle->SetActive(false);
}

void BossSniperBehavior::Attack() {
    if (animatorRef != nullptr) animatorRef->SetTrigger(ANIMATOR_SHOOT_HASH);
}

// A dead boss fires nothing on Hit, but HitFinish is still passed on.
void BossSniperBehavior::OnAnimatorCallback(EnemyCallbackType callback) {
    if (callback == EnemyCallbackType::Hit) {
        if (!isDead) Fire();
    } else if (callback == EnemyCallbackType::HitFinish) {
        InvokeOnAttackFinished();
    }
}

// Without a pool, a pooled object or the bullet component it returns before any effect or sound.
// The static flag limits the error to one report, shared by all sniper bosses.
void BossSniperBehavior::Fire() {
    Engine::ObjectPool* pool = EnemyPools::BulletPool(GetRuntime(), stats.bulletTemplate);
    Engine::GameObject* object = pool != nullptr ? pool->GetPooledObject() : nullptr;
    auto* bullet = object != nullptr ? object->GetComponent<BossSniperBulletBehavior>() : nullptr;
    if (bullet == nullptr) {
        static bool reported = false;
        if (!reported && object != nullptr) {
            reported = true;
            Engine::Log::ErrorF("[Enemies]: the template \"{0}\" has no BossSniperBulletBehavior", stats.bulletTemplate);
        }
        return;
    }
    // The bullet takes the boss's facing, not the shooting point's, to match the first ray of
    // AimLaser.
    const Engine::Vector3 forward = GetTransform().Forward();
    object->GetTransform().SetPositionAndRotation(shootingPoint->Position(), M::LookRotation(forward));
    bullet->InitialiseBullet(static_cast<float>(GetCurrentDamage()), stats.bulletSpeed, BulletSelfDestroyDistance,
                             lasetHitPoints);
    gunFire.Play(GetRuntime(), shootingPoint->Position());
    PlaySound("enemySniperShoot", 1.0f);
}

void BossSniperBehavior::MakeLaserYellow() {
    laserColor = yellowLaserColor;
    // Hidden segments are coloured too, so one that AimLaser shows later already matches.
    for (BossSniperLaserLine& line : lasers) line.SetColor(yellowLaserColor);
}

void BossSniperBehavior::MakeLaserRed() {
    laserColor = redLaserColor;
    for (BossSniperLaserLine& line : lasers) line.SetColor(redLaserColor);
}

// Hides the renderers but keeps lasetHitPoints, so a shot after the laser goes out still follows
// the last path.
void BossSniperBehavior::DisableLaser() {
    for (BossSniperLaserLine& line : lasers) line.SetActive(false);
}

void BossSniperBehavior::AimLaser() {
    Engine::Vector3 origin = shootingPoint->Position();
    Engine::Vector3 dir = M::Normalized(GetTransform().Rotation() * M::Forward);
    lasetHitPoints.clear();
    const Engine::Transform* player = Target();
    size_t used = 0;
    for (size_t i = 0; i < lasers.size(); ++i) {
        BossSniperLaserLine& line = lasers[i];
        used = i + 1;
        line.SetActive(true);
        const auto hit = Engine::Physics::Raycast(origin, dir, RayLength, collisionLayer, Engine::QueryTriggerInteraction::Ignore);
        if (!hit) {
            const Engine::Vector3 end = origin + dir * RayLength;
            lasetHitPoints.push_back(end);
            line.Initialise(origin, end, stats.laserThickness);
            break;
        }
        line.Initialise(origin, hit->point, stats.laserThickness);
        // Mirrors the beam about the surface: dir (0.7, 0, 0.7) on normal (0, 0, -1) becomes (0.7,
        // 0, -0.7), whose cosine with dir is 0, so the path goes on. A head-on hit gives -1 and
        // ends it. The first segment is exempt, so the path has at least one point whenever there
        // is a segment.
        const Engine::Vector3 reflected = dir - 2.0f * glm::dot(dir, hit->normal) * hit->normal;
        if (i > 0 && std::fabs(glm::dot(dir, reflected)) > StopCosine) {
            line.SetActive(false);
            break;
        }
        // Backs off along the ray, not the normal: a hit 10 units away gives a point at 9.8. The
        // next ray starts there, clear of the surface just hit.
        const Engine::Vector3 bounce = hit->point - dir * BounceBackOff;
        lasetHitPoints.push_back(bounce);
        origin = bounce;
        dir = reflected;
        const Engine::Transform& hitTransform = hit->collider->GetTransform();
        // Tested after the point is stored, so the path includes the player's position; the
        // collider may sit on a child of the player.
        if (player != nullptr && (&hitTransform == player || hitTransform.IsChildOf(*player))) break;
    }
    // Hides segments left showing by a longer path from an earlier call.
    for (size_t i = used; i < lasers.size(); ++i) lasers[i].SetActive(false);
}

void BossSniperBehavior::FixedUpdate() {
    BaseEnemyBehavior::FixedUpdate();
    FollowHealthbar();
}

}  // namespace Kelvarin::Strandfire
