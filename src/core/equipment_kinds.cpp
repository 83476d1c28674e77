/*
 * Gives each equipment enum its table of JSON names. Each table is a function-local static, built
 * on the first call and returned by reference, and the type of the Tag argument selects the
 * overload.
 */
#include "core/equipment_kinds.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::EnumNames<EquipmentRarity>& JsonEnumNames(Engine::Json::Tag<EquipmentRarity>) {
  // Each entry pairs its value with its name explicitly, so the order is free, but changing a
  // string leaves files with the old spelling unmatched.
  static const Engine::Json::EnumNames<EquipmentRarity> names{
      {EquipmentRarity::Blue, "Blue"}, {EquipmentRarity::Purple, "Purple"}, {EquipmentRarity::Orange, "Orange"}};
  return names;
}

const Engine::Json::EnumNames<EquipmentSlot>& JsonEnumNames(Engine::Json::Tag<EquipmentSlot>) {
  static const Engine::Json::EnumNames<EquipmentSlot> names{{EquipmentSlot::Helmet, "Helmet"},
                                                            {EquipmentSlot::Chest, "Chest"},
                                                            {EquipmentSlot::Gloves, "Gloves"},
                                                            {EquipmentSlot::Boots, "Boots"}};
  return names;
}

const Engine::Json::EnumNames<EquipmentSetFamily>& JsonEnumNames(Engine::Json::Tag<EquipmentSetFamily>) {
  // A family added to the enum needs an entry here too, or it has no name.
  static const Engine::Json::EnumNames<EquipmentSetFamily> names{
      {EquipmentSetFamily::StormVanguard, "StormVanguard"},       {EquipmentSetFamily::IronFortress, "IronFortress"},
      {EquipmentSetFamily::HardenedChassis, "HardenedChassis"},   {EquipmentSetFamily::HuntingSeason, "HuntingSeason"},
      {EquipmentSetFamily::PredatorProtocol, "PredatorProtocol"}, {EquipmentSetFamily::LastBastion, "LastBastion"},
  };
  return names;
}

}  // namespace QuarnHalvane::Core
