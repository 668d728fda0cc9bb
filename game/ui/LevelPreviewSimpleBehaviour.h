#pragma once
// The plain preview: the object's own image (when it has one) takes the colour of the state, and the current
// level stands a little larger than the others. The strip gives this look to a preview template that brings
// no preview behaviour of its own.
#include "engine/math/Math.h"
#include "game/ui/LevelPreviewBaseBehaviour.h"

namespace Kelvarin {

class LevelPreviewSimpleBehaviour final : public LevelPreviewBaseBehaviour {
public:
    static constexpr float ActiveScale = 1.25f;

    Engine::Color LockedColor{0.45f, 0.48f, 0.55f, 1.0f};
    Engine::Color ActiveColor{1.0f, 0.84f, 0.29f, 1.0f};
    Engine::Color CompletedColor{0.49f, 0.88f, 0.54f, 1.0f};

    void Activate(bool isCurrent) override;
    void Lock() override;
    void Complete() override;

private:
    void Apply(const Engine::Color& color, float scale);
};

}  // namespace Kelvarin
