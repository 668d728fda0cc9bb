#include "game/persistence/GlobalSave.h"

#include "game/persistence/GameUtil.h"

#include "engine/core/Log.h"

#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <exception>
#include <limits>

namespace Kelvarin {
namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;

std::string RecordLabel(std::int32_t hash, std::string_view name) {
    if (name.empty()) return fmt::format("hash {}", hash);
    return fmt::format("'{}' (hash {})", name, hash);
}

// Local date and time with its UTC offset, e.g. 2026-11-01T14:05:09+0100, so the moment survives
// a change of time zone between runs.
std::string FormatLocalTime(Clock::time_point moment) {
    const std::time_t seconds = Clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return std::string(text, length);
}

constexpr double MaxPlaySeconds = 100.0 * 365.25 * 24.0 * 3600.0;

// Moments outside these years are nobody's last exit; they count as absent. The bounds also
// keep the conversion to the clock's nanoseconds far from overflowing (it reaches to 2262).
constexpr int EarliestExitYear = 2000;
constexpr int LatestExitYear = 2200;

std::optional<Clock::time_point> ParseLocalTime(const std::string& text) {
    std::tm parts{};
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S%z", &parts);
    if (end == nullptr || *end != '\0') return std::nullopt;
    // tm_year counts from 1900; checked before any arithmetic on it.
    if (parts.tm_year < EarliestExitYear - 1900 || parts.tm_year > LatestExitYear - 1900) return std::nullopt;
    const long offset = parts.tm_gmtoff;
    if (offset < -24L * 3600 || offset > 24L * 3600) return std::nullopt;
    const std::time_t utc = timegm(&parts) - offset;
    // The clock counts nanoseconds in 64 bits, about 292 years either side of 1970; a stamp
    // beyond that (a hand-edited or damaged file) cannot be a real exit time.
    constexpr std::time_t limit = std::chrono::duration_cast<std::chrono::seconds>(Clock::duration::max()).count();
    if (utc > limit || utc < -limit) return std::nullopt;
    return Clock::from_time_t(utc);
}

// Records read their numbers into int, long and float fields, and converting a floating-point
// value beyond the field's range is undefined. The game writes whole numbers as integers and
// never stores a fraction beyond 2^31, so such a value means a damaged or hand-edited text.
// Walks with its own stack: a text nested thousands deep must not overflow ours.
// Numbers no field can hold (a float beyond the int range converted to an int is undefined) are
// brought to the int range's edge before any field reads them; each record's range check then
// judges the value (a wallet saturates, an index out of the content breaks the record).
void ClampHugeNumbers(Json& json) {
    constexpr double limit = 2147483647.0;
    std::vector<Json*> pending{&json};
    while (!pending.empty()) {
        Json* value = pending.back();
        pending.pop_back();
        if (value->is_number_float()) {
            const double number = value->get<double>();
            if (number > limit) *value = limit;
            if (number < -limit) *value = -limit;
        } else if (value->is_structured()) {
            for (Json& child : *value) pending.push_back(&child);
        }
    }
}

// The top-level fields this version reads and writes itself.
constexpr std::array<std::string_view, 6> KnownFields{"buildId",  "levelId",      "saveObjects",
                                                      "gameTime", "lastExitTime", "keptAsideRecords"};

bool IsKnownField(std::string_view key) {
    return std::find(KnownFields.begin(), KnownFields.end(), key) != KnownFields.end();
}

// Texts from outside (a record's name or a bad record's bytes) may hold invalid UTF-8; they are
// written with replacement characters rather than failing the whole save.
std::string DumpLenient(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<std::int32_t> AsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return static_cast<std::int32_t>(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(v);
        }
    }
    return std::nullopt;
}

std::string TextOr(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Why `entry` is not a usable record slot; empty when it is one.
std::string SlotProblem(const Json& entry) {
    if (!entry.is_object()) return "it is not an object";
    const auto hash = entry.find("hash");
    if (hash == entry.end() || !AsInt32(*hash)) return "it lacks its 32-bit integer 'hash'";
    const auto json = entry.find("json");
    if (json == entry.end() || !json->is_string()) return "it lacks its text 'json'";
    return {};
}

}  // namespace

// Clearing Restored makes the next request decode the slot's text again and replace its object, so
// record pointers obtained before Init must not be used after that.
void GlobalSave::Init(float time) {
    for (SavedDataContainer& slot : saveObjects) slot.Restored = false;
    lastFlushTime = time;
    Time = time;
}

void GlobalSave::Flush() {
    for (SavedDataContainer& slot : saveObjects) {
        if (slot.saveObject == nullptr) continue;
        slot.saveObject->Flush();
        if (!slot.Restored) continue;
        try {
            slot.json = slot.saveObject->ToJson().dump();
        } catch (const std::exception& e) {
            // Keeping the previous text beats writing a broken one.
            Engine::Log::ErrorF("[Save Controller]: Record hash {} could not be encoded ({}); its previous text is kept",
                                slot.hash, e.what());
        }
    }
    gameTime += Time - lastFlushTime;
    lastFlushTime = Time;
    lastExitTime = GameUtil::Now();  // the game's clock: tests pin it
}

