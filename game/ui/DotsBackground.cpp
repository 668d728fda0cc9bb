/*
 * Turns a page's JSON node into a dotted background and hands its look to the material. Bind finds
 * the image, attaches and configures the material there, and keeps the colours and speed in the
 * struct it returns. The caller then has to run ApplyParams to pass those three values on. Both
 * methods meet at the material component on the image's own object.
 */
#include "game/ui/DotsBackground.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiJson.h"
#include "game/ui/DotsBackgroundMaterial.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Kelvarin {

void DotsBackground::ApplyParams() const {
    Engine::Image* image = backgroundImage.Get();
    // Bind leaves the image unset when the node or its image path is bad, so such a background is
    // silently passed over here.
    if (image == nullptr) return;
    auto* material = image->GetGameObject().GetComponent<DotsBackgroundMaterial>();
    if (material == nullptr) return;
    material->SetColor(DotsBackgroundMaterial::BaseColorProperty, baseColor);
    material->SetColor(DotsBackgroundMaterial::DotsColorProperty, dotsColor);
    material->SetVector(DotsBackgroundMaterial::MovingSpeedProperty, Engine::Vector4(movingSpeed, 0.0f, 0.0f));
}

DotsBackground DotsBackground::Bind(const nlohmann::json& node, Engine::GameObject& root,
                                    std::vector<std::string>& errors) {
    DotsBackground dots;
    // With no image to carry the pattern, Bind stops here and the other fields are not checked or
    // reported.
    if (!node.is_object() || !node.contains("image") || !node["image"].is_string()) {
        errors.emplace_back("$.dotsBackground: missing, or no \"image\" path; the page has no dotted background");
        return dots;
    }
    const std::string path = node["image"].get<std::string>();
    Engine::Transform* found = root.GetTransform().Find(path);
    Engine::Image* image = found != nullptr ? found->GetGameObject().GetComponent<Engine::Image>() : nullptr;
    if (image == nullptr) {
        errors.push_back(fmt::format("$.dotsBackground.image: no image at \"{}\"", path));
        return dots;
    }
    auto readColor = [&](const char* field, Engine::Color& out) {
        if (!node.contains(field) || !Engine::UiJson::ReadColor(node[field], out))
            errors.push_back(fmt::format("$.dotsBackground.{}: missing or not a colour", field));
    };
    readColor("baseColor", dots.baseColor);
    readColor("dotsColor", dots.dotsColor);
    if (!node.contains("movingSpeed") || !Engine::UiJson::ReadVector2(node["movingSpeed"], dots.movingSpeed))
        errors.emplace_back("$.dotsBackground.movingSpeed: missing or not [x, y]");

    DotsBackgroundMaterial::Pattern pattern;
    // Unlike the colours and the speed, these numbers may be absent without an error and then keep
    // the Pattern defaults. The range is not checked here, as Configure replaces a spacing of zero
    // or less.
    auto readNumber = [&](const char* field, float& out) {
        if (!node.contains(field)) return;
        if (node[field].is_number()) {
            out = node[field].get<float>();
        } else {
            errors.push_back(fmt::format("$.dotsBackground.{}: not a number", field));
        }
    };
    readNumber("dotSpacing", pattern.spacing);
    readNumber("dotSize", pattern.dotSize);

    Engine::GameObject& object = image->GetGameObject();
    auto* material = object.GetComponent<DotsBackgroundMaterial>();
    // A material already on the image is reused, so binding the same image twice adds no second
    // component.
    if (material == nullptr) material = &object.AddComponent<DotsBackgroundMaterial>();
    material->Configure(*image, pattern);
    dots.backgroundImage = image;
    return dots;
}

}  // namespace Kelvarin
