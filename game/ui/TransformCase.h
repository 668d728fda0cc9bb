#pragma once
// Where a UI element stood before the tutorial canvas lifted it: its parent, rect values, scale,
// rotation and sibling index, and the placeholder that holds its place meanwhile (if one was made).
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class TransformCase final {
public:
    // Reads everything from `element` except the dummy.
    explicit TransformCase(Engine::RectTransform& element);

    // Puts the element back: the dummy goes, the element returns to its parent (keeping its world
    // position) and takes its recorded values and sibling index again.
    void Restore();

    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Transform> parentTransform;
    Engine::Vector2 anchoredPosition{0.0f};
    Engine::Vector2 size{0.0f};
    Engine::Vector3 scale{1.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int siblingIndex = 0;
    Engine::Ref<Engine::GameObject> dummyObject;
};

}  // namespace Kelvarin
