/*
 * Turns a SessionRecording into bytes and back, and moves those bytes to and from disk.
 * EncodeRecording lays the fields out through Writer, and DecodeRecording takes them back through
 * Reader in the same order, so a change to one side needs the same change to the other. Reader
 * keeps the first failure and answers zeros after it, which lets the decoder read straight on and
 * look at the outcome at the end. ContentHash stands apart and gives a fingerprint of a content
 * folder.
 */
#include "app/SessionRecording.h"

#include "engine/input/InputSystem.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"
#include "game/persistence/DefaultSaveWrapper.h"
#include "game/persistence/SaveController.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace Strandfire {
namespace {

constexpr char Magic[8] = {'S', 'F', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Far beyond any real frame (the input queue holds 256 before it grows); a larger count is damage.
constexpr std::uint32_t MaxEventsPerFrame = 65535;
constexpr std::uint32_t MaxTextBytes = 256;

// Table-driven CRC-32, one lookup per byte. The table is built on the first call and kept. No
// bytes at all give 0, because the start value is then flipped straight back.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (const char ch : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

class Writer final {
public:
    void U8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        // Low byte first by shifting, so the host's byte order has no say: 0x01020304 goes out as
        // 04 03 02 01.
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Bytes(std::string_view bytes) {
        U32(static_cast<std::uint32_t>(bytes.size()));
        out.append(bytes);
    }
    std::string out;
};

// Every read is checked against what is left; the first failure sticks and names where it was.
class Reader final {
public:
    explicit Reader(std::string_view data) : bytes(data) {}

    void SetPlace(std::string place) { where = std::move(place); }
    [[nodiscard]] bool Failed() const { return !problem.empty(); }
    [[nodiscard]] const std::string& Problem() const { return problem; }
    [[nodiscard]] size_t Left() const { return bytes.size() - at; }
    [[nodiscard]] size_t At() const { return at; }

    // An empty problem means success, so the text built here must not be empty. Later calls change
    // nothing: errors that merely follow from the first failure do not hide it.
    void Fail(const std::string& what) {
        if (problem.empty()) problem = fmt::format("{} in {}", what, where);
    }
    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return static_cast<std::uint8_t>(bytes[at++]);
    }
    std::uint32_t U32() {
        if (!Need(4)) return 0;
        std::uint32_t v = 0;
        // The inner cast matters where char is signed: byte 0x80 would otherwise widen to
        // 0xffffff80 and set the higher bytes of v.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at++])) << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        if (!Need(8)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[at++])) << (8 * i);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        const float v = std::bit_cast<float>(U32());
        // Refused here for all callers, since comparisons with a NaN are false and it would slip
        // past tests such as abs(x) > 1.
        if (!Failed() && !std::isfinite(v)) Fail("a number that is not finite");
        return Failed() ? 0.0f : v;
    }
    std::string Bytes(std::uint64_t maxBytes) {
        const std::uint32_t size = U32();
        if (Failed()) return {};
        // Both tests come before the string is made, so a damaged length cannot ask for a huge
        // allocation.
        if (size > maxBytes) {
            Fail(fmt::format("a length of {} bytes (at most {})", size, maxBytes));
            return {};
        }
        if (!Need(size)) return {};
        std::string v(bytes.substr(at, size));
        at += size;
        return v;
    }
    // A count of items of at least `minItemBytes` each: more than the rest could hold is damage.
    std::uint32_t Count(size_t minItemBytes, std::uint32_t max) {
        const std::uint32_t n = U32();
        if (Failed()) return 0;
        if (n > max) {
            Fail(fmt::format("a count of {} (at most {})", n, max));
            return 0;
        }
        // Widened to 64 bits so the product cannot wrap. With 40 bytes left and 8 per item, 5
        // items pass, while 6 need 48 and fail. Callers can then reserve for the result, and the 0
        // given on failure keeps their loops from starting.
        if (static_cast<std::uint64_t>(n) * minItemBytes > Left()) {
            Fail("the file ends early (truncated)");
            return 0;
        }
        return n;
    }

private:
    // Tested before at moves, so at never passes the end and Left() cannot wrap below zero.
    bool Need(size_t n) {
        if (Failed()) return false;
        if (Left() < n) {
            Fail("the file ends early (truncated)");
            return false;
        }
        return true;
    }
    std::string_view bytes;
    size_t at = 0;
    std::string where = "the header";
    std::string problem;
};

// Writes just the fields a kind uses. A pointer event is the longest with 1 + 1 + 1 + 4 + 4 = 11
// bytes, the figure SessionRecorder counts with, and a lost focus takes 1, its kind alone.
void WriteEvent(Writer& w, const RecordedEvent& e) {
    using Kind = RecordedEvent::Kind;
    w.U8(static_cast<std::uint8_t>(e.kind));
    switch (e.kind) {
        case Kind::Pointer:
            w.U8(e.code);
            w.U8(e.state);
            w.F32(e.value.x);
            w.F32(e.value.y);
            break;
        case Kind::Key:
        case Kind::GamepadButton:
            w.U8(e.code);
            w.U8(e.state);
            break;
        case Kind::Stick:
            w.U8(e.code);
            w.F32(e.value.x);
            w.F32(e.value.y);
            break;
        case Kind::Trigger:
            w.U8(e.code);
            w.F32(e.value.x);
            break;
        case Kind::GamepadCount: w.I32(e.count); break;
        case Kind::FocusLost: break;
        case Kind::ApplicationPause: w.U8(e.state); break;
        case Kind::Viewport:
        case Kind::UiScreen:
            w.F32(e.value.x);
            w.F32(e.value.y);
            break;
        case Kind::Count: break;
    }
}

// Mirrors WriteEvent and adds the range checks that a replay relies on when it casts codes and
// states back to engine types. A failed read does not stop it: the reads after it come back as
// zeros, and the caller's loop ends after this event.
RecordedEvent ReadEvent(Reader& r) {
    using Kind = RecordedEvent::Kind;
    RecordedEvent e;
    const std::uint8_t kind = r.U8();
    // Tested before the cast, so e.kind holds a real kind in the switch.
    if (kind >= static_cast<std::uint8_t>(Kind::Count)) {
        r.Fail(fmt::format("an unknown event kind {}", kind));
        return e;
    }
    e.kind = static_cast<Kind>(kind);
    // limit is one past the highest value accepted: with 2, codes 0 and 1 pass.
    const auto code = [&r, &e](int limit, const char* what) {
        e.code = r.U8();
        if (e.code >= limit) r.Fail(fmt::format("{} {} (at most {})", what, e.code, limit - 1));
    };
    const auto state = [&r, &e](int limit) {
        e.state = r.U8();
        if (e.state >= limit) r.Fail(fmt::format("a state of {} (at most {})", e.state, limit - 1));
    };
    switch (e.kind) {
        case Kind::Pointer:
            code(Engine::InputSystem::MaxPointers, "a pointer id");
            state(static_cast<int>(Engine::PointerPhase::Cancel) + 1);
            e.value.x = r.F32();
            e.value.y = r.F32();
            break;
        case Kind::Key:
            code(Engine::KeyCount, "a key");
            if (e.code == static_cast<std::uint8_t>(Engine::Key::Unknown)) r.Fail("an unknown key");
            state(2);
            break;
        case Kind::GamepadButton:
            code(Engine::GamepadButtonCount, "a gamepad button");
            state(2);
            break;
        case Kind::Stick:
            code(2, "a stick");
            e.value.x = r.F32();
            e.value.y = r.F32();
            if (std::abs(e.value.x) > 1.0f || std::abs(e.value.y) > 1.0f) r.Fail("a stick beyond -1..1");
            break;
        case Kind::Trigger:
            code(2, "a trigger");
            e.value.x = r.F32();
            if (e.value.x < 0.0f || e.value.x > 1.0f) r.Fail("a trigger beyond 0..1");
            break;
        case Kind::GamepadCount:
            e.count = r.I32();
            if (e.count < 0 || e.count > 64) r.Fail(fmt::format("{} gamepads", e.count));
            break;
        case Kind::FocusLost: break;
        case Kind::ApplicationPause: state(2); break;
        case Kind::Viewport:
        case Kind::UiScreen:
            e.value.x = r.F32();
            e.value.y = r.F32();
            if (!(e.value.x >= 1.0f && e.value.x <= 65536.0f && e.value.y >= 1.0f && e.value.y <= 65536.0f)) {
                r.Fail(fmt::format("a screen of {} x {}", e.value.x, e.value.y));
            }
            break;
        case Kind::Count: break;
    }
    return e;
}

}  // namespace

