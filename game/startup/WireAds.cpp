// Ads joined to the shipped game: the ad manager in the start-up scene with its integration and
// our house-ad network (or no integration with --no-ads), the pass level its thresholds read, the
// real day index the revenue events read, and the house-ad page and banner strip the network draws on.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdIntegrationData.h"
#include "game/ads/AdManager.h"
#include "game/ads/HouseAdNetwork.h"
#include "game/ads/MaxIntegration.h"
#include "game/character/CharactersController.h"
#include "game/character/CharactersDatabase.h"
#include "game/level/LevelController.h"
#include "game/level/LevelsDatabase.h"
#include "game/level/WorldData.h"
#include "game/startup/GameBootstrap.h"
#include "game/startup/Initialiser.h"
#include "game/ui/HouseBannerStrip.h"
#include "game/ui/PageLayout.h"
#include "game/ui/UIController.h"
#include "game/ui/UIHouseAd.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Kelvarin {
namespace {

constexpr const char* HouseAdLayout = "UI/Pages/HouseAd.json";
constexpr const char* IntegrationData = "Ads/AdIntegration.json";
constexpr const char* UserId = "strandfire-player";

// "World_02" reads "World 2" on a card.
std::string WorldTitle(const std::string& assetName, int index) {
    // Searching from position 0 makes rfind a plain prefix test. The number comes from the index
    // and not from the name, so "World_05" at index 1 reads "World 2". An empty name gets the same
    // numbered title, and other names are shown unchanged.
    if (assetName.rfind("World_", 0) == 0) return fmt::format("World {}", index + 1);
    return assetName.empty() ? fmt::format("World {}", index + 1) : assetName;
}

// The game's own worlds and characters, one card each, in turn.
std::vector<HouseAdCard> HouseAdCards() {
    std::vector<HouseAdCard> cards;
    if (const auto* database = LevelSystem::LevelController::GetLevelsDatabase()) {
        int index = 0;
        for (const auto& world : database->Worlds()) {
            // A null entry is skipped before the index moves on, so the numbers stay consecutive:
            // with the entries world, null, world the second card is numbered 2, not 3.
            if (world == nullptr) continue;
            HouseAdCard card;
            card.title = WorldTitle(world->Name(), index);
            card.subtitle = fmt::format("{} levels to clear. Can you reach the boss?", world->levels.size());
            card.sprite = world->previewSprite;
            card.color = Engine::Color::FromHex("#8FD3FF");
            cards.push_back(std::move(card));
            ++index;
        }
    }
    if (const auto* characters = Strandfire::CharactersController::GetDatabase()) {
        for (const Strandfire::Character& character : characters->Characters()) {
            HouseAdCard card;
            card.title = character.Name();
            card.subtitle = character.RequiredLevel() <= 1 ? std::string("Ready for the fight")
                                                           : fmt::format("Joins the squad at level {}", character.RequiredLevel());
            // The last stage supplies the picture. The check is needed because back() on an empty
            // list is undefined; a character without stages keeps the card's default sprite.
            if (!character.Stages().empty()) card.sprite = character.Stages().back().previewSprite;
            card.color = Engine::Color::FromHex("#FFE08A");
            cards.push_back(std::move(card));
        }
    }
    // The list returned is never empty. CreateAdScreens relies on this, because it takes a
    // remainder by the number of cards.
    if (cards.empty()) cards.push_back({"STRANDFIRE", "Fight your way through the rooms", "", Engine::Color::White()});
    return cards;
}

}  // namespace

