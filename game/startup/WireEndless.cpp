// The endless mode joined to the shipped game: its clocks and waves in the level controller, the
// buff choice that ends each wave, the character's two deaths, the HUD clock, the result page and
// the run kept across a pause.
#include "game/buffs/BufferChoiceController.h"
#include "game/buffs/BufferManager.h"
#include "game/buffs/IWuJinRounds.h"
#include "game/character/CharacterBehaviour.h"
#include "game/level/LevelController.h"
#include "game/persistence/GameData.h"
#include "game/startup/GameBootstrap.h"
#include "game/startup/GameController.h"
#include "game/startup/Initialiser.h"
#include "game/ui/MainMenuLinks.h"
#include "game/ui/UIController.h"
#include "game/ui/UIEndlessGameOver.h"
#include "game/ui/UIMainMenu.h"

namespace Kelvarin {
namespace {

using LevelSystem::LevelController;

// What the buff choice needs of the waves, answered by the level controller.
class LevelWuJinRounds final : public Buffer::IWuJinRounds {
public:
    [[nodiscard]] bool HasWaveTimer() const override { return LevelController::HasWaveTimer(); }
    void PauseWaveTimer() override { LevelController::PauseWaveTimer(); }
    void ResumeWaveTimer() override { LevelController::ResumeWaveTimer(); }
    void StartTimer() override { LevelController::StartTimer(); }
    void AddRandomEnemy(int batches) override {
        for (int i = 0; i < batches; ++i) LevelController::AddRandomEnemy(true);
    }
};

LevelWuJinRounds& Rounds() {
    static LevelWuJinRounds rounds;
    return rounds;
}

std::vector<Buffer::PlayerBuffer> ActiveBuffers() {
    const Buffer::BufferManager* buffs = Buffer::BufferManager::Instance();
    return buffs != nullptr ? buffs->GetAllBuffer() : std::vector<Buffer::PlayerBuffer>{};
}

}  // namespace

void GameBootstrap::WireEndless() {
    LevelSystem::LevelHooks& hooks = LevelController::Hooks();
    hooks.ShowFirstFailurePage = [] { GameController::OnLevelFirstFailed(); };
    hooks.ShowEndlessResult = [](const std::string& time, const std::string& bestTime, const std::string& coins,
                                 const std::string& wave) {
        UIController* pages = UIController::TryInstance();
        UIEndlessGameOver* page = pages != nullptr ? pages->GetPage<UIEndlessGameOver>() : nullptr;
        if (page == nullptr) {
            Engine::Log::Error("[Game Bootstrap] No endless result page: the run's result is not shown");
            return;
        }
        page->InitEndlessGameOver(time, bestTime, coins, wave);
        pages->ShowPage<UIEndlessGameOver>();
    };
    Buffer::BufferChoiceController::SetWuJinRounds(&Rounds());

    Strandfire::CharacterLinks& character = Strandfire::CharacterBehaviour::Links();
    character.IsWuJinFirstDeathPending = [] { return LevelController::IsFirstDied(); };
    character.OnPlayerFirstDiedInWuJin = [] { LevelController::OnPlayerFirstDiedInWuJin(); };

    MainMenuLinks& menu = UIMainMenu::Links();
    menu.LoadWuJinLevel = [](int worldIndex, int levelIndex) { LevelController::LoadWuJinLevel(worldIndex, levelIndex); };
    menu.WuJinWave = [] { return LevelController::WuJinRound() + 1; };

    // A pause (the app sent away, the window closed) keeps the run to be resumed.
    Initialiser::SetEndlessRunSource([]() -> std::optional<LevelSystem::WuJinSaveData> {
        if (!LevelController::StoreWuJinRun(ActiveBuffers())) return std::nullopt;
        const LevelSystem::WuJinSaveData* run = Game::GameData::GameData::wuJinLevelSaveData.Value();
        return run != nullptr ? std::optional(*run) : std::nullopt;
    });
}

}  // namespace Kelvarin
