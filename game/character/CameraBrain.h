#pragma once
// Blends the virtual cameras into the engine camera on the same object: the enabled rig with the
// highest priority is live; when another rig takes over, the camera eases from the old pose to
// the new one over the blend time. Runs in game time, like the rigs it reads.
//
// Re-enabling the brain cuts: the next update snaps to the live rig with no blend, so a warped
// target is not swept across the level.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/character/CameraRig.h"
#include "game/character/CameraSettings.h"

#include <vector>

namespace Engine {
class Camera;
}

namespace Kelvarin::Strandfire {

class CameraBrain final : public Engine::Behaviour {
public:
    CameraBlendSettings DefaultBlend;
    // When set, the owner calls Tick itself (after it has moved the targets the rigs follow)
    // and LateUpdate leaves it alone.
    bool ManualUpdate = false;

    // The rigs this brain chooses from, in registration order (the first wins a tie).
    void Register(CameraRig& rig);

    // Updates the rigs and moves the camera; does nothing while the brain is disabled.
    void Tick(float deltaSeconds);

    // The rig the camera is on or blending to; null before the first update.
    [[nodiscard]] CameraRig* LiveCamera() const { return live.Get(); }
    [[nodiscard]] bool IsBlending() const { return blending; }
    // The pose written to the camera last.
    [[nodiscard]] const CameraState& Output() const { return output; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    [[nodiscard]] CameraRig* ChooseLive() const;
    void Apply(const CameraState& pose);

    std::vector<Engine::Ref<CameraRig>> rigs;
    Engine::Ref<CameraRig> live;
    Engine::Ref<CameraRig> blendFrom;  // empty while blending from a snapshot
    CameraState blendFromSnapshot;
    float blendElapsed = 0.0f;
    bool blending = false;
    bool cutNext = true;
    CameraState output;
};

}  // namespace Kelvarin::Strandfire
