#pragma once
// Position, rotation and scale of a GameObject within its parent's space.
// World values are computed on demand and cached until this transform or an ancestor changes.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

// Told when a watched transform's world pose may have changed (its own set, an ancestor's, a new
// parent) after it was last worked out, or its object's layer changed: a system that mirrors
// hundreds of transforms then visits the ones that moved instead of checking them all.
class TransformWatcher {
public:
    virtual void OnTransformChanged(int tag) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform final : public Component {
public:
    Transform() = default;

    // Bumped whenever any transform changes parent (or a subtree is torn out): caches of an
    // object's ancestry compare it instead of walking up each time. Main thread only.
    [[nodiscard]] static std::uint64_t HierarchyEpoch() { return hierarchyEpoch; }
    static void NoteHierarchyChange() { ++hierarchyEpoch; }

    [[nodiscard]] Vector3 LocalPosition() const { return localPosition; }
    [[nodiscard]] Quaternion LocalRotation() const { return localRotation; }
    [[nodiscard]] Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);
    [[nodiscard]] Vector3 LocalEulerAngles() const { return Math::EulerAngles(localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Math::Euler(degrees)); }

    [[nodiscard]] Vector3 Position() const;
    [[nodiscard]] Quaternion Rotation() const;
    // Product of the scales down the hierarchy (exact without rotated non-uniform parents).
    [[nodiscard]] Vector3 LossyScale() const;
    void SetPosition(Vector3 worldPosition);
    void SetRotation(Quaternion worldRotation);
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
    [[nodiscard]] Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Math::Euler(degrees)); }

    [[nodiscard]] Vector3 Forward() const { return Rotation() * Math::Forward; }
    [[nodiscard]] Vector3 Right() const { return Rotation() * Math::Right; }
    [[nodiscard]] Vector3 Up() const { return Rotation() * Math::Up; }
    // Turns so that forward points along `direction` (no change for a zero direction).
    void SetForward(Vector3 direction);

    // Turns so that forward points at `worldPoint`, keeping up as close to `worldUp` as possible.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Math::Up);
    void Translate(Vector3 delta, bool inWorldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool inWorldSpace = false);

    [[nodiscard]] Vector3 TransformPoint(Vector3 localPoint) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Direction: rotation only. Vector: rotation and scale.
    [[nodiscard]] Vector3 TransformDirection(Vector3 localDirection) const { return Rotation() * localDirection; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 worldDirection) const;
    [[nodiscard]] Vector3 TransformVector(Vector3 localVector) const;
    [[nodiscard]] const Matrix4& LocalToWorldMatrix() const;
    [[nodiscard]] Matrix4 WorldToLocalMatrix() const;

    // Hierarchy. `worldPositionStays` keeps the world pose; otherwise the local values are kept.
    // A parent may be null (root). Refuses (logs) a parent that is this transform or below it.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] Transform* Parent() const { return parent; }
    [[nodiscard]] Transform& Root();
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children.size()); }
    [[nodiscard]] Transform& GetChild(int index) const { return *children.at(static_cast<size_t>(index)); }
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children; }
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    // Finds a descendant by a '/' separated path of child names ("Body/Gun/Muzzle"); null if none.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Grows whenever the world pose of this transform may have changed (own or ancestor's change).
    // Engine systems compare it with the value they last saw. Worked out with the world pose on
    // demand, so a set costs no walk below a transform that is already dirty.
    [[nodiscard]] std::uint64_t ChangeVersion() const {
        UpdateWorld();
        return changeVersion;
    }
    // One watcher per transform (null: none); `tag` is handed back to it with every change.
    // Changes come once per clean-to-dirty step, so the watcher reads ChangeVersion when told.
    void SetWatcher(TransformWatcher* watcher, int tag = -1) {
        changeWatcher = watcher;
        watchTag = tag;
    }
    [[nodiscard]] TransformWatcher* Watcher() const { return changeWatcher; }
    [[nodiscard]] int WatchTag() const { return watchTag; }

protected:
    bool CanBeDisabled() const override { return false; }

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void MarkSubtreeDirty();
    void UpdateWorld() const;
    void AttachTo(Transform* newParent, int siblingIndex = -1);

    // What a set, a dirty walk and a version check touch comes first, next to the base class's
    // fields: systems that visit hundreds of transforms a frame then read one or two cache lines
    // of each.
    mutable bool dirty = true;
    // When this transform itself last changed, on one clock for all transforms: the version is
    // the latest stamp on the way up, so an ancestor's change reaches it without visiting it.
    std::uint64_t stamp = 1;
    mutable std::uint64_t changeVersion = 1;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    TransformWatcher* changeWatcher = nullptr;
    int watchTag = -1;
    Vector3 localPosition{0.0f};
    Quaternion localRotation = Math::Identity();
    Vector3 localScale{1.0f};

    mutable Matrix4 world{1.0f};
    mutable Quaternion worldRotation = Math::Identity();
    mutable Vector3 worldScale{1.0f};
    inline static std::uint64_t hierarchyEpoch = 1;
    inline static std::uint64_t changeClock = 1;
};

}  // namespace Engine
