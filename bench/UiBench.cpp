// UI toolkit costs per frame: a menu-sized tree (a scroll strip of 30 level cards with labels
// and fills over a HUD of 60 widgets, about 300 elements) laid out, drawn and hit-tested.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Engine;

namespace {

// Builds a synthetic menu once and times four operations on it: layout, draw list building, a hit
// test and a drag step. Each benchmark makes its own MenuScene, whose constructor creates the
// runtime, the canvas, a row of widgets and a masked scroll strip of cards, then runs one layout
// so that timing starts from a placed tree. The scene owns the runtime, and ui points into it, so
// the scene must outlive any use of either.
struct MenuScene {
    std::unique_ptr<Runtime> runtime;
    UiSystem* ui = nullptr;
    // Counted by the rect helper: 60 widgets, the strip, its content and 30 cards of 8 elements
    // each make 302. The root is created without the helper and is not included.
    int elements = 0;

    MenuScene() {
        Log::SetConsoleEnabled(false);
        runtime = std::make_unique<Runtime>();
        ui = &UiSystem::Of(*runtime);
        ui->SetScreenSize({1920, 1080});
        GameObject& root = GameObject::Create("Menu");
        root.AddComponent<Canvas>().SetReferenceResolution({1920, 1080});
        // Every element below the root goes through here, which keeps the elements counter right.
        auto rect = [&](Transform& parent, const std::string& name, Vector2 position, Vector2 size) -> RectTransform& {
            RectTransform& r = RectTransform::Ensure(GameObject::Create(name, &parent));
            r.SetSizeDelta(size);
            r.SetAnchoredPosition(position);
            ++elements;
            return r;
        };
        for (int i = 0; i < 60; ++i) {
            // A pitch of 30 for widgets 28 wide leaves gaps of 2; the last one sits at -900 + 59 *
            // 30 = 870.
            RectTransform& w = rect(root.GetTransform(), "Widget", {-900.0f + 30.0f * static_cast<float>(i), 480}, {28, 28});
            w.GetGameObject().AddComponent<Image>().sprite = "circle";
        }
        RectTransform& view = rect(root.GetTransform(), "Strip", {0, -300}, {1800, 300});
        view.GetGameObject().AddComponent<Image>();
        view.GetGameObject().AddComponent<Mask>();
        ScrollRect& scroll = view.GetGameObject().AddComponent<ScrollRect>();
        RectTransform& content = rect(view.GetTransform(), "Content", {0, 0}, {0, 260});
        // Anchors and pivot sit on the left edge at mid height, so the row extends to the right
        // from the strip's start. The width given above is 0 because fitContent is left to set it:
        // the cards and gaps need 30 * 415 + 29 * 30 = 13320, far more than the 1800 in view.
        content.SetAnchors({0, 0.5f}, {0, 0.5f});
        content.SetPivot({0, 0.5f});
        auto& row = content.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        row.spacing = 30;
        row.fitContent = true;
        scroll.content = Ref<RectTransform>(&content);
        for (int i = 0; i < 30; ++i) {
            // The position is left at zero because the layout group places the cards.
            RectTransform& card = rect(content.GetTransform(), "Card", {0, 0}, {415, 240});
            card.GetGameObject().AddComponent<Image>().sprite = "rounded";
            card.GetGameObject().AddComponent<Button>();
            rect(card.GetTransform(), "Title", {0, 80}, {380, 50}).GetGameObject().AddComponent<Text>().text =
                "Level " + std::to_string(i + 1);
            Image& bar = rect(card.GetTransform(), "Bar", {0, -80}, {380, 24}).GetGameObject().AddComponent<Image>();
            bar.type = ImageType::Filled;
            bar.fillAmount = 0.5f;
            rect(card.GetTransform(), "Icon", {0, 0}, {100, 100}).GetGameObject().AddComponent<Image>().sprite = "circle";
            rect(card.GetTransform(), "Price", {120, 0}, {120, 40}).GetGameObject().AddComponent<Text>().text = "1.5K";
            rect(card.GetTransform(), "Lock", {-120, 0}, {60, 60}).GetGameObject().AddComponent<Image>().sprite = "lock";
            rect(card.GetTransform(), "Badge", {180, 100}, {40, 40}).GetGameObject().AddComponent<Image>().sprite = "circle";
            rect(card.GetTransform(), "Shade", {0, 0}, {415, 240}).GetGameObject().AddComponent<Image>().color = Color(0, 0, 0, 0.2f);
        }
        ui->UpdateLayout();
    }
};

void BM_UiUpdateLayout(benchmark::State& state) {
    MenuScene scene;
    // Nothing changes between iterations, so this is the cost of laying out an unchanged tree.
    for (auto _ : state) scene.ui->UpdateLayout();
    state.counters["elements"] = static_cast<double>(scene.elements);
}
BENCHMARK(BM_UiUpdateLayout);

void BM_UiBuildDrawList(benchmark::State& state) {
    MenuScene scene;
    UiDrawList list;
    // One build before timing fills the list, so the timed builds reuse a list that has already
    // held the whole menu.
    scene.ui->BuildDrawList(list);
    for (auto _ : state) {
        scene.ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.order.data());
    }
    state.counters["items"] = static_cast<double>(list.order.size());
}
BENCHMARK(BM_UiBuildDrawList);

void BM_UiRaycast(benchmark::State& state) {
    MenuScene scene;
    // The strip is centred 300 below the middle of a 1080 high screen, so y = 540 + 300 = 840,
    // counted from the top, runs through the middle of the cards.
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui->Raycast({700, 840}));
}
BENCHMARK(BM_UiRaycast);

// One drag step over the strip: hit test, drag routing, content move and the layout it causes.
void BM_UiDragStep(benchmark::State& state) {
    MenuScene scene;
    EventSystem& events = EventSystem::Of(*scene.runtime);
    // Pressed once and not released, so each Move below continues the same drag; both events must
    // carry the same pointer id.
    events.ProcessPointer({1, PointerPhase::Down, {960, 840}});
    float x = 960;
    float direction = -1;
    for (auto _ : state) {
        x += direction * 4;
        // The pointer swings between the two limits in steps of 4. From 960 it reaches 196 after
        // 191 steps, turns, and is back at 200 on the next one, so it does not get stuck outside.
        if (x < 200 || x > 1700) direction = -direction;
        events.ProcessPointer({1, PointerPhase::Move, {x, 840}});
    }
}
BENCHMARK(BM_UiDragStep);

}  // namespace
