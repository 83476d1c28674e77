/*
 * Keeps the pieces, blueprint counts and pooled XP in memory and runs one craft at a time.
 * TryStartCraft checks everything, pays through the inventory and fills `craft`; SettleUpTo later
 * turns that job into a piece. Between the two, WalkEnergy carries energySettledAt forward and
 * pushes CompletesAt back by the spans it finds uncovered. Successful actions raise `changed`,
 * while `crafted` is raised from SettleUpTo alone. Capture and LoadFrom copy the state out and in,
 * and SpendingPort turns plain numbers into enums before calling the same actions.
 */
#include "arsenal/arsenal_service.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "arsenal/arsenal_recipes.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_commitment_tables.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/vip_progression.h"
#include "engine/core/argument_error.h"
#include "engine/crypto/guid.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/text/saturating_math.h"

namespace QuarnHalvane::Arsenal {

using Core::EquipmentItem;
using Core::EquipmentRarity;

namespace {

// The pool is a sum of doubles, so rounding can leave it a hair under a price it ought to meet.
// Without this margin such an upgrade would be refused.
constexpr double UpgradeAllowance = 0.000000001;

// Null for a value the JSON name table does not list. The code below uses that to tell a known
// enum value from a stray number.
template <typename E>
const std::string* NameOf(E value) {
  return JsonEnumNames(Engine::Json::Tag<E>{}).NameOf(value);
}

double CommitmentOf(EquipmentRarity rarity) {
  return Economy::EnergyCommitmentTables::ForArsenalCraft(static_cast<int32_t>(rarity));
}

}  // namespace

ArsenalService::ArsenalService(const Core::GameDatabase* database, const Economy::BuildingManager* buildings,
                               Economy::ResourceInventory* inventory, Core::GameClock* clock)
    : database(database), buildings(buildings), inventory(inventory), clock(clock) {
  if (database == nullptr) throw Engine::ArgumentNullError("database");
  if (buildings == nullptr) throw Engine::ArgumentNullError("buildings");
  if (inventory == nullptr) throw Engine::ArgumentNullError("inventory");
  if (clock == nullptr) throw Engine::ArgumentNullError("clock");
  energySettledAt = clock->Now();
}

// ---------------------------------------------------------------------------------------------
// Reads.

const EquipmentItem* ArsenalService::Find(std::string_view pieceId) const {
  // The first match wins. The pointer leads into `items`, so adding or erasing pieces can
  // invalidate it.
  for (const EquipmentItem& item : items)
    if (item.Id && *item.Id == pieceId) return &item;
  return nullptr;
}

EquipmentItem* ArsenalService::FindMutable(std::string_view pieceId) {
  return const_cast<EquipmentItem*>(std::as_const(*this).Find(pieceId));
}

std::string ArsenalService::BlueprintKey(Core::EquipmentSetFamily set, EquipmentRarity rarity) {
  const std::string* setName = NameOf(set);
  const std::string* rarityName = NameOf(rarity);
  // One missing name empties the whole key, so a half key such as "StormVanguard:" cannot reach
  // the map.
  if (setName == nullptr || rarityName == nullptr) return {};
  return *setName + ":" + *rarityName;
}

// Looks up with find, since operator[] would add an entry. A stored negative count, which a loaded
// record may carry, reads as 0.
int32_t ArsenalService::BlueprintsHeld(Core::EquipmentSetFamily set, EquipmentRarity rarity) const {
  const auto found = blueprints.find(BlueprintKey(set, rarity));
  return found != blueprints.end() ? std::max(0, found->second) : 0;
}

int32_t ArsenalService::ArsenalLevel() const {
  for (const Economy::BuildingInstance* building : buildings->GetAll())
    if (building != nullptr && building->Definition().id == ArsenalBuildingId && building->Level() > 0)
      return building->Level();
  return 0;
}

int32_t ArsenalService::CommandCentreLevel() const { return buildings->CommandCenterLevel(); }

// With both conditions failing the answer is ArsenalMissing, because the building is checked
// first.
ArsenalResult ArsenalService::CheckOpen() const {
  if (ArsenalLevel() < 1) return ArsenalResult::ArsenalMissing;
  if (CommandCentreLevel() < EquipmentUnlockCommandCentreLevel) return ArsenalResult::CommandCentreTooLow;
  return ArsenalResult::Success;
}

int64_t ArsenalService::SecondsFor(Core::ArsenalWork work, EquipmentRarity rarity) const {
  if (work != Core::ArsenalWork::Craft) return -1;
  const int64_t base = ArsenalRecipes::CraftSeconds(rarity);
  if (base < 1) return -1;
  const int64_t percent = Economy::VipProgression::Craft(vipLevel ? vipLevel() : 0);
  // ceil(base / (1 + p / 100)) in whole numbers, so that no rounding of a fraction decides it.
  const int64_t divisor = 100 + std::max<int64_t>(0, percent);
  // Adding divisor - 1 before the whole-number division rounds up. With base 10,800 and percent 5,
  // (1,080,000 + 104) / 105 gives 10,286, where a plain division would give 10,285.
  return std::max<int64_t>(1, (100 * base + divisor - 1) / divisor);
}

// Changes nothing; TryDismantle acts on the same quote. The walk stops at the first refusal, but
// pieces accepted before it stay in Items and TotalXp, so a caller must look at Verdict first.
DismantleQuote ArsenalService::QuoteDismantle(std::span<const std::string> pieceIds) const {
  DismantleQuote quote;
  quote.Verdict = CheckOpen();
  // An empty list is an UnknownItem, unless the arsenal is closed, in which case that verdict
  // stands.
  if (pieceIds.empty()) {
    if (quote.Verdict == ArsenalResult::Success) quote.Verdict = ArsenalResult::UnknownItem;
    return quote;
  }
  // A piece named twice is one piece: it gives its XP once.
  std::set<std::string_view> listed;
  for (const std::string& id : pieceIds) {
    if (quote.Verdict != ArsenalResult::Success) break;
    const EquipmentItem* piece = Find(id);
    if (piece == nullptr) {
      quote.Verdict = ArsenalResult::UnknownItem;
    } else if (piece->IsEquipped()) {
      quote.Verdict = ArsenalResult::ItemEquipped;
    } else if (piece->Locked) {
      quote.Verdict = ArsenalResult::ItemLocked;
    } else if (listed.insert(id).second) {
      // A copy, so the quote still holds after the piece itself is erased.
      quote.Items.push_back(*piece);
      quote.TotalXp += ArsenalRecipes::DismantleReturn(piece);
      if (piece->Rarity == EquipmentRarity::Orange) ++quote.OrangeCount;
    }
  }
  return quote;
}

// ---------------------------------------------------------------------------------------------
// Actions.

ArsenalResult ArsenalService::TryStartCraft(Core::EquipmentSetFamily set, Core::EquipmentSlot slot,
                                            EquipmentRarity rarity) {
  const ArsenalResult open = CheckOpen();
  if (open != ArsenalResult::Success) return open;
  if (IsCrafting()) return ArsenalResult::LaneBusy;
  const int64_t seconds = SecondsFor(Core::ArsenalWork::Craft, rarity);
  // Comes before the blueprint check, so a rarity without a recipe is reported as such and not as
  // NoBlueprint.
  if (seconds < 0) return ArsenalResult::DurationNotAuthored;
  // A slot with no name makes no piece, so no blueprint serves it.
  if (NameOf(slot) == nullptr || BlueprintsHeld(set, rarity) < 1) return ArsenalResult::NoBlueprint;
  std::vector<std::size_t> feedstock;
  // A rarity without feedstock, such as Blue, skips this block. Otherwise the loop notes the
  // positions of the first matches in list order and stops once it has enough.
  if (const std::optional<EquipmentRarity> consumed = ArsenalRecipes::FeedstockFor(rarity)) {
    for (std::size_t i = 0; i < items.size() && feedstock.size() < ArsenalRecipes::FeedstockCount; ++i) {
      const EquipmentItem& item = items[i];
      if (item.Set == set && item.Slot == slot && item.Rarity == *consumed && CanDismantle(item))
        feedstock.push_back(i);
    }
    if (feedstock.size() < ArsenalRecipes::FeedstockCount) return ArsenalResult::NotEnoughFeedstock;
  }
  const std::vector<Core::ResourceAmount> cost = ArsenalRecipes::CraftCost(database, rarity);
  // Payment is the last step that can refuse. Blueprint and feedstock are taken after it, so
  // nothing has to be given back.
  if (!inventory->CanAfford(cost) || !inventory->TrySpend(cost)) return ArsenalResult::CannotAfford;

  const int64_t now = clock->Now();
  // The time before the start ran without this job on the grid.
  WalkEnergy(now);
  // BlueprintsHeld found at least 1 under this key, so the entry exists and cannot drop below 0.
  // An entry that reaches 0 stays in the map.
  --blueprints[BlueprintKey(set, rarity)];
  // The positions were gathered in rising order, so erasing goes from the highest down. Erasing
  // position 0 first would shift the others onto the wrong pieces.
  for (auto index = feedstock.rbegin(); index != feedstock.rend(); ++index)
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(*index));
  Core::ArsenalJobSaveData job;
  job.Work = Core::ArsenalWork::Craft;
  job.Rarity = rarity;
  job.Set = set;
  job.Slot = slot;
  job.StartedAt = now;
  job.CompletesAt = Engine::SaturatingAdd(now, seconds);
  job.IsActive = true;
  job.EnergyCommitment = CommitmentOf(rarity);
  craft = std::move(job);
  // WalkEnergy leaves the mark alone when no energy source is attached, so it is raised here as
  // well. The max keeps it from moving back.
  energySettledAt = std::max(energySettledAt, now);
  changed.Raise();
  return ArsenalResult::Success;
}

