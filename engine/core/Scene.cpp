/*
 * Keeps the scene's ordered root list; adding also sets the object's scene pointer, while removing
 * leaves it.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {

void Scene::AddRoot(GameObject& object) {
    roots.push_back(&object);
    object.scene = this;
}

void Scene::RemoveRoot(GameObject& object) {
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
}

}  // namespace Engine
