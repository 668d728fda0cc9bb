#pragma once
// What the command line asked for. Parsing lives here so the executable stays thin.
#include <cstdint>
#include <optional>
#include <string>

namespace Strandfire {

struct LaunchOptions {
    // A day of game time. The game clock is a float: far past this, a 1/60 s frame no longer
    // moves it and a --seconds run would never end.
    static constexpr float MaxSeconds = 86400.0f;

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
    std::optional<int> antialiasing;  // --msaa N: samples per pixel, 0 off; unset: Settings/Graphics.json
    bool quiet = false;
    bool autoplay = false;            // the pilot presses the buttons a player presses
    bool endless = false;             // with autoplay: endless runs once the mode is open
    std::string record;               // --record FILE: the session's seed and input, frame by frame
    std::string replay;               // --replay FILE: plays a recording back headless and checks it
    bool noAds = false;               // no ad network: requests are answered at once
    bool dev = false;                 // developer build: the debug panel can open
};

struct ParseResult {
    enum class Status { Run, Exit } status = Status::Run;
    int exitCode = 0;  // for Exit: 0 after --help/--version, 2 for bad flags
    LaunchOptions options;
};

// Parses argv. Help, version and usage errors are printed here; a usage error is one line on
// stderr naming the flag and what it takes.
[[nodiscard]] ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace Strandfire
