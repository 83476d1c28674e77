#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "arena/arena_combat.h"
#include "arena/arena_rules.h"
#include "combat/squad_snapshot.h"
#include "core/save/arena_state.h"
#include "core/save/arena_team.h"

namespace QuarnHalvane::Arena::Testing {

// A valid arena squad: 12 robots, no captain skill (the ids name no skilled captain).
inline Combat::Squads::SquadSnapshot ArenaSquad(const std::string& captainId, int slot, double attack = 300,
                                                double defense = 80, double health = 1000, double interval = 2) {
  Combat::Squads::SquadSnapshot squad;
  squad.CaptainId = captainId;
  squad.Slot = static_cast<Combat::Squads::SquadSlot>(slot);
  squad.Attack = attack;
  squad.Defense = defense;
  squad.Health = health;
  squad.AttackIntervalSeconds = interval;
  squad.SimulationUnits = 12;
  return squad;
}

// A valid team of five such squads in the five slots, captains "<prefix>0" to "<prefix>4".
inline Core::ArenaTeam ArenaTeamOf(const std::string& prefix, double attack = 300, double defense = 80,
                                   double health = 1000, double interval = 2) {
  Core::ArenaTeam team;
  for (int i = 0; i < 5; ++i) {
    team.Groups.push_back(ArenaSquad(prefix + std::to_string(i), i, attack, defense, health, interval + 0.25 * i));
  }
  team.EquipmentIds = {prefix + "helmet", prefix + "boots"};
  return team;
}

// A profile of a player on a server, Command Centre 8, with a ranked defence unless told.
inline Core::ArenaProfile ArenaProfileOf(const std::string& player, const std::string& server = "s1",
                                         bool ranked = true) {
  Core::ArenaProfile profile;
  profile.PlayerId = player;
  profile.ServerId = server;
  profile.DisplayName = player;
  profile.CommandCentre = 8;
  profile.Attack = ArenaTeamOf(player + "-a");
  profile.Defense = ranked ? ArenaTeamOf(player + "-d") : ArenaCombat::Holograms();
  return profile;
}

// What an engine that never dropped anything saved after `days` days of play up to `now`: ten
// resolved matches a day of the local player (every fifth a practice one) with teams and
// frames and their receipts, a day ledger, three delivered rewards and one store receipt a day.
inline Core::ArenaState ArenaStateOfDays(int days, int64_t now) {
  constexpr int64_t day = 86'400;
  const Core::ArenaMatch resolved = [] {
    Core::ArenaMatch match;
    match.AttackerId = std::string("player:local");
    match.DefenderId = std::string("rival");
    match.Attack = ArenaTeamOf("a", 300, 80, 1000);
    match.Defense = ArenaTeamOf("d", 280, 80, 1000);
    ArenaCombat::Resolve(match);
    return match;
  }();

  Core::ArenaState state;
  state.LastClock = now - day;
  state.Week = ArenaRules::Week(now - day);
  state.Profiles["player:local"] = ArenaProfileOf("player:local");
  state.Profiles["rival"] = ArenaProfileOf("rival");
  state.Accounts["player:local"].Day = ArenaRules::Day(now - day);
  state.Accounts["rival"].Day = ArenaRules::Day(now - day);
  for (int d = days; d >= 1; --d) {
    const int64_t dayStart = now - d * day;
    for (int k = 0; k < 10; ++k) {
      Core::ArenaMatch match = resolved;
      const std::string request = "r" + std::to_string(d) + "-" + std::to_string(k);
      match.Id = "m" + std::to_string(d) + "-" + std::to_string(k);
      match.RequestId = request;
      match.Sequence = ++state.Sequence;
      match.AcceptedAt = dayStart + k * 3'600;
      match.Week = ArenaRules::Week(match.AcceptedAt);
      match.Practice = k % 5 == 0;
      if (match.Practice) match.Defense = ArenaCombat::Holograms();
      const std::string key = Core::ArenaRequestKey("player:local", request);
      Core::ArenaMatch slim = match;
      slim.Frames.clear();
      slim.Attack.reset();
      slim.Defense.reset();
      state.Receipts[key] = std::move(slim);
      state.Matches[key] = std::move(match);
    }
    Core::ArenaDayLedger ledger;
    ledger.Day = ArenaRules::Day(dayStart);
    ledger.Used = 5;
    ledger.PracticeUsed = 2;
    ledger.Opponents = {"rival"};
    state.Days["player:local:" + std::to_string(ledger.Day)] = ledger;
    for (const char* item : {"FluxTube10", "GeneralSpeedup10Minutes", "CaptainExperiencePaper"}) {
      const std::string id = "player:local:day:" + std::to_string(ledger.Day) + ":" + item;
      state.Deliveries.push_back({id, "player:local", item, 1, true, 0});
    }
    Core::ArenaStoreReceipt receipt;
    receipt.Id = "buy-" + std::to_string(d);
    receipt.Product = "flux-10";
    receipt.Catalog = 2;
    receipt.Set = -1;
    receipt.Slot = -1;
    receipt.Week = ArenaRules::Week(dayStart);
    receipt.Price = 80;
    receipt.BoughtAt = dayStart;
    state.Accounts["player:local"].Store.Receipts[*receipt.Id] = receipt;
  }
  return state;
}

}  // namespace QuarnHalvane::Arena::Testing
