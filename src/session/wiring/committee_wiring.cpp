/*
 * Connects the committee event to the running session in both directions. A port lets the event's
 * runtime read and change the services, while subscriptions feed it quest progress, finished jobs,
 * production, hunts and gathering returns. Port, runtime and crate owner are held together in one
 * session slot, which Build fills before it subscribes anything. Jobs are recognised by text keys:
 * RunningJobs lists them with their full durations, and the completion handlers report the same
 * jobs by key when they end, so both sides must form a key in the same way.
 */
#include "session/wiring/committee_wiring.h"

#include <fmt/format.h>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arena/arena_session.h"
#include "arsenal/arsenal_recipes.h"
#include "arsenal/arsenal_service.h"
#include "captains/captain_chest_runtime.h"
#include "committee/committee_crate_owner.h"
#include "committee/committee_rules.h"
#include "committee/committee_runtime.h"
#include "committee/i_committee_session.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/committee_remote_view.h"
#include "core/save/fleet_save_data.h"
#include "core/save/quest_progress_save.h"
#include "core/save/world_gather_save.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/building_manager_jobs.h"
#include "economy/buildings/prologue_support.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/energy/energy_grid.h"
#include "economy/items/resource_pack_opening.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/research/research_manager.h"
#include "economy/units/production_time.h"
#include "economy/units/unit_producer.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "fleets/creature_combat_resolver.h"
#include "fleets/creature_mission_result.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/world_gathering.h"
#include "mail/mailbox_service.h"
#include "quests/quest_service.h"
#include "server/arena_remote_client.h"
#include "server/arena_server_client.h"
#include "session/game_session.h"
#include "session/local_playtest_tools.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/wiring/arena_wiring.h"
#include "session/wiring/arsenal_wiring.h"
#include "session/wiring/world_gathering_wiring.h"

namespace QuarnHalvane::Session {

namespace {

constexpr std::string_view LogContext = "CommitteeRuntime";
// The base seconds of one unit by its producer, before the batch curve.
constexpr double RobotSeconds = 1'401;
constexpr double CivilianSeconds = 1'800;
constexpr double OtherUnitSeconds = 1'130;
constexpr double UnitCurveExponent = 0.35;

// Null when there is no arena or the arena has no client; callers must allow for both.
Server::ArenaRemoteClient* RemoteOf(const SessionServices& s) {
  Arena::ArenaSession* arena = ArenaOf(s);
  return arena != nullptr ? arena->Remote() : nullptr;
}

// The session as the committee runtime reads it, every answer taken afresh from the services.
class SessionCommitteePort final : public Committee::ICommitteeSession {
 public:
  explicit SessionCommitteePort(SessionServices& s) : s(s) {}

  bool LocalPlay() const override { return LocalPlaytestTools::IsAvailable(); }
  int64_t Now() const override { return s.clock->Now(); }
  int32_t CommandCentreLevel() const override { return s.buildings->CommandCenterLevel(); }
  bool PrologueActive() const override { return s.prologue != nullptr && s.prologue->IsActive(); }
  // A failed load gives no value, which the caller can tell from rules that loaded but are blank.
  std::optional<std::string> RulesText() const override {
    Engine::AssetResult text = Engine::Assets::LoadText(Committee::CommitteeRules::ResourcePath);
    if (!text.ok) return std::nullopt;
    return std::move(text.text);
  }

  Core::QuestCommitteeSave& CommitteeRecord() override { return s.quests->Committee(); }
  Core::QuestJournal& Journal() override { return s.quests->Journal(); }
  std::vector<int64_t> QuestDays() const override {
    std::vector<int64_t> days;
    for (const auto& [day, record] : s.quests->Journal().Days) days.push_back(day);
    return days;
  }
  std::vector<std::string> CompleteDailyRows(int64_t day) const override {
    std::vector<std::string> ids;
    for (const Quests::QuestRow& row : s.quests->DailyRows(day))
      if (row.Complete) ids.push_back(row.Id);
    return ids;
  }
  // A day without a record gives no value, so it is not mistaken for a day at level zero.
  std::optional<int32_t> QuestDayCommandLevel(int64_t day) const override {
    const Core::QuestDay* record = s.quests->Day(day);
    return record != nullptr ? std::optional<int32_t>(record->CommandLevel) : std::nullopt;
  }
  const Core::CrateCatalogState179* CrateCatalog() const override { return &s.quests->CrateCatalog(); }
  // An identifier the database does not know reads as level zero, the same as research not yet
  // begun.
  int32_t ResearchLevel(const std::string& researchId) const override {
    const Core::ResearchDefinition* research = s.database->GetResearch(researchId);
    return research != nullptr ? s.research->GetLevel(research) : 0;
  }
  // Balance and spend are handed over together, so that research asks and pays the same owner.
  void SetSpecialCurrency(std::function<int64_t(const std::string&)> balance,
                          std::function<bool(const std::string&, int64_t)> spend) override {
    s.research->SetSpecialBalance(std::move(balance));
    s.research->SetSpecialSpend(std::move(spend));
  }

