#pragma once
// Reads the sound recipe file (data/Audio/Sounds.json). A recipe with an error is left out and
// every error is reported with the file, the JSON path and what was expected, e.g.
//   data/Audio/Sounds.json: sounds.door.layers[1].wave: expected one of sine, square, triangle,
//   saw, noise, got "sqare"
// The rest of the file still loads.
//
// The file: {"sounds": {name: clip}, "sets": {name: [clip names]}, "music": {name: loop}}.
//   clip:  duration, volume?, pitchJitter?, layers: [layer]
//   layer: wave, frequency (Hz or [from, to]), start?, duration?, volume?, envelope?,
//          lowPass? (Hz or [from, to])
//   envelope: attack?, decay?, sustain?, release?
//   loop:  bpm, beatsPerBar?, volume?, chords: [[note]], voices: [voice]; notes are names
//          ("C4", "F#3", "Bb2") or MIDI numbers
//   voice: wave, notes (chord, root, arpeggio, fixed), steps ("x..." one bar), octave?, gate?,
//          volume?, envelope?, lowPass?, frequency (fixed voices)
#include "engine/audio/SoundRecipe.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SoundBookParse {
    SoundBook book;
    std::vector<std::string> errors;
    [[nodiscard]] bool Ok() const { return errors.empty(); }
};

class SoundRecipeParser final {
public:
    // `fileName` only labels the errors.
    [[nodiscard]] static SoundBookParse Parse(std::string_view jsonText, std::string_view fileName);
    // A missing or unreadable file is one error.
    [[nodiscard]] static SoundBookParse ParseFile(const std::string& path);
    // "A4" -> 69, "C#5" -> 73, "Bb2" -> 46; none for anything else.
    [[nodiscard]] static std::optional<int> ParseNoteName(std::string_view name);
};

}  // namespace Engine
