/*
 * Builds a flat dashed ring mesh around its own origin and moves it along with a followed
 * transform. SetRadius regenerates the mesh and hands it to the renderer, so a changed width or
 * dash length shows only after another call. Following and spinning happen only in UpdatePosition,
 * which Init runs once and which has to be called each frame from then on.
 */
#include "game/character/AimRingBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace Kelvarin::Strandfire {

using Engine::Vector3;

void AimRingBehavior::Awake() {
    if (Renderer() == nullptr) {
        auto& renderer = GetGameObject().AddComponent<Engine::MeshRenderer>();
        renderer.SharedMaterial.Unlit = true;
    }
}

Engine::MeshRenderer* AimRingBehavior::Renderer() { return GetGameObject().GetComponent<Engine::MeshRenderer>(); }

void AimRingBehavior::Init(Engine::Transform& follow) {
    GetTransform().SetParent(nullptr, true);
    followTransform = Engine::Ref<Engine::Transform>(follow);
    UpdatePosition();
}

void AimRingBehavior::SetRadius(float value) {
    if (value == 0.0f) Engine::Log::Error("Aiming radius can't be 0!");
    // Generate divides by the radius, so anything below 1, zero included, is raised to 1.
    radius = std::max(value, 1.0f);
    Generate();
}

void AimRingBehavior::Generate() {
    const int segments = std::max(detalisation, 3);
    const float segmentAngle = 360.0f / static_cast<float>(segments);
    // Turns arc length into degrees: at radius 5 one unit spans about 11.46 degrees, so with 360
    // segments a 0.8 dash becomes 9 segments and a 0.5 gap 5, both rounded down.
    const float degreesPerUnit = 180.0f / (radius * Engine::Math::Pi);
    stripeSegments = static_cast<int>((stripeLength * degreesPerUnit) / segmentAngle);
    gapSegments = static_cast<int>((gapLength * degreesPerUnit) / segmentAngle);
    // A dash shorter than one segment would vanish: keep at least one.
    const int stripe = std::max(stripeSegments, 1);
    const int gap = std::max(gapSegments, 0);

    Engine::MeshBuilder builder;
    const float inner = radius;
    const float outer = radius + width;
    int i = 0;
    while (i < segments) {
        // The index runs on across dashes and gaps; the second check cuts the last dash at the
        // full circle so it cannot overlap the first.
        for (int s = 0; s < stripe && i < segments; ++s, ++i) {
            const float a0 = static_cast<float>(i) * segmentAngle * Engine::Math::Deg2Rad;
            const float a1 = static_cast<float>(i + 1) * segmentAngle * Engine::Math::Deg2Rad;
            const Vector3 i0{std::sin(a0) * inner, 0.0f, std::cos(a0) * inner};
            const Vector3 o0{std::sin(a0) * outer, 0.0f, std::cos(a0) * outer};
            const Vector3 i1{std::sin(a1) * inner, 0.0f, std::cos(a1) * inner};
            const Vector3 o1{std::sin(a1) * outer, 0.0f, std::cos(a1) * outer};
            // Wound to face up.
            builder.Quad(i0, o0, o1, i1);
        }
        i += gap;
    }
    mesh = builder.Build("Generated Mesh");
    if (Engine::MeshRenderer* renderer = Renderer()) renderer->SetMesh(mesh);
}

void AimRingBehavior::UpdatePosition() {
    // Once the followed transform is gone the ring stays where it was and only keeps spinning.
    if (Engine::Transform* follow = followTransform.Get()) {
        GetTransform().SetPosition(follow->Position() + Vector3{0.0f, height, 0.0f});
    }
    const float step = rotationSpeed * GetRuntime().GetTime().deltaTime;
    GetTransform().SetRotation(Engine::Math::Euler(0.0f, step, 0.0f) * GetTransform().Rotation());
}

void AimRingBehavior::Show() {
    if (Engine::MeshRenderer* renderer = Renderer()) renderer->SetEnabled(true);
}

void AimRingBehavior::Hide() {
    if (Engine::MeshRenderer* renderer = Renderer()) renderer->SetEnabled(false);
}

}  // namespace Kelvarin::Strandfire
