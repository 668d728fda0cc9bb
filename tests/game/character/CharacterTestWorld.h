/*
 * Builds a complete playable character in a private runtime, so tests can run frames against it
 * without loading a level or a template. CharacterWorld's constructor clears the static state,
 * installs quiet answers for the calls into the rest of the game, assembles the object tree and
 * starts the character; its destructor clears the shared state again. Tests steer through
 * HandControl, add StandInEnemy targets, advance time with Frames and then read what the enemies
 * recorded. Because links, events and the current control are static, two of these worlds must not
 * be alive at once.
 */
#pragma once
// A character built by hand the way the player template builds it (detector sphere, health bar,
// aim ring, ragdoll parts), stand-in enemies and a hand-driven movement control.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/AimRingBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/Control.h"
#include "game/character/EnemyDetector.h"
#include "game/character/HealthbarBehaviour.h"
#include "game/character/IControlBehavior.h"
#include "game/character/IEnemyTarget.h"
#include "game/character/RagdollBehavior.h"
#include "game/level/ILevelEnemy.h"
#include "game/level/LevelController.h"
#include "game/level/NavMeshController.h"

#include <memory>
#include <vector>

namespace Kelvarin::Strandfire::Testing {

// Records the hits it takes; a room can hold it as one of its enemies.
class StandInEnemy final : public Engine::Behaviour, public IEnemyTarget, public LevelSystem::ILevelEnemy {
public:
    struct Hit {
        float damage = 0.0f;
        Engine::Vector3 position{0.0f};
        Engine::Vector3 direction{0.0f};
    };
    // Setting this directly makes the enemy dead without telling anyone; use Kill when listeners
    // have to hear of it.
    bool dead = false;
    bool elite = false;
    std::vector<Hit> hits;
    std::vector<float> stuns;

    [[nodiscard]] bool IsDead() const override { return dead; }
    [[nodiscard]] Engine::Transform& TargetTransform() const override { return GetTransform(); }
    [[nodiscard]] bool IsElite() const override { return elite; }
    // Hits are recorded even when the enemy is dead, and it never dies from damage. A test can
    // therefore see whether the attacker itself leaves dead targets alone.
    void TakeDamage(float damage, Engine::Vector3 position, Engine::Vector3 direction) override {
        hits.push_back({damage, position, direction});
    }
    void Stun(float duration) override { stuns.push_back(duration); }
    // The flag is set before the event goes out, so a listener that asks IsDead during the call
    // already gets true.
    void Kill() {
        dead = true;
        IEnemyTarget::OnEnemyDiedEvent.Raise(*this);
    }
    // Gives 0 both when nothing hit and when every hit was harmless; look at hits to tell the two
    // apart.
    [[nodiscard]] float DamageTaken() const {
        float sum = 0.0f;
        for (const Hit& h : hits) sum += h.damage;
        return sum;
    }

    // --- ILevelEnemy
    void SetLevel(int) override {}
    // What a room hands its enemies is ignored, so such calls can't change what a test has set up.
    void SetPathPoints(const std::vector<Engine::Vector3>&) override {}
    void SetVisionRange(float) override {}
    void Initialise() override {}
    void Unload() override {}
    void ResetDrop(std::vector<LevelSystem::DropData>) override {}
};

// Direction and held state are separate values, as in the interface. Enabling and disabling do
// nothing, so a push stays in force until ResetControl or the next Push.
class HandControl final : public IControlBehavior {
public:
    Engine::Vector3 input{0.0f};
    bool held = false;
    [[nodiscard]] Engine::Vector3 MovementInput() const override { return input; }
    [[nodiscard]] bool IsMovementInputNonZero() const override { return held; }
    void EnableMovementControl() override {}
    void DisableMovementControl() override {}
    void ResetControl() override {
        input = Engine::Vector3{0.0f};
        held = false;
    }
    // Counts as held even for a zero vector.
    void Push(Engine::Vector3 value) {
        input = value;
        held = true;
    }
};

// The component pointers are borrowed from the runtime, which owns the objects, and hold only as
// long as this world does.
struct CharacterWorld {
    static constexpr float Frame = 1.0f / 60.0f;

