/*
 * Builds the characters page from a JSON layout, fills it with a panel for each roster character,
 * and keeps the panels in step with the controller's selection and upgrade events. Bind stores the
 * templates and the look, so it must run before Initialise, which hands the look to the panels.
 * When the page opens, panels of newly unlocked characters enter a static queue, and a chain of
 * callbacks plays their animations while a flag marks the controls as blocked. Stage stars are
 * lent to the panels from a pool that the page keeps.
 */
#include "game/ui/UICharactersPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharactersController.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/ui/PageLayout.h"

#include <fmt/format.h>

namespace Kelvarin {
namespace {

// Horizontal space between neighbouring stars, added to the star's own width in TakeStar.
constexpr float StarGap = 6.0f;

void ApplyLabels(Engine::GameObject& root, const nlohmann::json& description, std::vector<std::string>& missing,
                 std::vector<std::string>& errors) {
    PageLayout::LocalizeLabels(root, description, missing, errors);
}

}  // namespace

UICharactersPanel* UICharactersPanel::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<UICharactersPanel>(
        description, parent, LogPrefix, [&](UICharactersPanel& built, Engine::GameObject& root) { built.Bind(root, description); });
}

UICharactersPanel* UICharactersPanel::Load(const std::string& filePath, Engine::Transform* parent) {
    return PageLayout::Load<UICharactersPanel>(filePath, parent, LogPrefix);
}

// The queue is static, so its entries outlive the page that queued them until this clears it.
void UICharactersPanel::Reset() {
    pendingAnimations.clear();
    CharacterPanelUI::Reset();
}

// Problems are gathered in two lists and logged together at the end, so binding carries on with
// whatever was found. The description has to be a JSON object, because value() throws on other
// types.
void UICharactersPanel::Bind(Engine::GameObject& root, const nlohmann::json& description) {
    std::vector<std::string> missing;
    std::vector<std::string> errors;
    BindCore(root, description, missing, errors);
    if (description.contains("stageStar") && description["stageStar"].is_object()) {
        // Wrapped under the key "star" because TakeStar asks BuildLayout for that key. Without
        // this the template stays null, and TakeStar returns null once the pool has nothing to
        // offer.
        stageStarTemplate = nlohmann::json{{"star", description["stageStar"]}};
    } else {
        errors.emplace_back("$.stageStar: missing; the panels show no stage stars");
    }
    look = UpgradePanelLook::Read(description.value("look", nlohmann::json()), errors);
    ApplyLabels(root, description, missing, errors);
    for (const std::string& path : missing) Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    for (const std::string& error : errors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);
}

void UICharactersPanel::Initialise() {
    using Strandfire::CharactersController;
    InitialiseCore();
    charactersDatabase = CharactersController::GetDatabase();
    // Returning here also skips the subscriptions, so without a roster the page has no panels and
    // reacts to no events.
    if (charactersDatabase == nullptr) {
        Engine::Log::ErrorF("{}: No character roster; the page shows no characters", LogPrefix);
        return;
    }
    std::vector<std::string> missing;
    std::vector<Strandfire::Character>& characters = charactersDatabase->Characters();
    for (size_t i = 0; i < characters.size(); ++i) {
        Engine::GameObject* object = BuildPanelObject(static_cast<int>(i), LogPrefix);
        if (object == nullptr) continue;
        CharacterPanelUI& panel = object->AddComponent<CharacterPanelUI>();
        panel.Initialise(characters[i], *this, look, missing);
        itemPanels.emplace_back(&panel);
    }
    // Every panel is built from one template: report each missing part once.
    std::sort(missing.begin(), missing.end());
    // std::unique drops only neighbouring repeats, which is why the list is sorted first: b, a, b
    // becomes a, b, b and ends as a, b.
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    for (const std::string& path : missing) Engine::Log::ErrorF("{}: The panel template has no usable object at \"{}\"", LogPrefix, path);
    SizeContent(static_cast<int>(itemPanels.size()));
    // The subscription below only comes afterwards, so a selection that already exists is applied
    // to its panel by hand.
    if (const Strandfire::Character* selected = CharactersController::SelectedCharacter()) {
        if (CharacterPanelUI* panel = GetPanel(selected->Type())) panel->Select();
    }

    // The handlers capture this, so the subscriptions are kept in a member and dropped in
    // OnDestroy.
    subscriptions.push_back(CharactersController::OnCharacterSelectedEvent.Subscribe(
        [this](Strandfire::CharacterType type, Strandfire::Character&) {
            if (CharacterPanelUI* panel = GetPanel(type)) panel->Select();
        }));
    subscriptions.push_back(CharactersController::OnCharacterUpgradedEvent.Subscribe(
        [this](Strandfire::CharacterType type, Strandfire::Character&) {
            // A panel still waiting to announce its character is left alone, as in OnShowing;
            // OnPanelsOpened queues it for its opening animation instead.
            if (CharacterPanelUI* panel = GetPanel(type); panel != nullptr && !panel->IsNewCharacterOpened()) panel->Redraw();
        }));
}

