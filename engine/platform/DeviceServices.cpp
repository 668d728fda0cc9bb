/*
 * Answers device questions through SDL and the system's interface list. The constructor and
 * Refresh settle one locale string, both passing raw names through NormaliseLocale, so
 * LanguageCode can simply cut that string at its hyphen. OpenUrl filters through IsAllowedUrl
 * before the address reaches the system browser, while vibration and reachability are worked out
 * anew on each call.
 */
#include "engine/platform/DeviceServices.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>

namespace Engine {

DeviceServices::DeviceServices(std::string languageOverrideCode) : languageOverride(NormaliseLocale(languageOverrideCode)) {
    // A non-empty code with an empty normalised form was rejected; the override then stays empty,
    // so Refresh falls through to the system's list.
    if (!languageOverrideCode.empty() && languageOverride.empty()) {
        Log::ErrorF("[Device]: language '{}' is not a locale; using the system's", languageOverrideCode);
    }
    Refresh();
}

// Accepts two or three letters, then optionally one separator and an alphanumeric country: "DE-at"
// gives "de-AT". "english" fails on length, and "zh_Hant_TW" fails because the second underscore
// stops the country loop before the end.
std::string DeviceServices::NormaliseLocale(std::string_view raw) {
    // Strip the encoding and modifier ("de_DE.UTF-8@euro").
    const size_t cut = raw.find_first_of(".@");
    if (cut != std::string_view::npos) raw = raw.substr(0, cut);
    if (raw.empty() || raw == "C" || raw == "POSIX") return {};
    std::string language;
    std::string country;
    size_t i = 0;
    while (i < raw.size() && std::isalpha(static_cast<unsigned char>(raw[i]))) language += static_cast<char>(std::tolower(static_cast<unsigned char>(raw[i++])));
    if (language.size() < 2 || language.size() > 3) return {};
    if (i < raw.size()) {
        if (raw[i] != '_' && raw[i] != '-') return {};
        ++i;
        while (i < raw.size() && std::isalnum(static_cast<unsigned char>(raw[i]))) country += static_cast<char>(std::toupper(static_cast<unsigned char>(raw[i++])));
        if (i != raw.size() || country.empty()) return {};
    }
    return country.empty() ? language : language + "-" + country;
}

void DeviceServices::Refresh() {
    if (!languageOverride.empty()) {
        locale = languageOverride;
        return;
    }
    // Reset first, so a missing list or one without a usable entry gives the default instead of
    // keeping the previous locale.
    locale = DefaultLocale;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return;
    // SDL ends the list with an entry whose language is null and puts the preferred locale first,
    // so the first one that normalises wins.
    for (const SDL_Locale* l = locales; l->language != nullptr; ++l) {
        std::string raw = l->language;
        if (l->country != nullptr) raw += std::string("_") + l->country;
        if (std::string normal = NormaliseLocale(raw); !normal.empty()) {
            locale = std::move(normal);
            break;
        }
    }
    SDL_free(locales);
}

// Without a hyphen, find returns npos and substr keeps the whole string.
std::string DeviceServices::LanguageCode() const { return locale.substr(0, locale.find('-')); }

void DeviceServices::Vibrate(int milliseconds, float strength) const {
    // A negative duration would wrap to a huge one in the Uint32 cast below.
    if (milliseconds <= 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    // Maps strength to SDL's 16-bit motor range: 0.5 gives 32767, and anything above 1 gives
    // 65535.
    const auto level = static_cast<Uint16>(Math::Clamp01(strength) * 65535.0f);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Only controllers the input module opened; opening one here would steal nothing but
        // would leak it.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller != nullptr) SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(milliseconds));
    }
}

bool DeviceServices::IsAllowedUrl(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Spaces, control characters and DEL are refused; the unsigned cast lets UTF-8 bytes above
    // 0x7F pass.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

bool DeviceServices::OpenUrl(const std::string& url) const {
    if (!IsAllowedUrl(url)) {
        Log::ErrorF("[Device]: refusing to open '{}': only http and https addresses open", url);
        return false;
    }
    return SystemUrlOpener::OpenInBrowser(url);
}

bool DeviceServices::IsInternetReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* a = list; a != nullptr && !reachable; a = a->ifa_next) {
        // An interface may be listed without an address, with a null pointer here.
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        const bool up = (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_RUNNING) != 0;
        reachable = up && (a->ifa_flags & IFF_LOOPBACK) == 0 && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return reachable;
}

}  // namespace Engine
