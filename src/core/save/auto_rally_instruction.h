#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/save/colony_dispatch.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The colony's request to reserve a fleet for the automatic rally, or to release it; it
// travels in every colony-link request until the server's receipt answers it.
struct AutoRallyCommand {
  // For a reservation the same id as the instruction and its template.
  std::string Id;
  // For a release: the instruction to release.
  std::optional<std::string> Registration;
  bool Enable = false;
  // For a reservation: the reserved fleet as a "rally-join" order.
  std::optional<ColonyDispatch> Template;
};

// The reservation, as the colony made it and as the server reports it.
struct AutoRallyInstruction {
  bool HullAuthority207 = false;
  bool ReleaseAcknowledged207 = false;
  std::string Id;
  std::string Profile;
  // The alliance at the time of reserving.
  std::string Alliance;
  // Its Slot is the reserved march slot, its entries the reserved healthy ships.
  ColonyDispatch Template;
  bool Enabled = false;
  // The rally trip the fleet is on; none while it waits.
  std::optional<std::string> BusyOrder;
  // The server's Turkish notice about the reservation.
  std::optional<std::string> Reason;
  // The server's revision of the instruction; it never goes back.
  int64_t Sequence = 0;
};

// The server's answer to an automatic-rally command.
struct AutoRallyReceipt {
  std::string Id;
  std::string Digest;
  // None when the command was accepted.
  std::optional<std::string> Error;
};

const Engine::Json::RecordFields<AutoRallyCommand>& JsonFields(Engine::Json::Tag<AutoRallyCommand>);
const Engine::Json::RecordFields<AutoRallyInstruction>& JsonFields(Engine::Json::Tag<AutoRallyInstruction>);
const Engine::Json::RecordFields<AutoRallyReceipt>& JsonFields(Engine::Json::Tag<AutoRallyReceipt>);

}  // namespace QuarnHalvane::Core
