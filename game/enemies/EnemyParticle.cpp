/*
 * Plays a named burst through the runtime's particle system and keeps the id once found. While the
 * lookup fails, id stays -1, so each Play tries again and passes the name on instead.
 */
#include "game/enemies/EnemyParticle.h"

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

namespace Kelvarin::Strandfire {

void EnemyParticle::Play(Engine::Runtime& runtime, Engine::Vector3 position, float scale, Engine::Quaternion rotation) {
    if (name.empty()) return;
    Engine::ParticleSystem& particles = Engine::RenderWorld::Of(runtime).Particles();
    if (id < 0) id = particles.Library().IdOf(name);
    if (id >= 0) {
        particles.Play(id, position, scale, rotation);
    } else {
        particles.Play(name, position, scale, rotation);
    }
}

}  // namespace Kelvarin::Strandfire
