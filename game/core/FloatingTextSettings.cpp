/*
 * Reads the floating-text styles from JSON and serves them by name. Load replaces the shared
 * settings through DatabaseFiles, which fills them with the two ReadJson overloads: the outer one
 * reads the list and rejects repeated names, the inner one reads and range-checks a single style.
 * Find then searches that list in file order.
 */
#include "game/core/FloatingTextSettings.h"

#include "engine/content/ContentLibrary.h"
#include "game/core/DatabaseFiles.h"

namespace Kelvarin {

void ReadJson(const Engine::JsonReader& reader, FloatingTextStyle& out) {
    out.name = reader.Required<std::string>("name");
    out.color = reader.Required<Engine::Color>("color");
    out.fontSize = reader.Required<float>("fontSize", Engine::Range<float>{1.0f, 512.0f});
    out.riseHeight = reader.Required<float>("riseHeight", Engine::Range<float>{-100.0f, 100.0f});
    out.duration = reader.Required<float>("duration", Engine::Range<float>{0.01f, 60.0f});
    // The fallback is the name of the ease already in `out`, so a missing key resolves to the
    // default and only a misspelt name fails.
    const std::string easeName = reader.Optional<std::string>("ease", std::string(Engine::Ease::Name(out.ease)));
    if (const auto ease = Engine::Ease::TryFromName(easeName)) {
        out.ease = *ease;
    } else {
        reader.FailAt("ease", "an ease name (\"QuadOut\")", "\"" + easeName + "\"");
    }
    // Without this object popDuration stays 0, which turns the punch off.
    if (const auto pop = reader.OptionalObject("pop")) {
        out.popScale = pop->Required<float>("scale", Engine::Range<float>{0.1f, 10.0f});
        out.popDuration = pop->Required<float>("duration", Engine::Range<float>{0.0f, 60.0f});
    }
    if (const auto fade = reader.OptionalObject("fade")) {
        // The object's presence is the switch; there is no separate flag in the JSON.
        out.fades = true;
        out.fadeStart = fade->Required<float>("start", Engine::Range<float>{0.0f, 1.0f});
    }
}

void ReadJson(const Engine::JsonReader& reader, FloatingTextSettings& out) {
    out.styles = reader.Required<std::vector<FloatingTextStyle>>("styles");
    for (size_t i = 0; i < out.styles.size(); ++i) {
        // Compares each name with the earlier ones. Find returns the first match, so a second
        // style of the same name could never be reached.
        for (size_t j = 0; j < i; ++j) {
            if (out.styles[j].name == out.styles[i].name) {
                reader.FailAt("styles", "style names listed once", "\"" + out.styles[i].name + "\" twice");
            }
        }
    }
}

// The pointer leads into `styles` and is good only while that vector is unchanged.
const FloatingTextStyle* FloatingTextSettings::Find(std::string_view name) const {
    for (const FloatingTextStyle& style : styles) {
        if (style.name == name) return &style;
    }
    return nullptr;
}

void FloatingTextSettings::Load(const Engine::ContentLibrary& content, std::vector<std::string>& errors,
                                std::vector<std::string>& checked) {
    // Frees the earlier settings before reading, so style pointers taken from them end here.
    Clear();
    loaded = DatabaseFiles::LoadFile<FloatingTextSettings>(content, File, errors, checked);
}

}  // namespace Kelvarin
