#pragma once
// A label localized by key: each time it becomes active, its Text shows the text of `Key`, or
// keeps what it shows when the key has no text (so untranslated labels keep the designer's words).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Game::Language {

class Lang final : public Engine::Component {
public:
    std::string Key;

    // Applies the text now (also done on every enable).
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    Engine::Ref<Engine::Text> m_Text;
};

}  // namespace Game::Language
