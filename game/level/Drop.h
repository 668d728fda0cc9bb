#pragma once
// Drop: the service that turns drops into pickups, class-wide. Enemies and chests call DropItem
// for each piece they let fall; the pickup kinds registered here hand out the objects (currency
// pieces from the wallet's pools, designer kinds such as heals and cards from their own pools),
// and the fall animations of the game settings say how each piece flies.
//
// The game settings initialise it (GameSettings::Initialise); the weapon progression registers
// the card kind afterwards (RegisterCardDrop). Reset() (through LevelController::Reset: a new game
// scene, every test) forgets every kind and animation. Main thread only.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/EaseCurve.h"
#include "game/level/DropData.h"
#include "game/level/DropableItemSettings.h"
#include "game/level/IDropItem.h"
#include "game/level/LevelEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Kelvarin::LevelSystem {

class BaseDropBehaviour;
class IDropableItem;

class Drop final {
public:
    // Spawn jitter and landing distance, as fractions of the animation's radius.
    static constexpr float SpawnJitter = 0.05f;
    static constexpr float MinLandingRadius = 0.9f;
    static constexpr float MaxLandingRadius = 1.2f;
    // Pieces land this far above their target height.
    static constexpr float LandingLift = 0.1f;
    // A landing point off the walkable floor (inside a wall or an obstacle the throw crossed)
    // moves to the nearest walkable point within this distance, so the character can reach it.
    static constexpr float LandingSearchRadius = 4.0f;
    // Sounds of collecting.
    static constexpr const char* CoinPickSound = "coinPick";
    static constexpr const char* HealPickSound = "heal";
    static constexpr const char* CardPickSound = "cardPick";

    // One fall animation with its curves shared by every piece thrown with it.
    struct Animation {
        DropFallingStyle fallStyle = DropFallingStyle::Default;
        std::shared_ptr<const Engine::EaseCurve> fallAnimationCurve;
        std::shared_ptr<const Engine::EaseCurve> fallYAnimationCurve;
        float fallTime = 0.5f;
        float offsetY = 0.0f;
        float radius = 1.0f;
    };

    Drop() = delete;

    // Takes the settings' animations, registers each custom kind in order, then the currency kind
    // over the wallet's currencies. Replaces an earlier initialisation.
    static void Initialise(const DropableItemSettings& dropSettings);
    // Appends the kind and initialises it.
    static void RegisterDropItem(std::unique_ptr<IDropItem> item);
    // The weapon-card kind made from `cardTemplate` (the weapon progression's card template).
    static void RegisterCardDrop(const std::string& cardTemplate);
    // The first kind registered for the type; null when none is.
    [[nodiscard]] static IDropItem* GetDropItem(DropableItemType type);
    // The first animation of the style; null when none has it.
    [[nodiscard]] static const Animation* GetAnimation(DropFallingStyle style);

    // Throws a pickup of `dropData` from `spawnPosition`: placed a little off it, `offsetY` up,
    // with Euler angles `rotationDegrees`, then flying to a random point 0.9 to 1.2 radii away on
    // the spawn height. Null (nothing made) when no kind has an object for it; logged when its
    // kind or animation is missing, or the object carries no pickup behaviour.
    static Engine::GameObject* DropItem(const DropData& dropData, Engine::Vector3 spawnPosition,
                                        Engine::Vector3 rotationDegrees, DropFallingStyle fallingStyle,
                                        float availableToPickDelay, float autoPickDelay, bool rewarded);

    // What collecting a pickup does: coins go to the level controller (rewarded ones straight
    // into the wallet), other currencies into the wallet, heals to the character through the level
    // hooks; cards are only shown (the level reward grants them).
    static void CollectItem(IDropableItem& item);

    // Positions of the pickups lying in the room that the character could take now (not collected,
    // not a heal while its health is full): the autopilot walks to them. Clears `out` first.
    static void GetActivePickupPositions(std::vector<Engine::Vector3>& out);
    // Takes every pickup of every kind back (the custom pools).
    static void UnloadAll();
    [[nodiscard]] static int DropItemsCount() { return static_cast<int>(dropItems.size()); }
    static void Reset();

private:
    static inline std::vector<std::unique_ptr<IDropItem>> dropItems;
    static inline std::vector<Animation> dropAnimations;
    static inline std::vector<Engine::Ref<BaseDropBehaviour>> thrown;
};

}  // namespace Kelvarin::LevelSystem
