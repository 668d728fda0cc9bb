// Costs of the content and storage paths the game hits while playing: instantiating a template
// (pool growth, bosses, pickups) and reading or writing a preference (game-data values read
// through to the store on every get).
#include "engine/content/ComponentFields.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace Engine;

// Holds a plain pointer to a Transform, so instantiating it exercises a reference from a component
// to an object.
class BenchGun final : public Component {
public:
    int Ammo = 0;
    Transform* Muzzle = nullptr;
};

// Covers the other kind of link, a Ref from one component to another component.
class BenchMover final : public Behaviour {
public:
    float Speed = 0.0f;
    Ref<BenchGun> Gun;
};

// Six objects with two references. Reference paths start at the template's root, not at the
// component's own object: the gun writes "Body/Gun/Muzzle" for its direct child.
const char* EnemyTemplate = R"({
    "name": "Enemy", "tag": "Enemy", "layer": "Enemy",
    "components": [{"type": "Mover", "speed": 3.5, "gun": {"ref": "Body/Gun"}}],
    "children": [
        {"name": "Body", "position": [0, 1, 0], "children": [
            {"name": "Gun", "position": [0, 0, 0.5], "components": [{"type": "Gun", "ammo": 30, "muzzle": {"ref": "Body/Gun/Muzzle"}}],
             "children": [{"name": "Muzzle", "position": [0, 0, 1]}]}]},
        {"name": "HealthBar", "position": [0, 2.2, 0]},
        {"name": "TargetRing", "active": false}
    ]})";

void BM_InstantiateEnemyTemplate(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    ComponentRegistry registry;
    // The registered name must equal the "type" in the JSON. The fallback of 10 applies when
    // "ammo" is absent; this template gives 30.
    registry.Register<BenchGun>("Gun", [](BenchGun& g, ComponentFields& f) {
        g.Ammo = f.Optional<int>("ammo", 10);
        f.OptionalRef("muzzle", g.Muzzle);
    });
    registry.Register<BenchMover>("Mover", [](BenchMover& m, ComponentFields& f) {
        m.Speed = f.Optional<float>("speed", 1.0f);
        f.OptionalRef("gun", m.Gun);
    });
    TemplateLibrary library(registry);
    (void)library.Add(nlohmann::json::parse(EnemyTemplate), "Enemy.json");
    // Creation and destruction are timed together, which keeps the object count level however many
    // iterations run.
    for (auto _ : state) {
        GameObject* enemy = library.Instantiate("Enemy", Vector3(1, 0, 1), Math::Identity());
        benchmark::DoNotOptimize(enemy);
        runtime.Destroy(*enemy);  // outside a frame: reaped at once
    }
}
BENCHMARK(BM_InstantiateEnemyTemplate);

// Gives a benchmark its own preferences file in a fresh temporary folder, with both keys already
// present, so reads find a value and writes replace one.
class PrefsFixture {
public:
    PrefsFixture() {
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/strandfire-bench-prefs-XXXXXX";
        folder = ::mkdtemp(pattern);
        prefs = std::make_unique<Preferences>(folder / Preferences::FileName);
        prefs->SetInt("wuJinBestTime", 321);
        prefs->SetFloat("k_UserTotalRevenue01", 0.25f);
    }
    ~PrefsFixture() {
        // The preferences are closed before their folder is removed, so the store never outlives
        // the files beneath it.
        prefs.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<Preferences> prefs;
};

void BM_PreferencesGetInt(benchmark::State& state) {
    PrefsFixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.prefs->GetInt("wuJinBestTime"));
}
BENCHMARK(BM_PreferencesGetInt);

void BM_PreferencesSetFloat(benchmark::State& state) {
    PrefsFixture f;
    float v = 0.0f;
    // The value grows by 0.001 at each step, so a write is not a repeat of what is already stored.
    for (auto _ : state) f.prefs->SetFloat("k_UserTotalRevenue01", v += 0.001f);
}
BENCHMARK(BM_PreferencesSetFloat);

}  // namespace
