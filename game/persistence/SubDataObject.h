#pragma once
// An object game-data value, stored as a preference text holding T as JSON (T's public fields
// in declaration order, through nlohmann's to_json/from_json for ordered_json).
//
// Unlike the other handles it decodes once and then serves its cached object until it is set
// again, so a text written behind its back is not seen while the cache holds an object.
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "game/persistence/SubData.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>

namespace Game::GameData {

template <typename T>
class SubDataObject final : public SubData {
public:
    explicit SubDataObject(std::string key, std::optional<T> defaultVal = std::nullopt)
        : SubData(std::move(key)), defaultValue(std::move(defaultVal)) {}

    // The object, or null when absent. Owners may change it in place and call Save(). A stored
    // text that does not decode as T is logged (once until the next set), left in the store
    // untouched, and reads as the default.
    [[nodiscard]] T* Value() {
        const Engine::Preferences* store = Store();
        const std::string text = store != nullptr ? store->GetString(Name()) : std::string();
        if (text.empty()) {
            cache = defaultValue;
            return Pointer(cache);
        }
        if (cache) return &*cache;
        try {
            cache = nlohmann::ordered_json::parse(text).template get<T>();
            return &*cache;
        } catch (const std::exception& e) {
            if (!reportedBadText) {
                reportedBadText = true;
                Engine::Log::ErrorF("[Game Data]: '{}' does not hold a valid value ({}); reading its default", Name(),
                                    e.what());
            }
            return Pointer(defaultValue);
        }
    }

    // Present: stores the JSON, caches the object, raises onChange(object). Absent: deletes the
    // key, raises onChange(default) and clears the cache.
    void SetValue(std::optional<T> value) {
        Engine::Preferences* store = Store();
        if (store == nullptr) return;
        reportedBadText = false;
        if (value) {
            store->SetString(Name(), nlohmann::ordered_json(*value).dump());
            cache = std::move(value);
            onChange.Raise(&*cache);
        } else {
            store->DeleteKey(Name());
            onChange.Raise(Pointer(defaultValue));
            cache.reset();
        }
    }

    // Stores the cached object again after in-place changes (an empty cache deletes the key).
    void Save() {
        std::optional<T> current = cache;
        SetValue(std::move(current));
    }

    // Forgets the cached object; the next get decodes the stored text again.
    void ClearCache() {
        cache.reset();
        reportedBadText = false;
    }
    [[nodiscard]] bool HasCachedObject() const { return cache.has_value(); }

    // The object a set raised, or null for absent.
    Engine::Event<const T*> onChange;

private:
    static T* Pointer(std::optional<T>& slot) { return slot ? &*slot : nullptr; }

    std::optional<T> defaultValue;
    std::optional<T> cache;
    bool reportedBadText = false;
};

}  // namespace Game::GameData
