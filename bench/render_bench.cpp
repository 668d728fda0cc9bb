// The heavy room in a real window: 60 characters of a few primitives each with health bars,
// 200 bullets with trails, 40 obstacles, particle bursts and a full interface (30 quads,
// 15 texts), drawn for a few seconds with vsync off. Prints "fps: N" as its last line.
//   render_bench [--seconds S] [--width W] [--height H] [--screenshot FILE (frame 120)]
//                [--msaa N (samples; default 0, off, so the figure compares with earlier runs;
//                 4 draws the game's shipped antialiasing)] [--no-shadows]
// Without a display it draws through SDL's offscreen driver.
//
// The shadows' cost is measured in the same run, so both sides see the same machine: after a
// warm-up, every fourth half second is drawn without shadows, and the line "shadows: ..." compares
// those frames with the others. "fps: N" counts only frames drawn with shadows (all frames with
// --no-shadows), the look the game ships.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldSpaceUi.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Engine;

namespace {

// Half the side of the square floor, centred on the origin. Walls stand at this distance and
// bullets wrap at it, so the room changes size in one place; the scatter ranges in BuildRoom are
// separate numbers that have to stay inside it.
constexpr float RoomHalfSize = 14.0f;

// Walks a circle, as enemies chasing the player roughly do.
class Walker final : public Behaviour {
public:
    Walker(Vector3 centreOfCircle, float circleRadius, float angularSpeed, float startAngle)
        : centre(centreOfCircle), radius(circleRadius), speed(angularSpeed), angle(startAngle) {}

protected:
    // The position is worked out afresh from the angle, so the circle does not drift however
    // uneven the frames are. The angle is in radians and speed in radians per second.
    void Update() override {
        angle += speed * GetRuntime().GetTime().deltaTime;
        const Vector3 p = centre + Vector3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius};
        GetTransform().SetPosition(p);
        // This is the direction in which the position moves as the angle grows, so a walker faces
        // forward for the positive speeds BuildRoom gives; a negative speed would make it walk
        // backwards.
        GetTransform().SetRotation(Math::LookRotation({-std::sin(angle), 0.0f, std::cos(angle)}));
        if (bar != nullptr) {
            // Drains a tenth of the bar per second and jumps back to full at 0.05, a cycle of
            // about 9.5 seconds, so the bar's geometry changes on every frame.
            health = health > 0.05f ? health - 0.1f * GetRuntime().GetTime().deltaTime : 1.0f;
            // Quad 1 is the red fill, which BuildRoom adds second, after the dark backing. Only
            // its right edge moves: with min.x at -30, health 0.5 puts max.x at 0.
            bar->Items.quads[1].max.x = bar->Items.quads[1].min.x + 60.0f * health;
        }
    }

public:
    // Set by BuildRoom once both components exist, and not owned here; a walker without a bar
    // leaves it null.
    WorldSpaceUi* bar = nullptr;

private:
    Vector3 centre;
    float radius;
    float speed;
    float angle;
    float health = 1.0f;
};

// Flies straight and wraps around inside the room.
class Bullet final : public Behaviour {
public:
    explicit Bullet(Vector3 bulletVelocity) : velocity(bulletVelocity) {}

protected:
    void Update() override {
        Vector3 p = GetTransform().Position() + velocity * GetRuntime().GetTime().deltaTime;
        bool wrapped = false;
        // Axes 0 and 2 are x and z; the height never changes.
        for (int axis : {0, 2}) {
            // The bullet lands exactly on the opposite edge and the overshoot is dropped: 14.2
            // becomes -14. The comparisons are strict, so the next test does not throw it straight
            // back.
            if (p[axis] > RoomHalfSize) { p[axis] = -RoomHalfSize; wrapped = true; }
            if (p[axis] < -RoomHalfSize) { p[axis] = RoomHalfSize; wrapped = true; }
        }
        GetTransform().SetPosition(p);
        if (wrapped) {
            // The jump spans the whole room, so the old trail points are dropped after the move;
            // otherwise a streak could join the two edges.
            if (auto* trail = GetGameObject().GetComponent<TrailRenderer>()) trail->Clear();
        }
    }

private:
    Vector3 velocity;
};

