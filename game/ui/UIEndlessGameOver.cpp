/*
 * Binds the result page to its layout, fills in its texts and runs its way out. Create builds the
 * objects and calls Bind; the page controller later calls Initialise, which connects the home
 * button. The back signal clicks that same button, so both ways out lead to OnBackHomeClicked,
 * which asks the controller to hide the page. The controller then calls PlayHideAnimation, and the
 * hide ends when the popup's dismissal reports the page closed.
 */
#include "game/ui/UIEndlessGameOver.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/PageLayout.h"
#include "game/ui/PopAnimation.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGamepadButton.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Kelvarin {

namespace {

using PageLayout::FindComponent;

constexpr const char* LogPrefix = "[UI Endless Game Over]";

std::string LangString(std::string_view key) {
    // Without a language manager the key itself becomes the text, so the label is not left blank.
    if (const auto* languages = Game::Language::MultiLanguageManager::TryInstance())
        return languages->GetLangString(key, key);
    return std::string(key);
}

}  // namespace

UIEndlessGameOver* UIEndlessGameOver::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<UIEndlessGameOver>(description, parent, LogPrefix,
                                       [&](auto& page, Engine::GameObject& root) { page.Bind(root, description); });
}

UIEndlessGameOver* UIEndlessGameOver::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIEndlessGameOver>(filePath, parent, LogPrefix);
}

// Lookups that fail add their path to a list and binding goes on, so one run logs all the gaps in
// a layout. The matching member stays null, which is why the other methods test each reference
// before use.
void UIEndlessGameOver::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    currentTimer = FindComponent<Engine::Text>(root, Paths::CurrentTimer, missing);
    bestTimer = FindComponent<Engine::Text>(root, Paths::BestTimer, missing);
    currentGetCoin = FindComponent<Engine::Text>(root, Paths::CurrentGetCoin, missing);
    currentLevel = FindComponent<Engine::Text>(root, Paths::CurrentLevel, missing);
    backHome = FindComponent<Engine::Button>(root, Paths::BackHome, missing);
    auto* background = FindComponent<Engine::Image>(root, Paths::Background, missing);
    auto* window = FindComponent<Engine::RectTransform>(root, Paths::Window, missing);
    // The popup animation is added here in code, so the layout supplies only the two objects it
    // works on.
    PopAnimation& pop = root.AddComponent<PopAnimation>();
    pop.Bg = background;
    pop.PopupContainer = window;
    popAnimation = &pop;

    PageLayout::LocalizeLabels(root, description, missing, errors);
    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    for (const std::string& error : errors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);

    // The game-over page before this one left its gamepad group live.
    if (Engine::Button* button = backHome.Get())
        button->GetGameObject().AddComponent<UIGamepadButton>().Configure(*button, UIGamepadButtonTag::GameOver);
}

void UIEndlessGameOver::Initialise() {
    // The callback holds a bare pointer to the page; OnDestroy clears the subscription so that it
    // cannot outlive the page.
    if (Engine::Button* button = backHome.Get())
        subscriptions.push_back(button->onClick.Subscribe([this] { OnBackHomeClicked(); }));
}

void UIEndlessGameOver::OnDestroy() { subscriptions.clear(); }

// Writes straight into the text objects, so it can be called before the page is shown. Coins "120"
// become "+120", and level "7" becomes the translated level word, a space and "7".
void UIEndlessGameOver::InitEndlessGameOver(const std::string& currentTime, const std::string& bestTime,
                                            const std::string& coins, const std::string& level) {
    if (Engine::Text* text = currentTimer.Get()) text->text = currentTime;
    if (Engine::Text* text = bestTimer.Get()) text->text = bestTime;
    if (Engine::Text* text = currentGetCoin.Get()) text->text = "+" + coins;
    if (Engine::Text* text = currentLevel.Get())
        text->text = LangString(Game::Language::LangKeys::Level) + " " + level;
}

void UIEndlessGameOver::PlayShowAnimation() {
    EnableCanvas();
    if (PopAnimation* pop = popAnimation.Get()) pop->ShowPopup();
    // Reported in the same call, without waiting for the popup: the controller has the page as
    // Shown before ShowPage returns, and the back signal works from then on.
    ReportPageOpened();
}

void UIEndlessGameOver::PlayHideAnimation() {
    // The dismissal may finish after the page is gone, so the callback keeps a reference it can
    // test instead of a bare pointer.
    Engine::Ref<UIEndlessGameOver> page = this;
    auto closed = [page] {
        if (UIEndlessGameOver* self = page.Get()) {
            self->DisableCanvas();
            self->ReportPageClosed();
        }
    };
    if (PopAnimation* pop = popAnimation.Get()) {
        pop->DismissPopup(closed);
    } else {
        // With no popup the page closes within this call; HidePage has stored its callback by
        // then, so the callback still runs.
        closed();
    }
}

void UIEndlessGameOver::OnBackHomeClicked() {
    Engine::AudioSystem::Get(GetRuntime()).Play(ButtonSound);
    // The exit link runs before the hide is requested, so its handler still finds this page
    // displayed. An unset link is skipped and the page hides all the same.
    if (links.OnPauseExitButtonClicked) links.OnPauseExitButtonClicked();
    if (UIController* pages = Controller()) pages->HidePage<UIEndlessGameOver>();
}

bool UIEndlessGameOver::OnBackPressed() {
    // Without a home button the result is false, which tells the controller that no page acted on
    // the signal.
    Engine::Button* button = backHome.Get();
    return button != nullptr && button->Click();
}

}  // namespace Kelvarin
