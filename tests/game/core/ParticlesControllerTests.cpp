/*
 * Checks that particle bursts can be played by name once a game has loaded its looks. A test
 * writes JSON files to a temporary folder and points a controller at it; Initialise then fills the
 * runtime's particle library and publishes the controller as the shared instance. A NamedParticle
 * turns its name into an id in that library and plays it. Ids depend on what each game loaded, so
 * a handle that outlives a runtime has to look its name up again. Since the instance is shared, it
 * is reset between games and after each test.
 */
#include "game/core/ParticlesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "game/core/NamedParticle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Kelvarin;

namespace {

// A folder of particle looks, removed with the test.
struct LooksFolder {
    std::filesystem::path path;
    // Process id, test name and tag together keep parallel runs, and two folders within one test,
    // apart. The test name comes from the running test, so a folder can only be made inside one.
    explicit LooksFolder(const std::string& tag = "looks")
        : path(std::filesystem::temp_directory_path() /
               ("strandfire-particles-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + tag)) {
        // Leftover files would be loaded along with the new ones and change the burst counts and
        // ids.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~LooksFolder() { std::filesystem::remove_all(path); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // controller reads it.
    void Write(const std::string& file, const std::string& json) const { std::ofstream(path / file) << json; }
};

// The order matters: Smoke comes second and so gets id 1, which the test with two games relies on.
constexpr const char* Sparks = R"({"bursts": [{"name": "Spark", "count": 6, "life": [0.5, 0.5]},
                                              {"name": "Smoke", "count": 4, "life": [0.5, 0.5]}]})";

struct ParticleGame : ::testing::Test {
    ~ParticleGame() override { ParticlesController::Reset(); }
    // Leaves Initialise to the caller, so a test can look at the state before loading. The folder
    // must be set by then.
    static ParticlesController& MakeController(Engine::Runtime& runtime, const std::string& folder) {
        auto& controller = runtime.CreateObject("GameController").AddComponent<ParticlesController>();
        controller.particlesFolder = folder;
        return controller;
    }
    static Engine::ParticleSystem& Particles(Engine::Runtime& runtime) { return Engine::RenderWorld::Of(runtime).Particles(); }
};

TEST_F(ParticleGame, InitialiseLoadsTheLooksAndANamedBurstPlaysFromThen) {
    LooksFolder looks;
    looks.Write("Sparks.json", Sparks);
    looks.Write("Heal.json", R"({"bursts": [{"name": "Heal", "count": 9, "gravity": -1, "shape": "cone"}]})");
    Engine::Runtime runtime;
    ParticlesController& controller = MakeController(runtime, looks.path.string());
    NamedParticle heal("Heal");

    Engine::LogCapture log;
    // Play returns the number of particles emitted, so 0 means that nothing was played.
    EXPECT_EQ(heal.Play(runtime, {0.0f, 0.0f, 0.0f}), 0) << "nothing is loaded before Initialise";
    EXPECT_EQ(ParticlesController::Instance(), nullptr);

    controller.Initialise();
    EXPECT_EQ(ParticlesController::Instance(), &controller);
    // Two bursts from Sparks.json and one from Heal.json: the library counts bursts, not files.
    EXPECT_EQ(Particles(runtime).Library().Count(), 3) << "every file of the folder";
    // The failed lookup above must not stick to the handle, or this would still return 0.
    EXPECT_EQ(heal.Play(runtime, {1.0f, 0.0f, 0.0f}), 9) << "the name is resolved again once the looks are in";
    EXPECT_EQ(heal.Play(runtime, {2.0f, 0.0f, 0.0f}), 9);
    const int id = ParticlesController::GetHash(runtime, "Heal");
    EXPECT_EQ(Particles(runtime).PlayCount(id), 2);
    EXPECT_EQ(ParticlesController::GetHash(runtime, "Nope"), -1);
    EXPECT_EQ(log.Count("[Particles]: no particle burst named 'Heal'"), 1) << "only the play before the load";
}

TEST_F(ParticleGame, AnIdResolvedInOneGameIsResolvedAgainInTheNext) {
    LooksFolder first("first");
    first.Write("Sparks.json", Sparks);
    LooksFolder second("second");
    second.Write("Smoke.json", R"({"bursts": [{"name": "Smoke", "count": 4}]})");
    // A class-wide handle, as the enemies keep theirs: it outlives a game.
    static NamedParticle smoke("Smoke");
    {
        // The inner block ends the first game, runtime included, before the second one starts;
        // only the static handle carries over.
        Engine::Runtime runtime;
        MakeController(runtime, first.path.string()).Initialise();
        EXPECT_EQ(smoke.Play(runtime, {}), 4);
        EXPECT_EQ(ParticlesController::GetHash(runtime, "Smoke"), 1);
    }
    ParticlesController::Reset();
    Engine::Runtime runtime;
    MakeController(runtime, second.path.string()).Initialise();
    // Confirms that the ids really differ, 1 before and 0 now. Otherwise a handle that kept its
    // old id would pass unnoticed.
    ASSERT_EQ(ParticlesController::GetHash(runtime, "Smoke"), 0) << "another id in this game's looks";
    EXPECT_EQ(smoke.Play(runtime, {}), 4);
    EXPECT_EQ(Particles(runtime).PlayCount(0), 1);
}

TEST_F(ParticleGame, AMissingFolderIsReportedAndTheGameGoesOn) {
    Engine::Runtime runtime;
    ParticlesController& controller = MakeController(runtime, "/nonexistent/strandfire/Particles");
    Engine::LogCapture log;
    controller.Initialise();
    EXPECT_EQ(log.Count("[Particles Controller]: the particle looks folder /nonexistent/strandfire/Particles does not exist"), 1);
    // A failed load still publishes the controller, so later plays simply emit nothing.
    EXPECT_EQ(ParticlesController::Instance(), &controller);
    EXPECT_EQ(NamedParticle("Spark").Play(runtime, {}), 0);
}

}  // namespace
