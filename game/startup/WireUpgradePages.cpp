/*
 * Connects the upgrade pages to the rest of the game through function links, and builds them.
 * WireUpgradePages clears the state kept at class level and then fills the links;
 * CreateUpgradePages loads the layouts and registers the two tab pages. The links capture no page,
 * controller or character. Each looks up its target when it runs, so the links can be set before
 * those objects exist.
 */
#include "game/startup/WireUpgradePages.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/TweenManager.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/WeaponsController.h"
#include "game/core/ParticlesController.h"
#include "game/ui/OverlayUI.h"
#include "game/ui/UICharactersPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGeneralPowerIndicator.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIWeaponPage.h"

namespace Kelvarin {
namespace {

constexpr const char* UpgradeParticle = "Gun Upgrade";
// The model in play swells this much and settles again, once.
constexpr float UpgradeBounceScale = 1.15f;
constexpr float UpgradeBounceSeconds = 0.12f;

// Null while there is no page controller, so callers have to check the result.
template <typename Page>
Page* FindPage() {
    UIController* pages = UIController::TryInstance();
    return pages != nullptr ? pages->GetPage<Page>() : nullptr;
}

// Both links look the page up on each call instead of holding it, so a tab can be wired before its
// page is built. A null page counts as having no action available.
template <typename Page>
TabPageLink TabOpening() {
    TabPageLink link;
    link.IsActionAvailable = [] {
        const Page* page = FindPage<Page>();
        return page != nullptr && page->IsAnyActionAvailable();
    };
    link.Open = [] {
        if (UIController* pages = UIController::TryInstance()) pages->ShowPage<Page>();
    };
    return link;
}

void PlayCharacterUpgradeEffect() {
    Strandfire::CharacterBehaviour* character = Strandfire::CharacterBehaviour::Instance();
    if (character == nullptr) return;  // between levels nobody stands in the room
    Engine::Runtime& runtime = character->GetRuntime();
    (void)ParticlesController::PlayParticle(runtime, UpgradeParticle, character->GetTransform().Position());
    // Two yoyo loops make one swell out and back: 0.12 s up to 1.15 and 0.12 s down, 0.24 s in
    // all.
    if (Engine::GameObject* model = character->Model()) {
        runtime.Tweens()
            .Scale(model->GetTransform(), UpgradeBounceScale, UpgradeBounceSeconds)
            .SetEase(Engine::Ease::Type::QuadOut)
            .SetLoops(2, Engine::LoopType::Yoyo);
    }
}

}  // namespace

void WireUpgradePages() {
    OverlayUI::Reset();
    UICharactersPanel::Reset();
    UIWeaponPage::Reset();
    // Has to come before the links are filled: run after the last assignment below, it would wipe
    // the character effect link again.
    UIUpgradesPageCore::ResetLinks();

    Strandfire::WeaponsController::Links().InitialiseWeaponPage = [] {
        UIWeaponPage::HandWeaponsController(Strandfire::WeaponsController::Instance());
    };

    MainMenuLinks& menu = UIMainMenu::Links();
    menu.InitialiseOverlay = [] {
        if (OverlayUI* overlay = OverlayUI::Instance()) {
            overlay->Initialise();
        } else {
            Engine::Log::Error("[Overlay]: The menu has no overlay to show the power read-out on");
        }
    };
    menu.ShowHealthOverlay = [] { OverlayUI::ShowOverlay(UIGeneralPowerIndicator::HealthType); };
    menu.CharacterPage = TabOpening<UICharactersPanel>();
    menu.WeaponPage = TabOpening<UIWeaponPage>();

    UIGame::Links().HidePowerOverlay = [] { OverlayUI::HideOverlay(); };
    UIUpgradesPageCore::Links().PlayCharacterUpgradeEffect = [] { PlayCharacterUpgradeEffect(); };
}

void CreateUpgradePages(UIController& pages, const Engine::ContentLibrary& content) {
    Engine::Transform* root = &pages.GetTransform();
    (void)OverlayUI::Load(content.PathOf("UI/Pages/Overlay.json").string(), root);
    // A page whose load returns null is left unregistered, and the other one is still built.
    if (UICharactersPanel* characters = UICharactersPanel::Load(content.PathOf("UI/Pages/CharactersPanel.json").string(), root)) {
        pages.RegisterPage(*characters);
    }
    if (UIWeaponPage* weapons = UIWeaponPage::Load(content.PathOf("UI/Pages/WeaponPage.json").string(), root)) {
        pages.RegisterPage(*weapons);
    }
}

}  // namespace Kelvarin
