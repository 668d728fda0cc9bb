// The recording file: what is written reads back the same, and damage of every kind is refused
// with one line saying where, never read as a session.
#include "app/SessionRecording.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

namespace {

using Strandfire::DecodeRecording;
using Strandfire::EncodeRecording;
using Strandfire::RecordedEvent;
using Strandfire::SessionRecording;
using Kind = RecordedEvent::Kind;

// Builds one sample recording and sends it through EncodeRecording and DecodeRecording, once
// untouched and once for each kind of damage. The untouched copy must come back equal field by
// field. Damage is done at one of two points: to the structure before encoding, where the checksum
// still fits and the decoder's checks on values must refuse it, or to the finished bytes. Each use
// takes a new sample, so no case sees another's edits. A last test goes through ReadRecording,
// where the path itself is the problem.
SessionRecording Sample() {
    SessionRecording r;
    r.seed = 0xfeedfacecafebeefull;
    r.autoplay = true;
    r.endless = true;
    r.language = "pt_BR.UTF-8";
    r.locale = "pt-BR";
    r.windowWidth = 540;
    r.windowHeight = 960;
    r.contentHash = 12345;
    r.clockStartSeconds = 1798761600;
    // The explicit length of 14 counts 7 characters of JSON, the zero byte and the 6 of "binary".
    // Without it the string would end at the zero byte and no longer show that file contents may
    // hold one.
    r.files = {{"save", std::string("{\"a\":1}\0binary", 14)}, {"prefs.sqlite", "SQLite format 3"}};
    r.frames.resize(200);
    // Gives neighbouring frames different times, from about 0.01667 s up to about 0.01866 s, so
    // frames that are swapped or repeated in the file do not go unnoticed.
    for (size_t i = 0; i < r.frames.size(); ++i) r.frames[i].deltaSeconds = 1.0f / 60.0f + static_cast<float>(i) * 1e-5f;
    // Ten different kinds share one frame, so their order within it is tested too. The other
    // frames have no events, which must also survive.
    r.frames[0].events = {
        {.kind = Kind::Viewport, .value = {540.0f, 960.0f}},
        {.kind = Kind::Pointer, .code = 3, .state = 2, .value = {12.5f, -3.0f}},
        {.kind = Kind::Key, .code = 23, .state = 1},
        {.kind = Kind::GamepadButton, .code = 9, .state = 0},
        {.kind = Kind::Stick, .code = 1, .value = {-1.0f, 0.25f}},
        {.kind = Kind::Trigger, .code = 0, .value = {0.75f, 0.0f}},
        {.kind = Kind::GamepadCount, .count = 2},
        {.kind = Kind::FocusLost},
        {.kind = Kind::ApplicationPause, .state = 1},
        {.kind = Kind::UiScreen, .value = {1280.0f, 720.0f}},
    };
    // Both lie on the grid of 100 frames, the second at the very last frame. Its hash has all 64
    // bits set, so a hash stored in fewer bits would not read back the same.
    r.checkpoints = {{100, 0x1111}, {200, 0xffffffffffffffffull}};
    return r;
}

// Compares the values exactly, with no tolerance. A nan would not even equal itself, so the sample
// must not contain one.
bool SameEvent(const RecordedEvent& a, const RecordedEvent& b) {
    return a.kind == b.kind && a.code == b.code && a.state == b.state && a.count == b.count && a.value == b.value;
}

TEST(SessionRecording, WhatIsWrittenReadsBackTheSame) {
    const SessionRecording written = Sample();
    std::string error;
    const std::optional<SessionRecording> read = DecodeRecording(EncodeRecording(written), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, written.seed);
    // Sample leaves headless unset, so it has to read back as false beside two flags that are
    // true; this shows up a flag read from the wrong place.
    EXPECT_TRUE(read->autoplay && read->endless && !read->headless);
    EXPECT_EQ(read->language, written.language);
    EXPECT_EQ(read->locale, written.locale);
    EXPECT_EQ(read->windowWidth, 540);
    EXPECT_EQ(read->windowHeight, 960);
    EXPECT_EQ(read->contentHash, written.contentHash);
    EXPECT_EQ(read->clockStartSeconds, written.clockStartSeconds);
    ASSERT_EQ(read->files.size(), 2u);
    EXPECT_EQ(read->files[0].bytes, written.files[0].bytes);
    EXPECT_EQ(read->files[1].name, "prefs.sqlite");
    // The loop indexes the read frames by the count of the written ones, so a difference must stop
    // the test here.
    ASSERT_EQ(read->frames.size(), written.frames.size());
    for (size_t i = 0; i < written.frames.size(); ++i) {
        // Compares the bits, not the numbers: == would take -0 for 0, and a replay needs the very
        // same frame time.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read->frames[i].deltaSeconds), std::bit_cast<std::uint32_t>(written.frames[i].deltaSeconds));
        ASSERT_EQ(read->frames[i].events.size(), written.frames[i].events.size());
        for (size_t e = 0; e < written.frames[i].events.size(); ++e) {
            EXPECT_TRUE(SameEvent(read->frames[i].events[e], written.frames[i].events[e])) << "frame " << i << " event " << e;
        }
    }
    ASSERT_EQ(read->checkpoints.size(), 2u);
    EXPECT_EQ(read->checkpoints[1].frame, 200);
    EXPECT_EQ(read->checkpoints[1].hash, 0xffffffffffffffffull);
}

// One way to spoil a recording. A row sets one of the two functions and leaves the other empty.
struct Damage {
    std::string name;
    std::function<void(SessionRecording&)> change;  // made before encoding, so the checksum is right
    std::function<void(std::string&)> damage;       // made to the bytes
    std::string messagePart;
};

TEST(SessionRecording, DamageIsRefusedWithOneLineSayingWhere) {
    // The byte cuts depend on the file's layout: 2 bytes off the end stay within the checksum,
    // while 60 reach back into the frames. Messages count frames from 1, so frames[5] is reported
    // as frame 6. The version byte is changed without renewing the checksum, yet the message must
    // speak of the version, not of damage. Swapped checkpoints run 200, 100, and it is the 100
    // that gets named.
    const std::vector<Damage> cases = {
        {"empty", {}, [](std::string& b) { b.clear(); }, "not a Strandfire recording"},
        {"another file", {}, [](std::string& b) { b = "{\"save\": true}"; }, "not a Strandfire recording"},
        {"cut in the header", {}, [](std::string& b) { b.resize(20); }, "(truncated) in the header"},
        {"cut in a frame", {}, [](std::string& b) { b.resize(b.size() - 60); }, "(truncated) in frame "},
        {"cut in the checksum", {}, [](std::string& b) { b.resize(b.size() - 2); }, "(truncated) in the checksum"},
        {"a flipped byte", {}, [](std::string& b) { b[b.size() / 2] ^= 0x10; }, ""},
        {"a changed checksum", {}, [](std::string& b) { b.back() ^= 1; }, "a mismatch (the file is damaged) in the checksum"},
        {"bytes after the end", {}, [](std::string& b) { b += "xx"; }, "2 bytes after the end"},
        {"a newer version", {}, [](std::string& b) { b[8] = 2; }, "recording version 2"},
        {"a file outside the data folder", [](SessionRecording& r) { r.files[0].name = "../save"; }, {}, "a data file named '../save'"},
        {"a negative frame time", [](SessionRecording& r) { r.frames[5].deltaSeconds = -0.1f; }, {}, "a frame time of -0.1 s in frame 6"},
        {"a frame time of nan", [](SessionRecording& r) { r.frames[5].deltaSeconds = std::bit_cast<float>(0x7fc00000u); }, {},
         "not finite in frame 6"},
        {"an unknown event", [](SessionRecording& r) { r.frames[1].events = {{.kind = Kind::Count}}; }, {}, "unknown event kind"},
        {"a pointer beyond the last", [](SessionRecording& r) { r.frames[1].events = {{.kind = Kind::Pointer, .code = 11}}; }, {},
         "a pointer id 11"},
        {"a stick beyond its range", [](SessionRecording& r) { r.frames[1].events = {{.kind = Kind::Stick, .value = {2.0f, 0.0f}}}; },
         {}, "a stick beyond"},
        {"an empty screen", [](SessionRecording& r) { r.frames[1].events = {{.kind = Kind::UiScreen}}; }, {}, "a screen of 0 x 0"},
        {"a checkpoint off the grid", [](SessionRecording& r) { r.checkpoints[0].frame = 150; }, {}, "a checkpoint at frame 150"},
        {"a checkpoint past the end", [](SessionRecording& r) { r.checkpoints[1].frame = 300; }, {}, "a checkpoint at frame 300"},
        {"checkpoints out of order", [](SessionRecording& r) { std::swap(r.checkpoints[0], r.checkpoints[1]); }, {},
         "a checkpoint at frame 100"},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        SessionRecording r = Sample();
        // Calling an empty std::function throws, hence the test before each of the two calls.
        if (d.change) d.change(r);
        // The encoder has to write impossible values as they are; if it refused or corrected them,
        // the decoder's checks would not be reached.
        std::string bytes = EncodeRecording(r);
        if (d.damage) d.damage(bytes);
        std::string error;
        EXPECT_FALSE(DecodeRecording(bytes, error));
        EXPECT_FALSE(error.empty());
        // The decoder's text carries no newline at all, not even at its end, unlike the lines the
        // command-line tests capture from stderr.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.find(d.messagePart), std::string::npos) << error;
    }
}

TEST(SessionRecording, AFileThatIsNotThereOrTooLargeIsNamed) {
    std::string error;
    EXPECT_FALSE(Strandfire::ReadRecording("/no/such/recording.sfr", error));
    EXPECT_EQ(error, "'/no/such/recording.sfr': no such file");
    // On Linux this path exists but is a directory. Only the quoted path is checked, and since
    // `error` still holds the first message, the call must replace it.
    EXPECT_FALSE(Strandfire::ReadRecording("/proc", error));
    EXPECT_NE(error.find("'/proc'"), std::string::npos) << error;
}

}  // namespace