ArsenalResult ArsenalService::TryDismantle(std::span<const std::string> pieceIds, bool confirmed) {
  const DismantleQuote quote = QuoteDismantle(pieceIds);
  if (quote.Verdict != ArsenalResult::Success) return quote.Verdict;
  // Asked for only once the whole list is acceptable; a bad id is reported as such even without
  // confirmation.
  if (quote.NeedsConfirmation() && !confirmed) return ArsenalResult::ConfirmationRequired;
  std::set<std::string, std::less<>> gone;
  // Find matched these pieces by their id, so each has one to dereference.
  for (const EquipmentItem& piece : quote.Items) gone.insert(*piece.Id);
  std::erase_if(items, [&gone](const EquipmentItem& item) { return item.Id && gone.contains(*item.Id); });
  equipmentXp += quote.TotalXp;
  changed.Raise();
  return ArsenalResult::Success;
}

ArsenalResult ArsenalService::TryDismantle(const std::string& pieceId, bool confirmed) {
  return TryDismantle(std::span<const std::string>(&pieceId, 1), confirmed);
}

ArsenalResult ArsenalService::TryUpgrade(std::string_view pieceId) {
  const ArsenalResult open = CheckOpen();
  if (open != ArsenalResult::Success) return open;
  EquipmentItem* piece = FindMutable(pieceId);
  if (piece == nullptr) return ArsenalResult::UnknownItem;
  // Being worn or locked does not bar an upgrade, unlike a dismantling. A level already above the
  // cap is refused too.
  if (piece->Level >= EquipmentItem::LevelCap(piece->Rarity)) return ArsenalResult::AlreadyAtMaxLevel;
  // Prices the step from the current level, so it has to be read before the level rises.
  const double xp = ArsenalRecipes::UpgradeXp(piece->Level);
  if (equipmentXp + UpgradeAllowance < xp) return ArsenalResult::NotEnoughEquipmentXp;
  const Core::ResourceDefinition* credits = database->GetResource(CreditsResourceId);
  if (credits == nullptr) return ArsenalResult::CannotAfford;
  const Core::ResourceAmount price{credits, static_cast<double>(ArsenalRecipes::UpgradeCredits(piece->Level))};
  if (!inventory->CanAfford(std::span(&price, 1)) || !inventory->TrySpend(std::span(&price, 1)))
    return ArsenalResult::CannotAfford;
  ++piece->Level;
  // The allowance may take the pool a hair below 0; a pool is never negative.
  equipmentXp = std::max(0.0, equipmentXp - xp);
  // DismantleReturn works from this sum, so the XP paid has to be recorded on the piece.
  piece->InvestedXp += xp;
  changed.Raise();
  return ArsenalResult::Success;
}

