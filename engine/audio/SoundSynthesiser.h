#pragma once
// Renders recipes to 16-bit mono PCM. Deterministic: the same recipe and rate give the same
// samples (noise is seeded from the recipe's name), so tests and every run hear the same clip.
#include "engine/audio/SoundRecipe.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class SoundSynthesiser final {
public:
    [[nodiscard]] static std::size_t SampleCount(const SoundRecipe& recipe, int sampleRate);
    [[nodiscard]] static std::vector<std::int16_t> Render(const SoundRecipe& recipe, int sampleRate);

    [[nodiscard]] static double LoopSeconds(const MusicRecipe& recipe);
    [[nodiscard]] static std::size_t LoopSampleCount(const MusicRecipe& recipe, int sampleRate);
    [[nodiscard]] static std::vector<std::int16_t> RenderMusic(const MusicRecipe& recipe, int sampleRate);

    // Plays `samples` faster by `pitch` (2 = an octave up and half as long), linear interpolation.
    [[nodiscard]] static std::vector<std::int16_t> Resample(std::span<const std::int16_t> samples, float pitch);

    // 440 * 2^((note - 69) / 12).
    [[nodiscard]] static float NoteFrequency(int midiNote);
};

}  // namespace Engine
