#pragma once
// A label made of a fixed prefix, the text of `Key` and a fixed suffix, applied each time it
// becomes active. A key without a text leaves only the prefix and suffix.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>

namespace Game::Language {

class TowLang final : public Engine::Component {
public:
    std::string Key;
    std::string Pre;
    std::string Shuffle;  // the suffix

    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    Engine::Ref<Engine::Text> m_Text;
};

}  // namespace Game::Language
