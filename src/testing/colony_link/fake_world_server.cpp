/*
 * Plays the world server in memory for link tests. Requests enter through Handle, which checks and
 * parses them before the typed calls change accounts, colonies and expeditions. An order becomes
 * an expedition in TakeUp, and its march is then driven by SettleTo, which runs arrivals, fights
 * and homecomings in time order whenever SetNow moves the clock. Spawns and gather jobs live in
 * the ecology, which has its own settled time, so ReplyFor copies its state into the world
 * document before publishing it. The unlinked home requests take a separate path through Home and
 * put their march on the colony itself.
 */
#include "testing/fake_world_server.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "combat/combat_report.h"
#include "combat/combat_setup.h"
#include "combat/combat_simulator.h"
#include "combat/fleet_snapshot.h"
#include "core/save/frontier_dispatch_preview.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/text/decimal.h"
#include "frontier/creature_hunt_dispatch.h"
#include "frontier/frontier_ecology.h"
#include "frontier/frontier_layout.h"
#include "frontier/public_view.h"

namespace QuarnHalvane::Testing {
namespace {

constexpr const char* Outbound = "outbound";
constexpr const char* Gathering = "gathering";
constexpr const char* Returning = "returning";

bool Supported(const Core::ColonyDispatch& order) { return order.Operation == "hunt" || order.Operation == "gather"; }

// Joins unit and tier, so "Unit_Raider" at tier 2 becomes "Unit_Raider@2". Fight builds the same
// form by hand for the survivors, so the two must change together.
std::string UnitKey(const Core::FleetInventoryEntry& entry) {
  return entry.UnitId.value_or("") + "@" + std::to_string(entry.Tier);
}

// Matches on part of the name and the first hit wins. A name with none of the three words, such as
// "Unit_Hauler", fights as a civilian.
Combat::ShipClass ClassOf(std::string_view unit) {
  if (unit.find("Guardian") != std::string_view::npos) return Combat::ShipClass::Guardian;
  if (unit.find("Warship") != std::string_view::npos) return Combat::ShipClass::Warship;
  if (unit.find("Raider") != std::string_view::npos) return Combat::ShipClass::Raider;
  return Combat::ShipClass::Civilian;
}

// Every ship of the fake world is of one make per class; creatures grow with their level.
Combat::ShipGroupSnapshot Group(std::string unit, int tier, int count, double strength) {
  Combat::ShipGroupSnapshot group;
  // The class has to be read here, since the next line moves the name away.
  group.ShipClass = ClassOf(unit);
  group.UnitId = std::move(unit);
  group.Tier = tier;
  group.Count = count;
  group.Health = 100 * strength;
  group.Attack = 10 * strength;
  group.Defense = 4 * strength;
  group.Tonnage = 1;
  return group;
}

// The names must contain a word ClassOf looks for. Variant 0, which Fight uses when none was
// recorded, falls to the raider along with 1 and unlisted values.
const char* CreatureUnit(int32_t variant) {
  switch (variant) {
    case 2:
      return "Unit_Guardian";
    case 3:
      return "Unit_Warship";
    default:
      return "Unit_Raider";
  }
}

template <class T>
std::string JsonText(const T& value) {
  return Engine::Json::ToJsonText(value, Engine::Json::Profile::Server);
}

// Makes a JSON string by adding quotes alone. Nothing is escaped, so the text must hold no quote,
// backslash or control character.
std::string TextBody(std::string_view text) {
  std::string body = "\"";
  body += text;
  body += "\"";
  return body;
}

}  // namespace

FakeWorldServer::FakeWorldServer(int64_t start) : now(start) {
  world.SettledAt = start;
  world.ColonyLinkProtocol = 1;
  // The ecology starts settled at the same second as the world; otherwise the first SettleTo would
  // count growth and gathering from another time.
  Core::FrontierEcologyState state;
  state.SettledAt = start;
  ecology = std::make_unique<Frontier::FrontierEcology>(Frontier::FrontierLayout::Shared(), std::move(state));
}

// Defined here because the header only forward-declares FrontierEcology, and the unique_ptr needs
// the full type to delete it.
FakeWorldServer::~FakeWorldServer() = default;

// Adding a bearer again replaces the whole account, its Flux included.
void FakeWorldServer::AddAccount(std::string bearer, std::string player, int32_t flux) {
  Account account;
  account.player = std::move(player);
  account.flux = Core::FluxSaveData::Fresh(now);
  account.flux.Current = flux;
  accounts.insert_or_assign(std::move(bearer), std::move(account));
}

Core::FrontierSpawn FakeWorldServer::MetalField(std::string id, int64_t units) {
  Core::FrontierSpawn spawn;
  spawn.Id = std::move(id);
  spawn.Kind = "resource";
  spawn.Resource = "Metal";
  spawn.X = 100;
  spawn.Y = 140;
  spawn.Remaining = units;
  spawn.Capacity = units;
  // Counted from the Start constant, not from this server's clock, as the function is static.
  spawn.ExpiresAt = Start + 43'200;
  return spawn;
}

// The ecology hands out its state read-only, so a spawn is added by copying the state, extending
// the copy and building a new ecology from it. A reference taken from Ecology() earlier must not
// be used afterwards.
void FakeWorldServer::AddSpawn(Core::FrontierSpawn spawn, int32_t variant) {
  Core::FrontierEcologyState state = ecology->State();
  // Resource fields have no variant. The id is read before the spawn is moved into the list below.
  if (spawn.Kind != "resource") world.CreatureVariants208.insert_or_assign(spawn.Id, variant);
  state.Spawns.push_back(std::move(spawn));
  ecology = std::make_unique<Frontier::FrontierEcology>(Frontier::FrontierLayout::Shared(), std::move(state));
}

const Core::FrontierEcologyState& FakeWorldServer::Ecology() const { return ecology->State(); }

// Accounts are keyed by bearer, so looking up by player walks them all. If two bearers share a
// player, the first in bearer order is returned.
const Core::FluxSaveData* FakeWorldServer::FluxOf(std::string_view player) const {
  for (const auto& [bearer, account] : accounts)
    if (account.player == player) return &account.flux;
  return nullptr;
}

// Looks at the order id alone, not the owner, and returns the first taken up. The pointer leads
// into the expeditions vector, so a later order can invalidate it.
const Core::ColonyExpedition* FakeWorldServer::ExpeditionOf(std::string_view orderId) const {
  for (const Core::ColonyExpedition& expedition : world.Expeditions)
    if (expedition.Order.Id == orderId) return &expedition;
  return nullptr;
}

const FakeWorldServer::Account* FakeWorldServer::AccountOf(std::string_view bearer) const {
  const auto found = accounts.find(bearer);
  return found != accounts.end() ? &found->second : nullptr;
}

// Finds the player's colony or places it on first use, ten cells east of the one before: the first
// at (100, 100), the third at (120, 100). Treat the reference as short-lived, because placing
// another colony grows the same list.
Core::TestColony& FakeWorldServer::ColonyOf(const std::string& player) {
  for (Core::TestColony& colony : world.Colonies)
    if (colony.Id == player) return colony;
  Core::TestColony colony;
  colony.Id = player;
  colony.Name = player;
  colony.X = 100 + 10 * static_cast<int32_t>(world.Colonies.size());
  colony.Y = 100;
  colony.LastSeenAt = now;
  return world.Colonies.emplace_back(std::move(colony));
}

void FakeWorldServer::SetNow(int64_t value) {
  if (value <= now) return;
  SettleTo(value);
  now = value;
}

FakeWorldServer::Response FakeWorldServer::Handle(std::string_view operation, std::string_view bearer,
                                                  std::string_view body) {
  const bool home = operation == "hunt" || operation == "gather" || operation == "gather-preview";
  // The operation is checked before the bearer, so an unknown operation gets 404 even with an
  // unknown bearer.
  if (operation != "state" && operation != "join" && operation != "colony-link" && !home) return {404, "null"};
  if (AccountOf(bearer) == nullptr) return {401, TextBody("Oturum geçersiz.")};
  if (home) return Home(bearer, operation, body);
  // The bearer was found above, so the optionals unwrapped here and below hold a value.
  if (operation != "colony-link") return {200, JsonText(*State(bearer, operation == "join"))};
  Core::ColonyLinkRequest request;
  // An empty profile is refused as unreadable too, because the profile is what later ties a recall
  // to its expedition. Requests turned away here never reach linkRequests.
  if (!Engine::Json::FromJsonText(body, request).ok || request.Profile.empty()) return {400, TextBody(BadRequestText)};
  return {200, JsonText(*ColonyLink(bearer, request))};
}

std::optional<Core::SharedWorldReply> FakeWorldServer::State(std::string_view bearer, bool join) {
  const Account* account = AccountOf(bearer);
  if (account == nullptr) return std::nullopt;
  // Only a join places the colony. A plain state request still names the player as ColonyId, even
  // if no colony has been placed.
  if (join) ColonyOf(account->player);
  Core::SharedWorldReply reply;
  reply.State = ReplyFor(account->player).World;
  reply.ColonyId = account->player;
  return reply;
}

std::optional<Core::ColonyLinkReply> FakeWorldServer::ColonyLink(std::string_view bearer,
                                                                 const Core::ColonyLinkRequest& request) {
  const auto found = accounts.find(bearer);
  if (found == accounts.end()) return std::nullopt;
  Account& account = found->second;
  // Kept before the request is acted on, so requests whose order is refused are listed as well.
  linkRequests.push_back(request);
  Core::TestColony& colony = ColonyOf(account.player);
  colony.LinkedProfile = request.Profile;
  colony.LastSeenAt = now;
  // Recalls are answered before the dispatch is taken up. A recall naming an order first delivered
  // in this same request therefore finds no expedition and gets no answer.
  if (request.Recall) AnswerRecall(account.player, request.Profile, *request.Recall);
  if (request.Dispatch) TakeUp(account, request.Profile, *request.Dispatch);
  return ReplyFor(account.player);
}

// Gives the first reason that applies, in the order operation, slot, target, Flux; an empty result
// means the order is accepted.
std::optional<std::string> FakeWorldServer::Refusal(const Account& account, const Core::ColonyDispatch& order) const {
  if (!Supported(order)) return UnsupportedText;
  // A slot stays taken until the fleet is home, so a returning fleet still blocks it. Refused
  // orders carry an Error and block nothing.
  for (const Core::ColonyExpedition& expedition : world.Expeditions)
    if (expedition.Owner == account.player && !expedition.Complete && !expedition.Error &&
        expedition.Order.Slot == order.Slot)
      return SlotBusyText;
  const Core::FrontierSpawn* spawn = nullptr;
  for (const Core::FrontierSpawn& held : ecology->State().Spawns)
    if (held.Id == order.Target && !held.Spent) spawn = &held;
  if (order.Operation == "hunt") {
    if (spawn == nullptr || spawn->Kind != "creature") return HuntGoneText;
    // Flux counts only under this protocol value. A cost of 50 passes with exactly 50 held and is
    // refused with 49.
    if (order.FluxProtocol207 == 1 && account.flux.Current < order.FluxCost) return NoFluxText;
    return std::nullopt;
  }
  // The field must be free when the order is taken up. The ecology decides again on arrival, since
  // another fleet may have come first.
  if (spawn == nullptr || spawn->Kind != "resource" || spawn->Occupant || order.Capacity <= 0 || order.GatherRate <= 0)
    return ResourceGoneText;
  return std::nullopt;
}

void FakeWorldServer::TakeUp(Account& account, const std::string& profile, const Core::ColonyDispatch& order) {
  // An order is taken up once, however often it is delivered.
  for (const Core::ColonyExpedition& expedition : world.Expeditions)
    if (expedition.Owner == account.player && expedition.Order.Id == order.Id) return;
  Core::ColonyExpedition expedition;
  expedition.Owner = account.player;
  expedition.Profile = profile;
  expedition.NormalAuthority = true;
  expedition.Order = order;
  // Taken from the order as delivered, so the player's side can compare it with what it sent.
  expedition.Digest = Frontier::CreatureHuntDispatch::Digest(order);
  Core::TestColony carrier;
  // This id names the fleet in the ecology's gather jobs and as the owner in the battle report, so
  // it has to differ for every order.
  carrier.Id = account.player + ":" + order.Id;
  expedition.Carrier = std::move(carrier);
  // A refusal is stored as a finished expedition, before any Flux is taken. Delivering the same
  // order again leaves that refusal standing, even if the reason has since gone.
  if (std::optional<std::string> refusal = Refusal(account, order)) {
    expedition.Error = std::move(refusal);
    expedition.Complete = true;
    expedition.CompletedAt = now;
    world.Expeditions.push_back(std::move(expedition));
    return;
  }
  if (order.Operation == "hunt" && order.FluxProtocol207 == 1) {
    // Regeneration is counted up to the debit, as the receipt's checks expect.
    Core::FluxSaveData before = account.flux;
    before.LastRegenAt = now;
    // The receipt holds both sides of the payment. With 500 Flux and a cost of 60, Before shows
    // 500 and After 440, and the account takes over After.
    Core::ColonyFluxDebit207 debit;
    debit.AcceptedAt = now;
    debit.Amount = order.FluxCost;
    debit.Before = before;
    debit.After = before;
    debit.After.Current -= order.FluxCost;
    account.flux = debit.After;
    expedition.FluxDebit207 = std::move(debit);
  }
  for (const Core::FleetInventoryEntry& entry : order.Fleet.Entries)
    expedition.Carrier->Ready.insert_or_assign(UnitKey(entry), entry.Count);
  Core::TestMarch march;
  march.Kind = order.Operation == "hunt" ? "frontier-hunt" : "frontier-gather";
  march.Target = order.Target;
  march.Phase = Outbound;
  const Core::TestColony& home = ColonyOf(account.player);
  march.X = home.X;
  march.Y = home.Y;
  march.StartsAt = now;
  expedition.Carrier->March = std::move(march);
  // The march must already be on the carrier, because TravelSeconds reads its starting point from
  // there.
  const int64_t travel = TravelSeconds(expedition);
  expedition.Carrier->March->TravelSeconds = travel;
  expedition.Carrier->March->NextAt = now + travel;
  world.Expeditions.push_back(std::move(expedition));
}

// Records one answer for each recall id: no text means the recall was accepted, a text says why it
// was not.
void FakeWorldServer::AnswerRecall(const std::string& player, const std::string& profile,
                                   const Core::ColonyRecall& recall) {
  for (Core::ColonyExpedition& expedition : world.Expeditions) {
    if (expedition.Owner != player || expedition.Profile != profile || expedition.Order.Id != recall.Mission) continue;
    // A recall delivered again keeps its first answer and does not turn the fleet a second time.
    if (expedition.Recalls.Find(recall.Id) != nullptr) return;
    if (expedition.Complete || expedition.Error || !expedition.Carrier || !expedition.Carrier->March ||
        expedition.Carrier->March->Phase == Returning) {
      expedition.Recalls.insert_or_assign(recall.Id, std::string(RecallLateText));
      return;
    }
    if (expedition.Carrier->March->Phase == Gathering) {
      // Ending the job in the ecology comes first; PickUpGatherers then collects the cargo and
      // starts the way home.
      ecology->Recall(*expedition.Carrier->Id, now);
      expedition.Recalls.insert_or_assign(recall.Id, std::nullopt);
      PickUpGatherers();
      return;
    }
    // Turned round on the way out: back as far as it came.
    Core::TestMarch& leg = *expedition.Carrier->March;
    // Must be worked out before Return, which overwrites StartsAt through the same march.
    const int64_t travelled = now - leg.StartsAt;
    expedition.Recalls.insert_or_assign(recall.Id, std::nullopt);
    Return(expedition, now, "Recalled");
    // Return has set the time for the full distance, so it is replaced here. A fleet sent at 1000
    // and recalled at 1015 is home at 1030, even if the field was 40 s away.
    expedition.Carrier->March->TravelSeconds = travelled;
    expedition.Carrier->March->NextAt = now + travelled;
    return;
  }
}

Core::ColonyLinkReply FakeWorldServer::ReplyFor(const std::string& player) {
  Core::ColonyLinkReply reply;
  reply.FluxProtocol207 = 1;
  reply.HuntProtocol207 = 1;
  reply.RallyFluxProtocol207 = 2;
  reply.RallyProtocol207 = 1;
  reply.HarvestProtocol207 = 1;
  reply.TerritoryProtocol207 = 1;
  reply.RallyLeaveProtocol208 = 1;
  reply.AllianceProtocol = 1;
  reply.Account = player;
  // The world document is brought up to date just before it is published, since spawns and gather
  // jobs change in the ecology alone.
  world.SettledAt = now;
  world.Frontier = ecology->State();
  reply.World = Frontier::PublicView(world);
  // Finished and refused expeditions are sent as well, so the player learns how each order ended.
  for (const Core::ColonyExpedition& expedition : world.Expeditions)
    if (expedition.Owner == player) reply.Expeditions.push_back(expedition);
  return reply;
}

// Serves both legs: the march keeps the home position in X and Y, and the other end is the target.
// Forty cells take 40 s at speed 1 and 27 s at speed 1.5, rounded up from 26.7.
int64_t FakeWorldServer::TravelSeconds(const Core::ColonyExpedition& expedition) const {
  const Core::TestMarch& march = *expedition.Carrier->March;
  for (const Core::FrontierSpawn& spawn : ecology->State().Spawns) {
    if (spawn.Id != expedition.Order.Target) continue;
    const double distance = std::hypot(spawn.X - march.X, spawn.Y - march.Y);
    // The floor keeps a speed of zero or less from dividing by zero or giving a negative time.
    const double speed = CellsPerSecond * std::max(expedition.Order.Speed, 0.01);
    return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(distance / speed)));
  }
  // Used when the target is no longer in the ecology's list, such as for a fleet going home from a
  // spawn that is gone.
  return 60;
}

