/*
 * Turns authored captain data into the numbers used at run time and describes how that data is
 * read from JSON. Abilities scale between two authored values by level, and window effects turn an
 * authored value into a factor. The name and field tables are function-local statics, built on the
 * first call and shared by later callers, so the returned references stay valid until program
 * shutdown.
 */
#include "core/captain_definition.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::EnumNames<CaptainRarity>& JsonEnumNames(Engine::Json::Tag<CaptainRarity>) {
  static const Engine::Json::EnumNames<CaptainRarity> names{
      {CaptainRarity::Blue, "Blue"}, {CaptainRarity::Purple, "Purple"}, {CaptainRarity::Orange, "Orange"}};
  return names;
}

// An authored 0.2 becomes 0.8 for the two damage-reducing effects and stays 0.2 for the others. A
// new effect that is authored as a reduction has to be added to the condition, or its share would
// be used as the factor itself.
double CaptainWindowData::FactorFor(double authoredValue) const {
  if (effect == Combat::WindowEffect::DamageTakenFactor || effect == Combat::WindowEffect::NegateNextSalvoDamage)
    return 1.0 - authoredValue;
  return authoredValue;
}

double CaptainPassiveData::ValueAt(int32_t abilityLevel, int32_t ceiling) const {
  // This has to come before the cap: level 3 with ceiling 0 would otherwise pass as "at the
  // ceiling" and return maxValue.
  if (abilityLevel < 1 || ceiling < 1) return 0.0;
  // Also covers ceiling 1, where the slope below would divide by zero.
  if (abilityLevel >= ceiling) return maxValue;
  // Multiplied before it is divided: the other order differs in the last bit for some ceilings.
  return minValue + (maxValue - minValue) * (abilityLevel - 1) / (ceiling - 1);
}

int32_t CaptainDefinition::AuthoredPassiveCount() const {
  int32_t count = 0;
  // Each optional is tested before it is read, since dereferencing an unset one is undefined
  // behaviour.
  for (const auto& passive : passives)
    if (passive && passive->IsAuthored()) ++count;
  return count;
}

const Engine::Json::RecordFields<CaptainWindowData>& JsonFields(Engine::Json::Tag<CaptainWindowData>) {
  using W = CaptainWindowData;
  static const auto fields = Engine::Json::RecordFields<W>()
                                 .Field("isWindow", &W::isWindow)
                                 .Field("when", &W::when)
                                 .Field("cycles", &W::cycles)
                                 .Field("threshold", &W::threshold)
                                 .Field("effect", &W::effect)
                                 .Field("maxUses", &W::maxUses)
                                 .Field("conditionClass", &W::conditionClass)
                                 .Field("earliestSalvo", &W::earliestSalvo);
  return fields;
}

const Engine::Json::RecordFields<CaptainPassiveData>& JsonFields(Engine::Json::Tag<CaptainPassiveData>) {
  using P = CaptainPassiveData;
  // resourceFilter has no entry here because it points to another definition, which a plain field
  // value cannot supply.
  static const auto fields = Engine::Json::RecordFields<P>()
                                 .Field("id", &P::id)
                                 .Field("displayName", &P::displayName)
                                 .Field("target", &P::target)
                                 .Field("scope", &P::scope)
                                 .Field("minValue", &P::minValue)
                                 .Field("maxValue", &P::maxValue)
                                 .Field("condition", &P::condition)
                                 .Field("window", &P::window);
  return fields;
}

const Engine::Json::RecordFields<CaptainDefinition>& JsonFields(Engine::Json::Tag<CaptainDefinition>) {
  using C = CaptainDefinition;
  static const auto fields = Engine::Json::RecordFields<C>()
                                 .Field("id", &C::id)
                                 .Field("displayName", &C::displayName)
                                 .Field("rarity", &C::rarity)
                                 .Field("maxLevel", &C::maxLevel)
                                 .Field("maxRank", &C::maxRank)
                                 .Field("passives", &C::passives)
                                 .Field("actives", &C::actives)
                                 .Field("uniquePassive", &C::uniquePassive)
                                 .Field("enlightenment", &C::enlightenment);
  return fields;
}

}  // namespace QuarnHalvane::Core
