// The upgrade pages' pictures: what it costs to picture a model from its object template (built out
// of sight, projected flat into UI shapes, destroyed again), once per panel whose look changed, and
// a redraw of a whole strip of pictures that did not change (the common case on every page show).
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/startup/GameContent.h"
#include "game/ui/ModelPreview.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct PreviewScene {
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<Kelvarin::ModelPreview*> pictures;

    explicit PreviewScene(int count) {
        Engine::Log::SetConsoleEnabled(false);
        (void)Kelvarin::LoadGameContent(content);
        content.MakeCurrent();
        runtime = std::make_unique<Engine::Runtime>();
        Engine::UiSystem::Of(*runtime).SetScreenSize({1080, 1920});
        Engine::GameObject& root = Engine::GameObject::Create("Page");
        root.AddComponent<Engine::Canvas>();
        for (int i = 0; i < count; ++i) {
            Engine::GameObject& picture = Engine::GameObject::Create("Picture", &root.GetTransform());
            Engine::RectTransform::Ensure(picture).SetSizeDelta({340, 340});
            pictures.push_back(&picture.AddComponent<Kelvarin::ModelPreview>());
        }
    }
};

// One character model pictured from scratch (two stages alternate so every call rebuilds).
void BM_PictureCharacterModel(benchmark::State& state) {
    PreviewScene scene(1);
    const std::string stages[2] = {"Character_01_Stage0", "Character_01_Stage1"};
    int i = 0;
    for (auto _ : state) {
        scene.pictures[0]->Show(stages[i++ & 1], Kelvarin::ModelPreview::View::Front);
        scene.runtime->Frame(1.0f / 60.0f);  // the replaced shapes are reaped at the frame's end
    }
    state.counters["parts"] = static_cast<double>(scene.pictures[0]->PartsCount());
}
BENCHMARK(BM_PictureCharacterModel)->Unit(benchmark::kMicrosecond);

void BM_PictureGunModel(benchmark::State& state) {
    PreviewScene scene(1);
    const std::string guns[2] = {"Gun_Minigun", "Gun_MinigunPro"};
    int i = 0;
    for (auto _ : state) {
        scene.pictures[0]->Show(guns[i++ & 1], Kelvarin::ModelPreview::View::Side);
        scene.runtime->Frame(1.0f / 60.0f);
    }
    state.counters["parts"] = static_cast<double>(scene.pictures[0]->PartsCount());
}
BENCHMARK(BM_PictureGunModel)->Unit(benchmark::kMicrosecond);

// A page show redraws every panel: ten pictures whose model is unchanged keep their shapes.
void BM_RedrawUnchangedStrip(benchmark::State& state) {
    PreviewScene scene(10);
    for (Kelvarin::ModelPreview* picture : scene.pictures) picture->Show("Character_01_Stage0", Kelvarin::ModelPreview::View::Front);
    for (auto _ : state) {
        for (Kelvarin::ModelPreview* picture : scene.pictures) picture->Show("Character_01_Stage0", Kelvarin::ModelPreview::View::Front);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawUnchangedStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
