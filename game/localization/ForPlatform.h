#pragma once
// A label that shows the platform text (key "for Android"), applied each time it becomes active.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Game::Language {

class ForPlatform final : public Engine::Component {
public:
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    Engine::Ref<Engine::Text> m_Text;
};

}  // namespace Game::Language
