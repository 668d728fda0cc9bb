#pragma once
// A dropped weapon card: flies and lands like any item and is always collected on exit. It shows
// its weapon: the card's background takes the rarity's colour and a shine of that kind plays when
// it lands. Collecting it only shows it; the cards themselves come with the level reward.
//
// The look of a weapon comes from the weapon progression through CardLookSource (set at start-up);
// without one the card keeps its template colours.
#include "engine/math/Math.h"
#include "game/character/WeaponType.h"
#include "game/level/ItemDropBehaviour.h"

#include <functional>
#include <string>

namespace Engine {
class MeshRenderer;
}

namespace Kelvarin::LevelSystem {

class WeaponCardDropBehaviour final : public ItemDropBehaviour {
public:
    struct CardLook {
        std::string title;  // the weapon's name
        Engine::Color rarityColor{1.0f, 1.0f, 1.0f, 1.0f};
    };
    using LookSource = std::function<CardLook(Strandfire::WeaponType)>;
    static constexpr const char* LandParticle = "Card Shine";

    // --- designer data
    Engine::MeshRenderer* background = nullptr;  // may be null

    void Initialise(const DropData& data, float availableDelay, float autoDelay, bool ignore) override;

    [[nodiscard]] Strandfire::WeaponType WeaponType() const { return weaponType; }
    [[nodiscard]] const CardLook& Data() const { return look; }

    static void SetCardLookSource(LookSource source) { lookSource = std::move(source); }
    static void ResetStatics() { lookSource = {}; }

protected:
    [[nodiscard]] bool AutoPicks() const override { return true; }
    void OnLanded() override;

private:
    Strandfire::WeaponType weaponType = Strandfire::WeaponType::Dummy;
    CardLook look;
    static inline LookSource lookSource;
};

}  // namespace Kelvarin::LevelSystem