void ArsenalService::Add(EquipmentItem piece) {
  if (!piece.Id || piece.Id->empty()) piece.Id = NewId();
  // Level 0 and negative levels become 1.
  if (piece.Level < 2) piece.Level = 1;
  items.push_back(std::move(piece));
  changed.Raise();
}

void ArsenalService::AddBlueprints(Core::EquipmentSetFamily set, EquipmentRarity rarity, int32_t count) {
  const std::string key = BlueprintKey(set, rarity);
  if (count < 1 || key.empty()) return;
  int32_t& held = blueprints[key];
  // Added in 64 bits and then capped, so 2,147,483,647 plus 5 stays at the int32_t maximum. A
  // negative stored count starts from 0.
  held =
      static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<int32_t>::max(), int64_t{std::max(0, held)} + count));
  changed.Raise();
}

bool ArsenalService::SetWearer(std::string_view pieceId, std::optional<std::string> captainId) {
  EquipmentItem* piece = FindMutable(pieceId);
  if (piece == nullptr) return false;
  // An empty captain id takes the piece off, just as no id does.
  piece->EquippedBy = captainId && !captainId->empty() ? std::move(captainId) : std::nullopt;
  changed.Raise();
  return true;
}

std::string ArsenalService::NewId() { return "eq_" + Engine::Guid::NewGuid().ToString().substr(0, 12); }