    Engine::Runtime runtime;
    HandControl control;
    CharacterBehaviour* character = nullptr;
    EnemyDetector* detector = nullptr;
    HealthbarBehaviour* bar = nullptr;
    RagdollBehavior* ragdoll = nullptr;
    Engine::Rigidbody* torso = nullptr;
    Engine::MeshRenderer* torsoRenderer = nullptr;

    CharacterWorld() {
        // This comes before the links are filled in, because they are static too and a later reset
        // could take them away again.
        CharacterBehaviour::ResetStatics();
        // The character's calls into the rest of the game, answered as a quiet world would;
        // tests that watch one replace it.
        CharacterLinks& links = CharacterBehaviour::Links();
        links.IsInvincible = [] { return false; };
        links.IsSpeedBoosted = [] { return false; };
        links.IsWuJinFirstDeathPending = [] { return false; };
        links.OnPlayerFirstDiedInWuJin = [] {};
        links.OnPlayerDied = [] {};
        links.SetCameraTargetEnemy = [](IEnemyTarget*) {};
        links.ShakeCamera = [](float, float, float, float) {};
        links.ShowHitText = [](float, Engine::Vector3) {};
        links.Vibrate = [](bool) {};
        links.PlayHitSound = [] {};
        IEnemyTarget::OnEnemyDiedEvent.Clear();
        Engine::GameObject& root = runtime.CreateObject("[CHARACTER]");
        // The root stays inactive while children and components are added, so the character is
        // switched on only when its detector, bar, ring and ragdoll parts are all in place.
        root.SetActive(false);
        root.AddComponent<Engine::CapsuleCollider>();
        character = &root.AddComponent<CharacterBehaviour>();
        ragdoll = &root.AddComponent<RagdollBehavior>();

        Engine::GameObject& model = runtime.CreateObject("Model", &root.GetTransform());
        Engine::GameObject& part = runtime.CreateObject("Torso", &model.GetTransform());
        part.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.0f});
        part.AddComponent<Engine::BoxCollider>();
        torso = &part.AddComponent<Engine::Rigidbody>();
        torsoRenderer = &part.AddComponent<Engine::MeshRenderer>("box", Engine::Color::White());

        Engine::GameObject& sphere = runtime.CreateObject("EnemyDetector", &root.GetTransform());
        sphere.AddComponent<Engine::SphereCollider>().SetTrigger(true);
        detector = &sphere.AddComponent<EnemyDetector>();
        Engine::GameObject& health = runtime.CreateObject("HealthBar", &root.GetTransform());
        bar = &health.AddComponent<HealthbarBehaviour>();
        Engine::GameObject& ring = runtime.CreateObject("AimRing", &root.GetTransform());
        ring.AddComponent<AimRingBehavior>();
        root.SetActive(true);

        // The control is in place and the health set to 100 before the character is initialised,
        // and the reload comes last, on an initialised character.
        Control::SetCurrentControl(&control);
        character->SetStats(100);
        character->Initialise();
        character->Reload(true);
    }

    ~CharacterWorld() {
        // The control is a member of this world, so the static pointer to it is cleared here,
        // before the members are destroyed.
        Control::SetCurrentControl(nullptr);
        CharacterBehaviour::ResetStatics();
        IEnemyTarget::OnEnemyDiedEvent.Clear();
        LevelSystem::LevelController::SetWuJinLevel(false);
        LevelSystem::NavMeshController::ResetAll();
    }

    // The level's start of play (mesh readiness aside).
    void StartPlay() {
        character->Activate(true);
        character->ActivateMovement();
    }

    // The tag is the detector's own constant, set before the enemy component is added. The
    // reference is good only as long as the runtime keeps the object.
    StandInEnemy& Enemy(Engine::Vector3 position) {
        Engine::GameObject& object = runtime.CreateObject("Enemy");
        object.SetTag(EnemyDetector::EnemyTag);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<StandInEnemy>();
    }

    // Simulated time, not real time: 60 frames are one second.
    void Frames(int count) { runtime.RunFrames(count, Frame); }
};

}  // namespace Kelvarin::Strandfire::Testing
