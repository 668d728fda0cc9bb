#pragma once
// The owner an EnemyDetector reports its closest living enemy to.
namespace Kelvarin::Strandfire {

class IEnemyTarget;

class IEnemyDetector {
public:
    virtual ~IEnemyDetector() = default;
    // `enemy` is null when no living enemy is in range any more.
    virtual void OnCloseEnemyChanged(IEnemyTarget* enemy) = 0;
};

}  // namespace Kelvarin::Strandfire