// Bursts now and then, as hits do.
class Effects final : public Behaviour {
protected:
    void Update() override {
        timer += GetRuntime().GetTime().deltaTime;
        // A loop rather than a single test, so a slow frame catches up: 0.35 s on the timer plays
        // three bursts and keeps about 0.05. The rate stays near ten bursts a second at any frame
        // rate, which keeps the particle load comparable between machines.
        while (timer > 0.1f) {
            timer -= 0.1f;
            Random& rng = GetRuntime().Rng();
            // The name has to match the burst that BuildRoom registers in the particle library.
            Particles::Play("Hit", {rng.Range(-10.0f, 10.0f), 1.0f, rng.Range(-10.0f, 10.0f)});
        }
    }

private:
    float timer = 0.0f;
};

// Makes the part a child with a local position and scale, so moving the parent's transform carries
// it along. Returns the renderer so that the caller can adjust its material.
MeshRenderer& AddPart(GameObject& parent, const char* name, const char* mesh, Vector3 position, Vector3 scale, Color color) {
    GameObject& part = GameObject::Create(name, &parent.GetTransform());
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    return part.AddComponent<MeshRenderer>(mesh, color);
}

// Fills the scene before the first frame, adding 545 mesh renderers: the floor, 4 walls, 40
// obstacles, 60 characters of 5 parts and 200 bullets. Placement draws on the runtime's random
// generator, so inserting one more draw shifts everything placed after it, and Effects goes on
// drawing from the same generator.
void BuildRoom(Runtime& runtime) {
    Random& rng = runtime.Rng();
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 20.0f, -16.0f});
    cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<Camera>().FieldOfView = 50.0f;

    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetLocalScale({RoomHalfSize * 2.0f, 1.0f, RoomHalfSize * 2.0f});
    floor.AddComponent<MeshRenderer>("plane", Color{0.55f, 0.6f, 0.5f});
    for (int i = 0; i < 4; ++i) {
        GameObject& wall = GameObject::Create("Wall");
        // Walls 0 and 1 run along x at z = 14 and -14; walls 2 and 3 run along z at x = 14 and
        // -14. The parity of i picks the sign.
        const bool alongX = i < 2;
        const float side = (i % 2 == 0) ? 1.0f : -1.0f;
        wall.GetTransform().SetPosition(alongX ? Vector3{0.0f, 1.0f, side * RoomHalfSize} : Vector3{side * RoomHalfSize, 1.0f, 0.0f});
        wall.GetTransform().SetLocalScale(alongX ? Vector3{RoomHalfSize * 2.0f, 2.0f, 0.5f} : Vector3{0.5f, 2.0f, RoomHalfSize * 2.0f});
        wall.AddComponent<MeshRenderer>("box", Color{0.4f, 0.42f, 0.5f});
    }
    for (int i = 0; i < 40; ++i) {
        GameObject& obstacle = GameObject::Create("Obstacle");
        obstacle.GetTransform().SetPosition({rng.Range(-12.0f, 12.0f), 0.75f, rng.Range(-12.0f, 12.0f)});
        obstacle.GetTransform().SetLocalScale({rng.Range(0.8f, 2.0f), 1.5f, rng.Range(0.8f, 2.0f)});
        obstacle.AddComponent<MeshRenderer>(i % 3 == 0 ? "cylinder" : "box", Color{0.6f, 0.45f, 0.3f});
    }
    for (int i = 0; i < 60; ++i) {
        GameObject& character = GameObject::Create("Character");
        // Character 0 stands in for the player in blue; the rest are red.
        const Color body = i == 0 ? Color{0.2f, 0.5f, 0.9f} : Color{0.85f, 0.25f, 0.2f};
        AddPart(character, "Body", "capsule", {0.0f, 0.9f, 0.0f}, {0.7f, 0.45f, 0.7f}, body);
        AddPart(character, "Head", "sphere", {0.0f, 1.75f, 0.0f}, {0.5f, 0.5f, 0.5f}, Color{0.95f, 0.8f, 0.65f});
        AddPart(character, "Gun", "box", {0.3f, 1.0f, 0.4f}, {0.15f, 0.15f, 0.6f}, Color{0.2f, 0.2f, 0.2f});
        AddPart(character, "Feet", "cylinder", {0.0f, 0.1f, 0.0f}, {0.6f, 0.2f, 0.6f}, Color{0.3f, 0.3f, 0.35f});
        // Raised 0.02 so that it does not lie in the floor's plane, where the two surfaces would
        // flicker through each other.
        MeshRenderer& ring = AddPart(character, "Ring", i % 2 == 0 ? "ring" : "dashed ring", {0.0f, 0.02f, 0.0f}, {1.6f, 1.0f, 1.6f}, Color{1.0f, 0.9f, 0.2f});
        ring.SharedMaterial.Unlit = true;
        // A centre within 8 of the origin plus a radius of at most 4 keeps each walker within 12
        // on either axis, clear of the walls at 14.
        auto& walker = character.AddComponent<Walker>(Vector3{rng.Range(-8.0f, 8.0f), 0.0f, rng.Range(-8.0f, 8.0f)}, rng.Range(1.0f, 4.0f),
                                                      rng.Range(0.3f, 1.2f), rng.Range(0.0f, 6.28f));
        auto& bar = character.AddComponent<WorldSpaceUi>();
        bar.WorldOffset = {0.0f, 2.3f, 0.0f};
        // The backing must be added first: it lies under the fill, showing as a border one unit
        // wide, and Walker finds the fill at index 1.
        bar.Items.Add(UiQuad{.min = {-31, -5}, .max = {31, 5}, .color = Color{0.1f, 0.1f, 0.1f, 0.8f}, .sprite = "rounded"});
        bar.Items.Add(UiQuad{.min = {-30, -4}, .max = {30, 4}, .color = Color{0.9f, 0.2f, 0.2f}});
        // One character in four carries a level text, 15 in all. The number cycles through 1 to 9:
        // character 12 shows "Lv 4".
        if (i % 4 == 0) bar.Items.Add(UiText{.min = {-40, -28}, .max = {40, -8}, .text = "Lv " + std::to_string(1 + i % 9), .fontSize = 14, .color = Color::White()});
        walker.bar = &bar;
    }
    for (int i = 0; i < 200; ++i) {
        GameObject& bullet = GameObject::Create("Bullet");
        bullet.GetTransform().SetPosition({rng.Range(-12.0f, 12.0f), 1.0f, rng.Range(-12.0f, 12.0f)});
        bullet.GetTransform().SetLocalScale(Vector3{0.2f});
        MeshRenderer& look = bullet.AddComponent<MeshRenderer>("sphere", Color{1.0f, 0.85f, 0.3f});
        look.SharedMaterial.Emission = Color{0.5f, 0.4f, 0.1f};
        look.SharedMaterial.CastShadows = false;  // as the game's glowing bullets, which are unlit
        auto& trail = bullet.AddComponent<TrailRenderer>();
        trail.Time = 0.15f;
        trail.StartWidth = 0.12f;
        trail.StartColor = Color{1.0f, 0.9f, 0.5f, 0.8f};
        // A random heading in the floor plane at 12 units a second. A bullet flying straight along
        // x crosses the 28-unit room in about 2.3 seconds, so wraps happen all the time among 200
        // bullets.
        const float a = rng.Range(0.0f, 6.28f);
        bullet.AddComponent<Bullet>(Vector3{std::cos(a), 0.0f, std::sin(a)} * 12.0f);
    }
    ParticleBurstDesc hit;
    hit.Name = "Hit";
    hit.Colors = {Color{1.0f, 0.6f, 0.2f}, Color{1.0f, 1.0f, 0.6f}};
    hit.Count = 20;
    hit.Speed = {2.0f, 5.0f};
    hit.Size = {0.1f, 0.25f};
    hit.Life = {0.3f, 0.6f};
    hit.Gravity = 6.0f;
    hit.Shape = ParticleShape::Hemisphere;
    // Registered here, before any frame runs, so the name is known when Effects first plays it.
    RenderWorld::Of(runtime).Particles().Library().Add(hit);
    GameObject::Create("Effects").AddComponent<Effects>();
}

