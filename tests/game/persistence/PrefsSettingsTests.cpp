/*
 * Checks that typed settings reach a preferences store and come back from it, using a preferences
 * file in a temporary folder. A test builds a PrefsSettings from keys with default values, binds
 * it to a store with Init, then reads or sets through it. A second PrefsSettings on the same store
 * plays the next launch, so what it returns has passed through the store. The stored form is read
 * directly from Preferences, under "settings_" plus the key's name.
 */
#include "game/persistence/PrefsSettings.h"

#include "engine/core/Log.h"
#include "tests/game/persistence/TempDataFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using Kelvarin::PrefsSettings;
using Key = PrefsSettings::Key;

namespace {

class PrefsSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { prefs = std::make_unique<Engine::Preferences>(folder / Engine::Preferences::FileName); }

    // The settings as a launch reads them, with `volume` and `vibration` as designer defaults.
    template <typename Vibration, typename Volume>
    PrefsSettings Launch(Vibration vibration, Volume volume) {
        // The type of each default fixes the type of that setting: Get and Set with another type
        // are refused.
        PrefsSettings settings({{Key::Vibration, vibration}, {Key::Volume, volume}});
        settings.Init(*prefs);
        return settings;
    }

    // Declared before prefs, so it is destroyed after it: the store goes first, while its folder
    // object still exists.
    PersistenceTest::TempDataFolder folder;
    std::unique_ptr<Engine::Preferences> prefs;
};

}  // namespace

TEST_F(PrefsSettingsTest, MissingKeysKeepTheDesignerDefaults) {
    PrefsSettings settings = Launch(true, 0.8f);
    EXPECT_TRUE(settings.Get<bool>(Key::Vibration));
    EXPECT_FLOAT_EQ(settings.Get<float>(Key::Volume), 0.8f);
    // Reading a default must not store it, or a later change of that default would not reach this
    // player.
    EXPECT_FALSE(prefs->HasKey("settings_Vibration"));
}

TEST_F(PrefsSettingsTest, SetsAreStoredInTheirEncodingAndReadAtTheNextLaunch) {
    {
        PrefsSettings settings = Launch(true, 0.8f);
        settings.Set(Key::Vibration, false);
        settings.Set(Key::Volume, 0.25f);
    }
    EXPECT_EQ(prefs->GetString("settings_Vibration"), "False");
    EXPECT_FLOAT_EQ(prefs->GetFloat("settings_Volume"), 0.25f);
    PrefsSettings next = Launch(true, 0.8f);
    EXPECT_FALSE(next.Get<bool>(Key::Vibration));
    EXPECT_FLOAT_EQ(next.Get<float>(Key::Volume), 0.25f);
}

TEST_F(PrefsSettingsTest, BindingAnotherStoreStartsFromTheDefaultsNotFromTheStoreBefore) {
    // One settings object lives for the process while each game opens its own data folder.
    PrefsSettings settings({{Key::Vibration, true}, {Key::Music, 1.0f}});
    settings.Init(*prefs);
    settings.Set(Key::Music, 0.0f);
    settings.Set(Key::Vibration, false);
    PersistenceTest::TempDataFolder otherFolder;
    Engine::Preferences other(otherFolder / Engine::Preferences::FileName);
    // The first store now holds 0.0 and false. The second is empty, so both values must return to
    // 1.0 and true instead of carrying over.
    settings.Init(other);
    EXPECT_FLOAT_EQ(settings.Get<float>(Key::Music), 1.0f);
    EXPECT_TRUE(settings.Get<bool>(Key::Vibration));
    EXPECT_EQ(PrefsSettings::PrefsKeyOf(Key::Music), "settings_Music");
}

TEST_F(PrefsSettingsTest, TextEncodedTypesRoundTrip) {
    const auto moment = std::chrono::sys_days{std::chrono::year{2026} / 11 / 1} + std::chrono::hours{13};
    struct Case {
        PrefsSettings::Value defaultValue;
        PrefsSettings::Value setValue;
        const char* stored;
    };
    // 9'000'000'000 is above the 32-bit maximum of 2147483647, so a value squeezed through an int
    // would not come back.
    const Case cases[] = {
        {std::int64_t{0}, std::int64_t{9'000'000'000}, "9000000000"},
        {0.0, 0.1, "0.1"},
        {PrefsSettings::DateTime{}, PrefsSettings::DateTime{moment}, "2026-11-01T13:00:00Z"},
        {std::string("a"), std::string("loud"), "loud"},
        {7, 12, nullptr},  // a preference integer, no text
    };
    for (const Case& c : cases) {
        // The cases share one key with different types, so the text of the case before must go
        // first.
        prefs->DeleteAll();
        {
            PrefsSettings settings({{Key::Volume, c.defaultValue}});
            settings.Init(*prefs);
            // The visit passes the held type itself, so Set is called as the setting's own type
            // and not as the variant.
            std::visit([&](const auto& v) { settings.Set(Key::Volume, v); }, c.setValue);
        }
        if (c.stored != nullptr) {
            EXPECT_EQ(prefs->GetString("settings_Volume"), c.stored);
        }
        PrefsSettings next({{Key::Volume, c.defaultValue}});
        next.Init(*prefs);
        std::visit([&](const auto& v) { EXPECT_EQ(next.Get<std::decay_t<decltype(v)>>(Key::Volume), v); }, c.setValue);
    }
}

TEST_F(PrefsSettingsTest, AGetOrSetOfAnotherTypeIsRefusedWithTheErrorText) {
    PrefsSettings settings = Launch(true, 0.8f);
    Engine::LogCapture log;
    EXPECT_EQ(settings.Get<int>(Key::Volume), 0);
    settings.Set(Key::Vibration, 1.0f);
    // One line for the Get and one for the Set. 0.8 cast to int would also give 0, so this count
    // is what proves the refusal.
    EXPECT_EQ(log.Count("Incorrect settings type"), 2);
    EXPECT_TRUE(settings.Get<bool>(Key::Vibration));
    EXPECT_FALSE(prefs->HasKey("settings_Vibration"));
}

TEST_F(PrefsSettingsTest, AStoredTextThatDoesNotFitKeepsTheDefault) {
    prefs->SetString("settings_Vibration", "yes");
    Engine::LogCapture log;
    PrefsSettings settings = Launch(true, 0.8f);
    EXPECT_TRUE(settings.Get<bool>(Key::Vibration));
    EXPECT_TRUE(log.ContainsSubstring("'settings_Vibration' holds 'yes'"));
}

TEST_F(PrefsSettingsTest, ASetSurvivesTheGameBeingKilledRightAfterIt) {
    // Closed before the fork so that the child does not inherit an open store.
    prefs.reset();
    // The game in a child process: it changes both settings and is killed without closing anything.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Engine::Preferences store(folder / Engine::Preferences::FileName);
        PrefsSettings settings({{Key::Vibration, true}, {Key::Volume, 1.0f}});
        settings.Init(store);
        settings.Set<bool>(Key::Vibration, false);
        settings.Set<float>(Key::Volume, 0.35f);
        ::raise(SIGKILL);
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Any other end of the child would mean that the Sets above may not have run.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    prefs = std::make_unique<Engine::Preferences>(folder / Engine::Preferences::FileName);
    // The defaults true and 1.0 differ from the values set, so false and 0.35 can only come from
    // the file.
    PrefsSettings settings = Launch(true, 1.0f);
    EXPECT_FALSE(settings.Get<bool>(Key::Vibration));
    EXPECT_FLOAT_EQ(settings.Get<float>(Key::Volume), 0.35f);
}
