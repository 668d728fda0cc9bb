/*
 * Drives template loading, validation and instantiation, first with JSON written inline and then
 * with template folders on disk. Add checks only the structure of a document; component types,
 * fields and references are checked later, by Validate or Instantiate, so a template can be added
 * without errors and still fail to build. Three small components registered in a ComponentRegistry
 * write to one shared awake log, which shows the order of awaking and that a failed build awakes
 * nothing. Many expectations compare complete error messages, so file name, JSON path and wording
 * are all part of what is tested.
 */
#include "engine/content/TemplateLibrary.h"

#include "engine/content/ComponentFields.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace Engine {
namespace {

// One log for the whole process, cleared only by the TemplateLibraryTest constructor. The
// TemplateFolder tests do not use that fixture, so whatever their components append stays in the
// log, and they should not compare its contents without clearing it first.
std::vector<std::string>& AwakeLog() {
    static std::vector<std::string> log;
    return log;
}

// Serves both as the target of a component reference and as the holder of a Transform reference,
// so Mover can look through it to see whether an object deeper in the tree is already wired.
class Gun final : public Component {
public:
    int Ammo = 0;
    Transform* Muzzle = nullptr;

protected:
    void Awake() override { AwakeLog().push_back("Gun " + GetGameObject().Name()); }
};

// A Behaviour with a single plain field, used for the cases about inactive objects and the enabled
// flag.
class Spinner final : public Behaviour {
public:
    float DegreesPerSecond = 0.0f;

protected:
    void Awake() override { AwakeLog().push_back("Spinner " + GetGameObject().Name()); }
};

// Holds references of three shapes: a component handle, an object pointer and a list of
// transforms. In JSON all of them are written as {"ref": path}, and the member's type decides what
// the path must lead to.
class Mover final : public Behaviour {
public:
    float Speed = 1.0f;
    Ref<Gun> MainGun;
    GameObject* Target = nullptr;
    std::vector<Transform*> Waypoints;
    // Set inside Awake, because a look at the references after Instantiate has returned could not
    // tell whether they were resolved before or after the components awoke.
    bool SawResolvedRefs = false;

protected:
    void Awake() override {
        AwakeLog().push_back("Mover " + GetGameObject().Name());
        // The gun sits deeper in the tree and awakes later, yet its own reference is already set.
        SawResolvedRefs = MainGun && Target != nullptr && MainGun->Muzzle != nullptr;
    }
};

// Key names and ranges given here show up word for word in the expected messages below: changing
// 0..999, for example, breaks the FieldOutOfRange case. A key that the component's function does
// not read, such as the misspelt "amo", is reported as unknown.
void RegisterTestComponents(ComponentRegistry& registry) {
    registry.Register<Gun>("Gun", [](Gun& g, ComponentFields& f) {
        // A missing "ammo" gives 10, while a value outside the range is an error and is not
        // clamped: -1 is reported and does not become 0.
        g.Ammo = f.Optional<int>("ammo", 10, Range<int>{0, 999});
        f.OptionalRef("muzzle", g.Muzzle);
    });
    registry.Register<Spinner>("Spinner", [](Spinner& s, ComponentFields& f) {
        s.DegreesPerSecond = f.Optional<float>("degreesPerSecond", 0.0f);
    });
    registry.Register<Mover>("Mover", [](Mover& m, ComponentFields& f) {
        m.Speed = f.Optional<float>("speed", 1.0f, Range<float>{0.0f, 50.0f});
        f.OptionalRef("gun", m.MainGun);
        f.OptionalRef("target", m.Target);
        f.RefList("waypoints", m.Waypoints);
    });
}

// Reference paths start at the template's root, not at the object that holds the component. The
// Gun sits on Body/Gun and still has to write Body/Gun/Muzzle for its own child, and "." means the
// root itself. Renaming an object here therefore means changing the paths that run through it, as
// well as the Find calls in the tests.
const char* PlayerTemplate = R"({
    "name": "Player", "tag": "Player", "layer": "Player", "position": [1, 0, 2], "rotation": [0, 90, 0],
    "components": [{"type": "Mover", "speed": 4.5, "gun": {"ref": "Body/Gun"}, "target": {"ref": "Body/Gun/Muzzle"},
                    "waypoints": [{"ref": "."}, {"ref": "Body"}]}],
    "children": [
        {"name": "Body", "position": [0, 1, 0], "scale": [1, 2, 1], "children": [
            {"name": "Gun", "position": [0, 0, 0.5], "layer": 8,
             "components": [{"type": "Gun", "ammo": 30, "muzzle": {"ref": "Body/Gun/Muzzle"}}],
             "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}
        ]},
        {"name": "Shield", "active": false, "components": [{"type": "Spinner", "degreesPerSecond": 90}]},
        {"name": "Idle", "components": [{"type": "Spinner", "enabled": false}]}
    ]
})";

class TemplateLibraryTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the library already exists when the
    // components are registered. The tests rely on it seeing registrations made after its
    // construction.
    TemplateLibraryTest() {
        AwakeLog().clear();
        RegisterTestComponents(registry);
    }

    // A failed ASSERT leaves only this helper, not the test that called it. The test then runs on
    // without the template, so look at the first failure reported, not the last.
    void AddTemplate(const char* json, const char* file = "Templates/Test.json") {
        const auto errors = library.Add(nlohmann::json::parse(json), file);
        ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    }

    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    // The library is constructed from the registry, so the registry has to be declared before it.
    // The runtime comes first and is therefore destroyed last, after both of them.
    Runtime runtime;
    ComponentRegistry registry;
    TemplateLibrary library{registry};
};

TEST_F(TemplateLibraryTest, InstantiatesTreeWithTransformsComponentsAndRefs) {
    AddTemplate(PlayerTemplate);
    GameObject* player = library.Instantiate("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Name(), "Player");
    EXPECT_EQ(player->Tag(), "Player");
    // The template gives the layer by name, and "Player" resolves to index 6 without any lookup
    // being set by the test. The Gun object checked below uses the other form, a plain index.
    EXPECT_EQ(player->Layer(), 6);
    EXPECT_TRUE(player->ActiveInHierarchy());
    Transform& root = player->GetTransform();
    ASSERT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.GetChild(0).GetGameObject().Name(), "Body");
    EXPECT_EQ(root.GetChild(1).GetGameObject().Name(), "Shield");

    Transform* body = root.Find("Body");
    Transform* gunObject = root.Find("Body/Gun");
    Transform* muzzle = root.Find("Body/Gun/Muzzle");
    ASSERT_TRUE(body && gunObject && muzzle);
    ExpectNear(body->LocalScale(), {1, 2, 1});
    EXPECT_EQ(gunObject->GetGameObject().Layer(), 8);
    // Root at (1, 0, 2) turned 90 degrees about y: local +z points along world +x.
    ExpectNear(root.Position(), {1, 0, 2});
    // Offsets add up from the root: the body's (0, 1, 0) gives (1, 1, 2), then the gun's local z
    // of 0.5 becomes world x 1.5, and the muzzle's local z of 1 gives 2.5. The body's scale of 2
    // applies to y only, so it does not stretch these z offsets.
    ExpectNear(body->Position(), {1, 1, 2});
    ExpectNear(gunObject->Position(), {1.5f, 1, 2});
    ExpectNear(muzzle->Position(), {2.5f, 1, 2});

    auto* mover = player->GetComponent<Mover>();
    auto* gun = gunObject->GetGameObject().GetComponent<Gun>();
    ASSERT_TRUE(mover && gun);
    EXPECT_FLOAT_EQ(mover->Speed, 4.5f);
    EXPECT_EQ(gun->Ammo, 30);
    EXPECT_EQ(mover->MainGun.Get(), gun);
    EXPECT_EQ(mover->Target, &muzzle->GetGameObject());
    // The list keeps the order of the JSON array, with "." resolved to the root's own transform.
    EXPECT_EQ(mover->Waypoints, (std::vector<Transform*>{&root, body}));
    EXPECT_EQ(gun->Muzzle, muzzle);
    EXPECT_TRUE(mover->SawResolvedRefs);

    // Inactive objects stay inactive and do not awake; a disabled component still awakes.
    GameObject& shield = root.Find("Shield")->GetGameObject();
    EXPECT_FALSE(shield.ActiveSelf());
    EXPECT_FALSE(shield.GetComponent<Spinner>()->HasAwoken());
    auto* idle = root.Find("Idle")->GetGameObject().GetComponent<Spinner>();
    EXPECT_FALSE(idle->IsEnabled());
    EXPECT_FALSE(idle->IsActiveAndEnabled());
    // Awaking goes depth first: Gun, two levels down, comes before Idle, which is a direct child
    // of the root but a later sibling of Body. Shield's Spinner is absent because its object is
    // inactive.
    EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Mover Player", "Gun Gun", "Spinner Idle"}));
}

