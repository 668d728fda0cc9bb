// The command line as a player or a script types it: every option the README lists is taken,
// and what makes no sense is refused with one line naming the flag and exit code 2.
#include "app/LaunchOptions.h"
#include "tests/app/ParsedCommandLine.h"

#include "engine/platform/DeviceServices.h"
#include "game/localization/DeviceLanguage.h"
#include "game/localization/MultiLanguageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Strandfire::LaunchOptions;
using Strandfire::ParseResult;

using AppTest::Parse;
using AppTest::Parsed;

// Feeds argument lists through Parse, which runs the command-line parser and captures its stderr,
// then checks the status, the exit code, the options and the printed text. Refused and accepted
// lines are two tables, each walked by one loop, so a new case is one more row. A refused row
// carries a fragment of the expected message, an accepted row a predicate over the resulting
// options. Two more tests follow the languages: one parses the codes that the refusal message
// itself offers, the other takes each supported code through locale normalisation and device
// detection back to the code it started as.
struct BadLine {
    std::vector<std::string> arguments;
    std::string messagePart;  // the line names the flag and what it takes
};

TEST(LaunchOptions, WhatMakesNoSenseIsRefusedWithOneLineAndExitCode2) {
    // The first row of a flag pins the start of its message, later ones mostly just the quoted
    // value. Several rows sit one step outside a limit: 86401 seconds, seed 18446744073709551616
    // (2^64) and 2147483648 frames (2^31). The accepted table below holds the partner of each, one
    // lower.
    const std::vector<BadLine> lines = {
        {{"--seconds", "nan"}, "--seconds: expected a number of seconds above 0 and at most 86400, not 'nan'"},
        {{"--seconds", "inf"}, "not 'inf'"},
        {{"--seconds", "-1"}, "not '-1'"},
        {{"--seconds", "0"}, "not '0'"},
        {{"--seconds", "1e-50"}, "not '1e-50'"},  // 0 as a float: no limit at all
        {{"--seconds", "86401"}, "not '86401'"},
        {{"--seconds", "5s"}, "not '5s'"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "99999999999999999999999"}, "not '99999999999999999999999'"},
        {{"--seed", "18446744073709551616"}, "not '18446744073709551616'"},
        {{"--seed", "+7"}, "not '+7'"},
        {{"--seed", "0x10"}, "not '0x10'"},
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 2147483647, not '0'"},
        {{"--frames=-3"}, "not '-3'"},
        {{"--frames", "1.5"}, "not '1.5'"},
        {{"--frames", "2147483648"}, "not '2147483648'"},
        {{"--lang", "xx"}, "--lang: unknown language 'xx'; the languages are en, af, ar,"},
        {{"--lang", "eu"}, "unknown language 'eu'"},  // the game knows Basque but has no texts for it
        {{"--lang", "Finnish"}, "unknown language 'Finnish'"},
        {{"--lang", "FU"}, "unknown language 'FU'"},  // the list's codes are folder names, matched exactly
        {{"--lang", ""}, "unknown language ''"},
        {{"--window", "10x10"}, "--window: expected WIDTHxHEIGHT"},
        {{"--msaa", "3"}, "--msaa: expected 0 (off), 2, 4 or 8, not '3'"},
        {{"--msaa", "16"}, "not '16'"},
        {{"--msaa", "-4"}, "not '-4'"},
        {{"--no-such-flag"}, "--no-such-flag"},
    };
    for (const BadLine& line : lines) {
        const Parsed parsed = Parse(line.arguments);
        // front() needs at least one argument, so no row here may be empty. The size check is for
        // rows of a single word, such as `--frames=-3`.
        SCOPED_TRACE(line.arguments.front() + (line.arguments.size() > 1 ? " " + line.arguments[1] : ""));
        EXPECT_EQ(parsed.result.status, ParseResult::Status::Exit);
        EXPECT_EQ(parsed.result.exitCode, 2);
        EXPECT_NE(parsed.errors.find(line.messagePart), std::string::npos) << parsed.errors;
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // does not search the rest of the text.
        EXPECT_EQ(parsed.errors.rfind("strandfire: ", 0), 0u) << parsed.errors;
        // This has to stop the test: for an empty text, size() - 1 wraps round to npos, which is
        // also what find returns, and the next check would pass with nothing printed.
        ASSERT_FALSE(parsed.errors.empty());
        // The first newline must be the last character, which proves both that the line is ended
        // and that no second one follows.
        EXPECT_EQ(parsed.errors.find('\n'), parsed.errors.size() - 1) << "not one line: " << parsed.errors;
    }
}

