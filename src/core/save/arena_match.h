#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "combat/squad_battle.h"
#include "combat/squad_json.h"
#include "core/save/arena_team.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// The rule version stamped on what the arena creates; a record of another version is stale.
inline constexpr const char* ArenaRuleVersion = "arena-1.1";

// A list of flags held as real bools, one byte each: std::vector<bool> packs them into bits and
// so cannot hand an element out by reference, which the record mapping reads through.
class BoolList {
  struct Cell {
    bool value;
    bool operator==(const Cell& other) const = default;
  };

 public:
  using value_type = bool;

  class const_iterator {
   public:
    explicit const_iterator(const std::vector<Cell>::const_iterator& at) : at(at) {}
    const bool& operator*() const { return at->value; }
    const_iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator==(const const_iterator& other) const = default;

   private:
    std::vector<Cell>::const_iterator at;
  };

  BoolList() = default;
  BoolList(std::initializer_list<bool> values) {
    for (bool value : values) push_back(value);
  }

  std::size_t size() const { return cells.size(); }
  bool empty() const { return cells.empty(); }
  void reserve(std::size_t count) { cells.reserve(count); }
  void clear() { cells.clear(); }
  void push_back(bool value) { cells.push_back(Cell{value}); }
  void pop_back() { cells.pop_back(); }
  bool& back() { return cells.back().value; }
  bool& operator[](std::size_t index) { return cells[index].value; }
  bool operator[](std::size_t index) const { return cells[index].value; }
  const_iterator begin() const { return const_iterator(cells.begin()); }
  const_iterator end() const { return const_iterator(cells.end()); }
  bool operator==(const BoolList& other) const = default;

 private:
  std::vector<Cell> cells;
};

// One attack of a replay step; squads are named by their index in the frame's order.
struct ArenaAttack {
  int32_t Source = 0;
  int32_t Target = 0;
  double Damage = 0;
  // The target carried a one-hit shield when hit.
  bool Shield = false;
};

// One replay frame. The arrays index the attacker's squads by ascending slot, then the
// defender's likewise.
struct ArenaFrame {
  double Time = 0;
  // Resolved in the step that led to this frame.
  std::vector<ArenaAttack> Attacks;
  std::vector<double> Health;
  std::vector<int32_t> Robots;
  BoolList Shields;
};

// One match, resolved or invalid. Readers test Invalid before Outcome, points or tokens: an
// invalid match keeps the initial outcome.
struct ArenaMatch {
  std::optional<std::string> Id;
  std::optional<std::string> RequestId;
  std::optional<std::string> AttackerId;
  // Null against the holograms of a synthetic offer.
  std::optional<std::string> DefenderId;
  std::optional<std::string> RuleVersion = std::string(ArenaRuleVersion);
  int64_t Sequence = 0;
  int64_t Week = 0;
  int64_t AcceptedAt = 0;
  int64_t AcceptedDay = 0;
  std::optional<std::string> EventCode;
  int64_t AttackerSourceRevision = 0;
  int64_t DefenderSourceRevision = 0;
  int64_t AttackerVersion = 0;
  int64_t DefenderVersion = 0;
  // Null in a slim receipt.
  std::optional<ArenaTeam> Attack;
  std::optional<ArenaTeam> Defense;
  // For the attacker.
  Combat::Squads::SquadBattleOutcome Outcome = Combat::Squads::SquadBattleOutcome::Victory;
  std::optional<std::string> Reason;
  bool Synthetic = false;
  bool Practice = false;
  bool Invalid = false;
  int32_t PointsGained = 0;
  int32_t PointsLost = 0;
  int32_t TokensGranted = 0;
  std::vector<ArenaFrame> Frames;
};

// Why a match request was refused; screens show the name.
enum class ArenaRefusal : int32_t {
  None = 0,
  Locked = 1,
  InvalidTeam = 2,
  NoRights = 3,
  DuplicateOpponent = 4,
  StaleOffer = 5,
  RefreshCooldown = 6,
  NoOpponent = 7,
  InvalidPracticeTarget = 8,
  SeasonClosing = 9,
  UnknownPlayer = 10,
};

// The name of a refusal; nullptr for a number that names none.
const char* ArenaRefusalName(ArenaRefusal refusal);

// The answer to a match request: a match with refusal None, or a refusal.
struct ArenaReply {
  ArenaRefusal Refusal = ArenaRefusal::None;
  std::optional<ArenaMatch> Match;
};

const Engine::Json::RecordFields<ArenaAttack>& JsonFields(Engine::Json::Tag<ArenaAttack>);
const Engine::Json::RecordFields<ArenaFrame>& JsonFields(Engine::Json::Tag<ArenaFrame>);
const Engine::Json::RecordFields<ArenaMatch>& JsonFields(Engine::Json::Tag<ArenaMatch>);
const Engine::Json::RecordFields<ArenaReply>& JsonFields(Engine::Json::Tag<ArenaReply>);
const Engine::Json::EnumNames<ArenaRefusal>& JsonEnumNames(Engine::Json::Tag<ArenaRefusal>);

}  // namespace QuarnHalvane::Core
