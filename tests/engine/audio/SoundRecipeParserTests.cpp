/*
 * Checks how recipe JSON becomes sounds and music, and what is reported when it is wrong. Most
 * tests wrap a small fragment in a complete document with WithSound or WithMusic, parse it, and
 * look at both the book and the error list of the result. The two are filled independently: a
 * faulty recipe adds errors while its neighbours still load. Errors start with the file name and
 * the path to the faulty value, and the tests compare that text directly.
 */
#include "engine/audio/SoundRecipeParser.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// A "key": {...} pair without outer braces, so that it can be joined to other pairs inside
// "sounds".
const char* GoodSound = R"("good": {"duration": 0.2, "layers": [{"wave": "sine", "frequency": 440}]})";

// Puts a valid sound in front of the bad one, so a test can show that the valid one survives.
std::string WithSound(const std::string& badSound) {
    return std::string(R"({"sounds": {)") + GoodSound + ", " + badSound + "}}";
}

// Takes one voice and, if wanted, a chord list. The default chords are valid, so an error then
// comes from the voice.
std::string WithMusic(const std::string& voice, const std::string& chords = R"([["C4", "E4"]])") {
    return std::string(R"({"music": {"m": {"bpm": 100, "chords": )") + chords + R"(, "voices": [)" + voice + "]}}}";
}

}  // namespace

TEST(SoundRecipeParser, ReadsEveryFieldOfAClip) {
    const auto parsed = SoundRecipeParser::Parse(R"({"sounds": {"zap": {
        "duration": 0.5, "volume": 0.8, "pitchJitter": 0.1,
        "layers": [{"wave": "saw", "frequency": [1000, 200], "start": 0.1, "duration": 0.3, "volume": 0.6,
                    "envelope": {"attack": 0.01, "decay": 0.02, "sustain": 0.4, "release": 0.05},
                    "lowPass": [5000, 500]},
                   {"wave": "noise"}]}}})",
                                                 "test.json");
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty error list.
    ASSERT_TRUE(parsed.Ok()) << parsed.errors.front();
    ASSERT_EQ(parsed.book.sounds.size(), 1u);
    const SoundRecipe& r = parsed.book.sounds[0];
    EXPECT_EQ(r.name, "zap");
    EXPECT_FLOAT_EQ(r.durationSeconds, 0.5f);
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_FLOAT_EQ(r.pitchJitter, 0.1f);
    ASSERT_EQ(r.layers.size(), 2u);
    const SoundLayer& l = r.layers[0];
    EXPECT_EQ(l.wave, Waveform::Saw);
    // A [from, to] pair fills the start and end fields in that order, so this layer sweeps down
    // from 1000 to 200. lowPass works the same way.
    EXPECT_FLOAT_EQ(l.frequencyStart, 1000.0f);
    EXPECT_FLOAT_EQ(l.frequencyEnd, 200.0f);
    EXPECT_FLOAT_EQ(l.startSeconds, 0.1f);
    EXPECT_FLOAT_EQ(l.durationSeconds, 0.3f);
    EXPECT_FLOAT_EQ(l.envelope.sustain, 0.4f);
    EXPECT_FLOAT_EQ(l.lowPassStart, 5000.0f);
    EXPECT_FLOAT_EQ(l.lowPassEnd, 500.0f);
    EXPECT_EQ(r.layers[1].wave, Waveform::Noise);
    EXPECT_FLOAT_EQ(r.layers[1].frequencyStart, 0.0f);  // noise: white unless told otherwise
}

