/*
 * Switches the model's rigid bodies between a held pose and free fall. Initialise records each
 * body's local pose at the same index as the body, and DisableRagdoll relies on that pairing to
 * put the parts back.
 */
#include "game/character/RagdollBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Kelvarin::Strandfire {

void RagdollBehavior::Awake() { Initialise(); }

void RagdollBehavior::Initialise() {
    bodies = GetGameObject().GetComponentsInChildren<Engine::Rigidbody>(true);
    restPose.clear();
    for (Engine::Rigidbody* body : bodies) {
        Engine::Transform& t = body->GetTransform();
        // The pose of this moment becomes the rest pose, so Initialise belongs before the bodies
        // fall, not after.
        restPose.push_back({t.LocalPosition(), t.LocalRotation()});
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    active = false;
}

void RagdollBehavior::EnableRagdoll() {
    active = true;
    const Engine::Transform& root = GetTransform();
    // With an offset of 1 the blast sits one unit ahead of the character, so the parts are thrown
    // backwards.
    const Engine::Vector3 centre = root.Position() + root.Forward() * explosionForwardOffset;
    for (Engine::Rigidbody* body : bodies) {
        // Kinematic bodies ignore forces, so each is released before the push.
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->AddExplosionForce(explosionForce, centre, explosionRadius);
    }
}

void RagdollBehavior::DisableRagdoll() {
    active = false;
    for (size_t i = 0; i < bodies.size(); ++i) {
        Engine::Rigidbody* body = bodies[i];
        body->SetVelocity(Engine::Vector3{0.0f});
        body->SetAngularVelocity(Engine::Vector3{0.0f});
        body->SetKinematic(true);
        body->SetUseGravity(false);
        body->GetTransform().SetLocalPositionAndRotation(restPose[i].localPosition, restPose[i].localRotation);
    }
}

}  // namespace Kelvarin::Strandfire
