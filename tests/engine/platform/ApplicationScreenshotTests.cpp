// The whole window path: a scene and an interface panel drawn by the application's windowed
// driver, saved with the screenshot option, and checked pixel by pixel. Runs under Xvfb or,
// with no X server, through SDL's offscreen (EGL) driver.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <regex>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {
namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    [[nodiscard]] const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Image LoadPng(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data != nullptr) {
        image.rgba.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
        stbi_image_free(data);
    }
    return image;
}

constexpr Color Sky{0.2f, 0.4f, 0.8f, 1.0f};
constexpr Color Floor{0.2f, 0.7f, 0.2f, 1.0f};
constexpr Color Box{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color Panel{0.1f, 0.1f, 0.1f, 1.0f};

bool Near(const unsigned char* px, Color c, int tolerance = 12) {
    auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return std::abs(px[0] - channel(c.r)) <= tolerance && std::abs(px[1] - channel(c.g)) <= tolerance &&
           std::abs(px[2] - channel(c.b)) <= tolerance;
}

TEST(ApplicationScreenshot, DrawsSkyFloorBoxAndPanelTextWhereTheCameraSays) {
    Runtime runtime;
    // Camera at height 3 looking level along +z: the horizon is the middle row, the sky above,
    // the floor below; the box sits on the view axis 8 units ahead.
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.FieldOfView = 60.0f;
    camera.ClearColor = Sky;

    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetLocalScale({400.0f, 1.0f, 400.0f});
    auto& floorRenderer = floor.AddComponent<MeshRenderer>("plane", Floor);
    floorRenderer.SharedMaterial.Unlit = true;

    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0.0f, 3.0f, 8.0f});
    box.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& boxRenderer = box.AddComponent<MeshRenderer>("box", Box);
    boxRenderer.SharedMaterial.Unlit = true;

    UiDrawList ui;
    ui.Add(UiQuad{.min = {20, 20}, .max = {420, 120}, .color = Panel, .sprite = "rounded"});
    ui.Add(UiText{.min = {30, 30}, .max = {410, 110}, .text = "Score 1234 Привет 你好", .fontSize = 32, .color = Color::White()});
    // Straight over the sky, readable by its dark outline.
    ui.Add(UiText{.min = {20, 128}, .max = {250, 172}, .text = "LEVEL 1-1", .fontSize = 30, .color = Color::White(),
                  .outlineWidth = 3.0f, .outlineColor = Color::Black()});
    RenderWorld::Of(runtime).SetScreenUiSource([&] { return &ui; });

    const std::string path = (std::filesystem::temp_directory_path() / ("strandfire_visual_test_" + std::to_string(getpid()) + ".png")).string();
    std::filesystem::remove(path);
    ApplicationOptions options;
    options.Width = 640;
    options.Height = 360;
    options.VSync = false;
    options.MaxFrames = 3;
    options.ScreenshotPath = path;
    Application app(runtime, options);
    RunResult result;
    {
#if defined(__SANITIZE_ADDRESS__)
        // D-Bus (started by SDL's video) and Mesa's GL driver, which is unloaded at exit, keep
        // allocations for the life of the process; they are not ours to free.
        __lsan::ScopedDisabler thirdPartyAllocations;
#endif
        result = app.Run();
    }
    if (result != RunResult::Finished) GTEST_SKIP() << "no display and no offscreen GL here";
    ASSERT_TRUE(std::filesystem::exists(path));

    const Image image = LoadPng(path);
    std::filesystem::remove(path);
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 360);
    EXPECT_EQ(app.Stats().Frames, 3);
    EXPECT_TRUE(Near(image.At(600, 10), Sky)) << "top right should be sky";
    EXPECT_TRUE(Near(image.At(320, 350), Floor)) << "bottom centre should be floor";
    EXPECT_TRUE(Near(image.At(320, 180), Box)) << "centre should be the box";
    EXPECT_TRUE(Near(image.At(100, 115), Panel)) << "panel corner region";
    // The text region holds enough bright pixels: glyphs were drawn, not an empty panel.
    int bright = 0;
    for (int y = 30; y < 110; ++y) {
        for (int x = 30; x < 410; ++x) {
            const unsigned char* px = image.At(x, y);
            if (px[0] > 200 && px[1] > 200 && px[2] > 200) ++bright;
        }
    }
    EXPECT_GT(bright, 300);
    int dark = 0;
    int white = 0;
    for (int y = 128; y < 172; ++y) {
        for (int x = 20; x < 250; ++x) {
            const unsigned char* px = image.At(x, y);
            if (px[0] < 40 && px[1] < 40 && px[2] < 40) ++dark;
            if (px[0] > 220 && px[1] > 220 && px[2] > 220) ++white;
        }
    }
    EXPECT_GT(white, 150) << "the outlined text's glyphs";
    EXPECT_GT(dark, 300) << "the outline around them";
    // Behaviours heard the pause before the run ended.
    EXPECT_TRUE(runtime.IsApplicationPaused());
}

// F12 in a window: the frame goes into the screenshot folder (the data folder in the game) under a
// time-stamped name, and the log says where.
class KeyAtFrame final : public FrameSystem {
public:
    int frame = 0;
    void OnAfterUpdate(float) override {
        if (++frame != 2) return;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_F12;
        e.key.keysym.sym = SDLK_F12;
        SDL_PushEvent(&e);
    }
};

TEST(ApplicationScreenshot, F12WritesATimeStampedShotIntoTheScreenshotFolderAndLogsIt) {
    Runtime runtime;
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>().ClearColor = Sky;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("strandfire_f12_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ApplicationOptions options;
    options.Width = 320;
    options.Height = 200;
    options.VSync = false;
    options.MaxFrames = 6;
    options.ScreenshotFolder = folder;
    options.OffscreenFallbackForScreenshots = false;
    Application app(runtime, options);
    KeyAtFrame key;
    runtime.AddSystem(key, 0);
    LogCapture log;
    RunResult result;
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler thirdPartyAllocations;
#endif
        result = app.Run();
    }
    runtime.RemoveSystem(key);
    if (result != RunResult::Finished) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no display here";
    }
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(std::regex_match(shots[0].filename().string(), std::regex(R"(screenshot-\d{8}-\d{6}-\d{3}\.png)")))
        << shots[0].filename();
    const Image image = LoadPng(shots[0].string());
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    EXPECT_TRUE(Near(image.At(160, 100), Sky));
    EXPECT_TRUE(log.Contains("[Render]: screenshot saved to " + shots[0].string()));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Engine
