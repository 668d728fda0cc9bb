#pragma once
// The look of one level type in the level previews (the boss icon, for one).
#include "engine/content/JsonReader.h"
#include "engine/pool/ObjectPool.h"
#include "game/level/LevelEnums.h"
#include "game/level/TemplateRef.h"

#include <memory>

namespace Kelvarin::LevelSystem {

class LevelTypeSettings final {
public:
    LevelType levelType = LevelType::Default;
    TemplateRef previewObject;  // the level-preview icon

    LevelTypeSettings() = default;
    LevelTypeSettings(LevelTypeSettings&&) noexcept = default;
    LevelTypeSettings& operator=(LevelTypeSettings&&) noexcept = default;
    LevelTypeSettings(const LevelTypeSettings&) = delete;
    LevelTypeSettings& operator=(const LevelTypeSettings&) = delete;

    // Creates the preview pool: named after the template, initial size 0, growing, not
    // registered with the pool manager.
    void Initialise();
    [[nodiscard]] Engine::ObjectPool* PreviewPool() const { return previewPool.get(); }

private:
    std::unique_ptr<Engine::ObjectPool> previewPool;
};

// {"levelType": "Boss", "previewObject": "LevelPreview_Boss"}
void ReadJson(const Engine::JsonReader& reader, LevelTypeSettings& out);

}  // namespace Kelvarin::LevelSystem
