#pragma once
// Named particle bursts described in data and simulated on the CPU. A burst spawns `Count`
// particles at once at a point; each flies out with a random speed, falls with gravity, fades
// and shrinks over its life. Particles live in one fixed pool: when it is full, new bursts
// replace the oldest particles instead of growing it.
//
// Data (one JSON file, or every *.json of a folder), each burst an entry of "bursts":
//   {"name": "Gun Upgrade", "colors": ["#FFD040", "#FFFFFF"], "count": 24,
//    "speed": [2, 5], "size": [0.1, 0.25], "life": [0.3, 0.6], "gravity": 4,
//    "shape": "sphere" | "hemisphere" | "cone" | "ring", "coneAngle": 30, "drag": 0}
// Speeds, sizes and gravity are multiplied by the scale a burst is played with.
#include "engine/core/Random.h"
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

enum class ParticleShape { Sphere, Hemisphere, Cone, Ring };

struct ParticleBurstDesc {
    std::string Name;
    std::vector<Color> Colors{Color::White()};  // each particle takes one at random
    int Count = 10;
    Vector2 Speed{1.0f, 3.0f};  // min, max, world units per second
    Vector2 Size{0.1f, 0.2f};   // min, max, world units
    Vector2 Life{0.3f, 0.6f};   // min, max, seconds
    float Gravity = 0.0f;       // world units per second squared, downwards
    float Drag = 0.0f;          // fraction of speed lost per second
    ParticleShape Shape = ParticleShape::Sphere;
    float ConeAngle = 30.0f;    // degrees, half angle about the burst's up (Cone)
};

struct Particle {
    Vector3 Position;
    Vector3 Velocity;
    Color Tint;
    float Size = 0.0f;
    float Age = 0.0f;
    float Life = 0.0f;  // 0: free slot
    float Gravity = 0.0f;
    float Drag = 0.0f;
};

class ParticleLibrary final {
public:
    // Adds (or replaces by name) the bursts in the JSON text. Errors name `sourceName`, the
    // burst and the field; a bad burst is skipped, the others load. False if any error.
    bool LoadJson(std::string_view jsonText, std::string_view sourceName);
    bool LoadFile(const std::string& path);
    // Every *.json file in the folder.
    bool LoadDirectory(const std::string& folder);
    void Add(ParticleBurstDesc desc);

    // -1 when unknown. Resolve once, play by id in hot paths.
    [[nodiscard]] int IdOf(std::string_view name) const;
    [[nodiscard]] const ParticleBurstDesc* Find(std::string_view name) const;
    [[nodiscard]] const ParticleBurstDesc* Get(int id) const;
    [[nodiscard]] int Count() const { return static_cast<int>(bursts.size()); }

private:
    std::vector<ParticleBurstDesc> bursts;
    std::unordered_map<std::string, int> byName;
};

class ParticleSystem final {
public:
    static constexpr int DefaultCapacity = 4096;
    explicit ParticleSystem(int capacity = DefaultCapacity);

    [[nodiscard]] ParticleLibrary& Library() { return library; }
    [[nodiscard]] const ParticleLibrary& Library() const { return library; }

    // Spawns the named burst. `rotation` turns the burst's up (cone and hemisphere point along
    // it). An unknown name logs once and plays nothing. Returns the number of particles spawned.
    int Play(std::string_view name, Vector3 position, float scale = 1.0f, Quaternion rotation = Math::Identity());
    int Play(int burstId, Vector3 position, float scale = 1.0f, Quaternion rotation = Math::Identity());

    void Simulate(float dtSeconds);
    void Clear();

    [[nodiscard]] int AliveCount() const { return alive; }
    // How many times the burst was played since the system was made (0 for an unknown id).
    [[nodiscard]] int PlayCount(int burstId) const;
    [[nodiscard]] int Capacity() const { return static_cast<int>(pool.size()); }
    // The whole pool; slots with Life == 0 are free.
    [[nodiscard]] const std::vector<Particle>& Pool() const { return pool; }

private:
    ParticleLibrary library;
    std::vector<Particle> pool;
    Random random{0x9E3779B97F4A7C15ull};  // its own stream: effects never shift the game's random numbers
    int cursor = 0;
    int alive = 0;
    std::vector<int> playCounts;  // by burst id; grows to the library's size
    std::vector<std::string> reportedUnknown;
};

// The current runtime's particles (its render world's system).
class Particles final {
public:
    static int Play(std::string_view name, Vector3 position, float scale = 1.0f, Quaternion rotation = Math::Identity());
    [[nodiscard]] static ParticleSystem& System();
};

}  // namespace Engine