// A HUD and a side panel: 30 quads and 15 texts, two of which change every frame.
struct Hud {
    // The list is built once and then edited in place by Tick; the renderer is handed its address,
    // so the Hud must stay where it is while the application runs.
    UiDrawList list;
    int frame = 0;
    // Lays everything out for one fixed size, in pixels of the requested window. Calling it again
    // starts from an empty list, but any new element has to go in ahead of the last two texts,
    // which Tick finds by counting from the end.
    void Build(float width, float height) {
        list.Clear();
        list.Add(UiQuad{.min = {0, 0}, .max = {width, 70}, .color = Color{0.0f, 0.0f, 0.0f, 0.35f}});
        for (int i = 0; i < 5; ++i) {
            // Slots are 150 apart and 140 wide, leaving gaps of 10. The label loop below repeats
            // the same formula, so the two must change together.
            const float x = 20.0f + i * 150.0f;
            list.Add(UiQuad{.min = {x, 12}, .max = {x + 140, 58}, .color = Color{0.15f, 0.15f, 0.2f, 0.9f}, .sprite = "rounded"});
            list.Add(UiQuad{.min = {x + 6, 18}, .max = {x + 40, 52}, .color = Color{1.0f, 0.8f, 0.2f}, .sprite = "circle"});
        }
        for (int i = 0; i < 6; ++i) {
            // Rows are 60 apart and 50 high, and the item texts further down use the same formula.
            // The fills step from 0.2 to 0.7, so each row's bar has its own length.
            const float y = 100.0f + i * 60.0f;
            list.Add(UiQuad{.min = {width - 220, y}, .max = {width - 20, y + 50}, .color = Color{0.2f, 0.2f, 0.3f, 0.85f}, .sprite = "rounded"});
            list.Add(UiQuad{.min = {width - 210, y + 8}, .max = {width - 176, y + 42}, .color = Color{0.3f, 0.8f, 0.4f}, .sprite = "ring"});
            list.Add(UiQuad{.min = {width - 170, y + 30}, .max = {width - 30, y + 40}, .color = Color{0.3f, 0.6f, 1.0f},
                            .fill = UiFillMethod::Horizontal, .fillAmount = 0.2f + 0.1f * i});
        }
        list.Add(UiQuad{.min = {40, height - 200}, .max = {200, height - 40}, .color = Color{1, 1, 1, 0.25f}, .sprite = "circle"});
        list.Add(UiQuad{.min = {90, height - 150}, .max = {150, height - 90}, .color = Color{1, 1, 1, 0.6f}, .sprite = "circle"});
        list.Add(UiQuad{.min = {width / 2 - 200, height - 60}, .max = {width / 2 + 200, height - 36}, .color = Color{0.1f, 0.1f, 0.1f, 0.8f}, .sprite = "rounded"});
        list.Add(UiQuad{.min = {width / 2 - 196, height - 56}, .max = {width / 2 + 196, height - 40}, .color = Color{0.3f, 0.9f, 0.3f},
                        .fill = UiFillMethod::Horizontal, .fillAmount = 0.6f});
        list.Add(UiQuad{.min = {width - 120, height - 120}, .max = {width - 20, height - 20}, .color = Color{1.0f, 0.5f, 0.2f},
                        .sprite = "circle", .fill = UiFillMethod::Radial360, .fillAmount = 0.7f});
        list.Add(UiQuad{.min = {width - 130, height - 130}, .max = {width - 10, height - 10}, .color = Color{1, 1, 1, 0.5f}, .sprite = "ring"});
        const char* labels[] = {"Coins", "Gems", "Kills", "Level 3-7", "Wave 12"};
        for (int i = 0; i < 5; ++i) {
            const float x = 20.0f + i * 150.0f;
            list.Add(UiText{.min = {x + 46, 12}, .max = {x + 136, 58}, .text = labels[i], .fontSize = 20, .color = Color::White(), .align = UiTextAlign::MiddleLeft});
        }
        // The Cyrillic label takes text drawing beyond ASCII.
        const char* items[] = {"Damage +20%", "Speed +10%", "Shield", "Fire rate", "Max health", "Магнит"};
        for (int i = 0; i < 6; ++i) {
            const float y = 100.0f + i * 60.0f;
            list.Add(UiText{.min = {width - 170, y + 4}, .max = {width - 30, y + 28}, .text = items[i], .fontSize = 18, .color = Color::White(), .align = UiTextAlign::UpperLeft});
        }
        list.Add(UiText{.min = {width / 2 - 200, height - 100}, .max = {width / 2 + 200, height - 64}, .text = "Boss incoming!", .fontSize = 28, .color = Color{1, 0.9f, 0.3f}});
        // This text and the next are the ones Tick overwrites, the timer and then the counter.
        // They must stay last and in this order.
        list.Add(UiText{.min = {20, 80}, .max = {300, 110}, .text = "", .fontSize = 22, .color = Color::White(), .align = UiTextAlign::MiddleLeft});
        list.Add(UiText{.min = {width - 120, height - 120}, .max = {width - 20, height - 20}, .text = "", .fontSize = 24, .color = Color::White()});
    }
    // Counts frames, not seconds, so the texts change at the same pace per frame however fast the
    // machine draws. Frame 125 gives "Time 2:5" and a counter of 12.
    void Tick() {
        ++frame;
        // The timer changes every frame, the counter every ten: as a HUD's numbers do.
        list.texts[list.texts.size() - 2].text = "Time " + std::to_string(frame / 60) + ":" + std::to_string(frame % 60);
        list.texts.back().text = std::to_string(frame / 10);
    }
};