  std::vector<std::pair<std::string, double>> RunningJobs() const override { return CommitteeWiring::RunningJobs(s); }

  void GrantVelix(int64_t amount) override { s.wallet->Grant(amount); }
  Core::CaptainRosterSaveData* Roster() override { return s.captains.get(); }
  void AddShards(const std::string& captainId, int32_t amount) override {
    // A failure is logged and swallowed here, so that one captain's shards cannot stop the rest of
    // the work the caller is doing.
    try {
      Captains::CaptainChestRuntime::AddShards(s.captains.get(), captainId, amount);
    } catch (const std::exception& error) {
      Engine::Log::Warning(fmt::format("Committee shards of {0} were not added: {1}", captainId, error.what()),
                           LogContext);
    }
  }
  void FileCommitteeReward(int64_t at, std::string text) override { s.mail->FileCommitteeReward(at, std::move(text)); }
  bool AddPackResources(const std::map<std::string, int64_t>& totals) override {
    // Production is brought up to date first, so that the room is measured against current stocks
    // and not those of the last tick.
    s.productionSystem->Tick();
    // The whole pack is judged before anything is added. If the totals do not fit, the answer is
    // false and no part of the pack is in storage, so the caller can keep the pack and try later.
    if (!Economy::ResourcePackOpening::Fits(*s.inventory, totals)) return false;
    for (const auto& [id, amount] : totals) s.inventory->Add(s.database->GetResource(id), static_cast<double>(amount));
    return true;
  }
  void SaveNow() override {
    if (s.saveNow) s.saveNow();
  }

  // The shared pointer keeps the view alive for the caller even if the client takes a newer one
  // meanwhile. Null means no client, no view yet or no committee part in it.
  std::shared_ptr<const Core::CommitteeRemoteView> ServerCommittee() const override {
    const Server::ArenaRemoteClient* remote = RemoteOf(s);
    const Server::ArenaRemoteView* view = remote != nullptr ? remote->View() : nullptr;
    return view != nullptr ? view->Committee.Shared() : nullptr;
  }
  bool ServerOwnsEconomy() const override { return s.ServerColonyEconomy(); }
  bool SessionReady() const override { return s.sessionReady && s.sessionReady(); }
  // The game's current client, as the session reports it.
  bool ClientConfigured() const override { return s.serverClientConfigured && s.serverClientConfigured(); }
  bool ClientBusy() const override {
    const Server::ArenaRemoteClient* remote = RemoteOf(s);
    return remote != nullptr && remote->Busy();
  }
  bool CanUploadWorld() const override {
    // The upload exists only on this kind of client. The cast gives null both for another kind and
    // for no client at all, so one test covers both.
    const auto* client = dynamic_cast<const Server::ArenaServerClient*>(RemoteOf(s));
    return client != nullptr && client->CanUploadWorld();
  }
  Engine::Routine UploadWorld() override {
    auto* client = dynamic_cast<Server::ArenaServerClient*>(RemoteOf(s));
    // With no fitting client, or no upload hook set on it, the routine ends at once and nothing is
    // sent.
    if (client == nullptr || !client->Hooks().UploadWorld) co_return;
    co_await client->Hooks().UploadWorld();
  }
  void StartRoutine(Engine::Routine routine) override {
    // Without a starter the routine is dropped, so the caller cannot count on it having run.
    if (s.startRoutine) s.startRoutine(std::move(routine));
  }

