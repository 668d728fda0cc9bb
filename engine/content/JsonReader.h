#pragma once
// JsonReader: a cursor over one value of a parsed JSON document that knows its file and its JSON
// path, so every problem it finds names both ("levels.json: /worlds/0/levels/3/type: expected
// integer, got string \"x\"").
//
// Reads never throw and never stop at the first problem: a value that does not fit records a
// ContentError in the reader's ContentErrorList and the read returns a safe value (the fallback, a
// clamped value or T{}), so one pass over a file reports every error in it. A child of a missing
// or mistyped value is an "absent" reader: reading from it returns defaults and records nothing
// more (the parent's error already says it).
//
// Supported value types: int, std::int64_t, float, double, bool, std::string, Vector2, Vector3
// ([x, y, z] or {"x": .., "y": .., "z": ..}), Color ("#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] or
// {"r", "g", "b"(, "a")}, components 0..1), enums with an EnumNames specialisation (by name or by
// value), std::vector<T>, std::map / std::unordered_map<std::string, T>, std::optional<T> (null
// reads as none), and any struct with a free function `void ReadJson(const JsonReader&, T&)` found
// by argument-dependent lookup.
//
// Structs are strict: after ReadJson returns, every member of the object that the function did
// not ask for is reported as an unknown key (typos in designer data surface at load). Keys that
// start with '_' are designer notes and are never reported. A reader that must accept extra keys
// calls AllowUnknownKeys().
//
// Lifetime: a reader borrows the JSON document and its ContentErrorList; both must outlive it.
// Readers are independent values (a child does not refer to its parent) and cheap to copy.
#include "engine/content/ContentError.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// Inclusive bounds for a range-checked read.
template <typename T>
struct Range {
    T Min;
    T Max;
};

template <typename E>
struct EnumEntry {
    std::string_view Name;
    E Value;
};

// Specialise to let the reader take an enum by member name or by numeric value:
//   template <> struct EnumNames<EnemyTier> {
//       static constexpr std::array<EnumEntry<EnemyTier>, 3> Entries{{
//           {"Regular", EnemyTier::Regular}, {"Elite", EnemyTier::Elite}, {"Boss", EnemyTier::Boss}}};
//   };
template <typename E>
struct EnumNames;

class JsonReader;

namespace detail {
template <typename T>
concept HasEnumNames = requires { EnumNames<T>::Entries; };
template <typename T>
concept HasReadJson = requires(const JsonReader& r, T& v) { ReadJson(r, v); };
template <typename T>
concept JsonPrimitive = std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> ||
                        std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                        std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;
template <typename T>
struct IsVector : std::false_type {};
template <typename U, typename A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename U, typename C, typename A>
struct IsStringMap<std::map<std::string, U, C, A>> : std::true_type {};
template <typename U, typename H, typename E, typename A>
struct IsStringMap<std::unordered_map<std::string, U, H, E, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename U>
struct IsOptional<std::optional<U>> : std::true_type {};

std::string PrimitiveTypeName(const int*);
std::string PrimitiveTypeName(const std::int64_t*);
std::string PrimitiveTypeName(const float*);
std::string PrimitiveTypeName(const double*);
std::string PrimitiveTypeName(const bool*);
std::string PrimitiveTypeName(const std::string*);
std::string PrimitiveTypeName(const Vector2*);
std::string PrimitiveTypeName(const Vector3*);
std::string PrimitiveTypeName(const Color*);
std::string EnumTypeName(std::span<const std::string_view> names);
std::string FormatBound(int v);
std::string FormatBound(std::int64_t v);
std::string FormatBound(float v);
std::string FormatBound(double v);
}  // namespace detail

// What the reader says it expected for a T ("integer", "array of number", ...).
template <typename T>
[[nodiscard]] std::string JsonTypeName() {
    if constexpr (detail::JsonPrimitive<T>) {
        return detail::PrimitiveTypeName(static_cast<const T*>(nullptr));
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(detail::HasEnumNames<T>, "specialise EnumNames<E> to read this enum");
        std::vector<std::string_view> names;
        for (const auto& e : EnumNames<T>::Entries) names.push_back(e.Name);
        return detail::EnumTypeName(names);
    } else if constexpr (detail::IsVector<T>::value) {
        return "array of " + JsonTypeName<typename T::value_type>();
    } else if constexpr (detail::IsStringMap<T>::value) {
        return "object of " + JsonTypeName<typename T::mapped_type>();
    } else if constexpr (detail::IsOptional<T>::value) {
        return JsonTypeName<typename T::value_type>() + " or null";
    } else {
        return "object";
    }
}