// Works from the printed text rather than from the language table: it cuts the list out of the
// message for `xx` and gives each code back to the parser.
TEST(LaunchOptions, TheUnknownLanguageMessageNamesOnlyCodesThatAreTaken) {
    const std::string message = Parse({"--lang", "xx"}).errors;
    const std::string listStart = "the languages are ";
    const size_t from = message.find(listStart);
    ASSERT_NE(from, std::string::npos) << message;
    std::string list = message.substr(from + listStart.size());
    // The list ends before the opening bracket. Without one, find gives npos and substr keeps the
    // whole rest, so the last code would carry the text after it.
    list = list.substr(0, list.find(" ("));
    int codes = 0;
    for (size_t at = 0; at < list.size();) {
        // The last code has no comma behind it, so npos is clamped to the list's size. For "en,
        // af" the ends are 2 and 6; `at` goes 0, 4, 8, and 8 is past the size of 6, which ends the
        // loop.
        const size_t end = std::min(list.find(", ", at), list.size());
        const std::string code = list.substr(at, end - at);
        const Parsed parsed = Parse({"--lang", code});
        EXPECT_EQ(parsed.result.status, ParseResult::Status::Run) << code << ": " << parsed.errors;
        ++codes;
        at = end + 2;
    }
    // An empty list would run the loop zero times and pass unnoticed.
    EXPECT_GT(codes, 1) << message;
}

