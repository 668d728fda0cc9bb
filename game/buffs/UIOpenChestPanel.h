#pragma once
// The buff choice: a pop-up page with three options (UIChestReward), the character's maximum
// health and the gun's minimum damage, a fixed note that every outcome brings 3 s of invincibility,
// and a close button. The game stands still while it is open: the time scale goes to 0 once the
// pop-up has grown in (0.3 s) and back to 1 as soon as it starts to hide.
//
// The page only shows and reports: what a click or the close button does is the handlers'
// business (onClickReward, onClose), installed by whoever shows the choice and kept until
// replaced. A second ShowInit while the page shows is ignored, so the first options stay.
//
// The notice that a rewarded advertisement failed (RequestErrorTip) lives beside the page, not on
// it: the page closes in the same moment the notice appears, and the notice must stay readable
// for its 3 s over the game.
//
// The layout (data/UI/Pages/OpenChest.json) names its objects as the Paths below; a missing object
// is logged once when the page is built and the feature it carries does nothing. The page is
// registered with the page controller like every page; shows and hides go through it.
#include "engine/core/Object.h"
#include "engine/time/TimerService.h"
#include "game/buffs/ChestReward.h"
#include "game/buffs/UIChestReward.h"
#include "game/ui/UIPage.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {
class PopAnimation;
}

namespace Kelvarin::Buffer {

class UIOpenChestPanel final : public UIPage {
public:
    static constexpr int OptionsCount = 3;
    static constexpr float BannerAgainSeconds = 0.2f;
    // The pop-up grows in over this long; then the game stops.
    static constexpr float TimeStopSeconds = 0.3f;
    static constexpr float ErrorTipSeconds = 3.0f;
    // What the fixed note announces (the grant itself is the handlers').
    static constexpr int InvincibleNoteSeconds = 3;

    struct Paths {
        static constexpr const char* Background = "Dim/Background";
        static constexpr const char* Window = "Window";
        static constexpr const char* CloseButton = "Window/CloseButton";
        static constexpr const char* HpText = "Window/Stats/Hp/Value";
        static constexpr const char* AtkText = "Window/Stats/Atk/Value";
        static constexpr const char* InvincibleText = "Window/InvincibleNote";
        // Option i is "Window/Options/Option<i>"; its parts below it.
        static constexpr const char* OptionsRoot = "Window/Options/Option";
        static constexpr const char* OptionDescribes = "Describes";
        static constexpr const char* OptionIcon = "Icon";
        static constexpr const char* OptionAdIcon = "AdIcon";
        // The error notice's own tree ("errorTip" in the description), built beside the page.
        static constexpr const char* RequestErrorTipKey = "errorTip";
        static constexpr const char* RequestErrorTipLabelsKey = "errorTipLabels";
    };

    // Builds the page from a description under `parent` (the page controller's object):
    // "layout", "errorTip" (the notice, built under `parent` after the page) with "errorTipLabels"
    // (paths below the notice -> text key), "rewardIcons"
    // ([{"name": "WuDi", "sprite": "circle", "color": "#FFD54A"}], names of BufferType members;
    // other names are ignored), "labels" (object path -> text key). Errors are logged with
    // "[UI Open Chest]: "; null when nothing was built. The caller registers the page.
    static UIOpenChestPanel* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIOpenChestPanel* Load(const std::string& filePath, Engine::Transform* parent);

    // --- UIPage
    // The canvas off; the close button runs the close handler, then hides the page.
    void Initialise() override;
    void PlayShowAnimation() override;
    // Clears ChestStatus, takes the options' clicks away, sets the time scale back to 1 and
    // dismisses the pop-up; the page reports itself closed once it has shrunk away.
    void PlayHideAnimation() override;
    bool OnBackPressed() override;

    // Shows the three options (more are ignored, missing ones leave their widgets as they were),
    // the health and damage read-outs (non-zero arguments replace the character's numbers), hides
    // the banner for 0.2 s and pops the page up. Ignored while the page shows.
    void ShowInit(const std::vector<ChestReward>& chestRewards, int maxHealth, int firstValue);
    // Hides the page through the page controller (at once without one).
    void Hide();
    void SetHpText(const std::string& text);
    void SetAtkText(const std::string& text);
    // The failed-ad notice, for 3 s of game time.
    void ShowRequestErrorTip();

    // The choice and close handlers; both stay installed until replaced. Empty: a click does
    // nothing, the close button only hides.
    std::function<void(const ChestReward&)> onClickReward;
    std::function<void()> onClose;

    // True from ShowInit until the page starts to hide.
    [[nodiscard]] bool ChestStatus() const { return chestStatus; }
    [[nodiscard]] Engine::GameObject* RequestErrorTip() const { return requestErrorTip.Get(); }
    [[nodiscard]] Engine::Button* CloseChestPanel() const { return closeChestPanel.Get(); }
    [[nodiscard]] UIChestReward* Option(int index) const;
    [[nodiscard]] Engine::Text* HpText() const { return hpText.Get(); }
    [[nodiscard]] Engine::Text* AtkText() const { return atkText.Get(); }
    [[nodiscard]] Engine::Text* InvincibleText() const { return invincibleText.Get(); }
    [[nodiscard]] const RewardIconDict& RewardIcons() const { return rewardIconDict; }

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    void BindRequestErrorTip(const nlohmann::json& description, Engine::Transform* parent);
    void OnCloseClicked();

    Engine::Ref<Engine::Button> closeChestPanel;
    std::array<Engine::Ref<UIChestReward>, OptionsCount> options;
    Engine::Ref<Engine::Text> atkText;
    Engine::Ref<Engine::Text> hpText;
    Engine::Ref<PopAnimation> popAnimation;
    Engine::Ref<Engine::GameObject> requestErrorTip;
    Engine::Ref<Engine::Text> invincibleText;
    RewardIconDict rewardIconDict{};
    bool chestStatus = false;

    Engine::TimerHandle bannerTimer;
    Engine::TimerHandle timeStopTimer;
    Engine::TimerHandle errorTipTimer;
    Engine::Subscription closeSubscription;
};

}  // namespace Kelvarin::Buffer