namespace {

// Decodes `text` into `object` and checks its ranges: empty when the record is usable, else why
// it is not.
std::string DecodeRecord(ISaveObject& object, const std::string& text, SaveRecordCheck& check) {
    try {
        Json json = Json::parse(text);
        ClampHugeNumbers(json);
        object.FromJson(json);
    } catch (const std::exception& e) {
        return e.what();
    }
    object.CheckRanges(check);
    if (!check.IsBroken()) return {};
    return fmt::format("{}", fmt::join(check.BrokenValues(), "; "));
}

}  // namespace

ISaveObject* GlobalSave::Restore(std::int32_t hash, std::string_view name, Factory factory) {
    for (SavedDataContainer& slot : saveObjects) {
        if (slot.hash != hash) continue;
        if (!slot.Restored) {
            std::unique_ptr<ISaveObject> object = factory();
            SaveRecordCheck check;
            if (std::string problem = DecodeRecord(*object, slot.json, check); !problem.empty()) {
                keptAsideRecords.push_back({hash, std::string(name), slot.json, problem});
                object = factory();
                const char* source = "its defaults";
                const auto copy = std::find_if(fallbackRecords.begin(), fallbackRecords.end(),
                                               [hash](const SavedDataContainer& s) { return s.hash == hash; });
                if (copy != fallbackRecords.end()) {
                    SaveRecordCheck copyCheck;
                    if (DecodeRecord(*object, copy->json, copyCheck).empty()) {
                        source = "the last good copy";
                    } else {
                        object = factory();
                    }
                }
                // One line per broken record, whatever it fell back to.
                Engine::Log::ErrorF(
                    "[Save Controller]: Record {} could not be decoded ({}). Its stored text is kept aside in the "
                    "save file and the record starts from {}.",
                    RecordLabel(hash, name), problem, source);
                fileHoldsRepairs = true;
                object->MarkChanged();  // the repaired record replaces the broken text at once
            } else if (!check.AdjustedValues().empty()) {
                Engine::Log::ErrorF("[Save Controller]: Record {} held values out of range: {}; they are adjusted",
                                    RecordLabel(hash, name), fmt::join(check.AdjustedValues(), "; "));
                fileHoldsRepairs = true;
                object->MarkChanged();
            }
            slot.saveObject = std::move(object);
            slot.Restored = true;
        }
        return slot.saveObject.get();
    }
    SavedDataContainer& slot = saveObjects.emplace_back();
    slot.hash = hash;
    slot.saveObject = factory();
    slot.Restored = true;
    return slot.saveObject.get();
}

bool GlobalSave::HasSlot(std::int32_t hash) const {
    return std::any_of(saveObjects.begin(), saveObjects.end(), [hash](const SavedDataContainer& s) { return s.hash == hash; });
}

void GlobalSave::ReportTypeMismatch(std::int32_t hash, std::string_view name) {
    Engine::Log::ErrorF("[Save Controller]: Record {} was requested as another record type earlier in this run",
                        RecordLabel(hash, name));
}

GlobalSave GlobalSave::Snapshot() const {
    GlobalSave copy;
    copy.buildId = buildId;
    copy.levelId = levelId;
    copy.saveObjects.reserve(saveObjects.size());
    for (const SavedDataContainer& slot : saveObjects) {
        SavedDataContainer& stored = copy.saveObjects.emplace_back();
        stored.hash = slot.hash;
        stored.json = slot.json;
    }
    copy.gameTime = gameTime;
    copy.lastExitTime = lastExitTime;
    copy.keptAsideRecords = keptAsideRecords;
    copy.unknownFields = unknownFields;
    copy.lastFlushTime = lastFlushTime;
    copy.Time = Time;
    copy.fileHoldsRepairs = fileHoldsRepairs;
    return copy;
}

std::string GlobalSave::Encode() const {
    Json root = Json::object();
    root["buildId"] = buildId;
    root["levelId"] = levelId;
    Json slots = Json::array();
    for (const SavedDataContainer& slot : saveObjects) {
        Json entry = Json::object();
        entry["hash"] = slot.hash;
        entry["json"] = slot.json;
        slots.push_back(std::move(entry));
    }
    root["saveObjects"] = std::move(slots);
    root["gameTime"] = gameTime;
    root["lastExitTime"] = FormatLocalTime(lastExitTime);
    if (!keptAsideRecords.empty()) {
        Json kept = Json::array();
        for (const KeptAsideRecord& record : keptAsideRecords) {
            kept.push_back(Json{{"hash", record.hash}, {"name", record.name}, {"json", record.json}, {"reason", record.reason}});
        }
        root["keptAsideRecords"] = std::move(kept);
    }
    if (unknownFields.is_object()) {
        for (const auto& [key, value] : unknownFields.items()) {
            if (!IsKnownField(key)) root[key] = value;
        }
    }
    return DumpLenient(root);
}

