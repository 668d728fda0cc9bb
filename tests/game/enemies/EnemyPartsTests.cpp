// The small parts of an enemy: the animation relay's event names and the weapon rig's placement.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/enemies/EnemyAnimationCallback.h"
#include "game/enemies/WeaponRigBehavior.h"
#include "game/enemies/RangeEnemyBehaviour.h"
#include "game/enemies/RangeStateMachine.h"
#include "tests/game/enemies/EnemyBehaviourWorld.h"

#include <gtest/gtest.h>

#include <optional>

namespace Kelvarin::Strandfire::Testing {
namespace {

using Engine::Vector3;
namespace M = Engine::Math;

// Resolve is called on hand-made events, so no animator or enemy is needed. A named event is
// matched by its exact text, which is why the lower-case "hit" gives nothing. "OnCallback" is the
// generic form: its integer picks the callback by enum value, so 8 gives ReloadFinished and 10
// gives RightHit, while 42 belongs to no callback and gives an empty optional instead of a bad
// enum value.
TEST(EnemyAnimationCallbackTest, EventNamesAndTheGenericRelayMapToTheirCallbacks) {
    struct Case {
        const char* function;
        int intParameter;
        std::optional<EnemyCallbackType> expected;
    };
    const Case cases[] = {
        {"Hit", 0, EnemyCallbackType::Hit},
        {"HitFinish", 0, EnemyCallbackType::HitFinish},
        {"LeftHit", 0, EnemyCallbackType::LeftHit},
        {"RightHit", 0, EnemyCallbackType::RightHit},
        {"ReloadFinished", 0, EnemyCallbackType::ReloadFinished},
        {"BossKick", 0, EnemyCallbackType::BossKick},
        {"BossEnterFallFinished", 0, EnemyCallbackType::BossEnterFallFinished},
        {"OnCallback", 8, EnemyCallbackType::ReloadFinished},
        {"OnCallback", 10, EnemyCallbackType::RightHit},
        {"OnCallback", 42, std::nullopt},
        {"hit", 0, std::nullopt},
        {"Footstep", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        Engine::AnimationEvent event;
        event.functionName = c.function;
        event.intParameter = c.intParameter;
        EXPECT_EQ(EnemyAnimationCallback::Resolve(event), c.expected);
    }
}

// Places a gun by its anchors and compares where they land with the hand bones. For the one-handed
// case the grip must reach (1, 1, 0); the gun then points straight down, and since the grip sits
// 0.4 behind the gun's origin, that origin ends at (1, 0.6, 0).
TEST(WeaponRig, TheWeaponsAnchorMeetsTheHandBone) {
    struct Case {
        const char* name;
        RigType rig;
        bool stick;
        bool between;            // the anchors' midpoint is measured, else the primary anchor
        Vector3 expected;
    };
    // Right hand at (1, 1, 0), left hand at (-1, 1, 0), both turned 90 degrees about y.
    const Case cases[] = {
        {"one-handed", RigType::OneHanded, false, false, {1.0f, 1.0f, 0.0f}},
        {"two-handed sticks to the primary hand", RigType::TwoHanded, true, false, {1.0f, 1.0f, 0.0f}},
        {"two-handed between the hands", RigType::TwoHanded, false, true, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBehaviourWorld w;
        Engine::GameObject* gunObject = nullptr;
        WeaponRigBehavior* rig = nullptr;
        Engine::Transform* grip = nullptr;
        Engine::Transform* offHandAnchor = nullptr;
        // The callback wires up the bones, the anchors and the weapon list, and hands the gun, rig
        // and anchors back through the captured pointers. Those pointers stay valid only while
        // this case's world lives.
        auto& enemy = w.Spawn<RangeEnemyBehaviour, Enemy::RangeStateMachine>(
            EnemyType::Pistol, {0.0f, 0.0f, 20.0f}, TestStats(), false, [&](Engine::GameObject& root, RangeEnemyBehaviour& e) {
                Engine::GameObject& right = w.runtime.CreateObject("HandRight", &root.GetTransform());
                Engine::GameObject& left = w.runtime.CreateObject("HandLeft", &root.GetTransform());
                e.rightHandBone = &right.GetTransform();
                e.leftHandBone = &left.GetTransform();
                gunObject = &w.runtime.CreateObject("Gun", &root.GetTransform());
                rig = &gunObject->AddComponent<WeaponRigBehavior>();
                rig->rigType = c.rig;
                rig->stickToPrimaryHand = c.stick;
                grip = &w.runtime.CreateObject("Grip", &gunObject->GetTransform()).GetTransform();
                // Grip and off-hand anchor lie 0.4 either side of the gun's origin, so their
                // midpoint is that origin whatever the rotation.
                grip->SetLocalPosition({0.0f, 0.0f, -0.4f});
                // A turned grip makes the rotation check meaningful: with an identity anchor, a
                // rig that forgot to undo the anchor's rotation would still pass.
                grip->SetLocalRotation(M::Euler(-90.0f, 0.0f, 0.0f));
                auto& offHand = w.runtime.CreateObject("OffHand", &gunObject->GetTransform()).GetTransform();
                offHand.SetLocalPosition({0.0f, 0.0f, 0.4f});
                rig->primaryHandAnchor = grip;
                rig->offHandAnchor = &offHand;
                offHandAnchor = &offHand;
                e.weapons.push_back(rig);
            });
        // The hands are children of the root, so the root is moved first; moving it afterwards
        // would carry the hands away from the positions the cases expect.
        enemy.GetTransform().SetPositionAndRotation(Vector3{0.0f}, M::Identity());
        enemy.rightHandBone->SetPositionAndRotation({1.0f, 1.0f, 0.0f}, M::Euler(0.0f, 90.0f, 0.0f));
        enemy.leftHandBone->SetPositionAndRotation({-1.0f, 1.0f, 0.0f}, M::Euler(0.0f, 90.0f, 0.0f));
        // The rig was given no bone directly, so it has to find the right hand through its enemy.
        EXPECT_EQ(rig->PrimaryHandBone(), enemy.rightHandBone);
        // Reads the transforms anew on each call, so the same lambda serves both the direct
        // placement and the one made during the frame.
        const auto measured = [&] { return c.between ? (grip->Position() + offHandAnchor->Position()) * 0.5f : grip->Position(); };
        rig->Place();
        EXPECT_LT(M::Distance(measured(), c.expected), 1e-4f);
        // The gun takes the hand's rotation undone by the anchor's own: its forward is the hand's down.
        EXPECT_LT(M::Distance(gunObject->GetTransform().Forward(), enemy.rightHandBone->Rotation() * M::Down), 1e-4f);
        w.Frames(1);  // placed again every frame after the animators
        EXPECT_LT(M::Distance(measured(), c.expected), 1e-4f);
    }
}

}  // namespace
}  // namespace Kelvarin::Strandfire::Testing