TEST_F(TemplateLibraryTest, InstancesAreIndependent) {
    AddTemplate(PlayerTemplate);
    GameObject* a = library.Instantiate("Player");
    GameObject* b = library.Instantiate("Player");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // References are resolved anew for each instance, so b's MainGun must be the Gun in b's own
    // tree. Destroying a afterwards shows that b does not depend on any object of a.
    EXPECT_EQ(b->GetComponent<Mover>()->MainGun.Get(), b->GetTransform().Find("Body/Gun")->GetGameObject().GetComponent<Gun>());
    runtime.Destroy(*a);
    EXPECT_TRUE(b->GetComponent<Mover>()->MainGun);
}

TEST_F(TemplateLibraryTest, PlacesRootAtGivenPoseOrUnderParent) {
    AddTemplate(PlayerTemplate);
    // The given pose replaces the template's own position and rotation. If it were added to the
    // template's (1, 0, 2), the root would end up at x = 11 and not at 10.
    GameObject* placed = library.Instantiate("Player", Vector3(10, 0, 0), Math::Euler(0, 180, 0));
    ASSERT_NE(placed, nullptr);
    ExpectNear(placed->GetTransform().Position(), {10, 0, 0});
    // Body/Gun is 0.5 ahead of the root; turned 180 degrees it is behind in world space.
    ExpectNear(placed->GetTransform().Find("Body/Gun")->Position(), {10, 1, -0.5f});

    GameObject& holder = runtime.CreateObject("Holder");
    holder.GetTransform().SetPosition({5, 0, 0});
    // With a parent and no pose, the template's position counts as local to the parent: (5, 0, 0)
    // plus (1, 0, 2) gives (6, 0, 2) in the world.
    GameObject* child = library.Instantiate("Player", &holder.GetTransform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), &holder.GetTransform());
    ExpectNear(child->GetTransform().LocalPosition(), {1, 0, 2});
    ExpectNear(child->GetTransform().Position(), {6, 0, 2});
}