 private:
  SessionServices& s;
};

// The port first, so that it outlives the runtime the slots destroy before it.
struct HeldCommittee {
  // The order matters: the runtime needs the port, and the crate owner dereferences the ledger of
  // the committee record, which must exist by the time the runtime has been built. The record
  // comes from the quest service, so that service must be there too.
  explicit HeldCommittee(SessionServices& s) : port(s), runtime(port), crates(*port.CommitteeRecord().Ledger) {}
  SessionCommitteePort port;
  Committee::CommitteeRuntime runtime;
  Committee::CommitteeCrateOwner crates;
};

const SessionSlot<HeldCommittee> CommitteeSlot;

// The craft that just ended is gone from the arsenal when it reports it: its job is the
// latest craft the event tracked that started by then.
std::optional<std::string> CraftJobEndedBy(Committee::CommitteeRuntime& runtime, int64_t at) {
  std::optional<std::string> found;
  int64_t latest = 0;
  for (const auto& [id, seconds] : runtime.LocalLedger().State().Jobs) {
    if (!id.starts_with("craft:")) continue;
    // A key whose tail is not a number makes the parse throw; that entry is passed over and the
    // search goes on.
    try {
      // The prefix is six characters long, and what follows is the start time that RunningJobs
      // wrote into the key.
      const int64_t start = std::stoll(id.substr(6));
      // With craft:100, craft:400 and craft:600 tracked and an end at 500, the third is too late
      // and the second beats the first, so craft:400 is found. Testing for a first find apart
      // keeps the initial zero from deciding anything.
      if (start <= at && (!found || start > latest)) {
        found = id;
        latest = start;
      }
    } catch (const std::exception&) {
    }
  }
  return found;
}

bool StableEnergy(const SessionServices& s) {
  const double requested = s.energyGrid->Requested();
  // No demand counts as stable and also keeps the division from a zero divisor. Otherwise up to a
  // tenth may be missing: 20 short of 200 is 0.1 and still stable, 30 short is 0.15 and not.
  return requested <= 0 || s.energyGrid->Shortfall() / requested <= 0.1;
}

void GatheringReturn(SessionServices& s, Committee::CommitteeRuntime& runtime, int32_t slot,
                     const Core::FleetSlotSaveData& fleet, int64_t at) {
  // Travel and cargo may be absent, so they are tested before use, and an empty hold is not
  // reported.
  if (!runtime.Available() || !fleet.Travel || !fleet.Cargo || fleet.Cargo->Total() <= 0) return;
  if (fleet.Travel->Kind != Core::TargetKind::WorldResource) return;
  const Fleets::WorldGathering* gathering = WorldGatheringOf(s);
  if (gathering == nullptr) return;
  const int32_t node = fleet.Travel->TargetObjectId;
  bool live = false;
  // The trip counts only if the gathering state still has a mission of this slot to this node that
  // was not recalled. A slot match alone could pick up a mission to another node.
  for (const Core::WorldGatherMission& mission : gathering->State().Missions)
    if (mission.Slot == slot && mission.Node == node) live = !mission.Recalled;
  if (!live) return;
  const Core::FleetCargo& cargo = *fleet.Cargo;
  // The four amounts go in by position, so their order must be kept. The start time is passed
  // beside the return time, and the slot's capacity beside the cargo.
  runtime.GatheringReturned(slot, std::to_string(node), fleet.Travel->StartedAt, at,
                            {static_cast<double>(cargo.Metal), static_cast<double>(cargo.Ionex),
                             static_cast<double>(cargo.Water), static_cast<double>(cargo.Crystal)},
                            gathering->Capacity(slot));
}

// The event's handlers run inside the colony's settling and the tick: a failure of the event is
// logged and goes no further.
template <typename Action>
void Safely(Action&& action) {
  // The action runs before this returns, so the callers' lambdas may capture their locals by
  // reference.
  try {
    action();
  } catch (const std::exception& error) {
    Engine::Log::Error(fmt::format("The committee event skipped an update: {0}", error.what()), LogContext);
  }
}

// The handlers hold references to the runtime and some to the services, so both must outlive the
// last event raised. They are added once for each call, and a second call on the same services
// would report everything twice.
void Subscribe(SessionServices& s, Committee::CommitteeRuntime& r) {
  s.quests->ProgressRecorded().Subscribe([&r](int64_t at) { Safely([&] { r.ObserveQuests(at); }); });
  s.buildings->BeforeSettlement().Subscribe([&r](int64_t at) { Safely([&] { r.BeforeSettlement(at); }); });
  Arsenal::ArsenalService* arsenal = ArsenalOf(s);
  // Every job change is tracked, then offered to the server as a checkpoint.
  for (auto handler : {+[](Committee::CommitteeRuntime& runtime) { Safely([&] { runtime.TrackJobs(); }); },
                       +[](Committee::CommitteeRuntime& runtime) { Safely([&] { runtime.PublishJobs(); }); }}) {
    // The unary plus turns both lambdas into plain function pointers, which gives the list one
    // element type. The handler is captured by value because the loop variable is gone when the
    // event fires.
    s.buildings->BuildingChanged().Subscribe([&r, handler](Economy::BuildingInstance&) { handler(r); });
    s.research->ResearchChanged().Subscribe([&r, handler] { handler(r); });
    s.unitProduction->Changed().Subscribe([&r, handler] { handler(r); });
    // The arsenal is optional and looked up once, so it has to be built before this wiring for its
    // crafts to be followed.
    if (arsenal != nullptr) arsenal->Changed().Subscribe([&r, handler] { handler(r); });
  }
  s.buildings->ConstructionCompleted().Subscribe(
      [&r](const std::string& id, int64_t at) { Safely([&] { r.CompleteJob(id, "BuildComplete", at); }); });
  s.research->ResearchCompleted().Subscribe(
      [&r](const std::string& id, int64_t at) { Safely([&] { r.CompleteJob(id, "ResearchComplete", at); }); });
  s.unitProduction->JobCompleted().Subscribe([&r](const Economy::ProductionLane& lane, int64_t at) {
    // Other kinds of lane are passed over, as in RunningJobs, so a job that was not listed is not
    // reported as completed.
    if (lane.Kind() == Core::ProductionLaneKind::Production)
      Safely([&] { r.CompleteJob(lane.JobId(), "UnitComplete", at); });
  });
  if (arsenal != nullptr)
    arsenal->Crafted().Subscribe([&r](const Core::EquipmentItem&, int64_t at) {
      Safely([&] {
        // When no tracked craft fits, nothing is completed.
        if (std::optional<std::string> job = CraftJobEndedBy(r, at)) r.CompleteJob(*job, "EquipmentCraft", at);
      });
    });
  s.productionSystem->NominalProduction().Subscribe(
      [&s, &r](const std::string& resource, int64_t from, int64_t to, double amount) {
        // Availability is asked first, so the energy state is not worked out while the event is
        // not available.
        if (r.Available()) Safely([&] { r.Production(resource, from, to, amount, StableEnergy(s)); });
      });
  s.creatureCombat->MissionResolved().Subscribe([&r](const Fleets::CreatureMissionResult& result) {
    // Only a resolved normal hunt that killed its creature counts.
    if (!result.IsResolved() || !result.IsNormalHunt || !result.CreatureKilled) return;
    Safely([&] {
      // Slot 2 killing creature 57 at 1000 gives hunt:2:57:1000. Built from the result alone, the
      // key is the same whenever that result is reported, while another kill differs in slot,
      // creature or time.
      r.Record(fmt::format("hunt:{0}:{1}:{2}", result.SlotIndex, result.CreatureObjectId, result.ResolvedAt),
               "CreatureWin", result.ResolvedAt, 1);
    });
  });
  s.fleetTravel->MissionReturned().Subscribe(
      [&s, &r](int32_t slot, Core::FleetSlotSaveData& fleet, int64_t at) { GatheringReturn(s, r, slot, fleet, at); });
}

}  // namespace

Committee::CommitteeRuntime* CommitteeOf(const SessionServices& s) {
  HeldCommittee* held = CommitteeSlot.Get(s.slots);
  return held != nullptr ? &held->runtime : nullptr;
}

Committee::CommitteeRuntime* CommitteeOf(const GameSession& session) {
  HeldCommittee* held = CommitteeSlot.Get(session.Slots());
  return held != nullptr ? &held->runtime : nullptr;
}

void CommitteeWiring::Build(SessionServices& s, const GameSaveData*) {
  // Without the quest service there is no committee record to work on, so the slot stays empty and
  // CommitteeOf gives null.
  if (!s.quests) return;
  HeldCommittee& held = CommitteeSlot.Fill(s.slots, std::make_unique<HeldCommittee>(s));
  // A plain pointer into the slot's object, valid only while the slot holds it.
  s.eventCrates = &held.crates;
  // Comes last, when the runtime exists. Buildings, research, unit production, the production
  // system, creature combat and fleet travel are dereferenced in there, so they must be built
  // before this step.
  Subscribe(s, held.runtime);
}

void CommitteeWiring::Refresh(SessionServices& s, Run&) {
  // Does nothing when no committee was built.
  if (Committee::CommitteeRuntime* runtime = CommitteeOf(s)) Safely([&] { runtime->Refresh(); });
}

// Pairs each running job's key with the seconds of the whole job, not those left. Work that is
// idle, or whose level has no data, is left out.
std::vector<std::pair<std::string, double>> CommitteeWiring::RunningJobs(const SessionServices& s) {
  std::vector<std::pair<std::string, double>> jobs;
  for (const Economy::BuildingInstance* building : s.buildings->GetAll()) {
    if (building->IsBusy())
      if (const Core::BuildingLevelData* next = building->NextLevelData())
        jobs.emplace_back(Economy::BuildingJobKey(*building), static_cast<double>(next->constructionTimeSeconds));
    const auto& levels = building->Definition().subUnitLevels;
    for (const Economy::SubUnitInstance& subUnit : building->SubUnits()) {
      // The list is indexed from zero by the current level, so its entry is the step now being
      // built: a sub unit at level 2 reads levels[2], the third entry. At the top of the list
      // there is no such entry and the bounds test skips it; negative levels are refused too.
      const auto next = static_cast<std::size_t>(subUnit.Level());
      if (subUnit.IsBusy() && subUnit.Level() >= 0 && next < levels.size())
        jobs.emplace_back(Economy::SubUnitJobKey(*building, subUnit),
                          static_cast<double>(levels[next].constructionTimeSeconds));
    }
  }
  for (const Economy::ResearchJob& job : s.research->Jobs()) {
    if (!job.Active()) continue;
    // The time is that of the level being researched, not the one already reached.
    if (const Core::ResearchLevelData* level = job.Research->GetLevel(job.TargetLevel))
      jobs.emplace_back(job.EventKey(), static_cast<double>(level->durationSeconds));
  }
  for (const Economy::ProductionLane& lane : s.unitProduction->Lanes()) {
    if (lane.Kind() != Core::ProductionLaneKind::Production || !lane.IsActive()) continue;
    const Core::UnitDefinition* unit = s.database->GetUnit(lane.UnitId());
    // A unit the database does not know, or one without a producer, has no value here. It then
    // equals neither named producer and falls through to the general time.
    const std::optional<std::string_view> producer =
        unit != nullptr ? Economy::UnitProducer::For(unit->unitFamily, unit->shipClass) : std::nullopt;
    const double base = producer == Economy::UnitProducer::RobotFoundry       ? RobotSeconds
                        : producer == Economy::UnitProducer::CivilianShipyard ? CivilianSeconds
                                                                              : OtherUnitSeconds;
    // The base is for a single unit; quantity and batch capacity turn it into the time of the
    // whole order.
    jobs.emplace_back(lane.JobId(), Economy::ProductionTime::TotalSeconds(lane.Quantity(), lane.BatchCapacity(), base,
                                                                          UnitCurveExponent));
  }
  if (const Arsenal::ArsenalService* arsenal = ArsenalOf(s); arsenal != nullptr && arsenal->IsCrafting()) {
    // Dereferenced only because the condition above has found a craft in progress.
    const Core::ArsenalJobSaveData& craft = *arsenal->CraftJob();
    // Other arsenal work is not listed. A craft started at 1000 becomes craft:1000, the form that
    // CraftJobEndedBy reads back, so prefix and number must change in both places together.
    if (craft.Work == Core::ArsenalWork::Craft)
      jobs.emplace_back("craft:" + std::to_string(craft.StartedAt),
                        static_cast<double>(Arsenal::ArsenalRecipes::CraftSeconds(craft.Rarity)));
  }
  return jobs;
}

}  // namespace QuarnHalvane::Session
