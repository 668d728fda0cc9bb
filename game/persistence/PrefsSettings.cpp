/*
 * Holds typed settings in memory and mirrors them to the preferences store, one key per setting.
 * The variant alternative of the default fixes a setting's type, and both reading and writing pick
 * their text or number form from it. Init must bind the store before changes can be stored; it
 * also loads the stored values. Each form that Store writes must stay one that Read accepts.
 */
#include "game/persistence/PrefsSettings.h"

#include "engine/core/Log.h"

#include <charconv>
#include <ctime>

namespace Kelvarin {
namespace {

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Gives the shortest text that reads back as exactly the same number, so 0.1 is stored as "0.1".
// The 40 characters are enough for any double in this form.
template <typename Number>
std::string ShortestText(Number value) {
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Succeeds only when the number takes up the whole text: "12" passes, while "12x", an empty text
// and a number too large for the type fail.
template <typename Number>
bool ParseWhole(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// UTC, e.g. 2026-11-01T13:05:09Z.
std::string FormatUtc(PrefsSettings::DateTime moment) {
    // The text form has whole seconds only, so a fraction of a second does not survive storing and
    // reading back.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc));
}

bool ParseUtc(const std::string& text, PrefsSettings::DateTime& moment) {
    std::tm utc{};
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    if (end == nullptr || *end != '\0') return false;
    // timegm takes the fields as UTC, matching gmtime_r in FormatUtc; a local-time conversion
    // would shift the moment by the zone offset. The target is written only after the whole text
    // matched.
    moment = std::chrono::system_clock::from_time_t(timegm(&utc));
    return true;
}

}  // namespace

PrefsSettings::PrefsSettings(std::vector<Setting> settingsData) {
    entries.reserve(settingsData.size());
    // Braced initialisers run left to right, so the default is copied before it is moved into the
    // current value.
    for (Setting& setting : settingsData) entries.push_back({setting.key, setting.defaultValue, std::move(setting.defaultValue)});
}

void PrefsSettings::Init(Engine::Preferences& preferences) {
    store = &preferences;
    for (Entry& entry : entries) {
        entry.value = entry.defaultValue;
        if (store->HasKey(PrefsKeyOf(entry.key))) Read(entry);
    }
}

void PrefsSettings::Read(Entry& entry) {
    const std::string key = PrefsKeyOf(entry.key);
    const std::string text = store->GetString(key);
    // Init has just set the value to its default, so the visited alternative is the setting's
    // declared type, whatever the stored text looks like.
    const bool ok = std::visit(
        Overloaded{
            [&](bool& v) {
                if (text != "True" && text != "False") return false;
                v = text == "True";
                return true;
            },
            [&](int& v) {
                // At this point v still holds the default, which is handed over as the fallback.
                v = store->GetInt(key, v);
                return true;
            },
            [&](float& v) {
                v = store->GetFloat(key, v);
                return true;
            },
            [&](std::int64_t& v) { return ParseWhole(text, v); },
            [&](double& v) { return ParseWhole(text, v); },
            [&](DateTime& v) { return ParseUtc(text, v); },
            [&](std::string& v) {
                v = text;
                return true;
            },
        },
        entry.value);
    if (!ok) Engine::Log::ErrorF("[Prefs Settings]: '{}' holds '{}', which does not fit the setting; its default stays", key, text);
}

void PrefsSettings::Store(const Entry& entry) {
    // Set has already changed the value in memory, so it holds until Init puts the default back.
    if (store == nullptr) {
        Engine::Log::ErrorF("[Prefs Settings]: '{}' changed before the settings were read; it is not stored",
                            PrefsKeyOf(entry.key));
        return;
    }
    const std::string key = PrefsKeyOf(entry.key);
    std::visit(Overloaded{
                   [&](bool v) { store->SetString(key, v ? "True" : "False"); },
                   [&](int v) { store->SetInt(key, v); },
                   [&](float v) { store->SetFloat(key, v); },
                   [&](std::int64_t v) { store->SetString(key, std::to_string(v)); },
                   [&](double v) { store->SetString(key, ShortestText(v)); },
                   [&](DateTime v) { store->SetString(key, FormatUtc(v)); },
                   [&](const std::string& v) { store->SetString(key, v); },
               },
               entry.value);
}

// Null for a key that the settings data did not list; Get and Set report that like a wrong type.
PrefsSettings::Entry* PrefsSettings::Find(Key key) {
    for (Entry& entry : entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

const PrefsSettings::Entry* PrefsSettings::Find(Key key) const {
    for (const Entry& entry : entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

void PrefsSettings::ReportIncorrectType() { Engine::Log::Error("Incorrect settings type"); }

// These names are part of the stored keys: changing one leaves the value saved under the old name
// unread.
const char* PrefsSettings::NameOf(Key key) {
    switch (key) {
        case Key::Vibration: return "Vibration";
        case Key::Volume: return "Volume";
        case Key::Music: return "Music";
        case Key::Language: return "Language";
    }
    return "Unknown";
}

std::string PrefsSettings::PrefsKeyOf(Key key) { return std::string("settings_") + NameOf(key); }

}  // namespace Kelvarin
