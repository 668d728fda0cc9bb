// The flying-coins effect: a registered cloud pops up, flies into its target element by element
// and completes once; an unknown cloud completes at once; a cloud whose layer goes ends silently.
#include "game/core/FloatingCloud.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kelvarin {
namespace {

// A fixed step keeps the number of frames per simulated second the same on every machine.
constexpr float FrameSeconds = 1.0f / 60.0f;

// Gives each test a canvas layer to spawn in and a wallet element to fly to. The registered clouds
// are shared by the whole process, hence the Reset on both sides of a test. `runtime` is a member,
// so it is still alive while the destructor body runs.
class FloatingCloudTest : public ::testing::Test {
protected:
    FloatingCloudTest() {
        FloatingCloud::Reset();
        Engine::GameObject& root = Engine::GameObject::Create("Canvas");
        // Without screen-dependent scaling, canvas units can be compared directly with the radius
        // in the first test.
        root.AddComponent<Engine::Canvas>().SetScaleMode(Engine::CanvasScaleMode::ConstantPixelSize);
        Engine::RectTransform::Ensure(root);
        layer = &root.GetTransform();
        Engine::GameObject& wallet = Engine::GameObject::Create("Wallet", layer);
        target = &Engine::RectTransform::Ensure(wallet);
        target->SetSizeDelta(Engine::Vector2(60.0f));
        // Starts from an empty sound book, so the only recipes present are those a test adds
        // itself.
        Engine::AudioSystem::Get(runtime).SetRecipes(Engine::SoundBook{});
    }
    ~FloatingCloudTest() override { FloatingCloud::Reset(); }

    // Searches the whole runtime rather than `layer`, so elements left over from a destroyed
    // parent would be counted too.
    [[nodiscard]] int Elements(const std::string& cloud) const {
        int count = 0;
        for (const auto* image : runtime.FindObjectsOfType<Engine::Image>()) count += image->GetGameObject().Name() == cloud + "CloudElement";
        return count;
    }
    void RunSeconds(float seconds) {
        // Runs whole frames until the time is reached, so it may overshoot: 0.04 s takes three
        // frames, 0.05 s in all.
        for (float t = 0.0f; t < seconds; t += FrameSeconds) runtime.Frame(FrameSeconds);
    }

    Engine::Runtime runtime;
    Engine::Transform* layer = nullptr;
    Engine::RectTransform* target = nullptr;
};

TEST_F(FloatingCloudTest, ElementsPopUpThenLandOneAfterTheOtherInTheTargetAndTheCloudCompletesOnce) {
    FloatingCloud::CloudSettings coins;
    coins.radius = 150.0f;
    FloatingCloud::Register("Coin", coins);
    std::vector<int> landed;
    int completed = 0;
    // The callbacks hold references to `landed` and `completed`, so both must outlive the cloud.
    const int flying = FloatingCloud::Spawn("Coin", *layer, {400.0f, 300.0f}, *target, 5,
                                            [&](int index) { landed.push_back(index); }, [&] { ++completed; });
    EXPECT_EQ(flying, 5);
    EXPECT_EQ(Elements("Coin"), 5);

    RunSeconds(FloatingCloud::AppearSeconds);
    // Popped up around the start, none beyond the radius, none landed yet.
    for (const auto* image : runtime.FindObjectsOfType<Engine::Image>()) {
        if (image->GetGameObject().Name() != "CoinCloudElement") continue;
        const Engine::Vector3 at = image->GetTransform().Position();
        // Depth is dropped, leaving the distance in the canvas plane. The extra unit absorbs
        // rounding, so 151 is the limit here.
        EXPECT_LE(Engine::Math::Distance(Engine::Vector3(at.x, at.y, 0.0f), Engine::Vector3(400.0f, 300.0f, 0.0f)),
                  coins.radius + 1.0f);
    }
    EXPECT_TRUE(landed.empty());

    // The last one leaves 4 staggers after the first and flies for FlySeconds.
    RunSeconds(FloatingCloud::ElementStaggerSeconds * 4 + FloatingCloud::FlySeconds + 0.1f);
    // Comparing the whole list checks the order as well as that no index lands twice or is lost.
    EXPECT_EQ(landed, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Elements("Coin"), 0);
}

TEST_F(FloatingCloudTest, TheCountIsClampedAndTheCloudsSoundsPlayOnceUpAndOncePerLanding) {
    Engine::SoundBook book;
    book.sounds.push_back({.name = "appear"});
    book.sounds.push_back({.name = "collect"});
    Engine::AudioSystem& audio = Engine::AudioSystem::Get(runtime);
    audio.SetRecipes(book);
    FloatingCloud::CloudSettings coins;
    coins.appearAudioClip = "appear";
    coins.collectAudioClip = "collect";
    FloatingCloud::Register("Coin", coins);
    // The returned number is the clamped one: 500 comes down to MaxElements and 0 goes up to 1.
    // Empty callbacks are accepted.
    EXPECT_EQ(FloatingCloud::Spawn("Coin", *layer, {0.0f, 0.0f}, *target, 500, {}, {}), FloatingCloud::MaxElements);
    EXPECT_EQ(FloatingCloud::Spawn("Coin", *layer, {0.0f, 0.0f}, *target, 0, {}, {}), 1);
    RunSeconds(3.0f);
    // Two clouds were spawned, so the appear sound counts 2, while the collect sound follows the
    // landings: MaxElements from the first cloud and 1 from the second.
    EXPECT_EQ(audio.PlayCount("appear"), 2);
    EXPECT_EQ(audio.PlayCount("collect"), FloatingCloud::MaxElements + 1);
}

TEST_F(FloatingCloudTest, AnUnknownCloudIsLoggedAndCompletesAtOnceAndALostLayerEndsTheCloudSilently) {
    Engine::LogCapture log;
    int completed = 0;
    // No frame runs between this call and the next check, so the completion must happen inside
    // Spawn itself.
    EXPECT_EQ(FloatingCloud::Spawn("Gem", *layer, {0.0f, 0.0f}, *target, 3, {}, [&] { ++completed; }), 0);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log.ContainsSubstring("No cloud named Gem is registered"));

    FloatingCloud::Register("Coin", {});
    Engine::GameObject& page = Engine::GameObject::Create("Page", layer);
    Engine::RectTransform::Ensure(page);
    (void)FloatingCloud::Spawn("Coin", page.GetTransform(), {0.0f, 0.0f}, *target, 3, [&](int) { ++completed; },
                               [&] { ++completed; });
    // Stops just after the pop-up, so the elements exist but the cloud has not finished when its
    // layer is destroyed.
    RunSeconds(FloatingCloud::AppearSeconds + 0.05f);
    runtime.Destroy(page);
    RunSeconds(2.0f);
    // Both callbacks of the lost cloud raise the same counter, so a late landing or completion
    // would push it past the 1 left by the unknown cloud.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Elements("Coin"), 0);
}

}  // namespace
}  // namespace Kelvarin
