/*
 * Keeps each object's local position, rotation and scale, and derives the world values from them
 * on demand. Setters write local values and mark the subtree dirty; a world read goes through
 * UpdateWorld, which refreshes the parents first and caches the result. World-space setters
 * convert into the parent's space and end in the local ones. The hierarchy half keeps three things
 * in step: the parent pointer, the list that holds the transform (the parent's children or the
 * scene's roots), and the scene stored in each object of the subtree.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Engine {

void Transform::MarkDirty() {
    // Set even when the transform is already dirty, so the next UpdateWorld picks up the newest
    // value.
    stamp = ++changeClock;
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    // A transform becomes clean only after its parent did, so below a dirty transform everything
    // is dirty already: setting every bone of a pose parent-first walks each subtree once.
    if (dirty) return;
    dirty = true;
    // The watcher hears only the change from clean to dirty; further setter calls stay silent
    // until a world read has cleaned the transform.
    if (changeWatcher != nullptr) changeWatcher->OnTransformChanged(watchTag);
    for (Transform* c : children) c->MarkSubtreeDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty) return;
    const Matrix4 local = Math::TRS(localPosition, localRotation, localScale);
    if (parent != nullptr) {
        // This call also refreshes the parent's cached rotation, scale and version, which the next
        // lines read directly, so it must come first.
        world = parent->LocalToWorldMatrix() * local;
        worldRotation = glm::normalize(parent->worldRotation * localRotation);
        // A per-axis product that ignores rotation. Under a parent scaled (2, 1, 1), a child
        // turned 90 degrees about z reports 2 on x, though its x axis now lies along the parent's
        // unscaled y.
        worldScale = parent->worldScale * localScale;
        // Moving a parent counts as a change of the child: with its own stamp at 5 and the
        // parent's version at 7, the child reports 7.
        changeVersion = std::max(stamp, parent->changeVersion);
    } else {
        world = local;
        worldRotation = localRotation;
        worldScale = localScale;
        changeVersion = stamp;
    }
    dirty = false;
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world;
}

// Inverted anew at each call, so keep the result when converting many points. A zero scale on an
// axis leaves no usable inverse.
Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

void Transform::SetLocalPosition(Vector3 p) {
    localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale = s;
    MarkDirty();
}
// Writes both values before marking, so the subtree is walked and the watcher told once.
void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition = p;
    localRotation = glm::normalize(q);
    MarkDirty();
}

Vector3 Transform::Position() const {
    UpdateWorld();
    // The fourth column of the matrix holds the translation.
    return Vector3(world[3]);
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return worldScale;
}

void Transform::SetPosition(Vector3 worldPosition) {
    if (parent == nullptr) {
        SetLocalPosition(worldPosition);
    } else {
        SetLocalPosition(parent->InverseTransformPoint(worldPosition));
    }
}

void Transform::SetRotation(Quaternion worldRotationValue) {
    if (parent == nullptr) {
        SetLocalRotation(worldRotationValue);
    } else {
        // World rotation is parent * local, so local is inverse(parent) * world.
        SetLocalRotation(glm::inverse(parent->Rotation()) * worldRotationValue);
    }
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotationValue) {
    if (parent == nullptr) {
        SetLocalPositionAndRotation(worldPosition, worldRotationValue);
    } else {
        SetLocalPositionAndRotation(parent->InverseTransformPoint(worldPosition),
                                    glm::inverse(parent->Rotation()) * worldRotationValue);
    }
}

void Transform::SetForward(Vector3 direction) {
    // Squared length, so directions shorter than about 1e-6 are ignored and the rotation stays as
    // it is.
    if (Math::SqrMagnitude(direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, Math::Up));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 dir = worldPoint - Position();
    if (Math::SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Math::LookRotation(dir, worldUp));
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
    SetPosition(Position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool inWorldSpace) {
    const Quaternion q = Math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own
    // axes.
    if (inWorldSpace) {
        SetRotation(q * Rotation());
    } else {
        SetLocalRotation(localRotation * q);
    }
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    // w = 1 lets the translation apply.
    return Vector3(LocalToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return Vector3(WorldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    // Undoes rotation only, so the length of the direction is kept.
    return glm::inverse(Rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(Vector3 localVector) const {
    // w = 0 drops the translation but keeps rotation and scale.
    return Vector3(LocalToWorldMatrix() * Vector4(localVector, 0.0f));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent != nullptr) t = t->parent;
    return *t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Walks down one name per level. Empty parts are skipped, so "Arm//Hand" equals "Arm/Hand", and an
// empty path returns this transform. The first child with the name is taken without going back: if
// two children are called Arm and only the second has a Hand, "Arm/Hand" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : current->children) {
            if (c->GetGameObject().Name() == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// Roots are counted within their scene's list. A transform missing from its list reports 0.
int Transform::GetSiblingIndex() const {
    if (parent == nullptr) {
        const GameObject& go = GetGameObject();
        const auto& roots = go.GetScene().RootObjects();
        const auto it = std::find(roots.begin(), roots.end(), &go);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return it == parent->children.end() ? 0 : static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = parent != nullptr ? &parent->children : nullptr;
    if (list == nullptr) {
        auto& roots = GetGameObject().GetScene().roots;
        auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        if (it == roots.end()) return;
        GameObject* self = *it;
        roots.erase(it);
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, self);
        return;
    }
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end()) return;
    // Removed before clamping, so the index refers to the list without this entry: moving A to 2
    // in [A, B, C] gives [B, C] and then [B, C, A].
    list->erase(it);
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

// SetSiblingIndex clamps the huge index to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Relinks the lists and scene pointers only. It does not mark the world values dirty or update the
// active state; SetParent does both afterwards, and CreateObject sets the active flag itself.
void Transform::AttachTo(Transform* newParent, int siblingIndex) {
    NoteHierarchyChange();
    GameObject& go = GetGameObject();
    Scene* oldScene = go.scene;
    if (parent != nullptr) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (oldScene != nullptr) {
        oldScene->RemoveRoot(go);
    }
    parent = newParent;
    Scene* newScene = nullptr;
    if (parent != nullptr) {
        auto& siblings = parent->children;
        // A negative index, or one past the last sibling, appends.
        if (siblingIndex < 0 || siblingIndex >= static_cast<int>(siblings.size())) {
            siblings.push_back(this);
        } else {
            siblings.insert(siblings.begin() + siblingIndex, this);
        }
        newScene = parent->GetGameObject().scene;
    } else {
        // An object that loses its parent stays in the scene it was in; only one without a scene
        // joins the active one.
        newScene = oldScene != nullptr ? oldScene : &go.GetRuntime().ActiveScene();
        newScene->AddRoot(go);
    }
    // The whole subtree belongs to the scene of its root.
    if (newScene != oldScene) {
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->GetGameObject().scene = newScene;
            for (Transform* c : t->children) stack.push_back(c);
        }
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::ErrorF("[Transform]: cannot parent '{}' under its own descendant '{}'", GetGameObject().Name(),
                    newParent->GetGameObject().Name());
        return;
    }
    // Read before AttachTo, because a dirty transform would otherwise be resolved against the new
    // parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScl = LossyScale();
    AttachTo(newParent);
    if (worldPositionStays) {
        if (parent != nullptr) {
            // Fields are written directly, so the single MarkDirty below covers all three.
            localPosition = parent->InverseTransformPoint(worldPos);
            localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            const Vector3 ps = parent->LossyScale();
            auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
            // Undoes the per-axis product of UpdateWorld: a world scale of 3 under a parent scale
            // of 2 gives 1.5. Where the parent's scale is practically zero, the world value is
            // kept instead of dividing.
            localScale = {safeDiv(worldScl.x, ps.x), safeDiv(worldScl.y, ps.y), safeDiv(worldScl.z, ps.z)};
        } else {
            localPosition = worldPos;
            localRotation = worldRot;
            localScale = worldScl;
        }
    }
    // Needed even when the local values are kept, since the same values under a new parent give a
    // different world pose.
    MarkDirty();
    GameObject& go = GetGameObject();
    // A root has no parent to switch it off, so it is treated as being under an active one.
    go.PropagateActive(parent == nullptr ? true : parent->GetGameObject().ActiveInHierarchy());
}

// Each SetParent removes the child from this list, which is what ends the loop. Taking the last
// one first avoids shifting the others, and the children keep their world pose.
void Transform::DetachChildren() {
    while (!children.empty()) children.back()->SetParent(nullptr, true);
}

}  // namespace Engine
