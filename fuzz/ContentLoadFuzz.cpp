// Writes arbitrary bytes over one file (the first world's level JSON) of a copy of the shipped
// content and runs the game's whole content loading and checking over that copy.
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/startup/GameContent.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

std::filesystem::path root;
constexpr const char* FuzzedFile = "Levels/World_01.json";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    root = std::filesystem::temp_directory_path() / ("strandfire-fuzz-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::copy(STRANDFIRE_DATA_DIR, root, std::filesystem::copy_options::recursive);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(root / FuzzedFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::Runtime runtime;
    Engine::ContentLibrary content(root);
    content.MakeCurrent();
    (void)Kelvarin::LoadGameContent(content);
    return 0;
}
