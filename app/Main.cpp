// strandfire: parses flags and runs one game session (content, data folder, runtime, window or
// headless driver, the shipped start-up).
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    const Strandfire::ParseResult parsed = Strandfire::ParseCommandLine(argc, argv);
    if (parsed.status == Strandfire::ParseResult::Status::Exit) return parsed.exitCode;
    Engine::Log::SetConsoleEnabled(!parsed.options.quiet);
    Strandfire::GameSession session(parsed.options);
    return session.Run();
}
