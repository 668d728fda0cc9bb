/*
 * Compares the translated text tables with the English one and gathers the faults as a list of
 * errors, so one run reports many of them. The English table is read first, because both the list
 * of texts allowed to stay English and the translations are judged by its keys. Each table passes
 * through an encoding check and a strict parse before its texts are compared; a table that fails
 * there contributes its error and is not compared. The comparison looks at missing and extra keys,
 * fields such as "{0}", and texts that equal the English. All helpers append to one shared error
 * vector, so errors come out in the order of the checks.
 */
#include "game/localization/TextTableCheck.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "game/localization/MultiLanguageManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace Game::Language {
namespace {

using Engine::ContentError;

// The path shown in errors and in the list of checked files. ReadTable asks the library for the
// same table without the extension, so the two formats have to change together.
std::string TableFile(std::string_view code) { return fmt::format("Lang/{}/content.json", code); }

// JSON pointer of one member: '~' and '/' are escaped as the pointer syntax wants.
std::string MemberPath(std::string_view key) {
    // Escaping in one pass matters: with two replacements in the wrong order, the '~' of a fresh
    // "~1" would be escaped again. The key "a/b~c" becomes "/a~1b~0c".
    std::string path = "/";
    for (const char c : key) {
        if (c == '~') path += "~0";
        else if (c == '/') path += "~1";
        else path += c;
    }
    return path;
}

// Going through the JSON writer escapes quotes and line breaks, so a text stays on one line inside
// an error. The input must be valid UTF-8, because dump() throws on anything else.
std::string Quoted(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

// Numbers and texts are shown with their value, other types by name alone: 5 gives "number 5", an
// empty string gives text "", and a list gives "array".
std::string TypeName(const nlohmann::json& value) {
    if (value.is_number_integer() || value.is_number_float()) return "number " + value.dump();
    if (value.is_string()) return "text " + value.dump();
    return std::string(value.type_name());
}

void LineAndColumnOf(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// Names the text that holds the first broken byte: the bytes are replaced by U+FFFD, the result
// parsed, and the member holding a replacement character named. A byte outside every text (or a
// table that does not parse even then) is reported by line and column.
ContentError InvalidUtf8Error(const std::string& file, const std::string& text, size_t bad) {
    // `bad` must be an offset inside `text`, since that byte is read for the message. The position
    // is taken from the original text, because the repaired copy below has different offsets.
    int line = 0;
    int column = 0;
    LineAndColumnOf(text, bad, line, column);
    // The cast to unsigned keeps a byte such as 0xE9 from being formatted as a negative number
    // where char is signed.
    const std::string got =
        fmt::format("byte 0x{:02X} at line {}, column {}", static_cast<unsigned char>(text[bad]), line, column);
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string repaired;
    // FirstInvalidUtf8 answers relative to the rest it was given, so `next` is also the number of
    // good bytes to copy. Exactly one byte is replaced per round and the scan resumes right behind
    // it; a cut-off sequence can therefore leave several replacement characters, and the loop
    // always advances.
    for (size_t i = 0; i < text.size();) {
        const size_t next = FirstInvalidUtf8(std::string_view(text).substr(i));
        if (next == std::string_view::npos) {
            repaired.append(text, i, std::string::npos);
            break;
        }
        repaired.append(text, i, next);
        repaired += replacement;
        i += next + 1;
    }
    const nlohmann::json document = nlohmann::json::parse(repaired, nullptr, /*allow_exceptions=*/false);
    // A failed parse yields a discarded value, which is not an object, so it falls through to the
    // error without a path. Only the keys and direct text values of the top object are searched; a
    // broken byte deeper down also ends there.
    if (document.is_object()) {
        for (const auto& [key, value] : document.items()) {
            const bool inValue = value.is_string() && value.get<std::string>().find(replacement) != std::string::npos;
            if (inValue || key.find(replacement) != std::string::npos) return {file, MemberPath(key), "UTF-8 text", got, 0, 0};
        }
    }
    return {file, "", "UTF-8 text", got, 0, 0};
}

// The table as a JSON object, or none with the reason added to `errors`. Tables are read as strict
// JSON at run time, so a comment that the designer-data reader would accept is a fault here.
std::optional<nlohmann::json> ReadTable(const Engine::ContentLibrary& content, const std::string& code,
                                        std::vector<ContentError>& errors) {
    const std::string file = TableFile(code);
    const std::optional<std::string> text = content.Texts().Load(fmt::format("Lang/{}/content", code));
    if (!text) {
        errors.push_back({file, "", fmt::format("the text table of language \"{}\"", code), "no such file", 0, 0});
        return std::nullopt;
    }
    // The encoding is checked before parsing because a parse without exceptions would turn a bad
    // byte into a bare failure, with no hint of the byte or the text it sits in.
    if (const size_t bad = FirstInvalidUtf8(*text); bad != std::string::npos) {
        errors.push_back(InvalidUtf8Error(file, *text, bad));
        return std::nullopt;
    }
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        // The strict parse gives no reason for its failure, so the text is parsed again by the
        // more tolerant reader just to obtain one. If that reader accepts the text, a comment is
        // reported as the difference. The table is refused either way.
        auto lenient = Engine::JsonFile::Parse(*text, file);
        if (!lenient) {
            for (const ContentError& e : lenient.Errors()) errors.push_back(e);
        } else {
            errors.push_back({file, "", "JSON without comments", "a comment", 0, 0});
        }
        return std::nullopt;
    }
    if (!document.is_object()) {
        errors.push_back({file, "", "one JSON object of key -> text", TypeName(document), 0, 0});
        return std::nullopt;
    }
    return document;
}

// The texts that may, and then must, equal the English one. CheckTranslation treats a key as kept
// if it is in `names` or in the set for the language at hand.
struct SameAsEnglish {
    std::set<std::string> names;                         // keys kept in every language
    std::map<std::string, std::set<std::string>> words;  // code -> keys kept in that language
};

// Bad entries are reported and skipped while the good ones still count. If the list cannot be used
// at all, the result is empty, and each translated text that equals the English is then reported
// as well.
SameAsEnglish ReadSameAsEnglish(const Engine::ContentLibrary& content, const nlohmann::json& english,
                                std::vector<ContentError>& errors) {
    SameAsEnglish list;
    const std::string file(SameAsEnglishFile);
    const auto document = content.LoadJson(file);
    if (!document) {
        for (const ContentError& e : document.Errors()) errors.push_back(e);
        return list;
    }
    const nlohmann::json& root = document.Value();
    // Turns one list entry into a key, or reports it at `path`. Demanding that the key exists in
    // the English table exposes entries left behind when a text was renamed or removed.
    const auto englishKey = [&](const nlohmann::json& entry, const std::string& path) -> std::optional<std::string> {
        if (!entry.is_string()) {
            errors.push_back({file, path, "a key of the English table", TypeName(entry), 0, 0});
            return std::nullopt;
        }
        const std::string key = entry.get<std::string>();
        if (!english.contains(key)) {
            errors.push_back({file, path, "a key of the English table", Quoted(key), 0, 0});
            return std::nullopt;
        }
        return key;
    };
    // "names" is required, even if empty. The order of the tests matters: indexing a const JSON
    // object with an absent key is not allowed, so contains() has to come first, here and in the
    // message.
    if (!root.is_object() || !root.contains("names") || !root["names"].is_array()) {
        errors.push_back({file, "/names", "a list of keys", root.is_object() && root.contains("names") ? TypeName(root["names"]) : "missing", 0, 0});
        return list;
    }
    for (size_t i = 0; i < root["names"].size(); ++i) {
        if (auto key = englishKey(root["names"][i], fmt::format("/names/{}", i))) list.names.insert(*key);
    }
    // "words" may be left out, in which case no language has exceptions of its own.
    if (!root.contains("words")) return list;
    if (!root["words"].is_object()) {
        errors.push_back({file, "/words", "an object of language code -> list of keys", TypeName(root["words"]), 0, 0});
        return list;
    }
    const std::vector<std::string>& codes = MultiLanguageManager::SupportedLanguageCodes();
    for (const auto& [code, keys] : root["words"].items()) {
        const std::string path = "/words" + MemberPath(code);
        // The default language is refused although it has a table, because it is the source of the
        // comparison and is never passed to CheckTranslation.
        if (code == MultiLanguageManager::DefaultLanguage || std::find(codes.begin(), codes.end(), code) == codes.end()) {
            errors.push_back({file, path, "the code of a translated language", Quoted(code), 0, 0});
            continue;
        }
        if (!keys.is_array()) {
            errors.push_back({file, path, "a list of keys", TypeName(keys), 0, 0});
            continue;
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            if (auto key = englishKey(keys[i], fmt::format("{}/{}", path, i))) list.words[code].insert(*key);
        }
    }
    return list;
}

// An empty list becomes "none", so the error for a text without fields still reads as a sentence.
std::string JoinFields(const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& f : fields) out += (out.empty() ? "" : " ") + f;
    return out.empty() ? "none" : out;
}

// Walks the English keys to find missing and faulty texts, then the translated keys to find extra
// ones. A fault that makes further tests pointless moves on to the next key; a field mismatch does
// not, so one text can produce two errors.
void CheckTranslation(const std::string& code, const nlohmann::json& table, const nlohmann::json& english,
                      const SameAsEnglish& same, std::vector<ContentError>& errors) {
    const std::string file = TableFile(code);
    // Most languages may have no entry of their own, so the end iterator must be tested before
    // use. The lookup is done once here, not for each key.
    const auto words = same.words.find(code);
    const auto keptInThisLanguage = [&](const std::string& key) {
        return same.names.contains(key) || (words != same.words.end() && words->second.contains(key));
    };
    for (const auto& [key, englishValue] : english.items()) {
        const std::string path = MemberPath(key);
        if (!table.contains(key)) {
            errors.push_back({file, path, "a text for every key of the English table", "missing", 0, 0});
            continue;
        }
        const nlohmann::json& value = table[key];
        if (!value.is_string()) {
            errors.push_back({file, path, "text", TypeName(value), 0, 0});
            continue;
        }
        const std::string text = value.get<std::string>();
        if (!englishValue.is_string()) continue;  // reported on the English table
        const std::string source = englishValue.get<std::string>();
        if (text.empty()) {
            errors.push_back({file, path, "a text", "an empty one", 0, 0});
            continue;
        }
        std::vector<std::string> expectedFields = TextFields(source);
        std::vector<std::string> gotFields = TextFields(text);
        // Sorting lets a translation change the word order while the number of uses still counts:
        // "{1}: {0}" matches "{0} of {1}", but "{0}" alone does not, nor does "{0} {0} {1}". The
        // message extracts the fields again to show them in text order.
        std::sort(expectedFields.begin(), expectedFields.end());
        std::sort(gotFields.begin(), gotFields.end());
        if (expectedFields != gotFields) {
            errors.push_back({file, path, fmt::format("the fields of the English text ({})", JoinFields(TextFields(source))),
                              fmt::format("{} in {}", JoinFields(TextFields(text)), Quoted(text)), 0, 0});
        }
        const bool kept = keptInThisLanguage(key);
        // Equality and listing must agree. Equal and listed, or different and not listed, is fine;
        // the two mixed cases are errors. The comparison is exact, so a single changed space
        // already counts as a translation.
        if (text == source && !kept) {
            errors.push_back({file, path, "a translation, or the key listed in " + std::string(SameAsEnglishFile),
                              "the English text " + Quoted(text), 0, 0});
        } else if (text != source && kept) {
            // A stale entry would let a later English copy slip through unnoticed.
            errors.push_back({file, path, "the English text (the key is listed in " + std::string(SameAsEnglishFile) + ")",
                              Quoted(text), 0, 0});
        }
    }
    // The loop above sees only English keys, so a leftover or misspelt key in the translation
    // needs this pass in the other direction.
    for (const auto& [key, value] : table.items()) {
        if (!english.contains(key)) errors.push_back({file, MemberPath(key), "only keys of the English table", "an unknown key", 0, 0});
    }
}

}  // namespace

