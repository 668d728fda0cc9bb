/*
 * Applies the selected language to the interface once, then again on each change. A change runs in
 * a fixed order: the language code and reading direction first, then the labels of both scenes,
 * then the texts the pages write, so texts are rewritten with the new direction already set. The
 * handler stays connected through the subscription in the caller's list.
 */
#include "game/startup/WireLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/ForPlatform.h"
#include "game/localization/Lang.h"
#include "game/localization/LanguageCatalog.h"
#include "game/localization/MultiLanguageManager.h"
#include "game/localization/TowLang.h"
#include "game/ui/UIController.h"
#include "game/ui/UIPage.h"

namespace Kelvarin {
namespace {

using Game::Language::LanguageCatalog;
using Game::Language::MultiLanguageManager;

void ShowLanguage(Engine::Runtime& runtime, const std::string& code) {
    Engine::UiSystem::Of(runtime).SetTextLanguage(code, LanguageCatalog::IsRightToLeft(code));
}

template <typename Label>
void RefreshAll(const Engine::Scene& scene) {
    for (Engine::GameObject* root : scene.RootObjects()) {
        for (Label* label : root->GetComponentsInChildren<Label>(true)) label->Refresh();
    }
}

}  // namespace

void RefreshLocalizedTexts(Engine::Runtime& runtime) {
    // RefreshAll walks one scene only; without the persistent scene here, its labels would keep
    // the old language.
    for (const Engine::Scene* scene : {&runtime.ActiveScene(), &runtime.PersistentScene()}) {
        RefreshAll<Game::Language::Lang>(*scene);
        RefreshAll<Game::Language::TowLang>(*scene);
        RefreshAll<Game::Language::ForPlatform>(*scene);
    }
    if (UIController* pages = UIController::TryInstance()) {
        for (const Engine::Ref<UIPage>& page : pages->Pages()) {
            if (UIPage* p = page.Get()) p->RefreshTexts();
        }
    }
}

void WireLanguage(Engine::Runtime& runtime, std::vector<Engine::Subscription>& subscriptions) {
    MultiLanguageManager& languages = MultiLanguageManager::Instance();
    ShowLanguage(runtime, languages.MLang());
    // The handler holds the runtime by reference, so the runtime must outlive the subscription.
    subscriptions.push_back(languages.languageChanged.Subscribe([&runtime](const std::string& code) {
        ShowLanguage(runtime, code);
        RefreshLocalizedTexts(runtime);
    }));
}

}  // namespace Kelvarin
