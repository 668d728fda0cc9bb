#pragma once
// A small picture of an object template's model, made once from the model itself: every visible mesh
// part is projected flat (seen from the front, or from the side for guns) and drawn as a UI shape of
// its colour, far parts first, scaled to fit this object's rectangle. The template is built out of
// sight for that (below an inactive holder, so none of its behaviours wakes) and destroyed again.
//
// A tint draws every part in one colour: the silhouette of a locked item.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

#include <optional>
#include <string>

namespace Kelvarin {

class ModelPreview final : public Engine::Behaviour {
public:
    enum class View { Front, Side };
    // Canvas units left free around the picture.
    static constexpr float Margin = 8.0f;

    // Pictures `templateName` (the same template, view and tint again keep the picture). An unknown
    // template is logged by the content library and leaves the picture empty.
    void Show(const std::string& templateName, View view, std::optional<Engine::Color> tint = std::nullopt);
    void Clear();

    [[nodiscard]] const std::string& TemplateName() const { return shownTemplate; }
    [[nodiscard]] int PartsCount() const { return partsCount; }

private:
    std::string shownTemplate;
    View shownView = View::Front;
    std::optional<Engine::Color> shownTint;
    int partsCount = 0;
};

}  // namespace Kelvarin
