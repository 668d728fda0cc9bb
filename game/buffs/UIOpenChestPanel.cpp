/*
 * Builds the buff choice page from a JSON layout, fills it for one offer and stops game time while
 * the player decides. Create binds the page's objects first and then builds the error notice
 * beside it. ShowInit fills the widgets and hands over to the page controller, or calls
 * PlayShowAnimation itself without one; Hide does the same with PlayHideAnimation. ShowInit sets
 * chestStatus and PlayHideAnimation clears it, and in between a further ShowInit changes no
 * option. The three timers are kept as handles so that OnDestroy can cancel them.
 */
#include "game/buffs/UIOpenChestPanel.h"

#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"
#include "game/ads/AdManager.h"
#include "game/buffs/BufferData.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/persistence/CurrenciesHelper.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIGamepadButton.h"
#include "game/ui/PopAnimation.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Kelvarin::Buffer {
namespace {

using PageLayout::FindComponent;
using PageLayout::FindObject;
using PageLayout::SetActive;

constexpr const char* LogPrefix = "[UI Open Chest]";

Game::AD::AdManager& Ads() { return Game::AD::AdManager::Instance(); }

using Game::Language::Localized;

// Compares with the enum's member names exactly, case included; nullopt makes Bind skip the icon
// without logging an error.
std::optional<BufferType> BufferTypeNamed(std::string_view name) {
    for (const auto& entry : Engine::EnumNames<BufferType>::Entries) {
        if (entry.Name == name) return entry.Value;
    }
    return std::nullopt;
}

}  // namespace

UIOpenChestPanel* UIOpenChestPanel::Create(const nlohmann::json& description, Engine::Transform* parent) {
    UIOpenChestPanel* page = PageLayout::CreatePage<UIOpenChestPanel>(
        description, parent, LogPrefix, [&](auto& built, Engine::GameObject& root) { built.Bind(root, description); });
    if (page != nullptr) page->BindRequestErrorTip(description, parent);
    return page;
}

UIOpenChestPanel* UIOpenChestPanel::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UIOpenChestPanel>(filePath, parent, LogPrefix);
}

// Gathers missing paths and bad entries in two lists and logs them at the end, so one faulty
// object does not keep the others from being bound.
void UIOpenChestPanel::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    closeChestPanel = FindComponent<Engine::Button>(root, Paths::CloseButton, missing);
    if (Engine::Button* close = closeChestPanel.Get()) {
        // The close button and the options carry the same tag, so showing and hiding the page
        // switch them for the gamepad together.
        close->GetGameObject().AddComponent<UIGamepadButton>().Configure(*close, UIGamepadButtonTag::BuffChoice);
    }
    hpText = FindComponent<Engine::Text>(root, Paths::HpText, missing);
    atkText = FindComponent<Engine::Text>(root, Paths::AtkText, missing);
    invincibleText = FindComponent<Engine::Text>(root, Paths::InvincibleText, missing);

    for (int i = 0; i < OptionsCount; ++i) {
        // The index is appended to the root path: i = 2 looks for "Window/Options/Option2". An
        // option that is not found leaves its slot empty, and ShowInit passes over it.
        Engine::GameObject* object = FindObject(root, fmt::format("{}{}", Paths::OptionsRoot, i), missing);
        if (object == nullptr) continue;
        UIChestReward::Parts parts;
        parts.describes = FindComponent<Engine::Text>(*object, Paths::OptionDescribes, missing);
        parts.icon = FindComponent<Engine::Image>(*object, Paths::OptionIcon, missing);
        parts.adIcon = FindObject(*object, Paths::OptionAdIcon, missing);
        // The button sits on the option object itself, not on a child, so there is no path to look
        // up and its absence is noted by hand.
        parts.getMore = object->GetComponent<Engine::Button>();
        if (parts.getMore == nullptr) missing.push_back(fmt::format("{}{} (its button)", Paths::OptionsRoot, i));
        UIChestReward& option = object->AddComponent<UIChestReward>();
        option.Bind(parts);
        if (parts.getMore != nullptr) parts.getMore->GetGameObject().AddComponent<UIGamepadButton>().Configure(*parts.getMore, UIGamepadButtonTag::BuffChoice);
        options[static_cast<size_t>(i)] = &option;
    }

    auto* background = FindComponent<Engine::Image>(root, Paths::Background, missing);
    auto* window = FindComponent<Engine::RectTransform>(root, Paths::Window, missing);
    PopAnimation& pop = root.AddComponent<PopAnimation>();
    pop.Bg = background;
    pop.PopupContainer = window;
    popAnimation = &pop;

    // Sprites named after a buff type become that type's icon; others are the designer's spares.
    if (description.contains("rewardIcons")) {
        const nlohmann::json& icons = description["rewardIcons"];
        if (!icons.is_array()) errors.emplace_back("$.rewardIcons: not a list of icons");
        // The array test is repeated in the condition because the JSON library throws when a
        // number indexes something that is not an array.
        for (size_t i = 0; icons.is_array() && i < icons.size(); ++i) {
            const nlohmann::json& entry = icons[i];
            // The object test must come first, as value() throws on other types. An absent name
            // yields a null value, which fails is_string and is reported like a name of the wrong
            // type.
            if (!entry.is_object() || !entry.value("name", nlohmann::json()).is_string()) {
                errors.push_back(fmt::format("$.rewardIcons[{}]: expected {{\"name\", \"sprite\", \"color\"}}", i));
                continue;
            }
            const std::optional<BufferType> type = BufferTypeNamed(entry["name"].get<std::string>());
            if (!type) continue;
            RewardIcon icon;
            icon.sprite = entry.value("sprite", std::string());
            if (entry.contains("color") && !Engine::UiJson::ReadColor(entry["color"], icon.color))
                errors.push_back(fmt::format("$.rewardIcons[{}].color: not a colour", i));
            // Reached after a bad colour too, so the icon keeps its sprite. Two entries with the
            // same name: the later one wins.
            rewardIconDict[static_cast<size_t>(*type)] = icon;
        }
    }

    PageLayout::LocalizeLabels(root, description, missing, errors);
    // Every outcome of the choice brings the same invincibility.
    if (Engine::Text* note = invincibleText.Get())
        note->text = fmt::format("{}s {}", InvincibleNoteSeconds, Localized(Game::Language::LangKeys::Invincible));

    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    for (const std::string& error : errors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);
}

