/*
 * Keeps the character roster in unlock order and answers lookups against it. ReadJson fills the
 * list in file order and reports an empty one; Initialise then sorts it. The two level queries
 * scan from the front for the first character above a level, so they need that sort to have run.
 */
#include "game/character/CharactersDatabase.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Kelvarin::Strandfire {

void CharactersDatabase::Initialise() {
    std::stable_sort(characters.begin(), characters.end(),
                     [](const Character& a, const Character& b) { return a.RequiredLevel() < b.RequiredLevel(); });
    for (Character& character : characters) {
        Engine::Log::InfoF("characters[i].Initialise():{0},{1}", character.Name(), character.RequiredLevel());
        character.Initialise();
    }
}

Character* CharactersDatabase::GetCharacter(CharacterType type) {
    for (Character& character : characters) {
        if (character.Type() == type) return &character;
    }
    return nullptr;
}

Character* CharactersDatabase::GetNextCharacterToUnlock(int level) {
    for (Character& character : characters) {
        if (character.RequiredLevel() > level) return &character;
    }
    return nullptr;
}

Character* CharactersDatabase::GetLastUnlockedCharacter(int level) {
    for (size_t i = 0; i < characters.size(); ++i) {
        // With required levels 1, 5 and 10, level 6 stops at index 2 and returns index 1. Level 0
        // stops at index 0 and returns that one.
        if (characters[i].RequiredLevel() > level) return &characters[i == 0 ? 0 : i - 1];
    }
    return nullptr;
}

void ReadJson(const Engine::JsonReader& reader, CharactersDatabase& out) {
    out.characters = reader.Required<std::vector<Character>>("characters");
    if (out.characters.empty()) reader.FailAt("characters", "at least one character", "an empty array");
}

}  // namespace Kelvarin::Strandfire
