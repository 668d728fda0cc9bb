/*
 * Teaches the component registry how to build the engine's colliders, body, renderers, camera and
 * navigation components from designer data. Each type is registered under its data name with a
 * reader that takes fields from ComponentFields and sets them on the new component. A field left
 * out gets the default written beside it, and most numbers also carry an allowed range. Bad meshes
 * and box sizes are reported through FailAt with a description of what was expected.
 */
#include "game/core/ComponentTypes.h"

#include "engine/content/ComponentFields.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace Kelvarin {
namespace {

using Engine::ComponentFields;
using Engine::Vector3;

// Entries must be lower case, because IsPrimitive lowers the name it is given before comparing.
constexpr std::array<std::string_view, 10> PrimitiveNames{"box",  "cube", "sphere", "cylinder", "cone",
                                                          "capsule", "quad", "plane", "ring", "dashed ring"};

// Takes the name by value because it is lowered in place; "Dashed Ring" matches "dashed ring",
// while "dashedring" does not.
bool IsPrimitive(std::string name) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(PrimitiveNames.begin(), PrimitiveNames.end(), name) != PrimitiveNames.end();
}

// Builds the expectation text for a failed mesh name, "one of box, cube, sphere, ...", from the
// same table IsPrimitive searches, so the message follows any change to the list.
std::string PrimitiveList() {
    std::string list;
    for (std::string_view name : PrimitiveNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return "one of " + list;
}

// A name that is already registered keeps its reader, so calling the registration again changes
// nothing and a reader registered earlier under the same name wins. T is named at each call since
// it can't be deduced from a lambda.
template <typename T>
void Add(Engine::ComponentRegistry& registry, std::string name, std::function<void(T&, ComponentFields&)> read) {
    if (!registry.Has(name)) registry.Register<T>(std::move(name), std::move(read));
}

// The fields shared by the box, sphere and capsule readers; each calls this before reading its own
// shape.
void ReadColliderBase(Engine::Collider& c, ComponentFields& f) {
    c.SetCenter(f.Optional<Vector3>("center", Vector3{0.0f}));
    c.SetTrigger(f.Optional<bool>("isTrigger", false));
}

}  // namespace

