/*
 * Picks the language to show, loads its JSON table into memory and looks texts up in it. Configure
 * stores a setup, and the first Instance call copies it into a new manager whose constructor runs
 * Init; a later Configure therefore affects the next instance, not the running one. Init and
 * SetLanguage both fill the table through LoadTable, which reports failure by its result so that
 * the caller decides what to fall back to. The static state is guarded by one mutex plus an atomic
 * pointer, while the table itself has no lock.
 */
#include "game/localization/MultiLanguageManager.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/TextResources.h"
#include "engine/core/Log.h"
#include "game/localization/LanguageCatalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Game::Language {
namespace {

constexpr size_t initialTableCapacity = 100;

// The code becomes a folder name unchanged: "fr" gives "Lang/fr/content".
std::string ResourceName(std::string_view code) {
    return std::string(MultiLanguageManager::LangTextPath) + "/" + std::string(code) + "/content";
}

// The platform's display language, for languages the named value does not settle.
std::string CodeOfDisplayLanguage(const DeviceLanguage& device) {
    // No query, a failed query and an unlisted name all end in English, so the caller gets a
    // usable code in every case.
    if (!device.DisplayLanguage) return MultiLanguageManager::DefaultLanguage;
    const std::optional<std::string> display = device.DisplayLanguage();
    if (!display) return MultiLanguageManager::DefaultLanguage;
    const std::string& name = *display;
    // The names are compared exactly, and the codes returned must match the catalog's spelling,
    // such as "Hindi" and "ur_PK".
    if (name == "Hindi" || name == "हिन्दी") return "Hindi";
    if (name == "Tagalog" || name == "Filipino") return "fil";
    if (name == "Urdu") return "ur_PK";
    if (name == "Bengali") return "bn";
    if (name == "Burmese") return "my";
    if (name == "Malay") return "ms";
    if (name == "Persian") return "fa";
    if (name == "Swahili") return "sw";
    return MultiLanguageManager::DefaultLanguage;
}

}  // namespace

const std::vector<std::string>& MultiLanguageManager::SupportedLanguageCodes() {
    // The catalog holds the list, with each language's own name and direction.
    static const std::vector<std::string> codes = [] {
        // Built once, on the first call; the language makes initialising a local static
        // thread-safe, so no lock is needed here.
        std::vector<std::string> all;
        for (const LanguageInfo& language : LanguageCatalog::All()) all.emplace_back(language.Code);
        return all;
    }();
    return codes;
}

// The constructor is public because std::make_unique has to call it; the key parameter's type is
// private to the class. Init runs inside construction, so the table is loaded before the instance
// is published.
MultiLanguageManager::MultiLanguageManager(CreationKey /*key*/, LanguageSetup languageSetup) : setup(std::move(languageSetup)) {
    Init();
}

void MultiLanguageManager::Configure(LanguageSetup languageSetup) {
    std::lock_guard lock(syslock);
    configured = std::move(languageSetup);
}

MultiLanguageManager& MultiLanguageManager::Instance() {
    // Fast path without the lock. The acquire load pairs with the release store below, so a thread
    // that sees the pointer also sees the finished object and its table.
    if (MultiLanguageManager* existing = _instance.load(std::memory_order_acquire)) return *existing;
    std::lock_guard lock(syslock);
    // Tested again under the lock: another thread may have created it while this one waited.
    if (MultiLanguageManager* existing = _instance.load(std::memory_order_relaxed)) return *existing;
    // Runs the constructor, and with it Init, while syslock is held. Nothing called from there may
    // take syslock again, because std::mutex is not recursive: Init uses ShortcutLanguageOf on its
    // own setup, as GetShortcutLanguage would deadlock.
    owned = std::make_unique<MultiLanguageManager>(CreationKey{}, configured);
    _instance.store(owned.get(), std::memory_order_release);
    return *owned;
}

MultiLanguageManager* MultiLanguageManager::TryInstance() { return _instance.load(std::memory_order_acquire); }

void MultiLanguageManager::DestroyInstance() {
    std::lock_guard lock(syslock);
    // Cleared before the object is destroyed, so that TryInstance stops handing out the pointer
    // first. Resetting the configuration as well means an Instance call without a new Configure
    // starts with no device queries, which leads to English.
    _instance.store(nullptr, std::memory_order_release);
    owned.reset();
    configured = {};
}

