#pragma once
// Per-level hooks told about the level's life cycle (the first-level tutorial is one). Designer
// data names them by kind: "specialBehaviours": ["AutoGenerateEnemySpecialBehaviour"] or
// [{"type": "SomeKind", ...fields the kind reads}]. Kinds register a maker once at start-up;
// an unknown kind is a content error.
#include "engine/content/JsonReader.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvarin::LevelSystem {

class LevelSpecialBehaviour {
public:
    virtual ~LevelSpecialBehaviour() = default;
    virtual void OnLevelInitialised() = 0;
    virtual void OnLevelLoaded() = 0;
    virtual void OnLevelUnloaded() = 0;
    virtual void OnLevelStarted() = 0;
    virtual void OnLevelFailed() = 0;
    virtual void OnLevelCompleted() = 0;
    virtual void OnRoomEntered() = 0;
    virtual void OnRoomLeaved() = 0;

    // Makes a kind from its JSON object (the "type" key is already read; the maker reads the
    // rest and the reader reports keys it did not ask for).
    using Maker = std::function<std::unique_ptr<LevelSpecialBehaviour>(const Engine::JsonReader& fields)>;
    // Registering a kind twice replaces the maker (tests register their own probes).
    static void RegisterKind(std::string kind, Maker maker);
    [[nodiscard]] static bool HasKind(std::string_view kind);
    [[nodiscard]] static std::vector<std::string> Kinds();
    // Null (and an error at `reader`) for an unknown kind; `kind` receives the name read.
    [[nodiscard]] static std::unique_ptr<LevelSpecialBehaviour> Create(const Engine::JsonReader& reader, std::string& kind);
};

// Both do nothing at any point of the life cycle.
class AutoGenerateBufferSpecialBehaviour final : public LevelSpecialBehaviour {
public:
    void OnLevelInitialised() override {}
    void OnLevelLoaded() override {}
    void OnLevelUnloaded() override {}
    void OnLevelStarted() override {}
    void OnLevelFailed() override {}
    void OnLevelCompleted() override {}
    void OnRoomEntered() override {}
    void OnRoomLeaved() override {}
};

class AutoGenerateEnemySpecialBehaviour final : public LevelSpecialBehaviour {
public:
    void OnLevelInitialised() override {}
    void OnLevelLoaded() override {}
    void OnLevelUnloaded() override {}
    void OnLevelStarted() override {}
    void OnLevelFailed() override {}
    void OnLevelCompleted() override {}
    void OnRoomEntered() override {}
    void OnRoomLeaved() override {}
};

}  // namespace Kelvarin::LevelSystem
