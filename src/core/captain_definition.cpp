#include "core/captain_definition.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::EnumNames<CaptainRarity>& JsonEnumNames(Engine::Json::Tag<CaptainRarity>) {
  static const Engine::Json::EnumNames<CaptainRarity> names{
      {CaptainRarity::Blue, "Blue"}, {CaptainRarity::Purple, "Purple"}, {CaptainRarity::Orange, "Orange"}};
  return names;
}

double CaptainWindowData::FactorFor(double authoredValue) const {
  if (effect == Combat::WindowEffect::DamageTakenFactor || effect == Combat::WindowEffect::NegateNextSalvoDamage)
    return 1.0 - authoredValue;
  return authoredValue;
}

double CaptainPassiveData::ValueAt(int32_t abilityLevel, int32_t ceiling) const {
  if (abilityLevel < 1 || ceiling < 1) return 0.0;
  // Also covers ceiling 1, where the slope below would divide by zero.
  if (abilityLevel >= ceiling) return maxValue;
  // Multiplied before it is divided: the other order differs in the last bit for some ceilings.
  return minValue + (maxValue - minValue) * (abilityLevel - 1) / (ceiling - 1);
}

int32_t CaptainDefinition::AuthoredPassiveCount() const {
  int32_t count = 0;
  for (const auto& passive : passives)
    if (passive && passive->IsAuthored()) ++count;
  return count;
}

}  // namespace QuarnHalvane::Core