// ---------------------------------------------------------------------------------------------
// Energy.

double ArsenalService::CommittedEnergy() const { return IsCrafting() ? std::max(0.0, craft->EnergyCommitment) : 0; }

// Uses the same test as WalkEnergy, a live craft with a commitment above 0, so a job the grid is
// not told of is not judged by it either.
void ArsenalService::AppendEnergyJobs(std::vector<Economy::EnergyConsumer>& jobs) const {
  if (IsCrafting() && craft->EnergyCommitment > 0)
    jobs.emplace_back(CraftJobId, Economy::EnergyCutOrder::ArsenalCraft, craft->EnergyCommitment, craft->StartedAt);
}

std::vector<Economy::EnergyConsumer> ArsenalService::EnergyJobs() const {
  std::vector<Economy::EnergyConsumer> jobs;
  AppendEnergyJobs(jobs);
  return jobs;
}

// The two sources replace each other. Covered looks at the grid first, so a grid left in place
// would hide the hook.
void ArsenalService::AttachEnergy(EnergyHook hook) {
  distribution = std::move(hook);
  grid = nullptr;
  energySettledAt = clock->Now();
}

// A null grid leaves no source at all: WalkEnergy then returns at once and the craft runs on the
// clock alone.
void ArsenalService::AttachEnergy(Economy::EnergyGrid* energyGrid) {
  distribution = nullptr;
  grid = energyGrid;
  energySettledAt = clock->Now();
}

// Needs a live craft and an attached source; WalkEnergy checks both before it calls.
bool ArsenalService::Covered() const {
  if (grid == nullptr) return distribution().Covers(CraftJobId, craft->EnergyCommitment);
  // In a batch the grid answers from the distribution it keeps while nothing changed, so a settle
  // at every boundary of a long absence does not distribute anew each time.
  grid->BeginQueries();
  const bool covered = grid->Covers(CraftJobId, craft->EnergyCommitment);
  grid->EndQueries();
  return covered;
}

bool ArsenalService::WalkEnergy(int64_t timestamp) {
  // A timestamp at or before the mark does nothing, so settling twice at one time does not slide
  // the end twice.
  if ((grid == nullptr && !distribution) || timestamp <= energySettledAt) return false;
  const int64_t span = Engine::SaturatingSub(timestamp, energySettledAt);
  // Moves on even when no craft runs, so idle time is not charged to a later job.
  energySettledAt = timestamp;
  if (!IsCrafting() || !(craft->EnergyCommitment > 0)) return false;
  const bool covered = Covered();
  if (!covered) craft->CompletesAt = Engine::SaturatingAdd(craft->CompletesAt, span);
  // A stall is the opposite of being covered, so two unequal values mean that nothing has flipped.
  if (craft->EnergyStalled != covered) return false;
  craft->EnergyStalled = !covered;
  return true;
}

void ArsenalService::SettleEnergyUpTo(int64_t timestamp) {
  if (remoteAuthority && remoteAuthority()) return;
  if (WalkEnergy(timestamp)) changed.Raise();
}

// ---------------------------------------------------------------------------------------------
// Settling.

void ArsenalService::Settle() { SettleUpTo(clock->Now()); }

void ArsenalService::SettleUpTo(int64_t timestamp) {
  if (remoteAuthority && remoteAuthority()) {
    // The server's time is not the grid's to judge: once the colony is local again, only what
    // follows counts towards a stall.
    energySettledAt = std::max(energySettledAt, timestamp);
    return;
  }
  // Walks before the end is checked, because an uncovered span may push CompletesAt beyond this
  // timestamp.
  const bool flipped = WalkEnergy(timestamp);
  if (!IsCrafting() || timestamp < craft->CompletesAt) {
    if (flipped) changed.Raise();
    return;
  }
  // The job ends before anyone hears of it, so that a listener settling again cannot finish it
  // a second time.
  const Core::ArsenalJobSaveData finished = *craft;
  craft.reset();
  EquipmentItem piece;
  piece.Id = NewId();
  piece.Set = finished.Set;
  piece.Slot = finished.Slot;
  piece.Rarity = finished.Rarity;
  piece.Level = 1;
  items.push_back(piece);
  changed.Raise();
  // Hands out the local copy, so the reference holds even if a listener changes `items`. The time
  // is the job's own end, not that of the settle.
  crafted.Raise(piece, finished.CompletesAt);
  changed.Raise();
}

