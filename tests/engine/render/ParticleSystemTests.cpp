/*
 * Tests particle bursts from their JSON description to the death of the last particle. A
 * ParticleLibrary parses the descriptions and finds them by name or id; a ParticleSystem has such
 * a library, spawns its bursts into a pool of fixed size and ages them with Simulate. A burst must
 * be in the library before it can be played. The last test takes the same path through the current
 * Runtime, whose Frame advances the simulation.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Hit leaves out colors, size and gravity, so it also shows that a burst loads without them.
constexpr const char* Bursts = R"({"bursts": [
  {"name": "Gun Upgrade", "colors": ["#FFD040", "#FFFFFF"], "count": 24, "speed": [2, 5],
   "size": [0.1, 0.25], "life": [0.3, 0.6], "gravity": 4, "shape": "cone", "coneAngle": 20},
  {"name": "Hit", "count": 8, "speed": 3, "life": 0.5, "shape": "ring"}
]})";

TEST(ParticleLibrary, LoadsBurstsAndNamesTheFaultyField) {
    ParticleLibrary library;
    ASSERT_TRUE(library.LoadJson(Bursts, "Particles.json"));
    ASSERT_EQ(library.Count(), 2);
    const ParticleBurstDesc* gun = library.Find("Gun Upgrade");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->Count, 24);
    EXPECT_EQ(gun->Colors.size(), 2u);
    EXPECT_EQ(gun->Speed, Vector2(2, 5));
    EXPECT_EQ(gun->Shape, ParticleShape::Cone);
    EXPECT_EQ(library.Find("Hit")->Speed, Vector2(3, 3)) << "a single number is a fixed value";

    struct Case {
        const char* json;
        const char* error;
    };
    // A message gives the burst's index and, where its name could be read, the name in brackets;
    // the nameless burst has the index alone.
    const Case bad[] = {
        {R"({"bursts": [{"name": "A", "count": -1}]})", "[Particles]: bad.json: bursts[0] (A): 'count' must be a whole number >= 0"},
        {R"({"bursts": [{"name": "B", "shape": "cube"}]})", "[Particles]: bad.json: bursts[0] (B): 'shape' must be one of \"sphere\", \"hemisphere\", \"cone\", \"ring\""},
        {R"({"bursts": [{"count": 3}]})", "[Particles]: bad.json: bursts[0]: 'name' must be a non-empty text"},
        {R"({"bursts": [{"name": "C", "speed": [1, 2, 3]}]})", "[Particles]: bad.json: bursts[0] (C): 'speed' must be a number or [min, max]"},
        {R"({"list": []})", "[Particles]: bad.json: expected an object with a \"bursts\" list"},
        {R"({"bursts": [)", "[Particles]: bad.json: not valid JSON"},
    };
    for (const Case& c : bad) {
        LogCapture log;
        ParticleLibrary l;
        EXPECT_FALSE(l.LoadJson(c.json, "bad.json"));
        EXPECT_TRUE(log.Contains(c.error)) << c.json;
    }
    // A bad burst does not stop the good ones beside it.
    ParticleLibrary mixed;
    // False means that some burst was rejected, not that nothing was loaded: Good stays in the
    // library.
    EXPECT_FALSE(mixed.LoadJson(R"({"bursts": [{"name": "Bad", "life": 0}, {"name": "Good"}]})", "mixed.json"));
    EXPECT_EQ(mixed.Count(), 1);
    EXPECT_NE(mixed.Find("Good"), nullptr);
}

TEST(ParticleSystem, BurstSpawnsFliesFallsAndDies) {
    ParticleSystem system(256);
    ASSERT_TRUE(system.Library().LoadJson(Bursts, "Particles.json"));
    // Scale 2 turns the speed range [2, 5] into 4 to 10, the bounds checked below.
    EXPECT_EQ(system.Play("Gun Upgrade", {0, 1, 0}, 2.0f), 24);
    EXPECT_EQ(system.AliveCount(), 24);
    for (const Particle& p : system.Pool()) {
        // The pool also holds dead slots, marked by a Life of zero or less, and these must not be
        // measured.
        if (p.Life <= 0.0f) continue;
        const float speed = glm::length(p.Velocity);
        EXPECT_GE(speed, 4.0f - 1e-3f) << "speeds scale with the burst";
        EXPECT_LE(speed, 10.0f + 1e-3f);
        // Cone of 20 degrees about up.
        EXPECT_GT(p.Velocity.y / speed, std::cos(20.0f * Math::Deg2Rad) - 1e-3f);
    }
    system.Simulate(0.2f);
    EXPECT_EQ(system.AliveCount(), 24) << "nothing lives shorter than 0.3 s";
    // 0.2 + 0.5 = 0.7 s, past the longest life of 0.6 s.
    system.Simulate(0.5f);
    EXPECT_EQ(system.AliveCount(), 0);

    // Ring bursts stay flat.
    system.Play("Hit", {0, 0, 0});
    for (const Particle& p : system.Pool()) {
        if (p.Life > 0.0f) {
            EXPECT_NEAR(p.Velocity.y, 0.0f, 1e-5f);
        }
    }
}

TEST(ParticleSystem, FullPoolReplacesTheOldestAndUnknownNamesLogOnce) {
    ParticleSystem system(30);
    system.Library().LoadJson(Bursts, "Particles.json");
    system.Play("Gun Upgrade", {0, 0, 0});
    // 24 + 24 = 48 particles for 30 slots, so 18 of the first burst give way and 6 remain. Nothing
    // has been simulated yet, so x is still the spawn position.
    system.Play("Gun Upgrade", {5, 0, 0});
    EXPECT_EQ(system.AliveCount(), 30);
    int atSecond = 0;
    for (const Particle& p : system.Pool()) atSecond += p.Position.x == 5.0f ? 1 : 0;
    EXPECT_EQ(atSecond, 24) << "the newest burst is whole";
    LogCapture log;
    EXPECT_EQ(system.Play("Nope", {}), 0);
    EXPECT_EQ(system.Play("Nope", {}), 0);
    EXPECT_EQ(log.Count("[Particles]: no particle burst named 'Nope'"), 1);
    // Plays are counted per burst, whether by name or by id; an unknown one counts nowhere.
    const int upgrade = system.Library().IdOf("Gun Upgrade");
    system.Play(system.Library().IdOf("Hit"), {});
    EXPECT_EQ(system.PlayCount(upgrade), 2);
    EXPECT_EQ(system.PlayCount(system.Library().IdOf("Hit")), 1);
    EXPECT_EQ(system.PlayCount(-1), 0);
    EXPECT_EQ(system.PlayCount(system.Library().Count()), 0);
}

TEST(ParticleSystem, CurrentRuntimeParticlesSimulateInTheFrame) {
    Runtime runtime;
    ParticleBurstDesc d;
    d.Name = "Pop";
    d.Count = 5;
    d.Life = {0.1f, 0.1f};
    Particles::System().Library().Add(d);
    EXPECT_EQ(Particles::Play("Pop", {0, 0, 0}), 5);
    runtime.Frame(0.05f);
    EXPECT_EQ(Particles::System().AliveCount(), 5);
    // 0.05 + 0.06 = 0.11 s, just past the fixed life of 0.1 s.
    runtime.Frame(0.06f);
    EXPECT_EQ(Particles::System().AliveCount(), 0);
}

}  // namespace
}  // namespace Engine
