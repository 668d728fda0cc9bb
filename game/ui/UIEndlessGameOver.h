#pragma once
// The result of an endless run: survival time, best time, coins collected and the wave reached, with the
// button home. The texts arrive ready-made (InitEndlessGameOver); the page pops up over a dimmed background
// (PopAnimation) and its canvas is on only while it is shown.
//
// The layout (data/UI/Pages/EndlessGameOver.json) names its objects as the Paths below; what the page calls
// outside the UI goes through Links().
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/UIEndlessGameOverLinks.h"
#include "game/ui/UIPage.h"

#include <nlohmann/json_fwd.hpp>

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

class UIEndlessGameOver final : public UIPage {
public:
    static constexpr const char* ButtonSound = "button";

    struct Paths {
        static constexpr const char* Background = "Background";
        static constexpr const char* Window = "Window";
        static constexpr const char* CurrentTimer = "Window/CurrentTime/Value";
        static constexpr const char* BestTimer = "Window/BestTime/Value";
        static constexpr const char* CurrentGetCoin = "Window/Coins/Value";
        static constexpr const char* CurrentLevel = "Window/Level";
        static constexpr const char* BackHome = "Window/HomeButton";
    };

    // Builds the page from a description under `parent`: "layout", "labels" (object path -> text key).
    // Errors are logged with "[UI Endless Game Over]: "; null when nothing was built. The caller registers
    // the page with the page controller.
    static UIEndlessGameOver* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UIEndlessGameOver* Load(const std::string& filePath, Engine::Transform* parent);

    [[nodiscard]] static UIEndlessGameOverLinks& Links() { return links; }
    static void SetLinks(UIEndlessGameOverLinks pageLinks) { links = std::move(pageLinks); }
    static void Reset() { links = UIEndlessGameOverLinks(); }

    // --- UIPage
    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    bool OnBackPressed() override;

    // All four are ready-made texts: times "05:07", the coins collected, the wave number.
    void InitEndlessGameOver(const std::string& currentTimer, const std::string& bestTimer,
                             const std::string& currentGetCoin, const std::string& currentLevel);
    // Home button: the HUD's exit, then this page hides.
    void OnBackHomeClicked();

    [[nodiscard]] Engine::Button* BackHome() const { return backHome.Get(); }
    [[nodiscard]] Engine::Text* CurrentTimer() const { return currentTimer.Get(); }
    [[nodiscard]] Engine::Text* BestTimer() const { return bestTimer.Get(); }
    [[nodiscard]] Engine::Text* CurrentGetCoin() const { return currentGetCoin.Get(); }
    [[nodiscard]] Engine::Text* CurrentLevel() const { return currentLevel.Get(); }
    [[nodiscard]] PopAnimation* GetPopAnimation() const { return popAnimation.Get(); }

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);

    Engine::Ref<Engine::Text> currentTimer;
    Engine::Ref<Engine::Text> bestTimer;
    Engine::Ref<Engine::Text> currentGetCoin;
    Engine::Ref<Engine::Text> currentLevel;
    Engine::Ref<PopAnimation> popAnimation;
    Engine::Ref<Engine::Button> backHome;
    std::vector<Engine::Subscription> subscriptions;

    static inline UIEndlessGameOverLinks links;
};

}  // namespace Kelvarin
