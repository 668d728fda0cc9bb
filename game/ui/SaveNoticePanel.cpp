/*
 * Shows a closable notice about a problem met while loading the save. ShowIfPending asks
 * SaveController for an incident, and PageLayout::Load reads the layout and calls back into
 * Create, which binds the parts and leaves the panel hidden. Show then fills in the text,
 * activates the panel and starts the timer that closes it. The button and that timer both end in
 * Close, which hides the panel without destroying it.
 */
#include "game/ui/SaveNoticePanel.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/localization/LangKeys.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/persistence/SaveController.h"
#include "game/ui/PageLayout.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Kelvarin {
namespace {

constexpr std::string_view LogPrefix = "[Save Notice]";

using Game::Language::MultiLanguageManager;
namespace LangKeys = Game::Language::LangKeys;

}  // namespace

std::string_view SaveNoticePanel::MessageKey(SaveLoadIncident incident) {
    switch (incident) {
        case SaveLoadIncident::RestoredFromBackup: return LangKeys::SaveRestoredFromBackup;
        case SaveLoadIncident::ProgressReset: return LangKeys::SaveProgressReset;
        case SaveLoadIncident::None: break;
    }
    // None, or a value outside the enum, gives an empty key, which Show takes as nothing to tell.
    return {};
}

// The order matters: the notice is marked as shown only after the panel was built and Show was
// called. Both early failures return before that, so the incident stays pending and a later call
// can try again.
SaveNoticePanel* SaveNoticePanel::ShowIfPending(Engine::Transform* uiRoot) {
    const SaveLoadIncident incident = SaveController::PendingLoadNotice();
    if (incident == SaveLoadIncident::None) return nullptr;
    Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
    if (content == nullptr) {
        Engine::Log::ErrorF("{}: No content is loaded; the notice waits for the next menu", LogPrefix);
        return nullptr;
    }
    SaveNoticePanel* panel = PageLayout::Load<SaveNoticePanel>(content->PathOf(LayoutFile).string(), uiRoot, LogPrefix);
    if (panel == nullptr) return nullptr;
    panel->Show(incident);
    SaveController::MarkLoadNoticeShown();
    return panel;
}

SaveNoticePanel* SaveNoticePanel::Create(const nlohmann::json& description, Engine::Transform* parent) {
    return PageLayout::CreatePage<SaveNoticePanel>(
        description, parent, LogPrefix, [&description](SaveNoticePanel& panel, Engine::GameObject& root) {
            // Collects paths from the part lookups and from LocalizeLabels, and is logged once
            // both are done. A missing part does not stop the build: without the button the panel
            // still closes by its timer.
            std::vector<std::string> missing;
            panel.message = Engine::Ref<Engine::Text>(PageLayout::FindComponent<Engine::Text>(root, Paths::Message, missing));
            Engine::Button* button = PageLayout::FindComponent<Engine::Button>(root, Paths::CloseButton, missing);
            panel.closeButton = Engine::Ref<Engine::Button>(button);
            if (button != nullptr) {
                // The click handler goes through a Ref, so a click arriving after the panel is
                // destroyed does nothing.
                Engine::Ref<SaveNoticePanel> self(&panel);
                panel.closeClicked = button->onClick.Subscribe([self] {
                    if (SaveNoticePanel* p = self.Get()) p->Close();
                });
            }
            // Fixed words of the layout follow the player's language.
            std::vector<std::string> labelErrors;
            PageLayout::LocalizeLabels(root, description, missing, labelErrors);
            for (const std::string& error : labelErrors) Engine::Log::ErrorF("{}: {}", LogPrefix, error);
            for (const std::string& path : missing) {
                Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
            }
            // Hidden last, once the parts are bound; Show makes it active again.
            root.SetActive(false);
        });
}

void SaveNoticePanel::Show(SaveLoadIncident incident) {
    const std::string_view key = MessageKey(incident);
    if (key.empty()) return;
    if (Engine::Text* text = message.Get()) text->text = MultiLanguageManager::Instance().GetLangString(key, key);
    Engine::Log::InfoF("{}: told the player \"{}\"", LogPrefix, key);
    GetGameObject().SetActive(true);
    GetTransform().SetAsLastSibling();  // over every page and the curtain
    Engine::TimerService& timers = GetRuntime().Timers();
    // Showing the panel again restarts the full VisibleSeconds; a timer left from the first call
    // would close it early.
    timers.Cancel(closeTimer);
    // Real time keeps the countdown independent of game time. The callback captures a bare this,
    // so the timer must not outlive the panel: it is owned by the panel, and OnDestroy cancels it
    // too.
    closeTimer = timers.After(VisibleSeconds, Engine::TimeBase::Real, [this] { Close(); }, this);
}

void SaveNoticePanel::Close() {
    // After a tap the timer is still pending, so it is dropped here and cannot act on a panel that
    // is already closed.
    GetRuntime().Timers().Cancel(closeTimer);
    GetGameObject().SetActive(false);
}

bool SaveNoticePanel::IsShown() const { return GetGameObject().ActiveSelf(); }

std::string SaveNoticePanel::MessageText() const {
    const Engine::Text* text = message.Get();
    return text != nullptr ? text->text : std::string();
}

void SaveNoticePanel::OnDestroy() {
    GetRuntime().Timers().Cancel(closeTimer);
    closeClicked = {};
}

}  // namespace Kelvarin
