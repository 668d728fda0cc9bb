#pragma once
// The platform's browser as a service of the runtime: Open hands an http or https address to it
// and refuses anything else (logged), so a page link can never run a local file or a command.
//
// The runtime's opener is the system browser (SDL_OpenURL) unless another one was installed:
// headless tests install a RecordingUrlOpener, which keeps the addresses instead of starting a
// browser on the machine that runs them.
#include "engine/core/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class UrlOpener : public FrameSystem {
public:
    // Joins the frame only to be found: it has no frame work.
    static constexpr int FrameOrder = 990;

    // The runtime's opener; the system browser is installed on first use.
    [[nodiscard]] static UrlOpener& Get(Runtime& runtime);
    // Makes `opener` the runtime's opener from now on (the one before is no longer found) and
    // returns it; the runtime owns it.
    template <typename T>
    static T& Install(Runtime& runtime, std::unique_ptr<T> opener) {
        T& installed = *opener;
        InstallOwned(runtime, std::move(opener));
        return installed;
    }

    // False when the address was refused or the platform could not open it (both logged).
    bool Open(const std::string& url);

protected:
    // Only allowed addresses arrive here (DeviceServices::IsAllowedUrl).
    virtual bool OpenAllowed(const std::string& url) = 0;

private:
    static void InstallOwned(Runtime& runtime, std::unique_ptr<UrlOpener> opener);
};

// The system browser, through SDL_OpenURL.
class SystemUrlOpener final : public UrlOpener {
public:
    // The one call into the platform's browser (DeviceServices::OpenUrl uses it too).
    static bool OpenInBrowser(const std::string& url);

protected:
    bool OpenAllowed(const std::string& url) override { return OpenInBrowser(url); }
};

// Keeps every address it was asked to open, in order, and opens nothing.
class RecordingUrlOpener final : public UrlOpener {
public:
    [[nodiscard]] const std::vector<std::string>& Opened() const { return opened; }

protected:
    bool OpenAllowed(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> opened;
};

}  // namespace Engine
