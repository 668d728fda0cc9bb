/*
 * Walks a parsed JSON document with light readers, each holding a pointer to a node, the shared
 * error list and the node's JSON pointer. Member looks up a key, marks it as read and returns a
 * child reader; a missing key gives an absent reader, whose reads fail quietly so that one mistake
 * does not cascade. The ReadValue functions check type and range before storing anything.
 * ReportUnknownKeys compares the marked keys with the object, so it must run after the fields are
 * read. The document must stay alive and unchanged while readers point into it.
 */
#include "engine/content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Absent readers point at this one static null, so their node can be dereferenced like any other.
const nlohmann::json& NullJson() {
    static const nlohmann::json null;
    return null;
}

// Escapes a key as JSON pointers require, because a raw slash would look like a deeper level: the
// key "a/b~c" is appended as "/a~1b~0c".
void AppendEscaped(std::string& out, std::string_view key) {
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
}

// Caps quoted content at 60 bytes so that a long string cannot swamp an error message.
std::string Quote(std::string_view text) {
    constexpr size_t maxShown = 60;
    std::string shown(text.substr(0, maxShown));
    if (text.size() > maxShown) shown += "...";
    return fmt::format("\"{}\"", shown);
}

bool IsNumber(const nlohmann::json& v) { return v.is_number(); }

// Returns -1 for anything but a hex digit; test for it before combining two digits.
int HexNibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

namespace detail {
// The pointer parameters are never read; their type alone selects the overload.
std::string PrimitiveTypeName(const int*) { return "integer"; }
std::string PrimitiveTypeName(const std::int64_t*) { return "integer"; }
std::string PrimitiveTypeName(const float*) { return "number"; }
std::string PrimitiveTypeName(const double*) { return "number"; }
std::string PrimitiveTypeName(const bool*) { return "boolean"; }
std::string PrimitiveTypeName(const std::string*) { return "string"; }
std::string PrimitiveTypeName(const Vector2*) { return "vector [x, y] or {\"x\", \"y\"}"; }
std::string PrimitiveTypeName(const Vector3*) { return "vector [x, y, z] or {\"x\", \"y\", \"z\"}"; }
std::string PrimitiveTypeName(const Color*) { return "colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1"; }

std::string EnumTypeName(std::span<const std::string_view> names) {
    std::string out = "one of ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += names[i];
    }
    out += " (name or value)";
    return out;
}

std::string FormatBound(int v) { return std::to_string(v); }
std::string FormatBound(std::int64_t v) { return std::to_string(v); }
// The fmt default is the shortest text that reads back to the same value, so 0.1f shows as "0.1"
// where std::to_string would give "0.100000".
std::string FormatBound(float v) { return fmt::format("{}", v); }
std::string FormatBound(double v) { return fmt::format("{}", v); }
}  // namespace detail

JsonReader::JsonReader(const nlohmann::json& root, ContentErrorList& errorList, std::string basePath)
    : node(&root), errors(&errorList), path(std::move(basePath)) {}

JsonReader::JsonReader(const nlohmann::json* value, ContentErrorList* errorList, std::string valuePath, bool isPresent)
    : node(value), errors(errorList), path(std::move(valuePath)), present(isPresent) {}

std::string JsonReader::PathOf(std::string_view key) const {
    std::string out = path;
    AppendEscaped(out, key);
    return out;
}

// Does not mark the key as read, so a key that is only tested here still counts as unknown.
bool JsonReader::Has(std::string_view key) const {
    return present && node->is_object() && node->find(key) != node->end();
}

void JsonReader::MarkRead(std::string_view key) const {
    if (!present || !node->is_object()) return;
    const auto it = node->find(key);
    if (it == node->end()) return;
    // Remembers the address of the key inside the document instead of copying the string.
    // ReportUnknownKeys compares the same addresses, which holds only while the object is not
    // modified.
    const std::string* name = &it.key();
    if (std::find(readKeys.begin(), readKeys.end(), name) == readKeys.end()) readKeys.push_back(name);
}