// Scans once from left to right and jumps behind each field it finds, so fields never overlap.
// Repeated fields are kept, which CheckTranslation relies on. "%5.2f of {0}" gives "%5.2f" and
// "{0}".
std::vector<std::string> TextFields(std::string_view text) {
    std::vector<std::string> fields;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            // Searching for either brace finds the innermost pair: in "{{0}" the first brace meets
            // another opening one and is passed over, and the second yields "{0}". An opening
            // brace that is never closed is plain text.
            const size_t close = text.find_first_of("{}", i + 1);
            if (close != std::string_view::npos && text[close] == '}') {
                fields.emplace_back(text.substr(i, close - i + 1));
                i = close;
            }
        } else if (text[i] == '%') {
            if (i + 1 < text.size() && text[i + 1] == '%') {
                ++i;  // a literal percent sign
                continue;
            }
            // Skips flags, width and precision up to the conversion letter. A space is among the
            // flags, so "5% done" yields the field "% d". Without a known letter the percent sign
            // is plain text, and scanning continues right behind it.
            size_t end = i + 1;
            while (end < text.size() && std::string_view("-+ 0#.123456789").find(text[end]) != std::string_view::npos) ++end;
            if (end < text.size() && std::string_view("sdifuxXeEgGc").find(text[end]) != std::string_view::npos) {
                fields.emplace_back(text.substr(i, end - i + 1));
                i = end;
            }
        }
    }
    return fields;
}

