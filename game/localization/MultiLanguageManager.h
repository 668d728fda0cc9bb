#pragma once
// The game's texts in the device language. The language is picked when the instance is first
// used: the player's own pick from the settings (LanguageSetup::Chosen) when there is one with a
// table, else the device language (through the DeviceLanguage given to Configure) when the game
// has a table for it, English otherwise. SetLanguage switches it while the game runs. The table is the text resource "Lang/<code>/content",
// one JSON object of key -> text. A language whose table is missing or unreadable shows the
// English table; a key that is missing shows the caller's default.
//
// Start-up: Configure(...) with the device language and (optionally) the text resources, then
// Instance() from anywhere. Creation is guarded by a lock, so the first use may come from any
// thread; lookups are not synchronised and belong on the main thread.
#include "engine/core/Event.h"
#include "game/localization/DeviceLanguage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {
class TextResources;
}

namespace Game::Language {

struct LanguageSetup {
    DeviceLanguage Device;
    // Borrowed; must outlive the instance. Null: the texts of the current content library.
    const Engine::TextResources* Texts = nullptr;
    // The language the player picked (a supported code), empty when they never did.
    std::string Chosen;
};

class MultiLanguageManager final {
    struct CreationKey {};

public:
    static constexpr const char* DefaultLanguage = "en";
    static constexpr const char* LangTextPath = "Lang";
    // Codes with a text table, in the game's order. They are folder names: Finnish is "fu",
    // Norwegian "nn", Hindi "Hindi", Urdu "ur_PK".
    static const std::vector<std::string>& SupportedLanguageCodes();

    explicit MultiLanguageManager(CreationKey key, LanguageSetup setup);
    MultiLanguageManager(const MultiLanguageManager&) = delete;
    MultiLanguageManager& operator=(const MultiLanguageManager&) = delete;

    // Where the next created instance learns the device language and reads its texts. The
    // running instance (if any) keeps its language: the language is fixed for a run.
    static void Configure(LanguageSetup setup);
    // The instance, created (and its table loaded) on first use.
    [[nodiscard]] static MultiLanguageManager& Instance();
    // The instance if one exists; never creates.
    [[nodiscard]] static MultiLanguageManager* TryInstance();
    // Forgets the instance and the configuration (shutdown, tests). No lookup may be running.
    static void DestroyInstance();

    // Fills the supported list, picks the language, loads its table, then runs `callback` if given.
    void Init(const std::function<void()>& callback = {});

    // The text of `key`; when the key is missing, logs "Cannot Find <key> MultiLanguage Text"
    // (once per key) and returns `defaultStr`, or "" without one.
    [[nodiscard]] std::string GetLangString(std::string_view key, std::optional<std::string_view> defaultStr = std::nullopt) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // Shows the texts of `code` from now on and raises languageChanged. False (logged, nothing
    // changes) for a code that is not supported or has no readable table.
    bool SetLanguage(const std::string& code);
    // The supported codes whose table is there and readable, in the game's order: what the picker offers.
    [[nodiscard]] std::vector<std::string> AvailableLanguages() const;
    // Raised with the new code after SetLanguage loaded its table.
    Engine::Event<const std::string&> languageChanged;

    // The device language as a table code ("en" for anything the game cannot name), from the
    // configured device language. May be a code without a table ("eu"); Init then uses "en".
    [[nodiscard]] static std::string GetShortcutLanguage();
    // GetShortcutLanguage for a given device.
    [[nodiscard]] static std::string ShortcutLanguageOf(const DeviceLanguage& device);

    // Languages written right to left (Arabic, Hebrew, Persian, Urdu): their labels are laid out
    // from the right. Takes table codes ("ur_PK").
    [[nodiscard]] static bool IsRightToLeftLanguage(std::string_view code);
    [[nodiscard]] bool IsRightToLeft() const { return IsRightToLeftLanguage(m_Lang); }

    // The language whose texts are shown.
    [[nodiscard]] const std::string& MLang() const { return m_Lang; }
    [[nodiscard]] bool IsEn() const { return m_Lang == DefaultLanguage; }
    [[nodiscard]] size_t TextCount() const { return m_LangDict.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using TextTable = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    // False when the resource is missing, empty or not a JSON object.
    bool LoadTable(const std::string& code);
    [[nodiscard]] const Engine::TextResources* Texts() const;
    [[nodiscard]] bool IsSupported(const std::string& code) const;

    LanguageSetup setup;
    std::vector<std::string> m_SupportLanguages;
    std::string m_DefaultLanguages = DefaultLanguage;
    TextTable m_LangDict;
    std::string m_Lang = DefaultLanguage;
    // Keys already reported missing, so a label shown every frame logs once.
    mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> reportedMissing;

    static inline std::mutex syslock;
    static inline std::atomic<MultiLanguageManager*> _instance{nullptr};
    static inline std::unique_ptr<MultiLanguageManager> owned;
    static inline LanguageSetup configured;
};

// The text of `key` in the player's language; the key itself when no language manager runs (tests
// of a single page) or the table lacks it.
[[nodiscard]] std::string Localized(std::string_view key);

}  // namespace Game::Language
