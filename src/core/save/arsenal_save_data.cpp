#include "core/save/arsenal_save_data.h"

#include <fmt/format.h>

#include <cmath>
#include <set>
#include <string_view>

#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {
namespace {

void Warn(const std::string& message) { Engine::Log::Warning("[SaveService] " + message); }

}  // namespace

void ArsenalSaveData::ApplyLoadRules() {
  std::set<std::string, std::less<>> seen;
  std::vector<EquipmentItem> kept;
  kept.reserve(Items.size());
  for (std::size_t i = 0; i < Items.size(); ++i) {
    EquipmentItem& item = Items[i];
    const std::string path = fmt::format("Arsenal.Items[{}]", i);
    if (!item.Id || item.Id->empty()) {
      Warn(path + " has no Id; it is skipped.");
      continue;
    }
    if (!seen.insert(*item.Id).second) {
      Warn(fmt::format("{}.Id repeats '{}'; the first is kept.", path, *item.Id));
      continue;
    }
    if (item.Level < 1) {
      Warn(fmt::format("{}.Level was {}; it reads 1.", path, item.Level));
      item.Level = 1;
    }
    kept.push_back(std::move(item));
  }
  Items = std::move(kept);
  if (!std::isfinite(EquipmentXp)) {
    Warn("Arsenal.EquipmentXp was not a finite number; it reads 0.");
    EquipmentXp = 0;
  }
  if (Craft && !Craft->IsActive) {
    Warn("Arsenal.Craft is not active; it is dropped.");
    Craft.reset();
  }
}

const Engine::Json::EnumNames<ArsenalWork>& JsonEnumNames(Engine::Json::Tag<ArsenalWork>) {
  static const Engine::Json::EnumNames<ArsenalWork> names{
      {ArsenalWork::Craft, "Craft"},
      {ArsenalWork::Dismantle, "Dismantle"},
  };
  return names;
}

const Engine::Json::RecordFields<EquipmentItem>& JsonFields(Engine::Json::Tag<EquipmentItem>) {
  using D = EquipmentItem;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Set", &D::Set)
                                 .Field("Slot", &D::Slot)
                                 .Field("Rarity", &D::Rarity)
                                 .Field("Level", &D::Level)
                                 .Field("InvestedXp", &D::InvestedXp)
                                 .Field("Locked", &D::Locked)
                                 .Field("EquippedBy", &D::EquippedBy)
                                 .Computed("IsEquipped", &D::IsEquipped);
  return fields;
}

const Engine::Json::RecordFields<ArsenalJobSaveData>& JsonFields(Engine::Json::Tag<ArsenalJobSaveData>) {
  using D = ArsenalJobSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Work", &D::Work)
                                 .Field("Rarity", &D::Rarity)
                                 .Field("Set", &D::Set)
                                 .Field("Slot", &D::Slot)
                                 .Field("ItemId", &D::ItemId)
                                 .Field("ReturnXp", &D::ReturnXp)
                                 .Field("StartedAt", &D::StartedAt)
                                 .Field("CompletesAt", &D::CompletesAt)
                                 .Field("IsActive", &D::IsActive)
                                 .Field("EnergyCommitment", &D::EnergyCommitment)
                                 .Field("EnergyStalled", &D::EnergyStalled);
  return fields;
}

const Engine::Json::RecordFields<ArsenalSaveData>& JsonFields(Engine::Json::Tag<ArsenalSaveData>) {
  using D = ArsenalSaveData;
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Items", &D::Items)
                                 .Field("Blueprints", &D::Blueprints)
                                 .Field("EquipmentXp", &D::EquipmentXp)
                                 .Field("Craft", &D::Craft);
  return fields;
}

}  // namespace QuarnHalvane::Core