// Decodes sequence by sequence and returns the offset of the lead byte of a faulty one, even when
// a later byte in it is at fault.
size_t FirstInvalidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Starting at 0xC2 leaves out 0xC0 and 0xC1, which could only encode values below 0x80.
        // That is why the overlong test further down needs no case for two bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return i;  // a continuation byte without a lead, or a lead UTF-8 never uses
        }
        // Must precede the loop, which reads up to `length` bytes from `i`; a sequence cut off by
        // the end of the text stops here.
        if (i + length > text.size()) return i;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return i;
            // Each continuation byte adds six bits. For E2 82 AC the code goes from 0x2 to 0x82 to
            // 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Rejects values that would fit a shorter sequence: E0 80 AF decodes to 0x2F, below the
        // 0x800 where three bytes begin. The next line also catches F4 90 80 80, whose lead byte
        // is allowed but whose value is 0x110000.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return i;
        i += length;
    }
    return std::string_view::npos;
}

// Files are added to `checked` before they are read, so a missing one is listed too.
std::vector<ContentError> CheckTextTables(const Engine::ContentLibrary& content, std::vector<std::string>& checked) {
    std::vector<ContentError> errors;
    const std::vector<std::string>& codes = MultiLanguageManager::SupportedLanguageCodes();
    const std::string englishCode = MultiLanguageManager::DefaultLanguage;
    checked.push_back(TableFile(englishCode));
    const std::optional<nlohmann::json> english = ReadTable(content, englishCode, errors);
    if (english) {
        for (const auto& [key, value] : english->items()) {
            if (!value.is_string() || value.get<std::string>().empty()) {
                // An empty text shows up as text "" here, since TypeName prints the value.
                errors.push_back({TableFile(englishCode), MemberPath(key), "a text", TypeName(value), 0, 0});
            }
        }
    }
    checked.emplace_back(SameAsEnglishFile);
    // Without a usable English table there is nothing to judge the list by, so it is not read. The
    // translations below are still loaded, which reports their own encoding and syntax faults.
    const SameAsEnglish same = english ? ReadSameAsEnglish(content, *english, errors) : SameAsEnglish{};
    for (const std::string& code : codes) {
        if (code == englishCode) continue;
        checked.push_back(TableFile(code));
        const std::optional<nlohmann::json> table = ReadTable(content, code, errors);
        if (table && english) CheckTranslation(code, *table, *english, same, errors);
    }
    // A folder the game never opens is a table nobody sees: usually a code spelt as a locale ("fi").
    std::error_code ec;
    // With the error code overload, a folder that cannot be opened gives an empty loop instead of
    // an exception. Plain files beside the language folders are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(content.PathOf("Lang"), ec)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        if (std::find(codes.begin(), codes.end(), name) == codes.end()) {
            errors.push_back({"Lang/" + name, "", "a folder named by a supported language code", Quoted(name), 0, 0});
        }
    }
    return errors;
}

}  // namespace Game::Language
