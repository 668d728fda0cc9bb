/*
 * Turns JSON text into a SoundBook and a list of readable errors, checking keys, types and ranges
 * on the way. ParseFile loads the text and Parse walks the sounds, then the sets, then the music,
 * handing one Reader to the functions that build each recipe. The Reader adds to the result's
 * error list and counts what it adds; a recipe is kept only if the count did not rise while it was
 * read. One mistake therefore costs one recipe, plus the sets that name it, and a single run
 * reports as many mistakes as it can reach.
 */
#include "engine/audio/SoundRecipeParser.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

namespace Engine {
namespace {

using Json = nlohmann::json;

constexpr float MaxClipSeconds = 10.0f;
// Keeps a play's jitter factor between 0.5 and 1.5, so it never reaches zero.
constexpr float MaxPitchJitter = 0.5f;
constexpr float MaxGate = 4.0f;
constexpr float MaxBpm = 400.0f;

// Shortens long values for the error line: beyond 40 characters, the first 37 and three dots
// remain.
std::string Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Collects the errors of one file; every check names the JSON path it looked at.
class Reader {
public:
    Reader(std::string_view file, std::vector<std::string>& sink) : fileName(file), errors(sink) {}

    // Records the problem and returns without throwing, so the caller goes on with a fallback and
    // later mistakes show up in the same run. A line reads like `Sounds.json: sounds.hit: expected
    // an object, got 5`; for a missing key `got` is null and the last part is left out.
    void Error(const std::string& path, const std::string& expected, const Json* got = nullptr) {
        std::string line = fmt::format("{}: {}: expected {}", fileName, path, expected);
        if (got != nullptr) line += ", got " + Shown(*got);
        errors.push_back(std::move(line));
        ++count;
    }
    [[nodiscard]] int Count() const { return count; }

    bool Object(const Json& value, const std::string& path) {
        if (value.is_object()) return true;
        Error(path, "an object", &value);
        return false;
    }

    // Makes a misspelt key an error; otherwise its setting would quietly stay at the default.
    void OnlyKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                std::string names;
                for (std::string_view a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
                Error(Join(path, it.key()), "no such key (known: " + names + ")");
            }
        }
    }

    // A number within [min, max]; absent keys keep `fallback` unless required.
    float Number(const Json& object, const std::string& path, const char* key, float fallback, float min, float max,
                 bool required = false) {
        const std::string at = Join(path, key);
        if (!object.contains(key)) {
            if (required) Error(at, fmt::format("a number from {} to {}", min, max));
            return fallback;
        }
        const Json& v = object.at(key);
        // The type test comes first because get<double>() throws on a value that is not a number.
        if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
            Error(at, fmt::format("a number from {} to {}", min, max), &v);
            return fallback;
        }
        return v.get<float>();
    }

    // A number or a [from, to] pair.
    std::pair<float, float> Range(const Json& object, const std::string& path, const char* key, float fallback, float min,
                                  float max, bool required) {
        const std::string at = Join(path, key);
        if (!object.contains(key)) {
            if (required) Error(at, fmt::format("a number from {} to {} or a [from, to] pair", min, max));
            return {fallback, fallback};
        }
        const Json& v = object.at(key);
        const auto ok = [&](const Json& n) { return n.is_number() && n.get<double>() >= min && n.get<double>() <= max; };
        // A single number makes both ends equal, so nothing sweeps. For a pair, each end is
        // checked against the limits but their order is free: [800, 200] is a falling sweep.
        if (ok(v)) return {v.get<float>(), v.get<float>()};
        if (v.is_array() && v.size() == 2 && ok(v[0]) && ok(v[1])) return {v[0].get<float>(), v[1].get<float>()};
        Error(at, fmt::format("a number from {} to {} or a [from, to] pair", min, max), &v);
        return {fallback, fallback};
    }

    // The key is required: leaving it out is an error just like an unknown word, and both messages
    // list the accepted names. Matching is exact, so "Sine" does not pass for "sine".
    template <typename E>
    E Choice(const Json& object, const std::string& path, const char* key, std::initializer_list<std::pair<const char*, E>> options,
             E fallback) {
        const std::string at = Join(path, key);
        std::string names;
        for (const auto& o : options) names += (names.empty() ? "" : ", ") + std::string(o.first);
        if (!object.contains(key)) {
            Error(at, "one of " + names);
            return fallback;
        }
        const Json& v = object.at(key);
        if (v.is_string()) {
            for (const auto& o : options) {
                if (v.get<std::string>() == o.first) return o.second;
            }
        }
        Error(at, "one of " + names, &v);
        return fallback;
    }

    // Optional as a whole and key by key: {"attack": 0.2} changes the attack and keeps the other
    // three defaults.
    Envelope ReadEnvelope(const Json& object, const std::string& path) {
        Envelope e;
        if (!object.contains("envelope")) return e;
        const std::string at = Join(path, "envelope");
        const Json& v = object.at("envelope");
        if (!Object(v, at)) return e;
        OnlyKeys(v, at, {"attack", "decay", "sustain", "release"});
        e.attack = Number(v, at, "attack", e.attack, 0.0f, MaxClipSeconds);
        e.decay = Number(v, at, "decay", e.decay, 0.0f, MaxClipSeconds);
        e.sustain = Number(v, at, "sustain", e.sustain, 0.0f, 1.0f);
        e.release = Number(v, at, "release", e.release, 0.0f, MaxClipSeconds);
        return e;
    }

    // An empty path gives the bare key, so an unknown key at the top level is reported without a
    // leading dot.
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    static std::string Index(const std::string& path, size_t i) { return fmt::format("{}[{}]", path, i); }

