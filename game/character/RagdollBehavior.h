#pragma once
// The character's ragdoll: the rigid bodies of its model parts rest kinematic while the
// character lives and fall loose, pushed by an explosion, when it dies.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace Engine {
class Rigidbody;
}

namespace Kelvarin::Strandfire {

class RagdollBehavior final : public Engine::Component {
public:
    // Designer data: the death push.
    float explosionForce = 700.0f;
    float explosionRadius = 100.0f;
    float explosionForwardOffset = 1.0f;

    // Collects the bodies below this object again (after a model swap).
    void Initialise();
    void EnableRagdoll();
    void DisableRagdoll();
    [[nodiscard]] bool IsRagdollActive() const { return active; }
    [[nodiscard]] const std::vector<Engine::Rigidbody*>& Bodies() const { return bodies; }

protected:
    void Awake() override;

private:
    struct Pose {
        Engine::Vector3 localPosition;
        Engine::Quaternion localRotation;
    };
    std::vector<Engine::Rigidbody*> bodies;
    std::vector<Pose> restPose;
    bool active = false;
};

}  // namespace Kelvarin::Strandfire