// Builds the chain from the inside out: the house network, then the integration that refers to it,
// then the manager that receives the integration in its settings. Without the Ads option the
// manager is still added, with default settings, so code that asks for it finds one.
void GameBootstrap::CreateAds() {
    Engine::GameObject& object = runtime.CreateObject("AdManager");
    Game::AD::AdManagerSettings settings;
    if (options.Ads) {
        Game::AD::AdIntegrationData data = Game::AD::AdIntegrationData::Load(options.Content->PathOf(IntegrationData));
        // Replaces whatever user id the file held, and has to happen before the data is handed to
        // the integration below.
        data.integration.userId = UserId;
        settings.IsSkipAd = data.isSkipAd;
        settings.OffRew = data.offRew;
        settings.IntegrationPlatform = data.integrationPlatform;
        const auto houseSettings = Game::AD::HouseAdNetworkSettings::Load(options.DataFolder / Game::AD::HouseAdNetworkSettings::FileName);
        auto& house = object.AddComponent<Game::AD::HouseAdNetwork>(houseSettings);
        // CreateAdScreens finds the network through this reference, so it has to run after this
        // method; with the reference empty it returns without wiring anything.
        houseAds = Engine::Ref<Game::AD::HouseAdNetwork>(&house);
        // One house network component fills both roles, full-screen mediation and banners, and is
        // therefore passed twice under two interfaces.
        auto& integration = object.AddComponent<Game::AD::MaxIntegration>(
            data.integration, Engine::Ref<Game::AD::IMediationNetwork>(&house, house),
            Engine::Ref<Game::AD::IBannerNetwork>(&house, house), preferences.get());
        integration.SetRealDayIndexSource([] { return Initialiser::RealGameDayIndex(); });
        settings.MaxIntegration = Engine::Ref<Game::AD::IGameAd>(&integration, integration);
    }
    // The settings are moved from here, so every field must be filled in before this line.
    Game::AD::AdManager& ads = object.AddComponent<Game::AD::AdManager>(std::move(settings));
    // The protection levels compare with the campaign progress the level flow keeps.
    ads.SetPassLevelSource([] { return LevelSystem::LevelController::CurrentPassLevel(); });
}

void GameBootstrap::CreateAdScreens(UIController& pages, Engine::Transform* root) {
    Game::AD::HouseAdNetwork* house = houseAds.Get();
    if (house == nullptr) return;  // no ads this run: nothing draws them
    constexpr std::string_view prefix = "[UI House Ad]";
    const auto description = PageLayout::LoadDescription(options.Content->PathOf(HouseAdLayout).string(), prefix);
    // Without a description both the page and the strip stay null. The display links below are
    // still set: showing a page then answers false, and the banner calls do nothing.
    UIHouseAd* page = description ? UIHouseAd::Create(*description, root) : nullptr;
    if (page != nullptr) pages.RegisterPage(*page);
    HouseBannerStrip* strip = description ? HouseBannerStrip::Create(*description, root) : nullptr;

    Game::AD::HouseAdDisplayLinks& display = house->Display();
    // The list and the counter live on the heap because the display links outlast this function.
    // Each copy of nextCard shares them, so pages and banners draw from one common sequence.
    auto cards = std::make_shared<std::vector<HouseAdCard>>();
    auto next = std::make_shared<size_t>(0);
    // The cards are made on first use: the databases are loaded by then.
    const auto nextCard = [cards, next] {
        if (cards->empty()) *cards = HouseAdCards();
        // The counter only grows and the remainder wraps it: with 3 cards, the counts 0, 1, 2, 3
        // pick cards 0, 1, 2, 0. The lambda returns a copy of the card, not a reference into the
        // shared list.
        const HouseAdCard& card = (*cards)[*next % cards->size()];
        ++*next;
        return card;
    };
    display.ShowAdPage = [pageRef = Engine::Ref<UIHouseAd>(page), nextCard](const Game::AD::HouseAdShow& show,
                                                                             std::function<void()> onClosed) {
        UIHouseAd* adPage = pageRef.Get();
        // False tells the network that no page was shown. onClosed is not called on this path.
        if (adPage == nullptr) return false;
        const bool rewarded = show.format == Game::AD::MediationFormat::Rewarded;
        return adPage->ShowAd(nextCard(), show.countdownSeconds, rewarded, std::move(onClosed));
    };
    display.ShowBannerStrip = [stripRef = Engine::Ref<HouseBannerStrip>(strip), nextCard](bool collapsible) {
        // A card is taken only when the strip exists, and just its title is used. It still uses up
        // a turn, so the next ad page shows the following card.
        if (HouseBannerStrip* s = stripRef.Get()) s->Show(nextCard().title, collapsible);
    };
    display.HideBannerStrip = [stripRef = Engine::Ref<HouseBannerStrip>(strip)] {
        if (HouseBannerStrip* s = stripRef.Get()) s->Hide();
    };
}

}  // namespace Kelvarin
