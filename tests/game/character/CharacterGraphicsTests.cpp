// The shipped player with its animator, arm rigs and a gun in its hands: what the character does
// reaches the "Character" controller, shots play on the shooting layer with the gun's own clip,
// and the hands let go of the gun during the jump and the ragdoll.
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLibrary.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerTable.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterComponentTypes.h"
#include "game/character/CharacterGraphics.h"
#include "game/character/WeaponData.h"
#include "game/core/ComponentTypes.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace Kelvarin::Strandfire::Testing {
namespace {

// The step handed to RunGameSeconds, so Seconds(Frame) advances the world by a single frame.
constexpr float Frame = 1.0f / 60.0f;

// A gun that never fires by itself, with two grips for the hands.
class GripGun final : public BaseGunBehavior {
public:
    // Keeps just the owner; the weapon data plays no part in these tests.
    void Initialise(CharacterBehaviour& character, const WeaponData& /*weapon*/) override { characterBehaviour = &character; }
    void GunUpdate() override {}
    // The same mount whatever clip the gun carries. A GripGun made with "Shot_Shotgun" therefore
    // still hangs on the minigun holder, which is why the recoil check below looks at that
    // holder's parent.
    [[nodiscard]] HolderKind Holder() const override { return HolderKind::Minigun; }
};

// A world around the shipped "Player" template: it loads the animators and templates, makes them
// current, instantiates the player and starts play. A failed load does not stop the constructor
// but leaves a count in loadErrors or a null character, which REQUIRE_SHIPPED_PLAYER checks before
// a test goes on. The log capture is the first member, so it is in place before the libraries are
// built and outlives them.
struct AnimatedPlayer {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    Engine::AnimatorControllerLibrary animators;
    HandControl control;
    const WeaponData weapon;
    // Not owned here. Null when the template could not be instantiated, and the accessors below
    // dereference it without a check.
    CharacterBehaviour* character = nullptr;

    AnimatedPlayer() {
        // These statics survive from one test to the next in the same process, so they are cleared
        // before anything is built as well as in the destructor.
        CharacterBehaviour::ResetStatics();
        IEnemyTarget::OnEnemyDiedEvent.Clear();
        Engine::LayerTable::ResetActive();
        for (const Engine::ContentError& e : animators.LoadDirectory(content.PathOf("Animators"))) {
            // ADD_FAILURE rather than ASSERT, since a fatal assertion returns from its function
            // and cannot be used in a constructor. The counter lets the macro stop the test
            // instead.
            ADD_FAILURE() << e.Message();
            ++loadErrors;
        }
        animators.MakeCurrent();
        RegisterEngineComponentTypes(content.Components());
        RegisterCharacterComponentTypes(content.Components());
        // Other templates name component types of other modules; only the character's must load.
        for (const Engine::ContentError& e : content.LoadTemplates()) {
            const std::string message = e.Message();
            // The message text is the filter: an error counts if it mentions one of the two file
            // names, and other load errors are passed over.
            if (message.find("Characters.json") != std::string::npos || message.find("Player.json") != std::string::npos) {
                ADD_FAILURE() << message;
                ++loadErrors;
            }
        }
        // Done before Instantiate, so the player is created with the content, the animators and
        // the control already current.
        content.MakeCurrent();
        Control::SetCurrentControl(&control);
        if (Engine::GameObject* player = content.Templates().Instantiate("Player")) {
            character = player->GetComponent<CharacterBehaviour>();
        }
        if (character == nullptr) return;
        // The stats go in before Initialise, and the character is activated last, once Reload has
        // prepared it.
        character->SetStats(100);
        character->Initialise();
        character->Reload(true);
        character->Activate(true);
    }
    ~AnimatedPlayer() {
        // The control is a member of this struct, so the global pointer to it is withdrawn here,
        // before the members are destroyed.
        Control::SetCurrentControl(nullptr);
        CharacterBehaviour::ResetStatics();
        IEnemyTarget::OnEnemyDiedEvent.Clear();
        LevelSystem::NavMeshController::ResetAll();
        Engine::ContentLibrary::ClearCurrent();
        Engine::AnimatorControllerLibrary::ClearCurrent();
    }

