#pragma once
// What the game asks of the device: its language, the vibrator, the system browser, whether
// the internet is reachable, the accelerometer. Desktop answers: the language from SDL's
// preferred locales (which read LANG and LANGUAGE) unless `--lang` overrides it, "en" when
// nothing is known; vibration rumbles the open game controllers and is otherwise nothing;
// the acceleration is zero and the shake hook never fires.
#include "engine/core/Event.h"
#include "engine/math/Math.h"

#include <string>
#include <string_view>

namespace Engine {

class DeviceServices final {
public:
    static constexpr const char* DefaultLocale = "en";

    // `languageOverride` ("de", "pt-BR", "pt_BR.UTF-8") wins over the system when not empty.
    explicit DeviceServices(std::string languageOverride = {});

    // The full locale as "language" or "language-COUNTRY" ("pt-BR"), and its language alone ("pt").
    [[nodiscard]] const std::string& Locale() const { return locale; }
    [[nodiscard]] std::string LanguageCode() const;
    // Reads the system's locales again (they may change while the game runs on a phone).
    void Refresh();

    // Rumbles every open game controller for `milliseconds` at `strength` (0..1).
    void Vibrate(int milliseconds, float strength = 1.0f) const;
    // Opens http and https addresses in the system browser; anything else is refused (logged).
    bool OpenUrl(const std::string& url) const;
    // As a phone reports it: some network interface other than loopback is up with an address.
    [[nodiscard]] static bool IsInternetReachable();
    [[nodiscard]] Vector3 Acceleration() const { return Vector3{0.0f}; }
    // Raised when the device is shaken. Desktops have no accelerometer: never raised.
    Event<> shaken;

    // "pt_BR.UTF-8" -> "pt-BR", "de" -> "de", "C", "POSIX" and "" -> "".
    [[nodiscard]] static std::string NormaliseLocale(std::string_view raw);
    [[nodiscard]] static bool IsAllowedUrl(std::string_view url);

private:
    std::string languageOverride;
    std::string locale = DefaultLocale;
};

}  // namespace Engine
