#pragma once
// A label localized by key: each time it becomes active, and whenever the player picks another
// language, its Text shows the text of `Key`, or the words it showed before its first refresh
// when the key has no text (so untranslated labels keep the designer's words in every language).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Game::Language {

class Lang final : public Engine::Component {
public:
    std::string Key;

    // Applies the text now (also done on every enable). Works on an inactive label too.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    Engine::Ref<Engine::Text> m_Text;
    bool textFound = false;
    std::string designerText;
};

}  // namespace Game::Language
