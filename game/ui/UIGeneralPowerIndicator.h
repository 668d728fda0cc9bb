#pragma once
// The squad's power read-out shown while an upgrade page is open: the maximum health or the gun's
// total damage (whichever the overlay asks for) with its icon. A purchase that raises it updates it
// with a highlight: an up arrow and a pulse of the numbers.
//
// One per game scene (the overlay's); the class-wide instance is the last one created. The object
// starts hidden (opacity 0, arrow off); Show fades it in, Hide fades it out and deactivates it.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/time/TweenCase.h"

#include <string>
#include <string_view>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Kelvarin {

class UIGeneralPowerIndicator final : public Engine::Behaviour {
public:
    static constexpr float FadeSeconds = 0.3f;
    // With a highlight the numbers change once the purchase effects have played.
    static constexpr float HighlightDelaySeconds = 0.5f;
    static constexpr float PulseScale = 1.3f;
    static constexpr float PulseUpSeconds = 0.6f;
    static constexpr float PulseDownSeconds = 0.4f;
    // The overlay type that shows the health read-out; any other shows the attack read-out.
    static constexpr std::string_view HealthType = "hp";

    struct Parts {
        Engine::Text* hptext = nullptr;
        Engine::Text* atktext = nullptr;
        Engine::GameObject* arrowImage = nullptr;
        Engine::Image* PowerIcon = nullptr;
        Engine::CanvasGroup* canvasGroup = nullptr;
        std::string hp = "circle";    // icon sprites
        std::string atk = "rounded";
        Engine::Color hpColor = Engine::Color::White();
        Engine::Color atkColor = Engine::Color::White();
    };

    // The indicator of the current game scene; null when there is none.
    [[nodiscard]] static UIGeneralPowerIndicator* Instance() { return instance.Get(); }
    static void Reset() { instance = {}; }

    // Takes its parts and becomes the class-wide instance: opacity 0, arrow hidden.
    void Bind(const Parts& parts);

    // "hp": health icon and text; anything else: attack icon and text.
    void InitPowerIcon(std::string_view type);
    // hptext = " " + formatted maximum health, atktext = " " + formatted first damage value; with
    // `highlight` after 0.5 s, with the arrow shown and both texts pulsing (the arrow hides again
    // as the pulse ends).
    void UpdateText(bool highlight);
    void Show();
    void ShowImmediately();
    void Hide();
    void Clear();

    [[nodiscard]] Engine::Text* HpText() const { return hptext.Get(); }
    [[nodiscard]] Engine::Text* AtkText() const { return atktext.Get(); }
    [[nodiscard]] Engine::GameObject* Arrow() const { return arrowImage.Get(); }
    [[nodiscard]] Engine::Image* Icon() const { return PowerIcon.Get(); }
    [[nodiscard]] Engine::CanvasGroup* Group() const { return canvasGroup.Get(); }
    [[nodiscard]] bool IsShowingHealth() const { return showingHealth; }

protected:
    void OnDestroy() override;

private:
    void WriteTexts();
    void Pulse(Engine::Text* text);

    Engine::Ref<Engine::Text> hptext;
    Engine::Ref<Engine::Text> atktext;
    Engine::Ref<Engine::GameObject> arrowImage;
    Engine::Ref<Engine::Image> PowerIcon;
    std::string hp;
    std::string atk;
    Engine::Color hpColor = Engine::Color::White();
    Engine::Color atkColor = Engine::Color::White();
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::TweenCase fadeTweenCase;
    Engine::TweenCase textTweenCase;
    bool showingHealth = true;

    static inline Engine::Ref<UIGeneralPowerIndicator> instance;
};

}  // namespace Kelvarin
