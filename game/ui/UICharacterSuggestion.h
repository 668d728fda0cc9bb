#pragma once
// The page after a completed level that shows how close the next character is to being unlocked: its
// picture filling up and a progress bar moving from the progress before the level to the progress with the
// level's experience, and, once that reaches 1, the unlocked look with a light beam.
//
// Progressions: with a = the experience the last unlocked character needs, b = what the next one needs and
// c = the player's experience, the page shows (c - a) / (b - a) before and (c + xp - a) / (b - a) after the
// level. Progressions() gives both, and none when both characters need the same experience: then there is
// nothing to fill and the level flow shows no suggestion.
//
// The layout (data/UI/Pages/CharacterSuggestion.json) names its objects as the Paths below; what the page
// calls outside the UI goes through Links().
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/time/TweenCase.h"
#include "game/ui/UICharacterSuggestionLinks.h"
#include "game/ui/UIPage.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

namespace Strandfire {
class Character;
}

class UICharacterSuggestion final : public UIPage {
public:
    static constexpr float PanelClosedHeight = 335.0f;
    static constexpr float PanelOpenHeight = 915.0f;
    static constexpr float PanelGrowSeconds = 0.4f;
    static constexpr float FillSeconds = 0.6f;
    static constexpr float LightBeamSeconds = 0.3f;
    static constexpr const char* ButtonSound = "button";

    struct Paths {
        static constexpr const char* Panel = "Window/Panel";
        static constexpr const char* NextCharacterText = "Window/Panel/NextCharacterText";
        static constexpr const char* CharacterUnlockedText = "Window/Panel/CharacterUnlockedText";
        static constexpr const char* LightBeam = "Window/Panel/LightBeam";
        static constexpr const char* CharacterImage = "Window/Panel/Character";
        static constexpr const char* CharacterFillImage = "Window/Panel/Character/Locked";
        static constexpr const char* Fillbar = "Window/Panel/Fillbar";
        static constexpr const char* FillbarImage = "Window/Panel/Fillbar/Fill";
        static constexpr const char* PersentageText = "Window/Panel/Fillbar/Percentage";
        static constexpr const char* UnlockedText = "Window/Panel/UnlockedLabel";
        static constexpr const char* ContinueButton = "ContinueButton";
        static constexpr const char* ContinueText = "ContinueButton/ContinueText";
    };

    // The two progressions of the page (0 ... 1 between the two characters, more once passed).
    struct Progression {
        float lastProgression = 0.0f;
        float currentProgression = 0.0f;
    };
    // From a, b, c and the level's experience as above; none when b == a.
    [[nodiscard]] static std::optional<Progression> Progressions(int a, int b, int c, int xpAmount);

    // Builds the page from a description under `parent`: "layout", "labels" (object path -> text key).
    // Errors are logged with "[UI Character Suggestion]: "; null when nothing was built. The caller registers
    // the page with the page controller.
    static UICharacterSuggestion* Create(const nlohmann::json& description, Engine::Transform* parent);
    static UICharacterSuggestion* Load(const std::string& filePath, Engine::Transform* parent);

    [[nodiscard]] static UICharacterSuggestionLinks& Links() { return links; }
    static void SetLinks(UICharacterSuggestionLinks pageLinks) { links = std::move(pageLinks); }
    static void Reset() { links = UICharacterSuggestionLinks(); }

    // --- UIPage
    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    bool OnBackPressed() override;

    // Data for the next show: the progressions and the character to unlock (its last stage's pictures).
    void SetData(float lastProgression, float currentProgression, const Strandfire::Character& characterData);
    // The same with the pictures given directly (tools, tests).
    void SetData(float lastProgression, float currentProgression, std::string previewSprite, std::string lockedSprite);
    // Continue button: the page hides (button sound).
    void ContinueButton();

    // "73%": the whole percent, truncated.
    [[nodiscard]] static std::string PercentText(float progression);

    [[nodiscard]] float LastProgression() const { return lastProgression; }
    [[nodiscard]] float CurrentProgression() const { return currentProgression; }
    [[nodiscard]] Engine::Button* GetContinueButton() const { return continueButton.Get(); }
    [[nodiscard]] Engine::RectTransform* PanelRectTransform() const { return panelRectTransform.Get(); }
    [[nodiscard]] Engine::GameObject* NextCharacterText() const { return nextCharacterText.Get(); }
    [[nodiscard]] Engine::GameObject* CharacterUnlockedText() const { return characterUnlockedText.Get(); }
    [[nodiscard]] Engine::Image* CharacterImage() const { return characterImage.Get(); }
    [[nodiscard]] Engine::Image* CharacterFillImage() const { return characterFillImage.Get(); }
    [[nodiscard]] Engine::GameObject* LightBeam() const { return lightBeamImage.Get(); }
    [[nodiscard]] Engine::GameObject* FillbarObject() const { return fillbarObject.Get(); }
    [[nodiscard]] Engine::Image* FillbarImage() const { return fillbarImage.Get(); }
    [[nodiscard]] Engine::GameObject* UnlockedTextObject() const { return unlockedTextObject.Get(); }
    [[nodiscard]] Engine::GameObject* ContinueText() const { return continueText.Get(); }
    [[nodiscard]] Engine::Text* PersentageText() const { return persentageText.Get(); }

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    void KillTransitions();
    void OnPanelGrown();
    void OnFilled();

    Engine::Ref<Engine::RectTransform> panelRectTransform;
    Engine::Ref<Engine::GameObject> nextCharacterText;
    Engine::Ref<Engine::GameObject> characterUnlockedText;
    Engine::Ref<Engine::Image> characterImage;
    Engine::Ref<Engine::GameObject> fillbarObject;
    Engine::Ref<Engine::Image> characterFillImage;
    Engine::Ref<Engine::GameObject> lightBeamImage;
    Engine::Ref<Engine::Image> fillbarImage;
    Engine::Ref<Engine::GameObject> unlockedTextObject;
    Engine::Ref<Engine::GameObject> continueText;
    Engine::Ref<Engine::Text> persentageText;
    float lastProgression = 0.0f;
    float currentProgression = 0.0f;
    // The character to unlock, as its last stage's pictures.
    std::string previewSprite;
    std::string lockedSprite;
    bool hasData = false;
    Engine::Ref<Engine::Button> continueButton;

    Engine::TweenCase panelTween;
    Engine::TweenCase barTween;
    Engine::TweenCase pictureTween;
    Engine::TweenCase beamTween;
    std::vector<Engine::Subscription> subscriptions;

    static inline UICharacterSuggestionLinks links;
};

}  // namespace Kelvarin