private:
    std::string_view fileName;
    std::vector<std::string>& errors;
    int count = 0;
};

const std::initializer_list<std::pair<const char*, Waveform>> Waves = {
    {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
    {"saw", Waveform::Saw}, {"noise", Waveform::Noise}};

// Reads on after most errors and drops the recipe at the end if the count rose, so several faulty
// layers are reported together and no half-read sound enters the book. Only a value that is not an
// object, or layers that are missing, empty or not an array, end it early.
std::optional<SoundRecipe> ReadSound(Reader& r, const std::string& name, const Json& v, const std::string& path) {
    const int before = r.Count();
    if (!r.Object(v, path)) return std::nullopt;
    r.OnlyKeys(v, path, {"duration", "volume", "pitchJitter", "layers"});
    SoundRecipe recipe;
    recipe.name = name;
    recipe.durationSeconds = r.Number(v, path, "duration", 0.1f, 0.001f, MaxClipSeconds, true);
    recipe.volume = r.Number(v, path, "volume", 1.0f, 0.0f, 4.0f);
    recipe.pitchJitter = r.Number(v, path, "pitchJitter", 0.0f, 0.0f, MaxPitchJitter);
    const std::string layersPath = Reader::Join(path, "layers");
    if (!v.contains("layers") || !v.at("layers").is_array() || v.at("layers").empty()) {
        r.Error(layersPath, "a non-empty array of layers", v.contains("layers") ? &v.at("layers") : nullptr);
        return std::nullopt;
    }
    const Json& layers = v.at("layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string at = Reader::Index(layersPath, i);
        const Json& l = layers[i];
        if (!r.Object(l, at)) continue;
        r.OnlyKeys(l, at, {"wave", "frequency", "start", "duration", "volume", "envelope", "lowPass"});
        SoundLayer layer;
        layer.wave = r.Choice(l, at, "wave", Waves, Waveform::Sine);
        // Noise may omit the frequency or set it to 0. The other waves must give at least 1 Hz, as
        // an exponential sweep cannot start or end at 0.
        const float minFrequency = layer.wave == Waveform::Noise ? 0.0f : 1.0f;
        const auto [f0, f1] = r.Range(l, at, "frequency", 0.0f, minFrequency, 22050.0f, layer.wave != Waveform::Noise);
        layer.frequencyStart = f0;
        layer.frequencyEnd = f1;
        layer.startSeconds = r.Number(l, at, "start", 0.0f, 0.0f, MaxClipSeconds);
        layer.durationSeconds = r.Number(l, at, "duration", 0.0f, 0.0f, MaxClipSeconds);
        layer.volume = r.Number(l, at, "volume", 1.0f, 0.0f, 4.0f);
        layer.envelope = r.ReadEnvelope(l, at);
        // Leaving the key out gives 0 at both ends, which is the filter switched off. A written
        // value must be at least 1, whereas a music voice also accepts 0.
        const auto [c0, c1] = r.Range(l, at, "lowPass", 0.0f, 1.0f, 22050.0f, false);
        layer.lowPassStart = c0;
        layer.lowPassEnd = c1;
        const float end = layer.startSeconds + layer.durationSeconds;
        // A duration of 0 makes `end` equal to the start, so only a start beyond the clip fails.
        // In a 0.5 s clip, start 0.3 plus duration 0.3 gives 0.6 and is refused. The 1e-4 leaves
        // room for float rounding.
        if (end > recipe.durationSeconds + 1e-4f) {
            r.Error(at, fmt::format("a layer that ends within the clip's {} s (start + duration = {} s)", recipe.durationSeconds, end));
        }
        recipe.layers.push_back(layer);
    }
    if (r.Count() != before) return std::nullopt;
    return recipe;
}

std::optional<int> ReadNote(Reader& r, const Json& v, const std::string& path) {
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 127) return v.get<int>();
    if (v.is_string()) {
        if (auto n = SoundRecipeParser::ParseNoteName(v.get<std::string>())) return n;
    }
    r.Error(path, "a note name such as \"C4\", \"F#3\" or \"Bb2\", or a MIDI number 0..127", &v);
    return std::nullopt;
}

