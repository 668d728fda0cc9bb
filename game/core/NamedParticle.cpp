/*
 * Plays a burst through a cached id and falls back to playing by name when the name has no id.
 */
#include "game/core/NamedParticle.h"

#include "game/core/ParticlesController.h"

namespace Kelvarin {

int NamedParticle::Play(Engine::Runtime& runtime, Engine::Vector3 position, float scale, Engine::Quaternion rotation) {
    if (name.empty()) return 0;
    const std::uint32_t current = ParticlesController::Generation();
    // A miss leaves id at -1, so an unknown name is looked up again on every play.
    if (id < 0 || generation != current) {
        id = ParticlesController::GetHash(runtime, name);
        generation = current;
    }
    if (id >= 0) return ParticlesController::PlayParticle(runtime, id, position, scale, rotation);
    // Logs the unknown name once.
    return ParticlesController::PlayParticle(runtime, std::string_view(name), position, scale, rotation);
}

}  // namespace Kelvarin
