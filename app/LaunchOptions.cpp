#include "app/LaunchOptions.h"

#include "engine/platform/DeviceServices.h"
#include "game/localization/DeviceLanguage.h"
#include "game/localization/MultiLanguageManager.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

#ifndef STRANDFIRE_VERSION
// Fallback for builds that define no version, so --version still has text to print.
#define STRANDFIRE_VERSION "0.0.0"
#endif

namespace Strandfire {
namespace {

// Whole decimal numbers only: from_chars takes no sign but '-', so "-1" is refused here rather
// than wrapped around, and a number past the type's range is refused rather than clamped.
template <typename T>
std::optional<T> ParseWhole(const std::string& text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The float the run compares against; nan, infinities and numbers that round to 0 as a float
// are refused (0 would mean "no limit" and a nan never compares true, so both runs never end).
std::optional<float> ParseSeconds(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value > static_cast<double>(LaunchOptions::MaxSeconds)) return std::nullopt;
    const auto seconds = static_cast<float>(value);
    if (!(seconds > 0.0f)) return std::nullopt;
    return seconds;
}

// The language a --lang value shows, resolved as the running game resolves it: the device
// layer normalises the locale, the game maps its language to a code of its language list. Empty
// when the game would fall back to English: a code it cannot name, or a language not on its list.
std::string LanguageOfLocale(const std::string& value) {
    namespace Language = Game::Language;
    const std::string locale = Engine::DeviceServices::NormaliseLocale(value);
    if (locale.empty()) return {};
    const std::string code =
        Language::MultiLanguageManager::ShortcutLanguageOf(Language::DeviceLanguage::FromLocale([locale] { return locale; }));
    const std::vector<std::string>& tables = Language::MultiLanguageManager::SupportedLanguageCodes();
    if (std::find(tables.begin(), tables.end(), code) == tables.end()) return {};
    // "en" is also the answer for anything the game cannot name.
    if (code == Language::MultiLanguageManager::DefaultLanguage &&
        Language::DeviceLanguage::SystemLanguageOfLocale(locale) != Game::Language::SystemLanguage::English) {
        return {};
    }
    return code;
}

bool IsTableCode(const std::string& value) {
    const std::vector<std::string>& tables = Game::Language::MultiLanguageManager::SupportedLanguageCodes();
    return std::find(tables.begin(), tables.end(), value) != tables.end();
}

// The locale the device layer is handed for a --lang value. Locales pass as typed; a code of the
// language list that is a folder name, not a locale ("fu" is Finnish, "Hindi" Hindi, "zh-Hans-CN"
// has two subtags), becomes a locale that reaches its table.
std::string LocaleOfLanguageValue(const std::string& value) {
    if (!IsTableCode(value) || LanguageOfLocale(value) == value) return value;
    std::vector<std::string> candidates;
    if (const size_t first = value.find('-'), last = value.rfind('-'); first != last) {
        candidates.push_back(value.substr(0, first) + value.substr(last));
    }
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) candidates.push_back(std::string{a, b});
    }
    const auto locale = std::find_if(candidates.begin(), candidates.end(),
                                     [&value](const std::string& c) { return LanguageOfLocale(c) == value; });
    return locale != candidates.end() ? *locale : value;
}

