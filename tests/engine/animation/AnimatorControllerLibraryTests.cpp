// Loading controllers and clips: the shipped data, references across files, every kind of broken
// data with the message a designer sees, and the Animator component in object templates.
#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/animation/AnimationComponentTypes.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Engine::AnimationTests {
namespace {

// Flattens the errors to their message texts in the order reported, so that tests can search them
// as strings. No errors give an empty vector.
std::vector<std::string> Messages(const std::vector<ContentError>& errors) {
    std::vector<std::string> out;
    for (const ContentError& e : errors) out.push_back(e.Message());
    return out;
}

TEST(AnimatorControllerLibrary, ShippedControllersLoadCleanly) {
    AnimatorControllerLibrary library;
    const auto errors = library.LoadDirectory(std::string(STRANDFIRE_DATA_DIR) + "/Animators");
    EXPECT_TRUE(errors.empty()) << FormatErrors(errors);
    for (const char* name : {"Gate", "Chest"}) EXPECT_NE(library.Find(name), nullptr) << name;
    // The name loop above uses EXPECT and carries on after a null. Here the pointer is
    // dereferenced next, so ASSERT has to end the test first.
    const auto chest = library.Find("Chest");
    ASSERT_NE(chest, nullptr);
    // This count is tied to the shipped Chest data: adding or removing an any-state transition
    // there means changing the number here too.
    EXPECT_EQ(chest->Layers[0].AnyStateTransitions.size(), 3u);
}

TEST(AnimatorControllerLibrary, ControllersUseClipsOfOtherFilesAndEarlierLoads) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "animators_cross_file";
    // A run that stopped at an ASSERT never reaches the cleanup at the end, so leftovers are
    // removed first; a stale JSON file would otherwise be loaded along with the new ones.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // "A" sorts first but uses a clip of "B".
    std::ofstream(dir / "A.json") << R"({"controllers": [{"name": "Uses B", "layers": [{"name": "L", "defaultState": "S",
                                       "states": [{"name": "S", "clip": "From B"}]}]}]})";
    std::ofstream(dir / "B.json") << R"({"clips": [{"name": "From B", "length": 2}]})";
    // The directory load has to pass over this file: its content is not valid JSON, so reading it
    // would add an error and fail the ASSERT below.
    std::ofstream(dir / "notes.txt") << "not json";
    AnimatorControllerLibrary library;
    const auto errors = library.LoadDirectory(dir, "Animators");
    ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    // The length 2 is written only in B.json, so finding it through the state proves that the clip
    // of the other file was linked, although A.json names it before B.json defines it.
    EXPECT_FLOAT_EQ(library.Find("Uses B")->Layers[0].States[0].Clip->Length, 2.0f);

    // This text holds no clips at all. "From B" can only come from the directory loaded before, so
    // a later load must still see the clips of earlier ones.
    const auto later = library.LoadJson(R"({"controllers": [{"name": "Later", "layers": [{"name": "L", "defaultState": "S",
                                            "states": [{"name": "S", "clip": "From B"}]}]}]})",
                                        "later.json");
    EXPECT_TRUE(later.empty()) << FormatErrors(later);
    // The expected list is alphabetical, not in load order: "Later" was loaded second but comes
    // first.
    EXPECT_EQ(library.ControllerNames(), (std::vector<std::string>{"Later", "Uses B"}));
    std::filesystem::remove_all(dir);
}

// A good controller whose parts the broken cases replace.
std::string Controller(std::string_view parameters, std::string_view states, std::string_view transitions,
                       std::string_view defaultState = "\"A\"") {
    // Doubled braces are fmt's escape for a literal brace; each single pair takes the next
    // argument. The default state is filled in before the states, so the argument order below
    // differs from the order of the function's parameters. All arguments are pasted in as raw
    // JSON, which is why the default state must bring its own quotes and an empty string leaves an
    // empty array.
    return fmt::format(R"({{"clips": [{{"name": "Clip", "length": 1}}],
        "controllers": [{{"name": "C", "parameters": [{}],
          "layers": [{{"name": "L", "defaultState": {}, "states": [{}], "transitions": [{}]}}]}}]}})",
                       parameters, defaultState, states, transitions);
}

