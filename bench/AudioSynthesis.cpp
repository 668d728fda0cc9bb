// Start-up cost of the sound recipes: every clip, and every music loop, synthesised at 44.1 kHz.
// Budget: all clips well under 100 ms together, so the game opens without a wait.
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/SoundSynthesiser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Parsed on first use and then shared by the synthesis benchmarks. Parse errors are not reported
// here, but an empty book would show up as a "clips" or "loops" counter of zero.
const Engine::SoundBook& Book() {
    static const Engine::SoundBook book = Engine::SoundRecipeParser::ParseFile(std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json").book;
    return book;
}

void AllClips(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        for (const auto& recipe : Book().sounds) {
            // The finished buffer is handed to DoNotOptimize, which keeps the compiler from
            // dropping a render whose result is otherwise unused.
            auto pcm = Engine::SoundSynthesiser::Render(recipe, 44100);
            samples += pcm.size();
            benchmark::DoNotOptimize(pcm.data());
        }
    }
    state.counters["clips"] = static_cast<double>(Book().sounds.size());
    // samples adds up over all iterations, and kIsRate divides that total by the measured time.
    state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(AllClips)->Unit(benchmark::kMillisecond);

void AllMusicLoops(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& recipe : Book().music) {
            auto pcm = Engine::SoundSynthesiser::RenderMusic(recipe, 44100);
            benchmark::DoNotOptimize(pcm.data());
        }
    }
    state.counters["loops"] = static_cast<double>(Book().music.size());
}
BENCHMARK(AllMusicLoops)->Unit(benchmark::kMillisecond);

// Calls the parser directly instead of Book(), whose cached result would leave nothing to time.
// Reading the file is part of the cost.
void ParseRecipes(benchmark::State& state) {
    const std::string path = std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json";
    for (auto _ : state) {
        auto parsed = Engine::SoundRecipeParser::ParseFile(path);
        benchmark::DoNotOptimize(parsed.book.sounds.data());
    }
}
BENCHMARK(ParseRecipes)->Unit(benchmark::kMillisecond);

}  // namespace