std::string LanguageCodesForHelp() {
    std::string list;
    for (const std::string& table : Game::Language::MultiLanguageManager::SupportedLanguageCodes()) {
        if (!list.empty()) list += ", ";
        list += table;
    }
    return list;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult result;
    LaunchOptions& o = result.options;
    CLI::App app{"Strandfire: a top-down action game. Move with the joystick (mouse drag, touch, WASD or a "
                 "gamepad stick); your character aims and fires by itself.",
                 "strandfire"};
    app.set_version_flag("--version", std::string("strandfire ") + STRANDFIRE_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window or audio device");
    // Numbers are taken as text and checked here: CLI11's own conversions clamp, wrap and let nan through.
    const std::string framesRule = fmt::format("expected a whole number from 1 to {}", std::numeric_limits<int>::max());
    const std::string secondsRule = fmt::format("expected a number of seconds above 0 and at most {}", LaunchOptions::MaxSeconds);
    const std::string seedRule = fmt::format("expected a whole number from 0 to {}", std::numeric_limits<std::uint64_t>::max());
    const auto rule = [](std::string message, auto parse) {
        return [message = std::move(message), parse](const std::string& value) -> std::string {
            return parse(value) ? std::string() : fmt::format("{}, not '{}'", message, value);
        };
    };
    std::string frames;
    std::string seconds;
    std::string seed;
    app.add_option("--frames", frames, "Stop after N frames")->type_name("N")->check(rule(framesRule, [](const std::string& v) {
        const std::optional<int> n = ParseWhole<int>(v);
        return n && *n >= 1;
    }));
    app.add_option("--seconds", seconds, fmt::format("Stop after S seconds of game time (at most {})", LaunchOptions::MaxSeconds))
        ->type_name("S")
        ->check(rule(secondsRule, [](const std::string& v) { return ParseSeconds(v).has_value(); }));
    app.add_option("--seed", seed, "Seed of the game's random numbers")
        ->type_name("N")
        ->check(rule(seedRule, [](const std::string& v) { return ParseWhole<std::uint64_t>(v).has_value(); }));
    app.add_option("--data-dir", o.dataDir, "Folder for the save file, preferences and logs");
    app.add_option("--content-dir", o.contentDir, "Folder of designer content (default: the shipped data/)");
    app.add_option("--lang", o.language, "Language code or locale, overriding the device language (e.g. en, fu, pt-BR)")
        ->check([](const std::string& value) -> std::string {
            if (IsTableCode(value) || !LanguageOfLocale(value).empty()) return "";
            return fmt::format("unknown language '{}'; the languages are {}", value, LanguageCodesForHelp());
        });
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
    std::string msaa;
    app.add_option("--msaa", msaa, "Antialiased edges with N samples per pixel; 0 turns them off (default: the content's Settings/Graphics.json)")
        ->type_name("N")
        ->check(rule("expected 0 (off), 2, 4 or 8", [](const std::string& v) {
            const std::optional<int> n = ParseWhole<int>(v);
            return n && (*n == 0 || *n == 2 || *n == 4 || *n == 8);
        }));
    app.add_flag("--quiet", o.quiet, "Print only errors and the summary");
    app.add_flag("--autoplay", o.autoplay, "Let the pilot play: it presses play on the main menu");
    app.add_flag("--endless", o.endless,
                 "With --autoplay: the pilot plays endless runs once the mode is open (the campaign until then)");
    const auto fileName = [](const std::string& value) -> std::string {
        return value.empty() ? "expected a file name" : std::string();
    };
    app.add_option("--record", o.record, "Write the seed and every frame's input and time to FILE (play it with --replay)")
        ->type_name("FILE")
        ->check(fileName);
    app.add_option("--replay", o.replay,
                   "Play FILE back headless and compare the game's state every 100 frames (exit 1 on a mismatch, 2 on a bad "
                   "file); the recording brings its seed, language, pilot and length")
        ->type_name("FILE")
        ->check(fileName);
    app.add_flag("--no-ads", o.noAds, "No ad network: interstitials are skipped and rewarded ads are granted at once");
    app.add_flag("--dev", o.dev, "Developer build: the debug panel opens (ten taps on the top-left corner, or a shake)");
    try {
        app.parse(argc, argv);
        if (!o.replay.empty() && !o.record.empty()) {
            throw CLI::ValidationError("--replay", "cannot go with --record: a replay plays a recording, it makes none");
        }
        if (!o.replay.empty()) {
            // A recording brings its own seed, language, pilot and frames: flags that would change them are refused.
            for (const char* taken : {"--seed", "--lang", "--autoplay", "--endless", "--frames", "--seconds",
                                      "--window", "--fullscreen", "--screenshot", "--no-ads", "--dev"}) {
                if (app.count(taken) > 0) {
                    throw CLI::ValidationError("--replay", fmt::format("cannot go with {}: the recording decides that", taken));
                }
            }
        }
        // The checks above passed, so every conversion here succeeds.
        if (!frames.empty()) o.frames = ParseWhole<int>(frames);
        if (!seconds.empty()) o.seconds = ParseSeconds(seconds);
        if (!seed.empty()) o.seed = *ParseWhole<std::uint64_t>(seed);
        if (!o.language.empty()) o.language = LocaleOfLanguageValue(o.language);
        if (!msaa.empty()) o.antialiasing = ParseWhole<int>(msaa);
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
        // One line: what was wrong and where the flags are listed, not the whole help.
        std::string message = e.what();
        std::replace(message.begin(), message.end(), '\n', ' ');
        std::cerr << "strandfire: " << message << " (strandfire --help lists the flags)" << std::endl;
        result.status = ParseResult::Status::Exit;
        result.exitCode = 2;
    }
    return result;
}

}  // namespace Strandfire
