#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#ifndef STRANDFIRE_VERSION
#define STRANDFIRE_VERSION "0.0.0"
#endif

namespace Strandfire {

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult result;
    LaunchOptions& o = result.options;
    CLI::App app{"Strandfire: a top-down action game. Move with the joystick (mouse drag, touch, WASD or a "
                 "gamepad stick); your character aims and fires by itself.",
                 "strandfire"};
    app.set_version_flag("--version", std::string("strandfire ") + STRANDFIRE_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window or audio device");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "Seed of the game's random numbers");
    app.add_option("--data-dir", o.dataDir, "Folder for the save file, preferences and logs");
    app.add_option("--content-dir", o.contentDir, "Folder of designer content (default: the shipped data/)");
    app.add_option("--lang", o.language, "Language code, overriding the device language (e.g. en, de, pt-BR)");
    app.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame (with --frames) and exit");
    std::string window;
    app.add_option("--window", window, "Window size WIDTHxHEIGHT in screen coordinates (default 540x960)")
        ->check([](const std::string& value) -> std::string {
            int w = 0;
            int h = 0;
            char x = 0;
            char rest = 0;
            if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
                h < 64 || w > 16384 || h > 16384) {
                return "expected WIDTHxHEIGHT, e.g. 1280x720 (64 to 16384 each)";
            }
            return "";
        });
    app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles it)");
    app.add_flag("--quiet", o.quiet, "Print only errors and the summary");
    app.add_flag("--autoplay", o.autoplay, "Let the pilot play: it presses play on the main menu");
    app.add_flag("--endless", o.endless,
                 "With --autoplay: the pilot plays endless runs once the mode is open (the campaign until then)");
    try {
        app.parse(argc, argv);
        if (!window.empty()) {
            char x = 0;
            (void)std::sscanf(window.c_str(), "%d%c%d", &o.windowWidth, &x, &o.windowHeight);
        }
    } catch (const CLI::CallForHelp& e) {
        result.status = ParseResult::Status::Exit;
        result.exitCode = app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        result.status = ParseResult::Status::Exit;
        result.exitCode = app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "strandfire: " << e.what() << "\n\n" << app.help() << std::flush;
        result.status = ParseResult::Status::Exit;
        result.exitCode = 2;
    }
    return result;
}

}  // namespace Strandfire
