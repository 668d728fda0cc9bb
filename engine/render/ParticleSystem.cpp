/*
 * Burst descriptions are parsed from JSON into a library that hands out integer ids, and playing
 * one writes its particles into a fixed pool that Simulate steps forward. Loading runs from folder
 * to file to text, and each accepted entry ends in Add. The pool works as a ring: Play writes at a
 * shared cursor and moves it on, and a slot whose Life is 0 counts as free. Play, Simulate and
 * Clear all maintain the alive count, which lets Simulate return at once when nothing flies.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderWorld.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

using Json = nlohmann::json;

// Reads an optional range. A missing key succeeds and leaves the default in `out`, a single number
// sets both ends, and a reversed pair is swapped, so [5, 2] becomes (2, 5). `error` is written
// only on failure.
bool ReadRange(const Json& burst, const char* key, Vector2& out, std::string& error) {
    if (!burst.contains(key)) return true;
    const Json& v = burst[key];
    if (v.is_number()) {
        out = Vector2(v.get<float>());
        return true;
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>()};
        if (out.x > out.y) std::swap(out.x, out.y);
        return true;
    }
    error = fmt::format("'{}' must be a number or [min, max]", key);
    return false;
}

// Stops at the first bad field, so after a failure `d` is only partly filled and must be dropped.
// Absent keys keep the defaults of ParticleBurstDesc; only the name is required.
bool ReadBurst(const Json& j, ParticleBurstDesc& d, std::string& error) {
    if (!j.is_object()) {
        error = "a burst must be an object";
        return false;
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        error = "'name' must be a non-empty text";
        return false;
    }
    d.Name = j["name"].get<std::string>();
    if (j.contains("colors")) {
        if (!j["colors"].is_array() || j["colors"].empty()) {
            error = "'colors' must be a non-empty list of \"#RRGGBB[AA]\" texts";
            return false;
        }
        // The description starts with white in its list; without the clear, white would be mixed
        // into the burst's own colours.
        d.Colors.clear();
        for (const Json& c : j["colors"]) {
            if (!c.is_string()) {
                error = "'colors' entries must be \"#RRGGBB[AA]\" texts";
                return false;
            }
            d.Colors.push_back(Color::FromHex(c.get<std::string>().c_str()));
        }
    }
    if (j.contains("count")) {
        if (!j["count"].is_number_integer() || j["count"].get<int>() < 0) {
            error = "'count' must be a whole number >= 0";
            return false;
        }
        d.Count = j["count"].get<int>();
    }
    if (!ReadRange(j, "speed", d.Speed, error) || !ReadRange(j, "size", d.Size, error) || !ReadRange(j, "life", d.Life, error)) return false;
    for (const auto& [key, target] : {std::pair{"gravity", &d.Gravity}, std::pair{"drag", &d.Drag}, std::pair{"coneAngle", &d.ConeAngle}}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_number()) {
            error = fmt::format("'{}' must be a number", key);
            return false;
        }
        *target = j[key].get<float>();
    }
    if (j.contains("shape")) {
        // A shape that is not text matches none of the names below and so ends in the same error
        // as an unknown one.
        const std::string shape = j["shape"].is_string() ? j["shape"].get<std::string>() : "";
        if (shape == "sphere") d.Shape = ParticleShape::Sphere;
        else if (shape == "hemisphere") d.Shape = ParticleShape::Hemisphere;
        else if (shape == "cone") d.Shape = ParticleShape::Cone;
        else if (shape == "ring") d.Shape = ParticleShape::Ring;
        else {
            error = "'shape' must be one of \"sphere\", \"hemisphere\", \"cone\", \"ring\"";
            return false;
        }
    }
    // ReadRange leaves the smaller end in x, so this one test covers both. A Life of 0 marks a
    // free pool slot, so a particle born with it would never move or be drawn.
    if (d.Life.x <= 0.0f) {
        error = "'life' must be above 0";
        return false;
    }
    return true;
}

}  // namespace

bool ParticleLibrary::LoadJson(std::string_view jsonText, std::string_view sourceName) {
    // With exceptions turned off, a syntax error comes back as a discarded value instead of a
    // throw.
    const Json root = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (root.is_discarded()) {
        Log::ErrorF("[Particles]: {}: not valid JSON", sourceName);
        return false;
    }
    if (!root.is_object() || !root.contains("bursts") || !root["bursts"].is_array()) {
        Log::ErrorF("[Particles]: {}: expected an object with a \"bursts\" list", sourceName);
        return false;
    }
    bool ok = true;
    const Json& list = root["bursts"];
    for (size_t i = 0; i < list.size(); ++i) {
        ParticleBurstDesc desc;
        std::string error;
        if (!ReadBurst(list[i], desc, error)) {
            // The name is read before the other fields, so a burst that fails later can be named
            // here; otherwise the index alone has to identify it.
            Log::ErrorF("[Particles]: {}: bursts[{}]{}: {}", sourceName, i, desc.Name.empty() ? "" : " (" + desc.Name + ")", error);
            ok = false;
            continue;
        }
        Add(std::move(desc));
    }
    return ok;
}

bool ParticleLibrary::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::ErrorF("[Particles]: cannot read '{}'", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadJson(text.str(), path);
}

bool ParticleLibrary::LoadDirectory(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::ErrorF("[Particles]: '{}' is not a folder", folder);
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());  // later files override earlier ones, in a stable order
    bool ok = true;
    // LoadFile stands first so that it runs even after an earlier file failed; with the operands
    // swapped, && would skip the remaining files.
    for (const auto& f : files) ok = LoadFile(f.string()) && ok;
    return ok;
}

// An id is an index into `bursts`, and entries are never removed. Replacing a burst reuses its
// slot, so ids resolved before a reload stay valid and give the new data.
void ParticleLibrary::Add(ParticleBurstDesc desc) {
    if (auto it = byName.find(desc.Name); it != byName.end()) {
        bursts[static_cast<size_t>(it->second)] = std::move(desc);
        return;
    }
    // The map copies the name here, before the description is moved away below.
    byName.emplace(desc.Name, static_cast<int>(bursts.size()));
    bursts.push_back(std::move(desc));
}

int ParticleLibrary::IdOf(std::string_view name) const {
    const auto it = byName.find(std::string(name));
    return it == byName.end() ? -1 : it->second;
}

const ParticleBurstDesc* ParticleLibrary::Find(std::string_view name) const { return Get(IdOf(name)); }

// The pointer leads into the vector, so adding a new name can invalidate it. Keep the id across
// loads, not the pointer.
const ParticleBurstDesc* ParticleLibrary::Get(int id) const {
    return id >= 0 && id < Count() ? &bursts[static_cast<size_t>(id)] : nullptr;
}

// At least one slot, because the cursor is wrapped with a modulo by the capacity.
ParticleSystem::ParticleSystem(int capacity) : pool(static_cast<size_t>(std::max(capacity, 1))) {}

int ParticleSystem::Play(std::string_view name, Vector3 position, float scale, Quaternion rotation) {
    const int id = library.IdOf(name);
    if (id < 0) {
        if (std::find(reportedUnknown.begin(), reportedUnknown.end(), name) == reportedUnknown.end()) {
            reportedUnknown.emplace_back(name);
            Log::ErrorF("[Particles]: no particle burst named '{}'", name);
        }
        return 0;
    }
    return Play(id, position, scale, rotation);
}

int ParticleSystem::Play(int burstId, Vector3 position, float scale, Quaternion rotation) {
    const ParticleBurstDesc* d = library.Get(burstId);
    if (d == nullptr) return 0;
    // Bursts added since the last resize have no counter yet; the existing counts are kept and new
    // ones start at 0.
    if (burstId >= static_cast<int>(playCounts.size())) playCounts.resize(static_cast<size_t>(library.Count()), 0);
    ++playCounts[static_cast<size_t>(burstId)];
    // A burst larger than the pool would overwrite its own first particles.
    const int count = std::min(d->Count, Capacity());
    // The cosine is the lowest height a cone direction may have on the unit sphere: 0 degrees
    // gives 1 (straight up), 90 gives 0 (a hemisphere), 180 gives -1 (the full sphere).
    const float coneCos = std::cos(Math::Clamp(d->ConeAngle, 0.0f, 180.0f) * Math::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        Vector3 dir{0.0f, 1.0f, 0.0f};
        switch (d->Shape) {
            case ParticleShape::Sphere: dir = random.OnUnitSphere(); break;
            case ParticleShape::Hemisphere:
                dir = random.OnUnitSphere();
                dir.y = std::fabs(dir.y);
                break;
            case ParticleShape::Cone: {
                // Uniform over the spherical cap around up.
                const float y = random.Range(coneCos, 1.0f);
                const float a = random.Range(0.0f, 2.0f * Math::Pi);
                // Radius of the circle at height y: y = 0.9 gives sqrt(1 - 0.81), about 0.44. The
                // max keeps rounding from putting a negative number under the root.
                const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
                dir = {std::cos(a) * r, y, std::sin(a) * r};
                break;
            }
            case ParticleShape::Ring: {
                const float a = random.Range(0.0f, 2.0f * Math::Pi);
                dir = {std::cos(a), 0.0f, std::sin(a)};
                break;
            }
        }
        Particle& p = pool[static_cast<size_t>(cursor)];
        // The slot is taken whether or not it is free. Only a free one raises the count, so this
        // test has to come before Life is overwritten.
        if (p.Life <= 0.0f) ++alive;
        cursor = (cursor + 1) % Capacity();
        p.Position = position;
        // Speed, size and gravity take the scale but life and drag do not, so a burst at scale 2
        // has the same timing and spreads twice as far.
        p.Velocity = rotation * dir * (random.Range(d->Speed.x, d->Speed.y) * scale);
        p.Tint = d->Colors.empty() ? Color::White() : d->Colors[static_cast<size_t>(random.Range(0, static_cast<int>(d->Colors.size())))];
        p.Size = random.Range(d->Size.x, d->Size.y) * scale;
        p.Age = 0.0f;
        p.Life = random.Range(d->Life.x, d->Life.y);
        p.Gravity = d->Gravity * scale;
        p.Drag = d->Drag;
    }
    return count;
}

int ParticleSystem::PlayCount(int burstId) const {
    return burstId >= 0 && burstId < static_cast<int>(playCounts.size()) ? playCounts[static_cast<size_t>(burstId)] : 0;
}

// A paused frame (zero time step) changes nothing. Expired particles are freed before they move,
// and the survivors are counted afresh in the same pass.
void ParticleSystem::Simulate(float dtSeconds) {
    if (alive == 0 || dtSeconds <= 0.0f) return;
    int stillAlive = 0;
    for (Particle& p : pool) {
        if (p.Life <= 0.0f) continue;
        p.Age += dtSeconds;
        if (p.Age >= p.Life) {
            p.Life = 0.0f;
            continue;
        }
        p.Velocity.y -= p.Gravity * dtSeconds;
        // The factor stops at 0: drag 3 over a 0.5 s step would give -0.5 and send the particle
        // backwards. Gravity was added just before, so drag slows the fall as well.
        if (p.Drag > 0.0f) p.Velocity *= std::max(0.0f, 1.0f - p.Drag * dtSeconds);
        p.Position += p.Velocity * dtSeconds;
        ++stillAlive;
    }
    alive = stillAlive;
}

void ParticleSystem::Clear() {
    for (Particle& p : pool) p.Life = 0.0f;
    alive = 0;
}

int Particles::Play(std::string_view name, Vector3 position, float scale, Quaternion rotation) {
    return System().Play(name, position, scale, rotation);
}

// Goes through RenderWorld::Of, so the first use in a runtime also creates its render world.
ParticleSystem& Particles::System() { return RenderWorld::Of(Runtime::Current()).Particles(); }

}  // namespace Engine
