/*
 * Decides whether a fleet may leave for a shared-world target and words the refusal, the travel
 * line and the creature hints. The functions keep no state: they read documents through pointers
 * that the caller must keep alive for the call. DispatchBlock184 runs one operation's checks in a
 * fixed order and returns the first refusal, with the Flux price last; a hunt passes through
 * AttackSpawnBlock184 on the way. Slot fitness is a separate question for Compatible, which
 * DispatchBlock184 does not call, so passing one says nothing about the other. The draft hint
 * builds on the class hint, and both rest on the counter lookup.
 */
#include "ui/screens/world/linked_dispatch_rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/damage_calculator.h"
#include "combat/ship_class.h"
#include "core/game_database.h"
#include "core/save/colony_link_reply.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "core/unit_definition.h"
#include "engine/text/number_format.h"
#include "fleets/fleet_travel_speed.h"
#include "fleets/mission_hull_rules.h"
#include "frontier/frontier_layout.h"
#include "frontier/frontier_site.h"
#include "frontier/frontier_war_schedule.h"
#include "frontier/rally_presentation_207.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/world/frontier_targets.h"

namespace QuarnHalvane::UI {

namespace {

// Highest sector index on the map, inclusive: 63 is a sector, 64 is off the map.
constexpr int32_t LastSector = 63;
constexpr int32_t HuntFlux = 10;
constexpr int32_t RallyOpenFlux = 25;

// Turkish comes first and English second. Both are plain C strings, so a swapped pair compiles and
// shows the wrong language.
std::string Pick(bool english, const char* tr, const char* en) { return english ? en : tr; }

// Finds the first spawn with this id. The result points into the state's own list, so it is good
// only while that list is unchanged; null stands for no state, no frontier and an unknown id
// alike.
const Core::FrontierSpawn* SpawnOf(const Core::TestWorldState* state, std::string_view id) {
  if (!state || !state->Frontier) return nullptr;
  for (const Core::FrontierSpawn& spawn : state->Frontier->Spawns)
    if (spawn.Id == id) return &spawn;
  return nullptr;
}

// The expiry instant already counts as expired: with ExpiresAt at 5600, a spawn is live at 5599
// and gone at 5600. Spent ends it earlier, whatever the clock says.
bool Expired(const Core::FrontierSpawn& spawn, int64_t now) { return spawn.Spent || now >= spawn.ExpiresAt; }

// A sector's ring is open when it lies below the world's open rings; a sector off the map never is.
bool RingOpen(int32_t sector, int32_t openRings) {
  // The range check runs first so that RingOf is asked only about sectors 0 to 63.
  if (sector < 0 || sector > LastSector) return false;
  return Frontier::FrontierLayout::RingOf(sector) < openRings;
}

// All three ids must agree. The check for an empty account keeps a blank reply from matching blank
// ids on the caller's side.
bool SameAccount(const Core::ColonyLinkReply* reply, std::string_view homeColonyId, std::string_view playerId) {
  return reply && !reply->Account.empty() && reply->Account == homeColonyId && reply->Account == playerId;
}

// A cargo that is present but totals zero counts as nothing aboard.
bool Carries(const std::optional<Core::FleetCargo>& cargo) { return cargo && cargo->Total() != 0; }

}  // namespace

bool LinkedDispatchRules::Strategic(std::string_view operation) {
  return operation == "hq-support" || operation == "hq-demolish" || operation == "sector-garrison" ||
         operation == "sector-attack" || operation == "fort-garrison";
}

// Filled by position, so the order here must follow the members of TargetIdentity. The coordinates
// are later compared exactly, which works because they are copied from the document and not
// computed again.
LinkedDispatchRules::TargetIdentity LinkedDispatchRules::IdentityOf(const Core::FrontierSpawn& spawn) {
  return {spawn.Resource, spawn.X, spawn.Y, spawn.BornAt, spawn.Level};
}

bool LinkedDispatchRules::Compatible(const Core::FleetSlotSaveData& slot, std::string_view operation,
                                     const Core::GameDatabase* database) {
  if (slot.State != Core::FleetSlotState::Allocated || slot.Entries.empty()) return false;
  if (Carries(slot.Cargo) || Carries(slot.LegacyCargo)) return false;
  // A single damaged unit in one entry keeps the whole slot at home, even when the other entries
  // are healthy.
  for (const Core::FleetUnitEntry& entry : slot.Entries)
    if (entry.DamagedCount > 0) return false;
  // An entry without a unit id is not a hauler, so it fails gathering, which wants haulers only.
  const auto hauler = [](const Core::FleetUnitEntry& entry) {
    return entry.UnitId && *entry.UnitId == Fleets::MissionHullRules::HaulerUnitId;
  };
  // all_of is true for an empty list; the Entries check at the top is what keeps an unmanned slot
  // from passing here.
  if (Gather(operation)) return std::all_of(slot.Entries.begin(), slot.Entries.end(), hauler);
  if (Strategic(operation)) {
    if (std::any_of(slot.Entries.begin(), slot.Entries.end(), hauler)) return false;
    std::vector<const Core::UnitDefinition*> units;
    // Only units with healthy ships and a known definition count towards propulsion. The pointers
    // are borrowed from the database, and without a database the list stays empty.
    for (const Core::FleetUnitEntry& entry : slot.Entries)
      if (entry.HealthyCount > 0 && entry.UnitId && database)
        if (const Core::UnitDefinition* unit = database->GetUnit(*entry.UnitId)) units.push_back(unit);
    return Fleets::FleetTravelSpeed::HasPropulsiveHull(units);
  }
  // Hunts and rallies share one rule with two halves: the slot can open fire, and it holds no unit
  // barred from creature hunts. Three raiders with one spy drone fail on the second half.
  if (operation == "hunt" || Rally(operation))
    return Fleets::MissionHullRules::CanOpenFire(&slot, database) &&
           !Fleets::MissionHullRules::FirstIllegalInCreatureHunt(&slot, database);
  // An operation outside the known families fits no slot.
  return false;
}

LinkedDispatchRules::Journey LinkedDispatchRules::JourneyFormula(std::string_view operation,
                                                                 std::string_view targetKind,
                                                                 const Core::ColonyLinkReply* reply,
                                                                 std::string_view homeColonyId,
                                                                 std::string_view playerId) {
  // A true value also proves that reply is not null, so the protocol fields below may be read only
  // after testing it.
  const bool account = SameAccount(reply, homeColonyId, playerId);
  if (Gather(operation))
    return account && reply->GatherTravelProtocol208 == 1 ? Journey::GatherOutbound : Journey::General;
  // The protocol must be exactly 1; another number falls back to the general formula. A colossal
  // also stays on the general formula, even when the creature protocol is announced.
  if (operation == "hunt" && targetKind == "creature" && account && reply->CreatureHuntTravelProtocol208 == 1)
    return Journey::CreatureHunt;
  return Journey::General;
}

std::string LinkedDispatchRules::JourneyText(std::string_view operation, int64_t seconds, int64_t capacity,
                                             bool english) {
  std::string text =
      operation == "gather" ? Pick(english, "Gidiş ~", "Outbound ~") : Pick(english, "Yol · ", "Travel · ");
  text += UiFormat::Duration(seconds);
  // Only gather and harvest show the capacity; for other operations the argument is ignored. The
  // tilde and the cargo limit wording belong to gather alone.
  if (Gather(operation)) {
    text += " · ";
    text +=
        operation == "gather" ? Pick(english, "Yük sınırı ", "Cargo limit ") : Pick(english, "Kapasite ", "Capacity ");
    text += Engine::FormatNumber(static_cast<double>(capacity), "N0");
  }
  return text;
}

// Checks run from the target to the player's colony and then to the fight, so the first refusal
// names the most basic obstacle. The null checks must stay ahead of the lines that read target and
// own.
std::optional<std::string> LinkedDispatchRules::AttackSpawnBlock184(const Core::FrontierSpawn* target,
                                                                    const AttackFacts& facts, bool english) {
  if (!target || Expired(*target, facts.now)) return Pick(english, "Hedef sona erdi.", "Target expired.");
  // Without a state the count is 0, so the ring is reported closed before the colony is looked at.
  const int32_t openRings = facts.state ? facts.state->TestOpenRings : 0;
  if (!RingOpen(target->Sector, openRings)) return Pick(english, "Halka kapalı.", "Ring is closed.");
  if (!facts.own) return Pick(english, "Koloni bilgisi bekleniyor.", "Waiting for colony data.");
  if (facts.own->March) return Pick(english, "Filon görevde.", "Your fleet is on a mission.");
  if (target->InCombat) return Pick(english, "Hedef çatışmada.", "Target is in combat.");
  // A colossal is not held to the Command Centre level; it needs the home colony link instead. At
  // level 9 it passes a level 4 centre once linked.
  if (target->Kind == "colossal") {
    if (!facts.linked)
      return Pick(english, "Ana koloni bağlantısını bekle.", "Waiting for the home colony connection.");
    return std::nullopt;
  }
  // Equal levels pass: with a level 4 centre, a level 4 creature may be attacked and a level 5 one
  // may not.
  if (target->Level > FrontierTargets::CommandCenterLevel(facts.own))
    return Pick(english, "Komuta Merkezi seviyesi yetersiz.", "Command Centre level is too low.");
  return std::nullopt;
}

// Goes from the target's id to its variant, from there to the enemy unit and its class, then takes
// the first unit in database order whose prey is that class.
std::optional<std::string> LinkedDispatchRules::CreatureCounterUnit208(const Core::FrontierSpawn* target,
                                                                       const Core::TestWorldState* state, int64_t now,
                                                                       const Core::GameDatabase* database,
                                                                       std::optional<std::string>* enemy) {
  // Cleared before the first return, so a caller that reuses the variable never sees the enemy of
  // an earlier call.
  if (enemy) enemy->reset();
  if (!target || !state || !database || target->Kind != "creature" || Expired(*target, now)) return std::nullopt;
  const std::optional<int32_t> variant = state->CreatureVariant(target->Id);
  const std::optional<std::string_view> enemyId = variant ? Core::TestWorldState::VariantUnit(*variant) : std::nullopt;
  const Core::UnitDefinition* enemyUnit = enemyId ? database->GetUnit(*enemyId) : nullptr;
  if (!enemyUnit) return std::nullopt;
  // Set before the counter is searched, so the enemy can be known while the result is empty.
  // Callers that need both must test both.
  if (enemy) *enemy = std::string(*enemyId);
  if (enemyUnit->shipClass == Core::ShipClass::Any) return std::nullopt;
  for (const Core::UnitDefinition* unit : database->Units()) {
    // Robots carry a ship class too. Without this skip, a robot listed ahead of the ships could be
    // named as the counter.
    if (!unit || unit->IsRobot() || unit->shipClass == Core::ShipClass::Any) continue;
    if (Combat::TargetSelector::PreyOf(unit->shipClass) == enemyUnit->shipClass) return unit->id;
  }
  return std::nullopt;
}

std::string LinkedDispatchRules::CreatureClassHint208(const Core::FrontierSpawn* target,
                                                      const Core::TestWorldState* state, int64_t now,
                                                      const Core::GameDatabase* database, const UnitTitle& title,
                                                      bool english) {
  std::optional<std::string> enemy;
  const std::optional<std::string> counter = CreatureCounterUnit208(target, state, now, database, &enemy);
  if (!counter || !enemy)
    return Pick(english, "Düşman sınıfı bilgisi alınamadı.", "Enemy class information is unavailable.");
  // An empty title function would throw when called, so the raw unit id is shown in its place.
  const auto name = [&title](const std::string& id) { return title ? title(id) : id; };
  return Pick(english, "Düşman: ", "Enemy: ") + name(*enemy) + "\n" +
         Pick(english, "Avantajlı karşı sınıf: ", "Advantaged counter-class: ") + name(*counter) + "\n" +
         Pick(english, "Sınıf avantajı zafer garantisi değildir.", "Class advantage does not guarantee victory.");
}

std::string LinkedDispatchRules::CreatureDraftHint208(const Core::FrontierSpawn* target,
                                                      const Core::TestWorldState* state, int64_t now,
                                                      const Core::GameDatabase* database, const UnitTitle& title,
                                                      const Core::FleetSlotSaveData* draft, bool english) {
  std::string hint = CreatureClassHint208(target, state, now, database, title, english);
  // Looked up a second time because the class hint returns only finished text, not the counter's
  // id.
  const std::optional<std::string> counter = CreatureCounterUnit208(target, state, now, database, nullptr);
  if (!counter) return hint;
  if (!draft) return hint + "\n" + Pick(english, "Filo seçimini güncelle.", "Reload your fleet selection.");
  // Negative counts are raised to 0 before adding: entries of 1200 and -3 give 1200. The 64-bit
  // sum leaves room for many 32-bit counts.
  int64_t ships = 0;
  for (const Core::FleetUnitEntry& entry : draft->Entries)
    if (entry.UnitId && *entry.UnitId == *counter) ships += std::max(0, entry.HealthyCount);
  return hint + "\n" + Pick(english, "Taslakta karşı sınıf: ", "Counter-class in draft: ") +
         Engine::FormatNumber(static_cast<double>(ships), "N0") +
         Pick(english, " · Adetleri incele.", " · Review quantities.");
}

int32_t LinkedDispatchRules::FluxCost(std::string_view operation) {
  if (operation == "hunt") return HuntFlux;
  if (operation == "rally-open") return RallyOpenFlux;
  // Joining a rally, gathering, harvesting and the strategic operations cost nothing.
  return 0;
}

// Rally operations judge the reply's world, while gather and hunt judge facts.state. Harvest and
// the strategic operations have no branch of their own, so only the Flux test at the end applies
// to them.
std::optional<std::string> LinkedDispatchRules::DispatchBlock184(const BlockFacts& facts, bool english) {
  const Core::ColonyLinkReply* reply = facts.reply;
  const std::string& operation = facts.operation;
  // The colossal behind a rally, read from the reply's world.
  const auto colossal = [&](bool compareIdentity, const char* waitingTr,
                            const char* waitingEn) -> std::optional<std::string> {
    // A strategic target is a site and not a spawn, so no colossal is looked up for it.
    if (facts.strategic) return std::nullopt;
    // Reads reply without a null test. Both callers first pass rallyDetails, which refuses a null
    // reply, and that order must hold.
    const Core::TestWorldState& world = reply->World;
    if (!world.Frontier) return Pick(english, waitingTr, waitingEn);
    const Core::FrontierSpawn* spawn = SpawnOf(&world, facts.id);
    if (!spawn || Expired(*spawn, facts.now))
      return Pick(english, "Hedef sona erdi. Yeni bir hedef ara.", "Target expired. Search for a new target.");
    if (spawn->Kind != "colossal" || (compareIdentity && IdentityOf(*spawn) != facts.drawn))
      return Pick(english, "Hedef değişti. Haritadan yeniden seç.", "Target changed. Select it again on the map.");
    if (spawn->InCombat)
      return Pick(english, "Dev hedefte çatışma sürüyor.", "Combat is in progress at this Colossal.");
    if (!RingOpen(spawn->Sector, world.TestOpenRings)) return Pick(english, "Halka kapalı.", "The ring is closed.");
    return std::nullopt;
  };
  const auto rallyDetails = [&](bool needMembershipPlayer) {
    if (!reply || !reply->Membership || reply->Account.empty() || reply->Account != facts.playerId ||
        reply->Account != facts.homeColonyId || !facts.colonyKnown)
      return false;
    // Opening also requires the membership to belong to this account; joining does not ask for
    // that.
    return !needMembershipPlayer || reply->Membership->PlayerId == reply->Account;
  };
  const char* waitingRally = "Rally bilgisi bekleniyor; listeyi yenile.";
  const char* waitingRallyEn = "Waiting for rally details; refresh the list.";

  if (operation == "rally-open") {
    if (!rallyDetails(true)) return Pick(english, waitingRally, waitingRallyEn);
    const Core::WorldChatReply& membership = *reply->Membership;
    // Requiring a set openingAlliance here is what makes it valid to dereference in the rally loop
    // below.
    if (!facts.openingAlliance || membership.AllianceId != facts.openingAlliance)
      return Pick(english, "Birlik üyeliğin değişti. Hedefi yeniden seç.",
                  "Alliance membership changed. Select the target again.");
    const int32_t* minimum = membership.Permissions.Find("rally-open");
    // A missing table entry is reported as details still to come and is not read as permission.
    if (!minimum) return Pick(english, "Rally yetki bilgisi bekleniyor.", "Waiting for rally permission details.");
    if (membership.Rank < *minimum)
      return Pick(english, "Rally açma yetkin yok.", "You do not have permission to open a rally.");
    const bool stronghold = facts.strategic && Frontier::FrontierWarSchedule::IsStronghold(facts.strategic->Kind);
    // An unresolved rally on the same target blocks a new one. On a stronghold only the player's
    // own alliance counts, so alliances may rally there side by side; elsewhere a rally of another
    // alliance blocks too.
    for (const Core::FrontierRally& rally : reply->Rallies) {
      if (rally.Resolved || rally.Target != facts.id) continue;
      if (stronghold && rally.Alliance != *facts.openingAlliance) continue;
      return Pick(english, "Bu hedefte rally var. Birlik listesini aç.",
                  "A rally already exists at this target. Open the alliance list.");
    }
    if (std::optional<std::string> block = colossal(true, "Hedef bilgisi bekleniyor.", "Waiting for target details."))
      return block;
  } else if (operation == "rally-join") {
    if (!rallyDetails(false)) return Pick(english, waitingRally, waitingRallyEn);
    const Core::FrontierRally* rally = nullptr;
    // With no match the pointer stays null, and CanJoin and JoinHint below are handed that null.
    for (const Core::FrontierRally& candidate : reply->Rallies)
      if (facts.rallyId && candidate.Id == *facts.rallyId) rally = &candidate;
    if (rally && rally->Target != facts.id)
      return Pick(english, "Hedef değişti. Haritadan yeniden seç.", "Target changed. Select it again on the map.");
    const std::string alliance = reply->Membership->AllianceId.value_or("");
    if (!Frontier::RallyPresentation207::CanJoin(rally, reply->Account, alliance)) {
      const Frontier::RallyPresentation207::Text text = [english](std::string_view tr, std::string_view en) {
        return std::string(english ? en : tr);
      };
      return Frontier::RallyPresentation207::JoinHint(rally, reply->Account, alliance, text);
    }
    // Passing false skips the identity comparison, so a colossal reborn under the same id does not
    // stop a join.
    if (std::optional<std::string> block = colossal(false, "Hedef bilgisi bekleniyor; listeyi yenile.",
                                                    "Waiting for target details; refresh the list."))
      return block;
  } else if (operation == "gather") {
    const Core::FrontierSpawn* spawn = SpawnOf(facts.state, facts.id);
    if (!spawn || Expired(*spawn, facts.now))
      return Pick(english, "Kaynak sona erdi. Haritadan yeniden seç.", "Resource expired. Select a target on the map.");
    if (spawn->Kind != "resource" || IdentityOf(*spawn) != facts.drawn)
      return Pick(english, "Hedef değişti. Haritadan yeniden seç.", "Target changed. Select it again on the map.");
    if (spawn->Occupant)
      return Pick(english, "Kaynağı başka bir filo topluyor.", "Another fleet is gathering this resource.");
    if (spawn->Remaining <= 0) return Pick(english, "Kaynak tükendi.", "Resource depleted.");
  } else if (operation == "hunt") {
    const Core::FrontierSpawn* spawn = SpawnOf(facts.state, facts.id);
    if (spawn && spawn->Spent) spawn = nullptr;
    // The target comes from facts.state, but its rings, colony and clock come from facts.attack,
    // so the caller must fill both from the same moment.
    if (std::optional<std::string> block = AttackSpawnBlock184(spawn, facts.attack, english)) return block;
  }
  // Price comes last, so a player with a bad target and too little Flux hears about the target
  // first. Exactly the price is enough: 25 opens a rally, 24 does not.
  const int32_t cost = FluxCost(operation);
  if (facts.flux < cost) return std::to_string(cost) + Pick(english, " Flux gerekiyor.", " Flux required.");
  return std::nullopt;
}

}  // namespace QuarnHalvane::UI
