#include "game/level/LevelComponentTypes.h"

#include "engine/content/ComponentFields.h"
#include "game/level/GateExitPointBehaviour.h"

namespace Kelvarin::LevelSystem {

void RegisterLevelComponentTypes(Engine::ComponentRegistry& registry) {
    if (!registry.Has("GateExitPointBehaviour")) {
        registry.Register<GateExitPointBehaviour>(
            "GateExitPointBehaviour", [](GateExitPointBehaviour& gate, Engine::ComponentFields& f) {
                f.OptionalRef("gates", gate.gates);
                gate.size = f.Optional<float>("size", gate.size, {0.0f, 100.0f});
                gate.openOffset = f.Optional<Engine::Vector3>("openOffset", gate.openOffset);
                gate.openSeconds = f.Optional<float>("openSeconds", gate.openSeconds, {0.0f, 10.0f});
                gate.ringColor = f.Optional<Engine::Color>("ringColor", gate.ringColor);
            });
    }
}

}  // namespace Kelvarin::LevelSystem
