/*
 * Converts between world space and window pixels for a perspective camera. World points go through
 * the view and projection matrices, while pixels are turned back into rays directly from the field
 * of view and aspect, without inverting a matrix. Both directions read the same viewport size, so
 * they agree as long as it does not change between calls.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderWorld.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

Camera* Camera::Main() {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) return nullptr;
    RenderWorld* world = RenderWorld::TryOf(*runtime);
    return world != nullptr ? world->MainCamera() : nullptr;
}

Vector2 Camera::ViewportSize() const {
    if (RenderWorld* world = RenderWorld::TryOf(GetRuntime())) return world->ViewportSize();
    return {1280.0f, 720.0f};
}

float Camera::Aspect() const {
    const Vector2 size = ViewportSize();
    // A viewport of zero height falls back to 16:9 instead of dividing by zero.
    return size.y > 0.0f ? size.x / size.y : 16.0f / 9.0f;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Rigid inverse of the camera's pose; scale on a camera is ignored.
    const Matrix4 pose = glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(FieldOfView * Math::Deg2Rad, Aspect(), NearClip, FarClip);
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Vector4 view = ViewMatrix() * Vector4(worldPoint, 1.0f);
    const Vector4 clip = ProjectionMatrix() * view;
    const Vector2 size = ViewportSize();
    // For this projection w is the view depth, so a point level with the camera would divide by
    // zero.
    const float w = std::fabs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    const float ndcX = clip.x / w;
    const float ndcY = clip.y / w;
    // With a 1280 x 720 viewport, a point 5 units straight ahead has NDC (0, 0) and gives (640,
    // 360, 5).
    return {(ndcX * 0.5f + 0.5f) * size.x, (0.5f - ndcY * 0.5f) * size.y, view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const CameraRay ray = ScreenPointToRay({screenPoint.x, screenPoint.y});
    // Distance along forward, not along the ray.
    const Vector3 forward = GetTransform().Forward();
    const float along = glm::dot(ray.Direction, forward);
    const Vector3 eye = GetTransform().Position();
    // Measured from the eye, since the ray's origin is already on the near plane. If `along` is
    // 0.8, a depth of 4 needs 5 units along the ray.
    return eye + ray.Direction * (along > 1e-6f ? screenPoint.z / along : 0.0f);
}

CameraRay Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Vector2 size = ViewportSize();
    const float ndcX = size.x > 0.0f ? screenPoint.x / size.x * 2.0f - 1.0f : 0.0f;
    const float ndcY = size.y > 0.0f ? 1.0f - screenPoint.y / size.y * 2.0f : 0.0f;
    const float tanHalf = std::tan(FieldOfView * Math::Deg2Rad * 0.5f);
    // At z = 1 the half height of the view is tanHalf, so scaling by NearClip lands exactly on the
    // near plane.
    const Vector3 local{ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f};
    const Transform& t = GetTransform();
    const Vector3 direction = glm::normalize(t.Rotation() * local);
    return {t.Position() + t.Rotation() * (local * NearClip), direction};
}

void Camera::OnEnable() { RenderWorld::Of(GetRuntime()).Add(*this); }
void Camera::OnDisable() {
    if (RenderWorld* world = RenderWorld::TryOf(GetRuntime())) world->Remove(*this);
}

}  // namespace Engine