TEST_F(TemplateLibraryTest, InactiveTemplateRootStaysInactiveUntilActivated) {
    AddTemplate(R"({"name": "Ghost", "active": false, "components": [{"type": "Spinner"}]})");
    GameObject* ghost = library.Instantiate("Ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->ActiveSelf());
    EXPECT_TRUE(AwakeLog().empty());
    // Awake is only put off for an inactive root, not dropped: the log is empty until this call
    // and holds exactly one entry after it.
    ghost->SetActive(true);
    EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Spinner Ghost"}));
}

// Two reference scopes meet here. The Rifle's own "Barrel/Muzzle" is resolved from the Rifle's
// root, even though that root is renamed to Weapon and sits under Hand. The Soldier's references
// start at the Soldier's root and may reach into the nested tree, as "Hand/Weapon/Barrel/Muzzle"
// does.
TEST_F(TemplateLibraryTest, NestedTemplateTakesOverridesAndKeepsItsOwnRefScope) {
    AddTemplate(R"({"name": "Rifle", "tag": "Weapon",
        "components": [{"type": "Gun", "ammo": 12, "muzzle": {"ref": "Barrel/Muzzle"}}],
        "children": [{"name": "Barrel", "children": [{"name": "Muzzle"}]}]})");
    AddTemplate(R"({"name": "Soldier",
        "components": [{"type": "Mover", "gun": {"ref": "Hand/Weapon"}, "target": {"ref": "Hand/Weapon/Barrel/Muzzle"}}],
        "children": [{"name": "Hand", "children": [
            {"template": "Rifle", "name": "Weapon", "position": [0, 0, 1], "active": true,
             "components": [{"type": "Spinner"}], "children": [{"name": "Scope"}]}]}]})");
    GameObject* soldier = library.Instantiate("Soldier");
    ASSERT_NE(soldier, nullptr);
    Transform* weapon = soldier->GetTransform().Find("Hand/Weapon");
    ASSERT_NE(weapon, nullptr);
    // The nesting entry gives no tag, so the Rifle's own stays in force, while name and position
    // are taken from the entry.
    EXPECT_EQ(weapon->GetGameObject().Tag(), "Weapon");
    ExpectNear(weapon->LocalPosition(), {0, 0, 1});
    auto* gun = weapon->GetGameObject().GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->Ammo, 12);
    EXPECT_EQ(gun->Muzzle, weapon->Find("Barrel/Muzzle"));
    // Components and children listed at the nesting place are added to those of the nested
    // template: Spinner joins Gun, and Scope joins Barrel.
    EXPECT_NE(weapon->GetGameObject().GetComponent<Spinner>(), nullptr);
    EXPECT_NE(weapon->Find("Scope"), nullptr);
    EXPECT_TRUE(soldier->GetComponent<Mover>()->SawResolvedRefs);
}

TEST_F(TemplateLibraryTest, UnknownTemplateLogsAndGivesNull) {
    LogCapture log;
    EXPECT_EQ(library.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("[Templates]: unknown template 'Nope'"));
}

// A single Instantiate call has to report both faults, so checking must go on after the first one.
// The child is valid in itself, and the object count shows that it does not survive either, since
// a template is built whole or not at all.
TEST_F(TemplateLibraryTest, BrokenTemplateLogsEveryErrorAndLeavesNothingBehind) {
    AddTemplate(R"({"name": "Broken", "components": [{"type": "Mystery"}, {"type": "Gun", "muzzle": {"ref": "Nowhere"}}],
                    "children": [{"name": "Child", "components": [{"type": "Spinner"}]}]})",
                "Templates/Broken.json");
    const size_t before = runtime.ObjectCount();
    LogCapture log;
    EXPECT_EQ(library.Instantiate("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("[Templates]: cannot instantiate 'Broken': Templates/Broken.json: /components/0/type: "
                             "expected a registered component type, got \"Mystery\""));
    EXPECT_TRUE(log.Contains("[Templates]: cannot instantiate 'Broken': Templates/Broken.json: /components/1/muzzle: "
                             "expected path of an object in template 'Broken', got \"Nowhere\""));
    EXPECT_EQ(runtime.ObjectCount(), before);
    EXPECT_TRUE(AwakeLog().empty());
}

// The name becomes the suffix of the generated test name, so it must be unique within the suite
// and consist of letters, digits or underscores. The message is compared in full, not as a
// fragment.
struct BuildErrorCase {
    const char* name;
    const char* json;
    std::string message;
};

class TemplateBuildErrors : public TemplateLibraryTest, public ::testing::WithParamInterface<BuildErrorCase> {};

// Each case has to define a template called Bad that passes Add and then fails Validate with
// exactly one error. A case with a second fault would stop at the size check. Target is added
// first, so that cases can nest a template that is known to exist.
TEST_P(TemplateBuildErrors, ValidateNamesTemplateFilePathAndExpectation) {
    AddTemplate(R"({"name": "Target", "children": [{"name": "Plain"}]})", "Templates/Good.json");
    AddTemplate(GetParam().json, "Templates/Bad.json");
    const auto errors = library.Validate("Bad");
    ASSERT_EQ(errors.size(), 1u) << FormatErrors(errors);
    EXPECT_EQ(errors[0].Message(), GetParam().message);
}

