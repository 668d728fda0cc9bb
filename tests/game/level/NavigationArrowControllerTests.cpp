// The tutorial's guide lines: where a line runs, how it follows, and how it fades in and out of
// its pool.
#include "game/level/NavigationArrowController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/level/LineNavigationArrowCase.h"

#include <gtest/gtest.h>

namespace {

using Kelvarin::LevelSystem::LineNavigationArrowCase;
using Kelvarin::LevelSystem::NavigationArrowController;

constexpr float Frame = 0.05f;

// Gives each test a fresh runtime, a controller with its own pool, and two bare objects whose
// transforms serve as the ends of a line.
class GuideLineTest : public ::testing::Test {
public:
    GuideLineTest() {
        Engine::GameObject& holder = runtime.CreateObject("Tutorials");
        arrows = &holder.AddComponent<NavigationArrowController>();
        // The pool's objects come from this factory. Each needs a LineRenderer, since End() reads
        // the drawn points back from it.
        arrows->Initialise([this]() -> Engine::GameObject& {
            Engine::GameObject& line = runtime.CreateObject("Line");
            line.AddComponent<Engine::LineRenderer>().SetColor(Engine::Color::White());
            return line;
        });
        character = &runtime.CreateObject("Character").GetTransform();
        enemy = &runtime.CreateObject("Enemy").GetTransform();
    }

    // Adding 0.5 rounds to the nearest frame count; a plain cast could drop a frame when the float
    // quotient lands just below a whole number. Run(0.3f) is 6 frames.
    void Run(float seconds) { runtime.RunFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }

    // Point 0 is the near end and point 1 the far end. Both are in the line object's own space, so
    // z is the drawn length.
    static Engine::Vector3 End(const LineNavigationArrowCase& line) {
        return line.ArrowObject()->GetComponent<Engine::LineRenderer>()->GetPosition(1);
    }
    // A line that is still fading out counts as out, because its object is not yet free.
    int LinesOut() const { return arrows->Pool()->Size() - arrows->Pool()->FreeCount(); }

    Engine::Runtime runtime;
    // These pointers are borrowed: the runtime owns the objects, and enemy must not be used once
    // its object is destroyed.
    NavigationArrowController* arrows = nullptr;
    Engine::Transform* character = nullptr;
    Engine::Transform* enemy = nullptr;
};

TEST_F(GuideLineTest, ALineRunsAlongTheFloorFromItsParentAndStopsTwoUnitsShortOfTheTarget) {
    struct Case {
        Engine::Vector3 from, to;
        float length;  // of the drawn line
    };
    // Lengths are the floor distance minus 2, never below 0: 10 - 2 = 8; an offset of (3, 6, 4)
    // drops to (3, 0, 4), which is 5 long, so 3; and 1 - 2 stops at 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, 8.0f},
        {{1, 0, 1}, {4, 6, 5}, 3.0f},   // the height difference is ignored: 5 along the floor
        {{0, 0, 0}, {1, 0, 0}, 0.0f},   // closer than the gap: nothing rather than backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y << "," << c.to.z);
        character->SetPosition(c.from);
        // No frame runs in this loop, so the checks see what registration alone has set up.
        const auto line = arrows->RegisterLineArrow(*character, c.to);
        ASSERT_NE(line, nullptr);
        const Engine::Transform& t = line->ArrowObject()->GetTransform();
        EXPECT_NEAR(glm::distance(t.Position(), c.from), 0.0f, 1e-4f);
        const auto* renderer = line->ArrowObject()->GetComponent<Engine::LineRenderer>();
        EXPECT_FALSE(renderer->UseWorldSpace);
        EXPECT_NEAR(glm::distance(renderer->GetPosition(0), Engine::Vector3(0, 1, 0)), 0.0f, 1e-4f);
        // The direction is in the object's rotation, so the local end lies on the z axis whichever
        // way the target is.
        EXPECT_NEAR(glm::distance(End(*line), Engine::Vector3(0, 1, c.length)), 0.0f, 1e-4f);
        if (c.length > 0.0f) {
            // Its end, in the world, lies on the way to the target at the line's height.
            const Engine::Vector3 end = renderer->WorldPosition(1);
            // For the second case the way is (3, 0, 4); 3 units along it is (1.8, 0, 2.4), so the
            // end is at (2.8, 1, 3.4).
            Engine::Vector3 way = c.to - c.from;
            way.y = 0.0f;
            EXPECT_NEAR(glm::distance(end, c.from + glm::normalize(way) * c.length + Engine::Vector3(0, 1, 0)), 0.0f, 1e-3f);
        }
        line->DisableArrow();
    }
}

TEST_F(GuideLineTest, AFixedLineFollowsItsParentAndItsTargetAfterEveryFrame) {
    enemy->SetPosition({0, 0, 10});
    const auto line = arrows->RegisterLineArrow(*character, enemy->Position());
    // Registration was given only a position; this call ties the far end to the moving transform.
    line->FixArrowToTarget(*enemy);
    character->SetPosition({3, 0, 0});
    enemy->SetPosition({3, 0, 20});
    Run(Frame);
    EXPECT_NEAR(glm::distance(line->ArrowObject()->GetTransform().Position(), Engine::Vector3(3, 0, 0)), 0.0f, 1e-4f);
    // Both ends moved: from z 0 to z 20 is 20 along the floor, less the gap of 2.
    EXPECT_NEAR(End(*line).z, 18.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(line->TargetPosition(), enemy->Position()), 0.0f, 1e-4f);

    // A target that goes leaves the line where it last pointed.
    runtime.Destroy(enemy->GetGameObject());
    Run(Frame);
    EXPECT_NEAR(End(*line).z, 18.0f, 1e-3f);
}

TEST_F(GuideLineTest, ALineFadesInToHalfAndOutBackIntoThePool) {
    const auto line = arrows->RegisterLineArrow(*character, {0, 0, 10});
    EXPECT_NEAR(line->Alpha(), 0.0f, 1e-4f);
    EXPECT_TRUE(line->IsShowing());
    // Four frames, part of the way through the fade. The bounds are wide so that the test does not
    // fix the exact curve.
    Run(0.2f);
    EXPECT_GT(line->Alpha(), 0.1f);
    EXPECT_LT(line->Alpha(), 0.4f);
    Run(0.3f);
    EXPECT_NEAR(line->Alpha(), LineNavigationArrowCase::ShownAlpha, 1e-4f);
    EXPECT_EQ(LinesOut(), 1);

    line->DisableArrow();
    line->DisableArrow();  // once only
    EXPECT_TRUE(line->IsTargetReached());
    EXPECT_FALSE(line->IsShowing());
    // Leaving the list and returning to the pool are separate steps: the first takes one frame,
    // the second waits for the fade to end.
    Run(Frame);
    EXPECT_TRUE(arrows->Lines().empty()) << "a reached line leaves the list";
    EXPECT_EQ(LinesOut(), 1) << "still fading";
    Run(0.5f);
    EXPECT_NEAR(line->Alpha(), 0.0f, 1e-4f);
    EXPECT_EQ(LinesOut(), 0);

    // The pool hands the same object out again.
    const auto next = arrows->RegisterLineArrow(*character, {0, 0, 5});
    // Size stays 1 because the only object was free again; a second one would mean the first had
    // not come back.
    EXPECT_EQ(arrows->Pool()->Size(), 1);
    EXPECT_EQ(arrows->Lines().size(), 1u);
    (void)next;
}

}  // namespace
