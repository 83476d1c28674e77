#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/production_modifier_record.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// One fleet order to the shared world, reserved in the colony until its return is applied.
// The members are written in this order, and the server's digest of the order is taken over
// that text: do not reorder them.
struct ColonyDispatch {
  // 1 for a "gather" order prepared while the gather return is usable.
  int32_t GatherReturnProtocol208 = 0;
  // A GUID in "N" form.
  std::string Id;
  // The march slot carrying the fleet.
  int32_t Slot = 0;
  // "gather", "harvest", "hunt", "rally-open", "rally-join", "fort-garrison", "hq-support",
  // "hq-demolish", "sector-attack" or "sector-garrison".
  std::string Operation;
  int32_t HuntProtocol207 = 0;
  // Who debits the order's Flux: 0 the colony, 1 the server (hunts), 2 the server (rally opening).
  int32_t FluxProtocol207 = 0;
  // The spawn or frontier site the screen selected.
  std::string Target;
  // The healthy ships sent, and the captain.
  ActiveFleetSaveData Fleet;
  // The roster and the modifiers as they stood at preparation.
  CaptainRosterSaveData Captains;
  std::vector<ProductionModifierRecord> Modifiers;
  double Speed = 0;
  // The additive DistancePenaltySaving share.
  double Navigation = 0;
  // Per hour, for "gather" and "harvest".
  double GatherRate = 0;
  // The server's; the colony leaves it 0.
  double GatherBaseRate = 0;
  // The slot's cargo capacity, for "gather" and "harvest".
  int64_t Capacity = 0;
  // 10 for "hunt", 25 for "rally-open".
  int32_t FluxCost = 0;
  std::optional<std::string> Rally;
};

// A queued call back of a pending dispatch.
struct ColonyRecall {
  std::string Id;
  // The dispatch's Id.
  std::string Mission;
  // True when the colony paid the recall's Velix itself, so that a refusal gives back exactly
  // that; present only when true, and never sent to the server.
  std::optional<bool> Charged = std::nullopt;

  bool operator==(const ColonyRecall&) const = default;
};

const Engine::Json::RecordFields<ColonyDispatch>& JsonFields(Engine::Json::Tag<ColonyDispatch>);
const Engine::Json::RecordFields<ColonyRecall>& JsonFields(Engine::Json::Tag<ColonyRecall>);

}  // namespace QuarnHalvane::Core
