/*
 * Loads the burst looks into the particle library of the component's runtime, and forwards lookups
 * and plays to whichever runtime the caller passes. Those forwards never touch the instance, so
 * they work before Initialise; the generation counter alone ties cached ids to a load.
 */
#include "game/core/ParticlesController.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

#include <filesystem>

namespace Kelvarin {

ParticlesController::~ParticlesController() {
    // A newer controller may already have taken over, and destroying an older one must not
    // unregister it.
    if (instance == this) instance = nullptr;
}

void ParticlesController::Initialise() {
    std::string folder = particlesFolder;
    if (folder.empty()) {
        const Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
        if (content == nullptr) {
            Engine::Log::Error("[Particles Controller]: no content to load the particle looks from");
        } else {
            folder = content->PathOf("Particles").string();
        }
    }
    if (!folder.empty()) {
        if (!std::filesystem::is_directory(folder)) {
            Engine::Log::ErrorF("[Particles Controller]: the particle looks folder {} does not exist", folder);
        } else {
            // Reports each look that does not read; the others load.
            (void)Engine::RenderWorld::Of(GetRuntime()).Particles().Library().LoadDirectory(folder);
        }
    }
    // Raised even when no folder was found, and after the load, so cached ids get resolved against
    // the library's new contents.
    ++generation;
    instance = this;
}

int ParticlesController::GetHash(Engine::Runtime& runtime, std::string_view name) {
    return Engine::RenderWorld::Of(runtime).Particles().Library().IdOf(name);
}

int ParticlesController::PlayParticle(Engine::Runtime& runtime, int id, Engine::Vector3 position, float scale,
                                      Engine::Quaternion rotation) {
    return Engine::RenderWorld::Of(runtime).Particles().Play(id, position, scale, rotation);
}

int ParticlesController::PlayParticle(Engine::Runtime& runtime, std::string_view name, Engine::Vector3 position,
                                      float scale, Engine::Quaternion rotation) {
    return Engine::RenderWorld::Of(runtime).Particles().Play(name, position, scale, rotation);
}

void ParticlesController::Reset() {
    instance = nullptr;
    // Counts on instead of returning to 0: after a first load at 1, a restart would make the next
    // load 1 again and old ids would pass as current.
    ++generation;
}

}  // namespace Kelvarin
