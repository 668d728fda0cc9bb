// The shipped pickup templates: each kind the drop service hands out carries its behaviour, a
// trigger on its own object and an idle animation, and the currencies' model is the coin pickup.
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/startup/GameContent.h"
#include "game/level/HealDropBehaviour.h"
#include "game/level/ItemDropBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/WeaponCardDropBehaviour.h"
#include "game/persistence/EconomyDatabases.h"

#include <gtest/gtest.h>

namespace Kelvarin::LevelSystem {
namespace {

TEST(ShippedPickups, EveryKindCarriesItsBehaviourTriggerAndIdleAnimation) {
    LevelController::Reset();
    Engine::Runtime runtime;
    Engine::ContentLibrary content{STRANDFIRE_DATA_DIR};
    GameContentReport report = LoadGameContent(content);
    ASSERT_TRUE(report.Ok()) << report.errors.front();
    ASSERT_NE(EconomyDatabases::Currencies(), nullptr);
    const std::string coinModel = EconomyDatabases::Currencies()->currencies.at(0).model;

    struct Case {
        std::string name;
        bool heal;
        bool card;
        bool autoPick;
    };
    for (const Case& c : {Case{coinModel, false, false, true}, Case{"Pickup_Heal", true, false, false},
                          Case{"WeaponCard", false, true, true}}) {
        Engine::GameObject* object = content.Templates().Instantiate(c.name);
        ASSERT_NE(object, nullptr) << c.name;
        auto* item = object->GetComponent<ItemDropBehaviour>();
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(dynamic_cast<HealDropBehaviour*>(item) != nullptr, c.heal) << c.name;
        EXPECT_EQ(dynamic_cast<WeaponCardDropBehaviour*>(item) != nullptr, c.card) << c.name;
        EXPECT_EQ(item->useAutoPickup, c.autoPick) << c.name;
        ASSERT_NE(item->triggerRef, nullptr) << c.name;
        EXPECT_TRUE(item->triggerRef->IsTrigger()) << c.name;
        EXPECT_EQ(&item->triggerRef->GetGameObject(), object) << c.name;  // its trigger calls reach the behaviour
        EXPECT_NE(item->animator, nullptr) << c.name;
        EXPECT_EQ(object->Tag(), "Item") << c.name;
    }
    LevelController::Reset();
}

}  // namespace
}  // namespace Kelvarin::LevelSystem
