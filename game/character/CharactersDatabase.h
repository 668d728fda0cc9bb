#pragma once
// The roster (designer data, data/Characters/CharactersDatabase.json): {"characters": [Character, ...]}.
// Initialise orders it by required level (stable); every position afterwards is in that order.
#include "game/character/CharacterData.h"

#include <vector>

namespace Kelvarin::Strandfire {

class CharactersDatabase final {
public:
    std::vector<Character> characters;

    [[nodiscard]] std::vector<Character>& Characters() { return characters; }
    [[nodiscard]] const std::vector<Character>& Characters() const { return characters; }

    // Orders the roster and initialises each character (attaches its save record).
    void Initialise();
    // The first character of that type; null when none.
    [[nodiscard]] Character* GetCharacter(CharacterType type);
    // At experience level `level`: the first character above it / the one before that (clamped to
    // the first). Both null when every character is unlocked.
    [[nodiscard]] Character* GetNextCharacterToUnlock(int level);
    [[nodiscard]] Character* GetLastUnlockedCharacter(int level);
};

void ReadJson(const Engine::JsonReader& reader, CharactersDatabase& out);

}  // namespace Kelvarin::Strandfire
