/*
 * Shows an advertisement page that cannot be closed until its countdown reaches zero. ShowAd fills
 * the card, stores the caller's callback and asks the page controller to show the page; Update
 * then lowers the remaining time, and RefreshCountdown swaps the countdown label for the close
 * button. Closing goes back through the controller to PlayHideAnimation, which runs the stored
 * callback. The callback is held for one showing and is dropped if the page is refused or
 * destroyed.
 */
#include "game/ui/UIHouseAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace Kelvarin {

namespace {

using PageLayout::FindComponent;

constexpr const char* LogPrefix = "[UI House Ad]";

}  // namespace

UIHouseAd* UIHouseAd::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<UIHouseAd>(description, parent, LogPrefix,
                                             [&](auto& page, Engine::GameObject& root) { page.Bind(root); });
}

UIHouseAd* UIHouseAd::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIHouseAd>(filePath, parent, LogPrefix);
}

void UIHouseAd::Bind(Engine::GameObject& root) {
    // Missing objects are gathered and logged together at the end. The page still works without
    // them, because each later use checks for null.
    std::vector<std::string> missing;
    picture = FindComponent<Engine::Image>(root, Paths::Picture, missing);
    titleText = FindComponent<Engine::Text>(root, Paths::Title, missing);
    subtitleText = FindComponent<Engine::Text>(root, Paths::Subtitle, missing);
    kindText = FindComponent<Engine::Text>(root, Paths::Kind, missing);
    countdownText = FindComponent<Engine::Text>(root, Paths::Countdown, missing);
    closeButton = FindComponent<Engine::Button>(root, Paths::CloseButton, missing);
    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
}

void UIHouseAd::Initialise() {
    if (Engine::Button* button = closeButton.Get()) {
        subscriptions.push_back(button->onClick.Subscribe([this] { CloseButton(); }));
    }
}

void UIHouseAd::OnDestroy() {
    subscriptions.clear();
    // The game is going away: nothing is left to resume, so the waiting ad is not answered.
    onClosed = {};
}

bool UIHouseAd::ShowAd(const HouseAdCard& card, float countdownSeconds, bool rewarded, std::function<void()> closed) {
    UIController* pages = Controller();
    // Refusing while displayed keeps the running ad's callback and countdown from being
    // overwritten.
    if (pages == nullptr || IsPageDisplayed()) return false;
    title = card.title;
    if (Engine::Text* text = titleText.Get()) text->text = card.title;
    if (Engine::Text* text = subtitleText.Get()) text->text = card.subtitle;
    if (Engine::Text* text = kindText.Get()) {
        text->text = Game::Language::Localized(rewarded ? Game::Language::LangKeys::WatchForReward
                                                        : Game::Language::LangKeys::Advertisement);
    }
    if (Engine::Image* image = picture.Get()) {
        if (!card.sprite.empty()) image->sprite = card.sprite;
        image->color = card.color;
    }
    // A negative duration becomes 0, which makes the ad closable at once.
    remainingSeconds = std::max(0.0f, countdownSeconds);
    // No real countdown value is -1, so the first refresh is sure to write the label.
    shownSecond = -1;
    onClosed = std::move(closed);
    // Done before the page is shown, so it does not appear with the button or label state of the
    // previous ad.
    RefreshCountdown();
    if (!pages->ShowPage<UIHouseAd>()) {
        // False tells the caller that no ad ran, so its callback must not be kept for a later
        // close.
        onClosed = {};
        return false;
    }
    return true;
}

void UIHouseAd::PlayShowAnimation() {
    // Over every page that is open (the ad may come over an end screen or the buff choice).
    GetTransform().SetAsLastSibling();
    ReportPageOpened();
}

void UIHouseAd::PlayHideAnimation() {
    ReportPageClosed();
    // The callback is taken out before it runs. It may start another ad, which stores a new
    // callback, and a repeated hide finds nothing left to call.
    if (std::function<void()> closed = std::exchange(onClosed, {})) closed();
}

void UIHouseAd::Update() {
    if (!IsPageDisplayed() || remainingSeconds <= 0.0f) return;
    // Stops at exactly 0: with 0.01 s left and a 0.016 s frame the result is 0, not -0.006. That
    // frame's refresh enables the button, and later frames return early.
    remainingSeconds = std::max(0.0f, remainingSeconds - Engine::Time::UnscaledDeltaTime());
    RefreshCountdown();
}

void UIHouseAd::RefreshCountdown() {
    const bool closable = CanClose();
    if (Engine::Button* button = closeButton.Get()) {
        button->SetInteractable(closable);
        button->GetGameObject().SetActive(closable);
    }
    Engine::Text* text = countdownText.Get();
    if (text == nullptr) return;
    text->GetGameObject().SetActive(!closable);
    // Rounded up, so 4.2 s left reads 5 and the label stays at 1 until the time is really over.
    const int second = static_cast<int>(std::ceil(remainingSeconds));
    if (second != shownSecond) {
        shownSecond = second;
        // The table's field is replaced, not formatted: a translated text is data, not a format string.
        std::string countdown = Game::Language::Localized(Game::Language::LangKeys::CloseIn);
        // Only the first "{0}" is replaced; a translation without it is shown as it stands.
        if (const size_t at = countdown.find("{0}"); at != std::string::npos) countdown.replace(at, 3, std::to_string(second));
        text->text = std::move(countdown);
    }
}

void UIHouseAd::CloseButton() {
    // Checked here as well as on the button, because the back key also arrives here.
    if (!CanClose()) return;
    if (UIController* pages = Controller()) {
        pages->HidePage<UIHouseAd>();
    } else {
        // Without a controller the closing step runs directly, so the waiting callback is still
        // answered.
        PlayHideAnimation();
    }
}

bool UIHouseAd::OnBackPressed() {
    CloseButton();
    return true;
}

}  // namespace Kelvarin
