// Feeds arbitrary bytes to the text table reader as the English table of a content folder, then
// looks texts up the way labels do.
#include "engine/content/TextResources.h"
#include "engine/core/Log.h"
#include "game/localization/MultiLanguageManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

std::filesystem::path root;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    root = std::filesystem::temp_directory_path() / ("strandfire-fuzz-lang-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Lang" / "en");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(root / "Lang" / "en" / "content.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using Game::Language::MultiLanguageManager;
    Engine::TextResources texts(root);
    MultiLanguageManager::Configure({.Device = {}, .Texts = &texts});
    MultiLanguageManager& language = MultiLanguageManager::Instance();
    (void)language.GetLangString("Play");
    (void)language.GetLangString("", "fallback");
    MultiLanguageManager::DestroyInstance();
    return 0;
}
