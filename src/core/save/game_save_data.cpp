#include "core/save/game_save_data.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

// About the length of the value's compact text, counted no further than just past `limit`.
std::size_t ApproximateSize(const Engine::Json::Value& value, std::size_t limit) {
  using Engine::Json::ValueKind;
  switch (value.Kind()) {
    case ValueKind::Null:
      return 4;
    case ValueKind::Bool:
      return 5;
    case ValueKind::String:
      return value.AsString().size() + 2;
    case ValueKind::Array: {
      std::size_t size = 2;
      for (const Engine::Json::Value& item : value.AsArray()) {
        size += ApproximateSize(item, limit - std::min(limit, size)) + 1;
        if (size > limit) return size;
      }
      return size;
    }
    case ValueKind::Object: {
      std::size_t size = 2;
      for (const Engine::Json::Member& member : value.AsObject()) {
        size += member.Name.size() + 4 + ApproximateSize(member.Value, limit - std::min(limit, size));
        if (size > limit) return size;
      }
      return size;
    }
    default:
      return value.NumberText().size();
  }
}

}  // namespace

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
  // Carried for a newer build, but never without bound: each round trip writes them back.
  std::size_t carried = 0;
  for (const Engine::Json::Member& member : *object) {
    if (fields.Has(member.Name)) continue;
    const std::size_t size = ApproximateSize(member.Value, MaxExtraMembersBytes);
    if (carried + size > MaxExtraMembersBytes) {
      Engine::Log::Warning(fmt::format("[GameSaveData] Dropping the unknown member '{}' ({} bytes or more): unknown "
                                       "members are carried up to {} bytes in all.",
                                       member.Name, size, MaxExtraMembersBytes));
      continue;
    }
    carried += size;
    ExtraMembers.Set(member.Name, member.Value);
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