// The fallback order is the chosen language, the device language, then English. If even English
// fails the table stays empty and lookups return their defaults. The callback runs on every one of
// these paths, so it does not signal that a table was loaded.
void MultiLanguageManager::Init(const std::function<void()>& callback) {
    m_SupportLanguages = SupportedLanguageCodes();
    m_LangDict.clear();
    m_LangDict.reserve(initialTableCapacity);
    reportedMissing.clear();

    if (!setup.Chosen.empty()) {
        // The player's own pick wins over the device; a pick whose table went missing falls back to the device.
        if (IsSupported(setup.Chosen) && LoadTable(setup.Chosen)) {
            m_Lang = setup.Chosen;
            if (callback) callback();
            return;
        }
        Engine::Log::ErrorF("[Language]: the chosen language \"{}\" has no texts; showing the device language", setup.Chosen);
        m_LangDict.clear();
    }
    m_Lang = ShortcutLanguageOf(setup.Device);
    // ShortcutLanguageOf can name a language outside the catalog: Basque gives "eu", which becomes
    // "en" here without an error being logged.
    if (!IsSupported(m_Lang)) m_Lang = m_DefaultLanguages;
    if (!LoadTable(m_Lang)) {
        Engine::Log::Error("本地多语言文本资源丢失");
        if (m_Lang != m_DefaultLanguages) {
            // Languages whose table has not been written yet show English rather than blanks.
            Engine::Log::ErrorF("[Language]: no texts in \"{}\"; showing English", ResourceName(m_Lang));
            // m_Lang changes before the second load, so MLang and the text direction describe
            // English even when its table is missing too.
            m_Lang = m_DefaultLanguages;
            if (!LoadTable(m_Lang)) {
                Engine::Log::ErrorF("[Language]: no texts in \"{}\" either; every text shows its default", ResourceName(m_Lang));
            }
        } else {
            Engine::Log::ErrorF("[Language]: no texts in \"{}\"; every text shows its default", ResourceName(m_Lang));
        }
    }
    if (callback) callback();
}

// Texts given in the setup win over the current content library. The source is looked up again for
// each load rather than kept, and null means there is nowhere to read from.
const Engine::TextResources* MultiLanguageManager::Texts() const {
    if (setup.Texts != nullptr) return setup.Texts;
    if (Engine::ContentLibrary* library = Engine::ContentLibrary::TryCurrent()) return &library->Texts();
    return nullptr;
}

bool MultiLanguageManager::IsSupported(const std::string& code) const {
    const std::vector<std::string>& codes = m_SupportLanguages.empty() ? SupportedLanguageCodes() : m_SupportLanguages;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool MultiLanguageManager::SetLanguage(const std::string& code) {
    if (!IsSupported(code)) {
        Engine::Log::ErrorF("[Language]: \"{}\" is not a language of the game; the texts stay in \"{}\"", code, m_Lang);
        return false;
    }
    // LoadTable adds to the current table without clearing it, so the old one is set aside first.
    // Otherwise a key present in French but absent from German would go on showing French after
    // the switch. Keeping the old table also lets a failed load be undone.
    TextTable previous = std::move(m_LangDict);
    m_LangDict = TextTable();
    m_LangDict.reserve(initialTableCapacity);
    if (!LoadTable(code)) {
        Engine::Log::ErrorF("[Language]: no texts in \"{}\"; the texts stay in \"{}\"", ResourceName(code), m_Lang);
        m_LangDict = std::move(previous);
        return false;
    }
    m_Lang = code;
    // A key missing from the new table deserves its own log line, even if it was already reported
    // for the previous language.
    reportedMissing.clear();
    // Raised last, so that listeners reading texts or MLang already get the new language.
    languageChanged.Raise(m_Lang);
    return true;
}

std::vector<std::string> MultiLanguageManager::AvailableLanguages() const {
    std::vector<std::string> available;
    const Engine::TextResources* texts = Texts();
    if (texts == nullptr) return available;
    // Parses each table it finds on every call, so this suits opening a picker, not calling every
    // frame.
    for (const std::string& code : SupportedLanguageCodes()) {
        const std::optional<std::string> text = texts->Load(ResourceName(code));
        if (!text || text->empty()) continue;
        // Only tables SetLanguage can load: a broken one would be offered and then refused.
        if (nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false).is_object()) available.push_back(code);
    }
    return available;
}

// Adds the texts of one table to m_LangDict; callers empty it beforehand. The failure checks all
// come before the first insert, so a false result leaves the dictionary as it was.
bool MultiLanguageManager::LoadTable(const std::string& code) {
    const Engine::TextResources* texts = Texts();
    const std::string name = ResourceName(code);
    if (texts == nullptr) {
        Engine::Log::ErrorF("[Language]: no content to read \"{}\" from", name);
        return false;
    }
    const std::optional<std::string> text = texts->Load(name);
    if (!text || text->empty()) return false;

    // With exceptions off, malformed JSON yields a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) {
        Engine::Log::ErrorF("[Language]: \"{}\" is not a JSON object of texts", name);
        return false;
    }
    // Members that are not strings are counted and reported in one line instead of one each. For
    // {"A": "x", "B": 3, "C": null}, A is loaded, skipped ends at 2 and "B" is named. The load
    // still succeeds, even if no member was a string.
    int skipped = 0;
    std::string firstSkipped;
    for (const auto& [key, value] : document.items()) {
        if (!value.is_string()) {
            if (skipped++ == 0) firstSkipped = key;
            continue;
        }
        m_LangDict.insert_or_assign(key, value.get<std::string>());
    }
    if (skipped > 0) {
        Engine::Log::ErrorF("[Language]: \"{}\": {} member(s) are not texts and were skipped, the first is \"{}\"", name,
                            skipped, firstSkipped);
    }
    return true;
}

