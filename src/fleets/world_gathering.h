#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/save/world_gather_save.h"
#include "economy/production/production_source.h"
#include "world_map/world_atlas.h"

namespace QuarnHalvane::Core {
class GameClock;
class GameDatabase;
struct FleetSlotSaveData;
struct SignalCatalog;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class ModifierService;
}

namespace QuarnHalvane::World {
class WorldMap;
}

namespace QuarnHalvane::Fleets {

class FleetAllocationService;
class FleetTravelService;

// Gathering at the resource nodes of the local world: one march slot of haulers flies to a node,
// gathers a load planned at dispatch at a rate fixed then, and brings it home as the slot's cargo.
// The slots, legs, recall and unloading are the fleet services'; this keeps what is left at each
// node, the running missions and when each load is taken. Loads and return legs are timed at the
// mission's own end, so a settle long after it catches up exactly. The local profile's only: every
// dispatch is refused while a server client is configured. Results are Turkish texts, none on
// success; a refused order changes nothing. Main thread only.
class WorldGathering final : public Economy::ISettleParticipant {
 public:
  // What a node refills to, and after how long, when its atlas entry says nothing.
  static constexpr int64_t DefaultRespawnSeconds = 1800;

  // The colony it gathers for. Every pointer and function must be given; none is owned.
  struct Colony {
    const Core::GameClock* Clock = nullptr;
    const Core::GameDatabase* Database = nullptr;
    FleetAllocationService* Slots = nullptr;
    FleetTravelService* Travel = nullptr;
    const Economy::ModifierService* Modifiers = nullptr;
    const Core::SignalCatalog* Catalog = nullptr;
    std::function<int32_t()> VipLevel;
    std::function<int32_t()> CommandCentreLevel;
    std::function<bool()> SaveBlocked;
    std::function<bool()> ClientConfigured;
  };

  // Builds the node table from the atlas's resources as placed on the world (none without an
  // atlas); a node of none of the four resources is left out, logged once. Adopts the saved
  // record, a new one without. Throws Engine::ArgumentNullError naming the first missing
  // collaborator.
  WorldGathering(Colony colony, const World::WorldAtlas* atlas, const World::WorldMap* world,
                 std::optional<Core::WorldGatherSave> saved);
  WorldGathering(const WorldGathering&) = delete;
  WorldGathering& operator=(const WorldGathering&) = delete;

  const Core::WorldGatherSave& State() const { return state; }
  // In atlas order.
  const std::vector<World::AtlasEntry>& Nodes() const { return nodes; }
  const World::AtlasEntry* Find(int32_t id) const;
  // Created on first look-up and refilled when due; null for an id that is no node.
  Core::WorldNodeState* NodeState(int32_t id);

  // What the haulers of a slot carry home, with the VIP and colony cargo bonuses; 0 for no slot.
  int32_t Capacity(int32_t slotIndex) const;
  int32_t Capacity(const Core::FleetSlotSaveData* preview) const;
  // The rate per hour of a resource at the Command Centre's level, now.
  double Rate(std::string_view resourceId) const;

  std::optional<std::string> CanSend(int32_t slotIndex, int32_t nodeId);
  std::optional<std::string> Send(int32_t slotIndex, int32_t nodeId);
  // The paid recall; a fleet recalled while gathering brings home what it has gathered so far.
  std::optional<std::string> Recall(int32_t slotIndex);

  void Settle();
  void SettleUpTo(int64_t timestamp) override;

 private:
  enum class Field { Metal, Ionex, Water, Crystal };
  struct Node {
    std::size_t entry;
    Field field;
  };

  const Node* NodeOf(int32_t id) const;
  void Load(Core::WorldGatherMission& mission, int32_t amount, int64_t at);
  // Advances the mission at the index; false when it was removed.
  void Advance(std::size_t index, int64_t timestamp);
  void SendHomeStrays(int64_t timestamp);

  Colony colony;
  Core::WorldGatherSave state;
  std::vector<World::AtlasEntry> nodes;
  std::unordered_map<int32_t, Node> byId;
};

}  // namespace QuarnHalvane::Fleets
