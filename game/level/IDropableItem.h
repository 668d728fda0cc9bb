#pragma once
// The component on every pickup object (coins, heals, weapon cards): what the drop service sets
// up and what collecting reads.
#include "engine/math/Math.h"
#include "engine/time/EaseCurve.h"
#include "game/level/DropData.h"

#include <memory>

namespace Engine {
class GameObject;
}

namespace Kelvarin::LevelSystem {

class IDropableItem {
public:
    virtual ~IDropableItem() = default;

    // A rewarded pickup (from a chest opened by an advertisement) pays into the wallet at once.
    [[nodiscard]] virtual bool IsRewarded() const = 0;
    virtual void SetRewarded(bool rewarded) = 0;
    [[nodiscard]] virtual bool IsPicked() const = 0;
    [[nodiscard]] virtual Engine::GameObject& Object() const = 0;
    [[nodiscard]] virtual const DropData& GetDropData() const = 0;
    [[nodiscard]] int DropAmount() const { return GetDropData().amount; }
    [[nodiscard]] DropableItemType DropType() const { return GetDropData().dropType; }

    // Takes the drop and its delays (seconds); not picked. With `ignoreCollector` touching it
    // collects nothing (only the auto-pick on exit does).
    virtual void Initialise(const DropData& dropData, float availableToPickDelay, float autoPickDelay,
                            bool ignoreCollector) = 0;
    // Collected: flies to the character first with `moveToPlayer`, then vanishes. Once only.
    virtual void Pick(bool moveToPlayer) = 0;
    // Flies from where it stands to `position` over `timeSeconds`: x and z along `horizontal`,
    // the height along `vertical` (curves of progress 0..1; null = linear). The curves are shared,
    // not copied.
    virtual void Throw(Engine::Vector3 position, std::shared_ptr<const Engine::EaseCurve> horizontal,
                       std::shared_ptr<const Engine::EaseCurve> vertical, float timeSeconds) = 0;
    // Whether the character may collect it now.
    [[nodiscard]] virtual bool IsPickable() const = 0;
};

}  // namespace Kelvarin::LevelSystem
