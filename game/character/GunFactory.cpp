/*
 * Turns a weapon into the gun the character holds. The template name comes from the weapon's
 * current upgrade stage; a new gun is built under the character only when that name differs from
 * the held gun's template or no gun is held. Failures return early and leave the held gun as it
 * was, while an empty name goes on to SetGun with null and so disarms.
 */
#include "game/character/GunFactory.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/character/BaseGunBehavior.h"
#include "game/character/CharacterBehaviour.h"
#include "game/character/UpgradesController.h"
#include "game/character/WeaponData.h"

namespace Kelvarin::Strandfire {

std::string GunFactory::GunTemplateOf(const WeaponData& weapon) {
    auto* track = Upgrades::UpgradesController::GetUpgrade<Upgrades::BaseWeaponUpgrade>(weapon.upgradeType);
    // A missing track and a missing stage both end as an empty name, which Equip treats as
    // unarmed.
    const Upgrades::BaseWeaponUpgradeStage* stage = track != nullptr ? track->GetCurrentStage() : nullptr;
    return stage != nullptr ? stage->gunTemplate : std::string();
}

BaseGunBehavior* GunFactory::Equip(CharacterBehaviour& character, const WeaponData& weapon, bool playBounceAnimation,
                                   bool playAnimation, bool playParticle) {
    std::string templateName = GunTemplateOf(weapon);
    BaseGunBehavior* gun = character.Gun();
    if (templateName.empty()) {
        gun = nullptr;
    } else if (gun == nullptr || templateName != character.GunTemplate()) {
        Engine::ContentLibrary* content = Engine::ContentLibrary::TryCurrent();
        if (content == nullptr) {
            Engine::Log::ErrorF("[Gun] No content to build the gun '{}' of {}", templateName, weapon.name);
            return character.Gun();
        }
        Engine::GameObject* object = content->Templates().Instantiate(templateName, &character.GetTransform());
        if (object == nullptr) return character.Gun();  // logged by the content library
        auto* made = object->GetComponent<BaseGunBehavior>();
        if (made == nullptr) {
            Engine::Log::ErrorF("[Gun] The gun template '{}' has no gun behaviour", templateName);
            object->SetActive(false);
            character.GetRuntime().Destroy(*object);
            return character.Gun();
        }
        object->SetActive(true);
        gun = made;
    }
    // A kept gun comes through here as well, so SetGun receives the weapon and the animation flags
    // again. The name is moved out, so it must not be read after this call.
    character.SetGun(gun, std::move(templateName), weapon, playBounceAnimation, playAnimation, playParticle);
    return character.Gun();
}

}  // namespace Kelvarin::Strandfire
