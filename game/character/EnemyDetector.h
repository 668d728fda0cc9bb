#pragma once
// The weapon-range sphere around the character: keeps the enemies inside it and reports the
// closest living one to its owner. Enemies enter and leave through the sphere trigger on this
// object (colliders tagged "Enemy" whose object carries an IEnemyTarget); a dying enemy is
// dropped at once through IEnemyTarget::OnEnemyDiedEvent.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class SphereCollider;
}

namespace Kelvarin::Strandfire {

class IEnemyDetector;
class IEnemyTarget;

class EnemyDetector final : public Engine::Behaviour {
public:
    static constexpr const char* EnemyTag = "Enemy";

    // Designer data: seconds between full recomputations while two or more enemies are in range.
    float checkDelay = 1.0f;

    void Initialise(IEnemyDetector& owner);
    void SetRadius(float radius);
    [[nodiscard]] float DetectorRadius() const;
    // Empty list, no target, no report.
    void Reload();
    // Switches the sphere (and the periodic check) on or off.
    void SetDetecting(bool on);
    // Adds `enemy` if it is not listed and within the radius, then recomputes in any case.
    void TryAddClosestEnemy(IEnemyTarget& enemy);

    // The entry and exit of the sphere trigger (public for callers that detect by overlap).
    void OnEnemyEntered(IEnemyTarget& enemy);
    void OnEnemyExited(IEnemyTarget& enemy);

    [[nodiscard]] IEnemyTarget* ClosestEnemy() const { return closestEnemy.Get(); }
    // Entries read empty once their enemy object is gone.
    [[nodiscard]] const std::vector<Engine::Ref<IEnemyTarget>>& DetectedEnemies() const { return detectedEnemies; }
    [[nodiscard]] int DetectedEnemiesCount() const { return detectedEnemiesCount; }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    [[nodiscard]] Engine::SphereCollider* Sphere() const;
    void Remove(IEnemyTarget& enemy);
    void RecalculateClosest();

    Engine::Subscription enemyDiedSubscription;
    [[nodiscard]] bool IsListed(const IEnemyTarget& enemy) const;
    void Append(IEnemyTarget& enemy);

    std::vector<Engine::Ref<IEnemyTarget>> detectedEnemies;
    int detectedEnemiesCount = 0;
    Engine::Ref<IEnemyTarget> closestEnemy;
    bool hasClosest = false;  // a target was reported (its object may be gone since)
    float nextClosestCheckTime = 0.0f;
    IEnemyDetector* owner = nullptr;
    float radiusWhenNoSphere = 0.0f;
};

}  // namespace Kelvarin::Strandfire
