/*
 * Drives a single laser segment through its renderer; until Init supplies one, the calls do
 * nothing and IsActive is false.
 */
#include "game/enemies/BossSniperLaserLine.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace Kelvarin::Strandfire {

namespace M = Engine::Math;

void BossSniperLaserLine::SetColor(Engine::Color color) {
    if (meshRenderer != nullptr) meshRenderer->SetColor(ColorProperty, color);
}

void BossSniperLaserLine::SetActive(bool active) {
    if (meshRenderer != nullptr) meshRenderer->GetGameObject().SetActive(active);
}

bool BossSniperLaserLine::IsActive() const { return meshRenderer != nullptr && meshRenderer->GetGameObject().ActiveSelf(); }

void BossSniperLaserLine::Initialise(Engine::Vector3 startPos, Engine::Vector3 hitPos, float scale) {
    if (meshRenderer == nullptr) return;
    Engine::Transform& t = meshRenderer->GetTransform();
    const Engine::Vector3 along = hitPos - startPos;
    // Coincident points give no direction, so the segment keeps an identity rotation and gets zero
    // length.
    const Engine::Quaternion rotation = M::SqrMagnitude(along) > M::Epsilon ? M::LookRotation(along) : M::Identity();
    // From (0, 0, 0) to (0, 0, 10) with scale 0.1, the centre is z = 5 and the scale (0.1, 0.1,
    // 10).
    t.SetPositionAndRotation((startPos + hitPos) * 0.5f, rotation);
    t.SetLocalScale({scale, scale, M::Magnitude(along)});
}

}  // namespace Kelvarin::Strandfire
