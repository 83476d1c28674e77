/*
 * Runs fleets' trips to resource nodes. Sending records a mission; settling loads the fleet when
 * its gathering time is up, turns it home, and drops the mission once the slot's travel is over.
 * Missions and node stocks live in the saved state, while position and cargo live in the fleet
 * slots, so settling compares the two and clears up what no longer matches. Progress is made when
 * a caller settles, sends or recalls, and a late settle works from the times recorded in the
 * mission.
 */
#include "fleets/world_gathering.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "core/game_clock.h"
#include "core/modifiers/modifier_target.h"
#include "core/save/fleet_save_data.h"
#include "core/signal_catalog.h"
#include "economy/production/modifier_service.h"
#include "economy/wallet/vip_progression.h"
#include "engine/core/argument_error.h"
#include "engine/log/log.h"
#include "engine/text/saturating_math.h"
#include "fleets/cargo_capacity_rules.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/gathering_rules.h"

namespace QuarnHalvane::Fleets {

namespace {

using Core::FleetSlotSaveData;
using Core::FleetSlotState;
using Core::WorldGatherMission;
using Core::WorldNodeState;

// Refusal texts handed back by CanSend, Send and Recall, where an empty optional means success.
constexpr const char* SaveBlockedText = "Kayıt yazılamıyor.";
constexpr const char* SharedWorldText =
    "Paylaşılan dünya toplama servisi henüz bağlı değil; yerel test profilinde kullanılabilir.";
constexpr const char* NoNodeText = "Kaynak bulunamadı.";
constexpr const char* NodeBusyText = "Bu kaynağa bir filo gidiyor veya topluyor.";
constexpr const char* SlotBusyText = "Filo görevde.";
constexpr const char* RefillingText = "Kaynak yenileniyor.";
constexpr const char* NoRateText = "Bu kaynağın üretim dönemi henüz açılmadı.";
constexpr const char* NoHaulersText = "Hazır Hauler gerekli.";
// Ends in a space because CanSend appends the name of the travel result to it.
constexpr const char* FleetNotReadyText = "Filo hazır değil: ";
constexpr const char* NoMissionText = "Toplama görevi bulunamadı.";

// The negated test sends NaN to zero along with negative values. The upper bound is checked before
// the cast, because converting an out-of-range double to an integer is undefined. In between the
// fraction is dropped: 12.9 becomes 12.
int32_t ClampToInt32(double value) {
  if (!(value > 0)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// Adds to a cargo field without wrapping: a hold full to the 32-bit limit stays there.
void AddTo(int32_t& field, int32_t amount) {
  field = static_cast<int32_t>(std::min<int64_t>(int64_t{field} + amount, std::numeric_limits<int32_t>::max()));
}

// Ties a slot to a mission by target kind and node id. It does not look at the slot's state, so a
// fleet on its way home still matches as long as its travel record names the node.
bool OnGatherLeg(const FleetSlotSaveData* slot, int32_t node) {
  return slot != nullptr && slot->Travel && slot->Travel->Kind == Core::TargetKind::WorldResource &&
         slot->Travel->TargetObjectId == node;
}

bool OutThere(const FleetSlotSaveData& slot) {
  return slot.State == FleetSlotState::Outbound || slot.State == FleetSlotState::AtTarget;
}

}  // namespace

WorldGathering::WorldGathering(Colony colony, const World::WorldAtlas* atlas, const World::WorldMap* world,
                               std::optional<Core::WorldGatherSave> saved)
    : colony(std::move(colony)), state(saved ? std::move(*saved) : Core::WorldGatherSave()) {
  // The parameter shares the member's name and has already been moved from, so the checks must
  // read the member.
  const Colony& c = this->colony;
  if (c.Clock == nullptr) throw Engine::ArgumentNullError("clock");
  if (c.Database == nullptr) throw Engine::ArgumentNullError("database");
  if (c.Slots == nullptr) throw Engine::ArgumentNullError("slots");
  if (c.Travel == nullptr) throw Engine::ArgumentNullError("travel");
  if (c.Modifiers == nullptr) throw Engine::ArgumentNullError("modifiers");
  if (c.Catalog == nullptr) throw Engine::ArgumentNullError("catalog");
  if (!c.VipLevel) throw Engine::ArgumentNullError("vipLevel");
  if (!c.CommandCentreLevel) throw Engine::ArgumentNullError("commandCentreLevel");
  if (!c.SaveBlocked) throw Engine::ArgumentNullError("saveBlocked");
  if (!c.ClientConfigured) throw Engine::ArgumentNullError("clientConfigured");
  // A missing atlas is accepted and leaves no nodes: sending is refused, and saved missions whose
  // fleets are still out are turned home by Advance.
  if (atlas == nullptr) return;
  std::vector<World::AtlasEntry> placed;
  try {
    placed = atlas->ResourcesFor(world);
  } catch (const std::exception& error) {
    // A node that finds no free cell leaves the whole table unplaced: gathering then has no nodes.
    Engine::Log::Error(
        fmt::format("[WorldGathering] The atlas's resource nodes could not be placed: {}", error.what()));
    return;
  }
  // An unknown resource would have nowhere to go in the hold; such a node is left out here, so
  // that no later load can meet it.
  std::vector<std::string> skipped;
  for (World::AtlasEntry& entry : placed) {
    std::optional<Field> field;
    if (entry.ResourceId == "Metal") field = Field::Metal;
    if (entry.ResourceId == "Ionex") field = Field::Ionex;
    if (entry.ResourceId == "Water") field = Field::Water;
    if (entry.ResourceId == "EnergyCrystal") field = Field::Crystal;
    if (!field) {
      skipped.push_back(fmt::format("{} (\"{}\")", entry.RuntimeId, entry.ResourceId));
      continue;
    }
    // The first entry with a given runtime id wins; later duplicates are dropped.
    if (byId.contains(entry.RuntimeId)) continue;
    // The size is read before the push, so it is the index the entry is about to take. An index
    // stays valid when the vector grows, where a pointer would not.
    byId.emplace(entry.RuntimeId, Node{nodes.size(), *field});
    nodes.push_back(std::move(entry));
  }
  if (!skipped.empty())
    Engine::Log::Warning(fmt::format("[WorldGathering] Unknown gathering resource: left out {} node(s): {}.",
                                     skipped.size(), fmt::join(skipped, ", ")));
}

const WorldGathering::Node* WorldGathering::NodeOf(int32_t id) const {
  const auto found = byId.find(id);
  return found == byId.end() ? nullptr : &found->second;
}

const World::AtlasEntry* WorldGathering::Find(int32_t id) const {
  const Node* node = NodeOf(id);
  return node != nullptr ? &nodes[node->entry] : nullptr;
}

// Returns the live stock record of a node, or null for an id that was not placed. The record is
// created full on first use, and a due refill is applied here on lookup, so read stock through
// this method and not from state.Nodes directly. The pointer goes into that list: do not keep it
// across a lookup that may add another node.
WorldNodeState* WorldGathering::NodeState(int32_t id) {
  const World::AtlasEntry* entry = Find(id);
  if (entry == nullptr) return nullptr;
  auto found =
      std::find_if(state.Nodes.begin(), state.Nodes.end(), [id](const WorldNodeState& s) { return s.Id == id; });
  if (found == state.Nodes.end()) {
    state.Nodes.push_back(WorldNodeState{id, std::max(0, entry->Amount), 0});
    found = state.Nodes.end() - 1;
  }
  WorldNodeState& node = *found;
  node.Remaining = std::max(0, node.Remaining);
  // ReadyAt at zero means no refill is pending. With ReadyAt 10600, a lookup at 10599 still sees
  // an empty node and one at 10600 sees the full amount.
  if (node.Remaining == 0 && node.ReadyAt > 0 && colony.Clock->Now() >= node.ReadyAt) {
    node.Remaining = std::max(0, entry->Amount);
    node.ReadyAt = 0;
  }
  return &node;
}

int32_t WorldGathering::Capacity(int32_t slotIndex) const { return Capacity(colony.Slots->Slot(slotIndex)); }

// Counts healthy Haulers and nothing else; a null slot holds zero, which CanSend then reports as
// no Haulers.
int32_t WorldGathering::Capacity(const FleetSlotSaveData* preview) const {
  if (preview == nullptr) return 0;
  const int64_t now = colony.Clock->Now();
  // The bonuses add up and do not multiply: a VIP cargo value of 25 and modifiers totalling 0.25
  // give a factor of 1.5.
  const double bonus = 1.0 + Economy::VipProgression::Cargo(colony.VipLevel()) / 100.0 +
                       static_cast<double>(colony.Modifiers->GetAdditive(Core::ModifierTarget::UnitCargo, now)) +
                       static_cast<double>(colony.Modifiers->GetAdditive(Core::ModifierTarget::GatherCargo, now));
  double sum = 0;
  for (const Core::FleetUnitEntry& entry : preview->Entries) {
    if (!entry.UnitId || *entry.UnitId != CargoCapacityRules::HaulerUnitId || entry.HealthyCount <= 0) continue;
    sum += CargoCapacityRules::HaulerPlunderCapacity(colony.Database, entry.Tier) * entry.HealthyCount * bonus;
  }
  // Rounding down happens once, after the sum: two entries worth 62.5 each give 125, not 124.
  return ClampToInt32(std::floor(sum));
}

// Gives the hourly yield at the current command centre level, counting a level below 1 as 1. A
// missing catalogue row or resource leaves the base at zero, and CanSend refuses a rate that is
// not above zero.
double WorldGathering::Rate(std::string_view resourceId) const {
  const Core::SignalReference* row = colony.Catalog->For(std::max(1, colony.CommandCentreLevel()));
  double base = 0;
  if (row != nullptr) {
    const auto found = row->ProductionPerHour.find(std::string(resourceId));
    if (found != row->ProductionPerHour.end()) base = found->second;
  }
  const double multiplier =
      colony.Modifiers->GetMultiplier(Core::ModifierTarget::ResourceGathering, colony.Clock->Now(), resourceId);
  return GatheringRules::PerHour(base, multiplier);
}

// Tests run in order and the first failure decides the text. It is not const because looking up
// the node may create or refill its stock record.
std::optional<std::string> WorldGathering::CanSend(int32_t slotIndex, int32_t nodeId) {
  if (colony.SaveBlocked()) return SaveBlockedText;
  if (colony.ClientConfigured()) return SharedWorldText;
  const World::AtlasEntry* entry = Find(nodeId);
  if (entry == nullptr) return NoNodeText;
  // A node is held until its mission is loaded or recalled, so another fleet may set out while the
  // first is still flying home. A slot, below, stays busy until its mission is removed.
  for (const WorldGatherMission& mission : state.Missions)
    if (mission.Node == nodeId && !mission.Loaded) return NodeBusyText;
  for (const WorldGatherMission& mission : state.Missions)
    if (mission.Slot == slotIndex) return SlotBusyText;
  // The pointer cannot be null here, because Find has already recognised the id.
  if (NodeState(nodeId)->Remaining < 1) return RefillingText;
  if (!(Rate(entry->ResourceId) > 0)) return NoRateText;
  if (Capacity(slotIndex) < 1) return NoHaulersText;
  const FleetTravelResult fleet = colony.Travel->CanDispatch(slotIndex, entry->Coordinate());
  if (fleet != FleetTravelResult::Success) return std::string(FleetNotReadyText) + FleetTravelResultName(fleet);
  return std::nullopt;
}

std::optional<std::string> WorldGathering::Send(int32_t slotIndex, int32_t nodeId) {
  // Settling first removes finished missions, so a slot or node that has just become free is not
  // refused.
  Settle();
  if (std::optional<std::string> refused = CanSend(slotIndex, nodeId)) return refused;
  const World::AtlasEntry& entry = *Find(nodeId);
  WorldGatherMission mission;
  mission.Node = nodeId;
  mission.Slot = slotIndex;
  // The load is fixed now as the smaller of stock and hold: 500 left and room for 300 gives 300.
  // The stock itself is not reduced until Load runs.
  mission.Amount = std::min(NodeState(nodeId)->Remaining, Capacity(slotIndex));
  // The rate is stored with the mission, so a modifier that changes later does not alter the
  // finish time or a recalled share.
  mission.Rate = Rate(entry.ResourceId);
  const FleetTravelResult sent =
      colony.Travel->TryDispatch(slotIndex, entry.Coordinate(), Core::TargetKind::WorldResource, nodeId);
  // The mission is recorded after this point, so a refused dispatch leaves none behind.
  if (sent != FleetTravelResult::Success) return std::string(FleetTravelResultName(sent));
  // Gathering begins on arrival, and the arrival time exists only once the dispatch has filled in
  // the slot's travel.
  mission.StartsAt = colony.Slots->Slot(slotIndex)->Travel->ArrivesAt;
  // A rate so slow that the gathering would outlast the clock ends at its last second.
  const double seconds = std::max(1.0, std::ceil(mission.Amount / mission.Rate * 3600.0));
  mission.FinishesAt = Engine::SaturatingAdd(mission.StartsAt, Engine::ClampToInt64(seconds));
  state.Missions.push_back(mission);
  return std::nullopt;
}

// Moves up to the given amount from the node's stock into the slot's hold, once per mission. If
// the node or slot cannot be found it returns with Loaded still false, which Advance checks before
// sending the fleet home.
void WorldGathering::Load(WorldGatherMission& mission, int32_t amount, int64_t at) {
  if (mission.Loaded) return;
  const Node* node = NodeOf(mission.Node);
  WorldNodeState* nodeState = node != nullptr ? NodeState(mission.Node) : nullptr;
  FleetSlotSaveData* slot = colony.Slots->Slot(mission.Slot);
  if (nodeState == nullptr || slot == nullptr) return;
  // Limited again by the present stock, so Remaining cannot go below zero.
  const int32_t taken = std::max(0, std::min(amount, nodeState->Remaining));
  Core::FleetCargo& cargo = slot->Cargo ? *slot->Cargo : slot->Cargo.emplace();
  switch (node->field) {
    case Field::Metal:
      AddTo(cargo.Metal, taken);
      break;
    case Field::Ionex:
      AddTo(cargo.Ionex, taken);
      break;
    case Field::Water:
      AddTo(cargo.Water, taken);
      break;
    case Field::Crystal:
      AddTo(cargo.Crystal, taken);
      break;
  }
  nodeState->Remaining -= taken;
  // Only the load that empties the node starts its refill: an empty node is not put back.
  if (nodeState->Remaining == 0 && (taken > 0 || nodeState->ReadyAt == 0)) {
    const int64_t respawn = std::max<int64_t>(0, nodes[node->entry].RespawnSeconds.value_or(DefaultRespawnSeconds));
    // Counted from the moment of loading passed in, not from the clock: emptied at 10000 with a
    // respawn of 600, the node is ready at 10600 however late the settle runs.
    nodeState->ReadyAt = Engine::SaturatingAdd(at, respawn);
  }
  mission.Loaded = true;
}

// Turns a fleet back before its gathering is complete. A mission already loaded does not qualify,
// since that fleet is homeward bound.
std::optional<std::string> WorldGathering::Recall(int32_t slotIndex) {
  Settle();
  const auto found = std::find_if(state.Missions.begin(), state.Missions.end(), [slotIndex](const auto& mission) {
    return mission.Slot == slotIndex && !mission.Loaded;
  });
  if (found == state.Missions.end()) return NoMissionText;
  const std::size_t index = static_cast<std::size_t>(found - state.Missions.begin());
  const FleetSlotSaveData* slot = colony.Slots->Slot(slotIndex);
  // Read before the recall, which changes the slot's state; afterwards a fleet that was gathering
  // could not be told from one still flying out.
  const bool gathering = slot != nullptr && slot->State == FleetSlotState::AtTarget;
  const int64_t now = colony.Clock->Now();
  // The recall comes before the loading, so a refused one takes nothing from the node.
  const FleetTravelResult recalled = colony.Travel->TryRecall(slotIndex);
  if (recalled != FleetTravelResult::Success) return std::string(FleetTravelResultName(recalled));
  WorldGatherMission& mission = state.Missions[index];
  mission.Recalled = true;
  if (gathering) {
    const double seconds = static_cast<double>(std::max<int64_t>(0, Engine::SaturatingSub(now, mission.StartsAt)));
    // The share earned so far, rounded down: 400 per hour for 450 seconds gives 50. The next line
    // caps it at the planned amount, as a fleet may be recalled when its time is nearly up.
    const double gathered = std::floor(mission.Rate * seconds / 3600.0);
    Load(mission, gathered > 0 ? ClampToInt32(std::min(gathered, static_cast<double>(mission.Amount))) : 0, now);
  }
  // Outbound, or at a node that is gone: nothing comes aboard, and the node is free again.
  mission.Loaded = true;
  return std::nullopt;
}

void WorldGathering::Settle() { SettleUpTo(colony.Clock->Now()); }

void WorldGathering::SettleUpTo(int64_t timestamp) {
  // A fleet's return may reach listeners that send again; what they add waits for the next settle.
  const std::vector<WorldGatherMission> missions = state.Missions;
  for (const WorldGatherMission& seen : missions) {
    // Looked up again by value, because an earlier step may have removed or shifted missions; one
    // that has changed since the copy was taken is passed over until the next settle.
    const auto live = std::find(state.Missions.begin(), state.Missions.end(), seen);
    if (live != state.Missions.end()) Advance(static_cast<std::size_t>(live - state.Missions.begin()), timestamp);
  }
  // Must come last: a fleet counts as a stray when no mission names its slot, which is known once
  // the missions above have been advanced.
  SendHomeStrays(timestamp);
}

// Takes one mission as far as the timestamp allows. A single call can load the fleet, send it home
// and close the mission if enough time has passed.
void WorldGathering::Advance(std::size_t index, int64_t timestamp) {
  const auto remove = [this](const WorldGatherMission& mission) {
    const auto at = std::find(state.Missions.begin(), state.Missions.end(), mission);
    if (at != state.Missions.end()) state.Missions.erase(at);
  };
  WorldGatherMission mission = state.Missions[index];
  const FleetSlotSaveData* slot = colony.Slots->Slot(mission.Slot);
  // The slot is gone, idle or on another errand, so the mission no longer describes anything and
  // is dropped without touching the slot.
  if (!OnGatherLeg(slot, mission.Node)) {
    remove(mission);
    return;
  }
  if (!mission.Loaded) {
    if (NodeOf(mission.Node) == nullptr) {
      // The node left the atlas: its load can never be taken, so the fleet comes home empty.
      Engine::Log::Warning(fmt::format(
          "[WorldGathering] Slot {} was gathering at node {}, which the world no longer has; it turns home.",
          mission.Slot, mission.Node));
      if (OutThere(*slot))
        colony.Travel->SendHomeAt(mission.Slot, timestamp, Core::ReturnDisposition::PreserveAllocation);
      remove(mission);
      return;
    }
    if (slot->State != FleetSlotState::AtTarget || timestamp < mission.FinishesAt) return;
    WorldGatherMission& live = state.Missions[index];
    Load(live, live.Amount, live.FinishesAt);
    if (!live.Loaded) return;
    // Copied because sending the fleet home may reach listeners that change the mission list,
    // after which the reference could dangle. The copy also carries Loaded as true, which remove
    // needs to find the entry by value.
    const WorldGatherMission loaded = live;
    // The journey home starts at FinishesAt and not at the timestamp, so a late settle does not
    // delay the fleet. The cargo must be aboard by now, as this return is the one that deposits
    // the outcome.
    colony.Travel->SendHomeAt(loaded.Slot, loaded.FinishesAt, Core::ReturnDisposition::DepositMissionOutcome);
    mission = loaded;
    // The slot is fetched afresh after each call into travel, which may have changed it.
    slot = colony.Slots->Slot(mission.Slot);
  }
  // The trip home may already be over as well: with a finish at 1000 and an arrival at 1600, a
  // settle at 2000 completes both here.
  if (slot != nullptr && slot->Travel && slot->State == FleetSlotState::Returning &&
      timestamp >= slot->Travel->ArrivesAt) {
    colony.Travel->SettleUpTo(timestamp);
    slot = colony.Slots->Slot(mission.Slot);
  }
  // The mission outlives its loading and goes when the travel record does; until then it keeps the
  // slot busy in CanSend.
  if (slot == nullptr || !slot->Travel) remove(mission);
}

void WorldGathering::SendHomeStrays(int64_t timestamp) {
  // A gathering leg no mission accounts for (its mission was lost with a damaged section) would
  // wait at the node for ever.
  for (const FleetSlotSaveData& slot : colony.Slots->Slots()) {
    if (!slot.Travel || slot.Travel->Kind != Core::TargetKind::WorldResource || !OutThere(slot)) continue;
    // Matched by slot alone, since missions whose node differs from the slot's target were dropped
    // by Advance.
    const bool owned =
        std::any_of(state.Missions.begin(), state.Missions.end(),
                    [&slot](const WorldGatherMission& mission) { return mission.Slot == slot.SlotIndex; });
    if (owned) continue;
    Engine::Log::Warning(fmt::format(
        "[WorldGathering] Slot {} was on a gathering leg with no mission; it turns home with what it carries.",
        slot.SlotIndex));
    colony.Travel->SendHomeAt(slot.SlotIndex, timestamp, Core::ReturnDisposition::PreserveAllocation);
  }
}

}  // namespace QuarnHalvane::Fleets