// Doubles as the allow list of DecodeRecording, for the names as well as for the number of files.
// A recording with a file not listed here can be written but not read back.
const std::vector<std::string>& SessionRecording::DataFileNames() {
    static const std::vector<std::string> names = {
        Kelvarin::SaveController::SaveFileName,
        std::string(Kelvarin::SaveController::SaveFileName) + Kelvarin::DefaultSaveWrapper::BackupSuffix,
        Engine::Preferences::FileName,
        std::string(Engine::Preferences::FileName) + "-wal",
        "remote_config.json",
        "ad_network.json",
    };
    return names;
}

std::string EncodeRecording(const SessionRecording& rec) {
    Writer w;
    w.out.append(Magic, sizeof(Magic));
    w.U32(SessionRecording::Version);
    w.U64(rec.seed);
    // One bit per option: autoplay with headless gives 1 + 4 = 5. All five give 31, the limit
    // DecodeRecording tests, so another flag has to raise it there.
    w.U8(static_cast<std::uint8_t>((rec.autoplay ? 1u : 0u) | (rec.endless ? 2u : 0u) | (rec.headless ? 4u : 0u) |
                                   (rec.noAds ? 8u : 0u) | (rec.dev ? 16u : 0u)));
    w.Bytes(rec.language);
    w.Bytes(rec.locale);
    w.I32(rec.windowWidth);
    w.I32(rec.windowHeight);
    w.U64(rec.contentHash);
    w.U64(static_cast<std::uint64_t>(rec.clockStartSeconds));
    w.U32(static_cast<std::uint32_t>(rec.files.size()));
    for (const RecordedFile& f : rec.files) {
        w.Bytes(f.name);
        w.Bytes(f.bytes);
    }
    w.U32(static_cast<std::uint32_t>(rec.frames.size()));
    for (const RecordedFrame& frame : rec.frames) {
        w.F32(frame.deltaSeconds);
        w.U32(static_cast<std::uint32_t>(frame.events.size()));
        for (const RecordedEvent& e : frame.events) WriteEvent(w, e);
    }
    w.U32(static_cast<std::uint32_t>(rec.checkpoints.size()));
    for (const StateCheckpoint& c : rec.checkpoints) {
        w.I32(c.frame);
        w.U64(c.hash);
    }
    // The checksum is worked out before U32 appends to out, so it covers everything from the mark
    // on except itself.
    w.U32(Crc32(w.out));
    // out is a member, not a local of its own, so without the move the whole recording would be
    // copied.
    return std::move(w.out);
}