// One piece of broken data: what names the case in a failure, json is the whole text to load, and
// message is the start of an error that must be reported.
struct BrokenCase {
    const char* what;
    std::string json;
    std::string message;
};

TEST(AnimatorControllerLibrary, BrokenDataIsReportedWithFilePathAndExpectation) {
    // State B has no clip on purpose: that is accepted, as the good controller in the next test
    // shows, so it adds no error of its own to the cases that use these states.
    const std::string states = R"({"name": "A", "clip": "Clip"}, {"name": "B"})";
    // A trigger takes only the modes If and IfNot, so this one parameter serves the cases with a
    // wrong mode and also the one where a speed parameter must be a Float.
    const std::string trigger = R"({"name": "T", "type": "Trigger"})";
    // Messages carry the file name and then a path whose indices count from 0, so states/1 is the
    // second state. Malformed text has no such path and gives line and column instead: the first
    // case is 11 characters long, so the parser runs out of input at 1:12. Parts written as
    // R"(...)" may contain plain quotes.
    const std::vector<BrokenCase> cases = {
        {"malformed", R"({"clips": [)", "bad.json:1:12: malformed JSON: expected"},
        {"unknown clip", Controller("", R"({"name": "A", "clip": "Clpi"})", ""),
         R"(bad.json: /controllers/0/layers/0/states/0/clip: expected name of a loaded clip, got "Clpi")"},
        {"unknown target state", Controller("", states, R"({"from": "A", "to": "Z", "exitTime": 1})"),
         R"(bad.json: /controllers/0/layers/0/transitions/0/to: expected a state of layer "L" (A, B), got string "Z")"},
        {"unknown source state", Controller("", states, R"({"from": "Anystate", "to": "B", "exitTime": 1})"),
         R"(bad.json: /controllers/0/layers/0/transitions/0/from: expected "Any State" or a state of layer "L" (A, B), got string "Anystate")"},
        {"unknown parameter",
         Controller(trigger, states, R"({"from": "A", "to": "B", "conditions": [{"parameter": "X", "mode": "If"}]})"),
         R"(bad.json: /controllers/0/layers/0/transitions/0/conditions/0/parameter: expected name of a parameter of controller "C" (T), got string "X")"},
        {"number mode on a trigger",
         Controller(trigger, states, R"({"from": "A", "to": "B", "conditions": [{"parameter": "T", "mode": "Greater"}]})"),
         R"(bad.json: /controllers/0/layers/0/transitions/0/conditions/0/mode: expected If or IfNot for Trigger parameter "T", got string "Greater")"},
        {"truth mode on a float",
         Controller(R"({"name": "F", "type": "Float"})", states,
                    R"({"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "If"}]})"),
         R"(bad.json: /controllers/0/layers/0/transitions/0/conditions/0/mode: expected Greater, Less, Equals or NotEqual for Float parameter "F", got string "If")"},
        {"unknown mode",
         Controller(trigger, states, R"({"from": "A", "to": "B", "conditions": [{"parameter": "T", "mode": "IsSet"}]})"),
         "bad.json: /controllers/0/layers/0/transitions/0/conditions/0/mode: expected one of If, IfNot, Greater, Less, Equals, NotEqual"},
        {"transition that would always fire", Controller("", states, R"({"from": "A", "to": "B"})"),
         R"(bad.json: /controllers/0/layers/0/transitions/0: expected conditions or an exitTime (a transition with neither would be taken every frame), got neither)"},
        {"unknown default state", Controller("", states, "", "\"Start\""),
         R"(bad.json: /controllers/0/layers/0/defaultState: expected a state of layer "L" (A, B), got string "Start")"},
        {"duplicate state", Controller("", R"({"name": "A"}, {"name": "A"})", ""),
         R"(bad.json: /controllers/0/layers/0/states/1/name: expected a state name not used before in layer "L", got string "A")"},
        {"speed parameter of the wrong type", Controller(trigger, R"({"name": "A", "speedParameter": "T"})", ""),
         R"(bad.json: /controllers/0/layers/0/states/0/speedParameter: expected name of a Float parameter of controller "C", got string "T")"},
        {"bad parameter default", Controller(R"({"name": "F", "type": "Float", "default": true})", states, ""),
         "bad.json: /controllers/0/parameters/0/default: expected number, got boolean true"},
        {"no layers", R"({"controllers": [{"name": "C", "layers": []}]})",
         "bad.json: /controllers/0/layers: expected at least one layer, got array of 0 element(s)"},
        {"misspelt key", R"({"clips": [{"name": "C", "lenght": 1}]})",
         R"(bad.json: /clips/0/lenght: expected no such key (unknown key; notes start with '_'), got "lenght")"},
        {"event after the end", R"({"clips": [{"name": "C", "length": 1, "events": [{"time": 1.5, "function": "F"}]}]})",
         "bad.json: /clips/0/events/0/time: expected number in 0..1, got number 1.5"},
        {"keys out of order",
         R"({"clips": [{"name": "C", "length": 1, "curves": [{"property": "localScale", "keys": [[0.5, 1, 1, 1], [0.2, 1, 1, 1]]}]}]})",
         "bad.json: /clips/0/curves/0/keys/1: expected key time in 0.5..1 (the clip's length; keys in time order), got time 0.2"},
        {"short key", R"({"clips": [{"name": "C", "length": 1, "curves": [{"property": "localScale", "keys": [[0, 1, 1]]}]}]})",
         "bad.json: /clips/0/curves/0/keys/0: expected key [time, x, y, z], got array of 3 element(s)"},
        {"unknown property", R"({"clips": [{"name": "C", "length": 1, "curves": [{"property": "position", "keys": [[0, 1, 1, 1]]}]}]})",
         "bad.json: /clips/0/curves/0/property: expected one of localPosition, localEulerAngles, localScale"},
        {"duplicate clip", R"({"clips": [{"name": "C", "length": 1}, {"name": "C", "length": 2}]})",
         R"(bad.json: /clips/1/name: expected a clip name not used by another clip, got "C")"},
        {"not an object", "[1, 2]", R"(bad.json: /: expected object with "clips" and/or "controllers", got array of 2 element(s))"},
    };
    // The checks in the loop are EXPECTs, so one failing case does not hide those after it; the
    // trace adds the name of the case to the failure.
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an empty library. Many cases reuse the names "Clip" and "C", and a clip
        // kept from an earlier case would be reported as a duplicate.
        AnimatorControllerLibrary library;
        const std::vector<std::string> messages = Messages(library.LoadJson(c.json, "bad.json"));
        // rfind with position 0 tests for a prefix. That lets a case leave out the tail of a
        // message, such as the parser's own wording after "expected" or the closing "got" part.
        // One matching message is enough, so further errors caused by the same fault do not fail
        // the case.
        const bool found = std::any_of(messages.begin(), messages.end(),
                                       [&](const std::string& m) { return m.rfind(c.message, 0) == 0; });
        EXPECT_TRUE(found) << "wanted: " << c.message << "\ngot:\n" << fmt::format("{}", fmt::join(messages, "\n"));
        // "C" is the name that the Controller helper gives its controller. In cases that define
        // only clips there is no controller to find, so this holds there without testing anything.
        EXPECT_EQ(library.Find("C"), nullptr);  // a broken controller is never handed out
    }
}

