/*
 * Holds the binding and drawing code that concrete upgrade panels share. A derived panel first
 * binds its parts, either handing them over or having them looked up below its root; the drawing
 * methods then go through those references and skip a part that is null. The step helpers are
 * static and keep no state: the caller stores the list that one returns and passes it to the other
 * to colour.
 */
#include "game/ui/UIUpgradeAbstractPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/persistence/CurrenciesHelper.h"
#include "game/ui/PageLayout.h"

#include <string>

namespace Kelvarin {

void UIUpgradeAbstractPanel::BindBase(const BaseParts& parts) {
    powerObject = parts.powerObject;
    powerText = parts.powerText;
    selectionImage = parts.selectionImage;
    backgroundTransform = parts.backgroundTransform;
    panelRectTransform = &Engine::RectTransform::Ensure(GetGameObject());
    // The mark starts hidden whatever the layout had set.
    SetSelectionShown(false);
}

void UIUpgradeAbstractPanel::BindBaseFrom(Engine::GameObject& root, std::vector<std::string>& missing) {
    BaseParts base;
    base.powerObject = PageLayout::FindObject(root, BasePaths::Power, missing);
    base.powerText = PageLayout::FindComponent<Engine::Text>(root, BasePaths::PowerText, missing);
    base.selectionImage = PageLayout::FindComponent<Engine::Image>(root, BasePaths::Selection, missing);
    // A part that is not found stays null in the bound set, so binding still completes.
    if (Engine::GameObject* background = PageLayout::FindObject(root, BasePaths::Background, missing)) {
        base.backgroundTransform = &background->GetTransform();
    }
    BindBase(base);
}

void UIUpgradeAbstractPanel::SetSelectionShown(bool shown) {
    if (Engine::Image* image = selectionImage.Get()) image->GetGameObject().SetActive(shown);
}

bool UIUpgradeAbstractPanel::IsSelectionShown() const {
    const Engine::Image* image = selectionImage.Get();
    return image != nullptr && image->GetGameObject().ActiveSelf();
}

void UIUpgradeAbstractPanel::DrawPower(bool shown, int power) {
    if (Engine::GameObject* object = powerObject.Get()) object->SetActive(shown);
    // Hiding leaves the old number in the text; it is rewritten on the next shown draw.
    if (Engine::Text* text = powerText.Get(); text != nullptr && shown) text->text = CurrenciesHelper::Format(power);
}

std::vector<Engine::Ref<Engine::Image>> UIUpgradeAbstractPanel::BuildStepImages(Engine::RectTransform* container, int count) {
    std::vector<Engine::Ref<Engine::Image>> steps;
    if (container == nullptr || count <= 0) return steps;
    constexpr float Gap = 6.0f;
    const Engine::Vector2 size = container->Rect().Size();
    // The gaps lie between steps only, one fewer than the steps. A container 200 wide with 5 steps
    // gives (200 - 24) / 5 = 35.2 each; the last starts at 4 * 41.2 = 164.8 and ends at 200.
    const float width = (size.x - Gap * static_cast<float>(count - 1)) / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        Engine::GameObject& step = Engine::GameObject::Create("Step" + std::to_string(i), &container->GetTransform());
        Engine::RectTransform& rect = Engine::RectTransform::Ensure(step);
        // With both anchors on one point the size delta is the plain size, and the left pivot
        // makes x the step's left edge.
        rect.SetAnchorMin({0.0f, 0.5f});
        rect.SetAnchorMax({0.0f, 0.5f});
        rect.SetPivot({0.0f, 0.5f});
        rect.SetSizeDelta({width, size.y});
        rect.SetAnchoredPosition({static_cast<float>(i) * (width + Gap), 0.0f});
        Engine::Image& image = step.AddComponent<Engine::Image>();
        image.sprite = "rounded";
        image.raycastTarget = false;
        steps.emplace_back(&image);
    }
    return steps;
}

void UIUpgradeAbstractPanel::ColorSteps(const std::vector<Engine::Ref<Engine::Image>>& steps, int active,
                                        const Engine::Color& activeColor, const Engine::Color& inactiveColor) {
    for (size_t i = 0; i < steps.size(); ++i) {
        // With active 2 of 5, steps 0 and 1 get the active colour. The signed comparison makes a
        // zero or negative count colour them all inactive.
        if (Engine::Image* image = steps[i].Get()) image->color = static_cast<int>(i) < active ? activeColor : inactiveColor;
    }
}

}  // namespace Kelvarin
