/*
 * Flattens a 3D model into a stack of coloured UI images. Show builds the template under an
 * inactive holder, projects the bounding box of each visible mesh to a rectangle, destroys the
 * model and then creates one child image per rectangle. Clear removes those children, and Show
 * calls it before drawing anew. The rectangle's size is read only while drawing, so after a resize
 * the picture keeps its scale until Clear or a different template, view or tint.
 */
#include "game/ui/ModelPreview.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Kelvarin {
namespace {

// One mesh's projected box, in the units of the model's root and not yet scaled to the canvas. It
// holds copies only, so it stays valid after the model is destroyed.
struct FlatPart {
    Engine::Vector2 min{0.0f};
    Engine::Vector2 max{0.0f};
    float depth = 0.0f;  // larger: nearer the viewer
    Engine::Color color;
    std::string sprite;
};

// Looks for case-sensitive parts of the mesh name, sphere first: "capsule_sphere" gives "circle",
// while "Sphere" matches nothing.
std::string SpriteOf(const std::string& mesh) {
    if (mesh.find("sphere") != std::string::npos) return "circle";
    if (mesh.find("capsule") != std::string::npos || mesh.find("cylinder") != std::string::npos) return "rounded";
    return "";
}

// Visible within the model: every object from the part up to the model's root is active itself.
bool IsShownInModel(const Engine::Transform& part, const Engine::Transform& root) {
    // Each object's own flag is read because the inactive holder above the root makes the whole
    // model inactive in the hierarchy. The walk stops at the root, before it reaches that holder.
    for (const Engine::Transform* t = &part; t != nullptr; t = t->Parent()) {
        if (!t->GetGameObject().ActiveSelf()) return false;
        if (t == &root) return true;
    }
    return true;
}

}  // namespace

// Removes every child of this object, not just the shapes made by Show, so nothing else should be
// parented here.
void ModelPreview::Clear() {
    Engine::Transform& transform = GetTransform();
    // Counts down because each pass detaches a child, which would shift the indices of those after
    // it.
    for (int i = transform.ChildCount() - 1; i >= 0; --i) {
        Engine::GameObject& child = transform.GetChild(i).GetGameObject();
        child.GetTransform().SetParent(nullptr, false);
        child.SetActive(false);
        GetRuntime().Destroy(child);
    }
    // Forgetting the name lets the next Show of the same template draw again instead of returning
    // early.
    shownTemplate.clear();
    partsCount = 0;
}

void ModelPreview::Show(const std::string& templateName, View view, std::optional<Engine::Color> tint) {
    if (templateName == shownTemplate && view == shownView && tint == shownTint) return;
    Clear();
    shownView = view;
    shownTint = tint;
    Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    // The name is not stored on this path, so a call made before the content library exists can be
    // repeated later with success.
    if (content == nullptr || templateName.empty()) return;

    Engine::GameObject& holder = GetRuntime().CreateObject("[PREVIEW BUILD]");
    holder.SetActive(false);
    Engine::GameObject* model = content->Templates().Instantiate(templateName, &holder.GetTransform());
    std::vector<FlatPart> parts;
    if (model != nullptr) {
        // Cancels the root's own placement, so boxes are measured relative to the model wherever
        // it was built.
        const Engine::Matrix4 toModel = glm::inverse(model->GetTransform().LocalToWorldMatrix());
        // Inactive objects are asked for as well, since everything below the holder counts as
        // inactive; IsShownInModel then sorts out the parts hidden by the model itself.
        for (const Engine::MeshRenderer* renderer : model->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            const Engine::MeshHandle& mesh = renderer->GetMesh();
            if (mesh == nullptr || !IsShownInModel(renderer->GetTransform(), model->GetTransform())) continue;
            const Engine::Matrix4 m = toModel * renderer->GetTransform().LocalToWorldMatrix();
            const Engine::Vector3 lo = mesh->BoundsMin();
            const Engine::Vector3 hi = mesh->BoundsMax();
            FlatPart part;
            part.min = Engine::Vector2(1e9f);
            part.max = Engine::Vector2(-1e9f);
            float depthSum = 0.0f;
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of `corner` choose high or low per axis: corner 5 (binary 101)
                // takes hi.x, lo.y and hi.z. All eight are needed because a rotated part can have
                // its extremes at any corner.
                const Engine::Vector3 local{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z};
                const Engine::Vector3 p = Engine::Vector3(m * glm::vec4(local, 1.0f));
                // Front: the model faces +z, so it is seen from +z (its right on the left). Side: seen
                // from +x, the muzzle to the right.
                const Engine::Vector2 flat = view == View::Front ? Engine::Vector2(-p.x, p.y) : Engine::Vector2(p.z, p.y);
                part.min = glm::min(part.min, flat);
                part.max = glm::max(part.max, flat);
                depthSum += view == View::Front ? p.z : p.x;
            }
            // The mean of the eight corners is the depth of the box's centre.
            part.depth = depthSum / 8.0f;
            part.color = tint.value_or(renderer->EffectiveColor());
            part.sprite = SpriteOf(mesh->Name());
            parts.push_back(part);
        }
    }
    holder.GetTransform().SetParent(nullptr, false);
    GetRuntime().Destroy(holder);
    // Stored even when the model failed to build, so an unknown template is not tried and logged
    // again on each identical call.
    shownTemplate = templateName;
    if (parts.empty()) return;

    Engine::Vector2 lo(1e9f), hi(-1e9f);
    for (const FlatPart& part : parts) {
        lo = glm::min(lo, part.min);
        hi = glm::max(hi, part.max);
    }
    const Engine::Vector2 area = glm::max(Engine::RectTransform::Ensure(GetGameObject()).Rect().Size() - 2.0f * Margin, Engine::Vector2(1.0f));
    // The small floor avoids a division by zero when the model is flat along an axis.
    const Engine::Vector2 extent = glm::max(hi - lo, Engine::Vector2(1e-3f));
    // The smaller ratio keeps the proportions: a 100 by 100 rectangle leaves 84 by 84 inside the
    // margins, so a 2 by 1 model gets min(42, 84) = 42.
    const float scale = std::min(area.x / extent.x, area.y / extent.y);
    const Engine::Vector2 centre = (lo + hi) * 0.5f;
    // Later siblings are drawn on top, so the farthest part goes first. The stable sort keeps
    // parts of equal depth in the order they were found.
    std::stable_sort(parts.begin(), parts.end(), [](const FlatPart& a, const FlatPart& b) { return a.depth < b.depth; });
    for (const FlatPart& part : parts) {
        Engine::GameObject& shape = Engine::GameObject::Create("Part", &GetTransform());
        Engine::RectTransform& rect = Engine::RectTransform::Ensure(shape);
        // Very thin parts still get 2 units, so they do not vanish.
        rect.SetSizeDelta(glm::max((part.max - part.min) * scale, Engine::Vector2(2.0f)));
        rect.SetAnchoredPosition(((part.min + part.max) * 0.5f - centre) * scale);
        Engine::Image& image = shape.AddComponent<Engine::Image>();
        image.color = part.color;
        image.sprite = part.sprite;
        // The shapes let clicks through to whatever control the picture lies on.
        image.raycastTarget = false;
    }
    partsCount = static_cast<int>(parts.size());
}

}  // namespace Kelvarin
