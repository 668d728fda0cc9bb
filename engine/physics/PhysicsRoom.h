#pragma once
// A sandbox room that shows the physics module at work and carries its benchmark: a floor, static
// obstacles, a player capsule, enemy capsules (kinematic triggers) walking in circles, and swept
// bullets flying from the player that are recycled (as a pool would) when they hit something or
// leave the room. Rays and sphere overlaps like the game's sight checks and explosions.
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

namespace Engine {

class CapsuleCollider;
class Collider;
class GameObject;
class Transform;

struct PhysicsRoomOptions {
    int enemies = 50;
    int bullets = 200;
    int obstacles = 40;
    float halfSize = 20.0f;     // the room spans [-halfSize, halfSize] on x and z
    float bulletSpeed = 30.0f;  // units per second
    std::uint64_t seed = 1;
};

class PhysicsRoom final {
public:
    // Builds the room in `runtime`'s active scene.
    PhysicsRoom(Runtime& runtime, const PhysicsRoomOptions& options);
    PhysicsRoom(const PhysicsRoom&) = delete;
    PhysicsRoom& operator=(const PhysicsRoom&) = delete;

    // Moves enemies and bullets by one step of `dt` seconds (what their behaviours would do in
    // FixedUpdate) and recycles bullets that hit something or left the room.
    void Move(float dt);
    // `rays` sight rays from enemies to the player (mask 328) and `overlaps` sphere overlaps on
    // the enemy layer; returns how many rays saw the player.
    int RunQueries(int rays, int overlaps);

    [[nodiscard]] std::uint64_t BulletHits() const { return bulletHits; }
    [[nodiscard]] std::uint64_t BulletsRecycled() const { return recycled; }
    [[nodiscard]] const std::vector<Transform*>& Enemies() const { return enemies; }
    [[nodiscard]] Transform& Player() const { return *player; }

    // Called by the room's bullets.
    void OnBulletHit(GameObject& bullet);

private:
    void Launch(GameObject& bullet, int index);

    Runtime& runtime;
    PhysicsRoomOptions options;
    Transform* player = nullptr;
    std::vector<Transform*> enemies;
    std::vector<Vector3> enemyCircle;  // centre x, z and phase
    std::vector<GameObject*> bullets;
    std::vector<Vector3> bulletVelocity;
    std::vector<Collider*> overlapResults;
    float time = 0.0f;
    std::uint64_t bulletHits = 0;
    std::uint64_t recycled = 0;
};

}  // namespace Engine
