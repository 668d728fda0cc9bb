#pragma once
// The state every pickup shares: its drop, its delays and whether it was collected. Pickable
// always; the kinds below narrow that.
#include "engine/core/Behaviour.h"
#include "game/level/IDropableItem.h"

namespace Kelvarin::LevelSystem {

class BaseDropBehaviour : public Engine::Behaviour, public IDropableItem {
public:
    [[nodiscard]] bool IsRewarded() const override { return isRewarded; }
    void SetRewarded(bool rewarded) override { isRewarded = rewarded; }
    [[nodiscard]] bool IsPicked() const override { return isPicked; }
    [[nodiscard]] Engine::GameObject& Object() const override { return GetGameObject(); }
    [[nodiscard]] const DropData& GetDropData() const override { return dropData; }
    void Initialise(const DropData& data, float availableDelay, float autoDelay, bool ignore) override {
        dropData = data;
        availableToPickDelay = availableDelay;
        autoPickDelay = autoDelay;
        ignoreCollector = ignore;
        isPicked = false;
    }
    [[nodiscard]] bool IsPickable() const override { return true; }

    [[nodiscard]] float AvailableToPickDelay() const { return availableToPickDelay; }
    [[nodiscard]] float AutoPickDelay() const { return autoPickDelay; }

protected:
    bool isRewarded = false;
    bool isPicked = false;
    DropData dropData;
    float availableToPickDelay = 0.0f;
    float autoPickDelay = 0.0f;  // kept with the drop; no pickup uses it
    bool ignoreCollector = false;
};

}  // namespace Kelvarin::LevelSystem
