#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_report.h"
#include "core/debris_outcome.h"
#include "core/save/colony_dispatch.h"
#include "core/save/colony_flux_debit_207.h"
#include "core/save/territory_target_binding_207.h"
#include "core/save/test_colony.h"
#include "engine/json/insertion_ordered_map.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A battle at a strategic target, delivered to mail.
struct ColonyBattleReceipt {
  Combat::CombatReport Report;
  DebrisOutcome Debris;
  int64_t AvailableAt = 0;
};

// The server's record of one expedition of a linked colony.
struct ColonyExpedition {
  std::optional<ColonyFluxDebit207> FluxDebit207;
  std::optional<TerritoryTargetBinding207> TerritoryBinding207;
  // The sender's world account and link profile.
  std::string Owner;
  std::string Profile;
  // The automatic-rally instruction that sent this trip; none for an ordinary dispatch.
  std::optional<std::string> AutoRegistration;
  int32_t WeeklyHuntProtocol208 = 0;
  int64_t WeeklyHuntAcceptedAt208 = 0;
  // Marks an ordinary dispatch, and a trip of the automatic rally.
  bool NormalAuthority = false;
  bool AutoHullAuthority207 = false;
  std::string Digest;
  // The server's copy of the order; every expedition carries one.
  ColonyDispatch Order;
  // The returning fleet: Id is the account, ":" and the dispatch id.
  std::optional<TestColony> Carrier;
  // The server's refusal; a refused order never left the colony.
  std::optional<std::string> Error;
  bool Complete = false;
  int64_t CompletedAt = 0;
  std::optional<Combat::CombatReport> Battle;
  std::vector<ColonyBattleReceipt> StrategicBattles;
  // A level below 1 means no creature.
  int32_t CreatureLevel = 0;
  int32_t CreatureVariant = 0;
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  int32_t FluxRefund = 0;
  bool RallyTargetLost207 = false;
  std::string ReturnReason;
  DebrisOutcome Debris;
  // Recall id -> none when accepted, else the refusal.
  Engine::Json::InsertionOrderedMap<std::optional<std::string>> Recalls;
};

const Engine::Json::RecordFields<ColonyBattleReceipt>& JsonFields(Engine::Json::Tag<ColonyBattleReceipt>);
const Engine::Json::RecordFields<ColonyExpedition>& JsonFields(Engine::Json::Tag<ColonyExpedition>);

}  // namespace QuarnHalvane::Core
