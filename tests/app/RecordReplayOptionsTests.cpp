// The command line of recorded sessions: --record and --replay take a file; a replay takes its
// seed, language, pilot and length from the recording, so flags that would change them, and
// recording while replaying, are refused with one line and exit code 2.
#include "app/LaunchOptions.h"
#include "tests/app/ParsedCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strandfire::ParseResult;

using AppTest::Parse;
using AppTest::Parsed;

// Checks, through Parse, which command lines with a recording or a replay reach status Run and
// which end with exit code 2. The first test reads the file names back from the options, beside
// flags that may go with them. The second walks a table of refused lines, each with a fragment of
// the message it must print. No test creates the files it names, so these are checks of the
// command line alone.
TEST(RecordReplayOptions, RecordAndReplayTakeAFile) {
    const Parsed record = Parse({"--record", "run.sfr", "--autoplay", "--seed", "5", "--frames", "600"});
    ASSERT_EQ(record.result.status, ParseResult::Status::Run) << record.errors;
    EXPECT_EQ(record.result.options.record, "run.sfr");
    // An empty name is how the options say that no replay was asked for.
    EXPECT_TRUE(record.result.options.replay.empty());

    // Covers the form with an equals sign. `--window` is fine while recording, although the table
    // below refuses it for a replay.
    const Parsed windowed = Parse({"--record=hands.sfr", "--window", "1280x720"});
    ASSERT_EQ(windowed.result.status, ParseResult::Status::Run) << windowed.errors;
    EXPECT_EQ(windowed.result.options.record, "hands.sfr");

    // Where the replay keeps its files and how much it prints stay the player's choice.
    const Parsed replay = Parse({"--replay", "run.sfr", "--data-dir", "/tmp/r", "--quiet", "--headless"});
    ASSERT_EQ(replay.result.status, ParseResult::Status::Run) << replay.errors;
    EXPECT_EQ(replay.result.options.replay, "run.sfr");
    EXPECT_EQ(replay.result.options.dataDir, "/tmp/r");
}

TEST(RecordReplayOptions, WhatAReplayCannotTakeIsRefused) {
    struct Refused {
        std::vector<std::string> arguments;
        std::string messagePart;
    };
    // The first two rows differ only in order and expect the same message, so the refusal must not
    // depend on which flag comes first. In the last row the value is missing altogether, and the
    // message only has to name the flag.
    const std::vector<Refused> lines = {
        {{"--replay", "a.sfr", "--record", "b.sfr"}, "--replay: cannot go with --record"},
        {{"--record", "b.sfr", "--replay", "a.sfr"}, "--replay: cannot go with --record"},
        {{"--replay", "a.sfr", "--seed", "3"}, "--replay: cannot go with --seed: the recording decides that"},
        {{"--replay", "a.sfr", "--autoplay"}, "cannot go with --autoplay"},
        {{"--replay", "a.sfr", "--endless"}, "cannot go with --endless"},
        {{"--replay", "a.sfr", "--lang", "de"}, "cannot go with --lang"},
        {{"--replay", "a.sfr", "--frames", "10"}, "cannot go with --frames"},
        {{"--replay", "a.sfr", "--seconds", "10"}, "cannot go with --seconds"},
        {{"--replay", "a.sfr", "--window", "640x480"}, "cannot go with --window"},
        {{"--replay", "a.sfr", "--fullscreen"}, "cannot go with --fullscreen"},
        {{"--replay", "a.sfr", "--screenshot", "x.png"}, "cannot go with --screenshot"},
        {{"--replay", ""}, "--replay: expected a file name"},
        {{"--record", ""}, "--record: expected a file name"},
        {{"--replay"}, "--replay"},
    };
    for (const Refused& line : lines) {
        std::string joined;
        // Nearly all rows start with the same two words, so the trace needs the whole line to tell
        // which one failed.
        for (const std::string& a : line.arguments) joined += a + " ";
        SCOPED_TRACE(joined);
        const Parsed parsed = Parse(line.arguments);
        EXPECT_EQ(parsed.result.status, ParseResult::Status::Exit);
        EXPECT_EQ(parsed.result.exitCode, 2);
        // Must come before the newline check: with an empty text, both sides of that comparison
        // would be npos and it would pass.
        ASSERT_FALSE(parsed.errors.empty());
        EXPECT_EQ(parsed.errors.find('\n'), parsed.errors.size() - 1) << "not one line: " << parsed.errors;
        EXPECT_NE(parsed.errors.find(line.messagePart), std::string::npos) << parsed.errors;
    }
}

}  // namespace