// Each pass handles the earliest due march and then searches again, because one step can create
// another that is also due by `to`. Marches due at the same second go in the order they were taken
// up.
void FakeWorldServer::SettleTo(int64_t to) {
  for (;;) {
    Core::ColonyExpedition* next = nullptr;
    for (Core::ColonyExpedition& expedition : world.Expeditions) {
      if (expedition.Complete || !expedition.Carrier || !expedition.Carrier->March) continue;
      const Core::TestMarch& march = *expedition.Carrier->March;
      // A gathering march has no due time of its own; it ends when its job does.
      if (march.Phase == Gathering || march.NextAt > to) continue;
      if (next == nullptr || march.NextAt < next->Carrier->March->NextAt) next = &expedition;
    }
    const int64_t at = next != nullptr ? next->Carrier->March->NextAt : to;
    // The ecology is settled up to every step, so gatherers that filled up on the way are
    // turned home at the second they did.
    if (ecology->State().SettledAt < at) {
      ecology->Settle(at);
      PickUpGatherers();
      // Picking again matters here. With the next arrival at 1500, settling may show a gatherer
      // that filled up at 1100 and is home at 1140, and that homecoming has to come first.
      continue;
    }
    // Reached only once the ecology has caught up with `to` and no march is due.
    if (next == nullptr) break;
    Core::TestMarch& march = *next->Carrier->March;
    if (march.Phase == Outbound) {
      Arrive(*next, march.NextAt);
    } else {
      // The march is cleared last because its NextAt is still read for the completion time. The
      // carrier keeps its ships and cargo for the test to inspect.
      next->Complete = true;
      next->CompletedAt = march.NextAt;
      next->Carrier->March.reset();
    }
  }
  world.SettledAt = to;
}