TEST(SoundRecipeParser, ErrorsNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::string json;
        std::string expected;
    };
    // Each row breaks one rule. In "layer past the end", for example, 0.15 + 0.1 = 0.25 s is
    // longer than the 0.2 s clip. The expected text is only the beginning of a message, so a row
    // can stop before the part that quotes the bad value.
    const Case cases[] = {
        {"unknown oscillator", WithSound(R"("bad": {"duration": 0.2, "layers": [{"wave": "sqare", "frequency": 1}]})"),
         R"(f.json: sounds.bad.layers[0].wave: expected one of sine, square, triangle, saw, noise, got "sqare")"},
        {"missing duration", WithSound(R"("bad": {"layers": [{"wave": "sine", "frequency": 1}]})"),
         "f.json: sounds.bad.duration: expected a number from 0.001 to 10"},
        {"negative frequency", WithSound(R"("bad": {"duration": 0.2, "layers": [{"wave": "sine", "frequency": [100, -5]}]})"),
         "f.json: sounds.bad.layers[0].frequency: expected a number from 1 to 22050 or a [from, to] pair, got [100,-5]"},
        {"tone without frequency", WithSound(R"("bad": {"duration": 0.2, "layers": [{"wave": "sine"}]})"),
         "f.json: sounds.bad.layers[0].frequency: expected a number"},
        {"layer past the end", WithSound(R"("bad": {"duration": 0.2, "layers": [{"wave": "sine", "frequency": 1, "start": 0.15, "duration": 0.1}]})"),
         "f.json: sounds.bad.layers[0]: expected a layer that ends within the clip's 0.2 s"},
        {"typo in a key", WithSound(R"("bad": {"duration": 0.2, "layers": [{"wave": "sine", "frequency": 1, "volumn": 1}]})"),
         "f.json: sounds.bad.layers[0].volumn: expected no such key"},
        {"sustain above 1", WithSound(R"("bad": {"duration": 0.2, "layers": [{"wave": "sine", "frequency": 1, "envelope": {"sustain": 1.5}}]})"),
         "f.json: sounds.bad.layers[0].envelope.sustain: expected a number from 0 to 1, got 1.5"},
        {"no layers", WithSound(R"("bad": {"duration": 0.2, "layers": []})"),
         "f.json: sounds.bad.layers: expected a non-empty array of layers, got []"},
        {"set of an unknown clip", std::string(R"({"sounds": {)") + GoodSound + R"(}, "sets": {"s": ["good", "gone"]}})",
         R"(f.json: sets.s[1]: expected the name of a sound in "sounds", got "gone")"},
        {"bad note", WithMusic(R"({"wave": "sine", "notes": "chord", "steps": "x"})", R"([["C4", "H4"]])"),
         R"(f.json: music.m.chords[0][1]: expected a note name such as "C4", "F#3" or "Bb2", or a MIDI number 0..127, got "H4")"},
        {"bad steps", WithMusic(R"({"wave": "sine", "notes": "root", "steps": "x-x-"})"),
         "f.json: music.m.voices[0].steps: expected a string of 'x' (hit) and '.' (rest) for one bar"},
        {"unknown note source", WithMusic(R"({"wave": "sine", "notes": "melody", "steps": "x"})"),
         "f.json: music.m.voices[0].notes: expected one of chord, root, arpeggio, fixed"},
        {"fixed voice without frequency", WithMusic(R"({"wave": "sine", "notes": "fixed", "steps": "x"})"),
         "f.json: music.m.voices[0].frequency: expected a number"},
        {"not JSON", R"({"sounds": {)", "f.json: not valid JSON"},
        {"unknown top-level key", R"({"sound": {}})", "f.json: sound: expected no such key"},
    };
    for (const Case& c : cases) {
        const auto parsed = SoundRecipeParser::Parse(c.json, "f.json");
        // Fatal, because the failure message below reads errors.front(), which needs at least one
        // error.
        ASSERT_FALSE(parsed.Ok()) << c.name;
        bool found = false;
        // rfind with position 0 can only match at the start, so this is a "starts with" test. One
        // matching error is enough, whatever others come with it.
        for (const std::string& e : parsed.errors) found = found || e.rfind(c.expected, 0) == 0;
        EXPECT_TRUE(found) << c.name << ": got " << parsed.errors.front();
    }
}

TEST(SoundRecipeParser, ABadRecipeIsLeftOutAndTheRestLoads) {
    const auto parsed = SoundRecipeParser::Parse(
        WithSound(R"("bad": {"duration": 0.2, "layers": [{"wave": "sine", "frequency": 1}, {"wave": "organ", "frequency": 2}]})"), "f.json");
    // One bad layer removes the whole sound: "bad" also has a valid sine layer, but it is not
    // loaded with half its layers. The single error shows that the valid layer raised nothing.
    EXPECT_EQ(parsed.errors.size(), 1u);
    ASSERT_EQ(parsed.book.sounds.size(), 1u);
    EXPECT_EQ(parsed.book.sounds[0].name, "good");
}

// With no text to parse there is no path inside the document, so the message is just the file and
// the reason.
TEST(SoundRecipeParser, AMissingFileIsOneError) {
    const auto parsed = SoundRecipeParser::ParseFile("/nonexistent/Sounds.json");
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0], "/nonexistent/Sounds.json: cannot be read");
}

TEST(SoundRecipeParser, NoteNames) {
    const struct {
        const char* text;
        int midi;
    } good[] = {{"A4", 69}, {"C4", 60}, {"C#5", 73}, {"Bb2", 46}, {"C-1", 0}, {"G9", 127}, {"B#3", 60}};
    for (const auto& g : good) EXPECT_EQ(SoundRecipeParser::ParseNoteName(g.text), g.midi) << g.text;
    // "A" lacks an octave, H is not a letter of this scale, lower case is refused and so is a
    // double sharp. The last three are well formed but out of range: C10 would be 132, Ab-2 would
    // be -4 and G#9 would be 128.
    for (const char* bad : {"", "A", "H4", "a4", "C##4", "C10", "Ab-2", "G#9"}) {
        EXPECT_FALSE(SoundRecipeParser::ParseNoteName(bad).has_value()) << bad;
    }
}