void RegisterEngineComponentTypes(Engine::ComponentRegistry& registry) {
    Add<Engine::BoxCollider>(registry, "BoxCollider", [](Engine::BoxCollider& c, ComponentFields& f) {
        ReadColliderBase(c, f);
        c.SetSize(f.Optional<Vector3>("size", Vector3{1.0f}));
        const Vector3 size = c.Size();
        // Checked by hand on all three axes: a size of 1, 0, 1 fails. The Has test limits the
        // check to a size actually given in the data.
        if (f.Has("size") && (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f)) f.FailAt("size", "positive edge lengths");
    });
    Add<Engine::SphereCollider>(registry, "SphereCollider", [](Engine::SphereCollider& c, ComponentFields& f) {
        ReadColliderBase(c, f);
        c.SetRadius(f.Optional<float>("radius", 0.5f, {0.001f, 1000.0f}));
    });
    Add<Engine::CapsuleCollider>(registry, "CapsuleCollider", [](Engine::CapsuleCollider& c, ComponentFields& f) {
        ReadColliderBase(c, f);
        // With no fields given, the capsule has radius 0.5, height 2 and direction 1.
        c.SetRadius(f.Optional<float>("radius", 0.5f, {0.001f, 1000.0f}));
        c.SetHeight(f.Optional<float>("height", 2.0f, {0.0f, 1000.0f}));
        c.SetDirection(f.Optional<int>("direction", 1, {0, 2}));
    });
    Add<Engine::Rigidbody>(registry, "Rigidbody", [](Engine::Rigidbody& b, ComponentFields& f) {
        // The lower bound keeps the mass above zero. An entry without fields gives a body of mass
        // 1 that is moved by physics and falls under gravity.
        b.SetMass(f.Optional<float>("mass", 1.0f, {0.001f, 100000.0f}));
        b.SetKinematic(f.Optional<bool>("isKinematic", false));
        b.SetUseGravity(f.Optional<bool>("useGravity", true));
        b.SetDrag(f.Optional<float>("drag", 0.0f, {0.0f, 1000.0f}));
        b.SetAngularDrag(f.Optional<float>("angularDrag", 0.05f, {0.0f, 1000.0f}));
        b.SetContinuous(f.Optional<bool>("continuous", false));
    });
    Add<Engine::MeshRenderer>(registry, "MeshRenderer", [](Engine::MeshRenderer& r, ComponentFields& f) {
        const std::string mesh = f.Optional<std::string>("mesh", "box");
        if (IsPrimitive(mesh)) {
            r.SetMesh(mesh);
        } else {
            // Reports the name as the designer wrote it, then sets a box so the renderer still has
            // a known mesh if loading carries on.
            f.FailAt("mesh", PrimitiveList(), "\"" + mesh + "\"");
            r.SetMesh("box");
        }
        r.SharedMaterial.BaseColor = f.Optional<Engine::Color>("color", Engine::Color::White());
        r.SharedMaterial.Emission = f.Optional<Engine::Color>("emission", Engine::Color::Black());
        r.SharedMaterial.Unlit = f.Optional<bool>("unlit", false);
        r.SharedMaterial.CastShadows = f.Optional<bool>("castShadows", true);
    });
    Add<Engine::LineRenderer>(registry, "LineRenderer", [](Engine::LineRenderer& l, ComponentFields& f) {
        l.UseWorldSpace = f.Optional<bool>("useWorldSpace", true);
        l.Loop = f.Optional<bool>("loop", false);
        // Serves as the default for both ends, so one field sets an even line and either end can
        // override it. Width 0.2 with endWidth 0 tapers from 0.2 to a point.
        const float width = f.Optional<float>("width", 0.1f, {0.0f, 100.0f});
        l.StartWidth = f.Optional<float>("startWidth", width, {0.0f, 100.0f});
        l.EndWidth = f.Optional<float>("endWidth", width, {0.0f, 100.0f});
        // Works like width: the common color fills whichever end has no color of its own.
        const Engine::Color color = f.Optional<Engine::Color>("color", Engine::Color::White());
        l.StartColor = f.Optional<Engine::Color>("startColor", color);
        l.EndColor = f.Optional<Engine::Color>("endColor", color);
    });
    Add<Engine::TrailRenderer>(registry, "TrailRenderer", [](Engine::TrailRenderer& t, ComponentFields& f) {
        t.Time = f.Optional<float>("time", 0.25f, {0.0f, 60.0f});
        t.StartWidth = f.Optional<float>("startWidth", 0.1f, {0.0f, 100.0f});
        // Unlike a line, a trail has no common width field, and by default it narrows from 0.1 to
        // nothing.
        t.EndWidth = f.Optional<float>("endWidth", 0.0f, {0.0f, 100.0f});
        const Engine::Color color = f.Optional<Engine::Color>("color", Engine::Color::White());
        t.StartColor = f.Optional<Engine::Color>("startColor", color);
        // The default end is the common color at zero alpha, so a red trail fades out in red. An
        // explicit endColor is used with its own alpha.
        t.EndColor = f.Optional<Engine::Color>("endColor", color.WithAlpha(0.0f));
        t.MinVertexDistance = f.Optional<float>("minVertexDistance", 0.05f, {0.0f, 100.0f});
        t.Emitting = f.Optional<bool>("emitting", true);
    });
    Add<Engine::Camera>(registry, "Camera", [](Engine::Camera& c, ComponentFields& f) {
        // Kept below 180 degrees, where the tangent of the half angle used by a perspective
        // projection has no finite value.
        c.FieldOfView = f.Optional<float>("fieldOfView", 60.0f, {1.0f, 179.0f});
        c.NearClip = f.Optional<float>("nearClip", 0.3f, {0.001f, 1000.0f});
        c.FarClip = f.Optional<float>("farClip", 1000.0f, {0.01f, 100000.0f});
        // The default is the camera's present color, so leaving the field out changes nothing.
        c.ClearColor = f.Optional<Engine::Color>("clearColor", c.ClearColor);
        c.Depth = f.Optional<int>("depth", 0);
    });
    Add<Engine::NavMeshAgent>(registry, "NavMeshAgent", [](Engine::NavMeshAgent& a, ComponentFields& f) {
        // The agent's defaults are read from the agent itself here and in the lines below, so its
        // starting values are defined in one place and a missing field leaves them as they are.
        a.SetSpeed(f.Optional<float>("speed", a.Speed(), {0.0f, 1000.0f}));
        a.SetAngularSpeed(f.Optional<float>("angularSpeed", a.AngularSpeed(), {0.0f, 100000.0f}));
        a.SetAcceleration(f.Optional<float>("acceleration", a.Acceleration(), {0.0f, 100000.0f}));
        a.SetStoppingDistance(f.Optional<float>("stoppingDistance", a.StoppingDistance(), {0.0f, 1000.0f}));
        a.SetRadius(f.Optional<float>("radius", a.Radius(), {0.01f, 100.0f}));
        a.SetHeight(f.Optional<float>("height", a.Height(), {0.01f, 100.0f}));
        // The one agent range that allows negative values, so the offset can go either way.
        a.SetBaseOffset(f.Optional<float>("baseOffset", a.BaseOffset(), {-100.0f, 100.0f}));
        a.SetUpdateRotation(f.Optional<bool>("updateRotation", a.UpdateRotation()));
    });
    Add<Engine::NavMeshSurface>(registry, "NavMeshSurface", [](Engine::NavMeshSurface& s, ComponentFields& f) {
        s.SetCollectChildrenOnly(f.Optional<bool>("collectChildrenOnly", true));
    });
}

}  // namespace Kelvarin