// JSON paths count from 0 and follow the document, so a Gun on the first child reports
// /children/0/components/0/ammo. In RefIntoOtherTemplatesScope the component is written in Bad
// although it lands on the nested Target's root. Its path is therefore looked up from Bad's root,
// where a bare "Plain" is not found. NestingCycle hides the self-reference one level down under
// Inner, and the message prints the chain of templates that closes the loop.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateBuildErrors,
    ::testing::Values(
        BuildErrorCase{"UnknownComponentType", R"({"name": "Bad", "components": [{"type": "Mystery"}]})",
                       "Templates/Bad.json: /components/0/type: expected a registered component type, got \"Mystery\""},
        BuildErrorCase{"BadFieldType", R"({"name": "Bad", "components": [{"type": "Mover", "speed": "fast"}]})",
                       "Templates/Bad.json: /components/0/speed: expected number, got string \"fast\""},
        BuildErrorCase{"FieldOutOfRange", R"({"name": "Bad", "children": [{"name": "C", "components": [{"type": "Gun", "ammo": -1}]}]})",
                       "Templates/Bad.json: /children/0/components/0/ammo: expected integer in 0..999, got integer -1"},
        BuildErrorCase{"UnknownField", R"({"name": "Bad", "components": [{"type": "Gun", "amo": 3}]})",
                       "Templates/Bad.json: /components/0/amo: expected no such key (unknown key; notes start with '_'), "
                       "got \"amo\""},
        BuildErrorCase{"UnresolvedRef",
                       R"({"name": "Bad", "components": [{"type": "Gun", "muzzle": {"ref": "Barel/Muzzle"}}],
                           "children": [{"name": "Barrel", "children": [{"name": "Muzzle"}]}]})",
                       "Templates/Bad.json: /components/0/muzzle: expected path of an object in template 'Bad', got "
                       "\"Barel/Muzzle\""},
        BuildErrorCase{"RefWithoutWantedComponent",
                       R"({"name": "Bad", "components": [{"type": "Mover", "gun": {"ref": "Child"}}], "children": [{"name": "Child"}]})",
                       "Templates/Bad.json: /components/0/gun: expected path of an object with a Gun component in "
                       "template 'Bad', got \"Child\""},
        BuildErrorCase{"RefInList", R"({"name": "Bad", "components": [{"type": "Mover", "waypoints": [{"ref": "."}, {"ref": "X"}]}]})",
                       "Templates/Bad.json: /components/0/waypoints/1: expected path of an object in template 'Bad', "
                       "got \"X\""},
        BuildErrorCase{"RefNotAnObject", R"({"name": "Bad", "components": [{"type": "Gun", "muzzle": "Barrel"}]})",
                       "Templates/Bad.json: /components/0/muzzle: expected reference {\"ref\": \"path/of/object\"}, got "
                       "string \"Barrel\""},
        BuildErrorCase{"RefIntoOtherTemplatesScope",
                       R"({"name": "Bad", "children": [{"template": "Target", "components": [{"type": "Gun", "muzzle": {"ref": "Plain"}}]}]})",
                       "Templates/Bad.json: /children/0/components/0/muzzle: expected path of an object in template "
                       "'Bad', got \"Plain\""},
        BuildErrorCase{"UnknownNestedTemplate", R"({"name": "Bad", "children": [{"template": "Nope"}]})",
                       "Templates/Bad.json: /children/0/template: expected name of a known template, got \"Nope\""},
        BuildErrorCase{"NestingCycle", R"({"name": "Bad", "children": [{"name": "Inner", "children": [{"template": "Bad"}]}]})",
                       "Templates/Bad.json: /children/0/children/0/template: expected a template that does not "
                       "contain itself, got \"Bad\" -> \"Bad\""}),
    [](const ::testing::TestParamInfo<BuildErrorCase>& param) { return std::string(param.param.name); });

// Looks the same as BuildErrorCase, but the JSON here has to fail already in Add, before any
// component type or reference is looked up.
struct LoadErrorCase {
    const char* name;
    const char* json;
    std::string message;
};

class TemplateLoadErrors : public TemplateLibraryTest, public ::testing::WithParamInterface<LoadErrorCase> {};

