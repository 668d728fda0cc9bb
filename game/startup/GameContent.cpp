/*
 * Loads the game's content from one library and gathers the outcome in a single report: what was
 * checked, the errors found, and the loaded animators and level settings. The steps run in a fixed
 * order because later ones lean on state set by earlier ones: the layer lookup, the current
 * animator library and the component types must be in place before templates load, and levels are
 * checked against those templates. A failing step adds its messages and the next step still runs;
 * only a missing content root stops everything. Some steps also change shared state, such as the
 * active layer table, so this is more than a validation pass.
 */
#include "game/startup/GameContent.h"

#include "engine/animation/AnimationComponentTypes.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/audio/SoundRecipeParser.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerTable.h"
#include "engine/render/ParticleSystem.h"
#include "game/buffs/BuffComponentTypes.h"
#include "game/buffs/BufferData.h"
#include "game/character/CharacterComponentTypes.h"
#include "game/character/ProgressionDatabases.h"
#include "game/core/ComponentTypes.h"
#include "game/core/DatabaseFiles.h"
#include "game/core/FloatingTextSettings.h"
#include "game/core/GraphicsSettings.h"
#include "game/enemies/BossComponentTypes.h"
#include "game/enemies/EnemyComponentTypes.h"
#include "game/enemies/EnemyContent.h"
#include "game/level/LevelComponentTypes.h"
#include "game/level/LevelContent.h"
#include "game/localization/LangComponentTypes.h"
#include "game/persistence/EconomyDatabases.h"

#include <filesystem>