// Both controllers come from one text, with the broken one first, so a loader that gave up at the
// first error would lose "Good".
TEST(AnimatorControllerLibrary, ABrokenControllerDoesNotKeepItsNeighboursOut) {
    AnimatorControllerLibrary library;
    const auto errors = library.LoadJson(R"({"controllers": [
        {"name": "Bad", "layers": [{"name": "L", "defaultState": "Nope", "states": [{"name": "A"}]}]},
        {"name": "Good", "layers": [{"name": "L", "defaultState": "A", "states": [{"name": "A"}]}]}]})",
                                         "mixed.json");
    // Exactly one error: the default state "Nope" of "Bad" is reported once, and nothing is
    // reported against its neighbour.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(library.Find("Bad"), nullptr);
    EXPECT_NE(library.Find("Good"), nullptr);
}

// Adds template loading to the animator fixture. The component types are registered in the
// constructor, so they are known before a test adds its first template.
class AnimatorTemplateTest : public AnimatorTest {
protected:
    AnimatorTemplateTest() : templates(registry) { RegisterAnimationComponentTypes(registry); }

    // Validate runs only if Add found nothing wrong, so the result holds the errors of one stage,
    // never of both. The text itself must be well-formed JSON, because parse throws on a syntax
    // error instead of returning one.
    std::vector<ContentError> AddTemplate(const char* json) {
        auto errors = templates.Add(nlohmann::json::parse(json), "Templates/Test.json");
        if (errors.empty()) errors = templates.Validate();
        return errors;
    }

