#pragma once
// What the sound designer writes in data/Audio/Sounds.json: every clip and music loop of the game
// as a small recipe that SoundSynthesiser turns into samples at start-up. No binary assets.
//
// Times are seconds, frequencies Hz, volumes and levels 0..1.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack to full level, decay to `sustain`, hold, then release over the last `release` seconds of
// the note. A note shorter than attack + decay + release squeezes all three in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// One oscillator of a clip.
struct SoundLayer {
    Waveform wave = Waveform::Sine;
    // Swept from start to end over the layer (exponentially: equal musical steps). For noise it is
    // the sample-and-hold rate (lower = rougher, rumbling noise); 0 means plain white noise.
    float frequencyStart = 440.0f;
    float frequencyEnd = 440.0f;
    float startSeconds = 0.0f;     // offset inside the clip
    float durationSeconds = 0.0f;  // 0: until the clip ends
    float volume = 1.0f;
    Envelope envelope;
    // One-pole low-pass cutoff, swept like the frequency; 0 switches the filter off.
    float lowPassStart = 0.0f;
    float lowPassEnd = 0.0f;
};

struct SoundRecipe {
    std::string name;
    float durationSeconds = 0.1f;
    float volume = 1.0f;
    // Each play multiplies its pitch by a uniform factor in [1 - jitter, 1 + jitter].
    float pitchJitter = 0.0f;
    std::vector<SoundLayer> layers;
};

// A name that plays one of several clips at random (hit and scream variations).
struct SoundSet {
    std::string name;
    std::vector<std::string> clips;
};

// Where a music voice takes its notes from on each hit.
enum class NoteSource {
    Chord,     // every note of the bar's chord at once
    Root,      // the chord's first note
    Arpeggio,  // the chord's notes one per hit, upwards, cycling
    Fixed,     // the voice's own frequency sweep (drums)
};

struct MusicVoice {
    Waveform wave = Waveform::Sine;
    NoteSource source = NoteSource::Chord;
    int octave = 0;           // shifts chord notes by whole octaves
    float frequencyStart = 0.0f;  // Fixed voices only
    float frequencyEnd = 0.0f;
    // One bar of hits: 'x' plays, '.' rests; its length sets the step (16 characters = sixteenths).
    std::string steps = "x";
    float gate = 1.0f;        // how much of its step a note lasts
    float volume = 0.3f;
    Envelope envelope;
    float lowPass = 0.0f;     // Hz, 0 off
};

// A seamless loop: one bar per chord; tails that run past the end wrap to the start.
struct MusicRecipe {
    std::string name;
    float bpm = 100.0f;
    int beatsPerBar = 4;
    std::vector<std::vector<int>> chords;  // MIDI note numbers (69 = A4 = 440 Hz)
    float volume = 1.0f;
    std::vector<MusicVoice> voices;
};

struct SoundBook {
    std::vector<SoundRecipe> sounds;
    std::vector<SoundSet> sets;
    std::vector<MusicRecipe> music;
};

}  // namespace Engine