// Leaves error untouched on success. After the mark and the version, failures gather in r: the
// loops stop, the remaining reads give zeros, and the test near the end throws the part-filled rec
// away.
std::optional<SessionRecording> DecodeRecording(const std::string& bytes, std::string& error) {
    if (bytes.size() < sizeof(Magic) || !std::equal(std::begin(Magic), std::end(Magic), bytes.begin())) {
        error = "not a Strandfire recording (no SFREPLAY mark at its start)";
        return std::nullopt;
    }
    Reader r(std::string_view(bytes).substr(sizeof(Magic)));
    const std::uint32_t version = r.U32();
    // Comes before the other fields, since their layout depends on the version. A file too short
    // to hold one falls through to the common error at the end.
    if (!r.Failed() && version != SessionRecording::Version) {
        error = fmt::format("recording version {}, this game reads version {}", version, SessionRecording::Version);
        return std::nullopt;
    }
    SessionRecording rec;
    rec.seed = r.U64();
    const std::uint8_t flags = r.U8();
    if (flags > 31) r.Fail(fmt::format("unknown flags {}", flags));
    rec.autoplay = (flags & 1u) != 0;
    rec.endless = (flags & 2u) != 0;
    rec.headless = (flags & 4u) != 0;
    rec.noAds = (flags & 8u) != 0;
    rec.dev = (flags & 16u) != 0;
    rec.language = r.Bytes(MaxTextBytes);
    rec.locale = r.Bytes(MaxTextBytes);
    rec.windowWidth = r.I32();
    rec.windowHeight = r.I32();
    rec.contentHash = r.U64();
    rec.clockStartSeconds = static_cast<std::int64_t>(r.U64());

    const std::vector<std::string>& allowed = SessionRecording::DataFileNames();
    // An entry takes at least 8 bytes: two length fields of 4 with nothing behind them.
    const std::uint32_t fileCount = r.Count(8, static_cast<std::uint32_t>(allowed.size()));
    for (std::uint32_t i = 0; i < fileCount && !r.Failed(); ++i) {
        r.SetPlace(fmt::format("data file {}", i + 1));
        RecordedFile f;
        f.name = r.Bytes(MaxTextBytes);
        // The names come back as paths in the data folder: only the game's own files.
        if (!r.Failed() && std::find(allowed.begin(), allowed.end(), f.name) == allowed.end()) {
            r.Fail(fmt::format("a data file named '{}'", f.name));
        }
        f.bytes = r.Bytes(SessionRecording::MaxDataFileBytes);
        rec.files.push_back(std::move(f));
    }

    r.SetPlace("the frame count");
    // A frame also takes at least 8 bytes, a delta time and an event count. The upper limit is
    // that of int32, the type checkpoints number frames with.
    const std::uint32_t frameCount = r.Count(8, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()));
    rec.frames.reserve(frameCount);
    for (std::uint32_t i = 0; i < frameCount && !r.Failed(); ++i) {
        r.SetPlace(fmt::format("frame {}", i + 1));
        RecordedFrame frame;
        frame.deltaSeconds = r.F32();
        if (!r.Failed() && !(frame.deltaSeconds >= 0.0f && frame.deltaSeconds <= SessionRecording::MaxDeltaSeconds)) {
            r.Fail(fmt::format("a frame time of {} s", frame.deltaSeconds));
        }
        // One byte is the least an event takes, its kind alone.
        const std::uint32_t events = r.Count(1, MaxEventsPerFrame);
        frame.events.reserve(events);
        for (std::uint32_t e = 0; e < events && !r.Failed(); ++e) frame.events.push_back(ReadEvent(r));
        rec.frames.push_back(std::move(frame));
    }

    r.SetPlace("the checkpoints");
    // One checkpoint is 4 + 8 bytes, and 250 frames allow at most 250 / 100 = 2 of them.
    const std::uint32_t checkpointCount = r.Count(12, frameCount / SessionRecording::CheckpointEvery);
    int previous = 0;
    for (std::uint32_t i = 0; i < checkpointCount && !r.Failed(); ++i) {
        StateCheckpoint c;
        c.frame = r.I32();
        c.hash = r.U64();
        // SessionReplayer walks the checkpoints in step with the frames, so they must ascend. With
        // 250 frames, 100 then 200 pass; 300 lies past the end, 200 then 100 goes backwards, and
        // previous starting at 0 rules out 0 and below.
        if (!r.Failed() && (c.frame <= previous || c.frame % SessionRecording::CheckpointEvery != 0 ||
                            c.frame > static_cast<std::int64_t>(frameCount))) {
            r.Fail(fmt::format("a checkpoint at frame {}", c.frame));
        }
        previous = c.frame;
        rec.checkpoints.push_back(c);
    }
    r.SetPlace("the checksum");
    // Taken before the stored checksum is read, which moves At() on by 4.
    const size_t covered = sizeof(Magic) + r.At();
    const std::uint32_t crc = r.U32();
    if (!r.Failed() && r.Left() != 0) r.Fail(fmt::format("{} bytes after the end", r.Left()));
    // Comes last, so that damage found earlier is reported by its place; this catches changed
    // values that are still in range.
    if (!r.Failed() && crc != Crc32(std::string_view(bytes).substr(0, covered))) r.Fail("a mismatch (the file is damaged)");
    if (r.Failed()) {
        error = r.Problem();
        return std::nullopt;
    }
    return rec;
}

