/*
 * Checks how JSON text becomes nested C++ structs and what is reported when the text does not fit.
 * A small level database is described by one ReadJson overload per struct; ParseAs starts at
 * Database, and each overload asks the reader for its members, which leads to the next overload
 * down. Failures do not stop the walk: they collect as errors holding file, JSON path and
 * expectation, in the order the overloads read their keys. The parameterised cases therefore
 * depend on both the wording and the nesting of the sample text.
 */
#include "engine/content/JsonFile.h"
#include "engine/content/JsonReader.h"

#include <gtest/gtest.h>

#include <map>

namespace Engine {
namespace {

// The values have gaps on purpose of the lookup tests: 3 must give Sniper although its table index
// is 2, and the unused value 2 must be refused.
enum class SlotKind { Pistol = 0, BatMelee = 1, Sniper = 3, BossBomber = 100 };

}  // namespace

// A specialisation may not sit in the unnamed namespace, because that does not enclose the primary
// template. The unnamed namespace is therefore closed before it and reopened after it. It must
// also come before the first read of a SlotKind.
template <>
struct EnumNames<SlotKind> {
    // The order of the entries is visible to users: the enum error lists the names in this order,
    // and the expected messages below repeat it.
    static constexpr std::array<EnumEntry<SlotKind>, 4> Entries{{{"Pistol", SlotKind::Pistol},
                                                                 {"BatMelee", SlotKind::BatMelee},
                                                                 {"Sniper", SlotKind::Sniper},
                                                                 {"BossBomber", SlotKind::BossBomber}}};
};

namespace {

// A small stand-in of a level database: nested arrays, enums, ranges, vectors, colours, maps.
struct Slot {
    SlotKind Type = SlotKind::Pistol;
    int Count = 0;
    Vector3 Position{0.0f};
};
struct Room {
    std::vector<Slot> Enemies;
};
struct Level {
    std::string Name;
    float Duration = 0.0f;
    Color Tint;
    bool Boss = false;
    std::vector<Room> Rooms;
};
struct World {
    std::vector<Level> Levels;
};
struct Database {
    std::vector<World> Worlds;
    std::map<std::string, int> Rewards;
    std::optional<std::string> Comment;
};

// Type is read before count, and the test that collects several errors expects them in that order.
// Keys that no read asked for are reported after both, unless they start with an underscore.
void ReadJson(const JsonReader& r, Slot& s) {
    s.Type = r.Required<SlotKind>("type");
    s.Count = r.Required<int>("count", Range<int>{0, 10});
    s.Position = r.Optional<Vector3>("position", Vector3{0.0f});
}
// Asking for a vector of Slot makes the reader apply the Slot overload to each element, adding the
// element's index to the error path.
void ReadJson(const JsonReader& r, Room& room) { room.Enemies = r.Required<std::vector<Slot>>("enemies"); }
void ReadJson(const JsonReader& r, Level& l) {
    l.Name = r.Required<std::string>("name");
    // A missing duration gives 60, but a value that is present must lie in 1..600. A bad value is
    // an error and does not fall back to the default.
    l.Duration = r.Optional<float>("duration", 60.0f, Range<float>{1.0f, 600.0f});
    l.Tint = r.Optional<Color>("tint", Color::White());
    l.Boss = r.Optional<bool>("boss", false);
    l.Rooms = r.Required<std::vector<Room>>("rooms");
}
void ReadJson(const JsonReader& r, World& w) { w.Levels = r.Required<std::vector<Level>>("levels"); }
void ReadJson(const JsonReader& r, Database& d) {
    d.Worlds = r.Required<std::vector<World>>("worlds");
    d.Rewards = r.Optional<std::map<std::string, int>>("rewards", {});
    // The inner optional lets the key hold null as well as be absent; both end as nullopt.
    d.Comment = r.Optional<std::optional<std::string>>("comment", std::nullopt);
}

// One level with two rooms; room 1 has three enemy slots. `slot` replaces the third slot.
std::string LevelsJson(const std::string& slot, const std::string& levelExtra = "") {
    // The levelExtra text is pasted in front of "rooms", so it must end with a comma, as in
    // "duration": 0.5, followed by a space. The slot lands at index 2 of the enemies of room 1,
    // which is what SlotPath spells out.
    return R"({"worlds": [{"levels": [{"name": "First", )" + levelExtra + R"("rooms": [
        {"enemies": [{"type": "Pistol", "count": 1}]},
        {"enemies": [{"type": "Sniper", "count": 2}, {"type": 1, "count": 3}, )" + slot + R"(]}
    ]}]}]})";
}

