// The drawing settings file: what it says reaches the render world, a bad value is reported at
// its path, and a missing file draws with the defaults.
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderWorld.h"
#include "game/core/GraphicsSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Kelvarin {
namespace {

TEST(GraphicsSettingsFile, ReadsWhatItSaysAndTheShippedFileReadsToo) {
    // Antialiasing 0 and shadows off both differ from the defaults checked below (4 and on), so a
    // parser that ignored the text would fail here.
    const auto read = Engine::JsonFile::ParseAs<GraphicsSettings>(R"({"antialiasing": 0, "shadows": false, "shadowStrength": 0.6})",
                                                                   "Graphics.json");
    ASSERT_TRUE(read.Ok()) << read.FirstError().Message();
    EXPECT_EQ(read.Value().antialiasing, 0);
    EXPECT_FALSE(read.Value().shadows);
    EXPECT_FLOAT_EQ(read.Value().shadowStrength, 0.6f);

    // An empty object is valid: a key that is left out keeps its default.
    const auto defaults = Engine::JsonFile::ParseAs<GraphicsSettings>("{}", "Graphics.json");
    ASSERT_TRUE(defaults.Ok());
    EXPECT_EQ(defaults.Value().antialiasing, 4);
    EXPECT_TRUE(defaults.Value().shadows);

    // The capture has to exist before Load runs. Load returns plain settings with no error result,
    // so the log is where a problem would show.
    Engine::LogCapture log;
    const Engine::ContentLibrary content(STRANDFIRE_DATA_DIR);
    const GraphicsSettings shipped = GraphicsSettings::Load(content);
    EXPECT_FALSE(log.ContainsSubstring("[Graphics]"));
    EXPECT_TRUE(shipped.shadows);
    EXPECT_GT(shipped.shadowStrength, 0.0f);
}

TEST(GraphicsSettingsFile, BadValuesAreReportedAtTheirPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // Each case breaks one rule: an unsupported sample count, a negative one, a strength above 1,
    // text in place of a boolean, and an unknown key. The last means a misspelt key is reported
    // instead of being silently ignored.
    const Case cases[] = {
        {R"({"antialiasing": 3})", "/antialiasing"},
        {R"({"antialiasing": -4})", "/antialiasing"},
        {R"({"shadowStrength": 1.5})", "/shadowStrength"},
        {R"({"shadows": "yes"})", "/shadows"},
        {R"({"msaa": 4})", "/msaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto result = Engine::JsonFile::ParseAs<GraphicsSettings>(c.json, "Graphics.json");
        ASSERT_FALSE(result.Ok());
        bool found = false;
        // Looks through all errors, so the expected path need not be the first one reported.
        for (const auto& error : result.Errors()) found = found || error.Path == c.path;
        EXPECT_TRUE(found) << result.FirstError().Message();
    }
}

TEST(GraphicsSettingsFile, AMissingFileLogsAndTheDefaultsReachTheRenderWorld) {
    // The folder exists but holds nothing, so it is the settings file that is missing and not the
    // content root.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "strandfire-graphics-empty";
    std::filesystem::create_directories(empty);
    Engine::LogCapture log;
    const GraphicsSettings settings = GraphicsSettings::Load(Engine::ContentLibrary(empty));
    EXPECT_TRUE(log.ContainsSubstring("[Graphics]"));
    EXPECT_EQ(settings.antialiasing, 4);

    Engine::Runtime runtime;
    Engine::RenderWorld& world = Engine::RenderWorld::Of(runtime);
    // Switches shadows off first. The later check that they are on then proves that the defaults
    // were written, not that the world happened to start that way.
    GraphicsSettings off;
    off.shadows = false;
    off.shadowStrength = 0.2f;
    off.ApplyTo(world);
    EXPECT_FALSE(world.Shadows.Enabled);
    EXPECT_FLOAT_EQ(world.Shadows.Strength, 0.2f);
    settings.ApplyTo(world);
    EXPECT_TRUE(world.Shadows.Enabled);
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace Kelvarin
