/*
 * Reads and writes an integer through the shared store. Without a store, a set returns early and
 * onChange is not raised.
 */
#include "game/persistence/SubDataInt.h"

namespace Game::GameData {

int SubDataInt::Value() const {
    const Engine::Preferences* store = Store();
    return store != nullptr ? store->GetInt(Name(), defaultValue) : defaultValue;
}

void SubDataInt::SetValue(int value) {
    Engine::Preferences* store = Store();
    if (store == nullptr) return;
    store->SetInt(Name(), value);
    onChange.Raise(value);
}

}  // namespace Game::GameData