// Follows the same count rule as ReadSound. Bad chords do not end it, so the voices are checked in
// the same run.
std::optional<MusicRecipe> ReadMusic(Reader& r, const std::string& name, const Json& v, const std::string& path) {
    const int before = r.Count();
    if (!r.Object(v, path)) return std::nullopt;
    r.OnlyKeys(v, path, {"bpm", "beatsPerBar", "volume", "chords", "voices"});
    MusicRecipe recipe;
    recipe.name = name;
    recipe.bpm = r.Number(v, path, "bpm", 100.0f, 1.0f, MaxBpm, true);
    recipe.beatsPerBar = static_cast<int>(r.Number(v, path, "beatsPerBar", 4.0f, 1.0f, 16.0f));
    recipe.volume = r.Number(v, path, "volume", 1.0f, 0.0f, 4.0f);

    const std::string chordsPath = Reader::Join(path, "chords");
    if (!v.contains("chords") || !v.at("chords").is_array() || v.at("chords").empty()) {
        r.Error(chordsPath, "a non-empty array of chords (one per bar)", v.contains("chords") ? &v.at("chords") : nullptr);
    } else {
        const Json& chords = v.at("chords");
        for (size_t i = 0; i < chords.size(); ++i) {
            const std::string at = Reader::Index(chordsPath, i);
            std::vector<int> chord;
            if (!chords[i].is_array() || chords[i].empty()) {
                r.Error(at, "a non-empty array of notes", &chords[i]);
            } else {
                for (size_t n = 0; n < chords[i].size(); ++n) {
                    if (auto note = ReadNote(r, chords[i][n], Reader::Index(at, n))) chord.push_back(*note);
                }
            }
            // Can be short or empty after a bad note, but the raised count then discards the whole
            // recipe.
            recipe.chords.push_back(std::move(chord));
        }
    }

    const std::string voicesPath = Reader::Join(path, "voices");
    if (!v.contains("voices") || !v.at("voices").is_array() || v.at("voices").empty()) {
        r.Error(voicesPath, "a non-empty array of voices", v.contains("voices") ? &v.at("voices") : nullptr);
        return std::nullopt;
    }
    const Json& voices = v.at("voices");
    for (size_t i = 0; i < voices.size(); ++i) {
        const std::string at = Reader::Index(voicesPath, i);
        const Json& j = voices[i];
        if (!r.Object(j, at)) continue;
        r.OnlyKeys(j, at, {"wave", "notes", "octave", "frequency", "steps", "gate", "volume", "envelope", "lowPass"});
        MusicVoice voice;
        voice.wave = r.Choice(j, at, "wave", Waves, Waveform::Sine);
        voice.source = r.Choice<NoteSource>(j, at, "notes",
                                            {{"chord", NoteSource::Chord}, {"root", NoteSource::Root},
                                             {"arpeggio", NoteSource::Arpeggio}, {"fixed", NoteSource::Fixed}},
                                            NoteSource::Chord);
        voice.octave = static_cast<int>(r.Number(j, at, "octave", 0.0f, -4.0f, 4.0f));
        // Other voices take their notes from the chords, so a frequency written there is reported
        // instead of being ignored.
        if (voice.source == NoteSource::Fixed) {
            const auto [f0, f1] = r.Range(j, at, "frequency", 0.0f, voice.wave == Waveform::Noise ? 0.0f : 1.0f, 22050.0f,
                                          voice.wave != Waveform::Noise);
            voice.frequencyStart = f0;
            voice.frequencyEnd = f1;
        } else if (j.contains("frequency")) {
            r.Error(Reader::Join(at, "frequency"), "no frequency: only \"fixed\" voices have their own");
        }
        const std::string stepsPath = Reader::Join(at, "steps");
        // The order of the tests matters: the text is read only once the key exists and holds a
        // string, since get throws on other types. "x..x" passes; "x--x" and an empty string do
        // not.
        if (!j.contains("steps") || !j.at("steps").is_string() || j.at("steps").get<std::string>().empty() ||
            j.at("steps").get<std::string>().find_first_not_of("x.") != std::string::npos) {
            r.Error(stepsPath, "a string of 'x' (hit) and '.' (rest) for one bar", j.contains("steps") ? &j.at("steps") : nullptr);
        } else {
            voice.steps = j.at("steps").get<std::string>();
        }
        voice.gate = r.Number(j, at, "gate", 1.0f, 0.01f, MaxGate);
        voice.volume = r.Number(j, at, "volume", 0.3f, 0.0f, 4.0f);
        voice.envelope = r.ReadEnvelope(j, at);
        voice.lowPass = r.Number(j, at, "lowPass", 0.0f, 0.0f, 22050.0f);
        recipe.voices.push_back(voice);
    }
    if (r.Count() != before) return std::nullopt;
    return recipe;
}

}  // namespace

