/*
 * Checks sound and music playback on two backends: a null one that only records what was asked
 * for, and SDL's mixer on its dummy driver. Tests open an AudioSystem with Init, give it recipes
 * from a file or from SmallBook, make play calls, and then read back counts, levels and log lines.
 * Music fades move only when Advance is called, either by the test or by the runtime's frame. The
 * SDL tests set the driver variable before Init and depend on one system holding the device at a
 * time.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

using namespace Engine;

namespace {

// The game's own recipe file. Tests that load it rely on the sound and music names they use being
// in it, so renaming a recipe there can fail them.
const std::string RecipePath = std::string(STRANDFIRE_DATA_DIR) + "/Audio/Sounds.json";

// Three short sounds, a set "ab" that leaves out "c", and three one-chord loops. At 240 bpm a beat
// lasts 60 / 240 = 0.25 s.
SoundBook SmallBook() {
    SoundBook book;
    for (const char* name : {"a", "b", "c"}) {
        SoundRecipe r;
        r.name = name;
        r.durationSeconds = 0.05f;
        r.layers.push_back(SoundLayer{});
        book.sounds.push_back(r);
    }
    book.sets.push_back({"ab", {"a", "b"}});
    for (const char* name : {"menu", "game", "boss"}) {
        MusicRecipe m;
        m.name = name;
        m.bpm = 240.0f;
        m.chords = {{60}};
        m.voices.push_back(MusicVoice{});
        book.music.push_back(m);
    }
    return book;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : key(name) {
        // Copied into a string before setenv runs, because the pointer from getenv may no longer
        // be valid once the variable changes.
        if (const char* old = std::getenv(name)) previous = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // No old value was saved, so the variable is removed rather than left behind with empty
        // text.
        if (previous.empty()) {
            unsetenv(key.c_str());
        } else {
            setenv(key.c_str(), previous.c_str(), 1);
        }
    }

private:
    std::string key;
    std::string previous;
};

}  // namespace

TEST(AudioSystemNull, HeadlessUsesTheNullBackendAndRecordsPlays) {
    AudioSystem audio;
    // False here means that no real device was opened. The system is still usable, as the plays
    // below show.
    EXPECT_FALSE(audio.Init({.headless = true}));
    EXPECT_EQ(audio.Backend(), AudioBackend::Null);
    EXPECT_TRUE(audio.DriverName().empty());
    ASSERT_TRUE(audio.LoadRecipes(RecipePath));

    audio.Play("complete", 1.0f);
    audio.Play("door", 0.5f, 1.2f);
    audio.Play("door");
    const SoundId shot = audio.Find("shotMinigun");
    ASSERT_TRUE(shot.IsValid());
    for (int i = 0; i < 5; ++i) audio.Play(shot, 1.0f, 1.0f);
    EXPECT_EQ(audio.PlayCount("complete"), 1);
    EXPECT_EQ(audio.PlayCount("door"), 2);
    EXPECT_EQ(audio.PlayCount("shotMinigun"), 5);
    EXPECT_EQ(audio.PlayCount("explode"), 0);
    // 1 complete + 2 door + 5 shotMinigun = 8. Plays by name and plays by id go into the same
    // record.
    EXPECT_EQ(audio.TotalPlays(), 8);
    EXPECT_EQ(audio.LastClip(), "shotMinigun");
    // The null backend records plays but never occupies a channel.
    EXPECT_EQ(audio.PlayingChannels(), 0);
    audio.ClearPlayRecord();
    EXPECT_EQ(audio.TotalPlays(), 0);
    EXPECT_EQ(audio.PlayCount("door"), 0);
}

TEST(AudioSystemNull, ASetPlaysItsMembersAndCountsUnderItsOwnName) {
    AudioSystem audio;
    // The fixed seed makes the forty picks the same on each run, so the check that both members
    // turn up cannot pass one time and fail the next.
    audio.Init({.headless = true, .seed = 7});
    audio.SetRecipes(SmallBook());
    std::set<std::string> chosen;
    for (int i = 0; i < 40; ++i) {
        audio.Play("ab");
        // LastClip gives the member that was picked, while PlayCount goes by the name that was
        // asked for.
        chosen.insert(audio.LastClip());
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(audio.PlayCount("ab"), 40);
    EXPECT_EQ(audio.PlayCount("a"), 0);  // members played through the set count for the set
}

TEST(AudioSystemNull, UnknownNamesAreLoggedOnceAndDoNothing) {
    AudioSystem audio;
    audio.Init({.headless = true});
    audio.SetRecipes(SmallBook());
    LogCapture log;
    audio.Play("nope");
    audio.Play("nope", 0.5f);
    EXPECT_FALSE(audio.Find("nope").IsValid());
    audio.Play(SoundId{});
    // Neither the default id nor one beyond the book adds a log line; the total of two below
    // covers only the two unknown names.
    audio.Play(SoundId{999});
    audio.PlayMusic("silence", 1.0f);
    audio.PlayMusic("silence", 1.0f);
    EXPECT_EQ(log.Count("[Audio]: no sound named 'nope'"), 1);
    EXPECT_EQ(log.Count("[Audio]: no music named 'silence'"), 1);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(audio.TotalPlays(), 0);
    EXPECT_TRUE(audio.CurrentMusic().empty());
    EXPECT_EQ(audio.PlayCount("nope"), 0);
}

TEST(AudioSystemNull, BadRecipesAreLoggedWithTheirPathAndTheRestPlays) {
    const std::string path = std::string(STRANDFIRE_BUILD_DIR) + "/audio-bad-recipes.json";
    {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"sounds": {"ok": {"duration": 0.1, "layers": [{"wave": "sine", "frequency": 300}]},
                                 "broken": {"duration": 0.1, "layers": [{"wave": "pulse", "frequency": 300}]}}})",
                   f);
        std::fclose(f);
    }
    AudioSystem audio;
    audio.Init({.headless = true});
    LogCapture log;
    // False reports that something was wrong, not that nothing loaded: "ok" is still usable.
    EXPECT_FALSE(audio.LoadRecipes(path));
    EXPECT_TRUE(log.ContainsSubstring(path + ": sounds.broken.layers[0].wave: expected one of sine"));
    EXPECT_TRUE(audio.Has("ok"));
    EXPECT_FALSE(audio.Has("broken"));
    std::remove(path.c_str());
}

TEST(AudioSystemNull, MusicCrossFadesInRealTime) {
    AudioSystem audio;
    audio.Init({.headless = true});
    audio.SetRecipes(SmallBook());
    audio.PlayMusic("menu");  // no fade: at once
    EXPECT_EQ(audio.CurrentMusic(), "menu");
    EXPECT_FLOAT_EQ(audio.MusicLevel("menu"), 1.0f);

    audio.PlayMusic("game", 0.3f);
    EXPECT_EQ(audio.CurrentMusic(), "game");
    // Half of the 0.3 s fade. Both levels move linearly, one down and one up, and meet at 0.5.
    audio.Advance(0.15f);
    EXPECT_NEAR(audio.MusicLevel("menu"), 0.5f, 1e-4f);
    EXPECT_NEAR(audio.MusicLevel("game"), 0.5f, 1e-4f);
    audio.PlayMusic("game", 0.3f);  // the loop already playing is left alone
    // Completes the first fade: 0.15 + 0.15 = 0.3. Had the repeated call restarted it, "menu"
    // would still be audible here.
    audio.Advance(0.15f);
    EXPECT_FLOAT_EQ(audio.MusicLevel("menu"), 0.0f);
    EXPECT_FLOAT_EQ(audio.MusicLevel("game"), 1.0f);

    // Switching again mid-fade: the quieter loop is replaced, the louder one fades from where it is.
    audio.PlayMusic("menu", 1.0f);
    // After 0.4 of a 1 s fade "game" is at 0.6 and "menu" at 0.4. Starting "boss" therefore drops
    // "menu" at once and lets "game" fade on from 0.6.
    audio.Advance(0.4f);
    audio.PlayMusic("boss", 1.0f);
    EXPECT_NEAR(audio.MusicLevel("game"), 0.6f, 1e-4f);
    EXPECT_NEAR(audio.MusicLevel("menu"), 0.0f, 1e-4f);
    // Longer than the fade, so the levels must stop at 1 and 0 instead of running past them.
    audio.Advance(2.0f);
    EXPECT_FLOAT_EQ(audio.MusicLevel("boss"), 1.0f);
    EXPECT_FLOAT_EQ(audio.MusicLevel("game"), 0.0f);

    audio.StopMusic(0.5f);
    // The current name clears as soon as the stop is asked for, although the loop is still fading
    // out.
    EXPECT_TRUE(audio.CurrentMusic().empty());
    audio.Advance(0.25f);
    EXPECT_NEAR(audio.MusicLevel("boss"), 0.5f, 1e-4f);
    audio.Advance(0.25f);
    EXPECT_FLOAT_EQ(audio.MusicLevel("boss"), 0.0f);
}

TEST(AudioSystemNull, TheRuntimeFrameDrivesFadesEvenWhenTimeIsStopped) {
    Runtime runtime;
    // The first Get creates the runtime's system, on the null backend, and later calls return that
    // same object.
    AudioSystem& audio = AudioSystem::Get(runtime);
    EXPECT_EQ(&AudioSystem::Get(runtime), &audio);
    EXPECT_EQ(audio.Backend(), AudioBackend::Null);
    audio.SetRecipes(SmallBook());
    // Installing later re-opens the same system; the recipes stay.
    EXPECT_EQ(&AudioSystem::Install(runtime, {.headless = true}), &audio);
    EXPECT_TRUE(audio.Has("a"));
    audio.PlayMusic("menu");
    runtime.SetTimeScale(0.0f);  // the pause menu
    audio.PlayMusic("game", 0.3f);
    // Nine frames of 1/60 s are 0.15 s, half of the fade. With the time scale at 0, scaled time
    // would leave the level at 0.
    runtime.RunFrames(9, 1.0f / 60.0f);
    EXPECT_NEAR(audio.MusicLevel("game"), 0.5f, 1e-3f);
    runtime.RunFrames(9, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(audio.MusicLevel("menu"), 0.0f);
}

TEST(AudioSystemNull, VolumesAreClampedAndMuteIsSeparate) {
    AudioSystem audio;
    audio.Init({.headless = true});
    audio.SetMasterVolume(1.5f);
    audio.SetSfxVolume(-1.0f);
    audio.SetMusicVolume(0.25f);
    audio.SetMuted(true);
    // Read while muted: muting leaves the stored volumes alone. The three setters limit their
    // values to 0..1, so 1.5 becomes 1 and -1 becomes 0.
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.SfxVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.25f);
    EXPECT_TRUE(audio.IsMuted());
    audio.SetMuted(false);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);  // unmuting brings the old level back
}

// The real mixer on SDL's dummy driver: no sound card needed.
TEST(AudioSystemSdl, PlaysThroughTheMixerOnTheDummyDriver) {
    // SDL picks its driver from this variable when audio starts, so it must be set before Init.
    // Being declared first, it is also restored last, after the audio system is gone.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem audio;
    ASSERT_TRUE(audio.Init({.headless = false, .mixChannels = 4}));
    EXPECT_EQ(audio.Backend(), AudioBackend::Sdl);
    EXPECT_EQ(audio.DriverName(), "dummy");
    ASSERT_TRUE(audio.LoadRecipes(RecipePath));

    audio.Play("explode", 1.0f, 1.0f);
    audio.Play("explode", 1.0f, 0.5f);  // a pitched variant
    audio.Play("characterHit", 0.8f, 1.3f);
    EXPECT_EQ(audio.PlayingChannels(), 3);
    audio.Play("button", std::nanf(""), -2.0f);  // nonsense from a caller: silent, unpitched, no crash
    audio.Play("button", 1.0f, 100.0f);          // clamped to two octaves up
    // Three channels were busy and two more plays came in, but the mixer was opened with four, so
    // the count stops there.
    EXPECT_EQ(audio.PlayingChannels(), 4);
    for (int i = 0; i < 10; ++i) audio.Play("bossScream");  // more than the channels: the oldest give way
    EXPECT_EQ(audio.PlayingChannels(), 4);
    // Each request counts, even when its channel is soon taken over by a later one.
    EXPECT_EQ(audio.PlayCount("bossScream"), 10);

    audio.PlayMusic("menu", 0.3f);
    audio.Advance(0.3f);
    EXPECT_FLOAT_EQ(audio.MusicLevel("menu"), 1.0f);
    EXPECT_EQ(audio.PlayingChannels(), 4);  // music has its own channels

    audio.Shutdown();
    EXPECT_EQ(audio.Backend(), AudioBackend::Null);
    audio.Play("explode");  // still safe after shutdown
    EXPECT_EQ(audio.PlayingChannels(), 0);
}

TEST(AudioSystemSdl, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
    // SDL has no driver of this name, so opening fails. Init still returns true because the dummy
    // driver takes over, and the single log line is the only sign of the switch.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    AudioSystem audio;
    ASSERT_TRUE(audio.Init({.headless = false}));
    EXPECT_EQ(audio.DriverName(), "dummy");
    EXPECT_TRUE(log.ContainsSubstring("[Audio]: no audio device ("));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AudioSystemSdl, OnlyOneSystemHoldsTheDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem first;
    ASSERT_TRUE(first.Init({.headless = false}));
    LogCapture log;
    AudioSystem second;
    // Refused while the first system is open: the second stays on the null backend and logs one
    // line.
    EXPECT_FALSE(second.Init({.headless = false}));
    EXPECT_EQ(second.Backend(), AudioBackend::Null);
    EXPECT_EQ(log.Lines().size(), 1u);
    first.Shutdown();
    // The same object can try again after a refusal, once the holder has shut down.
    EXPECT_TRUE(second.Init({.headless = false}));
}
