#pragma once
// A scene: a named set of root objects. The runtime owns the objects; the scene lists its roots
// in order. One scene is active at a time; the persistent scene holds objects kept across loads.
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class GameObject;

class Scene final {
public:
    Scene(std::string sceneName, int sceneHandle) : name(std::move(sceneName)), handle(sceneHandle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] int Handle() const { return handle; }
    [[nodiscard]] const std::vector<GameObject*>& RootObjects() const { return roots; }
    [[nodiscard]] bool IsLoaded() const { return loaded; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);

    std::string name;
    int handle;
    bool loaded = true;
    std::vector<GameObject*> roots;
};

}  // namespace Engine
