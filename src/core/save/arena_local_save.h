#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/arena_connection.h"
#include "core/save/arena_reward_save.h"
#include "core/save/arena_state.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// The arena section of the colony save ("Arena"): the two formations, what the colony has
// unlocked for the arena, the local rules engine's state, the reward inventory and the server
// connection record. A new one holds the defaults; members a save lacks keep them.
//
// It reads itself member by member, so that one damaged member never costs the save or the
// others: a member of the wrong kind takes its default, and one whose insides did not all fit
// keeps what did; each is logged once as a restore repair. A formation that is not five entries
// long reads as five empty slots. Members this build does not know are written back after the
// known ones.
struct ArenaLocalSave {
  static constexpr std::size_t FormationSlots = 5;
  using FormationSlotList = std::vector<std::optional<std::string>>;

  // Captain id by formation slot, none for an empty slot.
  FormationSlotList Attack = FormationSlotList(FormationSlots);
  FormationSlotList Defense = FormationSlotList(FormationSlots);
  // Only grows.
  int32_t HighestRobotTier = 0;
  bool ReducedAnimation = false;
  // Set once the first full lineup of five squads was saved.
  bool HasRegisteredTeam = false;
  // The rules engine's state as last captured; the engine works on its own copy.
  ArenaState Authority;
  ArenaRewardSave Rewards;
  // The server connection record: a new one (a new installation id) for a save without one.
  // The server client works on this record, or hands its own back at every capture.
  ArenaConnection Connection;
  // Members of the section this build does not know, in the order read.
  Engine::Json::Object Unknown;

  // The record mapping's.
  Engine::Json::Value WriteJson(Engine::Json::Profile profile) const;
  // WriteJson's text, the connection's stored documents written where they are held.
  void StreamJson(Engine::Json::Profile profile, Engine::Json::Detail::IndentedStream& out) const;
  bool IsNullJson() const { return false; }
  bool ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context);
  void ClearJson() { *this = ArenaLocalSave(); }
};

}  // namespace QuarnHalvane::Core
