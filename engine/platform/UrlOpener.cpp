/*
 * Finds or installs the runtime's opener and hands addresses to it. Open checks the address once
 * for whichever opener is installed, then calls its OpenAllowed.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceServices.h"

#include <SDL.h>

namespace Engine {

UrlOpener& UrlOpener::Get(Runtime& runtime) {
    if (auto* existing = runtime.GetSystem<UrlOpener>()) return *existing;
    return Install(runtime, std::make_unique<SystemUrlOpener>());
}

void UrlOpener::InstallOwned(Runtime& runtime, std::unique_ptr<UrlOpener> opener) {
    // The replaced one stays owned by the runtime until it ends, only out of the frame.
    if (auto* existing = runtime.GetSystem<UrlOpener>()) runtime.RemoveSystem(*existing);
    // Adopted only after the old opener is removed, so Get's lookup by type finds the new one.
    runtime.AdoptSystem(std::move(opener), FrameOrder);
}

bool UrlOpener::Open(const std::string& url) {
    if (!DeviceServices::IsAllowedUrl(url)) {
        Log::ErrorF("[Device]: refusing to open '{}': only http and https addresses open", url);
        return false;
    }
    return OpenAllowed(url);
}

// Does no address check itself: callers must pass IsAllowedUrl first, as Open and
// DeviceServices::OpenUrl do.
bool SystemUrlOpener::OpenInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::ErrorF("[Device]: could not open '{}': {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Engine
