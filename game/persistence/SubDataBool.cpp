/*
 * Reads and writes a bool through the shared store. A stored 2 reads false even when the default
 * is true, since the default only stands in for an absent key.
 */
#include "game/persistence/SubDataBool.h"

namespace Game::GameData {

bool SubDataBool::Value() const {
    const int fallback = defaultValue ? 1 : 0;
    const Engine::Preferences* store = Store();
    return (store != nullptr ? store->GetInt(Name(), fallback) : fallback) == 1;
}

void SubDataBool::SetValue(bool value) {
    Engine::Preferences* store = Store();
    if (store == nullptr) return;
    store->SetInt(Name(), value ? 1 : 0);
    onChange.Raise(value);
}

}  // namespace Game::GameData