// Times whole frames (game, draw and swap: a software GL rasterises in the swap) and switches the
// shadows off for one half second in four.
class ShadowCostMeter final : public FrameSystem {
public:
    using Clock = std::chrono::steady_clock;
    // With compare false the shadows stay on throughout, and every frame after the warm-up is
    // counted on that side.
    ShadowCostMeter(RenderWorld& renderWorld, bool compare) : world(renderWorld), comparing(compare) {}

    // The time between two calls spans the rest of the previous frame, with its draw and swap, and
    // this frame's update. The first call has nothing to measure from and only starts the clock.
    void OnAfterUpdate(float) override {
        const Clock::time_point now = Clock::now();
        if (started) {
            const double frame = std::chrono::duration<double>(now - last).count();
            const double since = std::chrono::duration<double>(now - start).count();
            if (since > WarmUpSeconds) {
                // The flag still holds what the previous call chose, which is what the frame just
                // timed was drawn with. It must be read before the line below changes it, or
                // frames at each switch would count for the wrong side.
                Side& side = world.Shadows.Enabled ? on : off;
                side.seconds += frame;
                ++side.frames;
            }
            // Slots are counted from the end of the warm-up. At 2.2 s the slot is (2.2 - 0.5) /
            // 0.5 = 3, so shadows are off from 2.0 to 2.5 s, and next from 4.0 s. A default run of
            // 4 seconds therefore holds one slot without shadows.
            const int slot = static_cast<int>((since - WarmUpSeconds) / SlotSeconds);
            world.Shadows.Enabled = !comparing || since < WarmUpSeconds || slot % 4 != 3;
        } else {
            start = now;
            started = true;
        }
        last = now;
    }