TEST(JsonReader, ReadsNestedTypedContent) {
    const std::string text = R"({
        // designer note: comments are allowed
        "worlds": [{"levels": [{"name": "First", "duration": 90, "tint": "#FF800080", "boss": true, "rooms": [
            {"enemies": [{"type": "BossBomber", "count": 1, "position": {"x": 1, "y": 2, "z": 3}}]},
            {"enemies": [{"type": 3, "count": 10, "position": [4, 5.5, -6]}], "_note": "ignored"}
        ]}]}],
        "rewards": {"coins": 100, "cards": 2},
        "comment": null
    })";
    auto db = JsonFile::ParseAs<Database>(text, "levels.json");
    ASSERT_TRUE(db.Ok()) << FormatErrors(db.Errors());
    const Level& level = db->Worlds.at(0).Levels.at(0);
    EXPECT_EQ(level.Name, "First");
    EXPECT_FLOAT_EQ(level.Duration, 90.0f);
    EXPECT_TRUE(level.Boss);
    EXPECT_FLOAT_EQ(level.Tint.r, 1.0f);
    // The hex pair 80 is 128, so the channel is 128/255, about 0.502, and not exactly one half.
    // The last pair of the eight digits is alpha.
    EXPECT_NEAR(level.Tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(level.Tint.b, 0.0f);
    EXPECT_NEAR(level.Tint.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_EQ(level.Rooms.size(), 2u);
    EXPECT_EQ(level.Rooms[0].Enemies[0].Type, SlotKind::BossBomber);
    EXPECT_EQ(level.Rooms[0].Enemies[0].Position, Vector3(1, 2, 3));
    EXPECT_EQ(level.Rooms[1].Enemies[0].Type, SlotKind::Sniper);  // by value
    EXPECT_EQ(level.Rooms[1].Enemies[0].Count, 10);
    EXPECT_EQ(level.Rooms[1].Enemies[0].Position, Vector3(4, 5.5f, -6));
    EXPECT_EQ(db->Rewards.at("coins"), 100);
    EXPECT_EQ(db->Rewards.at("cards"), 2);
    // The text holds "comment": null, which must read as no value and not as a wrong type.
    EXPECT_FALSE(db->Comment.has_value());
}

TEST(JsonReader, DefaultsApplyOnlyToMissingOptionalKeys) {
    // The count of 0 is the lower end of its range and must pass. Position, duration, tint and
    // boss are left out, so their defaults apply.
    auto db = JsonFile::ParseAs<Database>(LevelsJson(R"({"type": "Pistol", "count": 0})"), "levels.json");
    ASSERT_TRUE(db.Ok()) << FormatErrors(db.Errors());
    const Level& level = db->Worlds[0].Levels[0];
    EXPECT_FLOAT_EQ(level.Duration, 60.0f);
    EXPECT_EQ(level.Tint, Color::White());
    EXPECT_FALSE(level.Boss);
    EXPECT_EQ(level.Rooms[1].Enemies[2].Position, Vector3(0.0f));
}

struct ErrorCase {
    // Becomes part of the generated test name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    std::string json;
    std::string message;
};

class JsonReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonReaderErrors, NameFilePathAndExpectation) {
    const ErrorCase& c = GetParam();
    auto db = JsonFile::ParseAs<Database>(c.json, "levels.json");
    ASSERT_FALSE(db.Ok());
    // Exactly one error is demanded, so a bad value must not also set off a follow-up error, such
    // as its key being called unknown.
    ASSERT_EQ(db.Errors().size(), 1u) << FormatErrors(db.Errors());
    const ContentError& e = db.FirstError();
    EXPECT_EQ(e.File, "levels.json");
    EXPECT_EQ(e.Message(), c.message);
}

