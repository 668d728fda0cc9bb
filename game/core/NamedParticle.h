#pragma once
// A particle burst the game plays by name (see ParticlesController), resolved to the burst's id
// on its first play after each load of the looks, so a hot path never looks the name up again.
// An unknown name is logged once by the particle system and plays nothing; an empty name plays
// nothing at all.
#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Kelvarin {

class NamedParticle final {
public:
    NamedParticle() = default;
    explicit NamedParticle(std::string_view burstName) : name(burstName) {}

    // Returns the number of particles spawned.
    int Play(Engine::Runtime& runtime, Engine::Vector3 position, float scale = 1.0f,
             Engine::Quaternion rotation = Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    [[nodiscard]] const std::string& Name() const { return name; }

private:
    std::string name;
    int id = -1;
    std::uint32_t generation = 0;  // ParticlesController::Generation() when `id` was resolved
};

}  // namespace Kelvarin