    struct Side {
        double seconds = 0.0;
        int frames = 0;
        // Zero when no frame fell on this side, as for the shadowless side of a run that ends
        // before 2.0 s.
        [[nodiscard]] double Ms() const { return frames > 0 ? seconds * 1000.0 / frames : 0.0; }
        [[nodiscard]] double Fps() const { return seconds > 0.0 ? frames / seconds : 0.0; }
    };
    Side on;
    Side off;

private:
    static constexpr double WarmUpSeconds = 0.5;
    static constexpr double SlotSeconds = 0.5;
    RenderWorld& world;
    bool comparing;
    bool started = false;
    Clock::time_point start;
    Clock::time_point last;
};

class HudTicker final : public FrameSystem {
public:
    explicit HudTicker(Hud& hudToTick) : hud(hudToTick) {}
    void OnAfterUpdate(float) override { hud.Tick(); }

private:
    Hud& hud;
};

}  // namespace

// Reads the options, builds the scene, registers the per-frame systems, runs the application and
// prints the figures. The systems and the HUD list are locals used by reference, so they have to
// live through both possible calls to Run.
int main(int argc, char** argv) {
    float seconds = 4.0f;
    int width = 1280;
    int height = 720;
    std::string screenshot;
    int msaa = 0;
    bool shadows = true;
    // This flag takes no value, so it gets its own pass over every argument, the last included.
    // The pass below stops one short because its options need a following value; one left without
    // a value at the end is ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-shadows") == 0) shadows = false;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        // The increment consumes the value, so it is not read as an option itself. Text that is
        // not a number becomes 0 here and in the atoi calls.
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::strtof(argv[++i], nullptr);
        else if (std::strcmp(argv[i], "--width") == 0) width = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--height") == 0) height = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--msaa") == 0) msaa = std::atoi(argv[++i]);
    }
    Log::SetConsoleEnabled(false);
    Runtime runtime;
    BuildRoom(runtime);
    Hud hud;
    hud.Build(static_cast<float>(width), static_cast<float>(height));
    HudTicker ticker(hud);
    runtime.AddSystem(ticker, 0);
    RenderWorld& world = RenderWorld::Of(runtime);
    world.Shadows.Enabled = shadows;
    // A screenshot shows the shipped look on every frame.
    ShadowCostMeter meter(world, shadows && screenshot.empty());
    // Left out when shadows are off: a meter that is not comparing sets the flag to true on each
    // call and would switch them back on.
    if (shadows) runtime.AddSystem(meter, 1);
    RenderWorld::Of(runtime).SetScreenUiSource([&] { return &hud.list; });

    ApplicationOptions options;
    options.Width = width;
    options.Height = height;
    options.Title = "render_bench";
    options.VSync = false;
    options.AntialiasingSamples = msaa;
    options.AntialiasingOnSoftwareGL = true;  // measured where asked, software GL or not
    options.MaxSeconds = seconds;
    options.ScreenshotPath = screenshot;
    // Frame 120 comes well after the first bursts and trails have had time to appear, at ordinary
    // frame rates.
    options.ScreenshotFrame = screenshot.empty() ? 0 : 120;
    Application app(runtime, options);
    RunResult result = app.Run();
    if (result == RunResult::NoDisplay) {
        std::printf("no display: drawing through SDL's offscreen driver\n");
        // The final 1 replaces any driver already set in the environment. The same application and
        // scene are then run again.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        result = app.Run();
    }
    if (result != RunResult::Finished) {
        // Keeps the fps line last even on failure, so a script that reads it still finds a number;
        // the exit code tells the failure apart.
        std::printf("could not open an OpenGL 3.3 window\nfps: 0\n");
        return 1;
    }
    std::printf("frames: %d in %.2f s, %zu mesh renderers, %zu trails, %d particles alive\n", app.Stats().Frames, app.Stats().Seconds,
                RenderWorld::Of(runtime).MeshRenderers().size(), RenderWorld::Of(runtime).Trails().size(),
                RenderWorld::Of(runtime).Particles().AliveCount());
    std::printf("per frame: %.2f ms in the frame (game and draw calls), %.2f ms in the swap\n",
                app.Stats().FrameSeconds * 1000.0 / std::max(1, app.Stats().Frames), app.Stats().PresentSeconds * 1000.0 / std::max(1, app.Stats().Frames));
    // Reports the sample count from the run's statistics, not the one asked for. The temporary
    // string lives until printf returns, so its pointer stays valid.
    std::printf("antialiasing: %s\n", app.Stats().AntialiasingSamples > 0 ? (std::to_string(app.Stats().AntialiasingSamples) + "x MSAA").c_str() : "off");
    // The meter was never registered in this case, so the figure comes from the application's own
    // statistics.
    if (!shadows) {
        std::printf("shadows: off\n");
        std::printf("fps: %.1f\n", app.Stats().FramesPerSecond());
        return 0;
    }
    int casters = 0;
    // Counted once after the run, with the world's current shadow settings; bullets opted out of
    // casting in BuildRoom.
    for (const MeshRenderer* r : world.MeshRenderers()) casters += RenderWorld::CastsShadow(*r, world.Shadows) ? 1 : 0;
    // The cost is the difference between two mean frame times: 5.0 ms with and 4.2 ms without
    // print as 0.80. When shadows cost little, noise can make it negative.
    std::printf("shadows: %d casters; %.2f ms per frame with them (%.1f fps), %.2f ms without (%.1f fps): they cost %.2f ms per frame\n",
                casters, meter.on.Ms(), meter.on.Fps(), meter.off.Ms(), meter.off.Fps(), meter.on.Ms() - meter.off.Ms());
    // Leaves out the warm-up as well as the shadowless slots, so it can differ from frames divided
    // by seconds in the first line printed.
    std::printf("fps: %.1f\n", meter.on.Fps());
    return 0;
}