// An empty keyName keeps this reader's own path; otherwise the path names the absent key, so
// errors can still point at it.
JsonReader JsonReader::Absent(std::string_view keyName) const {
    return JsonReader(&NullJson(), errors, keyName.empty() ? path : PathOf(keyName), false);
}

JsonReader JsonReader::Member(std::string_view key, bool required) const {
    if (!present) return Absent(key);
    if (!node->is_object()) {
        // Reported once per reader: asking a string for five fields gives one "expected object"
        // error, not five.
        if (!reportedNotObject) {
            reportedNotObject = true;
            Fail("object");
        }
        return Absent(key);
    }
    const auto it = node->find(key);
    if (it == node->end()) {
        // The accessors below pass required as false and call Missing themselves, so that their
        // error can name the expected type.
        if (required) errors->Add(PathOf(key), "a value", "missing");
        return Absent(key);
    }
    MarkRead(key);
    return JsonReader(&*it, errors, PathOf(key), true);
}

// Quiet when this reader is absent or not an object. Member reports the second case itself, and
// repeating it for each key would bury the real problem.
void JsonReader::Missing(std::string_view key, std::string expected) const {
    if (present && node->is_object()) errors->Add(PathOf(key), std::move(expected), "missing");
}

JsonReader JsonReader::Child(std::string_view key) const { return Member(key, false); }

JsonReader JsonReader::Object(std::string_view key) const {
    JsonReader child = Member(key, false);
    if (!child.present) {
        Missing(key, "object");
        return child;
    }
    if (!child.node->is_object()) {
        child.Fail("object");
        // Hands back an absent reader instead of the wrongly typed child, so the caller can go on
        // reading fields without adding follow-up errors.
        return Absent(key);
    }
    return child;
}

// Both a missing key and a wrong type give nullopt, but only the wrong type adds an error.
std::optional<JsonReader> JsonReader::OptionalObject(std::string_view key) const {
    JsonReader child = Member(key, false);
    if (!child.present) return std::nullopt;
    if (!child.node->is_object()) {
        child.Fail("object");
        return std::nullopt;
    }
    return child;
}

// A missing array, a wrong type and an empty array all return an empty vector; only the error list
// tells them apart.
std::vector<JsonReader> JsonReader::Array(std::string_view key) const {
    const JsonReader child = Member(key, false);
    if (!child.present) {
        Missing(key, "array");
        return {};
    }
    return child.Elements();
}

std::vector<JsonReader> JsonReader::OptionalArray(std::string_view key) const {
    const JsonReader child = Member(key, false);
    if (!child.present) return {};
    return child.Elements();
}

