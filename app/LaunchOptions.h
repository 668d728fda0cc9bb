#pragma once
// What the command line asked for. Parsing lives here so the executable stays thin.
#include <cstdint>
#include <optional>
#include <string>

namespace Strandfire {

struct LaunchOptions {
    bool headless = false;
    std::optional<int> frames;        // stop after this many frames
    std::optional<float> seconds;     // stop after this many game seconds (headless)
    std::uint64_t seed = 1;
    std::string dataDir;              // persistent data folder ("" = default resolution)
    std::string contentDir;           // designer content ("" = the shipped data/ folder)
    std::string language;             // "" = device language
    std::string screenshot;           // PNG path, written at the last frame
    int windowWidth = 540;            // --window WxH: a phone held upright unless asked otherwise
    int windowHeight = 960;
    bool fullscreen = false;
    bool quiet = false;
    bool autoplay = false;            // the pilot presses the buttons a player presses
    bool endless = false;             // with autoplay: endless runs once the mode is open
};

struct ParseResult {
    enum class Status { Run, Exit } status = Status::Run;
    int exitCode = 0;  // for Exit: 0 after --help/--version, 2 for bad flags
    LaunchOptions options;
};

// Parses argv. Help, version and usage errors are printed here.
[[nodiscard]] ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace Strandfire
