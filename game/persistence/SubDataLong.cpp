/*
 * Keeps a 64-bit value as text in the shared store and parses it on each read. The default goes
 * through the same text path, so an absent key needs no case of its own.
 */
#include "game/persistence/SubDataLong.h"

#include "engine/core/Log.h"

#include <charconv>
#include <string>

namespace Game::GameData {

std::int64_t SubDataLong::Value() const {
    const Engine::Preferences* store = Store();
    const std::string text = store != nullptr ? store->GetString(Name(), std::to_string(defaultValue))
                                              : std::to_string(defaultValue);
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12x" stops early, while an empty text or one beyond 64
    // bits sets error.
    if (error != std::errc() || stop != end) {
        Engine::Log::ErrorF("[Game Data]: '{}' holds '{}', which is not a decimal number; reading {}", Name(), text,
                            defaultValue);
        return defaultValue;
    }
    return value;
}

void SubDataLong::SetValue(std::int64_t value) {
    Engine::Preferences* store = Store();
    if (store == nullptr) return;
    store->SetString(Name(), std::to_string(value));
    onChange.Raise(value);
}

}  // namespace Game::GameData