    [[nodiscard]] CharacterGraphics& Graphics() const { return *character->Graphics(); }
    [[nodiscard]] Engine::Animator& Animator() const { return *Graphics().CharacterAnimator(); }
    // The tests treat a negative index as a missing layer.
    [[nodiscard]] int Layer(const char* name) const { return Animator().GetLayerIndex(name); }

    // Builds a gun with two grips and hands it to the character. The grips and the clip name are
    // filled in before SetGun, so the character receives a finished gun. The clip name also goes
    // into the object's name and the gun's id, so guns with different clips differ there too.
    GripGun& Gun(const std::string& shootClip) {
        Engine::GameObject& object = runtime.CreateObject("Gun " + shootClip);
        // The grips are children of the gun with fixed local offsets, so they follow it wherever
        // it is mounted. The front one serves the left hand and the back one the right.
        Engine::GameObject& front = runtime.CreateObject("GripFront", &object.GetTransform());
        front.GetTransform().SetLocalPosition({-0.13f, -0.04f, 0.12f});
        Engine::GameObject& back = runtime.CreateObject("GripBack", &object.GetTransform());
        back.GetTransform().SetLocalPosition({0.12f, -0.1f, -0.22f});
        auto& gun = object.AddComponent<GripGun>();
        gun.leftHandHolder = Engine::Ref<Engine::Transform>(front.GetTransform());
        gun.rightHandHolder = Engine::Ref<Engine::Transform>(back.GetTransform());
        gun.characterShootAnimation = shootClip;
        character->SetGun(&gun, "GripGun " + shootClip, weapon);
        return gun;
    }

    // Reports the enemy straight to the detector once its tag and position are set, so a target
    // can be given at a distance the test chooses without a physics overlap.
    StandInEnemy& Enemy(Engine::Vector3 position) {
        Engine::GameObject& object = runtime.CreateObject("Enemy");
        object.SetTag(EnemyDetector::EnemyTag);
        object.GetTransform().SetPosition(position);
        auto& enemy = object.AddComponent<StandInEnemy>();
        character->Detector()->OnEnemyEntered(enemy);
        return enemy;
    }

    void Seconds(float seconds) { runtime.RunGameSeconds(seconds, Frame); }