// Calls Add directly because the AddTemplate helper treats any error as a test failure. The count
// of 0 shows that a fault deep in a child, as in UnknownLayerName, keeps the whole template out of
// the library.
TEST_P(TemplateLoadErrors, AddRejectsMalformedStructure) {
    const auto errors = library.Add(nlohmann::json::parse(GetParam().json), "Templates/Bad.json");
    ASSERT_EQ(errors.size(), 1u) << FormatErrors(errors);
    EXPECT_EQ(errors[0].Message(), GetParam().message);
    EXPECT_EQ(library.Count(), 0u);
}

// A layer given as a number is checked against 0..31, so 40 fails on its range, while a string has
// to be found in the layer table. MissingName uses the {"templates": [...]} form for several
// templates in one document, which puts /templates/0 in front of the path. A component without a
// type fails here, whereas one with an unregistered type passes Add and fails only when validated.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateLoadErrors,
    ::testing::Values(
        LoadErrorCase{"KeyTypo", R"({"name": "X", "chidren": []})",
                      "Templates/Bad.json: /chidren: expected no such key (unknown key; notes start with '_'), got "
                      "\"chidren\""},
        LoadErrorCase{"UnknownLayerName", R"({"name": "X", "children": [{"name": "Y", "layer": "Enemies"}]})",
                      "Templates/Bad.json: /children/0/layer: expected a layer name from the layer table or an index "
                      "0..31, got string \"Enemies\""},
        LoadErrorCase{"LayerIndexOutOfRange", R"({"name": "X", "layer": 40})",
                      "Templates/Bad.json: /layer: expected integer in 0..31, got integer 40"},
        LoadErrorCase{"MissingName", R"({"templates": [{"tag": "T"}]})",
                      "Templates/Bad.json: /templates/0/name: expected string, got missing"},
        LoadErrorCase{"ComponentWithoutType", R"({"name": "X", "components": [{"speed": 1}]})",
                      "Templates/Bad.json: /components/0/type: expected string, got missing"},
        LoadErrorCase{"BadPosition", R"({"name": "X", "position": [1, 2]})",
                      "Templates/Bad.json: /position: expected vector [x, y, z] or {\"x\", \"y\", \"z\"}, got array of "
                      "2 element(s)"},
        LoadErrorCase{"NestedAtRoot", R"({"name": "X", "template": "Y"})",
                      "Templates/Bad.json: /template: expected no \"template\" key at a template's root (only children "
                      "nest templates), got string \"Y\""}),
    [](const ::testing::TestParamInfo<LoadErrorCase>& param) { return std::string(param.param.name); });

TEST_F(TemplateLibraryTest, DuplicateNameIsRejectedNamingBothFiles) {
    AddTemplate(R"({"name": "Crate"})", "Templates/A.json");
    const auto errors = library.Add(nlohmann::json::parse(R"({"templates": [{"name": "Crate"}]})"), "Templates/B.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message(), "Templates/B.json: /templates/0/name: expected a template name not used before "
                                   "(also in Templates/A.json), got \"Crate\"");
    // The first template to take a name keeps it; the later one is rejected and does not replace
    // it.
    EXPECT_EQ(library.FileOf("Crate"), "Templates/A.json");
}

TEST_F(TemplateLibraryTest, ValidateReportsAllErrorsWithoutTouchingTheLiveScene) {
    AddTemplate(PlayerTemplate);
    AddTemplate(R"({"name": "Bad1", "components": [{"type": "Mystery"}, {"type": "Gun", "ammo": "many"}]})", "Templates/Bad1.json");
    AddTemplate(R"({"name": "Bad2", "components": [{"type": "Mover", "target": {"ref": "Lost"}}]})", "Templates/Bad2.json");
    const size_t before = runtime.ObjectCount();
    const auto errors = library.Validate();
    // Bad1 gives two errors, the unknown type and the text in "ammo", and Bad2 gives one for the
    // lost reference: 2 + 1 = 3. The valid Player template adds none.
    ASSERT_EQ(errors.size(), 3u) << FormatErrors(errors);
    EXPECT_EQ(errors[0].File, "Templates/Bad1.json");
    EXPECT_EQ(errors[1].Path, "/components/1/ammo");
    EXPECT_EQ(errors[2].File, "Templates/Bad2.json");
    EXPECT_EQ(runtime.ObjectCount(), before);
    // Validation must leave the same runtime current as before, or objects created afterwards
    // would end up in the wrong scene.
    EXPECT_EQ(&Runtime::Current(), &runtime);
    EXPECT_TRUE(AwakeLog().empty());
}

