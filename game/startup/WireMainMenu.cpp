/*
 * Copies the stored settings into sound and vibration, then fills the links through which the
 * wallet, experience, menu and HUD code reach each other. The experience links look the bar up at
 * each call, so they can be set before the pages exist. The level-built handler is a subscription
 * and goes to the caller's list, while the links stay in the tables they are assigned to.
 */
#include "game/startup/WireMainMenu.h"

#include "engine/audio/AudioSystem.h"
#include "game/core/FloatingCloud.h"
#include "game/core/Vibration.h"
#include "game/level/LevelController.h"
#include "game/persistence/CurrenciesController.h"
#include "game/persistence/ExperienceController.h"
#include "game/persistence/PrefsSettings.h"
#include "game/ui/ExperienceUIController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIMainMenu.h"

#include <utility>

namespace Kelvarin {
namespace {

// Null until the pages are built (the experience controller starts before them).
ExperienceUIController* ExperienceBar() {
    UIController* pages = UIController::TryInstance();
    UIMainMenu* menu = pages != nullptr ? pages->GetPage<UIMainMenu>() : nullptr;
    return menu != nullptr ? menu->GetExperienceUIController() : nullptr;
}

}  // namespace

void WireMainMenu(Engine::Runtime& runtime, PrefsSettings& settings, std::vector<Engine::Subscription>& subscriptions) {
    // What the player chose last time holds from the first sound on.
    Engine::AudioSystem& audio = Engine::AudioSystem::Get(runtime);
    audio.SetSfxVolume(settings.Get<float>(PrefsSettings::Key::Volume));
    audio.SetMusicVolume(settings.Get<float>(PrefsSettings::Key::Music));
    Vibration::SetEnabled(settings.Get<bool>(PrefsSettings::Key::Vibration));

    // Comes before the link is set, so clouds registered through the new link follow the reset.
    FloatingCloud::Reset();
    CurrenciesController::Links().RegisterFloatingCloud = [](const std::string& name, const Currency& currency) {
        FloatingCloud::CloudSettings cloud;
        cloud.radius = currency.floatingCloud.radius;
        // A special element is named by the sprite it shows; without one, the default round coin.
        if (!currency.floatingCloud.specialElementTemplate.empty()) cloud.sprite = currency.floatingCloud.specialElementTemplate;
        cloud.appearAudioClip = currency.floatingCloud.appearAudioClip;
        cloud.collectAudioClip = currency.floatingCloud.collectAudioClip;
        FloatingCloud::Register(name, std::move(cloud));
    };

    ExperienceController::Links().PlayGainAnimation = [](Engine::Vector3 from, std::function<void()> onComplete) {
        if (ExperienceUIController* bar = ExperienceBar()) {
            bar->PlayGainAnimation(from, std::move(onComplete));
        } else if (onComplete) {
            // With no bar to animate, the callback runs at once; otherwise a caller waiting for
            // the animation's end would never go on.
            onComplete();
        }
    };
    ExperienceController::Links().SetBarFill = [](float fraction) {
        // Without a bar the fraction is dropped, not kept for later, so a bar built afterwards has
        // to get its fill another way.
        if (ExperienceUIController* bar = ExperienceBar()) bar->SetBarFill(fraction);
    };

    UIMainMenu::Links().IsLevelBuilt = [] { return LevelSystem::LevelController::IsLevelLoaded(); };
    UIGame::Links().HideMenuBackground = [] { UIMainMenu::HideDotsBackground(); };
    // The dots are hidden by two routes, the HUD's link above and this event, so a level being
    // built hides them even if the HUD does not ask.
    subscriptions.push_back(LevelSystem::LevelController::OnLevelBuiltEvent.Subscribe([] { UIMainMenu::HideDotsBackground(); }));
}

}  // namespace Kelvarin