class JsonReader {
public:
    // A reader over `root`, recording problems in `errors` (whose file name the messages carry).
    // `basePath` is the JSON pointer of `root` within its file ("" for the document itself).
    JsonReader(const nlohmann::json& root, ContentErrorList& errors, std::string basePath = {});
    virtual ~JsonReader() = default;
    JsonReader(const JsonReader&) = default;
    JsonReader& operator=(const JsonReader&) = default;

    [[nodiscard]] const std::string& File() const { return errors->File(); }
    // JSON pointer of this value ("/worlds/0/levels"); "" for the document root.
    [[nodiscard]] const std::string& Path() const { return path; }
    // The JSON pointer of member `key` of this value (whether or not it exists).
    [[nodiscard]] std::string PathOf(std::string_view key) const;
    [[nodiscard]] const nlohmann::json& Json() const { return *node; }
    // False for the stand-in of a missing or mistyped value.
    [[nodiscard]] bool IsPresent() const { return present; }
    [[nodiscard]] bool IsNull() const { return present && node->is_null(); }
    [[nodiscard]] bool IsObject() const { return present && node->is_object(); }
    [[nodiscard]] bool IsArray() const { return present && node->is_array(); }
    [[nodiscard]] bool IsString() const { return present && node->is_string(); }
    [[nodiscard]] bool Has(std::string_view key) const;
    [[nodiscard]] ContentErrorList& Errors() const { return *errors; }

    // --- this value
    // Reads this value as T; on a mismatch records an error, leaves `out` alone and returns false.
    template <typename T>
    bool Read(T& out) const;
    template <typename T>
    [[nodiscard]] T As() const {
        T value{};
        Read(value);
        return value;
    }

    // --- members of this object
    // A missing key is an error ("expected integer, got missing") and gives T{}.
    template <typename T>
    [[nodiscard]] T Required(std::string_view key) const {
        T value{};
        const JsonReader child = Member(key, false);
        if (!child.present) {
            Missing(key, JsonTypeName<T>());
        } else {
            child.Read(value);
        }
        return value;
    }
    // Out of range: an error, and the value is clamped into the range.
    template <typename T>
    [[nodiscard]] T Required(std::string_view key, Range<T> range) const {
        T value{};
        const JsonReader child = Member(key, false);
        if (!child.present) {
            Missing(key, JsonTypeName<T>());
        } else if (child.Read(value)) {
            value = child.CheckRange(value, range);
        }
        return value;
    }
    // A missing key gives `fallback` without an error; a present value of the wrong type is an
    // error and also gives `fallback`.
    template <typename T>
    [[nodiscard]] T Optional(std::string_view key, T fallback) const {
        const JsonReader child = Member(key, false);
        if (child.present) child.Read(fallback);
        return fallback;
    }
    template <typename T>
    [[nodiscard]] T Optional(std::string_view key, T fallback, Range<T> range) const {
        const JsonReader child = Member(key, false);
        T value = fallback;
        if (child.present && child.Read(value)) value = child.CheckRange(value, range);
        return value;
    }

    // Member `key`, which must be an object; absent reader (and an error) otherwise.
    [[nodiscard]] JsonReader Object(std::string_view key) const;
    // Member `key` as an object when present; none when missing; an error when not an object.
    [[nodiscard]] std::optional<JsonReader> OptionalObject(std::string_view key) const;
    // Elements of member `key`, which must be an array.
    [[nodiscard]] std::vector<JsonReader> Array(std::string_view key) const;
    // Elements of member `key` when present (empty when missing; an error when not an array).
    [[nodiscard]] std::vector<JsonReader> OptionalArray(std::string_view key) const;
    // Member `key` of any type, absent when missing; never records an error.
    [[nodiscard]] JsonReader Child(std::string_view key) const;

    // Elements of this value, which must be an array (an error and nothing otherwise).
    [[nodiscard]] std::vector<JsonReader> Elements() const;
    // Members of this value in key order, which must be an object; all count as read.
    [[nodiscard]] std::vector<std::pair<std::string, JsonReader>> Members() const;

