#pragma once
// Our stand-in for the social SDK's session: initialise (with an optional app identity and
// locale), activate the app. App events themselves go through GameTracker::TrackerForFb, whose
// social sink is where they land. Class-wide, like the SDK; main thread only.
#include <functional>
#include <string>

namespace Kelvarin::Online {

class SocialSdk final {
public:
    SocialSdk() = delete;

    [[nodiscard]] static bool IsInitialized();
    // Initialises the session and then runs `onInitialized` (at once: nothing to wait for here).
    // An empty identity or locale means the app's configured ones.
    static void Init(const std::function<void()>& onInitialized, std::string appIdentity = {}, std::string locale = {});
    // Marks the app as opened for the session; ignored (logged) before Init.
    static void ActivateApp();
    [[nodiscard]] static int ActivationCount();
    [[nodiscard]] static const std::string& Locale();
    static void Reset();
};

}  // namespace Kelvarin::Online
