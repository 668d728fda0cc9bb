// content_check: loads and validates every piece of designer content, printing each error with
// its file, JSON path and what was expected. Exit code 0 when all is well, 1 otherwise.
//
// Beyond what the game checks when it starts, it builds every room and walks its slots, chests,
// exit and spawn on the room's navigation mesh (RoomNavigationCheck.h): too slow for every
// start-up. Room errors name the tools/level_maps picture of the room. It also checks the text
// tables of every language (TextTableCheck.h): the game itself starts on a broken table and shows
// English instead, so only here does one fail.
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/level/RoomNavigationCheck.h"
#include "game/localization/TextTableCheck.h"
#include "game/startup/GameContent.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h"))) {
        std::fprintf(stderr, "usage: content_check [DATA_DIR]\n");
        return 2;
    }
    Engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path root = argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(STRANDFIRE_DATA_DIR);
    Engine::Runtime runtime;
    Engine::ContentLibrary content(root);
    Kelvarin::GameContentReport report = Kelvarin::LoadGameContent(content);
    // The rooms are built from whatever content did load, so a broken file elsewhere does not
    // hide a room that cannot be walked.
    if (report.settings != nullptr) {
        content.MakeCurrent();
        for (const Engine::ContentError& e : Kelvarin::LevelSystem::CheckRoomNavigation(*report.settings)) {
            report.errors.push_back(e.Message());
        }
    }
    for (const Engine::ContentError& e : Game::Language::CheckTextTables(content, report.checked)) {
        report.errors.push_back(e.Message());
    }
    for (const std::string& file : report.checked) std::printf("checked %s\n", file.c_str());
    for (const std::string& error : report.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
    std::printf("content_check: %zu error(s) in %s\n", report.errors.size(), root.string().c_str());
    return report.Ok() ? 0 : 1;
}
