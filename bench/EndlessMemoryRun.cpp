// Thirty game minutes of endless runs by the autopilot in the shipped game (a player who finished
// the first world; each run ends, reports and the next starts): resident memory after the whole
// time must stay within 10 % of its value after the first three minutes. Prints both figures,
// the runs played and the wall time; exits 1 when memory grew more.
//
//   EndlessMemoryRun [game-minutes]   (default 30)
#include "bench/ShippedGame.h"

#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/SaveController.h"
#include "game/ui/UIController.h"
#include "game/ui/UIMainMenu.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using Kelvarin::LevelSystem::LevelController;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool MenuShown() {
    auto* pages = Kelvarin::UIController::TryInstance();
    return pages != nullptr && pages->IsPageDisplayed<Kelvarin::UIMainMenu>();
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 30.0;
    if (!(minutes >= 4.0)) {
        std::fprintf(stderr, "EndlessMemoryRun: give at least 4 game minutes\n");
        return 2;
    }
    Engine::Log::SetConsoleEnabled(false);
    Bench::DataFolder folder;
    {
        Bench::ShippedGame first(folder.path, false);
        if (!first.Ok()) {
            std::fprintf(stderr, "EndlessMemoryRun: the shipped content did not load\n");
            return 2;
        }
        first.FramesUntil(MenuShown, 600);
        auto* save = Kelvarin::SaveController::GetSaveObject<Kelvarin::LevelSystem::LevelSave>("level");
        if (save == nullptr) return 2;
        save->WorldIndex = 1;
        save->LevelIndex = 0;
        save->MarkChanged();
    }

    Bench::ShippedGame game(folder.path, true, true, 11);
    int runs = 0;
    bool inRun = false;
    const auto wallStart = std::chrono::steady_clock::now();
    double atThreeMinutes = 0.0;
    const float frame = 1.0f / 60.0f;
    while (game.runtime->GetTime().time < static_cast<float>(minutes * 60.0)) {
        game.runtime->Frame(frame);
        const bool playing = LevelController::IsWuJinLevel() && LevelController::IsGameplayActive();
        if (inRun && !playing) ++runs;
        inRun = playing;
        if (atThreeMinutes == 0.0 && game.runtime->GetTime().time >= 180.0f) atThreeMinutes = ResidentMegabytes();
    }
    const double atEnd = ResidentMegabytes();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double growth = (atEnd - atThreeMinutes) / atThreeMinutes;
    std::printf("endless memory: %.1f MB after 3 game minutes, %.1f MB after %.0f (%+.1f %%), %d runs ended, %.1f s wall\n",
                atThreeMinutes, atEnd, minutes, growth * 100.0, runs, wall);
    return growth <= 0.10 ? 0 : 1;
}
