#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Mask::Awake() { RectTransform::Ensure(GetGameObject()); }

}  // namespace Engine
