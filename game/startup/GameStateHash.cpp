/*
 * Feeds a fixed sequence of facts about the run, byte by byte, into one 64-bit running hash. The
 * Add overloads widen each value to 64 bits first, so the result depends on both the values and
 * the order of the calls; reordering, adding or dropping one changes every later hash.
 */
#include "game/startup/GameStateHash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/ActiveRoom.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSave.h"
#include "game/persistence/CurrenciesController.h"

#include <bit>

namespace Kelvarin {
namespace {

class Fnv1a final {
public:
    // Takes the low byte first by shifting, so the result does not depend on the machine's byte
    // order.
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    // Sign-extends, so -1 goes in as eight 0xff bytes.
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    void Add(bool value) { Add(static_cast<std::uint64_t>(value ? 1 : 0)); }
    [[nodiscard]] std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t GameStateHash() {
    using LevelSystem::LevelController;
    Fnv1a hash;
    if (const Engine::GameObject* player = LevelController::PlayerObject()) {
        const Engine::Vector3 p = player->GetTransform().Position();
        hash.Add(true);
        hash.Add(p.x);
        hash.Add(p.y);
        hash.Add(p.z);
    } else {
        // Marks the missing player, so that state differs from a player standing at the origin.
        hash.Add(false);
    }
    hash.Add(CurrenciesController::Get(LevelSystem::CurrencyType::Coin));
    if (const LevelSystem::LevelSave* save = LevelController::GetLevelSave()) {
        hash.Add(save->WorldIndex);
        hash.Add(save->LevelIndex);
    }
    hash.Add(LevelController::CurrentRoomIndex());
    hash.Add(LevelController::IsGameplayActive());
    hash.Add(LevelController::IsWuJinLevel());
    hash.Add(LevelController::WuJinRound());
    hash.Add(static_cast<int>(LevelSystem::ActiveRoom::GetAliveEnemies().size()));
    return hash.Value();
}

}  // namespace Kelvarin
