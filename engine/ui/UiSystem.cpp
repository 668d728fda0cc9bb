/*
 * Keeps the canvases of a runtime in registration order and turns them into laid-out rects, a draw
 * list or pointer hits. Layout, drawing and hit testing share one recursive walk whose mode
 * decides what is done at a node. Drawing and hit testing first run UpdateLayout, which refreshes
 * both the sorted buckets and the rects, then start a walk at each active bucket. The draw writer,
 * the ray point and the hit list reach the walk through members, so they must be set before it
 * starts.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {
namespace {
// After the animators: layout sees this frame's values.
constexpr int UiSystemOrder = 900;
}  // namespace

// The first call for a runtime adopts a new system, and later calls find that one.
UiSystem& UiSystem::Of(Runtime& owner) {
    if (auto* existing = owner.GetSystem<UiSystem>()) return *existing;
    return static_cast<UiSystem&>(owner.AdoptSystem(std::make_unique<UiSystem>(), UiSystemOrder));
}

// Local space has its origin at the pivot. A 200x50 rect with pivot (0.5, 0.5) spans (-100, -25)
// to (100, 25). A point that cannot be mapped into the rect's space counts as outside.
bool UiSystem::ContainsPoint(const RectTransform& rect, Vector2 size, Vector2 screenPoint) {
    Vector2 local;
    if (!rect.ScreenToLocalPoint(screenPoint, local)) return false;
    const Vector2 min = -rect.Pivot() * size;
    return UiRect{min, min + size}.Contains(local);
}

RectTransform& UiSystem::RootRect(Canvas& canvas) {
    // Every awake canvas has its RectTransform (Canvas::Awake ensures it).
    return RectTransform::Ensure(canvas.GetGameObject());
}

void UiSystem::SetScreenSize(Vector2 pixels) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(pixels.x >= 1.0f && pixels.y >= 1.0f)) {
        Log::ErrorF("[UI]: screen size {}x{} refused; keeping {}x{}", pixels.x, pixels.y, screenSize.x, screenSize.y);
        return;
    }
    // The size is set every frame, so an unchanged one must not cause a relayout.
    if (pixels == screenSize) return;
    screenSize = pixels;
    for (Canvas* c : canvases) {
        if (c->IsRootCanvas()) c->Relayout();
    }
}

void UiSystem::SetTextMeasurer(const TextMeasurer* value) { measurer = value; }

void UiSystem::SetTextLanguage(const std::string& language, bool isRightToLeft) {
    // Stored before the early return, so a change of direction alone takes effect, though without
    // raising the event.
    rightToLeft = isRightToLeft;
    if (language == textLanguage) return;
    textLanguage = language;
    onTextLanguageChanged.Raise(textLanguage);
}

void UiSystem::Register(Canvas& canvas) {
    // Registering twice keeps the first position, which decides ties in the sort order.
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases, &canvas);
    // Buckets keep their pointers between sorts, so a destroyed canvas has to leave this list as
    // well.
    std::erase(buckets, &canvas);
}

void UiSystem::SortBuckets() {
    buckets.clear();
    for (Canvas* c : canvases) {
        if (c->IsRootCanvas() || c->overrideSorting) buckets.push_back(c);
    }
    // Insertion sort: stable, allocation-free, and there are only a handful of canvases.
    for (size_t i = 1; i < buckets.size(); ++i) {
        Canvas* item = buckets[i];
        const int order = item->EffectiveSortOrder();
        size_t j = i;
        // The strict comparison keeps ties in registration order: A=2, B=0, C=2 becomes B, A, C.
        while (j > 0 && buckets[j - 1]->EffectiveSortOrder() > order) {
            buckets[j] = buckets[j - 1];
            --j;
        }
        buckets[j] = item;
    }
}

// Gathers what a bucket inherits, since its walk starts at the bucket and never passes its
// ancestors. It begins at the parent because Walk applies the bucket's own group and raycaster.
// False means that a canvas above is disabled and the bucket must be skipped.
bool UiSystem::EntryState(const Canvas& bucket, WalkState& state) const {
    state = WalkState{};
    const Transform* parent = bucket.GetTransform().Parent();
    if (parent == nullptr) return true;
    state.group = CanvasGroup::StateAt(*parent);
    for (const Transform* t = parent; t != nullptr; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        if (const Canvas* c = go.GetComponent<Canvas>(); c != nullptr && !c->IsEnabled()) return false;
        if (const auto* r = go.GetComponent<GraphicRaycaster>(); r != nullptr && !r->IsEnabled()) state.raycastable = false;
    }
    return true;
}

// The state is passed by value, so what a node changes reaches its descendants but not its
// siblings.
void UiSystem::Walk(RectTransform& rect, Vector2 parentSize, WalkState state, bool isBucketRoot, WalkMode mode) {
    GameObject& go = rect.GetGameObject();
    if (!go.ActiveInHierarchy() || go.IsDestroyPending()) return;
    const UiParts& parts = rect.Parts();
    const Vector2 size = rect.SizeIn(parentSize);
    if (mode == WalkMode::CollectLayout) {
        if (parts.canvas != nullptr && !parts.canvas->IsEnabled()) return;
        if (parts.layout != nullptr && parts.layout->IsEnabled()) layoutGroups.push_back(parts.layout);
    } else {
        if (const Canvas* canvas = parts.canvas) {
            if (!canvas->IsEnabled()) return;
            // Without the root flag, an overriding canvas would also be turned away at the start
            // of its own walk.
            if (!isBucketRoot && canvas->overrideSorting) return;  // drawn as its own bucket
        }
        if (parts.raycaster != nullptr && !parts.raycaster->IsEnabled()) state.raycastable = false;
        if (parts.group != nullptr && parts.group->IsEnabled()) parts.group->Apply(state.group);
        // Skips the whole subtree, but only when drawing: a fully transparent group can still take
        // hits.
        if (mode == WalkMode::Draw && state.group.alpha <= 0.0f) return;

        if (const Graphic* g = parts.graphic; g != nullptr && g->IsEnabled()) {
            if (mode == WalkMode::Draw) {
                UiDrawContext context;
                context.alpha = state.group.alpha;
                context.clip = state.clip;
                context.screenHeight = screenSize.y;
                context.measurer = &Measurer();
                // With size 100x40 and pivot (0, 1) this is (0, -40) to (100, 0).
                context.localRect = {-rect.Pivot() * size, (Vector2(1.0f) - rect.Pivot()) * size};
                g->Emit(*writer, context);
            } else if (g->raycastTarget && state.group.blocksRaycasts && state.raycastable && state.clip.Contains(rayPoint) &&
                       ContainsPoint(rect, size, rayPoint)) {
                rayHits->push_back(const_cast<Graphic*>(g));
            }
        }
        // Narrowed after the node's own graphic was handled, so a mask clips its descendants and
        // not itself.
        if (parts.mask != nullptr && parts.mask->IsEnabled()) state.clip = state.clip.Intersect(rect.ScreenRect());
    }
    const std::vector<RectTransform*>& children = rect.ChildRects();
    for (size_t i = 0; i < children.size(); ++i) {
        if (RectTransform* child = children[i]) Walk(*child, size, state, false, mode);
    }
}

void UiSystem::UpdateLayout() {
    SortBuckets();
    layoutRoots.clear();
    for (Canvas* c : canvases) {
        if (c->IsEnabled() && c->GetGameObject().ActiveInHierarchy() && c->IsRootCanvas()) layoutRoots.push_back(c);
    }
    // Root canvases are placed first, because the layout below them depends on their size.
    for (Canvas* c : layoutRoots) c->DriveRootTransform();
    layoutGroups.clear();
    // The zero parent size does no harm: collecting only gathers groups and makes no use of the
    // sizes.
    for (Canvas* c : layoutRoots) Walk(RootRect(*c), Vector2(0.0f), WalkState{}, true, WalkMode::CollectLayout);
    // Innermost first: a group that fits its content must see its children's final sizes.
    for (auto it = layoutGroups.rbegin(); it != layoutGroups.rend(); ++it) (*it)->Rebuild();
    for (Canvas* c : layoutRoots) RootRect(*c).ApplyVisibleLayout();
}

void UiSystem::LayoutSubtree(RectTransform& rect) {
    if (!rect.GetGameObject().ActiveInHierarchy()) return;
    // Its own list: a canvas may be enabled by a layout group's rebuild in the frame's pass.
    std::vector<LayoutGroup*> groups;
    // Swapping leaves the outer pass's iterators valid, as they follow its elements into the local
    // vector; the second swap hands them back.
    std::swap(groups, layoutGroups);
    layoutGroups.clear();
    Walk(rect, Vector2(0.0f), WalkState{}, true, WalkMode::CollectLayout);
    for (auto it = layoutGroups.rbegin(); it != layoutGroups.rend(); ++it) (*it)->Rebuild();
    std::swap(groups, layoutGroups);
    rect.ApplyVisibleLayout();
}

void UiSystem::BuildDrawList(UiDrawList& list) {
    UpdateLayout();
    UiDrawListWriter w(list);
    // Points at a local, so it must be cleared again before this function returns.
    writer = &w;
    for (Canvas* bucket : buckets) {
        WalkState state;
        if (!bucket->IsActiveAndEnabled() || !EntryState(*bucket, state)) continue;
        RectTransform& root = RootRect(*bucket);
        Walk(root, root.ParentSize(), state, true, WalkMode::Draw);
    }
    w.Finish();
    writer = nullptr;
}

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits) {
    hits.clear();
    UpdateLayout();
    rayPoint = screenPoint;
    rayHits = &hits;
    for (Canvas* bucket : buckets) {
        WalkState state;
        if (!bucket->IsActiveAndEnabled() || !EntryState(*bucket, state)) continue;
        RectTransform& root = RootRect(*bucket);
        Walk(root, root.ParentSize(), state, true, WalkMode::Raycast);
    }
    rayHits = nullptr;
    // The walk meets graphics in drawing order, bottom first: panel, button, label becomes label,
    // button, panel.
    std::reverse(hits.begin(), hits.end());
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
    RaycastAll(screenPoint, rayScratch);
    return rayScratch.empty() ? nullptr : rayScratch.front();
}

}  // namespace Engine