std::vector<JsonReader> JsonReader::Elements() const {
    std::vector<JsonReader> out;
    if (!present) return out;
    if (!node->is_array()) {
        Fail("array");
        return out;
    }
    out.reserve(node->size());
    for (size_t i = 0; i < node->size(); ++i) {
        // Element paths use the zero-based index, so the third entry under "/worlds" is
        // "/worlds/2".
        out.push_back(JsonReader(&(*node)[i], errors, path + "/" + std::to_string(i), true));
    }
    return out;
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::Members() const {
    std::vector<std::pair<std::string, JsonReader>> out;
    if (!present) return out;
    if (!node->is_object()) {
        Fail("object");
        return out;
    }
    out.reserve(node->size());
    for (auto it = node->begin(); it != node->end(); ++it) {
        // Listing the members counts as reading all of them, so none is reported as unknown
        // afterwards.
        readKeys.push_back(&it.key());
        out.emplace_back(it.key(), JsonReader(&it.value(), errors, PathOf(it.key()), true));
    }
    return out;
}

void JsonReader::Fail(std::string expected, std::string got) const {
    // With no got text the node describes itself.
    errors->Add(path, std::move(expected), got.empty() ? Describe(*node) : std::move(got));
}

// The error is placed at the key, not at this reader. Without a got text it describes the value
// found there, or says "missing" if there is none; unlike Missing, it also reports when this
// reader is absent.
void JsonReader::FailAt(std::string_view key, std::string expected, std::string got) const {
    if (got.empty()) {
        const auto it = present && node->is_object() ? node->find(key) : node->end();
        got = present && node->is_object() && it != node->end() ? Describe(*it) : "missing";
    }
    errors->Add(PathOf(key), std::move(expected), std::move(got));
}

void JsonReader::ReportUnknownKeys() const {
    if (!present || !node->is_object() || allowUnknownKeys) return;
    for (auto it = node->begin(); it != node->end(); ++it) {
        const std::string& name = it.key();
        if (!name.empty() && name[0] == '_') continue;
        // Compares addresses, not text: MarkRead and Members stored pointers to these same key
        // strings.
        if (std::find(readKeys.begin(), readKeys.end(), &name) != readKeys.end()) continue;
        errors->Add(PathOf(name), "no such key (unknown key; notes start with '_')", Quote(name));
    }
}

std::string JsonReader::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "boolean true" : "boolean false";
        case nlohmann::json::value_t::string: return "string " + Quote(value.get_ref<const std::string&>());
        case nlohmann::json::value_t::number_integer: return fmt::format("integer {}", value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return fmt::format("integer {}", value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: return fmt::format("number {}", value.get<double>());
        case nlohmann::json::value_t::array: return fmt::format("array of {} element(s)", value.size());
        case nlohmann::json::value_t::object: return "object";
        default: return "unsupported value";
    }
}

// ---------------------------------------------------------------- primitives

bool JsonReader::ReadValue(std::int64_t& out) const {
    // An absent reader returns false without an error, here and in the overloads below. They leave
    // out untouched whenever they return false, so a default set beforehand survives.
    if (!present) return false;
    // is_number_integer() is also true for unsigned values, so those are excluded here and get
    // their own range check.
    if (node->is_number_integer() && !node->is_number_unsigned()) {
        out = node->get<std::int64_t>();
        return true;
    }
    if (node->is_number_unsigned()) {
        const auto v = node->get<std::uint64_t>();
        // 9223372036854775807 is the largest value accepted; one more still fits the unsigned type
        // but is reported as out of range.
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            out = static_cast<std::int64_t>(v);
            return true;
        }
        Fail("integer in 64-bit range");
        return false;
    }
    Fail("integer");
    return false;
}

bool JsonReader::ReadValue(int& out) const {
    if (!present) return false;
    // A number written as 2.0 is stored as floating point and is rejected, even though its value
    // is whole.
    if (!node->is_number_integer()) {
        Fail("integer");
        return false;
    }
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // Unsigned values are compared as unsigned. Read as signed first, 18446744073709551615 would
    // become -1 and pass the range check.
    if (node->is_number_unsigned() ? node->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                                   : (node->get<std::int64_t>() < lo || node->get<std::int64_t>() > hi)) {
        Fail(fmt::format("integer in {}..{}", lo, hi));
        return false;
    }
    out = static_cast<int>(node->get<std::int64_t>());
    return true;
}

bool JsonReader::ReadValue(double& out) const {
    if (!present) return false;
    if (!IsNumber(*node)) {
        Fail("number");
        return false;
    }
    out = node->get<double>();
    return true;
}

bool JsonReader::ReadValue(float& out) const {
    double v = 0.0;
    if (!present) return false;
    if (!IsNumber(*node)) {
        Fail("number");
        return false;
    }
    v = node->get<double>();
    // Checked before narrowing, because converting a double outside the float range is undefined.
    // 1e39 is rejected, while ordinary rounding such as that of 0.1 is accepted.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail("number in single-precision range");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool JsonReader::ReadValue(bool& out) const {
    if (!present) return false;
    if (!node->is_boolean()) {
        Fail("boolean");
        return false;
    }
    out = node->get<bool>();
    return true;
}

bool JsonReader::ReadValue(std::string& out) const {
    if (!present) return false;
    if (!node->is_string()) {
        Fail("string");
        return false;
    }
    out = node->get_ref<const std::string&>();
    return true;
}

