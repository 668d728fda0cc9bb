#pragma once
// A particle burst an enemy plays by name, resolved to the burst's id on first use so a shot
// never looks the name up again. An unknown name is logged once by the particle system and plays
// nothing; an empty name plays nothing at all.
#include "engine/math/Math.h"

#include <string>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Kelvarin::Strandfire {

class EnemyParticle final {
public:
    EnemyParticle() = default;
    explicit EnemyParticle(std::string_view burstName) : name(burstName) {}

    void Play(Engine::Runtime& runtime, Engine::Vector3 position, float scale = 1.0f,
              Engine::Quaternion rotation = Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    [[nodiscard]] const std::string& Name() const { return name; }

private:
    std::string name;
    int id = -1;
};

}  // namespace Kelvarin::Strandfire
