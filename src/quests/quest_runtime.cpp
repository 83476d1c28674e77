/*
 * Turns colony events into quest facts, keeps the quest journal's day records current, and runs
 * the player's claims against that journal. Most event handlers go through Record, which first
 * makes sure the fact's day exists; levels that only need a highest value go through Observe
 * instead. Refresh is the upkeep: it tracks running construction, observes the colony, counts the
 * login, refreshes today's flags and mails past days. The claim methods share one order: check the
 * input, hand over to the server if it owns the economy, stop if saving is blocked, then change
 * the journal and save. The journal belongs to the session's quest service, so this class keeps no
 * counters of its own.
 */
#include "quests/quest_runtime.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "combat/ship_class.h"
#include "core/building_definition.h"
#include "core/game_database.h"
#include "core/game_reset_calendar.h"
#include "core/research_definition.h"
#include "core/resource_definition.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/colony_expedition.h"
#include "core/save/exploration_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/items/resource_pack_opening.h"
#include "economy/research/research_manager.h"
#include "economy/units/production_lane.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "quests/i_quest_session.h"
#include "quests/quest_chests.h"
#include "quests/quest_service.h"

namespace QuarnHalvane::Quests {
namespace {

using Core::GameResetCalendar;

constexpr const char* LogContext = "QuestRuntime";

// Each value is an index into the logged array of the runtime, which has four entries. The enum is
// unscoped so that a value converts to std::size_t when passed to LogOnce. A fifth entry here
// needs a longer array there.
enum LoggedOnce : std::size_t { MissingTargetKind, MissingUnit, UnresolvedHunt, IncompleteExpedition };

// Comparing a string_view with a C string compares the characters, so this matches by content and
// not by pointer.
bool IsResourceBuilding(std::string_view id) {
  return std::any_of(QuestRuntime::ResourceBuildings.begin(), QuestRuntime::ResourceBuildings.end(),
                     [id](const char* name) { return id == name; });
}

// The trip kinds that count, by the name their key carries; none for the others.
const char* CountedTargetName(Core::TargetKind kind) {
  // The text becomes part of the fact id that Returned builds, so a changed name would make a trip
  // already counted look like a new one. A null result tells Returned to count nothing, as for a
  // WorldResource trip.
  switch (kind) {
    case Core::TargetKind::Creature:
      return "Creature";
    case Core::TargetKind::Debris:
      return "Debris";
    case Core::TargetKind::Colony:
      return "Colony";
    case Core::TargetKind::ExplorationSignal:
      return "ExplorationSignal";
    default:
      return nullptr;
  }
}

}  // namespace

QuestRuntime::QuestRuntime(IQuestSession& session) : session(session) {
  QuestService& quests = Quests();
  // A saved journal resumes at its own horizon and not at the clock, so the days spent away are
  // still ahead when EnsureDay first runs and get their records and flags there.
  const int64_t now = quests.Journal().Initialized ? quests.Journal().Horizon : session.Now();
  quests.Initialize(now, CommandLevel(), [this](int32_t level) { return Budget(level); });
  ObserveState();
}

QuestService& QuestRuntime::Quests() const { return session.Quests(); }

int32_t QuestRuntime::CommandLevel() const { return session.CommandCentreLevel(); }

// Adds up the Metal and Ionex in the command centre's upgrade cost at this level and drops the
// fraction; other resources are ignored. A cost of 1200.5 Metal, 800.4 Ionex and 50 of something
// else gives 2000. The result is 0 when there is no command centre or no record for the level.
int64_t QuestRuntime::Budget(int32_t level) const {
  const Core::BuildingDefinition* centre = session.Database().CommandCenter();
  const Core::BuildingLevelData* record = centre != nullptr ? centre->GetLevel(level) : nullptr;
  if (record == nullptr) return 0;
  double sum = 0;
  for (const Core::ResourceAmount& cost : record->upgradeCost) {
    if (cost.resource != nullptr && (cost.resource->id == "Metal" || cost.resource->id == "Ionex")) sum += cost.amount;
  }
  // Converting an infinite or NaN double to an integer is undefined behaviour, so such a sum
  // becomes 0 before the cast is reached.
  return std::isfinite(sum) ? static_cast<int64_t>(std::trunc(sum)) : 0;
}

// Creates the day records up to the given time and sets the maximum flags of the days that came
// after the old horizon. With the horizon on day 100 and a time on day 103, the flags of days 101,
// 102 and 103 are set. A time on the horizon's own day, or before it, sets none.
void QuestRuntime::EnsureDay(int64_t at) {
  QuestService& quests = Quests();
  // Read before EnsureDays, which can move the horizon forward. Read after it, the loop below
  // could start past the very days that were just added.
  const int64_t firstDay = GameResetCalendar::Day(quests.Journal().Horizon);
  quests.EnsureDays(at, CommandLevel(), [this](int32_t level) { return Budget(level); });
  const int64_t lastDay = GameResetCalendar::Day(at);
  for (int64_t day = firstDay + 1; day <= lastDay; ++day) UpdateMaximumFlags(day);
}

// The day must exist before the fact is filed under it. One fact id may be used with several
// kinds, as Returned does, because a repeat is recognised by id and kind together. Callers use a
// false result to skip whatever should follow a newly counted fact.
bool QuestRuntime::Record(const std::string& factId, const std::string& kind, int64_t at, double amount) {
  EnsureDay(at);
  return Quests().Record(factId, kind, at, amount);
}

// The index is not range-checked, so pass a LoggedOnce value. The flags live in memory with the
// runtime, so a new runtime can log the same text again.
void QuestRuntime::LogOnce(std::size_t which, const char* text) {
  if (logged[which]) return;
  logged[which] = true;
  Engine::Log::Warning(text, LogContext);
}

// Reports the work done so far on running building and sub-unit jobs. The day is ensured even when
// the session has no building manager, which Refresh relies on because it makes no EnsureDay call
// of its own before observing.
void QuestRuntime::TrackConstruction(int64_t at) {
  EnsureDay(at);
  const Economy::BuildingManager* buildings = session.Buildings();
  if (buildings == nullptr) return;
  QuestService& quests = Quests();
  for (const Economy::BuildingInstance* building : buildings->GetAll()) {
    if (building->IsBusy()) {
      const Core::Countdown& countdown = building->ConstructionCountdown();
      // The span runs from the job's start on each call, not from the previous call, and stops at
      // the job's end. For a job from 1000 to 1600, a call at 1300 reports 1000 to 1300 and a call
      // at 2000 reports 1000 to 1600. The unchanged job key is what ties these overlapping reports
      // together.
      quests.RecordWork(Economy::BuildingJobKey(*building), "build-seconds", countdown.StartTimestamp(),
                        std::min(at, countdown.EndTimestamp()));
    }
    // Sub-units have their own countdowns and job keys, so they are visited even when the building
    // itself is idle.
    for (const Economy::SubUnitInstance& subUnit : building->SubUnits()) {
      if (!subUnit.IsBusy()) continue;
      const Core::Countdown& countdown = subUnit.Countdown();
      quests.RecordWork(Economy::SubUnitJobKey(*building, subUnit), "build-seconds", countdown.StartTimestamp(),
                        std::min(at, countdown.EndTimestamp()));
    }
  }
}

void QuestRuntime::ConstructionCompleted(const std::string& jobKey, int64_t at) {
  Record(jobKey, "build-complete", at, 1);
}

// Reads the session as it stands now, so the levels that were just completed must already be in
// place when this is called. It creates no day record: if the day has none, the flag update does
// nothing.
void QuestRuntime::CompletionBoundaryReached(int64_t at) {
  ObserveState();
  UpdateMaximumFlags(GameResetCalendar::Day(at));
}

// The day is ensured for the end of the span, which is its latest moment, so the records reach as
// far as the production does.
void QuestRuntime::NominalProduction(const std::string& resourceId, int64_t from, int64_t to, double amount) {
  EnsureDay(to);
  Quests().RecordProduction(resourceId, from, to, amount);
}

void QuestRuntime::ResearchProgressed(const std::string& jobKey, int64_t from, int64_t to) {
  EnsureDay(to);
  Quests().RecordWork(jobKey, "research-seconds", from, to);
}

void QuestRuntime::ResearchCompleted(const std::string& jobKey, int64_t at) {
  Record(jobKey, "research-complete", at, 1);
}

// Counts a finished lane under its job id. A repair lane adds one repair whatever its quantity.
// Another lane adds its units and their tonnage, then either civil or combat tonnage: 3 combat
// ships of tonnage 40 add 3 units, 120 produced tonnage and 120 combat tonnage.
void QuestRuntime::UnitCompleted(const Economy::ProductionLane& lane, int64_t at) {
  if (lane.Kind() == Core::ProductionLaneKind::Repair) {
    Record(lane.JobId(), "repair-complete", at, 1);
    return;
  }
  // Looked up before anything is recorded, so a unit unknown to the game data leaves no unit count
  // without its tonnage.
  const Core::UnitDefinition* unit = session.Database().GetUnit(lane.UnitId());
  if (unit == nullptr) {
    LogOnce(MissingUnit, "A finished unit lane names a unit the game data lacks; it counts nothing.");
    return;
  }
  const double quantity = lane.Quantity();
  // A job that was already counted ends here, so a repeated report reaches neither the tonnage nor
  // the combat tier.
  if (!Record(lane.JobId(), "produced:" + lane.UnitId(), at, quantity)) return;
  const double tonnage = unit->tonnage * quantity;
  Record(lane.JobId(), "produced-tonnage", at, tonnage);
  // Robots stop at the produced tonnage. Civilian ships add civil tonnage only if their definition
  // has at least two tiers. Neither reaches the combat tier below.
  if (unit->IsRobot() || unit->shipClass == Combat::ShipClass::Civilian) {
    if (unit->IsRobot() || unit->TierCount() < 2) return;
    Record(lane.JobId(), "civil-tonnage", at, tonnage);
    return;
  }
  Quests().Observe("combat-tier", lane.Tier());
  Record(lane.JobId(), "combat-tonnage", at, tonnage);
}

// An item without an id counts nothing, since the id is what keeps one craft from counting twice.
// The rarity is observed only for a newly counted craft and is shifted up by one: Orange has the
// value 2 and is observed as 3.
void QuestRuntime::Crafted(const Core::EquipmentItem& item, int64_t at) {
  if (!item.Id || item.Id->empty()) return;
  if (Record(*item.Id, "craft", at, 1)) Quests().Observe("craft-rarity", static_cast<double>(item.Rarity) + 1);
}

// Feeds the same counter as the repair lanes in UnitCompleted, so both sources add up under one
// kind.
void QuestRuntime::RepairCompleted(const std::string& repairId, int64_t at) {
  Record(repairId, "repair-complete", at, 1);
}

void QuestRuntime::HuntCompleted(const QuestHunt& hunt) {
  if (!hunt.Resolved) {
    LogOnce(UnresolvedHunt, "An unresolved hunt reached the quests; it counts nothing.");
    return;
  }
  // An escort from another mode or a creature that survived is an ordinary outcome, so it is
  // passed over without a log entry, unlike the unresolved hunt above.
  if (!hunt.NormalHunt || !hunt.CreatureKilled) return;
  // Slot, creature and time of resolution together identify the hunt: slot 1, object 9, resolved
  // at 500 gives "1:9:500". The captain hunt reuses the key under its own kind.
  const std::string key = std::to_string(hunt.SlotIndex) + ":" + std::to_string(hunt.CreatureObjectId) + ":" +
                          std::to_string(hunt.ResolvedAt);
  Record(key, "hunt", hunt.ResolvedAt, 1);
  if (hunt.HasCaptain) Record(key, "captain-hunt", hunt.ResolvedAt, 1);
}

// Counts the battle and the journey home independently, from the same receipt. A won hunt counts
// at the battle's time even while the fleet is still out, and a later receipt for the same order
// can then add the return without counting the hunt again. A lost battle still counts its return
// and cargo.
void QuestRuntime::SharedWorldReturned(const Core::ColonyExpedition& receipt) {
  if (receipt.Order.Id.empty() || !receipt.Carrier) {
    LogOnce(IncompleteExpedition, "A shared-world expedition without order or carrier counts nothing.");
    return;
  }
  const std::string factId = "shared:" + receipt.Order.Id;
  const Core::TestColony& carrier = *receipt.Carrier;
  if (receipt.Battle && carrier.Id) {
    const Combat::CombatReport& battle = *receipt.Battle;
    // The player's side is the one whose player id equals the carrier's id; without a match the
    // battle counts nothing.
    const auto side = std::find_if(battle.Sides.begin(), battle.Sides.end(),
                                   [&](const Combat::CombatReportSide& s) { return s.PlayerId == *carrier.Id; });
    if (side != battle.Sides.end() && receipt.Order.Operation == "hunt" &&
        (side->Outcome == Combat::CombatOutcome::Victory || side->Outcome == Combat::CombatOutcome::VictoryByRetreat)) {
      Record(factId, "hunt", battle.Timestamp, 1);
      const std::optional<std::string>& captain = receipt.Order.Fleet.AssignedCaptainId;
      if (captain && !captain->empty()) Record(factId, "captain-hunt", battle.Timestamp, 1);
      // Sent whether or not the quest counter took the fact, so a receipt reported twice reaches
      // the session twice with the same fact id.
      session.RecordCommitteeFact(factId, "CreatureWin", battle.Timestamp, 1);
    }
  }
  const int64_t at = receipt.CompletedAt;
  // A completion time below 1 means the expedition is not home yet, so neither the return nor its
  // resources count.
  if (at < 1) return;
  Record(factId, "return", at, 1);
  for (const auto& [resource, amount] : carrier.Resources) {
    if (amount > 0) Record(factId, "earned:" + resource, at, amount);
  }
}

void QuestRuntime::Returned(int32_t slotIndex, const Core::FleetSlotSaveData& slot, int64_t at) {
  if (!slot.Travel || !slot.Travel->Kind) {
    LogOnce(MissingTargetKind, "A fleet came home from a trip without a target kind; it counts nothing.");
    return;
  }
  const Core::FleetTravelSaveData& travel = *slot.Travel;
  const char* kindName = CountedTargetName(*travel.Kind);
  if (kindName == nullptr) return;
  // For slot 2, a Debris target with object 77, a start at 1010 and a return at 1600 this gives
  // "2:Debris:77:1010:1600". The return time is part of the id, so a repeated report is recognised
  // only if it carries the same time.
  const std::string factId = std::to_string(slotIndex) + ":" + kindName + ":" + std::to_string(travel.TargetObjectId) +
                             ":" + std::to_string(travel.StartedAt) + ":" + std::to_string(at);
  Record(factId, "return", at, 1);
  // A colony trip counts as a return, but its cargo never counts as earned. An absent or empty
  // cargo also ends here, so debris brought home empty is no salvage return.
  if (!slot.Cargo || slot.Cargo->Total() <= 0 || *travel.Kind == Core::TargetKind::Colony) return;
  if (*travel.Kind == Core::TargetKind::Debris) Record(factId, "salvage-return", at, 1);
  const Core::FleetCargo& cargo = *slot.Cargo;
  const std::pair<const char*, int32_t> earned[] = {{"earned:Metal", cargo.Metal},
                                                    {"earned:Ionex", cargo.Ionex},
                                                    {"earned:EnergyCrystal", cargo.Crystal},
                                                    {"earned:Water", cargo.Water}};
  for (const auto& [kind, amount] : earned) {
    // Checked for each resource, because a cargo with a positive total can still hold a zero or
    // negative amount.
    if (amount > 0) Record(factId, kind, at, amount);
  }
}

// Quest counters are filed at the return time passed in, while the committee facts carry the
// mission's own completion time.
void QuestRuntime::SignalReturned(const Core::SignalMission& mission, int64_t at) {
  if (!mission.Success || mission.Id.empty()) return;
  Record(mission.Id, "exploration-return", at, 1);
  // Guided missions still count for the quests, including the gather return below, but send no
  // committee facts.
  if (!mission.Guided) {
    session.RecordCommitteeFact(mission.Id, "ExplorationComplete", mission.CompletedAt, 1);
    if (mission.Kind == Core::SignalKind::Creature)
      session.RecordCommitteeFact(mission.Id, "SignalCombatWin", mission.CompletedAt, 1);
    if (mission.Kind == Core::SignalKind::Colossal)
      session.RecordCommitteeFact(mission.Id, "ColossusContribution", mission.CompletedAt, 1);
  }
  if (mission.Kind == Core::SignalKind::Mine && mission.NodeAmount > 0) Record(mission.Id, "gather-return", at, 1);
}

void QuestRuntime::ObserveState() {
  QuestService& quests = Quests();
  const Core::GameDatabase& database = session.Database();
  // This runs every tick: each shared key is observed once, at the largest level seen.
  std::string key;
  // Without a building manager these keys are left unobserved instead of being observed as zero;
  // the research block works the same way.
  if (const Economy::BuildingManager* buildings = session.Buildings()) {
    double resourceBuilding = 0;
    double subUnitLevel = 0;
    double reactor = 0;
    for (const Economy::BuildingInstance* building : buildings->GetAll()) {
      const std::string& id = building->Definition().id;
      const double level = building->Level();
      key.assign("building:").append(id);
      quests.Observe(key, level);
      // Sub-unit levels count only inside the four resource buildings, so a higher sub-unit
      // elsewhere does not raise subunit-level.
      if (IsResourceBuilding(id)) {
        resourceBuilding = std::max(resourceBuilding, level);
        for (const Economy::SubUnitInstance& subUnit : building->SubUnits())
          subUnitLevel = std::max(subUnitLevel, static_cast<double>(subUnit.Level()));
      }
      if (id == "VoidReactor" || id == "FusionReactor") reactor = std::max(reactor, level);
    }
    quests.Observe("resource-building-level", resourceBuilding);
    quests.Observe("subunit-level", subUnitLevel);
    quests.Observe("reactor-level", reactor);
  }
  if (const Economy::ResearchManager* research = session.Research()) {
    double levels = 0;
    // This is a sum over the research list, not a highest level: levels 3, 0 and 5 are observed as
    // 8.
    for (const Core::ResearchDefinition* definition : database.Research())
      if (definition != nullptr) levels += research->GetLevel(definition);
    quests.Observe("research-levels", levels);
  }
  quests.Observe("dssa-stages", session.HighestClearedDssaStage());
  double captain = 0;
  for (const int32_t level : session.OwnedCaptainLevels()) captain = std::max(captain, static_cast<double>(level));
  quests.Observe("captain-level", captain);
  double equipment = 0;
  double purple = 0;
  double orange = 0;
  for (const Core::EquipmentItem& item : session.ArsenalItems()) {
    const double level = item.Level;
    equipment = std::max(equipment, level);
    // Orange also satisfies purple. An Orange item at level 12 raises all three maxima to at least
    // 12, while a Purple one at level 15 raises the equipment and purple ones only.
    if (item.Rarity == Core::EquipmentRarity::Purple || item.Rarity == Core::EquipmentRarity::Orange)
      purple = std::max(purple, level);
    if (item.Rarity == Core::EquipmentRarity::Orange) orange = std::max(orange, level);
  }
  quests.Observe("equipment-level", equipment);
  quests.Observe("purple-level", purple);
  quests.Observe("orange-level", orange);
  const Core::GameDatabase* data = &database;
  // Runs last, so the goals are judged against the levels observed above. The callback tells which
  // building ids the loaded game data knows.
  quests.CompleteGrowthGoals(CommandLevel(), [data](std::string_view id) { return data->GetBuilding(id) != nullptr; });
}

// Works out both flags from the colony as it is now and overwrites the day's earlier values. A day
// without a record is skipped, which also keeps the at() below from throwing.
void QuestRuntime::UpdateMaximumFlags(int64_t day) {
  const Core::QuestDay* found = Quests().Day(day);
  if (found == nullptr) return;
  Core::QuestDay& record = Quests().Journal().Days.at(day);
  const Core::GameDatabase& database = session.Database();
  const Economy::ResearchManager* research = session.Research();
  bool anyResearch = false;
  bool allResearch = true;
  for (const Core::ResearchDefinition* definition : database.Research()) {
    if (definition == nullptr || !definition->enabledInCurrentPhase) continue;
    anyResearch = true;
    // With no research manager nothing can be shown to be at its maximum, so a single enabled
    // research makes the flag false.
    if (research == nullptr || research->GetLevel(definition) < definition->MaxLevel()) {
      allResearch = false;
      break;
    }
  }
  // A phase with no enabled research yields false, not true by default. The buildings flag has no
  // such check, so with no enabled slotted building it stays true.
  record.AllResearchMax = anyResearch && allResearch;

  const Economy::BuildingManager* buildings = session.Buildings();
  bool allBuildings = true;
  for (const Core::BuildingDefinition* definition : database.Buildings()) {
    if (definition == nullptr || !definition->enabledInCurrentPhase || !definition->HasFixedSlots()) continue;
    const std::vector<Economy::BuildingInstance*> placed =
        buildings != nullptr ? buildings->FindAll(definition) : std::vector<Economy::BuildingInstance*>{};
    // A slotted building type is full only when its fixed slots are all taken and each placed
    // building is at its top level. With 3 slots and 2 buildings it already fails here.
    bool full = static_cast<int32_t>(placed.size()) >= definition->FixedSlotCount();
    for (const Economy::BuildingInstance* building : placed) {
      if (!full) break;
      if (building->Level() < definition->MaxLevel()) full = false;
      if (!full || !definition->usesSubUnits) continue;
      // The wanted number is the sub-unit limit at the building's top level. If that is 5 and four
      // sub-units are at their top level, the building does not count as full.
      const int32_t wanted = definition->GetMaxSubUnits(definition->MaxLevel());
      int32_t atTop = 0;
      for (const Economy::SubUnitInstance& subUnit : building->SubUnits())
        if (subUnit.Level() >= definition->MaxSubUnitLevel()) ++atTop;
      if (atTop < wanted) full = false;
    }
    if (!full) {
      allBuildings = false;
      break;
    }
  }
  record.AllBuildingsMax = allBuildings;
}

std::vector<QuestRow> QuestRuntime::GrowthRows() {
  const Core::GameDatabase& database = session.Database();
  return Quests().GrowthRows(CommandLevel(),
                             [&database](std::string_view id) { return database.GetBuilding(id) != nullptr; });
}

void QuestRuntime::Refresh() {
  if (session.ServerColonyEconomy()) return;
  const int64_t at = session.Now();
  // Must come first: it ensures today's record, which the login and the flag update below build
  // on.
  TrackConstruction(at);
  ObserveState();
  const int64_t today = GameResetCalendar::Day(at);
  // The day number is the fact id, so repeated upkeep on one day counts a single login. It starts
  // at command level 5.
  if (CommandLevel() > 4) Record(std::to_string(today), "login", at, 1);
  UpdateMaximumFlags(today);
  QuestService& quests = Quests();
  // The days are gathered first because FileDailyRewards changes the journal that the loop is
  // reading.
  std::vector<int64_t> unfiled;
  for (const auto& [day, record] : quests.Journal().Days) {
    if (day < today && !record.MailFiled) unfiled.push_back(day);
  }
  for (const int64_t day : unfiled) {
    // A past day with nothing to claim is neither mailed nor marked, so it is looked at again on
    // the next upkeep.
    if (quests.AvailableChests(day).empty()) continue;
    // The mail is filed before the day is marked, so the mark is not set for a day whose mail was
    // never filed.
    session.FileQuestReward(day);
    quests.FileDailyRewards(day);
  }
}

QuestClaimResult QuestRuntime::Send(const std::string& action, Engine::Json::Object payload) {
  return session.StartColonyCommand(action, Engine::Json::Value(std::move(payload))) ? QuestClaimResult::ToServer()
                                                                                     : QuestClaimResult::Refusal();
}

QuestClaimResult QuestRuntime::ClaimGrowth(const std::optional<std::string>& goalId) {
  // An unknown goal is refused before the server is asked and before the simulation advances.
  if (goalId) {
    const std::vector<QuestRow> rows = GrowthRows();
    if (std::none_of(rows.begin(), rows.end(), [&](const QuestRow& row) { return row.Id == *goalId; }))
      return QuestClaimResult::Refusal();
  }
  QuestService& quests = Quests();
  if (session.ServerColonyEconomy()) {
    Engine::Json::Object payload;
    payload.Set("quest", goalId ? Engine::Json::Value(*goalId) : Engine::Json::Value());
    payload.Set("crateRevision", Engine::Json::Value(quests.CrateCatalog().Revision));
    return Send("quest-growth", std::move(payload));
  }
  if (session.IsSaveBlocked()) return QuestClaimResult::Refusal();
  // The tick can complete further goals, so the rows are read again below instead of reusing those
  // from the check above.
  session.SimulationTick();
  const auto budget = [this](int32_t level) { return Budget(level); };
  int32_t claimed = 0;
  for (const QuestRow& row : GrowthRows()) {
    if (goalId && row.Id != *goalId) continue;
    if (quests.ClaimGrowth(&row, budget)) ++claimed;
  }
  // Milestones are claimed whichever goal was asked for, and tubes gained from them call for a
  // save even when no goal was claimed.
  const int32_t tubes = quests.ClaimMilestones();
  if (claimed > 0 || tubes > 0) session.SaveNow();
  return QuestClaimResult::Made(claimed);
}

QuestClaimResult QuestRuntime::ClaimDaily(int64_t day, std::optional<int32_t> threshold) {
  QuestService& quests = Quests();
  // Both checks come before the server branch, so a day without a record or a threshold without a
  // chest is never sent.
  if (quests.Day(day) == nullptr || (threshold && QuestChests::Find(*threshold) == nullptr))
    return QuestClaimResult::Refusal();
  if (session.ServerColonyEconomy()) {
    Engine::Json::Object payload;
    payload.Set("day", Engine::Json::Value(day));
    payload.Set("threshold", threshold ? Engine::Json::Value(int64_t{*threshold}) : Engine::Json::Value());
    payload.Set("crateRevision", Engine::Json::Value(quests.CrateCatalog().Revision));
    return Send("quest-daily", std::move(payload));
  }
  if (session.IsSaveBlocked()) return QuestClaimResult::Refusal();
  session.SimulationTick();
  std::vector<int32_t> thresholds = quests.AvailableChests(day);
  // Narrows the claimable chests to the one asked for: from 20, 40 and 60, asking for 40 leaves
  // 40. If that chest cannot be claimed the list is empty, and the count of 0 becomes a refusal
  // with no save.
  if (threshold) std::erase_if(thresholds, [&](int32_t held) { return held != *threshold; });
  int32_t claimed = 0;
  for (const int32_t chest : thresholds) {
    const std::optional<Core::QuestReward> reward = quests.ClaimChest(day, chest);
    if (!reward) continue;
    // Velix is held by the session, so it is paid out here; the chest's speed-ups, tubes and pack
    // go into the journal inside ClaimChest.
    if (reward->Velix > 0) session.GrantVelix(reward->Velix);
    ++claimed;
  }
  if (claimed > 0) session.SaveNow();
  return QuestClaimResult::Made(claimed);
}

QuestClaimResult QuestRuntime::OpenPack(const std::string& packId, int32_t count) {
  QuestService& quests = Quests();
  if (count < 1 || !quests.Journal().Packs.contains(packId)) return QuestClaimResult::Refusal();
  if (session.ServerColonyEconomy()) {
    Engine::Json::Object payload;
    payload.Set("pack", Engine::Json::Value(packId));
    payload.Set("count", Engine::Json::Value(int64_t{count}));
    return Send("quest-pack", std::move(payload));
  }
  if (session.IsSaveBlocked()) return QuestClaimResult::Refusal();
  // Production is brought up to date before the pack's resources reach the inventory.
  session.TickProduction();
  if (!Economy::ResourcePackOpening::OpenQuest(&quests.Journal().Packs, session.Inventory(), packId, count))
    return QuestClaimResult::Refusal();
  session.SaveNow();
  return QuestClaimResult::Made(count);
}

QuestClaimResult QuestRuntime::UseFluxTube() {
  Core::QuestJournal& journal = Quests().Journal();
  if (journal.FluxTubes < 1) return QuestClaimResult::Refusal();
  if (session.ServerColonyEconomy()) return Send("quest-flux", Engine::Json::Object());
  if (session.IsSaveBlocked()) return QuestClaimResult::Refusal();
  // The balance must be settled before it is compared. At 1990 a tube brings it to 2000 and is
  // accepted; at 1991 it is refused and the tube is kept. The server branch above leaves before
  // this check.
  session.SettleFlux();
  if (session.FluxBalance() > FluxTubeCeiling) return QuestClaimResult::Refusal();
  --journal.FluxTubes;
  session.RefundFlux(FluxTubeRefund);
  session.SaveNow();
  return QuestClaimResult::Made(1);
}

QuestClaimResult QuestRuntime::UseSpeedup(int32_t minutes, const std::string& jobId, Economy::SpeedupKind kind) {
  if (minutes < 1) return QuestClaimResult::Refusal();
  // Goes to the server before the local stock and job list are looked at, so neither can refuse
  // the request here.
  if (session.ServerColonyEconomy())
    return session.UseServerSpeedup(kind, minutes, jobId) ? QuestClaimResult::ToServer() : QuestClaimResult::Refusal();
  if (session.IsSaveBlocked()) return QuestClaimResult::Refusal();
  Core::QuestJournal& journal = Quests().Journal();
  std::map<int32_t, int32_t>* stock = nullptr;
  if (kind == Economy::SpeedupKind::General) {
    stock = &journal.Speedups;
  } else if (const std::optional<std::string_view> name = Economy::SpeedupKindName(kind)) {
    // Uses find and not the index operator, so asking for a kind that was never held adds no empty
    // entry to the journal.
    const auto found = journal.TypedSpeedups.find(std::string(*name));
    if (found != journal.TypedSpeedups.end()) stock = &found->second;
  }
  if (stock == nullptr) return QuestClaimResult::Refusal();
  const auto held = stock->find(minutes);
  // Both tests are needed, because a spent speed-up leaves its entry behind with a count of 0.
  if (held == stock->end() || held->second < 1) return QuestClaimResult::Refusal();
  const std::vector<Economy::ArenaSpeedupJob> jobs = session.SpeedupJobs();
  const auto job = std::find_if(jobs.begin(), jobs.end(),
                                [&](const Economy::ArenaSpeedupJob& listed) { return listed.Id == jobId; });
  // A general speed-up fits any listed job; a typed one must match the job's kind.
  if (job == jobs.end() || (kind != Economy::SpeedupKind::General && kind != job->Kind))
    return QuestClaimResult::Refusal();
  // The job takes seconds, so 10 minutes become 600. The multiplication is done in 64 bits, so a
  // large minute value cannot overflow. The stock is reduced only after the job has accepted the
  // time.
  if (!job->Apply || !job->Apply(int64_t{minutes} * 60)) return QuestClaimResult::Refusal();
  --held->second;
  session.SaveNow();
  return QuestClaimResult::Made(1);
}

}  // namespace QuarnHalvane::Quests