TEST_F(TemplateLibraryTest, LayerNamesGoThroughTheLookup) {
    // Has to be set before Add, because layer names are turned into indices while a template is
    // being added: the last check of this test gets its error from Add, without any Instantiate.
    // An empty optional marks a name as unknown.
    library.SetLayerLookup([](std::string_view name) -> std::optional<int> {
        return name == "Water" ? std::optional<int>(4) : std::nullopt;
    });
    AddTemplate(R"({"name": "Pond", "layer": "Water"})");
    EXPECT_EQ(library.Instantiate("Pond")->Layer(), 4);
    EXPECT_FALSE(library.Add(nlohmann::json::parse(R"({"name": "P2", "layer": "Enemy"})"), "t.json").empty());
}

// ---------------------------------------------------------------- loading from the content folder

std::filesystem::path Fixtures() { return std::filesystem::path(STRANDFIRE_TESTS_DIR) / "engine" / "content" / "fixtures"; }

TEST(TemplateFolder, LoadsEveryFileWithRelativeNames) {
    Runtime runtime;
    ContentLibrary content(Fixtures());
    // Registration has to come before LoadTemplates, which also checks component types. The next
    // test leaves this step out and gets errors for the same fixtures.
    RegisterTestComponents(content.Components());
    const auto errors = content.LoadTemplates();
    ASSERT_TRUE(errors.empty()) << FormatErrors(errors);
    EXPECT_EQ(content.Templates().Names(), (std::vector<std::string>{"Crate", "Rock", "Tree"}));
    // The file lies in a subfolder, so loading descends into folders, and names stay relative to
    // the content root, not to Templates.
    EXPECT_EQ(content.Templates().FileOf("Tree"), "Templates/Props/Scenery.json");
    GameObject* crate = content.Templates().Instantiate("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Tag(), "Interactable");
    EXPECT_EQ(crate->Layer(), 9);
    EXPECT_EQ(crate->GetTransform().LocalScale(), Vector3(2.0f));
    EXPECT_FLOAT_EQ(crate->GetComponent<Spinner>()->DegreesPerSecond, 45.0f);
    EXPECT_NE(crate->GetTransform().Find("Lid"), nullptr);
    EXPECT_EQ(content.Templates().Instantiate("Tree")->Layer(), 3);
}

TEST(TemplateFolder, ReportsUnknownComponentTypesAtLoad) {
    Runtime runtime;
    ContentLibrary content(Fixtures());  // nothing registered
    const auto errors = content.LoadTemplates();
    ASSERT_EQ(errors.size(), 3u) << FormatErrors(errors);
    EXPECT_EQ(errors[0].Message(),
              "Templates/Crate.json: /components/0/type: expected a registered component type, got \"Spinner\"");
}

TEST(TemplateFolder, MalformedFileAndMissingFolderAreErrors) {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/strandfire-templates-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "Templates");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFolder reads it. The stray brace is the ninth character of the second line,
    // hence the 2:9 expected below.
    std::ofstream(root / "Templates" / "Broken.json") << "{\"name\": \"X\",\n \"tag\": }";
    ComponentRegistry registry;
    TemplateLibrary library(registry);
    auto errors = library.LoadFolder(root / "Templates", root);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix, so the parser's own wording after "malformed JSON"
    // is left open.
    EXPECT_EQ(errors[0].Message().rfind("Templates/Broken.json:2:9: malformed JSON", 0), 0u) << errors[0].Message();
    errors = library.LoadFolder(root / "Missing", root);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message(), "Missing: /: expected a folder of template files, got no such folder");
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Engine
