#pragma once
// A save record: a small plain object that its owner asks the save controller for once, keeps
// and changes in place. The controller decodes it from its stored JSON text on first request and
// encodes it again at every save of a run in which it was requested.
//
// A record type is default constructible (the defaults are a fresh record) and writes its public
// fields in declaration order, keyed by field name, enumerations as integers.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Kelvarin {

// What a record's range check found in the values just decoded from the file.
class SaveRecordCheck final {
public:
    // A value the game cannot play with (an index outside the content, a negative count): the
    // whole record is broken and replaced (by the good copy's record, else by the defaults).
    void Broken(std::string what) { broken.push_back(std::move(what)); }
    // A value the record brought into range itself, losing nothing the player could use
    // (coins above the largest wallet).
    void Adjusted(std::string what) { adjusted.push_back(std::move(what)); }

    [[nodiscard]] bool IsBroken() const { return !broken.empty(); }
    [[nodiscard]] const std::vector<std::string>& BrokenValues() const { return broken; }
    [[nodiscard]] const std::vector<std::string>& AdjustedValues() const { return adjusted; }

private:
    std::vector<std::string> broken;
    std::vector<std::string> adjusted;
};

// An integer field of a record text, clamped into int's range instead of wrapping: 2^31 reads
// as the largest int, never as a negative one. `saturated` (when given) is set when it clamped.
// Throws nlohmann::json::exception for a value that is not a number, as json::value does.
[[nodiscard]] inline int SavedInt(const nlohmann::ordered_json& json, const char* key, int fallback,
                                  bool* saturated = nullptr) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return fallback;
    constexpr auto lowest = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto highest = static_cast<double>(std::numeric_limits<int>::max());
    double value = 0.0;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            if (saturated != nullptr) *saturated = true;
            return std::numeric_limits<int>::max();
        }
        return static_cast<int>(v);
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) {
            if (saturated != nullptr) *saturated = true;
            return v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        }
        return static_cast<int>(v);
    }
    value = it->get<double>();  // throws for a text, a bool, an object
    if (value >= highest || value <= lowest) {
        if (saturated != nullptr) *saturated = true;
        return value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

class ISaveObject {
public:
    virtual ~ISaveObject() = default;

    // The owner changed a field: the save controller writes the file at the end of this frame
    // (MarkAsSaveIsRequired). Every change of what the player owns calls it.
    void MarkChanged();

    // Called on the main thread just before the record is encoded for a write.
    virtual void Flush() {}
    [[nodiscard]] virtual nlohmann::ordered_json ToJson() const = 0;
    // Reads the fields from `json`. Throws nlohmann::json::exception for a text of the wrong shape;
    // the controller then keeps the text aside and gives the record its defaults.
    virtual void FromJson(const nlohmann::ordered_json& json) = 0;
    // Called right after FromJson on a record read from a file (never on fresh defaults): each
    // record knows the ranges of its own values and reports what is out of them. A broken record
    // is replaced whole; adjusted values stay as the record set them.
    virtual void CheckRanges(SaveRecordCheck& /*check*/) const {}
};

}  // namespace Kelvarin
