/*
 * Builds the scene once in the constructor and then leaves the pace to the caller: Move places the
 * enemies on their circles and advances the bullets, and RunQueries casts rays and sphere overlaps
 * at the result. Move only writes Transforms; contacts are found by the physics step, whose
 * trigger callback reaches RoomBullet and through it OnBulletHit. That switches the bullet off,
 * and the next Move finds it inactive and launches it again.
 */
#include "engine/physics/PhysicsRoom.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace Engine {
namespace {

constexpr int ObstacleLayer = 3;
constexpr int PlayerLayer = 6;
constexpr int GroundLayer = 7;
constexpr int EnemyLayer = 8;
// Bits 3, 6 and 8: 8 + 64 + 256 = 328. It is not derived from the constants above, so a changed
// layer number must be changed here too.
constexpr int SightMask = 328;  // obstacles, player, enemies
constexpr float SightDistance = 15.0f;
constexpr float ExplosionRadius = 3.0f;

// A bullet goes out of play at its first contact with an enemy or an obstacle.
class RoomBullet final : public Behaviour {
public:
    explicit RoomBullet(PhysicsRoom& owner) : room(&owner) {}

protected:
    void OnTriggerEnter(Collider& other) override {
        const int layer = other.GetGameObject().Layer();
        // Contacts with other layers are ignored, among them the player's own capsule, in which a
        // bullet starts.
        if (layer == EnemyLayer || layer == ObstacleLayer) room->OnBulletHit(GetGameObject());
    }

private:
    PhysicsRoom* room;
};

}  // namespace

PhysicsRoom::PhysicsRoom(Runtime& owner, const PhysicsRoomOptions& roomOptions) : runtime(owner), options(roomOptions) {
    Random& rng = runtime.Rng();
    const float h = options.halfSize;

    GameObject& floor = runtime.CreateObject("Floor");
    floor.SetLayer(GroundLayer);
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({2 * h, 1, 2 * h});

    for (int i = 0; i < options.obstacles; ++i) {
        GameObject& go = runtime.CreateObject("Obstacle");
        go.SetLayer(ObstacleLayer);
        // Braces evaluate from left to right, so x is drawn before z and the same generator state
        // gives the same layout.
        go.GetTransform().SetPosition({rng.Range(-h, h), 1.0f, rng.Range(-h, h)});
        go.GetTransform().SetEulerAngles({0, rng.Range(0.0f, 90.0f), 0});
        go.AddComponent<BoxCollider>().SetSize({rng.Range(0.5f, 3.0f), 2.0f, rng.Range(0.5f, 3.0f)});
    }

    GameObject& p = runtime.CreateObject("Player");
    p.SetLayer(PlayerLayer);
    p.SetTag("Player");
    p.GetTransform().SetPosition({0, 1, 0});
    auto& playerCapsule = p.AddComponent<CapsuleCollider>();
    playerCapsule.SetRadius(0.5f);
    playerCapsule.SetHeight(2.0f);
    p.AddComponent<Rigidbody>().SetKinematic(true);
    player = &p.GetTransform();

    for (int i = 0; i < options.enemies; ++i) {
        GameObject& go = runtime.CreateObject("Enemy");
        go.SetLayer(EnemyLayer);
        go.SetTag("Enemy");
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        capsule.SetTrigger(true);
        go.AddComponent<Rigidbody>().SetKinematic(true);
        enemies.push_back(&go.GetTransform());
        enemyCircle.push_back({rng.Range(-h, h), rng.Range(-h, h), rng.Range(0.0f, 2.0f * Math::Pi)});
    }

    for (int i = 0; i < options.bullets; ++i) {
        GameObject& go = runtime.CreateObject("Bullet");
        auto& sphere = go.AddComponent<SphereCollider>();
        sphere.SetRadius(0.1f);
        sphere.SetTrigger(true);
        auto& body = go.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        // Kinematic and continuous together make the world sweep the bullet. At 30 units a second
        // and a step of 0.02 s it moves 0.6, three times its own width, and could otherwise jump
        // over something thin.
        body.SetContinuous(true);
        go.AddComponent<RoomBullet>(*this);
        bullets.push_back(&go);
        bulletVelocity.emplace_back(0.0f);
        Launch(go, i);
        // Spread the first flight over the room so the bullets are not all at the muzzle.
        go.GetTransform().SetPosition(player->Position() + bulletVelocity.back() * rng.Range(0.0f, h / options.bulletSpeed));
    }
    overlapResults.reserve(64);
    // A step of zero leaves the bullets in place but puts the enemies on their circles for the
    // first time.
    Move(0.0f);
}