    // Its initialiser runs before the constructor body, so counting there is sound although the
    // member is declared last.
    size_t loadErrors = 0;
};

// Distance from a hand (the rig's tip) to the grip it should hold.
float HandToGrip(const Engine::TwoBoneIKConstraint* rig, const Engine::Transform* grip) {
    // A missing rig, tip or grip yields a huge distance, so the checks for less than 0.03 fail
    // with a readable number instead of crashing.
    if (rig == nullptr || rig->Tip.Get() == nullptr || grip == nullptr) return 1e9f;
    return Engine::Math::Distance(rig->Tip->Position(), grip->Position());
}

// A macro and not a function, because the skip and the fatal assertions must return from the test
// itself and `world` must live in the test's scope. It expands to several statements, so it cannot
// be the body of an if without braces. The last line has no semicolon; the caller adds it.
#define REQUIRE_SHIPPED_PLAYER(world)                                                        \
    if (!std::filesystem::exists(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Templates/Characters.json")) { \
        GTEST_SKIP() << "no shipped character models";                                          \
    }                                                                                           \
    AnimatedPlayer world;                                                                       \
    ASSERT_EQ(world.loadErrors, 0u);                                                            \
    ASSERT_NE(world.character, nullptr);                                                        \
    ASSERT_NE(world.character->Graphics(), nullptr);                                            \
    ASSERT_TRUE(world.character->Graphics()->IsAnimated()) << "the model plays the Character controller"

TEST(CharacterGraphics, MovementReachesTheAnimatorWhichPicksRunStrafeOrRunBackFromTheFacing) {
    // One row gives the situation and what the animator should show. MovementX and MovementY are
    // the stick as seen from the character's facing, not from the world.
    struct Case {
        const char* label;
        bool target;
        Engine::Vector3 enemy;  // from the character
        Engine::Vector3 stick;
        const char* state;
        float movementX;
        float movementY;
        float speed;  // the movement set's animation multiplier at full speed
    };
    // For the target on the right the character faces +x, so a stick along +z points to its left
    // and gives (-1, 0), hence StrafeLeft. Speed is 1.2 in the rows without a target and 1.1 in
    // those with one. In the last row the stick of 0.3 shrinks MovementY but leaves Speed at 1.1.
    const Case cases[] = {
        {"no target: runs where it goes", false, {}, {0.0f, 0.0f, 1.0f}, "Run", 0.0f, 1.0f, 1.2f},
        {"no target, stick sideways: still runs forwards", false, {}, {1.0f, 0.0f, 0.0f}, "Run", 0.0f, 1.0f, 1.2f},
        {"target ahead, stick right", true, {0.0f, 0.0f, 30.0f}, {1.0f, 0.0f, 0.0f}, "StrafeRight", 1.0f, 0.0f, 1.1f},
        {"target ahead, stick left", true, {0.0f, 0.0f, 30.0f}, {-1.0f, 0.0f, 0.0f}, "StrafeLeft", -1.0f, 0.0f, 1.1f},
        {"target ahead, stick back", true, {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -1.0f}, "RunBack", 0.0f, -1.0f, 1.1f},
        {"target on the right, stick up the screen", true, {30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, "StrafeLeft", -1.0f, 0.0f, 1.1f},
        {"target ahead, half stick towards it", true, {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 0.3f}, "Run", 0.0f, 0.3f, 1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Inside the loop, so a row starts with its own player and nothing carries over from the
        // row before.
        REQUIRE_SHIPPED_PLAYER(world);
        Engine::Animator& animator = world.Animator();
        // The targets stand 30 units away, so the short walk below hardly changes their bearing
        // and the expected values stay within 0.05.
        if (c.target) world.Enemy(c.enemy);
        world.Seconds(0.5f);  // turn to face the target

        world.control.Push(c.stick);
        world.Seconds(0.3f);
        EXPECT_TRUE(animator.GetBool("IsRunning"));
        EXPECT_NEAR(animator.GetFloat("MovementX"), c.movementX, 0.05f);
        EXPECT_NEAR(animator.GetFloat("MovementY"), c.movementY, 0.05f);
        EXPECT_NEAR(animator.GetFloat("Speed"), c.speed, 1e-4f);
        EXPECT_TRUE(animator.IsInState(c.state, 0)) << "in " << animator.GetCurrentStateName(0);

        // The clip moves the legs.
        const Engine::Transform& hip = *world.Graphics().leftLeg.Get();
        // A copy, since the animator goes on changing the hip while the next tenth of a second
        // runs.
        const Engine::Quaternion first = hip.LocalRotation();
        world.Seconds(0.1f);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation. Staying below 0.9999 means the hip has turned by more than about 1.6 degrees.
        EXPECT_LT(std::fabs(glm::dot(hip.LocalRotation(), first)), 0.9999f) << "the hips swing";

        world.control.ResetControl();
        // Leaves time for the blend back, so the state itself can be checked and not just the
        // parameter.
        world.Seconds(0.4f);
        EXPECT_FALSE(animator.GetBool("IsRunning"));
        EXPECT_TRUE(animator.IsInState("Idle", 0)) << "in " << animator.GetCurrentStateName(0);
    }
}

TEST(CharacterGraphics, DisableStandsTheModelStillAndARevivalWithTheStickHeldRunsAgainWithoutAFlinch) {
    REQUIRE_SHIPPED_PLAYER(world);
    Engine::Animator& animator = world.Animator();
    world.Enemy({0.0f, 0.0f, 30.0f});
    world.control.Push({1.0f, 0.0f, 0.0f});
    world.Seconds(0.2f);
    // Without a clear sideways value here, the zeros expected after the revival would prove
    // nothing.
    ASSERT_GT(animator.GetFloat("MovementX"), 0.5f);

    // Killed while strafing, revived with the stick still held.
    world.character->TakeDamage(1000.0f);
    world.Seconds(0.2f);
    world.character->Reload(true);
    // Read right after Reload with no frame in between, so the resting values must already be
    // there before the held stick is evaluated again.
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("MovementX"), 0.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("MovementY"), 0.0f);
    world.character->Activate(false);
    world.Seconds(0.3f);
    EXPECT_TRUE(animator.GetBool("IsRunning")) << "the held stick moves the character, so the model runs";
    // Run and not StrafeRight, although the stick still points right and the enemy has not been
    // moved: the revived character has no target and turns towards the stick.
    EXPECT_TRUE(animator.IsInState("Run", 0)) << "in " << animator.GetCurrentStateName(0);
    EXPECT_TRUE(animator.IsInState("Empty", world.Layer("Actions"))) << "no flinch left over from the killing blow";

    // Leaving the level disables the character mid-run.
    world.character->Disable();
    // The stick is still pushed, so these values come from Disable itself and not from a released
    // control.
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("MovementX"), 0.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("MovementY"), 0.0f);
    world.Seconds(0.3f);
    EXPECT_TRUE(animator.IsInState("Idle", 0));
}

TEST(CharacterGraphics, HitJumpAndGruntPlayOnTheActionsLayer) {
    REQUIRE_SHIPPED_PLAYER(world);
    world.Gun("Shot_Minigun");
    const int actions = world.Layer("Actions");
    // The layer must exist, or the state queries below would ask about nothing.
    ASSERT_GE(actions, 0);
    world.Seconds(0.1f);
    ASSERT_TRUE(world.Animator().IsInState("Empty", actions));

    world.character->TakeDamage(10.0f);
    world.Seconds(0.1f);
    EXPECT_TRUE(world.Animator().IsInState("Hit", actions)) << "in " << world.Animator().GetCurrentStateName(actions);
    world.Seconds(0.5f);
    EXPECT_TRUE(world.Animator().IsInState("Empty", actions)) << "the flinch passes";

    world.Graphics().PlayGrunt();
    world.Seconds(0.2f);
    EXPECT_TRUE(world.Animator().IsInState("Grunt", actions));
    // Lets the grunt run out, so that the jump is not checked on top of it.
    world.Seconds(1.0f);

    world.character->SetGraphics("Character_02_Stage0", false, false);
    world.Seconds(0.1f);
    // Animator() is looked up afresh, because SetGraphics has put another model in place. The
    // layer index is kept, which relies on the models sharing one layer order.
    EXPECT_TRUE(world.Animator().IsInState("Jump", actions)) << "the new model jumps in";
}

TEST(CharacterGraphics, EveryShotRestartsShotOnTheShootingLayerWithTheHeldGunsClip) {
    REQUIRE_SHIPPED_PLAYER(world);
    world.Gun("Shot_Shotgun");
    world.Seconds(1.0f);  // past the jump of the first gun
    Engine::Animator& animator = world.Animator();
    const int shooting = world.Graphics().ShootingLayerIndex();
    // The index the graphics cached must agree with a lookup by name.
    ASSERT_EQ(shooting, world.Layer("Shooting"));
    ASSERT_GE(shooting, 0);
    ASSERT_TRUE(animator.IsInState("Empty", shooting));
    const auto shotgunClip = world.animators.FindClip("Shot_Shotgun");
    const auto ownClip = world.animators.FindClip("Shot");
    ASSERT_TRUE(shotgunClip && ownClip);
    // The check further down recognises the clip by its length, so equal lengths would let the
    // wrong clip pass.
    ASSERT_NE(shotgunClip->Length, ownClip->Length);

    // The recoil moves the holder's parent, so that is the transform to watch. Its rest position
    // is copied before the first shot.
    Engine::Transform* mount = world.Graphics().minigunHolderTransform->Parent();
    ASSERT_NE(mount, nullptr);
    const Engine::Vector3 rest = mount->LocalPosition();
    world.character->OnGunShooted();
    world.Seconds(0.05f);
    EXPECT_TRUE(animator.IsInState("Shot", shooting));
    EXPECT_NEAR(animator.GetCurrentClipLength(shooting), shotgunClip->Length, 1e-5f) << "the gun's clip plays under Shot";
    EXPECT_LT(mount->LocalPosition().z, rest.z - 0.02f) << "the weapons kick back";
    world.Seconds(0.1f);
    // About 0.15 seconds into the first shot. After the second shot and one more frame the time
    // must be lower, which can happen only if the clip started over, since mere continuation would
    // raise it.
    const float before = animator.GetNormalizedTime(shooting);
    world.character->OnGunShooted();
    world.Seconds(Frame);
    EXPECT_LT(animator.GetNormalizedTime(shooting), before) << "a new shot starts the clip over";
    world.Seconds(0.5f);
    EXPECT_TRUE(animator.IsInState("Empty", shooting));
    // The recoil has to return to its starting point, or repeated shots would push the weapons
    // further and further back.
    EXPECT_NEAR(mount->LocalPosition().z, rest.z, 0.02f);

    // Another gun brings its own clip.
    world.Gun("Shot_Minigun");
    world.Seconds(0.1f);
    world.character->OnGunShooted();
    world.Seconds(Frame);
    // The clip must change with the gun alone: the model and its animator are the same as before.
    EXPECT_NEAR(world.Animator().GetCurrentClipLength(shooting), world.animators.FindClip("Shot_Minigun")->Length, 1e-5f);
}

TEST(CharacterGraphics, TheHandsHoldTheGunExceptDuringTheJumpAndTheRagdoll) {
    REQUIRE_SHIPPED_PLAYER(world);
    GripGun& gun = world.Gun("Shot_Minigun");
    world.Seconds(0.2f);
    {
        // Kept inside this block because the model swap below brings in new graphics; a reference
        // held across it would point at the old ones.
        CharacterGraphics& graphics = world.Graphics();
        ASSERT_NE(graphics.LeftHandRig(), nullptr);
        ASSERT_NE(graphics.RightHandRig(), nullptr);
        EXPECT_FLOAT_EQ(graphics.RigWeight(), 1.0f);
        EXPECT_LT(HandToGrip(graphics.LeftHandRig(), gun.leftHandHolder.Get()), 0.03f) << "the left hand on the front grip";
        EXPECT_LT(HandToGrip(graphics.RightHandRig(), gun.rightHandHolder.Get()), 0.03f) << "the right hand on the back grip";
    }

    // A model swap jumps in: hands off, the gun hidden until the jump's end hands it out.
    world.character->SetGraphics("Character_03_Stage1", false, false);
    // Fetched after the swap. The checks that follow run before any frame, so SetGraphics itself
    // must release the hands and hide the gun.
    CharacterGraphics& graphics = world.Graphics();
    EXPECT_TRUE(graphics.IsJumping());
    EXPECT_FLOAT_EQ(graphics.LeftHandRig()->Weight, 0.0f);
    EXPECT_FLOAT_EQ(graphics.RightHandRig()->Weight, 0.0f);
    EXPECT_FALSE(gun.GetGameObject().ActiveSelf());
    // The gun is hidden in two ways, inactive and shrunk to nothing. It is reactivated at the end
    // of the jump and has grown to full size again by the last checks.
    EXPECT_EQ(gun.GetTransform().LocalScale(), Engine::Vector3(0.0f));
    world.Seconds(0.45f);
    EXPECT_FALSE(gun.GetGameObject().ActiveSelf()) << "still in the air";
    EXPECT_FLOAT_EQ(graphics.RigWeight(), 0.0f);
    // 0.75 seconds after the swap in total, against 0.45 at the check in the air.
    world.Seconds(0.3f);  // the jump has ended
    EXPECT_FALSE(graphics.IsJumping());
    EXPECT_TRUE(gun.GetGameObject().ActiveSelf()) << "JumpEnding spawns the weapon";
    // The hands return by a blend and not at once, so the full blend time plus a small margin has
    // to pass before the weight is 1.
    world.Seconds(CharacterGraphics::RigBlendSeconds + 0.05f);
    EXPECT_FLOAT_EQ(graphics.RigWeight(), 1.0f);
    EXPECT_NEAR(gun.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_LT(HandToGrip(graphics.RightHandRig(), gun.rightHandHolder.Get()), 0.03f) << "back on the new model's grips";

    // Death lets go, the room start takes the gun again.
    world.character->TakeDamage(1000.0f);
    // The weight drops and the animator is switched off within the killing call, so neither the
    // rigs nor a clip hold the bones once the ragdoll takes over.
    EXPECT_FLOAT_EQ(graphics.LeftHandRig()->Weight, 0.0f);
    EXPECT_FALSE(world.Animator().IsEnabled());
    world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(graphics.RigWeight(), 0.0f);
    world.character->Reload(true);
    // Unlike after a jump, Reload restores the full weight immediately, without a blend.
    EXPECT_FLOAT_EQ(graphics.RigWeight(), 1.0f);
    EXPECT_FLOAT_EQ(graphics.RightHandRig()->Weight, 1.0f);
    EXPECT_TRUE(world.Animator().IsEnabled());
}

TEST(CharacterGraphics, AModelTakenBeforeItsGunJumpsOnTheNextFrameWithTheGunHidden) {
    REQUIRE_SHIPPED_PLAYER(world);
    // The spawn order: the model first, the gun right after.
    world.character->SetGraphics("Character_04_Stage2", false, false);
    GripGun& gun = world.Gun("Shot_Minigun");
    // The jump already counts as begun before a frame has run, although the gun arrived after the
    // model.
    EXPECT_TRUE(world.Graphics().IsJumping());
    world.Seconds(Frame);
    EXPECT_FALSE(gun.GetGameObject().ActiveSelf()) << "the jump hides the gun that came after the model";
    // After a single frame the animator may still be blending into Jump, so the upcoming state is
    // accepted as well as the current one.
    EXPECT_TRUE(world.Animator().IsInState("Jump", world.Layer("Actions")) ||
                world.Animator().GetNextStateName(world.Layer("Actions")) == "Jump");
    world.Seconds(1.0f);
    EXPECT_TRUE(gun.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(world.Graphics().RigWeight(), 1.0f);
}

TEST(CharacterGraphics, BothHandsReachTheGripsOfEveryShippedGun) {
    REQUIRE_SHIPPED_PLAYER(world);
    int guns = 0;
    for (const std::string& name : world.content.Templates().Names()) {
        // rfind with position 0 tests for a prefix without searching the rest of the name.
        if (name.rfind("Gun_", 0) != 0) continue;
        SCOPED_TRACE(name);
        Engine::GameObject* object = world.content.Templates().Instantiate(name);
        ASSERT_NE(object, nullptr);
        auto* gun = object->GetComponent<BaseGunBehavior>();
        ASSERT_NE(gun, nullptr);
        ++guns;
        // Guns follow one another on the same character, so the hands must also let go of the
        // previous gun's grips to reach the new ones.
        world.character->SetGun(gun, name, world.weapon);
        world.Seconds(0.3f);
        const CharacterGraphics& graphics = world.Graphics();
        EXPECT_LT(HandToGrip(graphics.LeftHandRig(), gun->leftHandHolder.Get()), 0.03f) << "left hand";
        EXPECT_LT(HandToGrip(graphics.RightHandRig(), gun->rightHandHolder.Get()), 0.03f) << "right hand";
    }
    // If no template name matched, the loop would check nothing and the test would pass; this
    // prevents that.
    EXPECT_GT(guns, 0);
}

TEST(CharacterGraphics, EveryShippedCharacterModelIsAnimatedRiggedAndHoldsEveryKindOfGun) {
    REQUIRE_SHIPPED_PLAYER(world);
    int models = 0;
    for (const std::string& name : world.content.Templates().Names()) {
        if (name.rfind("Character_", 0) != 0) continue;
        ++models;
        SCOPED_TRACE(name);
        world.character->SetGraphics(name, false, false);
        CharacterGraphics& graphics = world.Graphics();
        EXPECT_TRUE(graphics.IsAnimated());
        EXPECT_NE(graphics.LeftHandRig(), nullptr);
        EXPECT_NE(graphics.RightHandRig(), nullptr);
        // Walks over pointers to the four holder fields, so one check covers the mounts for all
        // four kinds.
        for (const auto* holder : {&graphics.minigunHolderTransform, &graphics.shootGunHolderTransform,
                                   &graphics.rocketHolderTransform, &graphics.teslaHolderTransform}) {
            EXPECT_NE(holder->Get(), nullptr);
        }
        EXPECT_GE(world.character->Ragdoll()->Bodies().size(), 9u) << "legs, torso, head and both arms fall loose";
    }
    EXPECT_GT(models, 0);

    // Every stage of every character names one of them.
    std::ifstream file(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Characters/CharactersDatabase.json");
    // The arguments after the null callback allow exceptions and ignore comments in the JSON. A
    // malformed file or a missing key therefore throws and fails the test.
    const auto database = nlohmann::json::parse(file, nullptr, true, true);
    for (const auto& entry : database.at("characters")) {
        for (const auto& stage : entry.at("stages")) {
            const auto name = stage.at("modelTemplate").get<std::string>();
            // EXPECT and not ASSERT, so one run lists all the names that have no template.
            EXPECT_TRUE(world.content.Templates().Has(name)) << name;
        }
    }
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
