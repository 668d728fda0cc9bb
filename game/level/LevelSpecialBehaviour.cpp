/*
 * Turns the behaviour kinds named in level data into objects, through one process-wide table from
 * kind name to maker. Create reads the name, finds its maker and runs it on the same reader;
 * RegisterKind adds or replaces entries. The public functions share the table under its mutex,
 * which is not recursive, so none may call another while holding it.
 */
#include "game/level/LevelSpecialBehaviour.h"

#include "game/level/TutorialLevelSpecialBehaviour.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Kelvarin::LevelSystem {
namespace {

struct KindTable {
    std::mutex mutex;
    // The transparent std::less<> lets HasKind search by string_view without building a
    // std::string.
    std::map<std::string, LevelSpecialBehaviour::Maker, std::less<>> makers;

    KindTable() {
        makers.emplace("AutoGenerateBufferSpecialBehaviour",
                       [](const Engine::JsonReader&) { return std::make_unique<AutoGenerateBufferSpecialBehaviour>(); });
        makers.emplace("AutoGenerateEnemySpecialBehaviour",
                       [](const Engine::JsonReader&) { return std::make_unique<AutoGenerateEnemySpecialBehaviour>(); });
        makers.emplace(TutorialLevelSpecialBehaviour::Kind, &TutorialLevelSpecialBehaviour::Make);
    }
};

KindTable& Table() {
    // Built on first use, so the built-in kinds are in place before a registration can replace
    // one, even during static initialisation.
    static KindTable table;
    return table;
}

std::string KindList() {
    std::string list;
    // Kinds() takes the lock, so call this without it. Names come in map order: "B" and "A" give
    // "A, B".
    for (const std::string& kind : LevelSpecialBehaviour::Kinds()) list += (list.empty() ? "" : ", ") + kind;
    return list;
}

}  // namespace

void LevelSpecialBehaviour::RegisterKind(std::string kind, Maker maker) {
    KindTable& table = Table();
    const std::lock_guard lock(table.mutex);
    table.makers.insert_or_assign(std::move(kind), std::move(maker));
}

bool LevelSpecialBehaviour::HasKind(std::string_view kind) {
    KindTable& table = Table();
    const std::lock_guard lock(table.mutex);
    return table.makers.find(kind) != table.makers.end();
}

std::vector<std::string> LevelSpecialBehaviour::Kinds() {
    KindTable& table = Table();
    const std::lock_guard lock(table.mutex);
    std::vector<std::string> kinds;
    for (const auto& [kind, maker] : table.makers) kinds.push_back(kind);
    return kinds;
}

std::unique_ptr<LevelSpecialBehaviour> LevelSpecialBehaviour::Create(const Engine::JsonReader& reader, std::string& kind) {
    kind.clear();
    const bool isObject = reader.IsObject();
    if (reader.IsString()) {
        reader.Read(kind);
    } else if (isObject) {
        kind = reader.Required<std::string>("type");
    } else {
        reader.Fail("special behaviour kind (a name, or an object with \"type\")");
        return nullptr;
    }
    // Copied out so that the maker runs unlocked: it may use the table itself, and a replacement
    // cannot destroy it mid-call.
    Maker maker;
    {
        KindTable& table = Table();
        const std::lock_guard lock(table.mutex);
        if (const auto it = table.makers.find(kind); it != table.makers.end()) maker = it->second;
    }
    if (!maker) {
        if (isObject) reader.FailAt("type", "one of " + KindList(), "\"" + kind + "\"");
        else reader.Fail("one of " + KindList(), "\"" + kind + "\"");
        return nullptr;
    }
    std::unique_ptr<LevelSpecialBehaviour> behaviour = maker(reader);
    // Runs after the maker, whose reads decide which keys count as known; a bare name has no keys.
    if (isObject) reader.ReportUnknownKeys();
    return behaviour;
}

}  // namespace Kelvarin::LevelSystem