bool WriteRecording(const std::filesystem::path& path, const SessionRecording& recording, std::string& error) {
    const std::string bytes = EncodeRecording(recording);
    // ReadRecording refuses anything larger, so such a file is not written at all.
    if (bytes.size() > SessionRecording::MaxFileBytes) {
        error = fmt::format("the recording of '{}' would take {} bytes, more than {}", path.string(), bytes.size(),
                            SessionRecording::MaxFileBytes);
        return false;
    }
    std::error_code ec;
    // A bare file name has no parent path; the check then looks at the current folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        error = fmt::format("cannot write '{}': no folder '{}'", path.string(), folder.string());
        return false;
    }
    const Engine::StorageStatus status = Engine::AtomicFile::Write(path, bytes);
    if (!status.Ok) {
        error = fmt::format("cannot write '{}': {}", path.string(), status.Message);
        return false;
    }
    return true;
}

std::optional<SessionRecording> ReadRecording(const std::filesystem::path& path, std::string& error) {
    const Engine::AtomicFile::BoundedRead read = Engine::AtomicFile::ReadRegular(path, SessionRecording::MaxFileBytes);
    if (!read.bytes) {
        using Problem = Engine::AtomicFile::ReadProblem;
        error = read.problem == Problem::Missing    ? fmt::format("'{}': no such file", path.string())
                : read.problem == Problem::TooLarge ? fmt::format("'{}' is larger than {} bytes", path.string(),
                                                                  SessionRecording::MaxFileBytes)
                                                    : fmt::format("'{}': {}", path.string(), read.message);
        return std::nullopt;
    }
    // Kept apart from error so that the path can go in front, as in 'a.rec': the file ends early
    // (truncated) in frame 12.
    std::string problem;
    std::optional<SessionRecording> rec = DecodeRecording(*read.bytes, problem);
    if (!rec) error = fmt::format("'{}': {}", path.string(), problem);
    return rec;
}

// Collects the paths first and hashes afterwards, because a directory walk has no set order. An
// empty root returns the start value.
std::uint64_t ContentHash(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        // Relative to root, so the same content in another folder gives the same hash.
        if (it->is_regular_file(ec)) files.push_back(std::filesystem::relative(it->path(), root, ec));
    }
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 0x100000001b3ull;
        }
        hash ^= 0xffu;  // ends every part, so "ab"+"c" and "a"+"bc" differ
        hash *= 0x100000001b3ull;
    };
    for (const std::filesystem::path& file : files) {
        // The generic form has forward slashes on all platforms, so the separators do not change
        // the hash.
        add(file.generic_string());
        std::ifstream in(root / file, std::ios::binary);
        add(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    return hash;
}

}  // namespace Strandfire