// Indices count from zero: rooms/1/enemies/2 is the third slot of the second room, where
// LevelsJson puts its argument.
const std::string SlotPath = "levels.json: /worlds/0/levels/0/rooms/1/enemies/2";
const std::string LevelPath = "levels.json: /worlds/0/levels/0";

// Each case breaks one thing in otherwise valid text and pins the whole message. Paths follow JSON
// Pointer escaping, where "~" becomes "~0" and "/" becomes "~1", so the key a/b~c shows up as
// a~1b~0c. A value of the wrong type is quoted with its type, while a key that is not there is
// reported as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderErrors,
    ::testing::Values(
        ErrorCase{"WrongType", LevelsJson(R"({"type": "Pistol", "count": "3"})"),
                  SlotPath + "/count: expected integer, got string \"3\""},
        ErrorCase{"FractionForInteger", LevelsJson(R"({"type": "Pistol", "count": 1.5})"),
                  SlotPath + "/count: expected integer, got number 1.5"},
        ErrorCase{"MissingRequiredKey", LevelsJson(R"({"type": "Pistol"})"),
                  SlotPath + "/count: expected integer, got missing"},
        ErrorCase{"OutOfRange", LevelsJson(R"({"type": "Pistol", "count": 12})"),
                  SlotPath + "/count: expected integer in 0..10, got integer 12"},
        ErrorCase{"FloatOutOfRange", LevelsJson(R"({"type": "Pistol", "count": 1})", R"("duration": 0.5, )"),
                  LevelPath + "/duration: expected number in 1..600, got number 0.5"},
        ErrorCase{"UnknownEnumName", LevelsJson(R"({"type": "Pistoll", "count": 1})"),
                  SlotPath + "/type: expected one of Pistol, BatMelee, Sniper, BossBomber (name or value), got string "
                             "\"Pistoll\""},
        ErrorCase{"UnknownEnumValue", LevelsJson(R"({"type": 2, "count": 1})"),
                  SlotPath + "/type: expected one of Pistol, BatMelee, Sniper, BossBomber (name or value), got "
                             "integer 2"},
        ErrorCase{"UnknownKey", LevelsJson(R"({"type": "Pistol", "count": 1, "cuont": 2})"),
                  SlotPath + "/cuont: expected no such key (unknown key; notes start with '_'), got \"cuont\""},
        ErrorCase{"ShortVector", LevelsJson(R"({"type": "Pistol", "count": 1, "position": [1, 2]})"),
                  SlotPath + "/position: expected vector [x, y, z] or {\"x\", \"y\", \"z\"}, got array of 2 element(s)"},
        ErrorCase{"BadColour", LevelsJson(R"({"type": "Pistol", "count": 1})", R"("tint": "#12345G", )"),
                  LevelPath + "/tint: expected colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1, got string "
                              "\"#12345G\""},
        ErrorCase{"ColourComponentAboveOne", LevelsJson(R"({"type": "Pistol", "count": 1})", R"("tint": [1, 2, 0], )"),
                  LevelPath + "/tint: expected colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1, got array "
                              "of 3 element(s)"},
        ErrorCase{"ObjectExpected", LevelsJson("7"), SlotPath + ": expected object, got integer 7"},
        ErrorCase{"ArrayExpected", R"({"worlds": {"levels": []}})",
                  "levels.json: /worlds: expected array of object, got object"},
        ErrorCase{"MapValueAndEscapedKey", R"({"worlds": [], "rewards": {"a/b~c": true}})",
                  "levels.json: /rewards/a~1b~0c: expected integer, got boolean true"},
        ErrorCase{"RootNotObject", "[1, 2]", "levels.json: /: expected object, got array of 2 element(s)"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

TEST(JsonReader, MalformedJsonNamesLineAndColumn) {
    const std::string text = "{\n  \"worlds\": [\n    {\"levels\": [}\n  ]\n}\n";
    auto db = JsonFile::ParseAs<Database>(text, "levels.json");
    ASSERT_FALSE(db.Ok());
    const ContentError& e = db.FirstError();
    EXPECT_EQ(e.File, "levels.json");
    EXPECT_EQ(e.Line, 3);
    EXPECT_EQ(e.Column, 17);  // the '}' that closes an array
    // Comparing rfind from position 0 with 0 is a starts-with test, so the rest of the parser's
    // wording may change freely.
    EXPECT_EQ(e.Message().rfind("levels.json:3:17: malformed JSON: expected ", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find("'}'"), std::string::npos) << e.Message();
}

TEST(JsonReader, TruncatedJsonReportsEndOfInput) {
    auto doc = JsonFile::Parse("{\"a\": [1, 2", "cut.json");
    ASSERT_FALSE(doc.Ok());
    EXPECT_EQ(doc.FirstError().Line, 1);
    EXPECT_NE(doc.FirstError().Message().find("end of input"), std::string::npos) << doc.FirstError().Message();
}

TEST(JsonReader, ReportsEveryErrorOfAFileInOnePass) {
    // Four faults in one text: a number as tint, an unknown type, a count above 10 and a stray
    // key. Tint comes first in the result because the Level overload reads it before rooms.
    const std::string text = LevelsJson(R"({"type": "Nobody", "count": 99, "extra": 1})", R"("tint": 5, )");
    auto db = JsonFile::ParseAs<Database>(text, "levels.json");
    ASSERT_FALSE(db.Ok());
    std::vector<std::string> paths;
    for (const ContentError& e : db.Errors()) paths.push_back(e.Path);
    const std::string slot = "/worlds/0/levels/0/rooms/1/enemies/2";
    EXPECT_EQ(paths, (std::vector<std::string>{"/worlds/0/levels/0/tint", slot + "/type", slot + "/count", slot + "/extra"}));
}

TEST(JsonReader, MissingParentDoesNotCascade) {
    // "rooms" is missing: one error, none for the values that would have been inside it.
    auto db = JsonFile::ParseAs<Database>(R"({"worlds": [{"levels": [{"name": "x"}]}]})", "levels.json");
    // The absent array counts as one fault at its own path; nothing below it is visited, so no
    // slot adds errors.
    ASSERT_EQ(db.Errors().size(), 1u);
    EXPECT_EQ(db.FirstError().Message(), "levels.json: /worlds/0/levels/0/rooms: expected array of object, got missing");
}

TEST(JsonReader, VectorAndColourForms) {
    const auto doc = nlohmann::json::parse(R"({
        "v2a": [1, 2], "v2o": {"x": 3, "y": 4},
        "c3": [0.5, 0.25, 0], "c4": {"r": 1, "g": 0, "b": 0, "a": 0.5}, "hex": "#00ff00",
        "badObj": {"x": 1, "y": 2, "w": 3}
    })");
    // Here the reader is used directly, without a struct, and the error list supplies the file
    // name.
    ContentErrorList errors("forms.json");
    const JsonReader r(doc, errors);
    EXPECT_EQ(r.Required<Vector2>("v2a"), Vector2(1, 2));
    EXPECT_EQ(r.Required<Vector2>("v2o"), Vector2(3, 4));
    // With three components alpha becomes 1, as it does for the six-digit hex form.
    EXPECT_EQ(r.Required<Color>("c3"), Color(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(r.Required<Color>("c4"), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(r.Required<Color>("hex"), Color(0, 1, 0, 1));
    // Checked before the deliberate failure below, so that the single error counted afterwards can
    // only come from badObj.
    EXPECT_TRUE(errors.Empty()) << FormatErrors(errors.Errors());
    (void)r.Required<Vector2>("badObj");  // a stray member is not silently dropped
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.Errors()[0].Path, "/badObj");
}

TEST(JsonReader, MissingFileIsAnErrorNotACrash) {
    // The first argument is the path to open, the second the name shown in messages, which is why
    // the long path does not appear in the error.
    auto db = JsonFile::LoadAs<Database>("/nonexistent/strandfire/levels.json", "levels.json");
    ASSERT_FALSE(db.Ok());
    EXPECT_EQ(db.FirstError().Message(), "levels.json: /: expected a readable JSON file, got no such file");
}

}  // namespace
}  // namespace Engine
