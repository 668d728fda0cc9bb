/*
 * Builds the debug panel from a layout, connects its buttons to the commands handed in, and offers
 * two ways to open it: shaking the phone and tapping a DebugEntry area. Create wires everything
 * and leaves the panel hidden. SetUp reads the stored skip-ad value and registers the shake
 * handler, and Open calls it first, so the tap route works even if nobody called SetUp before. The
 * skip-ad switch reports to its command and to the saved game data.
 */
#include "game/ui/DebugPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/GameData.h"
#include "game/ui/PageLayout.h"
#include "game/ui/ShakePhoneWithVibrateWrapper.h"
#include "game/ui/SliderSwitch.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Kelvarin {

namespace {

constexpr const char* LogPrefix = "[Debug Panel]";

using Game::GameData::GameData;

}  // namespace

DebugPanel* DebugPanel::Create(const nlohmann::json& description, Engine::Transform* parent, DebugCommands panelCommands) {
    Engine::GameObject* root = PageLayout::BuildLayout(description, "panel", parent, LogPrefix);
    if (root == nullptr) return nullptr;
    DebugPanel& panel = root->AddComponent<DebugPanel>();
    panel.commands = std::move(panelCommands);
    std::vector<std::string> missing;
    auto* knob = PageLayout::FindComponent<Engine::RectTransform>(*root, Paths::SkipAdKnob, missing);
    auto* track = PageLayout::FindComponent<Engine::Image>(*root, Paths::SkipAdTrack, missing);
    auto* skipButton = PageLayout::FindComponent<Engine::Button>(*root, Paths::SkipAdButton, missing);
    // The switch needs all three parts; if one is missing it is left out, skipAdSwitch stays
    // empty, and the other buttons are still wired.
    if (knob != nullptr && track != nullptr && skipButton != nullptr) {
        SliderSwitch& toggle = skipButton->GetGameObject().AddComponent<SliderSwitch>();
        toggle.Configure(*knob, *track, *skipButton);
        toggle.clickSlideSwitch = [p = &panel](bool skip) { p->OnSkipAdChanged(skip); };
        panel.skipAdSwitch = Engine::Ref<SliderSwitch>(&toggle);
    }
    // The table points into panel.commands, so the commands must already have been moved there.
    const std::pair<const char*, std::function<void()>*> buttons[] = {
        {Paths::NextLevel, &panel.commands.NextLevel}, {Paths::PreviousLevel, &panel.commands.PreviousLevel},
        {Paths::ReloadRoom, &panel.commands.ReloadRoom}, {Paths::AddCoins, &panel.commands.AddCoins},
        {Paths::UnlockAll, &panel.commands.UnlockAll}};
    for (const auto& [path, command] : buttons) {
        Engine::Button* button = PageLayout::FindComponent<Engine::Button>(*root, path, missing);
        if (button == nullptr) continue;
        // A button without a command is hidden instead of wired, so the handler below never calls
        // an empty function.
        if (!*command) {
            button->GetGameObject().SetActive(false);
            continue;
        }
        // The command and path are captured by value because the table is local to this call while
        // the handler lives on in the panel.
        panel.subscriptions.push_back(button->onClick.Subscribe([command = *command, path = std::string(path)] {
            Engine::Log::InfoF("{}: {}", LogPrefix, path);
            command();
        }));
    }
    if (Engine::Button* close = PageLayout::FindComponent<Engine::Button>(*root, Paths::Close, missing)) {
        panel.subscriptions.push_back(close->onClick.Subscribe([p = &panel] { p->Close(); }));
    }
    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    // Hidden only after the wiring is done; Open activates it later.
    root->SetActive(false);
    return &panel;
}

Engine::Button* DebugPanel::ButtonAt(const char* path) const {
    Engine::Transform* found = GetTransform().Find(path);
    return found != nullptr ? found->GetGameObject().GetComponent<Engine::Button>() : nullptr;
}

// Runs its body once. The flag is set up front, so opening the panel repeatedly does not register
// the shake handler again.
void DebugPanel::SetUp() {
    if (isSetUp) return;
    isSetUp = true;
    // Shown as stored; the ad manager's flag follows only a change of the switch.
    if (SliderSwitch* toggle = skipAdSwitch.Get()) toggle->InitSlideSwitch(GameData::debugIsCloseAd.Value());
    // The shake wrapper is a shared instance that may outlive this panel, so the handler holds a
    // Ref and checks it instead of capturing this.
    const Engine::Ref<DebugPanel> self(this);
    ShakePhoneWithVibrateWrapper::Instance().Init(
        [self] {
            if (DebugPanel* panel = self.Get()) panel->Open();
        },
        ShakeThreshold);
    Engine::Log::InfoF("{}: set up", LogPrefix);
}

void DebugPanel::Open() {
    SetUp();
    GetGameObject().SetActive(true);
    // Moves the panel behind its siblings in order, so it is drawn on top of them.
    GetTransform().SetAsLastSibling();
}

void DebugPanel::Close() { GetGameObject().SetActive(false); }

bool DebugPanel::IsOpen() const { return GetGameObject().ActiveSelf(); }

// The command is optional; the choice is stored either way and is what SetUp shows next time.
void DebugPanel::OnSkipAdChanged(bool skip) {
    if (commands.SetSkipAd) commands.SetSkipAd(skip);
    GameData::debugIsCloseAd.SetValue(skip);
}

// ---------------------------------------------------------------- tap area

DebugEntry* DebugEntry::Create(const nlohmann::json& description, Engine::Transform* parent, DebugPanel& debugPanel) {
    Engine::GameObject* root = PageLayout::BuildLayout(description, "entry", parent, LogPrefix);
    if (root == nullptr) return nullptr;
    DebugEntry& entry = root->AddComponent<DebugEntry>();
    entry.panel = Engine::Ref<DebugPanel>(&debugPanel);
    entry.button = Engine::Ref<Engine::Button>(root->GetComponent<Engine::Button>());
    if (Engine::Button* button = entry.button.Get()) {
        entry.subscription = button->onClick.Subscribe([e = &entry] { e->OnTap(); });
    } else {
        // The entry is still returned in this case, but without a tap handler.
        Engine::Log::ErrorF("{}: the tap area has no button", LogPrefix);
    }
    return &entry;
}

void DebugEntry::OnTap() {
    ++taps;
    // The count is not reset here, so after TapsToOpen taps each further tap opens the panel again
    // at once.
    if (taps < TapsToOpen) return;
    GameData::isOpenDebug.SetValue(true);
    if (DebugPanel* p = panel.Get()) p->Open();
}

}  // namespace Kelvarin
