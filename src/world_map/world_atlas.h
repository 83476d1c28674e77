#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/world_geometry.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::World {

class WorldMap;

// One entry of the world atlas: a structure, creature nest, resource node, bit of scenery,
// settlement site or colony site, with its place in cells.
struct AtlasEntry {
  std::string Id;         // the entry's name in the atlas
  int32_t RuntimeId = 0;  // id of the built object or slot, and of a resource node
  std::string Kind;       // "npc", "facility", "fortress", "station", "temple", "resource", ...
  std::string Subtype;    // a facility's resource
  std::string Variant;    // an npc's composition, by name or number
  std::string ResourceId;
  double X = 0.0;
  double Y = 0.0;
  int32_t Region = 0;  // carried as authored
  std::optional<int32_t> Level;
  int32_t Amount = 0;
  std::optional<int32_t> RespawnSeconds;  // carried, not interpreted

  // (X, Y) truncated toward zero. A value that is not finite or beyond the 32-bit range gives
  // the smallest 32-bit integer, so such an entry lies off the map.
  Core::WorldCoordinate Coordinate() const;
};

// A malformed atlas: text that does not parse, a root that is not an object, or a member whose
// value does not fit its type. The message is the JSON reader's (with the member's path for a
// member that does not fit).
class WorldAtlasFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The authored layout of the current world (generation rules version 3), read from the asset
// "World/AtlasR06". It carries no seed: the seed given to Build only labels the map.
struct WorldAtlas {
  static constexpr int32_t Version = 3;
  static constexpr const char* AssetPath = "World/AtlasR06";

  std::vector<AtlasEntry> Objects;          // told apart by Kind
  std::vector<AtlasEntry> SettlementSites;  // each an Outpost
  std::vector<AtlasEntry> ColonySites;      // each a Colony

  // Reads the asset anew on every call; none when it does not exist. Throws
  // WorldAtlasFormatError when its JSON is malformed.
  static std::optional<WorldAtlas> Load();
  // Maps an atlas text; throws WorldAtlasFormatError as Load does.
  static WorldAtlas FromJsonText(std::string_view text);

  // The map of the atlas: the structures of Objects in order, then the settlement sites, then
  // the colony sites; the npc entries as creature slots. Ids are the atlas's RuntimeIds.
  // Entries off the map, bad levels and bad variants fail with the object rules' argument
  // errors (Engine::ArgumentError and its out-of-range kind).
  WorldMap Build(int32_t seed) const;

  // Copies of the resource nodes. With a world, a node whose cell is taken (on the world or by
  // an earlier node) moves to the nearest free cell of its own sector, at that cell's centre;
  // throws Engine::InvalidOperationError when its sector has none. Without one nothing moves.
  std::vector<AtlasEntry> ResourcesFor(const WorldMap* world) const;
};

const Engine::Json::RecordFields<AtlasEntry>& JsonFields(Engine::Json::Tag<AtlasEntry>);
const Engine::Json::RecordFields<WorldAtlas>& JsonFields(Engine::Json::Tag<WorldAtlas>);

}  // namespace QuarnHalvane::World
