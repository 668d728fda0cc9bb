#pragma once
// Named sound clips and music loops, synthesised from recipes and played through SDL_mixer, or
// through the null backend when headless or when no audio device can be opened. Both backends
// keep the same API and record every play (count per name), so game tests can assert sounds.
//
// Start-up (windowed): SDL audio + Mix_OpenAudio; if that fails (no sound card: SDL picks ALSA
// and opening fails) it retries with SDL's dummy driver, and if that fails too it falls back to
// the null backend. One log line tells which.
//
// Music: two loops on two reserved mixer channels; PlayMusic cross-fades from the current loop to
// the new one in real (unscaled) time, so a paused game (time scale 0) still fades. Fades advance
// in OnAfterUpdate when the system has joined a runtime's frame, or by Advance() by hand.
//
// SDL lives in the .cpp only.
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct AudioOptions {
    bool headless = true;  // true: the null backend, no SDL audio at all
    int frequency = 44100;
    int mixChannels = 24;  // sound effects at once; two more are reserved for music
    int bufferSamples = 1024;
    std::uint64_t seed = 1;  // set picks and pitch jitter; never the game's own random stream
};

enum class AudioBackend { Null, Sdl };

// A sound or set resolved once from its name (no string lookups per play).
struct SoundId {
    int index = -1;
    [[nodiscard]] bool IsValid() const { return index >= 0; }
    friend bool operator==(SoundId, SoundId) = default;
};

class AudioSystem final : public FrameSystem {
public:
    static constexpr int FrameOrder = 900;

    // The runtime's audio system; on first use a null-backend one without recipes joins the frame
    // (the application installs the real one with Install before the game asks).
    [[nodiscard]] static AudioSystem& Get(Runtime& runtime);
    [[nodiscard]] static AudioSystem* Find(const Runtime& runtime);
    // Gives the runtime an audio system initialised with `options` (an existing one is re-opened
    // with them and keeps its recipes).
    static AudioSystem& Install(Runtime& runtime, const AudioOptions& options);

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the backend (see the top of this file). True when sound reaches an SDL device (a real
    // one or the dummy driver). Calling it again shuts the old backend down first.
    bool Init(const AudioOptions& options);
    void Shutdown();
    [[nodiscard]] AudioBackend Backend() const { return backend; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy"); empty for the null backend.
    [[nodiscard]] const std::string& DriverName() const { return driverName; }

    // Replaces the recipes. On the SDL backend every clip and loop is synthesised now; the null
    // backend only learns the names and lengths. Errors are logged, bad recipes left out.
    bool LoadRecipes(const std::string& path);
    void SetRecipes(SoundBook book);
    [[nodiscard]] const SoundBook& Recipes() const { return book; }

    // Invalid for unknown names (logged once per name).
    [[nodiscard]] SoundId Find(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const;

    // One shot at `volume` (0..1, times the sfx volume) and `pitch` (1 = as recorded; 2 = an
    // octave up and half as long). A set plays one of its clips at random. Unknown names are
    // logged once and do nothing.
    void Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    void Play(SoundId id, float volume = 1.0f, float pitch = 1.0f);

    // Cross-fades to the named loop over `fadeSeconds` (0: at once). The loop already playing is
    // left alone. Unknown names are logged once.
    void PlayMusic(std::string_view name, float fadeSeconds = 0.0f);
    void StopMusic(float fadeSeconds = 0.0f);
    // The loop faded in last; empty when none (or after StopMusic).
    [[nodiscard]] const std::string& CurrentMusic() const { return currentMusic; }
    // Fade level 0..1 of a loop (0 when it is not playing).
    [[nodiscard]] float MusicLevel(std::string_view name) const;

    void SetMasterVolume(float volume);
    void SetSfxVolume(float volume);
    void SetMusicVolume(float volume);
    void SetMuted(bool muted);
    [[nodiscard]] float MasterVolume() const { return masterVolume; }
    [[nodiscard]] float SfxVolume() const { return sfxVolume; }
    [[nodiscard]] float MusicVolume() const { return musicVolume; }
    [[nodiscard]] bool IsMuted() const { return muted; }

    // Moves the music fades on by real seconds.
    void Advance(float realSeconds);
    void OnAfterUpdate(float dt) override;

    // --- what was played (both backends)
    [[nodiscard]] int PlayCount(std::string_view name) const;
    [[nodiscard]] int TotalPlays() const { return totalPlays; }
    // The clip the last Play chose (a set's member for a set); empty before any.
    [[nodiscard]] const std::string& LastClip() const { return lastClip; }
    void ClearPlayRecord();
    // Mixer channels busy with sound effects now (0 on the null backend).
    [[nodiscard]] int PlayingChannels() const;

private:
    struct Impl;
    struct MusicSlot {
        int music = -1;        // index into book.music
        float level = 0.0f;    // current fade level
        float target = 0.0f;
        float rate = 0.0f;     // level change per second
    };

    void LogUnknownOnce(std::string_view name, const char* what) const;
    [[nodiscard]] int FindMusic(std::string_view name) const;
    void ApplyMusicVolumes();
    void ApplyMasterVolume();

    std::unique_ptr<Impl> impl;
    Runtime* owner = nullptr;  // the runtime whose frame drives the fades; null when driven by hand
    AudioBackend backend = AudioBackend::Null;
    std::string driverName;
    SoundBook book;
    std::vector<int> playCounts;  // per SoundId
    int totalPlays = 0;
    std::string lastClip;
    Random random;

    MusicSlot slots[2];
    std::string currentMusic;
    float masterVolume = 1.0f;
    float sfxVolume = 1.0f;
    float musicVolume = 1.0f;
    bool muted = false;
};

}  // namespace Engine
