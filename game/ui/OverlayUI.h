#pragma once
// The overlay over the upgrade pages: the coin counter and the power read-out
// (UIGeneralPowerIndicator). It has a canvas of its own, drawn over the pages: ShowOverlay turns it
// on in health ("hp") or attack mode, HideOverlay turns it off (the HUD and the end pages do).
//
// Built from data/UI/Pages/Overlay.json under the page controller's object; its parts are named as
// the Paths below, and a missing one is logged once when it is built. One per game scene; the
// class-wide canvas and indicator are the last overlay's.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/persistence/CurrenciesController.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Engine {
class Canvas;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class UIGeneralPowerIndicator;

class OverlayUI final : public Engine::Behaviour {
public:
    struct Paths {
        static constexpr const char* CoinsText = "Coins/Value";
        static constexpr const char* Power = "Power";
        static constexpr const char* PowerIcon = "Power/Icon";
        static constexpr const char* HpText = "Power/HpText";
        static constexpr const char* AtkText = "Power/AtkText";
        static constexpr const char* Arrow = "Power/Arrow";
    };

    // Builds the overlay from a description under `parent`: "layout", "powerIcons" ({"hp": {"sprite",
    // "color"}, "atk": {...}}). Errors are logged with "[Overlay]: "; null when nothing was built.
    static OverlayUI* Create(const nlohmann::json& description, Engine::Transform* parent);
    static OverlayUI* Load(const std::string& filePath, Engine::Transform* parent);

    // The overlay of the current game scene (the last one built); null when there is none.
    [[nodiscard]] static OverlayUI* Instance() { return instance.Get(); }
    [[nodiscard]] static Engine::Canvas* Canvas() { return canvas.Get(); }
    [[nodiscard]] static UIGeneralPowerIndicator* Indicator() { return indicator.Get(); }
    static void Reset();

    // Takes the overlay's canvas (off until shown) and starts the coin counter.
    void Initialise();
    // The canvas on; "hp" shows the health read-out, anything else the attack read-out.
    static void ShowOverlay(std::string_view type);
    static void HideOverlay();

    [[nodiscard]] Engine::Text* CoinsText() const { return coinsUI.Get(); }
    [[nodiscard]] UIGeneralPowerIndicator* GetIndicator() const { return uiGeneralPowerIndicator.Get(); }

protected:
    void OnDestroy() override;

private:
    void Bind(Engine::GameObject& root, const nlohmann::json& description);
    void RedrawCoins();

    Engine::Ref<Engine::Text> coinsUI;
    Engine::Ref<UIGeneralPowerIndicator> uiGeneralPowerIndicator;
    CurrenciesController::CallbackId coinsCallback = 0;
    bool coinsSubscribed = false;

    static inline Engine::Ref<OverlayUI> instance;
    static inline Engine::Ref<Engine::Canvas> canvas;
    static inline Engine::Ref<UIGeneralPowerIndicator> indicator;
};

}  // namespace Kelvarin