void UIOpenChestPanel::BindRequestErrorTip(const nlohmann::json& description, Engine::Transform* parent) {
    Engine::GameObject* tip = PageLayout::BuildLayout(description, Paths::RequestErrorTipKey, parent, LogPrefix);
    if (tip == nullptr) return;  // logged by the layout builder
    // A named copy, because items() only refers to the object it walks and must not outlive it.
    // Without the key the object is empty and the loop does nothing.
    const nlohmann::json labels = description.value(Paths::RequestErrorTipLabelsKey, nlohmann::json::object());
    for (const auto& [path, key] : labels.items()) {
        Engine::Transform* found = tip->GetTransform().Find(path);
        auto* label = found != nullptr ? found->GetGameObject().GetComponent<Engine::Text>() : nullptr;
        if (label == nullptr || !key.is_string()) {
            Engine::Log::ErrorF("{}: $.{}.{}: no text to put a text key on", LogPrefix, Paths::RequestErrorTipLabelsKey, path);
            continue;
        }
        // An empty label holds its raw key until Localize deals with it; a label with text from
        // the layout keeps that text until then.
        if (label->text.empty()) label->text = key.get<std::string>();
        PageLayout::Localize(*label, key.get<std::string>());
    }
    tip->SetActive(false);
    requestErrorTip = tip;
}

// Null both for an index outside 0 .. 2 and for an option the layout lacked.
UIChestReward* UIOpenChestPanel::Option(int index) const {
    if (index < 0 || index >= OptionsCount) return nullptr;
    return options[static_cast<size_t>(index)].Get();
}

void UIOpenChestPanel::Initialise() {
    DisableCanvas();
    if (Engine::Button* button = closeChestPanel.Get())
        closeSubscription = button->onClick.Subscribe([this] { OnCloseClicked(); });
}

// The time-stop callback captures this and so must not outlive the page.
void UIOpenChestPanel::OnDestroy() {
    closeSubscription.Reset();
    Engine::TimerService& timers = GetRuntime().Timers();
    timers.Cancel(bannerTimer);
    timers.Cancel(timeStopTimer);
    timers.Cancel(errorTipTimer);
}

void UIOpenChestPanel::OnCloseClicked() {
    // The handler first: it grants and reports while the page is still the one showing.
    if (onClose) onClose();
    Hide();
}