void UICharactersPanel::OnDestroy() {
    subscriptions.clear();
    UIUpgradesPageCore::OnDestroy();
}

// The index counts in roster order. With no character selected, the first one stands in.
int UICharactersPanel::SelectedItemIndex() const {
    const Strandfire::Character* selected = Strandfire::CharactersController::SelectedCharacter();
    return selected != nullptr ? Strandfire::CharactersController::GetCharacterIndex(selected->Type()) : 0;
}

bool UICharactersPanel::IsAnyActionAvailable() const {
    for (const Engine::Ref<CharacterPanelUI>& ref : itemPanels) {
        const CharacterPanelUI* panel = ref.Get();
        if (panel != nullptr && (panel->IsNewCharacterOpened() || panel->IsNextUpgradeCanBePurchased())) return true;
    }
    return false;
}

// Prefers a returned star and builds a new one only when the pool has no live star left. The
// result is active and already placed in its row.
Engine::GameObject* UICharactersPanel::TakeStar(Engine::Transform& parent, int index) {
    Engine::GameObject* star = nullptr;
    // Pool entries are references that turn null once their star is destroyed, so dead ones are
    // popped until a live star or the end is reached.
    while (!stageStarPool.empty() && star == nullptr) {
        star = stageStarPool.back().Get();
        stageStarPool.pop_back();
    }
    if (star == nullptr) {
        if (stageStarTemplate.is_null()) return nullptr;
        star = PageLayout::BuildLayout(stageStarTemplate, "star", &parent, LogPrefix);
        if (star == nullptr) return nullptr;
    }
    star->GetTransform().SetParent(&parent, false);
    Engine::RectTransform& rect = Engine::RectTransform::Ensure(*star);
    // Only x is set; y stays as the star has it. With a star 20 wide, indices 0, 1 and 2 land at
    // 0, 26 and 52.
    rect.SetAnchoredPosition({static_cast<float>(index) * (rect.SizeDelta().x + StarGap), rect.AnchoredPosition().y});
    star->SetActive(true);
    return star;
}

// The star is hidden and moved below the page, so it no longer hangs on the panel that gave it
// back.
void UICharactersPanel::ReturnStar(Engine::GameObject& star) {
    star.SetActive(false);
    star.GetTransform().SetParent(&GetTransform(), false);
    stageStarPool.emplace_back(&star);
}

void UICharactersPanel::OnShowing() {
    for (const Engine::Ref<CharacterPanelUI>& ref : itemPanels) {
        if (CharacterPanelUI* panel = ref.Get(); panel != nullptr && !panel->IsNewCharacterOpened()) panel->Redraw();
    }
    if (const Strandfire::Character* selected = Strandfire::CharactersController::SelectedCharacter()) {
        if (CharacterPanelUI* panel = GetPanel(selected->Type())) panel->Select();
    }
}

// Queues the panels with a new character and starts the chain unless one is already running. A
// running chain picks up the added entries by itself, since it reads the queue until it is empty.
void UICharactersPanel::OnPanelsOpened() {
    bool queued = false;
    for (const Engine::Ref<CharacterPanelUI>& ref : itemPanels) {
        CharacterPanelUI* panel = ref.Get();
        if (panel == nullptr || !panel->IsNewCharacterOpened()) continue;
        pendingAnimations.push_back(ref);
        queued = true;
    }
    if (!queued || isAnimationPlaying) return;
    // The announcements follow once the panels have grown in; the buttons wait for them.
    isAnimationPlaying = true;
    // The flag is set before this wait, so the controls already count as blocked while the panels
    // are still growing.
    GetRuntime().Tweens().DelayedCall(PanelDelaySeconds + PanelScaleSeconds, [this] { PlayNextAnimation(); },
                                      Engine::TimeBase::Game, this);
}

// Plays one panel and passes itself as the completion callback, so each finished animation starts
// the next. The entry is popped before playing, otherwise the callback would meet the same panel
// again.
void UICharactersPanel::PlayNextAnimation() {
    while (!pendingAnimations.empty()) {
        CharacterPanelUI* panel = pendingAnimations.front().Get();
        pendingAnimations.pop_front();
        // State may have changed since queueing: the panel can be gone, or its character no longer
        // new. This also drops a second entry for a panel that has been announced meanwhile.
        if (panel == nullptr || !panel->IsNewCharacterOpened()) continue;
        isAnimationPlaying = true;
        animationPanel = panel;
        panel->PlayOpeningAnimation([this] { PlayNextAnimation(); });
        return;
    }
    // Reached only with an empty queue, which unblocks the controls.
    isAnimationPlaying = false;
    animationPanel = {};
}

}  // namespace Kelvarin
