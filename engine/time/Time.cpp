/*
 * Answers each static time query from the TimeState of the runtime that is current at the moment
 * of the call, so nothing is cached here.
 */
#include "engine/time/Time.h"

#include "engine/core/Runtime.h"

namespace Engine {

// During a fixed step the frame's delta is hidden: with a 0.02 s step inside a 0.016 s frame this
// returns 0.02. GameTime switches on the same flag, so the two agree.
float Time::DeltaTime() {
    const TimeState& t = Runtime::Current().GetTime();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Runtime::Current().GetTime().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Runtime::Current().GetTime().fixedDeltaTime; }
float Time::GameTime() {
    const TimeState& t = Runtime::Current().GetTime();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::UnscaledTime() { return Runtime::Current().GetTime().unscaledTime; }
float Time::FixedTime() { return Runtime::Current().GetTime().fixedTime; }
float Time::TimeScale() { return Runtime::Current().GetTime().timeScale; }
void Time::SetTimeScale(float scale) { Runtime::Current().SetTimeScale(scale); }
float Time::RealtimeSinceStartup() { return Runtime::Current().GetTime().realtimeSinceStartup; }
int Time::FrameCount() { return Runtime::Current().GetTime().frameCount; }
const TimeState& Time::State() { return Runtime::Current().GetTime(); }

}  // namespace Engine