void UIOpenChestPanel::ShowInit(const std::vector<ChestReward>& chestRewards, int maxHealth, int firstValue) {
    // Stands before the guard, so even a call that is otherwise ignored puts the notice away.
    SetActive(requestErrorTip.Get(), false);
    if (chestStatus) return;
    chestStatus = true;

    Ads().HiddenBanner();
    Engine::TimerService& timers = GetRuntime().Timers();
    // Restarts the wait when the page is reopened quickly: shown at 0 s, hidden, and shown again
    // at 0.1 s, the banner returns at 0.3 s and not at 0.2 s.
    timers.Cancel(bannerTimer);
    // Runs on game time, so the delay has to stay below TimeStopSeconds; a longer one would stand
    // still with the game until the page hides.
    bannerTimer = timers.After(BannerAgainSeconds, Engine::TimeBase::Game, [] { Ads().ShowBanner(); }, this);

    // Ends at the shorter of the two counts. With two rewards, option 2 keeps its old text and has
    // no click subscription, since the last hide removed it.
    for (int i = 0; i < OptionsCount && i < static_cast<int>(chestRewards.size()); ++i) {
        UIChestReward* option = options[static_cast<size_t>(i)].Get();
        if (option == nullptr) continue;
        option->Init(chestRewards[static_cast<size_t>(i)], rewardIconDict);
        // Whatever handler is installed when the click comes.
        option->onClickReward = [this](const ChestReward& chosen) {
            if (onClickReward) onClickReward(chosen);
        };
    }

    EnableCanvas();

    // An argument of 0 means "take the character's number": a maximum health of 250.7 shows as
    // 250, while maxHealth = 300 shows 300. With no character or gun the number falls back to 0.
    const Strandfire::CharacterBehaviour* character = Strandfire::CharacterBehaviour::Instance();
    int health = character != nullptr ? static_cast<int>(character->MaxHealth()) : 0;
    const Strandfire::BaseGunBehavior* gun = character != nullptr ? character->Gun() : nullptr;
    int damage = gun != nullptr ? gun->Damage().firstValue : 0;
    if (maxHealth != 0) health = maxHealth;
    if (firstValue != 0) damage = firstValue;
    SetHpText(" " + CurrenciesHelper::Format(health));
    SetAtkText(" " + CurrenciesHelper::Format(damage));

    if (UIController* pages = Controller()) {
        pages->ShowPage<UIOpenChestPanel>();
    } else {
        PlayShowAnimation();
    }
}

void UIOpenChestPanel::PlayShowAnimation() {
    EnableCanvas();
    UIGamepadButton::EnableTag(UIGamepadButtonTag::BuffChoice);
    if (PopAnimation* pop = popAnimation.Get()) pop->ShowPopup();
    Engine::TimerService& timers = GetRuntime().Timers();
    // A repeated show starts the 0.3 s again. Without the cancel the older timer's handle would be
    // overwritten, and PlayHideAnimation could no longer stop it.
    timers.Cancel(timeStopTimer);
    // The pop-up has grown in by then; the game waits for the player's choice.
    timeStopTimer = timers.After(
        TimeStopSeconds, Engine::TimeBase::Game,
        [this] {
            // The timer has fired, so its handle is dropped.
            timeStopTimer = {};
            GetRuntime().SetTimeScale(0.0f);
        },
        this);
    // Opening is reported while the pop-up is still growing; closing waits until it has shrunk.
    ReportPageOpened();
}

void UIOpenChestPanel::Hide() {
    if (UIController* pages = Controller()) {
        pages->HidePage<UIOpenChestPanel>();
    } else {
        PlayHideAnimation();
    }
}

bool UIOpenChestPanel::OnBackPressed() {
    // Back declines the offer, as the close button does.
    Engine::Button* close = closeChestPanel.Get();
    // Click leads to OnCloseClicked, so onClose still runs before the page hides. The result is
    // false when the button is missing or inactive, otherwise it is what Click returns.
    return close != nullptr && close->GetGameObject().ActiveInHierarchy() && close->Click();
}

void UIOpenChestPanel::PlayHideAnimation() {
    UIGamepadButton::DisableTag(UIGamepadButtonTag::BuffChoice);
    chestStatus = false;
    // Clicks are taken away before the shrinking starts, so a second press on an option during it
    // cannot choose another reward.
    for (const Engine::Ref<UIChestReward>& option : options) {
        if (UIChestReward* widget = option.Get()) widget->EmptyListener();
    }
    // A choice made before the pop-up finished growing must not stop the game afterwards.
    GetRuntime().Timers().Cancel(timeStopTimer);
    timeStopTimer = {};
    GetRuntime().SetTimeScale(1.0f);

    // The dismissal may finish after the page is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Engine::Ref<UIOpenChestPanel> page = this;
    auto closed = [page] {
        if (UIOpenChestPanel* self = page.Get()) {
            self->DisableCanvas();
            self->ReportPageClosed();
        }
    };
    if (PopAnimation* pop = popAnimation.Get()) {
        pop->DismissPopup(closed);
    } else {
        closed();
    }
}

void UIOpenChestPanel::SetHpText(const std::string& text) {
    if (Engine::Text* label = hpText.Get()) label->text = text;
}

void UIOpenChestPanel::SetAtkText(const std::string& text) {
    if (Engine::Text* label = atkText.Get()) label->text = text;
}

void UIOpenChestPanel::ShowRequestErrorTip() {
    // The timer handle is handed over so that OnDestroy can cancel a notice still counting down.
    PageLayout::ShowForSeconds(requestErrorTip.Get(), ErrorTipSeconds, errorTipTimer, *this);
}

}  // namespace Kelvarin::Buffer
