/*
 * Ties a drawable to its RectTransform and turns its local rect into the pixel box and rotation
 * that the draw list takes, reading scale, position and angle from the world matrix.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

void Graphic::Awake() {
    RectTransform& r = RectTransform::Ensure(GetGameObject());
    rect = Ref<RectTransform>(&r);
    r.Attach(*this);
}

void Graphic::OnDestroy() {
    if (RectTransform* r = GetRect()) r->Detach(*this);
}

RectTransform* Graphic::GetRect() const {
    if (RectTransform* r = rect.Get()) return r;
    rect = Ref<RectTransform>(GetGameObject().GetComponent<RectTransform>());
    return rect.Get();
}

bool Graphic::ScreenBox(float screenHeight, Vector2& min, Vector2& max, float& rotationDegrees) const {
    const RectTransform* r = GetRect();
    return r != nullptr && ScreenBox(r->Rect(), screenHeight, min, max, rotationDegrees);
}

bool Graphic::ScreenBox(const UiRect& local, float screenHeight, Vector2& min, Vector2& max, float& rotationDegrees) const {
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    const Vector2 axisX(m[0][0], m[0][1]);
    const Vector2 axisY(m[1][0], m[1][1]);
    // The matrix columns are the local axes in world space and their lengths are the scale; min
    // and max therefore describe the box before rotation.
    const Vector2 size = glm::abs(local.Size()) * Vector2(glm::length(axisX), glm::length(axisY));
    // Written as a negation so that NaN sizes are rejected along with zero ones.
    if (!(size.x > 0.0f && size.y > 0.0f)) return false;
    const Vector3 centre(m * Vector4(local.Center(), 0.0f, 1.0f));
    // With a screen height of 720, a centre at y 100 lands at pixel row 620.
    const Vector2 screenCentre(centre.x, screenHeight - centre.y);
    min = screenCentre - size * 0.5f;
    max = screenCentre + size * 0.5f;
    // A turn that carries +x towards +y (up) looks counter-clockwise on screen; the draw list
    // counts clockwise.
    const float ccw = std::atan2(axisX.y, axisX.x) * Math::Rad2Deg;
    rotationDegrees = std::fabs(ccw) < 1e-3f ? 0.0f : -ccw;
    return true;
}

}  // namespace Engine
