#pragma once
// The player's own settings (vibration, sound volume, music volume, language), kept in the preferences store under
// "settings_" + the key's name. The settings and their defaults are designer data; at start-up
// every key already stored replaces its default, and every set is stored at once.
//
// Stored as: bool -> text "True"/"False", int -> preference integer, float -> preference float,
// long, double, date-time and text -> text. A get or set with another type than the setting's
// is our bug: logged "Incorrect settings type", the get gives T{} and the set is ignored.
#include "engine/storage/Preferences.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Kelvarin {

class PrefsSettings final {
public:
    // Language: the text table code the player picked, empty while they never did.
    enum class Key { Vibration = 0, Volume = 1, Music = 2, Language = 3 };
    using DateTime = std::chrono::system_clock::time_point;
    using Value = std::variant<bool, int, float, std::int64_t, double, DateTime, std::string>;

    struct Setting {
        Key key;
        Value defaultValue;  // its alternative is the setting's type
    };

    explicit PrefsSettings(std::vector<Setting> settingsData);

    // Binds the store (which must outlive this): every setting goes back to its default, then every
    // stored key replaces it (a second store starts from the defaults, not from the first one).
    void Init(Engine::Preferences& store);

    template <typename T>
    [[nodiscard]] T Get(Key key) const {
        const Entry* entry = Find(key);
        if (entry == nullptr || !std::holds_alternative<T>(entry->value)) {
            ReportIncorrectType();
            return T{};
        }
        return std::get<T>(entry->value);
    }
    template <typename T>
    void Set(Key key, T value) {
        Entry* entry = Find(key);
        if (entry == nullptr || !std::holds_alternative<T>(entry->value)) {
            ReportIncorrectType();
            return;
        }
        entry->value = std::move(value);
        Store(*entry);
    }

    [[nodiscard]] static const char* NameOf(Key key);
    // "settings_" + the key's name, e.g. settings_Volume.
    [[nodiscard]] static std::string PrefsKeyOf(Key key);

private:
    struct Entry {
        Key key;
        Value defaultValue;
        Value value;
    };
    [[nodiscard]] Entry* Find(Key key);
    [[nodiscard]] const Entry* Find(Key key) const;
    void Store(const Entry& entry);
    void Read(Entry& entry);
    static void ReportIncorrectType();

    std::vector<Entry> entries;
    Engine::Preferences* store = nullptr;
};

}  // namespace Kelvarin
