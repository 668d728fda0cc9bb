/*
 * Renders recipes into 16-bit samples and plays them through SDL_mixer, keeping a play record that
 * also works without a device. Init opens a device or stays on the null backend; SetRecipes then
 * numbers the sounds and sets and, with a device open, renders them. Play turns a name or id into
 * a chunk and a channel, while PlayMusic and StopMusic set fade targets that Advance approaches
 * frame by frame. Ids, rendered clips, loops and play counts follow positions in `book`, so they
 * are rebuilt together when the recipes change. Channels must be halted before their samples are
 * freed, because the mixer reads them during playback.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/SoundSynthesiser.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace Engine {
namespace {

// Music plays on the two reserved channels 0 and 1; effects use the rest (group 1).
constexpr int MusicChannels = 2;
constexpr int EffectsGroup = 1;
// Pitched variants are rendered per quarter semitone: closer than anyone hears on an effect, and
// a jittered clip needs only a handful of them.
constexpr float PitchStepsPerOctave = 48.0f;
// Two octaves either way: steps stay within -96..96, so a clip gathers at most 192 variants beside
// its base.
constexpr float MinPitch = 0.25f;
constexpr float MaxPitch = 4.0f;

// SDL's audio device is one per process.
const AudioSystem* deviceOwner = nullptr;

struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Clamps before scaling, so a product above 1 plays at full level: 0.5 gives 64 of SDL_mixer's
// 128, and 1.5 gives 128.
int MixVolume(float v) { return static_cast<int>(std::lround(Math::Clamp01(v) * MIX_MAX_VOLUME)); }

// Samples in the device's layout, owned here; the Mix_Chunk only points at them.
struct PcmChunk {
    std::vector<std::int16_t> samples;
    Mix_Chunk* chunk = nullptr;

    // Copies each mono sample into every channel of its frame: with 2 channels, sample 3 lands at
    // indices 6 and 7. `samples` must not be resized afterwards, since the chunk keeps its raw
    // address.
    PcmChunk(const std::vector<std::int16_t>& mono, int channels) {
        samples.resize(mono.size() * static_cast<size_t>(channels));
        for (size_t i = 0; i < mono.size(); ++i) {
            for (int c = 0; c < channels; ++c) samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = mono[i];
        }
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    }
    ~PcmChunk() {
        if (chunk != nullptr) Mix_FreeChunk(chunk);  // QuickLoad chunks do not free our samples
    }
    PcmChunk(const PcmChunk&) = delete;
    PcmChunk& operator=(const PcmChunk&) = delete;
};

// `mono` is kept after `base` is built because the pitched variants are resampled from it.
struct Clip {
    std::vector<std::int16_t> mono;
    std::unique_ptr<PcmChunk> base;
    std::map<int, std::unique_ptr<PcmChunk>> pitched;  // quarter-semitone step -> variant
};

}  // namespace

struct AudioSystem::Impl {
    // A value below the number of sounds indexes book.sounds; a set's value is that number plus
    // its own index. With 10 sounds, set 2 has id 12.
    std::unordered_map<std::string, int, TransparentHash, std::equal_to<>> ids;  // sounds then sets
    std::vector<std::vector<int>> setMembers;  // per set: sound indices
    mutable std::set<std::string, std::less<>> loggedUnknown;

    // SDL backend only.
    bool weInitialisedAudio = false;
    // What the device really opened with, which may differ from the options; clips and loops are
    // rendered to these two values.
    int frequency = 0;
    int channels = 0;
    int totalChannels = 0;
    std::vector<Clip> clips;
    std::vector<std::unique_ptr<PcmChunk>> loops;

    // Halts all channels first, music included, because a playing channel still reads the samples
    // that are about to go.
    void FreeChunks() {
        if (totalChannels > 0) Mix_HaltChannel(-1);
        clips.clear();
        loops.clear();
    }

    // Returns the clip at the nearest quarter semitone, rendering a variant when its step is first
    // asked for and keeping it until FreeChunks. Pitch 1.01 gives log2 times 48 = 0.69, rounded to
    // step 1 and resampled at 2^(1/48) = 1.0145; pitch 1.005 rounds to step 0 and uses the base
    // chunk. An index outside `clips` gives null.
    Mix_Chunk* ChunkFor(int sound, float pitch) {
        if (sound < 0 || static_cast<size_t>(sound) >= clips.size()) return nullptr;
        Clip& clip = clips[static_cast<size_t>(sound)];
        const int step = static_cast<int>(std::lround(std::log2(Math::Clamp(pitch, MinPitch, MaxPitch)) * PitchStepsPerOctave));
        if (step == 0) return clip.base ? clip.base->chunk : nullptr;
        auto it = clip.pitched.find(step);
        if (it == clip.pitched.end()) {
            const float quantised = std::exp2(static_cast<float>(step) / PitchStepsPerOctave);
            auto variant = std::make_unique<PcmChunk>(SoundSynthesiser::Resample(clip.mono, quantised), channels);
            it = clip.pitched.emplace(step, std::move(variant)).first;
        }
        return it->second->chunk;
    }

    // Takes the first idle effects channel; when all are busy, cuts the effect that started
    // longest ago. Music channels are never candidates, because the scan and the group both begin
    // after them. A negative result means there is no channel to use.
    int FreeEffectsChannel() const {
        for (int ch = MusicChannels; ch < totalChannels; ++ch) {
            if (Mix_Playing(ch) == 0) return ch;
        }
        const int oldest = Mix_GroupOldest(EffectsGroup);
        if (oldest >= 0) Mix_HaltChannel(oldest);
        return oldest;
    }
};

// ---------------------------------------------------------------- runtime glue

AudioSystem& AudioSystem::Get(Runtime& runtime) {
    if (AudioSystem* existing = Find(runtime)) return *existing;
    return Install(runtime, AudioOptions{});
}

AudioSystem* AudioSystem::Find(const Runtime& runtime) { return runtime.GetSystem<AudioSystem>(); }

AudioSystem& AudioSystem::Install(Runtime& runtime, const AudioOptions& options) {
    AudioSystem* audio = Find(runtime);
    if (audio == nullptr) {
        auto owned = std::make_unique<AudioSystem>();
        audio = owned.get();
        audio->owner = &runtime;
        runtime.AdoptSystem(std::move(owned), FrameOrder);
    }
    audio->Init(options);  // an existing one reopens with the new options and keeps its recipes
    return *audio;
}

AudioSystem::AudioSystem() : impl(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem() { Shutdown(); }

// ---------------------------------------------------------------- backends

bool AudioSystem::Init(const AudioOptions& options) {
    // Gives the device back if this system holds it, so the owner check below only meets other
    // systems.
    Shutdown();
    random.Seed(options.seed);
    if (options.headless) return false;
    if (deviceOwner != nullptr) {
        Log::Error("[Audio]: another audio system holds the audio device; this one is silent");
        return false;
    }

    // Serves the first try and the dummy retry. SDL_mixer may open with another format than
    // requested, and PcmChunk only makes signed 16-bit data, so other formats are refused. The
    // reason goes into SDL's error text, where the log messages pick it up.
    const auto open = [&]() -> bool {
        if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.bufferSamples) != 0) return false;
        Uint16 format = 0;
        if (Mix_QuerySpec(&impl->frequency, &format, &impl->channels) == 0 || format != AUDIO_S16SYS) {
            Mix_CloseAudio();
            SDL_SetError("the device does not take 16-bit samples");
            return false;
        }
        return true;
    };

    bool opened = false;
    std::string firstError;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // Remembered so that only a subsystem started here is shut down again; one the application
        // started stays up.
        impl->weInitialisedAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!impl->weInitialisedAudio) firstError = SDL_GetError();
    }
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        opened = open();
        // Saved now, because the retry can overwrite SDL's error text.
        if (!opened) firstError = SDL_GetError();
    }
    bool dummy = false;
    if (!opened) {
        // Without a sound card SDL settles on ALSA and the open fails: play into the dummy driver.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        bool ready = false;
        if (impl->weInitialisedAudio || !SDL_WasInit(SDL_INIT_AUDIO)) {
            if (impl->weInitialisedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            impl->weInitialisedAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            ready = impl->weInitialisedAudio;
        } else {
            // Something else started the subsystem: swap the driver underneath it and leave SDL's
            // count of its users as it was.
            SDL_AudioQuit();
            ready = SDL_AudioInit("dummy") == 0;
        }
        opened = ready && open();
        dummy = opened;
    }
    if (!opened) {
        Log::ErrorF("[Audio]: audio unavailable ({}; dummy driver: {}); sounds are silent", firstError, SDL_GetError());
        if (impl->weInitialisedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        impl->weInitialisedAudio = false;
        return false;
    }

    const char* driver = SDL_GetCurrentAudioDriver();
    driverName = driver != nullptr ? driver : "";
    // With 24 effects channels this asks for 26: 0 and 1 for music, 2 to 25 for effects. An option
    // of 0 or less still gets one effects channel.
    impl->totalChannels = Mix_AllocateChannels(std::max(1, options.mixChannels) + MusicChannels);
    Mix_ReserveChannels(MusicChannels);
    Mix_GroupChannels(MusicChannels, impl->totalChannels - 1, EffectsGroup);
    // Must precede ApplyMasterVolume and SetRecipes below, which skip the device work while the
    // backend is Null.
    backend = AudioBackend::Sdl;
    deviceOwner = this;
    if (dummy) {
        Log::InfoF("[Audio]: no audio device ({}); playing into SDL's dummy driver", firstError);
    } else {
        Log::InfoF("[Audio]: {} at {} Hz, {} channels", driverName, impl->frequency, impl->channels);
    }
    ApplyMasterVolume();
    // The by-value parameter takes `book` out and SetRecipes puts it back, so the same recipes are
    // numbered and rendered anew. The play record starts again at zero.
    SetRecipes(std::move(book));  // synthesise what was loaded before the device opened
    return true;
}

// Keeps the recipes, volumes and mute flag for a later Init. The order matters: channels stop and
// chunks go while the mixer is open, then the mixer closes, then the subsystem. A second call
// finds the Null backend and touches no device.
void AudioSystem::Shutdown() {
    if (backend == AudioBackend::Sdl) {
        impl->FreeChunks();
        Mix_CloseAudio();
        if (impl->weInitialisedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        impl->weInitialisedAudio = false;
        impl->totalChannels = 0;
        if (deviceOwner == this) deviceOwner = nullptr;
    }
    backend = AudioBackend::Null;
    driverName.clear();
    for (auto& s : slots) s = {};
    currentMusic.clear();
}

// ---------------------------------------------------------------- recipes

bool AudioSystem::LoadRecipes(const std::string& path) {
    SoundBookParse parsed = SoundRecipeParser::ParseFile(path);
    for (const std::string& e : parsed.errors) Log::ErrorF("[Audio]: {}", e);
    const bool ok = parsed.Ok();
    // Installed even after errors, with the recipes that passed; an unreadable file therefore
    // leaves an empty book.
    SetRecipes(std::move(parsed.book));
    return ok;
}

void AudioSystem::SetRecipes(SoundBook newBook) {
    impl->FreeChunks();
    for (auto& s : slots) s = {};
    currentMusic.clear();
    book = std::move(newBook);
    impl->ids.clear();
    impl->setMembers.clear();
    impl->loggedUnknown.clear();
    for (size_t i = 0; i < book.sounds.size(); ++i) {
        if (!impl->ids.emplace(book.sounds[i].name, static_cast<int>(i)).second) {
            Log::ErrorF("[Audio]: sound '{}' is defined twice; the first one plays", book.sounds[i].name);
        }
    }
    for (size_t s = 0; s < book.sets.size(); ++s) {
        std::vector<int> members;
        for (const std::string& clip : book.sets[s].clips) {
            auto it = impl->ids.find(clip);
            // Ids from the sound count upwards are sets registered earlier in this loop, so a set
            // cannot contain another set.
            if (it != impl->ids.end() && it->second < static_cast<int>(book.sounds.size())) members.push_back(it->second);
        }
        const int id = static_cast<int>(book.sounds.size() + s);
        if (members.empty() || !impl->ids.emplace(book.sets[s].name, id).second) {
            Log::ErrorF("[Audio]: sound set '{}' has no playable clips or reuses a name; left out", book.sets[s].name);
        }
        // Added even for a set that was left out, so position s still matches book.sets[s] when
        // Play subtracts the sound count.
        impl->setMembers.push_back(std::move(members));
    }
    playCounts.assign(book.sounds.size() + book.sets.size(), 0);
    totalPlays = 0;
    lastClip.clear();

    if (backend != AudioBackend::Sdl) return;
    impl->clips.resize(book.sounds.size());
    for (size_t i = 0; i < book.sounds.size(); ++i) {
        Clip& clip = impl->clips[i];
        clip.mono = SoundSynthesiser::Render(book.sounds[i], impl->frequency);
        clip.base = std::make_unique<PcmChunk>(clip.mono, impl->channels);
    }
    for (const MusicRecipe& m : book.music) {
        impl->loops.push_back(std::make_unique<PcmChunk>(SoundSynthesiser::RenderMusic(m, impl->frequency), impl->channels));
    }
}

SoundId AudioSystem::Find(std::string_view name) const {
    auto it = impl->ids.find(name);
    if (it == impl->ids.end()) {
        LogUnknownOnce(name, "sound");
        return {};
    }
    return {it->second};
}

bool AudioSystem::Has(std::string_view name) const { return impl->ids.find(name) != impl->ids.end(); }

void AudioSystem::LogUnknownOnce(std::string_view name, const char* what) const {
    if (impl->loggedUnknown.find(name) != impl->loggedUnknown.end()) return;
    impl->loggedUnknown.emplace(name);
    Log::ErrorF("[Audio]: no {} named '{}'", what, name);
}

// ---------------------------------------------------------------- effects

void AudioSystem::Play(std::string_view name, float volume, float pitch) {
    const SoundId id = Find(name);
    if (id.IsValid()) Play(id, volume, pitch);
}

void AudioSystem::Play(SoundId id, float volume, float pitch) {
    // Only the range is checked: an id is a plain index, so one resolved before SetRecipes has to
    // be looked up again afterwards.
    if (!id.IsValid() || static_cast<size_t>(id.index) >= playCounts.size()) return;
    if (!std::isfinite(volume)) volume = 0.0f;
    if (!std::isfinite(pitch) || pitch <= 0.0f) pitch = 1.0f;
    int sound = id.index;
    const int soundCount = static_cast<int>(book.sounds.size());
    if (sound >= soundCount) {
        const std::vector<int>& members = impl->setMembers[static_cast<size_t>(sound - soundCount)];
        if (members.empty()) return;
        sound = members[static_cast<size_t>(random.Range(0, static_cast<int>(members.size())))];
    }
    // Counted under the id asked for: a set's play adds to the set, not to the chosen clip, which
    // `lastClip` names. Plays that later find no free channel are in the record too.
    ++playCounts[static_cast<size_t>(id.index)];
    ++totalPlays;
    const SoundRecipe& recipe = book.sounds[static_cast<size_t>(sound)];
    lastClip = recipe.name;
    // Pitch 2 with jitter 0.1 falls between 1.8 and 2.2. This draw and the set pick come before
    // the backend check, so equal seeds and plays choose alike with or without a device.
    if (recipe.pitchJitter > 0.0f) pitch *= random.Range(1.0f - recipe.pitchJitter, 1.0f + recipe.pitchJitter);
    if (backend != AudioBackend::Sdl) return;

    Mix_Chunk* chunk = impl->ChunkFor(sound, pitch);
    if (chunk == nullptr) return;
    const int channel = impl->FreeEffectsChannel();
    if (channel < 0) return;
    // Volume first: the channel must not start at its previous sound's level.
    Mix_Volume(channel, MixVolume(volume * sfxVolume));
    Mix_PlayChannel(channel, chunk, 0);
}

int AudioSystem::PlayCount(std::string_view name) const {
    auto it = impl->ids.find(name);
    return it == impl->ids.end() ? 0 : playCounts[static_cast<size_t>(it->second)];
}

void AudioSystem::ClearPlayRecord() {
    std::fill(playCounts.begin(), playCounts.end(), 0);
    totalPlays = 0;
    lastClip.clear();
}

int AudioSystem::PlayingChannels() const {
    if (backend != AudioBackend::Sdl) return 0;
    int n = 0;
    for (int ch = MusicChannels; ch < impl->totalChannels; ++ch) n += Mix_Playing(ch) != 0 ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- music

int AudioSystem::FindMusic(std::string_view name) const {
    for (size_t i = 0; i < book.music.size(); ++i) {
        if (book.music[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void AudioSystem::PlayMusic(std::string_view name, float fadeSeconds) {
    const int music = FindMusic(name);
    if (music < 0) {
        LogUnknownOnce(name, "music");
        return;
    }
    const float fade = std::max(0.0f, fadeSeconds);
    int incoming = -1;
    for (int s = 0; s < 2; ++s) {
        // A loop still fading out is found here too; it then fades back in from its present level
        // without restarting.
        if (slots[s].music == music) incoming = s;
    }
    // The exact comparison works because targets are only ever set to 0 or 1.
    if (incoming >= 0 && slots[incoming].target == 1.0f) return;  // already the loop playing
    if (incoming < 0) {
        // Take the quieter slot; whatever it still held is cut (it was already fading out).
        incoming = slots[0].level <= slots[1].level ? 0 : 1;
        if (backend == AudioBackend::Sdl) {
            Mix_HaltChannel(incoming);
            // Silent until Advance(0) below applies the level, so the new loop cannot burst in at
            // the channel's old volume.
            Mix_Volume(incoming, 0);
            if (static_cast<size_t>(music) < impl->loops.size() && impl->loops[static_cast<size_t>(music)]->chunk != nullptr) {
                Mix_PlayChannel(incoming, impl->loops[static_cast<size_t>(music)]->chunk, -1);
            }
        }
        slots[incoming] = {music, 0.0f, 0.0f, 0.0f};
    }
    MusicSlot& in = slots[incoming];
    MusicSlot& out = slots[1 - incoming];
    in.target = 1.0f;
    // The rate covers the full way from 0 to 1, so a partly faded loop arrives sooner: a 2 s fade
    // gives 0.5 per second, and a loop at 0.4 is up after 1.2 s. Without a fade the level is set
    // directly.
    in.rate = fade > 0.0f ? 1.0f / fade : 0.0f;
    if (fade <= 0.0f) in.level = 1.0f;
    if (out.music >= 0) {
        out.target = 0.0f;
        out.rate = fade > 0.0f ? 1.0f / fade : 0.0f;
        if (fade <= 0.0f) out.level = 0.0f;
    }
    currentMusic = book.music[static_cast<size_t>(music)].name;
    // A zero step moves no level, but it applies the volumes and, after an instant switch, halts
    // and frees the outgoing slot.
    Advance(0.0f);
}

void AudioSystem::StopMusic(float fadeSeconds) {
    const float fade = std::max(0.0f, fadeSeconds);
    for (auto& s : slots) {
        if (s.music < 0) continue;
        s.target = 0.0f;
        s.rate = fade > 0.0f ? 1.0f / fade : 0.0f;
        if (fade <= 0.0f) s.level = 0.0f;
    }
    currentMusic.clear();
    Advance(0.0f);
}

float AudioSystem::MusicLevel(std::string_view name) const {
    for (const auto& s : slots) {
        if (s.music >= 0 && book.music[static_cast<size_t>(s.music)].name == name) return s.level;
    }
    return 0.0f;
}

void AudioSystem::Advance(float realSeconds) {
    const float dt = std::max(0.0f, realSeconds);
    for (int i = 0; i < 2; ++i) {
        MusicSlot& s = slots[i];
        if (s.music < 0) continue;
        // Stopping at the target keeps a long frame from overshooting: level 0.9 at rate 0.5 over
        // 0.4 s would reach 1.1 and ends at 1.
        if (s.level < s.target) s.level = std::min(s.target, s.level + s.rate * dt);
        if (s.level > s.target) s.level = std::max(s.target, s.level - s.rate * dt);
        // The target test spares a loop that is only starting its fade-in at level 0.
        if (s.level <= 0.0f && s.target <= 0.0f) {
            if (backend == AudioBackend::Sdl) Mix_HaltChannel(i);
            s = {};
        }
    }
    ApplyMusicVolumes();
}

void AudioSystem::OnAfterUpdate(float dt) {
    // Real time: the pause menu sets the time scale to 0 and its music still fades.
    Advance(owner != nullptr ? owner->GetTime().unscaledDeltaTime : dt);
}

void AudioSystem::ApplyMusicVolumes() {
    if (backend != AudioBackend::Sdl) return;
    for (int i = 0; i < 2; ++i) {
        if (slots[i].music >= 0) Mix_Volume(i, MixVolume(slots[i].level * musicVolume));
    }
}

// ---------------------------------------------------------------- volumes

void AudioSystem::ApplyMasterVolume() {
    // Muting leaves `masterVolume` alone, so unmuting restores it. Music obeys this level as well,
    // since it plays on ordinary mixer channels.
    if (backend == AudioBackend::Sdl) Mix_MasterVolume(MixVolume(muted ? 0.0f : masterVolume));
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume = Math::Clamp01(volume);
    ApplyMasterVolume();
}

// Heard from the next Play on; effects already playing keep the volume they started with.
void AudioSystem::SetSfxVolume(float volume) { sfxVolume = Math::Clamp01(volume); }

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume = Math::Clamp01(volume);
    ApplyMusicVolumes();
}

void AudioSystem::SetMuted(bool value) {
    muted = value;
    ApplyMasterVolume();
}

}  // namespace Engine
