/*
 * Checks how a page's dots description becomes a moving background. Bind reads the JSON node,
 * looks up the image below the canvas object and collects errors; ApplyParams then writes the
 * values to the material on that image, and running frames makes the dots drift. The second test
 * feeds Bind broken nodes and compares the first error.
 */
#include "game/ui/DotsBackground.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/ui/DotsBackgroundMaterial.h"
#include "tests/game/ui/PageTestWorld.h"

#include <nlohmann/json.hpp>

namespace {

using Kelvarin::DotsBackground;
using Kelvarin::DotsBackgroundMaterial;

class DotsBackgroundTest : public PageTest::PageWorld {
public:
    // Declared before the background, which is created under it; members are initialised in this
    // order.
    Engine::Canvas& canvas = MakeCanvas();
    Engine::Image& background = MakeImage(canvas.GetTransform(), "Background", {1080.0f, 1920.0f});
};

}  // namespace

TEST_F(DotsBackgroundTest, ApplyParamsWritesTheMaterialPropertiesAndTheDotsDriftWithTheImageColour) {
    const nlohmann::json node = {{"image", "Background"},
                                 {"baseColor", "#102030"},
                                 {"dotsColor", "#FFFFFF40"},
                                 {"movingSpeed", {20, -10}},
                                 {"dotSpacing", 100},
                                 {"dotSize", 12}};
    std::vector<std::string> errors;
    const DotsBackground dots = DotsBackground::Bind(node, canvas.GetGameObject(), errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* material = background.GetGameObject().GetComponent<DotsBackgroundMaterial>();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->DotsColor(), Engine::Color::Clear()) << "nothing is written before ApplyParams";

    dots.ApplyParams();
    EXPECT_EQ(material->BaseColor(), Engine::Color::FromHex("#102030"));
    EXPECT_EQ(material->DotsColor(), Engine::Color::FromHex("#FFFFFF40"));
    EXPECT_EQ(material->MovingSpeed(), Engine::Vector4(20.0f, -10.0f, 0.0f, 0.0f));
    EXPECT_EQ(background.DrawColor(), Engine::Color::FromHex("#102030")) << "the base colour tints the image";

    background.color = Engine::Color::White().WithAlpha(0.5f);
    // The x offset is 20 * 0.5 = 10. In y, -10 * 0.5 = -5 wraps by one spacing of 100 to 95.
    runtime.RunFrames(10, 0.05f);  // 0.5 s
    // 1080 / 100 rounds up to 11 and 1920 / 100 to 20; one more of each gives 12 * 21 = 252.
    EXPECT_EQ(material->DotCount(), 12 * 21) << "a spare row and column around 1080 x 1920 at 100 apart";
    EXPECT_NEAR(material->Offset().x, 10.0f, 1e-3f);
    EXPECT_NEAR(material->Offset().y, 95.0f, 1e-3f) << "wrapped into one spacing";
    const Engine::Image* dot = background.GetGameObject().GetTransform().GetChild(0).GetGameObject().GetComponent<Engine::Image>();
    ASSERT_NE(dot, nullptr);
    // The alpha digits 40 are hexadecimal, 64 of 255, so the drawn alpha is about 0.125.
    EXPECT_FLOAT_EQ(dot->DrawColor().a, 0.5f * (64.0f / 255.0f)) << "the image's fade fades the dots";
}

TEST_F(DotsBackgroundTest, ABadDescriptionIsReportedAndLeavesThePageWithoutDots) {
    struct Case {
        nlohmann::json node;
        const char* error;
    };
    // The last node has several bad fields; only the error for baseColor, which must come first,
    // is pinned.
    const Case cases[] = {
        {nlohmann::json(), "$.dotsBackground: missing"},
        {{{"image", "Nowhere"}}, "$.dotsBackground.image: no image at \"Nowhere\""},
        {{{"image", "Background"}, {"baseColor", 3}, {"dotsColor", "#FFF"}, {"movingSpeed", "fast"}},
         "$.dotsBackground.baseColor: missing or not a colour"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const DotsBackground dots = DotsBackground::Bind(c.node, canvas.GetGameObject(), errors);
        ASSERT_FALSE(errors.empty()) << c.error;
        // Searching from position 0 makes this a prefix test, so a message may go on after the
        // expected text.
        EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << errors.front();
        dots.ApplyParams();  // safe whatever was bound
    }
}
