#pragma once
// Time values of the current frame. The runtime fills them; everyone else reads them.

namespace Engine {

// The amounts one frame (or one step) advances each time base by. Timers and tweens are handed
// this; they never read a clock.
struct TimeStep {
    float game = 0.0f;  // scaled: 0 while the time scale is 0
    float real = 0.0f;  // unscaled
};

enum class TimeBase { Game, Real };

struct TimeState {
    float time = 0.0f;               // game time since start-up (scaled), seconds
    float unscaledTime = 0.0f;       // real time of the frame loop since start-up, seconds
    float deltaTime = 0.0f;          // game seconds of this frame
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    float fixedDeltaTime = 0.02f;    // game seconds of one fixed step
    float fixedTime = 0.0f;          // game time at the start of the current fixed step
    float timeScale = 1.0f;
    float maximumDeltaTime = 0.3333333f;  // a frame never advances game time by more than this
    float realtimeSinceStartup = 0.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Reads the current runtime's time (Runtime::Current()).
class Time final {
public:
    // Inside FixedUpdate and the physics step this is the fixed step, as game code expects.
    [[nodiscard]] static float DeltaTime();
    [[nodiscard]] static float UnscaledDeltaTime();
    [[nodiscard]] static float FixedDeltaTime();
    [[nodiscard]] static float GameTime();
    [[nodiscard]] static float UnscaledTime();
    [[nodiscard]] static float FixedTime();
    [[nodiscard]] static float TimeScale();
    // 0 stops game time, fixed steps, game-time timers and tweens. Negative values become 0.
    static void SetTimeScale(float scale);
    [[nodiscard]] static float RealtimeSinceStartup();
    [[nodiscard]] static int FrameCount();
    [[nodiscard]] static const TimeState& State();
};

}  // namespace Engine
