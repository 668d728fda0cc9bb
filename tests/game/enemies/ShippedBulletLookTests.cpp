// The shipped shots read at a glance: every enemy shot is a crimson-to-magenta orb in a dark rim,
// every player shot a gold, orange, cyan or violet tracer or pellet without one, so no colour of
// the one kind comes near a colour of the other.
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/character/PlayerBulletBehavior.h"
#include "game/enemies/EnemyBulletBehavior.h"
#include "game/startup/GameContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Kelvarin::Strandfire {
namespace {

// Hue in degrees (0..360) of a saturated colour; the shots are all strongly coloured.
float Hue(Engine::Color c) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    const float d = hi - lo;
    if (d <= 1e-4f) return 0.0f;
    float h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0f) : hi == c.g ? (c.b - c.r) / d + 2.0f : (c.r - c.g) / d + 4.0f;
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

float HueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

struct Shot {
    std::string name;
    std::vector<Engine::Color> colours;  // the glowing look and the trail
    bool rimmed = false;                 // carries a flat ring around it
};

Shot Look(const std::string& name, Engine::GameObject& object) {
    Shot shot{name, {}, false};
    for (const Engine::MeshRenderer* r : object.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        if (r->GetMesh() && r->GetMesh()->Name() == "ring") {
            shot.rimmed = true;
            continue;  // the rim is dark on purpose; the orb carries the colour
        }
        shot.colours.push_back(r->SharedMaterial.BaseColor);
    }
    for (const Engine::TrailRenderer* t : object.GetComponentsInChildren<Engine::TrailRenderer>(true)) shot.colours.push_back(t->StartColor);
    return shot;
}

TEST(ShippedBulletLook, EnemyShotsAndPlayerShotsDifferInColourAndShape) {
    Engine::Runtime runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    const GameContentReport report = LoadGameContent(content);
    ASSERT_TRUE(report.Ok()) << report.errors.front();
    std::vector<Shot> player;
    std::vector<Shot> enemy;
    for (const std::string& name : content.Templates().Names()) {
        Engine::GameObject* object = content.Templates().Instantiate(name);
        if (object == nullptr) continue;
        if (object->GetComponent<PlayerBulletBehavior>() != nullptr) player.push_back(Look(name, *object));
        if (object->GetComponent<EnemyBulletBehavior>() != nullptr) enemy.push_back(Look(name, *object));
        runtime.Destroy(*object);
    }
    ASSERT_GE(player.size(), 8u);
    ASSERT_GE(enemy.size(), 4u);

    for (const Shot& e : enemy) {
        EXPECT_TRUE(e.rimmed) << e.name << " has no rim";
        EXPECT_FALSE(e.colours.empty()) << e.name;
    }
    for (const Shot& p : player) EXPECT_FALSE(p.rimmed) << p.name << " looks like an enemy shot";
    constexpr float MinHueDistance = 25.0f;
    for (const Shot& p : player) {
        for (const Shot& e : enemy) {
            for (const Engine::Color& pc : p.colours) {
                for (const Engine::Color& ec : e.colours) {
                    EXPECT_GE(HueDistance(Hue(pc), Hue(ec)), MinHueDistance)
                        << p.name << " (hue " << Hue(pc) << ") against " << e.name << " (hue " << Hue(ec) << ")";
                }
            }
        }
    }
}

}  // namespace
}  // namespace Kelvarin::Strandfire