TEST(LaunchOptions, EveryValidUseIsTaken) {
    struct GoodLine {
        std::vector<std::string> arguments;
        // Looks just at the options its row is about, so a new field in LaunchOptions leaves the
        // existing rows alone.
        std::function<bool(const LaunchOptions&)> holds;
    };
    // The row without arguments pins the defaults, among them seed 1. The value for 1e-3 is
    // compared exactly, so the parser must round to the same float as the literal. Locales such as
    // `de_DE.UTF-8` and `EN-gb` are kept as typed, while list codes that are not usable as locales
    // are rewritten, for example `fu` to `fi`.
    const std::vector<GoodLine> lines = {
        {{}, [](const LaunchOptions& o) { return !o.frames && !o.seconds && o.seed == 1 && o.language.empty() && !o.antialiasing; }},
        {{"--headless", "--frames", "600"}, [](const LaunchOptions& o) { return o.headless && o.frames == 600; }},
        {{"--frames=1"}, [](const LaunchOptions& o) { return o.frames == 1; }},
        {{"--frames", "2147483647"}, [](const LaunchOptions& o) { return o.frames == 2147483647; }},
        {{"--seconds", "2.5"}, [](const LaunchOptions& o) { return o.seconds == 2.5f; }},
        {{"--seconds", "86400"}, [](const LaunchOptions& o) { return o.seconds == 86400.0f; }},
        {{"--seconds", "1e-3"}, [](const LaunchOptions& o) { return o.seconds == 1e-3f; }},
        {{"--seed", "0"}, [](const LaunchOptions& o) { return o.seed == 0; }},
        {{"--seed", "18446744073709551615"}, [](const LaunchOptions& o) { return o.seed == 18446744073709551615ull; }},
        {{"--seed", "42"}, [](const LaunchOptions& o) { return o.seed == 42; }},
        {{"--lang", "en"}, [](const LaunchOptions& o) { return o.language == "en"; }},
        {{"--lang", "de"}, [](const LaunchOptions& o) { return o.language == "de"; }},
        {{"--lang", "pt-BR"}, [](const LaunchOptions& o) { return o.language == "pt-BR"; }},
        {{"--lang", "de_DE.UTF-8"}, [](const LaunchOptions& o) { return o.language == "de_DE.UTF-8"; }},
        {{"--lang", "zh-TW"}, [](const LaunchOptions& o) { return o.language == "zh-TW"; }},
        {{"--lang", "EN-gb"}, [](const LaunchOptions& o) { return o.language == "EN-gb"; }},
        // The list's own codes, also those that are folder names: each becomes a locale reaching its table.
        {{"--lang", "fu"}, [](const LaunchOptions& o) { return o.language == "fi"; }},
        {{"--lang", "Hindi"}, [](const LaunchOptions& o) { return o.language == "hi"; }},
        {{"--lang", "zh-Hans-CN"}, [](const LaunchOptions& o) { return o.language == "zh-CN"; }},
        {{"--lang", "zh-Hant-HK"}, [](const LaunchOptions& o) { return o.language == "zh-HK"; }},
        {{"--lang", "ur_PK"}, [](const LaunchOptions& o) { return o.language == "ur_PK"; }},
        {{"--lang", "nn"}, [](const LaunchOptions& o) { return o.language == "nn"; }},
        {{"--data-dir", "/tmp/x", "--content-dir", "data"},
         [](const LaunchOptions& o) { return o.dataDir == "/tmp/x" && o.contentDir == "data"; }},
        {{"--screenshot", "a.png", "--frames", "3"}, [](const LaunchOptions& o) { return o.screenshot == "a.png"; }},
        {{"--window", "1280x720", "--fullscreen"},
         [](const LaunchOptions& o) { return o.windowWidth == 1280 && o.windowHeight == 720 && o.fullscreen; }},
        {{"--quiet", "--autoplay", "--endless"}, [](const LaunchOptions& o) { return o.quiet && o.autoplay && o.endless; }},
        {{"--msaa", "0"}, [](const LaunchOptions& o) { return o.antialiasing == 0; }},
        {{"--msaa", "8"}, [](const LaunchOptions& o) { return o.antialiasing == 8; }},
    };
    for (const GoodLine& line : lines) {
        const Parsed parsed = Parse(line.arguments);
        // The first row has no arguments, and front() on an empty vector is undefined, so it gets
        // a name of its own.
        SCOPED_TRACE(line.arguments.empty() ? std::string("(none)") : line.arguments.front());
        // A refused line ends the whole test here, because the options of a refused parse are not
        // worth checking; the rows after it are then not run.
        ASSERT_EQ(parsed.result.status, ParseResult::Status::Run) << parsed.errors;
        EXPECT_TRUE(parsed.errors.empty()) << parsed.errors;
        EXPECT_TRUE(line.holds(parsed.result.options));
    }
}

}  // namespace

// `--lang CODE` for every code of the language list ends, through the device layer and the game's
// language detection, at that code's table.
TEST(LaunchOptions, EveryCodeOfTheLanguageListChoosesItsTable) {
    namespace Language = Game::Language;
    for (const std::string& code : Language::MultiLanguageManager::SupportedLanguageCodes()) {
        const Parsed parsed = Parse({"--lang", code});
        ASSERT_EQ(parsed.result.status, ParseResult::Status::Run) << code << ": " << parsed.errors;
        // Takes the option as the parser left it, not the code as typed. For `fu` that is `fi`,
        // and the lookup below must still come back to `fu`.
        const std::string locale = Engine::DeviceServices::NormaliseLocale(parsed.result.options.language);
        ASSERT_FALSE(locale.empty()) << code << " -> " << parsed.result.options.language;
        // The lambda holds its own copy of the locale, so it does not depend on this loop's
        // variable however long it is kept.
        const Language::DeviceLanguage device = Language::DeviceLanguage::FromLocale([locale] { return locale; });
        EXPECT_EQ(Language::MultiLanguageManager::ShortcutLanguageOf(device), code) << parsed.result.options.language;
    }
}
