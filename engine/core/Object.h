#pragma once
// Base of everything the scene owns (game objects and components) and the weak handle to it.
#include <memory>
#include <string>

namespace Engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object dies (or is renewed
// by a pool), so a Ref never dangles.
struct Anchor {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : anchor(std::make_shared<detail::Anchor>()) {}
    virtual ~Object() { anchor->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once Destroy was called on it (the object itself lives until the end of the frame).
    [[nodiscard]] bool IsDestroyPending() const { return destroyPending; }
    [[nodiscard]] const std::shared_ptr<detail::Anchor>& GetAnchor() const { return anchor; }

protected:
    // Every Ref taken so far reads empty from now on; the object lives on (pool reuse).
    void RenewAnchor() {
        // Nobody holds a handle to it: there is nothing to invalidate, and no allocation on a
        // pool's hand-out.
        if (anchor.use_count() == 1) return;
        anchor->alive = false;
        anchor = std::make_shared<detail::Anchor>();
    }

private:
    friend class Runtime;
    friend class GameObject;
    std::shared_ptr<detail::Anchor> anchor;
    bool destroyPending = false;
};

// A weak reference to a scene object or component (or an interface it implements). Reads empty
// once its object has been destroyed or handed out again by a pool. Copying is cheap.
template <typename T>
class Ref final {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // `owner` is the object whose lifetime `target` shares (the target itself for objects and
    // components; the implementing component for an interface pointer).
    Ref(T* target, const Object& owner) : ptr(target), anchor(target ? owner.GetAnchor() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>>>
    Ref(U* target) : ptr(target), anchor(target ? target->GetAnchor() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>>>
    Ref(U& target) : ptr(&target), anchor(target.GetAnchor()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.ptr), anchor(other.anchor) {}

    [[nodiscard]] T* Get() const { return anchor && anchor->alive ? ptr : nullptr; }
    [[nodiscard]] T* operator->() const { return Get(); }
    [[nodiscard]] T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr = nullptr;
        anchor.reset();
    }
    // Same target (both empty counts as the same).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <typename U>
    friend class Ref;
    T* ptr = nullptr;
    std::shared_ptr<detail::Anchor> anchor;
};

}  // namespace Engine
