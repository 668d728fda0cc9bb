// Feeds arbitrary bytes to the UI layout builder as one layout tree, then lays it out and hit
// tests it the way a page is used.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json tree = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (tree.is_discarded()) return 0;
    Engine::Runtime runtime;
    Engine::UiSystem& ui = Engine::UiSystem::Of(runtime);
    (void)Engine::EventSystem::Of(runtime);
    const Engine::UiLayoutResult built = Engine::UiLayout::Build(tree, nullptr);
    if (built.root == nullptr) return 0;
    runtime.RunFrames(2);
    (void)ui.Raycast(Engine::Vector2(100.0f, 100.0f));
    runtime.Destroy(*built.root);
    return 0;
}