void FakeWorldServer::Arrive(Core::ColonyExpedition& expedition, int64_t at) {
  if (expedition.Order.Operation == "hunt") {
    Fight(expedition, at);
    return;
  }
  const double rate = expedition.Order.GatherRate;
  // The rate is rounded to three decimals: 12.3456 an hour becomes 12346 thousandths, or 12.346.
  const Engine::Decimal perHour = Engine::Decimal::FromScaled(std::llround(rate * 1000), 3);
  // A refusal here does not fail the expedition; the fleet turns round at once and the text
  // becomes its return reason.
  if (std::optional<std::string> refusal = ecology->Arrive(*expedition.Carrier->Id, expedition.Order.Target, at,
                                                           expedition.Order.Capacity, perHour, true)) {
    Return(expedition, at, *refusal);
    return;
  }
  Core::TestMarch& march = *expedition.Carrier->March;
  march.Phase = Gathering;
  march.StartsAt = at;
  // Clears the old arrival time. From here PickUpGatherers, not the clock, decides when the fleet
  // leaves.
  march.NextAt = 0;
}

void FakeWorldServer::Fight(Core::ColonyExpedition& expedition, int64_t at) {
  const Core::ColonyDispatch& order = expedition.Order;
  const std::string carrier = *expedition.Carrier->Id;
  // A copy, so level and position stay readable whatever the hunt calls below do to the ecology's
  // list.
  Core::FrontierSpawn spawn;
  for (const Core::FrontierSpawn& held : ecology->State().Spawns)
    if (held.Id == order.Target) spawn = held;
  if (std::optional<std::string> refusal =
          ecology->BeginHunt(order.Target, at, Frontier::FrontierEcology::MaxHuntLevel, true, false)) {
    // Nothing was fought: the server gives the hunt's Flux back.
    expedition.FluxRefund = order.FluxCost;
    Return(expedition, at, *refusal);
    return;
  }
  const auto variant = world.CreatureVariants208.find(spawn.Id);
  expedition.CreatureLevel = spawn.Level;
  expedition.CreatureVariant = variant != world.CreatureVariants208.end() ? variant->second : 0;
  expedition.TargetX = static_cast<int32_t>(std::lround(spawn.X));
  expedition.TargetY = static_cast<int32_t>(std::lround(spawn.Y));

  Combat::CombatSetup setup;
  setup.ReportId = "battle-" + order.Id;
  setup.Timestamp = at;
  Combat::FleetSnapshot attacker;
  attacker.OwnerId = carrier;
  for (const Core::FleetInventoryEntry& entry : order.Fleet.Entries)
    if (entry.Count > 0) attacker.Groups.push_back(Group(entry.UnitId.value_or(""), entry.Tier, entry.Count, 1));
  Combat::FleetSnapshot creature;
  creature.OwnerId = "creature";
  // The creature side has two half-strength ships per level, so level 3 fields six. At least one
  // is always there, even at level 0.
  creature.Groups.push_back(Group(CreatureUnit(expedition.CreatureVariant), 1, std::max(1, spawn.Level * 2), 0.5));
  setup.Attacker = std::move(attacker);
  setup.Defender = std::move(creature);
  Combat::CombatReport report = Combat::CombatSimulator::Run(setup);

  bool victory = false;
  auto& ready = expedition.Carrier->Ready;
  auto& damaged = expedition.Carrier->Damaged;
  // Both maps are emptied so that only what the report lists comes home; destroyed ships then
  // appear in neither.
  ready = {};
  damaged = {};
  for (const Combat::CombatReportSide& side : report.Sides) {
    // The attacker was entered under the carrier's id, which is how its side is told from the
    // creature's.
    if (side.PlayerId != carrier) continue;
    victory = side.Outcome == Combat::CombatOutcome::Victory || side.Outcome == Combat::CombatOutcome::VictoryByRetreat;
    for (const Combat::CombatReportGroup& group : side.Groups) {
      const std::string key = group.UnitId + "@" + std::to_string(group.Tier);
      if (group.Intact != 0) ready.insert_or_assign(key, group.Intact);
      if (group.Damaged != 0) damaged.insert_or_assign(key, group.Damaged);
    }
  }
  ecology->CompleteHunt(order.Target, at, victory);
  expedition.Carrier->March->BattleVictory = victory;
  // Moved only now, after the loop has finished reading its sides.
  expedition.Battle = std::move(report);
  Return(expedition, at, victory ? "Victory" : "Defeat");
}

