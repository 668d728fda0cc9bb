/*
 * Holds the one store pointer that the value handles share, and hands it to them through Store().
 * The pointer is not owned here.
 */
#include "game/persistence/SubData.h"

#include "engine/core/Log.h"

namespace Game::GameData {
namespace {

Engine::Preferences* boundStore = nullptr;
bool reportedMissingStore = false;

}  // namespace

void SubData::BindStore(Engine::Preferences* store) {
    boundStore = store;
    // A new bind, even to null, lets a missing store be logged once more.
    reportedMissingStore = false;
}

Engine::Preferences* SubData::BoundStore() { return boundStore; }

Engine::Preferences* SubData::Store() const {
    if (boundStore == nullptr && !reportedMissingStore) {
        reportedMissingStore = true;
        Engine::Log::ErrorF("[Game Data]: No preferences store is bound; '{}' and every other game-data value read "
                            "their defaults and are not stored",
                            name);
    }
    return boundStore;
}

}  // namespace Game::GameData
