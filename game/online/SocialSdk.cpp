/*
 * Holds the social session in one process-wide record: Init fills it, ActivateApp counts
 * activations once it is initialised, and Reset empties it.
 */
#include "game/online/SocialSdk.h"

#include "engine/core/Log.h"

#include <utility>

namespace Kelvarin::Online {

namespace {
struct SessionState {
    bool initialized = false;
    int activations = 0;
    std::string identity;
    std::string locale;
};
SessionState& State() {
    static SessionState state;
    return state;
}
}  // namespace

bool SocialSdk::IsInitialized() { return State().initialized; }

// The record is filled before the callback runs, so the callback can already call ActivateApp. A
// second Init replaces identity and locale but keeps the activation count.
void SocialSdk::Init(const std::function<void()>& onInitialized, std::string appIdentity, std::string locale) {
    SessionState& s = State();
    s.initialized = true;
    s.identity = std::move(appIdentity);
    s.locale = std::move(locale);
    if (onInitialized) onInitialized();
}

void SocialSdk::ActivateApp() {
    if (!State().initialized) {
        Engine::Log::Error("[Social]: ActivateApp before the SDK was initialised; ignored");
        return;
    }
    ++State().activations;
}

int SocialSdk::ActivationCount() { return State().activations; }

// Returns what Init was given, so an omitted locale reads as empty.
const std::string& SocialSdk::Locale() { return State().locale; }

void SocialSdk::Reset() { State() = SessionState{}; }

}  // namespace Kelvarin::Online