// Turns exceptions into an ordinary failure. Parsing itself does not throw, but a kept-aside
// record whose 'hash' is a text makes value() throw, and that refuses the whole root.
std::optional<GlobalSave> GlobalSave::Decode(std::string_view bytes, std::string& error) {
    try {
        return DecodeChecked(bytes, error);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<GlobalSave> GlobalSave::DecodeChecked(std::string_view bytes, std::string& error) {
    const Json root = Json::parse(bytes, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the save root is not a JSON object";
        return std::nullopt;
    }
    error.clear();
    if (const auto it = root.find("saveObjects"); it == root.end() || !it->is_array()) {
        // No record can be told apart: nothing to keep. Every file the game writes has the list,
        // so one without it (`{}`) is damage, not a fresh save.
        error = it == root.end() ? "it holds no 'saveObjects' record list" : "'saveObjects' should be an array";
        return std::nullopt;
    }

    GlobalSave save;
    // The root fields below hold no progress: a value of the wrong type is noted and replaced.
    const auto badRootField = [&save](const char* key, const Json& value, const char* expected) {
        save.decodeProblems.push_back(
            fmt::format("The save file's '{}' should be {} but holds {}; it is reset", key, expected, DumpLenient(value)));
    };
    if (const auto it = root.find("buildId"); it != root.end()) {
        if (it->is_string()) save.buildId = it->get<std::string>();
        else badRootField("buildId", *it, "a text");
    }
    if (const auto it = root.find("levelId"); it != root.end()) {
        if (const auto value = AsInt32(*it)) save.levelId = *value;
        else badRootField("levelId", *it, "an integer");
    }
    if (const auto it = root.find("gameTime"); it != root.end()) {
        // Play time outside 0 .. a century counts as absent (and a double that no float holds
        // must never be converted).
        if (!it->is_number()) {
            badRootField("gameTime", *it, "a number");
        } else if (const double seconds = it->get<double>(); seconds >= 0.0 && seconds <= MaxPlaySeconds) {
            save.gameTime = static_cast<float>(seconds);
        } else {
            badRootField("gameTime", *it, "a number of seconds from 0 to a century");
        }
    }
    // A bad time stamp loses nothing the player earned; the next flush writes a good one.
    if (const auto it = root.find("lastExitTime"); it != root.end() && it->is_string()) {
        if (auto moment = ParseLocalTime(it->get<std::string>())) save.lastExitTime = *moment;
    }

    if (const auto it = root.find("saveObjects"); it != root.end()) {  // present: checked above
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            if (const std::string problem = SlotProblem(entry); !problem.empty()) {
                // Only this record is lost to the run; its raw text stays in the file for recovery.
                KeptAsideRecord& kept = save.keptAsideRecords.emplace_back();
                if (entry.is_object()) {
                    if (const auto hash = entry.find("hash"); hash != entry.end()) kept.hash = AsInt32(*hash).value_or(0);
                }
                kept.json = DumpLenient(entry);
                kept.reason = "malformed record slot: " + problem;
                ++save.rejectedSlots;
                save.decodeProblems.push_back(
                    fmt::format("Record slot {} of the save file is malformed ({}); its text is kept aside in the save "
                                "file and the other records load",
                                i, problem));
                continue;
            }
            SavedDataContainer& slot = save.saveObjects.emplace_back();
            slot.hash = *AsInt32(entry["hash"]);
            slot.json = entry["json"].get<std::string>();
        }
    }

    if (const auto it = root.find("keptAsideRecords"); it != root.end()) {
        // What was kept aside once is never dropped, whatever shape it has now.
        const auto keepRaw = [&save](const Json& value, const char* reason) {
            KeptAsideRecord& kept = save.keptAsideRecords.emplace_back();
            kept.json = DumpLenient(value);
            kept.reason = reason;
        };
        if (!it->is_array()) {
            keepRaw(*it, "the kept-aside list was not an array");
            save.decodeProblems.emplace_back("The save file's kept-aside list is not an array; it is kept as one entry");
        } else {
            for (const Json& entry : *it) {
                if (!entry.is_object()) {
                    keepRaw(entry, "a kept-aside entry was not an object");
                    save.decodeProblems.emplace_back("A kept-aside entry of the save file is not an object; it is kept as text");
                    continue;
                }
                KeptAsideRecord& record = save.keptAsideRecords.emplace_back();
                if (const auto hash = entry.find("hash"); hash != entry.end()) record.hash = AsInt32(*hash).value_or(0);
                record.name = TextOr(entry, "name");
                record.json = TextOr(entry, "json");
                record.reason = TextOr(entry, "reason");
            }
        }
    }

    for (const auto& [key, value] : root.items()) {
        if (!IsKnownField(key)) save.unknownFields[key] = value;
    }
    return save;
}

}  // namespace Kelvarin
