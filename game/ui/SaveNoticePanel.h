#pragma once
// The one-time message that the save could not be read: it was restored from its backup copy, or
// some progress was reset. Shown over every page and the curtain the first time the main menu
// appears with a notice owed (SaveController::PendingLoadNotice), in the player's language; the
// notice then counts as told and never comes back for that incident. A tap on its button or
// VisibleSeconds of real time close it; it does not block the screen around it, so a first level
// that starts by itself plays on under it.
//
// The layout (data/UI/Pages/SaveNotice.json) has its own canvas and the objects named in Paths.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/time/TimerService.h"
#include "game/persistence/GlobalSave.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Engine {
class Button;
class Text;
class Transform;
}  // namespace Engine

namespace Kelvarin {

class SaveNoticePanel final : public Engine::Behaviour {
public:
    static constexpr const char* LayoutFile = "UI/Pages/SaveNotice.json";  // in the content folder
    static constexpr float VisibleSeconds = 12.0f;
    struct Paths {
        static constexpr const char* Message = "Window/Message";
        static constexpr const char* CloseButton = "Window/CloseButton";
    };

    // The text key that tells `incident`; empty for none.
    [[nodiscard]] static std::string_view MessageKey(SaveLoadIncident incident);

    // The main menu is shown: when a notice is owed, builds the panel under `uiRoot` (the page
    // root), shows the notice and marks it as told. Null when nothing is owed or the layout did
    // not load (logged; the notice stays owed).
    static SaveNoticePanel* ShowIfPending(Engine::Transform* uiRoot);

    // Builds the panel from its description (closed until Show).
    static SaveNoticePanel* Create(const nlohmann::json& description, Engine::Transform* parent);

    void Show(SaveLoadIncident incident);
    void Close();
    [[nodiscard]] bool IsShown() const;
    [[nodiscard]] std::string MessageText() const;

    void OnDestroy() override;

private:
    Engine::Ref<Engine::Text> message;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Subscription closeClicked;
    Engine::TimerHandle closeTimer;
};

}  // namespace Kelvarin
