#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/frontier_ecology_state.h"
#include "engine/json/json_fwd.h"
#include "engine/text/decimal.h"
#include "frontier/frontier_layout.h"

namespace QuarnHalvane::Frontier {

// An ecology state read from outside: the state, or why it was refused.
struct FrontierEcologyStateRead {
  bool ok = false;
  std::string error;
  Core::FrontierEcologyState State;
};

// The frontier's living part: resource fields, creatures and colossals kept at pool sizes that
// grow with the players, placed by a seeded walk so that every machine makes the same spawn,
// expired, replaced and hunted; and the fleets gathering the fields.
//
// The world server runs it (here the in-process fake world server); the client only reads
// the spawns and jobs in the shared-world document and never constructs an ecology.
class FrontierEcology {
 public:
  // Extra ground a spawn must keep clear of (x, y, size); the owner's other objects.
  using SpaceTest = std::function<bool(double x, double y, double size)>;
  // Whether a dispatch targets this search spawn now.
  using TargetInUse = std::function<bool(const std::string& spawnId)>;

  static constexpr int64_t CreatureLifetime = 21'600;
  static constexpr int64_t FieldLifetime = 43'200;
  // A partly gathered field left alone disappears after this long.
  static constexpr int64_t PartialIdleSeconds = 120;
  static constexpr int64_t ResourceReturnSeconds = 600;
  static constexpr int64_t HuntReturnSeconds = 1'800;
  static constexpr int32_t PlacementTries = 4'096;
  static constexpr int32_t FieldsPerResource = 2;
  static constexpr int32_t ColossalsPerRing = 4;
  static constexpr int32_t MaxHuntLevel = 30;

  // The state must pass Check (states from outside come through ReadState); the layout must
  // outlive the ecology. Empty functions take the defaults: free ground, no target in use.
  FrontierEcology(const FrontierLayout& layout, Core::FrontierEcologyState state, SpaceTest additionalSpace = {},
                  TargetInUse searchTargetInUse208 = {});

  const Core::FrontierEcologyState& State() const { return state; }

  // Why a state cannot be played, or none: sectors 0..63, remaining within the capacity,
  // unique spawn ids, running jobs on known spawns, one undelivered job per fleet, cargo within
  // the hold.
  static std::optional<std::string> Check(const Core::FrontierEcologyState& state);
  // Reads a state and checks it; a refused one is logged once and should be dropped, keeping
  // the last good state.
  static FrontierEcologyStateRead ReadState(const Engine::Json::Value& json);

  // The seeded draw of the current serial; on uint32 with wrap-around, as on the server.
  uint32_t Random(uint32_t salt) const;
  // The quadrant 0..3 of a sector: rows 4..7 add 2, columns 4..7 add 1.
  static int32_t Quarter(int32_t sector);

  // Makes and places one spawn. Throws Engine::InvalidOperationError when the sector has no
  // free ground; the serial stays advanced.
  const Core::FrontierSpawn& Create(std::string_view kind, int32_t sector, const std::optional<std::string>& resource,
                                    int64_t now, const std::vector<int32_t>* levels);
  // The sector of `sectors` that should receive the next spawn of this kind: the least loaded
  // ring, then the emptiest sector, quadrant and a seeded tie-break. `sectors` must not be
  // empty.
  int32_t NextSector(std::string_view kind, std::span<const int32_t> sectors) const;

  // Settles, then tops the open sectors up to their pools and replaces spent spawns. A
  // sector without free ground throws as Create does, keeping what was made before it.
  void Reconcile(int64_t now, const std::vector<int32_t>* openSectors, int32_t activePlayers, int32_t eligibleMembers,
                 const std::vector<int32_t>* activeCommandLevels);
  // Advances gathering, expires spawns and drops idle search targets. A spawn in combat never
  // expires: it waits for CompleteHunt. An earlier time than the last settling is an
  // Engine::ArgumentOutOfRangeError and changes nothing.
  void Settle(int64_t now);

  // A refusal text, or none once the spawn is in combat.
  std::optional<std::string> BeginHunt(std::string_view spawnId, int64_t now, int32_t commandLevel, bool ringOpen,
                                       bool validRally);
  // Whether the battle was won and the spawn spent.
  bool CompleteHunt(std::string_view spawnId, int64_t now, bool victory);

  // Gathering.

  std::optional<std::string> Arrive(std::string_view fleet, std::string_view spawnId, int64_t now, int64_t capacity,
                                    const Engine::Decimal& perHour, bool resourceUnlocked);
  void ChangeRate(std::string_view fleet, int64_t now, const Engine::Decimal& perHour);
  void Recall(std::string_view fleet, int64_t now);
  // Ends a job at `at` and frees its spawn (none when it is gone).
  static void Leave(Core::FrontierGatherJob& job, Core::FrontierSpawn* spawn, int64_t at);
  // Puts a returned job's cargo into the depot (resource -> amount, saturating).
  bool Deliver(std::string_view fleet, std::map<std::string, int64_t>& depot);

 private:
  Core::FrontierSpawn* Find(std::string_view id);
  void Gather(int64_t now);
  void Expire(int64_t now);
  void RemoveIdleSearchTargets(int64_t now);
  std::array<int32_t, FrontierLayout::SectorCount> CountByKind(std::string_view kind) const;

  const FrontierLayout& layout;
  Core::FrontierEcologyState state;
  SpaceTest additionalSpace;
  TargetInUse searchTargetInUse208;
};

}  // namespace QuarnHalvane::Frontier
