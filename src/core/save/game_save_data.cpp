#include "core/save/game_save_data.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

Engine::Json::Value GameSaveData::ToJson(Engine::Json::Profile profile) const {
  Engine::Json::Value json = Engine::Json::ToJson(*this, profile);
  Engine::Json::Object& object = json.AsObject();
  for (const Engine::Json::Member& extra : ExtraMembers) {
    // A known name cannot be an extra; never let one shadow a section.
    if (object.FindIgnoreCase(extra.Name) != nullptr) continue;
    object.Set(extra.Name, extra.Value);
  }
  return json;
}

std::string GameSaveData::ToJsonText(Engine::Json::Profile profile) const {
  const Engine::Json::Value json = ToJson(profile);
  return profile == Engine::Json::Profile::Save ? Engine::Json::WriteIndented(json) : Engine::Json::WriteCompact(json);
}

bool GameSaveData::ReadFrom(const Engine::Json::Value& json, Engine::Json::ReadContext& context) {
  const Engine::Json::Object* object = json.TryGetObject();
  if (object == nullptr) {
    context.Report("the save document is not an object");
    return false;
  }
  if (!Engine::Json::FromJson(json, *this, context)) return false;
  const auto& fields = JsonFields(Engine::Json::Tag<GameSaveData>{});
  ExtraMembers.Clear();
  for (const Engine::Json::Member& member : *object) {
    if (!fields.Has(member.Name)) ExtraMembers.Set(member.Name, member.Value);
  }
  return true;
}

const Engine::Json::RecordFields<GameSaveData>& JsonFields(Engine::Json::Tag<GameSaveData>) {
  using D = GameSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("ResourceModelVersion", &D::ResourceModelVersion)
                                 .Field("Convoy", &D::Convoy)
                                 .Field("ColonyPvpEconomy", &D::ColonyPvpEconomy)
                                 .Field("ColonyLink", &D::ColonyLink)
                                 .Field("Ark207", &D::Ark207)
                                 .Field("Shipment207", &D::Shipment207)
                                 .Field("ResourceRewards208", &D::ResourceRewards208)
                                 .Field("Salvage207", &D::Salvage207)
                                 .Field("Arena", &D::Arena)
                                 .Field("Quests", &D::Quests)
                                 .Field("WorldGathering", &D::WorldGathering)
                                 .Field("SchemaVersion", &D::SchemaVersion)
                                 .Field("EnergyAllocation", &D::EnergyAllocation)
                                 .Field("Settlements", &D::Settlements)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Colonisation", &D::Colonisation)
                                 .Field("Logistics", &D::Logistics)
                                 .Field("Assaults", &D::Assaults)
                                 .Field("PrologueSupport", &D::PrologueSupport)
                                 .Field("LastSaveTimestamp", &D::LastSaveTimestamp)
                                 .Field("LastProductionTimestamp", &D::LastProductionTimestamp)
                                 .Field("LastSeenTimestamp", &D::LastSeenTimestamp)
                                 .Field("Resources", &D::Resources)
                                 .Field("ProductionBuffer", &D::ProductionBuffer)
                                 .Field("Buildings", &D::Buildings)
                                 .Field("Progression", &D::Progression)
                                 .Field("Population", &D::Population)
                                 .Field("Modifiers", &D::Modifiers)
                                 .Field("Research", &D::Research)
                                 .Field("Captains", &D::Captains)
                                 .Field("Fleet", &D::Fleet)
                                 .Field("Exploration", &D::Exploration)
                                 .Field("WorldMap", &D::WorldMap)
                                 .Field("Dssa", &D::Dssa)
                                 .Field("UnitProduction", &D::UnitProduction)
                                 .Field("Debris", &D::Debris)
                                 .Field("Flux", &D::Flux)
                                 .Field("Mail", &D::Mail)
                                 .Field("Diamond", &D::Diamond)
                                 .Field("Garrison", &D::Garrison)
                                 .Field("Defense", &D::Defense)
                                 .Field("DefenseRepair", &D::DefenseRepair)
                                 .Field("Arsenal", &D::Arsenal)
                                 .Field("Shield", &D::Shield)
                                 .Field("Recovery", &D::Recovery)
                                 .Field("PlunderLedger", &D::PlunderLedger);
  return fields;
}

}  // namespace QuarnHalvane::Core
