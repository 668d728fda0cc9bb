#pragma once
// ParticlesController: the game's named particle bursts. Initialise loads the particle looks of
// the content (every *.json of its "Particles" folder) into this runtime's particle system and
// becomes the instance. Game code plays a burst through a NamedParticle, which turns the name
// into the burst's id once per load, so a hit or a muzzle flash never looks a name up again.
//
// A burst played before Initialise plays from whatever the runtime's library holds then (a unit
// test may fill it itself); ids resolved before a load are resolved again after it.
//
// The component sits on the game controller's object. Main thread only.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/core/IGameSubsystemController.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Kelvarin {

class ParticlesController final : public Engine::Component, public IGameSubsystemController {
public:
    // The folder of looks; empty: the "Particles" folder of the current content.
    std::string particlesFolder;

    ParticlesController() = default;
    ~ParticlesController() override;
    ParticlesController(const ParticlesController&) = delete;
    ParticlesController& operator=(const ParticlesController&) = delete;

    [[nodiscard]] ControllerSlot Slot() const override { return ControllerSlot::Particles; }
    // Loads the looks (a missing folder or a look that does not read is logged; the rest load)
    // and becomes the instance.
    void Initialise() override;

    // --- class-wide
    // The controller initialised last; null before Initialise.
    [[nodiscard]] static ParticlesController* Instance() { return instance; }
    // Changes with every load and every reset: an id resolved under another one is stale.
    [[nodiscard]] static std::uint32_t Generation() { return generation; }
    // The burst's id in `runtime`'s particle library; -1 when there is none of that name.
    [[nodiscard]] static int GetHash(Engine::Runtime& runtime, std::string_view name);
    // Plays the burst `id`; returns the number of particles spawned (0 for an unknown id).
    static int PlayParticle(Engine::Runtime& runtime, int id, Engine::Vector3 position, float scale = 1.0f,
                            Engine::Quaternion rotation = Engine::Math::Identity());
    // By name: an unknown name is logged once by the particle system and plays nothing.
    static int PlayParticle(Engine::Runtime& runtime, std::string_view name, Engine::Vector3 position,
                            float scale = 1.0f, Engine::Quaternion rotation = Engine::Math::Identity());
    // Forgets the instance (a new game scene, tests); ids resolved so far go stale.
    static void Reset();

private:
    static inline ParticlesController* instance = nullptr;
    static inline std::uint32_t generation = 0;
};

}  // namespace Kelvarin
