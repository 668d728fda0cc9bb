/*
 * Each builder makes a new object, sets its layer and position before adding the collider, and
 * returns the collider, from which a test reaches the object and its transform. TriggerLog objects
 * can share one vector, so calls on different objects end up in a single sequence that shows their
 * order.
 */
#pragma once
// Small builders shared by the physics tests: shapes at a spot on a layer, and a behaviour that
// writes every trigger call it receives into a shared log.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace PhysicsTest {

using namespace Engine;

// The position is the box's centre and the size its full edge lengths: size 1 at z = 0 spans z
// -0.5 to 0.5.
inline BoxCollider& Box(Runtime& rt, const std::string& name, Vector3 position, Vector3 size, int layer = 0,
                        bool trigger = false) {
    GameObject& go = rt.CreateObject(name);
    go.SetLayer(layer);
    go.GetTransform().SetPosition(position);
    auto& c = go.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetTrigger(trigger);
    return c;
}

inline SphereCollider& Sphere(Runtime& rt, const std::string& name, Vector3 position, float radius, int layer = 0,
                              bool trigger = false) {
    GameObject& go = rt.CreateObject(name);
    go.SetLayer(layer);
    go.GetTransform().SetPosition(position);
    auto& c = go.AddComponent<SphereCollider>();
    c.SetRadius(radius);
    c.SetTrigger(trigger);
    return c;
}

// Height includes both caps: radius 0.5 and height 3 reach 1.5 above and below the position.
inline CapsuleCollider& Capsule(Runtime& rt, const std::string& name, Vector3 position, float radius, float height,
                                int layer = 0, bool trigger = false) {
    GameObject& go = rt.CreateObject(name);
    go.SetLayer(layer);
    go.GetTransform().SetPosition(position);
    auto& c = go.AddComponent<CapsuleCollider>();
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetTrigger(trigger);
    return c;
}

// Logs "Enter A<B" for OnTriggerEnter on A's object with B's object as the other side.
class TriggerLog final : public Behaviour {
public:
    // Keeps only a pointer, so the caller's vector must outlive this component.
    explicit TriggerLog(std::vector<std::string>& sink) : log(&sink) {}
    // Optional hook that lets a test act in the middle of a trigger call.
    std::function<void(const std::string& kind, Collider& other)> onCall;

protected:
    void OnTriggerEnter(Collider& other) override { Record("Enter", other); }
    void OnTriggerStay(Collider& other) override { Record("Stay", other); }
    void OnTriggerExit(Collider& other) override { Record("Exit", other); }

private:
    void Record(const char* kind, Collider& other) {
        log->push_back(std::string(kind) + " " + GetGameObject().Name() + "<" + other.GetGameObject().Name());
        // Runs after the entry is written, so the hook already finds its own call in the log. The
        // check is needed because calling an empty std::function throws.
        if (onCall) onCall(kind, other);
    }
    std::vector<std::string>* log;
};

// Frame time in seconds, 50 to the second.
inline constexpr float Step = 0.02f;

}  // namespace PhysicsTest