    // --- errors of the caller's own checks
    // Records an error at this value: "expected <expected>, got <got>" (got defaults to a
    // description of the value).
    void Fail(std::string expected, std::string got = {}) const;
    // Records an error at member `key` of this value.
    void FailAt(std::string_view key, std::string expected, std::string got = {}) const;
    // Reports every member of this object not asked for so far (keys starting with '_' excepted),
    // unless AllowUnknownKeys() was called.
    void ReportUnknownKeys() const;
    // Turns the unknown-key report off for this reader (structs read through it, component fields).
    void AllowUnknownKeys() const { allowUnknownKeys = true; }
    // Marks `key` as read without reading it.
    void MarkRead(std::string_view key) const;

    // "string \"abc\"", "integer 12", "number 1.5", "array", "object", "null", "boolean true".
    [[nodiscard]] static std::string Describe(const nlohmann::json& value);

    // Primitive reads (used by Read<T>; callable directly).
    bool ReadValue(int& out) const;
    bool ReadValue(std::int64_t& out) const;
    bool ReadValue(float& out) const;
    bool ReadValue(double& out) const;
    bool ReadValue(bool& out) const;
    bool ReadValue(std::string& out) const;
    bool ReadValue(Vector2& out) const;
    bool ReadValue(Vector3& out) const;
    bool ReadValue(Color& out) const;

private:
    JsonReader(const nlohmann::json* value, ContentErrorList* errorList, std::string valuePath, bool isPresent);
    // Member `key` (absent when missing). Asking a non-object for members is reported once.
    [[nodiscard]] JsonReader Member(std::string_view key, bool required) const;
    // Records "expected <type>, got missing" for member `key` (nothing for absent readers).
    void Missing(std::string_view key, std::string expected) const;
    [[nodiscard]] JsonReader Absent(std::string_view keyName) const;
    template <typename E, size_t N>
    bool ReadEnum(E& out, const std::array<EnumEntry<E>, N>& entries) const;
    bool ReadEnumByName(std::span<const std::string_view> names, std::span<const long long> values, long long& out) const;
    template <typename T>
    T CheckRange(T value, Range<T> range) const {
        if (value < range.Min || value > range.Max) {
            Fail(fmt::format("{} in {}..{}", JsonTypeName<T>(), detail::FormatBound(range.Min),
                             detail::FormatBound(range.Max)));
            return value < range.Min ? range.Min : range.Max;
        }
        return value;
    }

    const nlohmann::json* node;
    ContentErrorList* errors;
    std::string path;  // JSON pointer of this value
    bool present = true;
    mutable bool allowUnknownKeys = false;
    mutable bool reportedNotObject = false;
    mutable std::vector<const std::string*> readKeys;  // member names asked for (document-owned)
};

template <typename E, size_t N>
bool JsonReader::ReadEnum(E& out, const std::array<EnumEntry<E>, N>& entries) const {
    std::array<std::string_view, N> names{};
    std::array<long long, N> values{};
    for (size_t i = 0; i < N; ++i) {
        names[i] = entries[i].Name;
        values[i] = static_cast<long long>(entries[i].Value);
    }
    long long v = 0;
    if (!ReadEnumByName(names, values, v)) return false;
    out = static_cast<E>(v);
    return true;
}

template <typename T>
bool JsonReader::Read(T& out) const {
    if (!present) return false;
    if constexpr (detail::JsonPrimitive<T>) {
        return ReadValue(out);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(detail::HasEnumNames<T>, "specialise EnumNames<E> to read this enum");
        return ReadEnum(out, EnumNames<T>::Entries);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!node->is_array()) {
            Fail(JsonTypeName<T>());
            return false;
        }
        T values;
        values.reserve(node->size());
        bool ok = true;
        for (const JsonReader& element : Elements()) {
            typename T::value_type v{};
            ok = element.Read(v) && ok;
            values.push_back(std::move(v));
        }
        if (ok) out = std::move(values);
        return ok;
    } else if constexpr (detail::IsStringMap<T>::value) {
        if (!node->is_object()) {
            Fail(JsonTypeName<T>());
            return false;
        }
        T values;
        bool ok = true;
        for (auto& [name, member] : Members()) {
            typename T::mapped_type v{};
            ok = member.Read(v) && ok;
            values.emplace(name, std::move(v));
        }
        if (ok) out = std::move(values);
        return ok;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (node->is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type v{};
        if (!Read(v)) return false;
        out = std::move(v);
        return true;
    } else {
        static_assert(detail::HasReadJson<T>,
                      "declare `void ReadJson(const JsonReader&, T&)` next to T to read it from JSON");
        if (!node->is_object()) {
            Fail("object");
            return false;
        }
        const size_t before = errors->Count();
        ReadJson(*this, out);
        ReportUnknownKeys();
        return errors->Count() == before;
    }
}

}  // namespace Engine
