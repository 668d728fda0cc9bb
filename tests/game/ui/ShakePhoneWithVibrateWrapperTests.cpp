/*
 * Feeds scripted accelerometer readings to the shake detector, one per frame, and counts the
 * resulting vibrations and actions. The detector compares the vertical reading with that of the
 * frame before and fires when the rise exceeds its threshold. The fixture replaces both the sensor
 * and the vibration backend with lambdas that use its own fields, so a test needs only Feed and
 * the counters.
 */
#include "game/ui/ShakePhoneWithVibrateWrapper.h"

#include "engine/core/Log.h"
#include "game/core/Vibration.h"
#include "tests/game/ui/PageTestWorld.h"

#include <vector>

namespace {

using namespace PageTest;
using Kelvarin::ShakePhoneWithVibrateWrapper;
using Kelvarin::Vibration;

class ShakeTest : public PageWorld {
public:
    float accelerationY = 0.0f;
    int vibrations = 0;
    int shakes = 0;
    ShakePhoneWithVibrateWrapper& shake = ShakePhoneWithVibrateWrapper::Instance();

    ShakeTest() {
        Vibration::Reset();
        Vibration::SetBackend([this](int, float) { ++vibrations; });
        shake.SetAccelerationSource([this] { return Vector3(0.3f, accelerationY, -0.2f); });
    }
    // The backend lambda captures this fixture, so the reset happens in the destructor body, while
    // the counters still exist.
    ~ShakeTest() override { Vibration::Reset(); }

    // One frame per reading.
    void Feed(const std::vector<float>& readings) {
        for (float y : readings) {
            accelerationY = y;
            runtime.Frame(FrameSeconds);
        }
    }
};

TEST_F(ShakeTest, DistanceStartsAtThreeQuartersAndIsClampedIntoZeroToOne) {
    EXPECT_FLOAT_EQ(shake.Distance(), 0.75f);
    // Both ways of setting the threshold share the clamp: 2.0 is stored as 1.0 and -0.5 as 0.0.
    const std::pair<float, float> cases[] = {{2.0f, 1.0f}, {-0.5f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    for (auto [given, stored] : cases) {
        shake.SetDistance(given);
        EXPECT_FLOAT_EQ(shake.Distance(), stored) << given;
        shake.Init([] {}, given);
        EXPECT_FLOAT_EQ(shake.Distance(), stored) << given;
    }
}

TEST_F(ShakeTest, OnlyUpwardJumpsOverTheThresholdFireAndEveryOneOfThemDoes) {
    LogCapture log;
    shake.Init([this] { ++shakes; }, 0.5f);
    // +0.4 (no), +0.6 (yes), -1.0 (downward: no), +0.5 (equal: no), +0.51 (yes), +0.6 (yes, next frame)
    Feed({0.4f, 1.0f, 0.0f, 0.5f, 1.01f, 1.61f});
    EXPECT_EQ(shakes, 3);
    EXPECT_EQ(vibrations, 3);
    EXPECT_EQ(log.Count("Dis Shake Event"), 3);
    // The value kept is the last frame's rise, 1.61 - 1.01 = 0.6.
    EXPECT_NEAR(shake.CurrentShakeDistance(), 0.6f, 1e-5f);
}

TEST_F(ShakeTest, ShakeVibratesWithoutAnActionAndWhateverTheVibrationSetting) {
    LogCapture log;
    Vibration::SetEnabled(false);
    Feed({0.0f, 0.9f});  // default threshold 0.75
    EXPECT_EQ(vibrations, 1);
    EXPECT_EQ(log.Count("Dis Shake Event"), 0);
    // The ordinary buzz respects the switch.
    Vibration::Vibrate();
    EXPECT_EQ(vibrations, 1);
}

TEST_F(ShakeTest, WithoutAnAccelerometerNothingEverFires) {
    shake.SetAccelerationSource({});  // the device: no application here, zero acceleration
    // With a threshold of 0 the slightest rise would fire, but Feed now changes a field that no
    // source reads.
    shake.Init([this] { ++shakes; }, 0.0f);
    Feed({5.0f, 10.0f, 20.0f});
    EXPECT_EQ(shakes, 0);
    EXPECT_EQ(vibrations, 0);
}

}  // namespace
