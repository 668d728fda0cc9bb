#pragma once
// The enumerations of the level content. Values are stored in level data and compared as
// integers: never renumber. Designer JSON may give a member by name or by value.
#include "engine/content/JsonReader.h"

#include <array>

namespace Kelvarin::LevelSystem {

enum class LevelType { Default = 0, Boss = 1 };
enum class WorldType { World_01 = 1, World_02 = 2, World_WuJin = 3 };
enum class LevelItemType { Obstacle = 0, Environment = 1 };
enum class LevelChestType { Standart = 0, Rewarded = 1 };
enum class RoomEnvironmentPresetType { Small = 0, WideMid = 1, WideLong = 2 };
// What an enemy slot is for: placed as is, a sample the endless waves copy, or an endless spawn point.
enum class EnemyUsage { Config = 0, Copy = 1, AnchorPoint = 2 };
enum class DropableItemType { None = -1, Currency = 0, WeaponCard = 1, Heal = 2 };
enum class CurrencyType { Coin = 0 };
enum class DropFallingStyle { Default = 0, Coin = 1 };

// The member's name ("Boss"); "" for a value that is not a member.
template <typename E>
[[nodiscard]] std::string_view EnumName(E value) {
    for (const auto& entry : Engine::EnumNames<E>::Entries) {
        if (entry.Value == value) return entry.Name;
    }
    return {};
}

}  // namespace Kelvarin::LevelSystem

namespace Engine {

template <>
struct EnumNames<Kelvarin::LevelSystem::LevelType> {
    using E = Kelvarin::LevelSystem::LevelType;
    static constexpr std::array<EnumEntry<E>, 2> Entries{{{"Default", E::Default}, {"Boss", E::Boss}}};
};
template <>
struct EnumNames<Kelvarin::LevelSystem::WorldType> {
    using E = Kelvarin::LevelSystem::WorldType;
    static constexpr std::array<EnumEntry<E>, 3> Entries{
        {{"World_01", E::World_01}, {"World_02", E::World_02}, {"World_WuJin", E::World_WuJin}}};
};
template <>
struct EnumNames<Kelvarin::LevelSystem::LevelItemType> {
    using E = Kelvarin::LevelSystem::LevelItemType;
    static constexpr std::array<EnumEntry<E>, 2> Entries{{{"Obstacle", E::Obstacle}, {"Environment", E::Environment}}};
};
template <>
struct EnumNames<Kelvarin::LevelSystem::LevelChestType> {
    using E = Kelvarin::LevelSystem::LevelChestType;
    static constexpr std::array<EnumEntry<E>, 2> Entries{{{"Standart", E::Standart}, {"Rewarded", E::Rewarded}}};
};
template <>
struct EnumNames<Kelvarin::LevelSystem::RoomEnvironmentPresetType> {
    using E = Kelvarin::LevelSystem::RoomEnvironmentPresetType;
    static constexpr std::array<EnumEntry<E>, 3> Entries{
        {{"Small", E::Small}, {"WideMid", E::WideMid}, {"WideLong", E::WideLong}}};
};
template <>
struct EnumNames<Kelvarin::LevelSystem::EnemyUsage> {
    using E = Kelvarin::LevelSystem::EnemyUsage;
    static constexpr std::array<EnumEntry<E>, 3> Entries{
        {{"Config", E::Config}, {"Copy", E::Copy}, {"AnchorPoint", E::AnchorPoint}}};
};
template <>
struct EnumNames<Kelvarin::LevelSystem::DropableItemType> {
    using E = Kelvarin::LevelSystem::DropableItemType;
    static constexpr std::array<EnumEntry<E>, 4> Entries{
        {{"None", E::None}, {"Currency", E::Currency}, {"WeaponCard", E::WeaponCard}, {"Heal", E::Heal}}};
};
template <>
struct EnumNames<Kelvarin::LevelSystem::CurrencyType> {
    using E = Kelvarin::LevelSystem::CurrencyType;
    static constexpr std::array<EnumEntry<E>, 1> Entries{{{"Coin", E::Coin}}};
};
template <>
struct EnumNames<Kelvarin::LevelSystem::DropFallingStyle> {
    using E = Kelvarin::LevelSystem::DropFallingStyle;
    static constexpr std::array<EnumEntry<E>, 2> Entries{{{"Default", E::Default}, {"Coin", E::Coin}}};
};

}  // namespace Engine