// ---------------------------------------------------------------------------------------------
// Persistence.

Core::ArsenalSaveData ArsenalService::Capture() const {
  Core::ArsenalSaveData record;
  record.Items = items;
  record.Blueprints = blueprints;
  record.EquipmentXp = equipmentXp;
  record.Craft = craft;
  return record;
}

void ArsenalService::LoadFrom(const Core::ArsenalSaveData* record, std::optional<int64_t> settledAt) {
  // Clears first, so a null record gives a new arsenal settled at now, whatever settledAt says.
  // Listeners hear of the empty state before the loaded one.
  StartNew();
  if (record == nullptr) return;
  for (const EquipmentItem& item : record->Items)
    if (item.Id && !item.Id->empty()) items.push_back(item);
  blueprints = record->Blueprints;
  equipmentXp = record->EquipmentXp;
  if (record->Craft && record->Craft->IsActive && record->Craft->Work == Core::ArsenalWork::Craft) {
    craft = record->Craft;
    if (!ArsenalRecipes::IsRarity(craft->Rarity)) {
      Engine::Log::Warning("[Arsenal] The saved craft has no rarity with a recipe; it is dropped.");
      craft.reset();
    } else if (const double commitment = CommitmentOf(craft->Rarity); craft->EnergyCommitment != commitment) {
      Engine::Log::Warning(fmt::format("[Arsenal] The saved craft committed {0} energy; it takes its rarity's {1}.",
                                       craft->EnergyCommitment, commitment));
      craft->EnergyCommitment = commitment;
    }
  }
  // With an earlier time, the next walk also judges the span since then and may count it as a
  // stall.
  energySettledAt = settledAt.value_or(clock->Now());
  changed.Raise();
}

// Clears the saved state; the hooks, the energy source and the listeners stay attached.
void ArsenalService::StartNew() {
  items.clear();
  blueprints.clear();
  craft.reset();
  equipmentXp = 0;
  energySettledAt = clock->Now();
  changed.Raise();
}

// ---------------------------------------------------------------------------------------------
// The colony actions.

namespace {

template <typename E>
std::optional<E> EnumOf(int32_t value) {
  const auto candidate = static_cast<E>(value);
  return NameOf(candidate) != nullptr ? std::optional<E>(candidate) : std::nullopt;
}

}  // namespace

std::vector<Core::ResourceAmount> ArsenalService::SpendingPort::CraftCost(int32_t rarity) const {
  const std::optional<EquipmentRarity> known = EnumOf<EquipmentRarity>(rarity);
  return known ? ArsenalRecipes::CraftCost(arsenal.database, *known) : std::vector<Core::ResourceAmount>{};
}

// The price goes by level alone, without the cap and XP checks that TryUpgrade makes.
std::optional<int64_t> ArsenalService::SpendingPort::UpgradeCredits(std::string_view itemId) const {
  const EquipmentItem* piece = arsenal.Find(itemId);
  if (piece == nullptr) return std::nullopt;
  return ArsenalRecipes::UpgradeCredits(piece->Level);
}

// All three numbers must be known before the action runs. The refusal's reason is not passed on,
// just false.
bool ArsenalService::SpendingPort::TryStartCraft(int32_t set, int32_t slot, int32_t rarity) {
  const auto knownSet = EnumOf<Core::EquipmentSetFamily>(set);
  const auto knownSlot = EnumOf<Core::EquipmentSlot>(slot);
  const auto knownRarity = EnumOf<EquipmentRarity>(rarity);
  if (!knownSet || !knownSlot || !knownRarity) return false;
  return arsenal.TryStartCraft(*knownSet, *knownSlot, *knownRarity) == ArsenalResult::Success;
}

bool ArsenalService::SpendingPort::TryUpgrade(std::string_view itemId) {
  return arsenal.TryUpgrade(itemId) == ArsenalResult::Success;
}

}  // namespace QuarnHalvane::Arsenal
