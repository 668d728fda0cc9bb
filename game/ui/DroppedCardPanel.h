#pragma once
// One weapon card on the completion page: the weapon's name, picture and rarity, and a progress bar of the
// cards owned towards the cards that unlock it (the price of its upgrade's first stage). When the bar is full
// an equip button replaces it; equipping selects the weapon.
//
// The panel is pooled by the completion page: it reaches its parts by plain pointer (they are children of
// its own object) and its tweens are owned by them, so a panel handed out again starts clean.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"
#include "engine/time/TimerService.h"
#include "game/character/WeaponType.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Kelvarin {

// What a card shows of its weapon.
struct DroppedCardInfo {
    std::string weaponName;  // also its text key
    std::string icon;
    std::string rarityName;  // also its text key
    Engine::Color rarityMainColor = Engine::Color::White();
    Engine::Color rarityTextColor = Engine::Color::White();
    int cardsAmount = 0;    // owned, the card of this level included
    int cardsToUnlock = 0;  // price of the weapon upgrade's stage 1
};

class DroppedCardPanel final : public Engine::Behaviour {
public:
    static constexpr const char* CARDS_TEXT = "{0}/{1}";
    static constexpr float BarStartScale = 0.8f;
    static constexpr float BarPopSeconds = 0.15f;
    static constexpr float FillSeconds = 0.4f;
    static constexpr float FillDelaySeconds = 0.1f;
    static constexpr float EquipDelaySeconds = 0.5f;
    static constexpr const char* ButtonSound = "button";

    // Object paths below the card's root.
    struct Paths {
        static constexpr const char* Title = "Title";
        static constexpr const char* WeaponPreview = "Preview";
        static constexpr const char* WeaponBackground = "Background";
        static constexpr const char* Rarity = "Rarity";
        static constexpr const char* NewRibbon = "NewRibbon";
        static constexpr const char* ProgressPanel = "Progress";
        static constexpr const char* ProgressFillbar = "Progress/Fillbar";
        static constexpr const char* ProgressFill = "Progress/Fillbar/Fill";
        static constexpr const char* ProgressText = "Progress/Fillbar/Text";
        static constexpr const char* EquipButton = "Progress/EquipButton";
        static constexpr const char* Equiped = "Progress/Equiped";
    };

    // What the card needs from the weapon roster; the completion page hands these over.
    struct Sources {
        // Empty, or none for the type: the weapons controller is asked.
        std::function<std::optional<DroppedCardInfo>(Strandfire::WeaponType)> GetCardInfo;
        // Empty: the weapons controller selects it.
        std::function<void(Strandfire::WeaponType)> SelectWeapon;
    };

    // Finds the parts below this object; the missing ones are appended to `missing`.
    void Bind(std::vector<std::string>& missing);
    void SetSources(Sources cardSources) { sources = std::move(cardSources); }

    // Fills the card for `type`; a weapon the roster does not know leaves the card blank (logged).
    void Initialise(Strandfire::WeaponType type);
    // The progress bar fills towards the unlock; a full bar turns into the equip button.
    void StartProgress();
    void Equip();

    // What the weapons controller knows of `type`; none for a weapon it does not know.
    [[nodiscard]] static std::optional<DroppedCardInfo> ReadFromWeaponsController(Strandfire::WeaponType type);

    [[nodiscard]] Strandfire::WeaponType WeaponType() const { return weaponType; }
    [[nodiscard]] int CurrentCardsAmount() const { return currentCardsAmount; }
    [[nodiscard]] Engine::CanvasGroup* GetCanvasGroup() const { return canvasGroup; }
    [[nodiscard]] Engine::Text* TitleText() const { return titleText; }
    [[nodiscard]] Engine::Text* RarityText() const { return rarityText; }
    [[nodiscard]] Engine::Image* WeaponPreviewImage() const { return weaponPreviewImage; }
    [[nodiscard]] Engine::Image* WeaponBackgroundImage() const { return weaponBackgroundImage; }
    [[nodiscard]] Engine::Image* ProgressFillbarImage() const { return progressFillbarImage; }
    [[nodiscard]] Engine::Text* ProgressFillbarText() const { return progressFillbarText; }
    [[nodiscard]] Engine::GameObject* ProgressFillbarObject() const { return progressFillbarObject; }
    [[nodiscard]] Engine::GameObject* ProgressEquipButtonObject() const { return progressEquipButtonObject; }
    [[nodiscard]] Engine::Button* EquipButton() const { return equipButton; }
    [[nodiscard]] Engine::GameObject* ProgressEquipedObject() const { return progressEquipedObject; }
    [[nodiscard]] Engine::GameObject* NewRibbonObject() const { return newRibbonObject; }

protected:
    void OnDestroy() override;

private:
    void StopProgress();

    Engine::Text* titleText = nullptr;
    Engine::Image* weaponPreviewImage = nullptr;
    Engine::Image* weaponBackgroundImage = nullptr;
    Engine::Text* rarityText = nullptr;
    Engine::GameObject* newRibbonObject = nullptr;
    Engine::GameObject* progressPanelObject = nullptr;
    Engine::GameObject* progressFillbarObject = nullptr;
    Engine::Image* progressFillbarImage = nullptr;
    Engine::Text* progressFillbarText = nullptr;
    Engine::GameObject* progressEquipButtonObject = nullptr;
    Engine::Button* equipButton = nullptr;
    Engine::GameObject* progressEquipedObject = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    Strandfire::WeaponType weaponType = Strandfire::WeaponType::Dummy;
    int cardsToUnlock = 0;
    int currentCardsAmount = 0;

    Sources sources;
    Engine::TweenCase barScale;
    Engine::TweenCase barFill;
    Engine::TimerHandle equipTimer;
    Engine::Subscription equipSubscription;
};

}  // namespace Kelvarin
