#include "engine/platform/PlatformEvents.h"

#include <algorithm>

namespace Engine {
namespace {
// Process-wide like SDL's own event queue it mirrors: there is one window and one pump.
std::vector<PlatformEventSink*>& SinkList() {
    static std::vector<PlatformEventSink*> sinks;
    return sinks;
}
}  // namespace

void PlatformEvents::AddSink(PlatformEventSink& sink) {
    auto& sinks = SinkList();
    if (std::find(sinks.begin(), sinks.end(), &sink) == sinks.end()) sinks.push_back(&sink);
}

void PlatformEvents::RemoveSink(PlatformEventSink& sink) { std::erase(SinkList(), &sink); }

const std::vector<PlatformEventSink*>& PlatformEvents::Sinks() { return SinkList(); }

// Index loops: a sink may remove itself during the call.
void PlatformEvents::DispatchStarted() {
    auto& sinks = SinkList();
    for (size_t i = 0; i < sinks.size(); ++i) sinks[i]->OnPlatformStarted();
}

void PlatformEvents::Dispatch(const void* sdlEvent) {
    auto& sinks = SinkList();
    for (size_t i = 0; i < sinks.size(); ++i) sinks[i]->OnSdlEvent(sdlEvent);
}

void PlatformEvents::DispatchPumped() {
    auto& sinks = SinkList();
    for (size_t i = 0; i < sinks.size(); ++i) sinks[i]->OnEventsPumped();
}

void PlatformEvents::DispatchStopping() {
    auto& sinks = SinkList();
    for (size_t i = 0; i < sinks.size(); ++i) sinks[i]->OnPlatformStopping();
}

}  // namespace Engine
