#pragma once
// A particle burst the game plays by name, resolved to the burst's id on first use so a hot path
// never looks the name up again. An unknown name is logged once by the particle system and plays
// nothing.
#include "engine/math/Math.h"

#include <string_view>

namespace Engine {
class Runtime;
}

namespace Kelvarin::Strandfire {

class NamedParticle final {
public:
    constexpr explicit NamedParticle(std::string_view burstName) : name(burstName) {}

    void Play(Engine::Runtime& runtime, Engine::Vector3 position, float scale = 1.0f,
              Engine::Quaternion rotation = Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    [[nodiscard]] std::string_view Name() const { return name; }

private:
    std::string_view name;
    int id = -1;
};

}  // namespace Kelvarin::Strandfire