// Adds the letter's distance from C to the start of its octave: "A4" is (4 + 1) * 12 + 9 = 69 and
// "Bb2" is 36 + 11 - 1 = 46. It takes one capital letter, at most one # or b, and a one-digit
// octave that may be negative.
std::optional<int> SoundRecipeParser::ParseNoteName(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = Semitones[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        // Can reach 12, and the flat below can reach -1; the sum still comes out right. "B#3" is
        // 48 + 12 = 60, the same as "C4", and "Cb4" is 59.
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Stops "C#" here, before the next test would look beyond its end.
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one character must remain and be a digit, which refuses "C10". The length is tested
    // first, so "C-" does not lead to a read past the end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = (negative ? -1 : 1) * (name[i] - '0');
    const int midi = (octave + 1) * 12 + semitone;
    // The limits are "C-1" = 0 and "G9" = 127; "Cb-1" (-1) and "G#9" (128) fall outside.
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

// Broken JSON or a root that is not an object gives an empty book; otherwise the book holds what
// passed, next to the errors of what did not. Each of the three sections may be absent. Sounds
// must be read before sets, which check their clips against `names`.
SoundBookParse SoundRecipeParser::Parse(std::string_view jsonText, std::string_view fileName) {
    SoundBookParse result;
    Reader r(fileName, result.errors);
    Json root;
    try {
        root = Json::parse(jsonText.begin(), jsonText.end());
    } catch (const Json::parse_error& e) {
        result.errors.push_back(fmt::format("{}: not valid JSON: {}", fileName, e.what()));
        return result;
    }
    if (!r.Object(root, "(root)")) return result;
    r.OnlyKeys(root, "", {"sounds", "sets", "music"});

    std::set<std::string> names;
    if (root.contains("sounds") && r.Object(root.at("sounds"), "sounds")) {
        // Json keeps object keys sorted, so sounds enter the book in name order, not in the order
        // of the text. Their indices, which AudioSystem uses as ids, shift when a sound is added.
        for (auto it = root.at("sounds").begin(); it != root.at("sounds").end(); ++it) {
            if (auto recipe = ReadSound(r, it.key(), it.value(), "sounds." + it.key())) {
                // Only accepted sounds are listed, so a set that names a faulty one is reported
                // and dropped as well.
                names.insert(recipe->name);
                result.book.sounds.push_back(std::move(*recipe));
            }
        }
    }
    if (root.contains("sets") && r.Object(root.at("sets"), "sets")) {
        for (auto it = root.at("sets").begin(); it != root.at("sets").end(); ++it) {
            const std::string path = "sets." + it.key();
            const Json& v = it.value();
            // Sounds and sets are looked up in one map when played, so a name can stand for only
            // one of them.
            if (names.contains(it.key())) {
                r.Error(path, "a name not already used by a sound");
                continue;
            }
            if (!v.is_array() || v.empty()) {
                r.Error(path, "a non-empty array of sound names", &v);
                continue;
            }
            SoundSet set{it.key(), {}};
            // A bad clip clears this without leaving the loop, so the other bad ones are reported
            // too; the set is then dropped whole instead of playing with fewer clips.
            bool ok = true;
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string() || !names.contains(v[i].get<std::string>())) {
                    r.Error(Reader::Index(path, i), "the name of a sound in \"sounds\"", &v[i]);
                    ok = false;
                } else {
                    set.clips.push_back(v[i].get<std::string>());
                }
            }
            if (ok) result.book.sets.push_back(std::move(set));
        }
    }
    if (root.contains("music") && r.Object(root.at("music"), "music")) {
        for (auto it = root.at("music").begin(); it != root.at("music").end(); ++it) {
            // Loop names are not compared with `names`: AudioSystem looks music up in its own
            // list, so a loop and a sound may share a name.
            if (auto recipe = ReadMusic(r, it.key(), it.value(), "music." + it.key())) result.book.music.push_back(std::move(*recipe));
        }
    }
    return result;
}

SoundBookParse SoundRecipeParser::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reported like any other error, together with an empty book, so callers need no separate case
    // for a missing file.
    if (!in) {
        SoundBookParse result;
        result.errors.push_back(fmt::format("{}: cannot be read", path));
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace Engine
