/*
 * Keeps the save root: slots pair a record's stored JSON text with its live object, and this code
 * moves data between the two. Restore decodes a slot's text on first request, Flush encodes
 * restored records back into their slots, and Encode and Snapshot read just the slot texts. Flush
 * therefore has to run before either of them, or recent changes are left out. Decode rebuilds a
 * root from file bytes without decoding the record texts inside it.
 */
#include "game/persistence/GlobalSave.h"

#include "engine/core/Log.h"

#include <ctime>
#include <exception>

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

std::optional<Clock::time_point> ParseLocalTime(const std::string& text) {
    std::tm parts{};
    const char* end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S%z", &parts);
    if (end == nullptr || *end != '\0') return std::nullopt;
    // Read before timegm, which normalises the struct and may overwrite the offset.
    const long offset = parts.tm_gmtoff;
    // timegm takes the fields as UTC, so the offset is subtracted: 14:05:09+0100 becomes 14:05:09
    // minus 3600 seconds, 13:05:09 UTC.
    const std::time_t utc = timegm(&parts) - offset;
    return Clock::from_time_t(utc);
}

// False has two meanings, told apart by `error`: an absent key leaves it untouched and the caller
// keeps its default, while a wrong type fills it. DecodeChecked relies on this to check once after
// reading the fields.
template <typename Check>
bool ReadField(const Json& object, const char* key, Check isRightType, const char* expected, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if (!isRightType(*it)) {
        error = fmt::format("'{}' should be {}", key, expected);
        return false;
    }
    return true;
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
        // The text of a slot not requested since Init is still the authority, so it is not
        // re-encoded.
        if (!slot.Restored) continue;
        try {
            // dump throws on invalid UTF-8 in a string; the assignment is then never reached and
            // one bad record does not stop the others.
            slot.json = slot.saveObject->ToJson().dump();
        } catch (const std::exception& e) {
            // Keeping the previous text beats writing a broken one.
            Engine::Log::ErrorF("[Save Controller]: Record hash {} could not be encoded ({}); its previous text is kept",
                                slot.hash, e.what());
        }
    }
    // Adds just the time since the last flush: with lastFlushTime 100 and Time 130 it adds 30, and
    // a second flush at 130 adds 0.
    gameTime += Time - lastFlushTime;
    lastFlushTime = Time;
    lastExitTime = Clock::now();
}

// Finds the slot by hash alone; the first match wins, and GetSaveObject checks the type
// afterwards. The slot owns the returned record, which lives on the heap, so the pointer survives
// growth of the slot vector.
ISaveObject* GlobalSave::Restore(std::int32_t hash, std::string_view name, Factory factory) {
    for (SavedDataContainer& slot : saveObjects) {
        if (slot.hash != hash) continue;
        if (!slot.Restored) {
            std::unique_ptr<ISaveObject> object = factory();
            try {
                object->FromJson(Json::parse(slot.json));
            } catch (const std::exception& e) {
                Engine::Log::ErrorF(
                    "[Save Controller]: Record {} could not be decoded ({}). Its stored text is kept aside in the "
                    "save file and the record starts from its defaults.",
                    RecordLabel(hash, name), e.what());
                // The text has to be copied now, because the next Flush overwrites the slot with
                // the fresh record's encoding.
                keptAsideRecords.push_back({hash, std::string(name), slot.json, e.what()});
                // A new object is needed because FromJson may have filled some fields before it
                // threw.
                object = factory();
            }
            slot.saveObject = std::move(object);
            slot.Restored = true;
        }
        return slot.saveObject.get();
    }
    // A new slot counts as restored at once, since it has no stored text to decode; the next Flush
    // gives it one.
    SavedDataContainer& slot = saveObjects.emplace_back();
    slot.hash = hash;
    slot.saveObject = factory();
    slot.Restored = true;
    return slot.saveObject.get();
}

void GlobalSave::ReportTypeMismatch(std::int32_t hash, std::string_view name) {
    Engine::Log::ErrorF("[Save Controller]: Record {} was requested as another record type earlier in this run",
                        RecordLabel(hash, name));
}

// Live objects are left out, so the copy shares nothing with records that the main thread goes on
// changing. It is as fresh as the last Flush.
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
    copy.lastFlushTime = lastFlushTime;
    copy.Time = Time;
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
        // The record's JSON goes in as a string, not as a nested object, which is how untouched
        // records keep their exact text.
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
    // Texts from outside (a record's name or a bad record's bytes) may hold invalid UTF-8; they
    // are written with replacement characters rather than failing the whole save.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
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
    GlobalSave save;
    // An empty `error` is the success mark checked further down, so text left by the caller must
    // go first.
    error.clear();
    const auto isString = [](const Json& j) { return j.is_string(); };
    const auto isInteger = [](const Json& j) { return j.is_number_integer(); };
    const auto isNumber = [](const Json& j) { return j.is_number(); };
    const auto isArray = [](const Json& j) { return j.is_array(); };
    // Absent fields keep their defaults, so the root {} decodes to an empty save.
    if (ReadField(root, "buildId", isString, "a text", error)) save.buildId = root["buildId"].get<std::string>();
    if (ReadField(root, "levelId", isInteger, "an integer", error)) save.levelId = root["levelId"].get<std::int32_t>();
    if (ReadField(root, "gameTime", isNumber, "a number", error)) save.gameTime = root["gameTime"].get<float>();
    if (ReadField(root, "saveObjects", isArray, "an array", error)) {
        for (const Json& entry : root["saveObjects"]) {
            const bool wellFormed = entry.is_object() && entry.contains("hash") && entry["hash"].is_number_integer() &&
                                    entry.contains("json") && entry["json"].is_string();
            // One malformed slot refuses the whole file instead of silently dropping a record;
            // kept-aside entries that are not objects are merely skipped.
            if (!wellFormed) {
                error = "a record slot lacks its integer 'hash' or its text 'json'";
                return std::nullopt;
            }
            SavedDataContainer& slot = save.saveObjects.emplace_back();
            slot.hash = entry["hash"].get<std::int32_t>();
            slot.json = entry["json"].get<std::string>();
        }
    }
    if (ReadField(root, "keptAsideRecords", isArray, "an array", error)) {
        for (const Json& entry : root["keptAsideRecords"]) {
            if (!entry.is_object()) continue;
            KeptAsideRecord& record = save.keptAsideRecords.emplace_back();
            record.hash = entry.value("hash", 0);
            record.name = entry.value("name", std::string());
            record.json = entry.value("json", std::string());
            record.reason = entry.value("reason", std::string());
        }
    }
    if (!error.empty()) return std::nullopt;
    // A bad time stamp loses nothing the player earned; the next flush writes a good one.
    if (const auto it = root.find("lastExitTime"); it != root.end() && it->is_string()) {
        if (auto moment = ParseLocalTime(it->get<std::string>())) save.lastExitTime = *moment;
    }
    return save;
}

}  // namespace Kelvarin