namespace {
// Components of a vector or colour: an array of exactly `minCount`..`maxCount` numbers, or an
// object with the named members (the optional last one may be missing).
bool ReadComponents(const nlohmann::json& node, std::span<float> out, size_t minCount, std::span<const char* const> names) {
    // out can be partly overwritten when this returns false, so callers pass a local array and
    // copy it only on success. Its size is the upper limit: a colour passes four slots with
    // minCount 3, a vector passes equal numbers.
    if (node.is_array()) {
        if (node.size() < minCount || node.size() > out.size()) return false;
        for (size_t i = 0; i < node.size(); ++i) {
            if (!node[i].is_number()) return false;
            out[i] = node[i].get<float>();
        }
        return true;
    }
    if (node.is_object()) {
        size_t known = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            const auto it = node.find(names[i]);
            if (it == node.end()) {
                // Names from index minCount on may be left out, and their slot keeps the value the
                // caller put there.
                if (i < minCount) return false;
                continue;
            }
            if (!it->is_number()) return false;
            out[i] = it->get<float>();
            ++known;
        }
        // For a Vector2, {"x": 1, "y": 2, "w": 3} gives known 2 but size 3, so it is rejected.
        return known == node.size();  // no stray members ("xx", "w")
    }
    return false;
}
}  // namespace

bool JsonReader::ReadValue(Vector2& out) const {
    if (!present) return false;
    static constexpr const char* names[] = {"x", "y"};
    float v[2] = {0, 0};
    if (!ReadComponents(*node, v, 2, names)) {
        Fail(JsonTypeName<Vector2>());
        return false;
    }
    out = {v[0], v[1]};
    return true;
}

bool JsonReader::ReadValue(Vector3& out) const {
    if (!present) return false;
    static constexpr const char* names[] = {"x", "y", "z"};
    float v[3] = {0, 0, 0};
    if (!ReadComponents(*node, v, 3, names)) {
        Fail(JsonTypeName<Vector3>());
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool JsonReader::ReadValue(Color& out) const {
    if (!present) return false;
    // Starts at 1 everywhere so that a colour given without alpha comes out opaque.
    float c[4] = {1, 1, 1, 1};
    bool ok = false;
    if (node->is_string()) {
        const std::string& s = node->get_ref<const std::string&>();
        ok = s.size() >= 1 && s[0] == '#' && (s.size() == 7 || s.size() == 9);
        // Testing ok first stops at the first bad digit and also keeps size() - 1 from wrapping
        // around on an empty string. Seven characters give three pairs, nine give four.
        for (size_t i = 0; ok && i < (s.size() - 1) / 2; ++i) {
            const int hi = HexNibble(s[1 + i * 2]);
            const int lo = HexNibble(s[2 + i * 2]);
            ok = hi >= 0 && lo >= 0;
            // "#FF8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0.
            if (ok) c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
    } else {
        static constexpr const char* names[] = {"r", "g", "b", "a"};
        ok = ReadComponents(*node, c, 3, names);
        // Only the array and object forms need this range check, since a hex pair divided by 255
        // cannot leave 0..1.
        for (float v : c) ok = ok && v >= 0.0f && v <= 1.0f;
    }
    if (!ok) {
        Fail(JsonTypeName<Color>());
        return false;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// names and values are parallel: values[i] belongs to names[i], so values needs at least as many
// entries. There is no check for an absent reader here; its null node would be reported as a wrong
// value, so test for presence first.
bool JsonReader::ReadEnumByName(std::span<const std::string_view> names, std::span<const long long> values,
                                long long& out) const {
    if (node->is_string()) {
        const std::string& s = node->get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i) {
            // The match is exact, including upper and lower case.
            if (names[i] == s) {
                out = values[i];
                return true;
            }
        }
    } else if (node->is_number_integer()) {
        const long long v = node->get<long long>();
        // A number is accepted only if it equals one of the listed values, so an arbitrary integer
        // cannot become an enum value.
        for (long long known : values) {
            if (known == v) {
                out = v;
                return true;
            }
        }
    }
    // Reached for an unknown name, an unlisted number or a wrong type; the message lists the
    // accepted names in each case.
    Fail(detail::EnumTypeName(names));
    return false;
}

}  // namespace Engine