void PhysicsRoom::Launch(GameObject& bullet, int index) {
    const float angle = runtime.Rng().Range(0.0f, 2.0f * Math::Pi);
    bulletVelocity[static_cast<size_t>(index)] = Vector3(std::cos(angle), 0.0f, std::sin(angle)) * options.bulletSpeed;
    bullet.GetTransform().SetPosition(player->Position() + Vector3(0, 0.2f, 0));
}

void PhysicsRoom::OnBulletHit(GameObject& bullet) {
    ++bulletHits;
    // Going inactive takes the collider and its pairs out of the world, so other contacts found in
    // the same step no longer reach this bullet.
    bullet.SetActive(false);
}

void PhysicsRoom::Move(float dt) {
    time += dt;
    const float h = options.halfSize;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const Vector3 c = enemyCircle[i];
        // Half a radian a second on a radius of 3 makes 1.5 units a second.
        const float a = c.z + time * 0.5f;
        enemies[i]->SetPositionAndRotation({c.x + 3.0f * std::cos(a), 1.0f, c.y + 3.0f * std::sin(a)},
                                           Math::AngleAxis(-a * Math::Rad2Deg, Math::Up));
    }
    for (size_t i = 0; i < bullets.size(); ++i) {
        GameObject& b = *bullets[i];
        Transform& t = b.GetTransform();
        const Vector3 next = t.Position() + bulletVelocity[i] * dt;
        if (!b.ActiveSelf() || std::fabs(next.x) > h || std::fabs(next.z) > h) {
            // Back to the pool and out again from the player.
            b.SetActive(false);
            // Placed while still inactive, so the sweep starts at the muzzle when the collider
            // enters the world again and the way back across the room touches nothing.
            Launch(b, static_cast<int>(i));
            b.SetActive(true);
            ++recycled;
            continue;
        }
        t.SetPosition(next);
    }
}

int PhysicsRoom::RunQueries(int rays, int overlaps) {
    PhysicsWorld& world = PhysicsWorld::For(runtime);
    int seen = 0;
    const Vector3 target = player->Position();
    for (int i = 0; i < rays && !enemies.empty(); ++i) {
        const Vector3 from = enemies[static_cast<size_t>(i) % enemies.size()]->Position();
        const Vector3 origin{from.x, 1.0f, from.z};
        // The ray starts inside the enemy's own capsule, which a ray does not report, so an enemy
        // does not block its own view. The world normalises the direction.
        const auto hit = world.Raycast(origin, Vector3(target.x, 1.0f, target.z) - origin, SightDistance, SightMask);
        if (hit && &hit->collider->GetTransform() == player) ++seen;
    }
    for (int i = 0; i < overlaps && !enemies.empty(); ++i) {
        // Steps of 7 spread the spheres: with 50 enemies the order is 0, 7, 14 up to 49, then 6,
        // and all 50 come up before one repeats.
        const Vector3 centre = enemies[static_cast<size_t>(i * 7) % enemies.size()]->Position();
        world.OverlapSphere(centre, ExplosionRadius, 1 << EnemyLayer, overlapResults);
    }
    return seen;
}

}  // namespace Engine
