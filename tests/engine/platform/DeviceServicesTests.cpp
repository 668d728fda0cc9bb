/*
 * Checks how DeviceServices normalises locale names, picks its language from an override, the
 * environment or English, and decides which addresses may open. The language test changes
 * environment variables through a scoped guard, so the guards have to be in place before the
 * device under test is built. Rejected input is checked both by its result and by the logged
 * message.
 */
#include "engine/platform/DeviceServices.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Engine {
namespace {

TEST(DeviceServices, NormalisesLocalesFromEveryNotation) {
    // Encoding and modifier suffixes are dropped, the separator becomes a hyphen and case is
    // corrected, so "FR_fr" gives "fr-FR". An empty result means that the input names no usable
    // language.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR.UTF-8", "pt-BR"}, {"de_DE.UTF-8@euro", "de-DE"}, {"en", "en"}, {"zh-TW", "zh-TW"}, {"FR_fr", "fr-FR"},
        {"C", ""}, {"POSIX", ""}, {"", ""}, {"C.UTF-8", ""}, {"x", ""}, {"en_", ""}, {"en US", ""},
    };
    for (const auto& [raw, expected] : cases) EXPECT_EQ(DeviceServices::NormaliseLocale(raw), expected) << raw;
}

// Sets or, given null, unsets an environment variable for one scope and puts the former state back
// at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const char* value) : name(variable) {
        // The old value is copied before the change because setenv may invalidate the pointer from
        // getenv. The flag keeps "was unset" apart from "was empty".
        if (const char* old = std::getenv(variable)) saved = old, had = true;
        if (value != nullptr) setenv(variable, value, 1);
        else unsetenv(variable);
    }
    ~ScopedEnv() {
        if (had) setenv(name, saved.c_str(), 1);
        else unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name;
    std::string saved;
    bool had = false;
};

TEST(DeviceServices, LanguageComesFromTheOverrideThenTheSystemThenEnglish) {
    // Cleared so that the machine's own settings cannot take part in the choice and LANG alone
    // decides.
    ScopedEnv language("LANGUAGE", nullptr);
    ScopedEnv lcAll("LC_ALL", nullptr);
    {
        ScopedEnv lang("LANG", "pt_BR.UTF-8");
        DeviceServices device;
        EXPECT_EQ(device.Locale(), "pt-BR");
        EXPECT_EQ(device.LanguageCode(), "pt");
        DeviceServices overridden("ja");
        EXPECT_EQ(overridden.Locale(), "ja");
        EXPECT_EQ(overridden.LanguageCode(), "ja");
    }
    {
        ScopedEnv lang("LANG", "C");
        DeviceServices device;
        EXPECT_EQ(device.Locale(), "en");
    }
    // The capture comes first because the message is logged while the device is constructed.
    LogCapture log;
    DeviceServices bad("not a locale");
    EXPECT_TRUE(log.ContainsSubstring("language 'not a locale' is not a locale"));
}

TEST(DeviceServices, OnlyWebAddressesOpenAndDesktopHasNoAccelerometer) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true}, {"HTTP://example.org", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"https://", false}, {"https://a b", false}, {"ftp://example.org", false}, {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(DeviceServices::IsAllowedUrl(url), allowed) << url;
    DeviceServices device;
    LogCapture log;
    EXPECT_FALSE(device.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.ContainsSubstring("only http and https addresses open"));
    EXPECT_EQ(device.Acceleration(), Vector3(0.0f));
    device.Vibrate(100);  // no controller: nothing happens, nothing breaks
}

}  // namespace
}  // namespace Engine