    // Must stay above templates: members are constructed in the order of their declaration, and
    // templates is constructed from the registry.
    ComponentRegistry registry;
    TemplateLibrary templates;
};

TEST_F(AnimatorTemplateTest, TemplatesNameTheControllerAndItsOverrideClips) {
    // The controllers have to be loaded before the template is added, since its names are checked
    // against the loaded ones.
    ASSERT_TRUE(library.LoadDirectory(std::string(STRANDFIRE_DATA_DIR) + "/Animators").empty());
    // Supplies the replacement clip. Its length of 0.5 is what later tells it apart from the
    // original "Gate Idle".
    Load(R"({"clips": [{"name": "Gate Shut", "length": 0.5}]})", "extra.json");
    const auto errors = AddTemplate(R"({"name": "Gate", "components": [
        {"type": "Animator", "controller": "Gate", "speed": 2, "overrideClips": {"Gate Idle": "Gate Shut"}}],
        "children": [{"name": "Door", "position": [0, 1.5, 0]}]})");
    ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    GameObject* gate = templates.Instantiate("Gate");
    ASSERT_NE(gate, nullptr);
    auto* animator = gate->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(animator->Controller()->Name, "Gate");
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f);
    // The length is that of "Gate Shut", which shows that the override is in force from the start.
    // It stays 0.5 although the speed is 2, so the speed does not enter into the length.
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(), 0.5f);
    animator->Play("Open");
    // 60 frames of 1/60 s at speed 2 play about 2 s of the clip. That is beyond its last door key
    // at 1.0, so the door holds the end height of -1.6.
    runtime.RunFrames(60, 1.0f / 60.0f);
    EXPECT_NEAR(gate->GetTransform().Find("Door")->LocalPosition().y, -1.6f, 1e-4f);
}

TEST_F(AnimatorTemplateTest, UnknownControllerOrClipNamesFailWhileTemplatesLoad) {
    ASSERT_TRUE(library.LoadDirectory(std::string(STRANDFIRE_DATA_DIR) + "/Animators").empty());
    // Two mistakes in one component: the wrong controller name must not keep the override clips
    // from being checked, since both messages are expected from a single call.
    const auto messages = Messages(AddTemplate(R"({"name": "Gate", "components": [
        {"type": "Animator", "controller": "Gaet", "overrideClips": {"Gate Idle": "Nope"}}]})"));
    // The whole message is compared here, unlike the prefix match of the broken cases above, so
    // any change of wording has to be made in this test as well.
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Templates/Test.json: /components/0/controller: expected name of a loaded animator controller, got string \"Gaet\""),
              messages.end())
        << fmt::format("{}", fmt::join(messages, "\n"));
    // The path ends in the key of the override entry, space included. "Gate Idle" is a loaded
    // clip, so it is the replacement "Nope" that is rejected.
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "Templates/Test.json: /components/0/overrideClips/Gate Idle: expected names of two loaded clips (original: "
                        "replacement), got string \"Nope\""),
              messages.end())
        << fmt::format("{}", fmt::join(messages, "\n"));
}

}  // namespace
}  // namespace Engine::AnimationTests
