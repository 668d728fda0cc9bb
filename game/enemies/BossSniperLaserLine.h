#pragma once
// One straight segment of the sniper boss's bouncing laser: a thin box renderer stretched from
// the segment's start to its end.
#include "engine/math/Math.h"

namespace Engine {
class MeshRenderer;
}

namespace Kelvarin::Strandfire {

class BossSniperLaserLine final {
public:
    static constexpr const char* ColorProperty = "_BaseColor";

    void Init(Engine::MeshRenderer& renderer) { meshRenderer = &renderer; }
    void SetColor(Engine::Color color);
    void SetActive(bool active);
    // Centred between the two points, `scale` thick, as long as they are apart, along start -> end.
    void Initialise(Engine::Vector3 startPos, Engine::Vector3 hitPos, float scale);

    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] Engine::MeshRenderer* Renderer() const { return meshRenderer; }

private:
    Engine::MeshRenderer* meshRenderer = nullptr;
};

}  // namespace Kelvarin::Strandfire