// Starts the way home at `from`, not at the current clock, because SettleTo may be catching up. A
// hunt that arrived at 1040 leaves at 1040 even if the clock jumps to 5000.
void FakeWorldServer::Return(Core::ColonyExpedition& expedition, int64_t from, std::string reason) {
  Core::TestMarch& march = *expedition.Carrier->March;
  const int64_t travel = TravelSeconds(expedition);
  march.Phase = Returning;
  march.StartsAt = from;
  march.TravelSeconds = travel;
  march.NextAt = from + travel;
  expedition.ReturnReason = std::move(reason);
}

// Sends home the gathering fleets whose job the ecology has ended. It has to run after each settle
// or recall, since nothing else in this file moves a march out of Gathering.
void FakeWorldServer::PickUpGatherers() {
  for (Core::ColonyExpedition& expedition : world.Expeditions) {
    if (expedition.Complete || !expedition.Carrier || !expedition.Carrier->March ||
        expedition.Carrier->March->Phase != Gathering)
      continue;
    const std::string& fleet = *expedition.Carrier->Id;
    // Stays -1 while the fleet's job is still running, and the fleet is then left in place.
    int64_t leftAt = -1;
    for (const Core::FrontierGatherJob& job : ecology->State().Gathering)
      if (job.Fleet == fleet && job.Returning && !job.Delivered) leftAt = job.LastAt;
    if (leftAt < 0) continue;
    std::map<std::string, int64_t> cargo;
    ecology->Deliver(fleet, cargo);
    for (const auto& [resource, amount] : cargo)
      expedition.Carrier->Resources.insert_or_assign(resource, static_cast<double>(amount));
    // The way home begins when the job ended, which can be well before the time the ecology was
    // settled to.
    Return(expedition, leftAt, "Gathered");
  }
}

