#pragma once
// What the game knows of each language it has texts for, beyond the texts: the name the
// language's own speakers call it (shown by the language picker, so a player who cannot read
// the current language still finds theirs) and whether it is written right to left.
#include <span>
#include <string_view>

namespace Game::Language {

struct LanguageInfo {
    std::string_view Code;     // the text table's folder name
    std::string_view OwnName;  // in the language itself
    bool RightToLeft = false;
};

class LanguageCatalog final {
public:
    LanguageCatalog() = delete;
    // Every supported code, in the game's order.
    [[nodiscard]] static std::span<const LanguageInfo> All();
    // Null for a code the game does not support.
    [[nodiscard]] static const LanguageInfo* Find(std::string_view code);
    // The own name; the code itself for an unknown one.
    [[nodiscard]] static std::string_view OwnName(std::string_view code);
    [[nodiscard]] static bool IsRightToLeft(std::string_view code);
};

}  // namespace Game::Language