std::string MultiLanguageManager::GetLangString(std::string_view key, std::optional<std::string_view> defaultStr) const {
    // The table's hash and equality accept a string_view, so a lookup builds no temporary string.
    if (const auto it = m_LangDict.find(key); it != m_LangDict.end()) return it->second;
    // reportedMissing is mutable, so this const lookup writes to it on a miss; two threads must
    // not call it at once.
    if (reportedMissing.find(key) == reportedMissing.end()) {
        reportedMissing.emplace(key);
        Engine::Log::Error("Cannot Find " + std::string(key) + " MultiLanguage Text");
    }
    return defaultStr ? std::string(*defaultStr) : std::string();
}

bool MultiLanguageManager::IsRightToLeftLanguage(std::string_view code) {
    return LanguageCatalog::IsRightToLeft(code);
}

bool MultiLanguageManager::HasKey(std::string_view key) const { return m_LangDict.find(key) != m_LangDict.end(); }

std::string MultiLanguageManager::GetShortcutLanguage() {
    // Copies the device under the lock and queries it after release, so the device callbacks run
    // without syslock held.
    DeviceLanguage device;
    {
        std::lock_guard lock(syslock);
        device = configured.Device;
    }
    return ShortcutLanguageOf(device);
}

std::string MultiLanguageManager::ShortcutLanguageOf(const DeviceLanguage& device) {
    // Without a System query the language is Unknown, which returns "en" straight away; the
    // display language is not asked in that case.
    const SystemLanguage language = device.System ? device.System() : SystemLanguage::Unknown;
    switch (language) {
        case SystemLanguage::Afrikaans: return "af";
        case SystemLanguage::Arabic: return "ar";
        case SystemLanguage::Basque: return "eu";
        case SystemLanguage::Belarusian: return "be";
        case SystemLanguage::Bulgarian: return "bg";
        case SystemLanguage::Catalan: return "ca";
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return "zh-Hans-CN";
        case SystemLanguage::ChineseTraditional: return "zh-Hant-HK";
        case SystemLanguage::Czech: return "cs";
        case SystemLanguage::Danish: return "da";
        case SystemLanguage::Dutch: return "nl";
        case SystemLanguage::English:
        case SystemLanguage::Unknown: return "en";
        case SystemLanguage::Estonian: return "et";
        case SystemLanguage::Faroese: return "fo";
        case SystemLanguage::Finnish: return "fu";
        case SystemLanguage::French: return "fr";
        case SystemLanguage::German: return "de";
        case SystemLanguage::Greek: return "el";
        case SystemLanguage::Hebrew: return "he";
        case SystemLanguage::Hungarian: return "hu";
        case SystemLanguage::Icelandic: return "is";
        case SystemLanguage::Indonesian: return "id";
        case SystemLanguage::Italian: return "it";
        case SystemLanguage::Japanese: return "ja";
        case SystemLanguage::Korean: return "ko";
        case SystemLanguage::Latvian: return "lv";
        case SystemLanguage::Lithuanian: return "lt";
        case SystemLanguage::Norwegian: return "nn";
        case SystemLanguage::Polish: return "pl";
        case SystemLanguage::Portuguese: return "pt";
        case SystemLanguage::Romanian: return "ro";
        case SystemLanguage::Russian: return "ru";
        case SystemLanguage::SerboCroatian: return "sr";
        case SystemLanguage::Slovak: return "sk";
        case SystemLanguage::Slovenian: return "sl";
        case SystemLanguage::Spanish: return "es";
        case SystemLanguage::Swedish: return "sv";
        case SystemLanguage::Thai: return "th";
        case SystemLanguage::Turkish: return "tr";
        case SystemLanguage::Ukrainian: return "uk";
        case SystemLanguage::Vietnamese: return "vi";
        // These languages leave the switch and are settled by the display name instead. For
        // example, Malay with the display name "Malay" gives "ms", but with a failed query it
        // gives "en".
        case SystemLanguage::Hindi:
        case SystemLanguage::Bengali:
        case SystemLanguage::Burmese:
        case SystemLanguage::Filipino:
        case SystemLanguage::Malay:
        case SystemLanguage::Persian:
        case SystemLanguage::Swahili:
        case SystemLanguage::Urdu: break;
    }
    return CodeOfDisplayLanguage(device);
}

std::string Localized(std::string_view key) {
    // TryInstance keeps a lookup from creating the manager and loading a table as a side effect.
    // Passing the key as its own default makes a missing text show the key instead of a blank.
    if (const auto* languages = MultiLanguageManager::TryInstance()) return languages->GetLangString(key, key);
    return std::string(key);
}

}  // namespace Game::Language
