/*
 * Turns a page's JSON description into a UI tree and ties labels and timed messages to it. The
 * usual path is LoadDescription, then BuildLayout, then a bind step in which the Find helpers look
 * parts up by path. Those helpers add an absent part to the caller's list and return null, so a
 * single pass can report all of them. No state is kept here; the lists and the timer handle belong
 * to the caller.
 */
#include "game/ui/PageLayout.h"

#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/localization/Lang.h"

#include <fmt/format.h>

namespace Kelvarin::PageLayout {

std::optional<nlohmann::json> LoadDescription(const std::string& filePath, std::string_view logPrefix) {
    auto document = Engine::JsonFile::Load(filePath, filePath);
    if (!document) {
        for (const auto& error : document.Errors()) Engine::Log::ErrorF("{}: {}", logPrefix, error.Message());
        return std::nullopt;
    }
    return document.Value();
}

Engine::GameObject* BuildLayout(const nlohmann::json& description, const char* layoutKey, Engine::Transform* parent,
                                std::string_view logPrefix) {
    // Must precede description[layoutKey] below: on a const nlohmann::json, operator[] with an
    // absent key is undefined behaviour, not an exception.
    if (!description.is_object() || !description.contains(layoutKey)) {
        Engine::Log::ErrorF("{}: The description needs a \"{}\" node", logPrefix, layoutKey);
        return nullptr;
    }
    Engine::UiLayoutResult built = Engine::UiLayout::Build(description[layoutKey], parent);
    for (const std::string& error : built.errors) Engine::Log::ErrorF("{}: {}", logPrefix, error);
    return built.root;
}

Engine::GameObject* FindObject(Engine::GameObject& root, std::string_view path, std::vector<std::string>& missing) {
    Engine::Transform* found = root.GetTransform().Find(path);
    if (found == nullptr) {
        missing.emplace_back(path);
        return nullptr;
    }
    return &found->GetGameObject();
}

void Localize(Engine::Text& label, const std::string& key) {
    Game::Language::Lang* lang = label.GetGameObject().GetComponent<Game::Language::Lang>();
    // An existing Lang is reused, so localizing the same label twice replaces its key instead of
    // adding a second component.
    if (lang == nullptr) lang = &label.GetGameObject().AddComponent<Game::Language::Lang>();
    lang->Key = key;
    lang->Refresh();
}

void LocalizeLabels(Engine::GameObject& root, const nlohmann::json& description, std::vector<std::string>& missing,
                    std::vector<std::string>& errors) {
    const auto labels = description.find("labels");
    // Labels are optional, so a description without them is no error.
    if (labels == description.end() || !labels->is_object()) return;
    for (const auto& [path, key] : labels->items()) {
        // The path is looked up before the key is checked, so an entry wrong in both is reported
        // only as missing.
        auto* label = FindComponent<Engine::Text>(root, path, missing);
        if (label == nullptr) continue;
        if (!key.is_string()) {
            errors.push_back(fmt::format("$.labels.{}: not a text key", path));
            continue;
        }
        // A label the layout left empty shows its key rather than nothing.
        if (label->text.empty()) label->text = key.get<std::string>();
        Localize(*label, key.get<std::string>());
    }
}

void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void ShowForSeconds(Engine::GameObject* message, float seconds, Engine::TimerHandle& timer, const Engine::Object& owner) {
    if (message == nullptr) return;
    message->SetActive(true);
    Engine::TimerService& timers = message->GetRuntime().Timers();
    // Without this, a message shown for 3 s and again 2 s later would vanish at 3 s instead of 5
    // s.
    timers.Cancel(timer);
    // The callback holds a Ref because the message may be gone by then; SetActive accepts the
    // null.
    timer = timers.After(
        seconds, Engine::TimeBase::Game,
        [ref = Engine::Ref<Engine::GameObject>(message)] { SetActive(ref.Get(), false); }, &owner);
}

}  // namespace Kelvarin::PageLayout
