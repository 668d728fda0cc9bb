#include "engine/audio/SoundSynthesiser.h"

#include "engine/audio/SoundRecipeParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace Engine;

namespace {

constexpr int Rate = 44100;

const std::string& RecipePath() {
    static const std::string path = std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json";
    return path;
}

int Peak(std::span<const std::int16_t> s, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

double Rms(std::span<const std::int16_t> s, size_t from = 0, size_t to = SIZE_MAX) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i, ++n) sum += static_cast<double>(s[i]) * s[i];
    return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n));
}

// Upward zero crossings in [from, to): a pure tone crosses once per period.
int Crossings(std::span<const std::int16_t> s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < std::min(to, s.size()); ++i) n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    return n;
}

SoundRecipe Tone(Waveform wave, float f0, float f1, float seconds, Envelope envelope = {0.0f, 0.0f, 1.0f, 0.0f}) {
    SoundRecipe r;
    r.name = "tone";
    r.durationSeconds = seconds;
    SoundLayer layer;
    layer.wave = wave;
    layer.frequencyStart = f0;
    layer.frequencyEnd = f1;
    layer.envelope = envelope;
    r.layers.push_back(layer);
    return r;
}

}  // namespace

TEST(SoundSynthesiser, EveryShippedRecipeRendersANonSilentClipOfItsLength) {
    const SoundBookParse parsed = SoundRecipeParser::ParseFile(RecipePath());
    ASSERT_TRUE(parsed.Ok()) << parsed.errors.front();
    ASSERT_FALSE(parsed.book.sounds.empty());
    for (const SoundRecipe& recipe : parsed.book.sounds) {
        const auto pcm = SoundSynthesiser::Render(recipe, Rate);
        const auto expected = static_cast<size_t>(std::llround(recipe.durationSeconds * Rate));
        EXPECT_EQ(pcm.size(), expected) << recipe.name;
        EXPECT_GT(Peak(pcm), 3000) << recipe.name << " is (nearly) silent";
        // Clips fade out rather than stop on a click: the last millisecond is quiet.
        EXPECT_LT(Peak(pcm, pcm.size() - Rate / 1000), 2500) << recipe.name << " ends on a click";
        // Heavy clipping would mean the layer volumes add up past full scale for a long stretch.
        const auto clipped = std::count_if(pcm.begin(), pcm.end(), [](std::int16_t v) { return std::abs(v) >= 32767; });
        EXPECT_LT(static_cast<double>(clipped) / static_cast<double>(pcm.size()), 0.02) << recipe.name;
    }
    for (const MusicRecipe& music : parsed.book.music) {
        const auto pcm = SoundSynthesiser::RenderMusic(music, Rate);
        EXPECT_EQ(pcm.size(), SoundSynthesiser::LoopSampleCount(music, Rate)) << music.name;
        EXPECT_NEAR(static_cast<double>(pcm.size()) / Rate, SoundSynthesiser::LoopSeconds(music), 1e-3) << music.name;
        EXPECT_GT(SoundSynthesiser::LoopSeconds(music), 4.0) << music.name << ": a loop this short gets tiresome";
        EXPECT_GT(Rms(pcm), 500.0) << music.name;
    }
}

TEST(SoundSynthesiser, TheGameFindsEveryNameItPlays) {
    const SoundBookParse parsed = SoundRecipeParser::ParseFile(RecipePath());
    ASSERT_TRUE(parsed.Ok());
    const auto has = [&](const std::string& name) {
        return std::any_of(parsed.book.sounds.begin(), parsed.book.sounds.end(), [&](const SoundRecipe& r) { return r.name == name; }) ||
               std::any_of(parsed.book.sets.begin(), parsed.book.sets.end(), [&](const SoundSet& s) { return s.name == name; });
    };
    const char* names[] = {"complete", "door", "characterHit", "shotMinigun", "shotMinigunPro", "shotShotgun",
                           "shotShotgunPro", "shotLavagun", "shotLavagunPro", "shotTesla", "explode", "enemyScreems",
                           "coinAppear", "coinDrop", "coinCollect", "enemyShot", "enemySniperShoot", "enemyMeleeHit",
                           "jumpLanding", "bossScream", "shoot2", "punch1", "button", "upgrade", "heal", "chestOpen",
                           "coinPick", "levelFail"};
    for (const char* name : names) EXPECT_TRUE(has(name)) << name;
    const auto hasMusic = [&](const std::string& name) {
        return std::any_of(parsed.book.music.begin(), parsed.book.music.end(), [&](const MusicRecipe& m) { return m.name == name; });
    };
    EXPECT_TRUE(hasMusic("menu"));
    EXPECT_TRUE(hasMusic("game"));
}

TEST(SoundSynthesiser, PitchSweepAndWaveformsHaveTheRightFrequency) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        const auto pcm = SoundSynthesiser::Render(Tone(wave, 440.0f, 440.0f, 1.0f), Rate);
        EXPECT_NEAR(Crossings(pcm, 0, pcm.size()), 440, 2) << static_cast<int>(wave);
    }
    // An exponential sweep from 200 to 800 Hz over 1 s: a quarter second at each end.
    const auto sweep = SoundSynthesiser::Render(Tone(Waveform::Sine, 200.0f, 800.0f, 1.0f), Rate);
    const int early = Crossings(sweep, 0, Rate / 10);
    const int late = Crossings(sweep, Rate - Rate / 10, Rate);
    EXPECT_NEAR(early, 21, 2);  // ~207 Hz average over the first tenth
    EXPECT_NEAR(late, 77, 3);   // ~770 Hz over the last
}

