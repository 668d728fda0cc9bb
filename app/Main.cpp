// strandfire: parses flags, builds the runtime and runs it.
#include "app/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    const Strandfire::ParseResult parsed = Strandfire::ParseCommandLine(argc, argv);
    if (parsed.status == Strandfire::ParseResult::Status::Exit) return parsed.exitCode;
    const Strandfire::LaunchOptions& options = parsed.options;
    Engine::Log::SetConsoleEnabled(!options.quiet);

    Engine::Runtime runtime(Engine::RuntimeOptions{.seed = options.seed});
    const auto started = std::chrono::steady_clock::now();
    constexpr float frameSeconds = 1.0f / 60.0f;
    if (options.frames) {
        runtime.RunFrames(*options.frames, frameSeconds);
    } else if (options.seconds) {
        runtime.RunGameSeconds(*options.seconds, frameSeconds);
    } else {
        runtime.RunFrames(1, frameSeconds);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s\n", fmt::format("strandfire: ran {} frames, {:.2f} s of game time, in {:.3f} s (seed {})",
                                    runtime.GetTime().frameCount, runtime.GetTime().time, wall, options.seed)
                            .c_str());
    return 0;
}
