#pragma once
// The characters page: one CharacterPanelUI per character of the roster, in roster order. Opened
// from the main menu's character tab (which shows the power overlay in health mode first).
//
// When the page opens, every panel whose character was unlocked since it was last drawn plays its
// opening animation, one at a time; while they play the page blocks its buttons.
//
// Built from data/UI/Pages/CharactersPanel.json: the shared page parts (UIUpgradesPageCore), "panel"
// (the panel template, its parts named as CharacterPanelUI::Paths), "stageStar" (the template of
// one stage star), "look" (UpgradePanelLook), "labels" (object path -> text key).
#include "game/character/CharacterData.h"
#include "game/ui/CharacterPanelUI.h"
#include "game/ui/UIUpgradesAbstractPage.h"
#include "game/ui/UpgradePanelLook.h"

#include <deque>
#include <string>

namespace Kelvarin {

namespace Strandfire {
class CharactersDatabase;
}

class UICharactersPanel final : public UIUpgradesAbstractPage<CharacterPanelUI, Strandfire::CharacterType> {
public:
    static constexpr const char* LogPrefix = "[Characters Page]";

    // Errors are logged with the prefix; null when nothing was built. The caller registers the page.
    static UICharactersPanel* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UICharactersPanel* Load(const std::string& filePath, Engine::Transform* parent);
    // Forgets the class-wide queue of opening animations and the selected panel (a new game scene).
    static void Reset();

    // --- UIPage
    void Initialise() override;

    // A panel shows a newly unlocked character or an affordable upgrade.
    [[nodiscard]] bool IsAnyActionAvailable() const;
    // Opening animations are playing: the panels ignore their buttons.
    [[nodiscard]] bool IsControlBlocked() const { return isAnimationPlaying; }

    // A stage star below `parent` (at position `index` in its row), from the pool; null without a star template.
    Engine::GameObject* TakeStar(Engine::Transform& parent, int index);
    void ReturnStar(Engine::GameObject& star);
    [[nodiscard]] const UpgradePanelLook& Look() const { return look; }

protected:
    void OnDestroy() override;
    [[nodiscard]] int SelectedItemIndex() const override;
    [[nodiscard]] UIGamepadButtonTag GamepadTag() const override { return UIGamepadButtonTag::Characters; }
    void OnShowing() override;
    void OnPanelsOpened() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    void PlayNextAnimation();

    nlohmann::json stageStarTemplate;
    Strandfire::CharactersDatabase* charactersDatabase = nullptr;
    std::vector<Engine::Ref<Engine::GameObject>> stageStarPool;
    bool isAnimationPlaying = false;
    Engine::Ref<CharacterPanelUI> animationPanel;  // the running opening animation's panel
    UpgradePanelLook look;
    std::vector<Engine::Subscription> subscriptions;

    static inline std::deque<Engine::Ref<CharacterPanelUI>> pendingAnimations;
};

}  // namespace Kelvarin