TEST(SoundSynthesiser, EnvelopeShapesTheLevel) {
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    const auto pcm = SoundSynthesiser::Render(Tone(Waveform::Square, 200.0f, 200.0f, 1.0f, e), Rate);
    const size_t ms = Rate / 1000;
    EXPECT_LT(Peak(pcm, 0, 5 * ms), 2500);             // attack starts from silence
    EXPECT_GT(Peak(pcm, 95 * ms, 105 * ms), 31000);    // full level at the end of the attack
    EXPECT_NEAR(Peak(pcm, 400 * ms, 600 * ms), 16384, 400);  // sustain at half
    EXPECT_NEAR(Peak(pcm, 895 * ms, 905 * ms), 8192, 600);   // halfway through the release
    EXPECT_LT(Peak(pcm, 995 * ms, 1000 * ms), 1000);

    // A note shorter than its envelope squeezes it instead of cutting it.
    const auto shortNote = SoundSynthesiser::Render(Tone(Waveform::Square, 200.0f, 200.0f, 0.04f, e), Rate);
    EXPECT_GT(Peak(shortNote), 30000);
    EXPECT_LT(std::abs(shortNote.back()), 1500);
}

TEST(SoundSynthesiser, LayersStartWhereTheySayAndTheFilterDarkens) {
    SoundRecipe r = Tone(Waveform::Sine, 300.0f, 300.0f, 0.5f);
    r.layers[0].startSeconds = 0.25f;
    const auto pcm = SoundSynthesiser::Render(r, Rate);
    EXPECT_EQ(Peak(pcm, 0, Rate / 4), 0);
    EXPECT_GT(Peak(pcm, Rate / 4), 30000);

    // High-frequency content: the average step between neighbouring samples.
    const auto roughness = [](const std::vector<std::int16_t>& s) {
        double sum = 0.0;
        for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
        return sum / static_cast<double>(s.size());
    };
    SoundRecipe noise = Tone(Waveform::Noise, 0.0f, 0.0f, 0.3f);
    const auto bright = SoundSynthesiser::Render(noise, Rate);
    noise.layers[0].lowPassStart = noise.layers[0].lowPassEnd = 300.0f;
    const auto dark = SoundSynthesiser::Render(noise, Rate);
    EXPECT_LT(roughness(dark), roughness(bright) * 0.1);
    EXPECT_GT(Rms(dark), 200.0);  // darker, not silent
}

TEST(SoundSynthesiser, RenderingIsDeterministicAndNoiseDependsOnTheName) {
    SoundRecipe a = Tone(Waveform::Noise, 0.0f, 0.0f, 0.1f);
    EXPECT_EQ(SoundSynthesiser::Render(a, Rate), SoundSynthesiser::Render(a, Rate));
    SoundRecipe b = a;
    b.name = "other";
    EXPECT_NE(SoundSynthesiser::Render(a, Rate), SoundSynthesiser::Render(b, Rate));
}

TEST(SoundSynthesiser, MusicLoopsAreSeamless) {
    // One bar at 120 bpm (2 s): a single long note on the last eighth rings past the end.
    MusicRecipe m;
    m.name = "loop";
    m.bpm = 120.0f;
    m.chords = {{69}};
    MusicVoice v;
    v.wave = Waveform::Sine;
    v.source = NoteSource::Root;
    v.steps = ".......x";
    v.gate = 3.0f;  // 0.75 s: 0.25 s before the end, 0.5 s after it
    v.volume = 1.0f;
    v.envelope = {0.001f, 0.0f, 1.0f, 0.1f};
    m.voices = {v};
    const auto pcm = SoundSynthesiser::RenderMusic(m, Rate);
    ASSERT_EQ(pcm.size(), static_cast<size_t>(2 * Rate));
    EXPECT_GT(Peak(pcm, 0, Rate / 4), 30000);              // the tail wrapped to the start
    EXPECT_EQ(Peak(pcm, Rate / 2 + Rate / 100, Rate), 0);  // and stopped where the note ends
    EXPECT_GT(Peak(pcm, pcm.size() - Rate / 10), 30000);

    // Arpeggios walk the chord, octaves shift it.
    v.steps = "xxxx";
    v.gate = 1.0f;
    v.source = NoteSource::Arpeggio;
    v.octave = -1;
    m.chords = {{69, 76}};  // A4, E5 -> A3, E4 one octave down
    m.voices = {v};
    const auto arp = SoundSynthesiser::RenderMusic(m, Rate);
    EXPECT_NEAR(Crossings(arp, 0, Rate / 2), 110, 3);           // A3 for the first beat
    EXPECT_NEAR(Crossings(arp, Rate / 2, Rate), 165, 3);        // E4 for the second
}

TEST(SoundSynthesiser, ResampleChangesLengthByPitch) {
    const auto pcm = SoundSynthesiser::Render(Tone(Waveform::Sine, 300.0f, 300.0f, 0.5f), Rate);
    const auto up = SoundSynthesiser::Resample(pcm, 2.0f);
    const auto down = SoundSynthesiser::Resample(pcm, 0.5f);
    EXPECT_NEAR(static_cast<double>(up.size()), pcm.size() / 2.0, 1.0);
    EXPECT_NEAR(static_cast<double>(down.size()), pcm.size() * 2.0, 2.0);
    EXPECT_NEAR(Crossings(up, 0, up.size()), 150, 2);  // the same 150 periods in half the time
    EXPECT_TRUE(SoundSynthesiser::Resample(pcm, 0.0f).empty());
}
