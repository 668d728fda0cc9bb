/*
 * Drives an overlay with a coin counter and a power read-out, shown and hidden by switching its
 * own canvas. Bind finds the parts in the built layout and sets up the read-out. Initialise must
 * come after it, because it fills `canvas` and `indicator`, without which ShowOverlay and
 * HideOverlay do nothing. From then on a currency callback keeps the coin text current until
 * OnDestroy.
 */
#include "game/ui/OverlayUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"
#include "game/persistence/CurrenciesHelper.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIGeneralPowerIndicator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Kelvarin {
namespace {

constexpr const char* LogPrefix = "[Overlay]";

// Writes into `sprite` and `color` only what the description supplies, so the caller's values act
// as defaults. Problems go to `errors` instead of stopping the build.
void ReadIcon(const nlohmann::json& description, const char* name, std::string& sprite, Engine::Color& color,
              std::vector<std::string>& errors) {
    const nlohmann::json icons = description.value("powerIcons", nlohmann::json::object());
    // `contains` is false for anything but an object, so a "powerIcons" of the wrong type is
    // reported as missing too.
    if (!icons.contains(name) || !icons[name].is_object()) {
        errors.push_back(fmt::format("$.powerIcons.{}: missing; the icon keeps its default look", name));
        return;
    }
    const nlohmann::json& icon = icons[name];
    sprite = icon.value("sprite", sprite);
    if (icon.contains("color") && !Engine::UiJson::ReadColor(icon["color"], color))
        errors.push_back(fmt::format("$.powerIcons.{}.color: not a colour", name));
}

}  // namespace

OverlayUI* OverlayUI::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<OverlayUI>(description, parent, LogPrefix,
                                             [&](OverlayUI& built, Engine::GameObject& root) { built.Bind(root, description); });
}

OverlayUI* OverlayUI::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<OverlayUI>(filePath, parent, LogPrefix);
}

// Only lets go of the references; the overlay object and its coin subscription remain until
// OnDestroy.
void OverlayUI::Reset() {
    instance = {};
    canvas = {};
    indicator = {};
    UIGeneralPowerIndicator::Reset();
}

// A missing part does not stop the binding: its path is collected, the rest is still bound, and
// all problems are logged together at the end. Without the power object there is no read-out, and
// ShowOverlay then only switches the canvas.
void OverlayUI::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    using PageLayout::FindComponent;
    using PageLayout::FindObject;
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    coinsUI = FindComponent<Engine::Text>(root, Paths::CoinsText, missing);
    if (Engine::GameObject* power = FindObject(root, Paths::Power, missing)) {
        UIGeneralPowerIndicator::Parts parts;
        parts.hptext = FindComponent<Engine::Text>(root, Paths::HpText, missing);
        parts.atktext = FindComponent<Engine::Text>(root, Paths::AtkText, missing);
        parts.arrowImage = FindObject(root, Paths::Arrow, missing);
        parts.PowerIcon = FindComponent<Engine::Image>(root, Paths::PowerIcon, missing);
        parts.canvasGroup = power->GetComponent<Engine::CanvasGroup>();
        // The read-out needs a canvas group, so a layout without one is not an error.
        if (parts.canvasGroup == nullptr) parts.canvasGroup = &power->AddComponent<Engine::CanvasGroup>();
        ReadIcon(description, "hp", parts.hp, parts.hpColor, errors);
        ReadIcon(description, "atk", parts.atk, parts.atkColor, errors);
        UIGeneralPowerIndicator& readOut = power->AddComponent<UIGeneralPowerIndicator>();
        readOut.Bind(parts);
        uiGeneralPowerIndicator = &readOut;
    }
    // The overlay bound last becomes the current one.
    instance = this;
    for (const std::string& path : missing) Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    for (const std::string& error : errors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);
}

void OverlayUI::Initialise() {
    Engine::Canvas* own = GetGameObject().GetComponent<Engine::Canvas>();
    if (own == nullptr) {
        Engine::Log::ErrorF("{}: The overlay has no canvas of its own; it is drawn with the pages", LogPrefix);
    } else {
        // Starts hidden until ShowOverlay. In the branch above `canvas` stays empty, so showing
        // and hiding cannot change what is seen.
        own->SetEnabled(false);
    }
    canvas = own;
    indicator = uiGeneralPowerIndicator;
    // Guards against a second subscription when Initialise runs again.
    if (!coinsSubscribed) {
        // The callback holds `this`, which is why OnDestroy has to unsubscribe it. It ignores
        // which currency changed and redraws the coins each time.
        coinsCallback = CurrenciesController::SubscribeGlobalCallback([this](Currency&, int) { RedrawCoins(); });
        coinsSubscribed = true;
    }
    // The callback reports changes only, so the starting amount is drawn here.
    RedrawCoins();
}

void OverlayUI::OnDestroy() {
    // An overlay destroyed before Initialise has no callback to remove.
    if (coinsSubscribed) CurrenciesController::UnsubscribeGlobalCallback(coinsCallback);
    coinsSubscribed = false;
}

void OverlayUI::RedrawCoins() {
    if (Engine::Text* text = coinsUI.Get())
        text->text = CurrenciesHelper::Format(CurrenciesController::Get(LevelSystem::CurrencyType::Coin));
}

void OverlayUI::ShowOverlay(std::string_view type) {
    if (Engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
    if (UIGeneralPowerIndicator* readOut = indicator.Get()) readOut->InitPowerIcon(type);
}

// Only the drawing stops; the object stays active and the coin text goes on being updated, so it
// is right when shown again.
void OverlayUI::HideOverlay() {
    if (Engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
}

}  // namespace Kelvarin
