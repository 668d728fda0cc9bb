/*
 * Loads the game's own data, instantiates the player template and drives the character through its
 * life: arming, taking damage, dying, running and changing its model. ShippedPlayer prepares the
 * content library and resets the static state that characters share, and its destructor cleans up
 * again. The tests on the shipped player call SetStats, Initialise, Reload and Activate in that
 * order before they use the character. Those tests skip themselves when the player template is not
 * on disk, while the model swap test supplies its own template and a hand-built character.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterComponentTypes.h"
#include "game/character/CharacterGraphics.h"
#include "game/character/PedestalBehavior.h"
#include "game/character/WeaponData.h"
#include "game/core/ComponentTypes.h"
#include "tests/game/character/CharacterTestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Kelvarin::Strandfire::Testing {
namespace {

// Counts its initialisations and the physics steps it was given a target to fire at.
class CountingGun final : public BaseGunBehavior {
public:
    int initialisations = 0;
    int updates = 0;
    void Initialise(CharacterBehaviour& character, const WeaponData& /*weapon*/) override {
        characterBehaviour = &character;
        ++initialisations;
    }
    void GunUpdate() override {
        // GunUpdate may be called with no enemy about, so the target check is made here and
        // updates stays at zero until the character has one.
        if (characterBehaviour != nullptr && characterBehaviour->IsCloseEnemyFound()) ++updates;
    }
    // Decides where SetGun attaches the gun: on the model's shotgun holder, which the test
    // compares with the gun's parent.
    [[nodiscard]] HolderKind Holder() const override { return HolderKind::Shotgun; }
};

// The setup that the shipped templates need, in a fixed order. The log capture is declared first,
// so it is already in place while the library is built and loaded, and a failed Instantiate can
// report how many lines were logged.
struct ShippedPlayer {
    Engine::LogCapture log;
    Engine::Runtime runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};

    ShippedPlayer() {
        CharacterBehaviour::ResetStatics();
        Engine::LayerTable::ResetActive();
        // Both sets of component types are registered before LoadTemplates, because templates name
        // their components by type and those names must be known by then.
        RegisterEngineComponentTypes(content.Components());
        RegisterCharacterComponentTypes(content.Components());
        (void)content.LoadTemplates();
        // Makes this library the one found through the static current pointer, which the
        // destructor clears again before the content member is destroyed.
        content.MakeCurrent();
    }
    ~ShippedPlayer() {
        // Dead flags, navigation state and the current library outlive a single test, so they are
        // reset here to keep one test from affecting the next.
        CharacterBehaviour::ResetStatics();
        LevelSystem::NavMeshController::ResetAll();
        Engine::ContentLibrary::ClearCurrent();
    }
};

TEST(PlayerTemplate, BuildsAnArmedCharacterOnThePlayerLayerThatTakesDamageAndDies) {
    if (!std::filesystem::exists(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Templates/Player.json")) {
        GTEST_SKIP() << "no shipped player template";
    }
    ShippedPlayer shipped;
    Engine::GameObject* player = shipped.content.Templates().Instantiate("Player");
    ASSERT_NE(player, nullptr) << "errors: " << shipped.log.Lines().size();
    EXPECT_EQ(player->Layer(), Engine::LayerMask::NameToLayer("Player"));
    EXPECT_NE(player->GetComponent<Engine::CapsuleCollider>(), nullptr);
    auto* character = player->GetComponent<CharacterBehaviour>();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(player->GetComponent<LevelSystem::ILevelCharacter>(), nullptr);
    auto* agent = player->GetComponent<Engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->IsEnabled()) << "the agent waits for the mesh";
    ASSERT_NE(character->Detector(), nullptr);
    ASSERT_NE(character->Healthbar(), nullptr);
    ASSERT_NE(character->AimRing(), nullptr);
    ASSERT_NE(character->Ragdoll(), nullptr);
    EXPECT_GE(character->Ragdoll()->Bodies().size(), 4u);
    auto* model = player->GetComponentInChildren<CharacterGraphics>();
    ASSERT_NE(model, nullptr);
    for (const auto* holder : {&model->minigunHolderTransform, &model->shootGunHolderTransform, &model->rocketHolderTransform,
                               &model->teslaHolderTransform}) {
        EXPECT_NE(holder->Get(), nullptr) << "every kind of gun has its place on the model";
    }

    character->SetStats(120);
    character->Initialise();
    character->Reload(true);
    character->Activate(true);
    EXPECT_FLOAT_EQ(character->Detector()->DetectorRadius(), character->defaultRange);
    // From 120 health, 20 damage leaves 100. The 500 that follows is more than what is left, so it
    // kills the character.
    character->TakeDamage(20.0f);
    EXPECT_FLOAT_EQ(character->CurrentHealth(), 100.0f);
    character->TakeDamage(500.0f);
    EXPECT_TRUE(CharacterBehaviour::IsDead);
    ASSERT_NE(character->GunHolder(), nullptr);
    EXPECT_FALSE(character->GunHolder()->GetGameObject().ActiveSelf()) << "the gun goes with the death";
    EXPECT_TRUE(character->Ragdoll()->IsRagdollActive());
    shipped.runtime.RunFrames(30);
    // The parts fell loose from where they stood.
    EXPECT_FALSE(character->Ragdoll()->Bodies()[0]->IsKinematic());

    Engine::GameObject* pedestal = shipped.content.Templates().Instantiate("Pedestal_Player");
    ASSERT_NE(pedestal, nullptr);
    pedestal->GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    auto* stand = pedestal->GetComponent<LevelSystem::ILevelPedestal>();
    ASSERT_NE(stand, nullptr);
    stand->PlaceCharacter(*player);
    // The character takes the pedestal's x and z and stands 0.6 above its origin.
    EXPECT_EQ(player->GetTransform().Position(), Engine::Vector3(0.0f, 0.6f, 2.0f));
}

