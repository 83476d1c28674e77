/*
 * Repairs an arsenal that was read from a save and defines the JSON form of its items, its job and
 * its totals. Reading fills the structs through the field tables; ApplyLoadRules must then run on
 * the result, dropping or correcting what breaks a rule and sending one message through Warn for
 * each repair. LevelCap supplies the upper limit for that pass, and the enum name tables also
 * serve ToString.
 */
#include "core/save/arsenal_save_data.h"

#include <fmt/format.h>

#include <cmath>
#include <set>
#include <string_view>

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"
#include "engine/log/repair_tally.h"

namespace QuarnHalvane::Core {
namespace {

void Warn(const std::string& message) { Engine::ReportRepair("[SaveService] " + message); }

}  // namespace

// Survivors go into a new list, so their order is kept and each warning can name the index the
// item had in the save. A second run finds nothing left to repair.
void ArsenalSaveData::ApplyLoadRules() {
  std::set<std::string, std::less<>> seen;
  std::set<std::string, std::less<>> worn;
  std::vector<EquipmentItem> kept;
  kept.reserve(Items.size());
  for (std::size_t i = 0; i < Items.size(); ++i) {
    EquipmentItem& item = Items[i];
    // Formatted only for a warning: most items need none.
    const auto path = [i] { return fmt::format("Arsenal.Items[{}]", i); };
    if (!item.Id || item.Id->empty()) {
      Warn(path() + " has no Id; it is skipped.");
      continue;
    }
    // This comes before the wearing check, so a dropped duplicate cannot claim a captain's slot.
    if (!seen.insert(*item.Id).second) {
      Warn(fmt::format("{}.Id repeats '{}'; the first is kept.", path(), *item.Id));
      continue;
    }
    if (item.Level < 1) {
      Warn(fmt::format("{}.Level was {}; it reads 1.", path(), item.Level));
      item.Level = 1;
    }
    const int32_t cap = EquipmentItem::LevelCap(item.Rarity);
    // A cap of 0 means the rarity is not a known one; the level then has no upper limit instead of
    // being forced to 0. A Blue item at 16 reads 15.
    if (cap > 0 && item.Level > cap) {
      Warn(fmt::format("{}.Level was {}, above its rarity's {}; it reads {}.", path(), item.Level, cap, cap));
      item.Level = cap;
    }
    // Comparisons with NaN are false, so the negated test catches NaN along with negatives;
    // isfinite is left to catch positive infinity.
    if (!(item.InvestedXp >= 0) || !std::isfinite(item.InvestedXp)) {
      Warn(fmt::format("{}.InvestedXp was {}; it reads 0.", path(), item.InvestedXp));
      item.InvestedXp = 0;
    }
    if (item.IsEquipped()) {
      // A captain wears one piece per slot: the first in item order keeps it.
      const std::string wearing = *item.EquippedBy + ":" + std::to_string(static_cast<int32_t>(item.Slot));
      // The key looks like "CAP_B01:0" for a helmet. The slot number follows the last colon, so
      // different pairs never share a key.
      if (!worn.insert(wearing).second) {
        Warn(fmt::format("{} is a second piece {} wears in its slot; it is taken off.", path(), *item.EquippedBy));
        // Only the wearer is cleared; the item stays in the arsenal as a free one.
        item.EquippedBy.reset();
      }
    }
    kept.push_back(std::move(item));
  }
  Items = std::move(kept);
  if (!(EquipmentXp >= 0) || !std::isfinite(EquipmentXp)) {
    Warn(fmt::format("Arsenal.EquipmentXp was {}; it reads 0.", EquipmentXp));
    EquipmentXp = 0;
  }
  for (auto& [key, count] : Blueprints) {
    if (count >= 0) continue;
    Warn(fmt::format("Arsenal.Blueprints['{}'] was {}; it reads 0.", key, count));
    count = 0;
  }
  // An inactive dismantle job is reset here, so the next check sees no craft and does not warn a
  // second time.
  if (Craft && !Craft->IsActive) {
    Warn("Arsenal.Craft is not active; it is dropped.");
    Craft.reset();
  }
  if (Craft && Craft->Work != ArsenalWork::Craft) {
    Warn("Arsenal.Craft is a dismantle job, and dismantling takes no time; it is dropped.");
    Craft.reset();
  }
}

std::string EquipmentItem::ToString() const {
  // Works for all three enums; a value without a name is printed as its number.
  const auto nameOf = [](auto value) {
    const std::string* name = JsonEnumNames(Engine::Json::Tag<decltype(value)>{}).NameOf(value);
    return name != nullptr ? *name : std::to_string(static_cast<int32_t>(value));
  };
  return fmt::format("{} {} {} Lv{}", nameOf(Rarity), nameOf(Set), nameOf(Slot), Level);
}

int32_t EquipmentItem::LevelCap(EquipmentRarity rarity) {
  switch (rarity) {
    case EquipmentRarity::Blue:
      return 15;
    case EquipmentRarity::Purple:
      return 30;
    case EquipmentRarity::Orange:
      return 40;
  }
  return 0;
}

// The save profile writes these names and the server profile the numbers, such as "Craft" and 0;
// both can be read back.
const Engine::Json::EnumNames<ArsenalWork>& JsonEnumNames(Engine::Json::Tag<ArsenalWork>) {
  static const Engine::Json::EnumNames<ArsenalWork> names{
      {ArsenalWork::Craft, "Craft"},
      {ArsenalWork::Dismantle, "Dismantle"},
  };
  return names;
}

const Engine::Json::RecordFields<EquipmentItem>& JsonFields(Engine::Json::Tag<EquipmentItem>) {
  using D = EquipmentItem;
  // IsEquipped is computed: it is written for readers of the JSON but ignored on input, where
  // EquippedBy alone decides.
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
  // ApplyLoadRules looks only at a job's IsActive and Work, so limits on its amounts and times
  // rest on the bounds passed here.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Work", &D::Work)
                                 .Field("Rarity", &D::Rarity)
                                 .Field("Set", &D::Set)
                                 .Field("Slot", &D::Slot)
                                 .Field("ItemId", &D::ItemId)
                                 .Field("ReturnXp", &D::ReturnXp, SaveBounds::Amount)
                                 .Field("StartedAt", &D::StartedAt, SaveBounds::Time)
                                 .Field("CompletesAt", &D::CompletesAt, SaveBounds::Time)
                                 .Field("IsActive", &D::IsActive)
                                 .Field("EnergyCommitment", &D::EnergyCommitment, SaveBounds::Amount)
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
