#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/squad_json.h"
#include "combat/squad_snapshot.h"
#include "core/save/arena_match.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Core {

// What one DSSA grant gave. The bottle members and LevelledUp come only from the server.
struct DssaGrantReport {
  // XP material credited to the roster's shared pool.
  int64_t TacticalReports = 0;
  int64_t XpBottles208 = 0;
  int64_t XpRemainder208 = 0;
  int64_t Metal = 0;
  int64_t Crystal = 0;
  int64_t DirectExperience = 0;
  std::vector<std::string> LevelledUp;

  // What the result screens show as the XP gained.
  int64_t ExperienceGained() const;

  bool operator==(const DssaGrantReport&) const = default;
};

// A receipt's replay frames. They are most of a receipt, and a reply carries one every time, so
// they read through a reader of their own rather than the generic mapping; written as the list.
// A frame that does not fit (a member of another type) fails the read of the whole list.
struct DssaFrameList {
  std::vector<ArenaFrame> List;

  // The record mapping's.
  Engine::Json::Value WriteJson(Engine::Json::Profile profile) const;
  bool IsNullJson() const { return false; }
  bool ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context);
  void ClearJson() { List.clear(); }
};

// The server's record of one DSSA battle: the two teams, the frames the client replays and
// what the battle paid. The frames index the player's squads in the order given, then the
// enemies'.
struct DssaBattleReceipt {
  std::optional<std::string> Request;
  int32_t Stage = 0;
  std::vector<Combat::Squads::SquadSnapshot> Players;
  std::vector<Combat::Squads::SquadSnapshot> Enemies;
  DssaFrameList Frames;
  bool Victory = false;
  DssaGrantReport Reward;

  // Why the receipt cannot be replayed (a team that cannot fight, a frame naming a squad
  // neither team holds, a list of the wrong length), or none when it can.
  std::optional<std::string> Fault() const;
};

// A receipt as it arrives from outside: one that does not read or does not replay is kept as
// none, with one line in the log, so that nothing downstream replays it.
class CheckedDssaReceipt {
 public:
  CheckedDssaReceipt() = default;
  // Checked too: the same rule holds for a receipt made in code.
  explicit CheckedDssaReceipt(DssaBattleReceipt receipt);

  const DssaBattleReceipt* get() const { return receipt ? &*receipt : nullptr; }
  const DssaBattleReceipt* operator->() const { return get(); }
  explicit operator bool() const { return receipt.has_value(); }

  // The record mapping's.
  Engine::Json::Value WriteJson(Engine::Json::Profile profile) const;
  bool IsNullJson() const { return !receipt; }
  bool ReadJson(const Engine::Json::Value& json, Engine::Json::ReadContext& context);
  void ClearJson() { receipt.reset(); }

  // By their server text: the squad records have no comparison of their own.
  bool operator==(const CheckedDssaReceipt& other) const;

 private:
  std::optional<DssaBattleReceipt> receipt;
};

const Engine::Json::RecordFields<DssaGrantReport>& JsonFields(Engine::Json::Tag<DssaGrantReport>);
const Engine::Json::RecordFields<DssaBattleReceipt>& JsonFields(Engine::Json::Tag<DssaBattleReceipt>);

}  // namespace QuarnHalvane::Core