TEST(PlayerTemplate, TheGunSitsInTheHandsAndFiresOnlyAtATargetAndInvincibilityShows) {
    if (!std::filesystem::exists(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Templates/Player.json")) {
        GTEST_SKIP() << "no shipped player template";
    }
    ShippedPlayer shipped;
    Engine::GameObject* player = shipped.content.Templates().Instantiate("Player");
    ASSERT_NE(player, nullptr);
    auto* character = player->GetComponent<CharacterBehaviour>();
    character->SetStats(100);
    character->Initialise();
    character->Reload(true);
    character->Activate(true);
    ASSERT_NE(character->Graphics(), nullptr);
    // Taken from the model before any gun exists, so the parent check below compares against the
    // model's own transform.
    Engine::Transform* holder = character->Graphics()->shootGunHolderTransform.Get();
    ASSERT_NE(holder, nullptr);

    const WeaponData weapon;
    Engine::GameObject& gunObject = shipped.runtime.CreateObject("Gun");
    auto& gun = gunObject.AddComponent<CountingGun>();
    character->SetGun(&gun, "CountingGun", weapon);
    EXPECT_EQ(gunObject.GetTransform().Parent(), holder) << "a shotgun sits in the shotgun holder";
    // Setting the same gun again must not skip Initialise, so the count goes from 1 to 2 for the
    // one gun object.
    character->SetGun(&gun, "CountingGun", weapon);
    EXPECT_EQ(gun.initialisations, 2) << "the same gun is kept and initialised again";

    // The gun is already set and the character active, so a count of zero here comes from the lack
    // of a target and not from missing setup.
    shipped.runtime.RunGameSeconds(0.2f);
    EXPECT_EQ(gun.updates, 0) << "no target, no firing";
    Engine::GameObject& enemyObject = shipped.runtime.CreateObject("Enemy");
    enemyObject.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    auto& enemy = enemyObject.AddComponent<StandInEnemy>();
    // The enemy is handed straight to the detector, so the test does not depend on a physics
    // overlap to find it.
    character->Detector()->OnEnemyEntered(enemy);
    shipped.runtime.RunGameSeconds(0.2f);
    // At least nine updates in 0.2 s means one about every 0.022 s or faster; the bound leaves
    // room for a step lost at either end.
    EXPECT_GE(gun.updates, 9);

    auto* graphics = character->Graphics();
    ASSERT_NE(graphics, nullptr);
    EXPECT_FALSE(graphics->IsWudiShown());
    // Raised on the class and not on this character, so the test also shows that the model's
    // graphics listen to the shared events.
    CharacterBehaviour::OpenWudi.Raise();
    EXPECT_TRUE(graphics->IsWudiShown());
    CharacterBehaviour::CloseWudi.Raise();
    EXPECT_FALSE(graphics->IsWudiShown());
}

TEST(PlayerTemplate, RunningSwingsTheLegsAndStandingStillSettlesThem) {
    if (!std::filesystem::exists(std::filesystem::path(STRANDFIRE_DATA_DIR) / "Templates/Player.json")) {
        GTEST_SKIP() << "no shipped player template";
    }
    ShippedPlayer shipped;
    HandControl control;
    // The control is a local object, so the static pointer to it is set back to null at the end of
    // the test.
    Control::SetCurrentControl(&control);
    Engine::GameObject* player = shipped.content.Templates().Instantiate("Player");
    ASSERT_NE(player, nullptr);
    auto* character = player->GetComponent<CharacterBehaviour>();
    character->SetStats(100);
    character->Initialise();
    character->Reload(true);
    character->Activate(true);
    CharacterGraphics* graphics = character->Graphics();
    ASSERT_NE(graphics, nullptr);
    ASSERT_NE(graphics->leftLeg.Get(), nullptr);
    // Read before any movement, as the reference for both the stride and the return to rest.
    const Engine::Quaternion restHip = graphics->leftLeg->LocalRotation();

    control.Push({0.0f, 0.0f, 1.0f});
    // Gives the character time to reach its running state before the swing is measured.
    shipped.runtime.RunFrames(20);
    EXPECT_TRUE(graphics->IsRunning());
    EXPECT_FLOAT_EQ(graphics->MovementY(), 1.0f);
    float swing = 0.0f;
    for (int i = 0; i < 20; ++i) {
        shipped.runtime.RunFrames(1);
        // For unit quaternions the absolute dot product is the cosine of half the angle between
        // them, and fabs is needed because q and -q are the same rotation. The result is 0 at rest
        // and grows with the swing. The largest value over 20 frames is kept, since a stride can
        // pass through the rest pose on any single frame. A value of 0.01 is a turn of about 16
        // degrees.
        swing = std::max(swing, 1.0f - std::fabs(glm::dot(graphics->leftLeg->LocalRotation(), restHip)));
    }
    EXPECT_GT(swing, 0.01f) << "the legs stride";

    control.ResetControl();
    shipped.runtime.RunFrames(30);
    EXPECT_FALSE(graphics->IsRunning());
    // The same measure as above, now near 1: the hip must be back within about 1.6 degrees of its
    // rest rotation.
    EXPECT_NEAR(std::fabs(glm::dot(graphics->leftLeg->LocalRotation(), restHip)), 1.0f, 1e-4f);
    Control::SetCurrentControl(nullptr);
}

TEST(PlayerTemplate, AModelSwapReplacesTheModelItsRagdollAndItsStrideOnlyWhenTheTemplateChanges) {
    ShippedPlayer shipped;
    // The smallest model that serves the test: leftLeg refers to the child named Hip, and Leg
    // carries the collider and kinematic body that make it a ragdoll part.
    const auto document = nlohmann::json::parse(R"({"templates": [{
        "name": "TestModel",
        "components": [{"type": "CharacterGraphics", "leftLeg": {"ref": "Hip"}}],
        "children": [{"name": "Hip", "children": [{"name": "Leg",
            "components": [{"type": "MeshRenderer", "mesh": "box"}, {"type": "BoxCollider"},
                           {"type": "Rigidbody", "isKinematic": true}]}]}]
    }]})");
    // An empty result means the template was accepted, and the swap below depends on it.
    ASSERT_TRUE(shipped.content.Templates().Add(document, "test").empty());
    // This character lives in its own runtime, apart from the one in shipped, and gets the new
    // model from the library that ShippedPlayer made current.
    CharacterWorld world;  // a hand-built character with one ragdoll part
    ASSERT_EQ(world.ragdoll->Bodies().size(), 1u);
    Engine::GameObject* oldModel = world.character->Model();
    ASSERT_NE(oldModel, nullptr);

    world.character->SetGraphics("TestModel", false, true);
    Engine::GameObject* model = world.character->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model, oldModel);
    EXPECT_EQ(model->GetTransform().Parent(), &world.character->GetTransform());
    ASSERT_NE(world.character->Graphics(), nullptr);
    EXPECT_EQ(&world.character->Graphics()->GetGameObject(), model);
    ASSERT_EQ(world.ragdoll->Bodies().size(), 1u);
    // The old model also had one body, so the count alone could not tell whether the ragdoll was
    // rebuilt. The name Leg shows that the body belongs to the new model.
    EXPECT_EQ(world.ragdoll->Bodies()[0]->GetGameObject().Name(), "Leg");
    // The new model starts at the pop scale and eases to 1, which the half second below allows it
    // to finish.
    EXPECT_NEAR(model->GetTransform().LocalScale().x, CharacterBehaviour::ModelPopScale, 1e-5f);
    world.runtime.RunGameSeconds(0.5f, CharacterWorld::Frame);
    EXPECT_NEAR(model->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // The same template name again must keep the same object. The scale still being 1 right after
    // the call shows that the pop is not replayed either.
    world.character->SetGraphics("TestModel", false, true);
    EXPECT_EQ(world.character->Model(), model);
    EXPECT_NEAR(model->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
