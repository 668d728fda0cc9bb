/*
 * Builds a banner strip from a JSON layout and switches it between hidden, expanded and collapsed.
 * Create leaves it inactive until Show is called. Show and Toggle set the flags, and both end in
 * Apply, which brings the height, toggle button and label in line with them. Parts absent from the
 * layout are logged but do not stop creation, so each use checks its reference first.
 */
#include "game/ui/HouseBannerStrip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PageLayout.h"

#include <nlohmann/json.hpp>

namespace Kelvarin {

namespace {

constexpr const char* LogPrefix = "[House Banner]";

}  // namespace

HouseBannerStrip* HouseBannerStrip::Create(const nlohmann::json& description, Engine::Transform* parent) {
    Engine::GameObject* root = PageLayout::BuildLayout(description, "banner", parent, LogPrefix);
    if (root == nullptr) return nullptr;
    HouseBannerStrip& strip = root->AddComponent<HouseBannerStrip>();
    std::vector<std::string> missing;
    strip.rect = root->GetComponent<Engine::RectTransform>();
    if (!strip.rect) missing.emplace_back("(root)");
    strip.titleText = PageLayout::FindComponent<Engine::Text>(*root, Paths::Title, missing);
    strip.toggleButton = PageLayout::FindComponent<Engine::Button>(*root, Paths::ToggleButton, missing);
    strip.toggleLabel = PageLayout::FindComponent<Engine::Text>(*root, Paths::ToggleLabel, missing);
    for (const std::string& path : missing)
        Engine::Log::ErrorF("{}: The layout has no usable object at \"{}\"", LogPrefix, path);
    // The defaults cover a missing key only; json::value throws when the stored value has an
    // incompatible type.
    strip.expandedHeight = description.value("expandedHeight", DefaultExpandedHeight);
    strip.collapsedHeight = description.value("collapsedHeight", DefaultCollapsedHeight);
    if (Engine::Button* button = strip.toggleButton.Get()) {
        // The handler holds a plain pointer to the strip, so the subscription is kept in the strip
        // itself and must not outlive it.
        strip.subscriptions.push_back(button->onClick.Subscribe([s = &strip] { s->Toggle(); }));
    }
    root->SetActive(false);
    return &strip;
}

bool HouseBannerStrip::IsShown() const { return GetGameObject().ActiveSelf(); }

void HouseBannerStrip::Show(const std::string& title, bool collapsible) {
    collapsibleBanner = collapsible;
    // A collapsible banner opens expanded each time it is shown, whatever state it was left in;
    // any other stays at the collapsed height.
    expanded = collapsible;
    if (Engine::Text* text = titleText.Get()) text->text = title;
    GetGameObject().SetActive(true);
    // Over the pages, as a banner sits over the app.
    GetTransform().SetAsLastSibling();
    Apply();
}

void HouseBannerStrip::Hide() { GetGameObject().SetActive(false); }

void HouseBannerStrip::Toggle() {
    // Keeps a fixed banner from expanding when Toggle is called directly and not through its
    // hidden button.
    if (!collapsibleBanner) return;
    expanded = !expanded;
    Apply();
}

void HouseBannerStrip::Apply() {
    if (Engine::RectTransform* r = rect.Get()) {
        // Starts from the current size so that only the height changes and the layout's width is
        // kept.
        Engine::Vector2 size = r->SizeDelta();
        size.y = expanded ? expandedHeight : collapsedHeight;
        r->SetSizeDelta(size);
    }
    if (Engine::Button* button = toggleButton.Get()) button->GetGameObject().SetActive(collapsibleBanner);
    if (Engine::Text* label = toggleLabel.Get()) label->text = expanded ? "v" : "^";
}

}  // namespace Kelvarin