FakeWorldServer::Response FakeWorldServer::Home(std::string_view bearer, std::string_view operation,
                                                std::string_view body) {
  // Noted before the body is parsed, so unreadable requests are listed too.
  homeCalls.push_back({std::string(operation), std::string(body)});
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(body);
  // Each step passes null on, so broken JSON, a body that is no object and a target that is
  // missing or no string all end in the same 400.
  const Engine::Json::Object* fields = parsed.ok ? parsed.Value.TryGetObject() : nullptr;
  const Engine::Json::Value* targetField = fields ? fields->Find("target") : nullptr;
  const std::string* target = targetField ? targetField->TryGetString() : nullptr;
  if (!target) return {400, BadRequestText};
  Core::TestColony& colony = ColonyOf(AccountOf(bearer)->player);
  const Core::FrontierSpawn* spawn = nullptr;
  for (const Core::FrontierSpawn& held : ecology->State().Spawns)
    if (held.Id == *target && !held.Spent) spawn = &held;
  const int32_t* haulers = colony.Ready.Find(HaulerUnit);
  const int32_t haulersReady = haulers ? *haulers : 0;

  // Answered before the busy check, so a preview works while a fleet is out. A missing field is
  // told inside a 200 reply, not as a 400.
  if (operation == "gather-preview") {
    Core::FrontierDispatchPreview preview;
    preview.Target = *target;
    if (spawn == nullptr || spawn->Kind != "resource") {
      preview.Error = ResourceGoneText;
    } else {
      preview.Available = haulersReady;
      preview.CapacityPerShip = HaulerCapacity;
      preview.GatherPerHour = GatherPerHour;
      // A partly filled last ship counts: 1050 units need 11 haulers of 100, and with 8 ready the
      // advice is 8.
      const auto needed = static_cast<int32_t>(std::ceil(static_cast<double>(spawn->Remaining) / HaulerCapacity));
      preview.Recommended = std::min(haulersReady, needed);
      preview.TravelSeconds =
          static_cast<int64_t>(std::ceil(std::hypot(spawn->X - colony.X, spawn->Y - colony.Y) / CellsPerSecond));
    }
    return {200, JsonText(preview)};
  }
  if (colony.March) return {400, SlotBusyText};
  Core::TestMarch march;
  march.Target = *target;
  march.Phase = Outbound;
  march.X = colony.X;
  march.Y = colony.Y;
  march.StartsAt = now;
  if (operation == "hunt") {
    if (spawn == nullptr || spawn->Kind != "creature") return {400, HuntGoneText};
    march.Kind = "frontier-hunt";
    for (const auto& [unit, count] : colony.Ready)
      if (unit != HaulerUnit && count > 0) march.Units.insert_or_assign(unit, count);
    // Done in a second pass so Ready is not changed while it is being walked. With no warships
    // this clears nothing, and the refusal below leaves the colony as it was.
    for (const auto& [unit, count] : march.Units) colony.Ready.insert_or_assign(unit, 0);
    if (march.Units.empty()) return {400, BadRequestText};
  } else {
    if (spawn == nullptr || spawn->Kind != "resource" || spawn->Occupant) return {400, ResourceGoneText};
    const Engine::Json::Value* shipsField = fields->Find("ships");
    const std::optional<int64_t> ships = shipsField ? shipsField->TryGetInt64() : std::nullopt;
    // Holding the number between 1 and the ready haulers also keeps the 32-bit casts below from
    // changing it.
    if (!ships || *ships < 1 || *ships > haulersReady) return {400, BadRequestText};
    march.Kind = "frontier-gather";
    march.Units.insert_or_assign(HaulerUnit, static_cast<int32_t>(*ships));
    colony.Ready.insert_or_assign(HaulerUnit, haulersReady - static_cast<int32_t>(*ships));
  }
  // Attached only after every check has passed, so a refused request leaves no march behind.
  colony.March = std::move(march);
  return {200, JsonText(*State(bearer, false))};
}

}  // namespace QuarnHalvane::Testing
