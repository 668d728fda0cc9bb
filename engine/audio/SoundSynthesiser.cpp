/*
 * Turns sound and music recipes into 16-bit samples by adding notes into a float buffer that is
 * scaled, clamped and converted once at the end. Render makes one note of each layer and cuts it
 * to fit the clip; RenderMusic walks voices, bars and steps and lets a note wrap round the loop.
 * Both go through AddNote, which runs oscillator, low-pass, envelope and volume for each sample.
 * Nothing is kept between calls: the noise state is seeded from the recipe name and the layer or
 * voice index, then passed down by reference.
 */
#include "engine/audio/SoundSynthesiser.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine {
namespace {

constexpr double TwoPi = 6.283185307179586;

// The salt gives each layer or voice of one recipe its own noise sequence under the same name.
std::uint64_t HashName(std::string_view name, std::uint64_t salt) {
    std::uint64_t h = 1469598103934665603ull ^ (salt * 0x9E3779B97F4A7C15ull);
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // A zero state would stay zero through the shifts, xors and multiply of NextNoise, so every
    // value would be -1.
    return h == 0 ? 0x2545F4914F6CDD1Dull : h;
}

// xorshift64*: plenty for noise, and the same on every machine.
float NextNoise(std::uint64_t& state) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const std::uint64_t r = state * 0x2545F4914F6CDD1Dull;
    // The top 53 bits fit a double exactly; scaling brings them to 0..2 and the subtraction
    // centres them on zero.
    return static_cast<float>(static_cast<double>(r >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

// The envelope of one note in samples, its segments and slopes fixed once so the per-sample cost
// is a few compares and one multiply.
struct EnvelopeShape {
    float attackEnd;
    float decayEnd;
    float releaseStart;
    float end;
    float sustain;
    float attackSlope = 0.0f;
    float decaySlope = 0.0f;
    float releaseSlope = 0.0f;

    EnvelopeShape(const Envelope& e, std::size_t samples, double rate) : sustain(e.sustain) {
        end = static_cast<float>(samples);
        float attack = static_cast<float>(std::max(0.0, e.attack * rate));
        float decay = static_cast<float>(std::max(0.0, e.decay * rate));
        float release = static_cast<float>(std::max(0.0, e.release * rate));
        const float total = attack + decay + release;
        // A note too short for its segments shrinks them all by the same factor and has no sustain
        // part. With 100 samples and attack 50, decay 50, release 100 the squeeze is 0.5, giving
        // 25, 25 and 50, so release starts at 50 where decay ends.
        if (total > end && total > 0.0f) {
            const float squeeze = end / total;
            attack *= squeeze;
            decay *= squeeze;
            release *= squeeze;
        }
        attackEnd = attack;
        decayEnd = attack + decay;
        releaseStart = end - release;
        if (attack > 0.0f) attackSlope = 1.0f / attack;
        if (decay > 0.0f) decaySlope = (1.0f - sustain) / decay;
        if (release > 0.0f) releaseSlope = sustain / release;
    }

    // The compares must run in time order. A segment of zero length is skipped by its compare, so
    // its slope of 0 is not used; with an attack, sample 0 is silent.
    [[nodiscard]] float Level(float i) const {
        if (i < attackEnd) return i * attackSlope;
        if (i < decayEnd) return 1.0f - (i - attackEnd) * decaySlope;
        if (i < releaseStart) return sustain;
        return std::max(0.0f, (end - i) * releaseSlope);
    }
};

// sin(2 pi phase) for phase in [0, 1): a parabola refined once, within 0.1 % of the real sine and
// several times cheaper than std::sin, which dominated the start-up synthesis.
float FastSine(float phase) {
    const float x = (phase < 0.5f ? phase : phase - 1.0f) * 2.0f * static_cast<float>(Math::Pi);  // [-pi, pi)
    constexpr float B = 4.0f / Math::Pi;
    constexpr float C = -4.0f / (Math::Pi * Math::Pi);
    const float y = B * x + C * x * std::fabs(x);
    return 0.225f * (y * std::fabs(y) - y) + y;
}

// Per-sample factor that takes `from` to `to` in `steps` equal ratios (linear when either is 0).
struct Sweep {
    double value;
    double ratio = 1.0;
    double step = 0.0;
    // There are steps - 1 moves because the first sample already has `from`: 100 to 400 in 3 steps
    // has ratio 2 and gives 100, 200, 400. The early return also avoids dividing by zero for a
    // single step.
    Sweep(double from, double to, std::size_t steps) : value(from) {
        if (steps <= 1 || from == to) return;
        if (from > 0.0 && to > 0.0) {
            ratio = std::pow(to / from, 1.0 / static_cast<double>(steps - 1));
        } else {
            step = (to - from) / static_cast<double>(steps - 1);
        }
    }
    void Advance() { value = value * ratio + step; }
};

struct Note {
    Waveform wave;
    double frequencyStart;
    double frequencyEnd;
    double volume;
    // Borrowed from the recipe, which must outlive the AddNote call.
    const Envelope* envelope;
    double lowPassStart;
    double lowPassEnd;
};

// Adds one note into `out` from `startIndex` for `count` samples; with `wrap` > 0 the index wraps
// (music loops), otherwise the caller keeps the note inside the buffer.
void AddNote(std::vector<float>& out, std::size_t startIndex, std::size_t count, std::size_t wrap, const Note& note,
             std::uint64_t& rng, int sampleRate) {
    if (count == 0) return;
    const double rate = static_cast<double>(sampleRate);
    const double perSample = 1.0 / rate;
    const EnvelopeShape envelope(*note.envelope, count, rate);
    const float volume = static_cast<float>(note.volume);
    Sweep frequency(note.frequencyStart, note.frequencyEnd, count);
    Sweep cutoff(note.lowPassStart, note.lowPassEnd, count);
    const bool filtered = note.lowPassStart > 0.0 || note.lowPassEnd > 0.0;
    const bool fixedCutoff = note.lowPassStart == note.lowPassEnd;
    // One-pole low-pass; w / (1 + w) stays stable for any cutoff, unlike the raw w.
    const auto coefficient = [&](double cutoffHz) {
        // The floor of 1 Hz keeps the coefficient above zero when a sweep starts or ends at 0, so
        // the filter output still moves.
        const double w = TwoPi * std::max(1.0, cutoffHz) * perSample;
        return static_cast<float>(w / (1.0 + w));
    };
    float alpha = coefficient(note.lowPassStart);
    std::size_t index = wrap > 0 ? startIndex % wrap : startIndex;
    float phase = 0.0f;
    // Drawn for every waveform, so each note advances the caller's state by at least one value,
    // and later noise notes of a voice continue the sequence instead of repeating it.
    float held = NextNoise(rng);
    float filterState = 0.0f;
    bool cycled = false;  // noise: the hold period ended, take a new value
    for (std::size_t i = 0; i < count; ++i) {
        float sample = 0.0f;
        switch (note.wave) {
            case Waveform::Sine: sample = FastSine(phase); break;
            case Waveform::Square: sample = phase < 0.5f ? 1.0f : -1.0f; break;
            case Waveform::Triangle: sample = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
            case Waveform::Saw: sample = 2.0f * phase - 1.0f; break;
            case Waveform::Noise:
                // For noise the frequency is the rate of new values: 4410 Hz at a rate of 44100
                // holds each for about 10 samples. At zero or below, every sample gets a new one.
                if (frequency.value <= 0.0 || cycled) held = NextNoise(rng);
                cycled = false;
                sample = held;
                break;
        }
        phase += static_cast<float>(frequency.value * perSample);
        if (phase >= 1.0f) {
            // Taking off the whole part, not just 1, brings the phase back below 1 even when one
            // step spans several cycles; FastSine needs that range.
            phase -= std::floor(phase);
            cycled = true;
        }
        if (filtered) {
            if (!fixedCutoff) {
                alpha = coefficient(cutoff.value);
                cutoff.Advance();
            }
            filterState += alpha * (sample - filterState);
            sample = filterState;
        }
        frequency.Advance();
        out[index] += sample * envelope.Level(static_cast<float>(i)) * volume;
        // With `wrap` 0 the incremented index never equals it, so it just runs on. In a loop, a
        // tail past the end is added onto the beginning.
        if (++index == wrap) index = 0;
    }
}

std::vector<std::int16_t> ToPcm(const std::vector<float>& mix, float volume) {
    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float v = std::clamp(mix[i] * volume, -1.0f, 1.0f);
        // Full scale maps to 32767 and -32767, so the cast can't overflow; 0.5 becomes 16384.
        pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return pcm;
}

// Rounds to the nearest sample, and a negative time counts as none.
std::size_t Samples(double seconds, int sampleRate) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

}  // namespace

float SoundSynthesiser::NoteFrequency(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

std::size_t SoundSynthesiser::SampleCount(const SoundRecipe& recipe, int sampleRate) {
    return Samples(recipe.durationSeconds, sampleRate);
}

std::vector<std::int16_t> SoundSynthesiser::Render(const SoundRecipe& recipe, int sampleRate) {
    const std::size_t total = SampleCount(recipe, sampleRate);
    std::vector<float> mix(total, 0.0f);
    for (std::size_t l = 0; l < recipe.layers.size(); ++l) {
        const SoundLayer& layer = recipe.layers[l];
        // A layer that starts past the end gets a count of 0 and adds nothing.
        const std::size_t start = std::min(total, Samples(layer.startSeconds, sampleRate));
        std::size_t count = layer.durationSeconds > 0.0f ? Samples(layer.durationSeconds, sampleRate) : total - start;
        // AddNote doesn't check bounds without a wrap, so the cut happens here: in a clip of 1000
        // samples, a layer at 750 lasting 500 is cut to 250.
        count = std::min(count, total - start);
        std::uint64_t rng = HashName(recipe.name, l + 1);
        const Note note{layer.wave, layer.frequencyStart, layer.frequencyEnd, layer.volume, &layer.envelope,
                        layer.lowPassStart, layer.lowPassEnd};
        AddNote(mix, start, count, 0, note, rng, sampleRate);
    }
    return ToPcm(mix, recipe.volume);
}

double SoundSynthesiser::LoopSeconds(const MusicRecipe& recipe) {
    if (recipe.bpm <= 0.0f) return 0.0;
    // Each chord lasts one bar: 4 chords of 4 beats at 120 bpm make 8 seconds.
    return static_cast<double>(recipe.chords.size()) * recipe.beatsPerBar * 60.0 / recipe.bpm;
}

std::size_t SoundSynthesiser::LoopSampleCount(const MusicRecipe& recipe, int sampleRate) {
    return Samples(LoopSeconds(recipe), sampleRate);
}

std::vector<std::int16_t> SoundSynthesiser::RenderMusic(const MusicRecipe& recipe, int sampleRate) {
    const std::size_t total = LoopSampleCount(recipe, sampleRate);
    std::vector<float> mix(total, 0.0f);
    // Has to come before the division by bpm and the modulo by `total` below; a bpm of zero or
    // less ends here too.
    if (total == 0) return {};
    const double barSeconds = recipe.beatsPerBar * 60.0 / recipe.bpm;
    for (std::size_t v = 0; v < recipe.voices.size(); ++v) {
        const MusicVoice& voice = recipe.voices[v];
        if (voice.steps.empty()) continue;
        std::uint64_t rng = HashName(recipe.name, 1000 + v);
        const double stepSeconds = barSeconds / static_cast<double>(voice.steps.size());
        // A gate above 1 makes a note overlap the next step, and the minimum keeps a very short
        // one audible for a sample.
        const std::size_t noteSamples = std::max<std::size_t>(1, Samples(stepSeconds * voice.gate, sampleRate));
        for (std::size_t bar = 0; bar < recipe.chords.size(); ++bar) {
            const std::vector<int>& chord = recipe.chords[bar];
            // Counts the played steps of this bar only, so an arpeggio starts again from the first
            // chord note in each bar and rests don't advance it.
            std::size_t hit = 0;
            for (std::size_t k = 0; k < voice.steps.size(); ++k) {
                if (voice.steps[k] != 'x') continue;
                // Computed from the bar and step numbers, not summed up, so rounding errors don't
                // build up along the loop. With 2 second bars of 16 steps, step 4 of bar 1 starts
                // at 2.5 s.
                const std::size_t start = Samples(static_cast<double>(bar) * barSeconds + static_cast<double>(k) * stepSeconds,
                                                  sampleRate) % total;
                const auto play = [&](double f0, double f1) {
                    const Note note{voice.wave, f0, f1, voice.volume, &voice.envelope, voice.lowPass, voice.lowPass};
                    AddNote(mix, start, noteSamples, total, note, rng, sampleRate);
                };
                const auto pitch = [&](int midi) { return static_cast<double>(NoteFrequency(midi + 12 * voice.octave)); };
                switch (voice.source) {
                    case NoteSource::Chord:
                        for (int n : chord) play(pitch(n), pitch(n));
                        break;
                    case NoteSource::Root:
                        if (!chord.empty()) play(pitch(chord[0]), pitch(chord[0]));
                        break;
                    case NoteSource::Arpeggio:
                        if (!chord.empty()) {
                            // A chord of 60, 64, 67 plays 60 again on the fourth hit.
                            const int n = chord[hit % chord.size()];
                            play(pitch(n), pitch(n));
                        }
                        break;
                    case NoteSource::Fixed:
                        play(voice.frequencyStart, voice.frequencyEnd);
                        break;
                }
                ++hit;
            }
        }
    }
    return ToPcm(mix, recipe.volume);
}

std::vector<std::int16_t> SoundSynthesiser::Resample(std::span<const std::int16_t> samples, float pitch) {
    // Written as a negated compare so that a NaN pitch is refused as well.
    if (samples.empty() || !(pitch > 0.0f)) return {};
    const double step = pitch;
    // Counts the read positions up to the last sample: 5 samples at pitch 1.5 are read at 0, 1.5
    // and 3, and the second output is the mean of samples 1 and 2.
    const std::size_t count = static_cast<std::size_t>(static_cast<double>(samples.size() - 1) / step) + 1;
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * step;
        const std::size_t a = std::min(samples.size() - 1, static_cast<std::size_t>(position));
        const std::size_t b = std::min(samples.size() - 1, a + 1);
        const double frac = position - static_cast<double>(a);
        out[i] = static_cast<std::int16_t>(std::lround(samples[a] + (samples[b] - samples[a]) * frac));
    }
    return out;
}

}  // namespace Engine
