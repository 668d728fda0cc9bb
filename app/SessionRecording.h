#pragma once
// A recorded session: what started it (seed, the boot options that change the game, the files of
// the data folder the game read at start) and, frame by frame, the real delta time the frame ran
// with and everything that reached the game from outside before or during its input step (raw
// input, application pauses, the window's size), with the state hash every 100 frames.
//
// The file is binary, little-endian, versioned and closed by a CRC-32 of everything before it:
//   "SFREPLAY" u32 version, header, files, frames, checkpoints, u32 crc
// Reading checks every count against what is left, every value against its range and the total
// size against MaxFileBytes, so a truncated or damaged file gives one line saying where, never a
// crash or a half-read session.
#include "engine/input/InputCodes.h"
#include "engine/input/InputEvents.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Strandfire {

struct RecordedEvent {
    enum class Kind : std::uint8_t {
        // Raw input, as InputSystem's Inject* calls take it.
        Pointer, Key, GamepadButton, Stick, Trigger, GamepadCount, FocusLost,
        // The window lost focus or was minimised (1), or came back (0): before the frame.
        ApplicationPause,
        // The window's drawable size, the 3D view's viewport: before the frame.
        Viewport,
        // The size the interface lays itself out for: at the frame's render step.
        UiScreen,
        Count
    };
    Kind kind = Kind::Pointer;
    std::uint8_t code = 0;   // pointer id, key, button, stick or trigger
    std::uint8_t state = 0;  // pointer phase; 1/0 down/up or paused/resumed
    std::int32_t count = 0;  // gamepads connected
    Engine::Vector2 value{0.0f, 0.0f};  // position, stick, trigger (x), sizes
};

struct RecordedFrame {
    float deltaSeconds = 0.0f;  // real seconds handed to the frame
    std::vector<RecordedEvent> events;
};

struct StateCheckpoint {
    std::int32_t frame = 0;  // the runtime's frame count, a multiple of CheckpointEvery
    std::uint64_t hash = 0;
};

// A file the game reads from its data folder at start, as it was when the session began.
struct RecordedFile {
    std::string name;
    std::string bytes;
};

struct SessionRecording {
    static constexpr std::uint32_t Version = 1;
    static constexpr int CheckpointEvery = 100;
    static constexpr std::uint64_t MaxFileBytes = 256ull * 1024 * 1024;
    static constexpr std::uint64_t MaxDataFileBytes = 64ull * 1024 * 1024;
    // Frames run with at most this delta; anything else in a file is damage.
    static constexpr float MaxDeltaSeconds = 1.0f;

    std::uint64_t seed = 1;
    bool autoplay = false;
    bool endless = false;
    bool headless = false;           // how it was played; the replay is headless either way
    bool noAds = false;              // --no-ads: no house ads between the levels
    bool dev = false;                // --dev: the debug panel could open
    std::string language;            // --lang as given ("" = the device's)
    std::string locale;              // the locale the game was given, resolved
    std::int32_t windowWidth = 0;    // asked for; the frames carry the sizes really used
    std::int32_t windowHeight = 0;
    std::uint64_t contentHash = 0;   // ContentHash() of the content it ran on
    std::int64_t clockStartSeconds = 0;  // the game's calendar clock at start (Unix seconds)
    std::vector<RecordedFile> files;
    std::vector<RecordedFrame> frames;
    std::vector<StateCheckpoint> checkpoints;

    // The data folder files a session records and a replay puts back (the save, its last good
    // copy, the preferences store, the remote configuration).
    [[nodiscard]] static const std::vector<std::string>& DataFileNames();
};

// The bytes of a recording.
[[nodiscard]] std::string EncodeRecording(const SessionRecording& recording);
// None on any damage, with one line in `error` ("truncated in frame 1234", "checksum mismatch").
[[nodiscard]] std::optional<SessionRecording> DecodeRecording(const std::string& bytes, std::string& error);

// Written atomically (a crash leaves the old file or the new one). False with `error` set.
[[nodiscard]] bool WriteRecording(const std::filesystem::path& path, const SessionRecording& recording, std::string& error);
// Reads at most MaxFileBytes; none with `error` naming the file and what is wrong.
[[nodiscard]] std::optional<SessionRecording> ReadRecording(const std::filesystem::path& path, std::string& error);

// FNV-1a over the relative paths and bytes of every file under `root`, in path order.
[[nodiscard]] std::uint64_t ContentHash(const std::filesystem::path& root);

}  // namespace Strandfire