namespace Kelvarin {
namespace {

void CheckLayers(Engine::ContentLibrary& content, GameContentReport& report) {
    const std::string relative = "Physics/Layers.json";
    report.checked.push_back(relative);
    // Malformed JSON is reported by the content reader, with line and column.
    const auto document = content.LoadJson(relative);
    // The parsed document is used only for its errors; the layer loader below opens the same file
    // again by path. Stopping here keeps one syntax mistake from being reported twice.
    if (!document) {
        for (const Engine::ContentError& e : document.Errors()) report.errors.push_back(e.Message());
        return;
    }
    // The layer loader logs its own reason; catch it so the report carries the whole message.
    Engine::LogCapture capture;
    const auto table = Engine::LayerTable::LoadFile(content.PathOf(relative).string());
    if (table) {
        Engine::LayerTable::SetActive(*table);
        // The lookup asks for the active table on each call instead of holding a copy, so it
        // follows a later SetActive. A negative index becomes nullopt, while 0 passes through as a
        // real layer.
        content.Templates().SetLayerLookup([](std::string_view name) -> std::optional<int> {
            const int index = Engine::LayerTable::Active().IndexOf(name);
            if (index < 0) return std::nullopt;
            return index;
        });
        return;
    }
    bool reported = false;
    for (const Engine::LogLine& line : capture.Lines()) {
        if (line.level != Engine::LogLevel::Error) continue;
        report.errors.push_back(line.text);
        reported = true;
    }
    // Guarantees that a rejected table leaves at least one error, even when the loader logged
    // nothing at error level.
    if (!reported) report.errors.push_back(relative + ": not a valid layer table");
}

// Before the templates: their animators name controllers and clips, checked as they load.
void LoadAnimators(Engine::ContentLibrary& content, GameContentReport& report) {
    // Created even when there is no Animators folder, so an empty library still becomes current.
    // The report owns it, so the report has to be kept for as long as the animators are in use.
    report.animators = std::make_unique<Engine::AnimatorControllerLibrary>();
    if (std::filesystem::is_directory(content.PathOf("Animators"))) {
        report.checked.push_back("Animators/");
        for (const Engine::ContentError& e : report.animators->LoadDirectory(content.PathOf("Animators"), "Animators")) {
            report.errors.push_back(e.Message());
        }
    }
    report.animators->MakeCurrent();
}

void CheckTemplates(Engine::ContentLibrary& content, GameContentReport& report) {
    RegisterEngineComponentTypes(content.Components());
    Engine::RegisterAnimationComponentTypes(content.Components());
    LevelSystem::RegisterLevelComponentTypes(content.Components());
    Strandfire::RegisterCharacterComponentTypes(content.Components());
    Strandfire::RegisterEnemyComponentTypes(content.Components());
    Strandfire::RegisterBossComponentTypes(content.Components());
    Buffer::RegisterBuffComponentTypes(content.Components());
    Game::Language::LangComponentTypes::Register(content.Components());
    // The component types above are registered even if this returns early; without them the
    // template loader would not have the game's types to read.
    if (!std::filesystem::is_directory(content.PathOf("Templates"))) return;
    report.checked.push_back("Templates/");
    for (const Engine::ContentError& e : content.LoadTemplates("Templates")) report.errors.push_back(e.Message());
}

// The particle looks: the game plays them by name; a look that does not read is reported here.
void CheckParticles(Engine::ContentLibrary& content, GameContentReport& report) {
    if (!std::filesystem::is_directory(content.PathOf("Particles"))) return;
    report.checked.push_back("Particles/");
    Engine::LogCapture capture;
    Engine::ParticleLibrary library;
    // The library is local and dropped on return: this pass only finds errors and hands no
    // particle looks to the game.
    if (library.LoadDirectory(content.PathOf("Particles").string())) return;
    for (const Engine::LogLine& line : capture.Lines()) {
        if (line.level == Engine::LogLevel::Error) report.errors.push_back(line.text);
    }
}

// Only the errors are kept; the parsed sounds are discarded.
void CheckSounds(Engine::ContentLibrary& content, GameContentReport& report) {
    const std::string relative = "Audio/Sounds.json";
    report.checked.push_back(relative);
    const Engine::SoundBookParse parsed = Engine::SoundRecipeParser::ParseFile(content.PathOf(relative).string());
    for (const std::string& e : parsed.errors) report.errors.push_back(e);
}

void CheckLevels(Engine::ContentLibrary& content, GameContentReport& report) {
    LevelSystem::LevelContentLoad load = LevelSystem::LoadLevelContent(content);
    report.checked.insert(report.checked.end(), load.checked.begin(), load.checked.end());
    for (const Engine::ContentError& e : load.errors) report.errors.push_back(e.Message());
    // Without settings there is nothing to cross-check, and the report's settings stay unset.
    if (!load.settings) return;
    for (const Engine::ContentError& e : LevelSystem::CheckLevelContent(*load.settings, &content.Templates())) {
        report.errors.push_back(e.Message());
    }
    // Settings are handed over even when the check above found errors, so a caller must look at
    // the error list and not only at whether settings are present.
    report.settings = std::move(load.settings);
}

}  // namespace

GameContentReport LoadGameContent(Engine::ContentLibrary& content) {
    GameContentReport report;
    if (!std::filesystem::is_directory(content.Root())) {
        report.errors.push_back(content.Root().string() + ": content folder not found");
        // An early return here leaves one error, an empty checked list, and neither animators nor
        // settings.
        return report;
    }
    CheckLayers(content, report);
    LoadAnimators(content, report);
    CheckTemplates(content, report);
    CheckSounds(content, report);
    CheckParticles(content, report);
    CheckLevels(content, report);
    ProgressionDatabases::Load(content, report.errors, report.checked);
    EconomyDatabases::Load(content, report.errors, report.checked);
    FloatingTextSettings::Load(content, report.errors, report.checked);
    // Optional: without the file the game draws with the defaults.
    if (std::filesystem::exists(content.PathOf(GraphicsSettings::File))) {
        (void)DatabaseFiles::LoadFile<GraphicsSettings>(content, GraphicsSettings::File, report.errors, report.checked);
    }
    Buffer::BufferDatabase::Load(content, report.errors, report.checked);
    // Enemy templates are not all authored yet: their names are not checked against the library.
    Strandfire::EnemyContent::Load(content, report.errors, report.checked);
    return report;
}

}  // namespace Kelvarin
