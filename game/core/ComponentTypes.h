#pragma once
// The engine's component types under the names object templates use, with their fields:
//
//   {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1], "isTrigger": false}
//   {"type": "SphereCollider", "center": [0, 0, 0], "radius": 0.5, "isTrigger": true}
//   {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2, "direction": 1}
//   {"type": "Rigidbody", "mass": 1, "isKinematic": true, "useGravity": false, "drag": 0,
//    "angularDrag": 0.05, "continuous": false}
//   {"type": "MeshRenderer", "mesh": "box", "color": "#8A8F98", "emission": "#000000", "unlit": false}
//   {"type": "LineRenderer", "width": 0.1, "color": "#FFFFFF", "useWorldSpace": true, "loop": false}
//   {"type": "TrailRenderer", "time": 0.25, "startWidth": 0.1, "endWidth": 0, "color": "#FFFFFF",
//    "minVertexDistance": 0.05}
//   {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 1000, "clearColor": "#87BFEB", "depth": 0}
//   {"type": "NavMeshAgent", "speed": 3.5, "angularSpeed": 120, "acceleration": 8,
//    "stoppingDistance": 0, "radius": 0.5, "height": 2, "baseOffset": 0, "updateRotation": true}
//   {"type": "NavMeshSurface", "collectChildrenOnly": true}
//
// Every field is optional and defaults to the component's own default. Meshes are the engine's
// primitives by name (box, sphere, cylinder, cone, capsule, quad, plane, ring, dashed ring).
#include "engine/content/ComponentRegistry.h"

namespace Kelvarin {

// Registers every type above that `registry` does not know yet (safe to call again).
void RegisterEngineComponentTypes(Engine::ComponentRegistry& registry);

}  // namespace Kelvarin
