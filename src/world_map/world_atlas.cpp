/*
 * Turns the authored atlas text into world data. Load fetches the asset and hands its text to
 * FromJsonText, which maps it through the field tables at the end and refuses it if the reader
 * reports any issue. Build then makes a WorldMap from the structures, sites and npc entries, while
 * resource nodes stay out of the map and come from ResourcesFor as copies. Given a map,
 * ResourcesFor moves nodes away from what stands on it, so that map has to be built first. Both
 * take cells from AtlasEntry::Coordinate, so they agree on which cell a fractional position means.
 */
#include "world_map/world_atlas.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "engine/core/argument_error.h"
#include "engine/io/assets.h"
#include "engine/json/json_record.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::World {

namespace {

// Truncation toward zero; what cannot be an int32 (NaN, infinities, huge values) becomes
// INT32_MIN, which lies off the map like the value it stands for.
int32_t TruncatedCell(double value) {
  // NaN compares false with both bounds below, so without this test it would reach the cast, which
  // is undefined for it.
  if (!std::isfinite(value)) return std::numeric_limits<int32_t>::min();
  const double whole = std::trunc(value);
  // The bounds are tested after truncation, so 2147483647.9 still fits. A cast of anything beyond
  // them would be undefined.
  if (whole < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
      whole > static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(whole);
}

// Case counts, so "raider" fails here. "None" and "0" do parse and are refused later, when the
// slot is constructed.
CreatureVariant ParseVariant(const std::string& text) {
  if (const auto variant = Core::ParseCreatureVariant(text)) return *variant;
  throw Engine::ArgumentError("variant", "'" + text + "' is not a creature variant.");
}

// An exact, case-sensitive match: "Facility" gives none, and Build then skips the entry without an
// error.
std::optional<MapObjectKind> StructureKind(const std::string& kind) {
  if (kind == "facility") return MapObjectKind::Facility;
  if (kind == "fortress") return MapObjectKind::Fortress;
  if (kind == "station") return MapObjectKind::Station;
  if (kind == "temple") return MapObjectKind::Temple;
  return std::nullopt;
}

// Rings search at most this far: a sector is 125 cells wide, so ring 124 reaches its far edge.
constexpr int32_t MaxResourceRing = Core::WorldGeometry::SectorSize - 1;

// The nearest cell around (x0, y0) inside the same sector that neither the world nor an
// earlier node holds; ring by ring, rows from the top, cells from the left.
std::optional<Core::WorldCoordinate> FreeResourceCell(int32_t x0, int32_t y0, const WorldMap& world,
                                                      const std::unordered_set<int32_t>& used) {
  // In 64 bits: an entry far off the map must not overflow x0 + dx.
  const int64_t sectorX = int64_t{x0} / Core::WorldGeometry::SectorSize;
  const int64_t sectorY = int64_t{y0} / Core::WorldGeometry::SectorSize;
  // Ring 0 is left out because the caller has already found the centre cell taken.
  for (int32_t ring = 1; ring <= MaxResourceRing; ++ring) {
    for (int32_t dy = -ring; dy <= ring; ++dy) {
      const bool edgeRow = std::abs(dy) == ring;
      // A middle row touches the ring only at its two ends, so dx jumps straight across: in ring
      // 2, row dy = 0 visits dx = -2 and 2. The top and bottom rows are walked cell by cell.
      for (int32_t dx = -ring; dx <= ring; dx += edgeRow ? 1 : 2 * ring) {
        const int64_t x = int64_t{x0} + dx;
        const int64_t y = int64_t{y0} + dy;
        // The bounds are tested before the sector because division truncates toward zero: x = -1
        // would give sector 0 and pass for a cell of the first sector.
        if (x < 0 || y < 0 || x >= Core::WorldGeometry::Size || y >= Core::WorldGeometry::Size) continue;
        if (x / Core::WorldGeometry::SectorSize != sectorX || y / Core::WorldGeometry::SectorSize != sectorY) continue;
        const auto candidate = Core::WorldCoordinate::At(static_cast<int32_t>(x), static_cast<int32_t>(y));
        // The world does not know the nodes placed so far; their cells are only in used.
        if (world.IsOccupied(candidate) || used.contains(candidate.PackedIndex())) continue;
        return candidate;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

Core::WorldCoordinate AtlasEntry::Coordinate() const {
  return Core::WorldCoordinate::At(TruncatedCell(X), TruncatedCell(Y));
}

std::optional<WorldAtlas> WorldAtlas::Load() {
  const Engine::AssetResult asset = Engine::Assets::LoadText(AssetPath);
  // A failed read gives none instead of an exception; only text that was read can raise a format
  // error.
  if (!asset.ok) return std::nullopt;
  return FromJsonText(asset.text);
}

WorldAtlas WorldAtlas::FromJsonText(std::string_view text) {
  WorldAtlas atlas;
  const Engine::Json::RecordReadResult read = Engine::Json::FromJsonText(text, atlas);
  if (!read.ok) throw WorldAtlasFormatError(read.error);
  // A member that does not fit would keep its default (an id of 0, a position of 0) and
  // quietly put a wrong object on the map; the atlas is refused instead.
  if (!read.Issues.empty()) {
    // Only the first issue is reported, in a form such as "Objects[0].RuntimeId: expected an
    // integer, found a string".
    const Engine::Json::ReadIssue& issue = read.Issues.front();
    throw WorldAtlasFormatError(issue.Path.empty() ? issue.Message : issue.Path + ": " + issue.Message);
  }
  return atlas;
}

WorldMap WorldAtlas::Build(int32_t seed) const {
  std::vector<MapObject> objects;
  std::vector<CreatureSlot> slots;
  // An upper bound, since npc entries and skipped kinds are counted as well.
  objects.reserve(Objects.size() + SettlementSites.size() + ColonySites.size());
  for (const AtlasEntry& entry : Objects) {
    if (entry.Kind == "npc") {
      // An absent or null level counts as 1; a level that is present goes on unchanged, so 0 or 31
      // fails in the slot's own check.
      slots.emplace_back(entry.RuntimeId, entry.Coordinate(), entry.Level.value_or(1), ParseVariant(entry.Variant));
    } else if (const auto kind = StructureKind(entry.Kind)) {
      objects.emplace_back(entry.RuntimeId, *kind, entry.Coordinate());
    }
  }
  // The Kind written on a site is not read; the list it stands in decides what is built.
  for (const AtlasEntry& entry : SettlementSites)
    objects.emplace_back(entry.RuntimeId, MapObjectKind::Outpost, entry.Coordinate());
  for (const AtlasEntry& entry : ColonySites)
    objects.emplace_back(entry.RuntimeId, MapObjectKind::Colony, entry.Coordinate());
  return WorldMap(seed, Version, std::move(objects), std::move(slots));
}

std::vector<AtlasEntry> WorldAtlas::ResourcesFor(const WorldMap* world) const {
  std::vector<AtlasEntry> nodes;
  std::unordered_set<int32_t> used;
  // Authored order settles who keeps a shared cell: the first node stays and later ones move.
  for (const AtlasEntry& entry : Objects) {
    if (entry.Kind != "resource") continue;
    AtlasEntry node = entry;
    const Core::WorldCoordinate cell = node.Coordinate();
    // Without a world the test stops at the null check, so the search below can dereference it. An
    // off-map cell never counts as occupied, so the first node there is kept as authored.
    if (world != nullptr && (world->IsOccupied(cell) || used.contains(cell.PackedIndex()))) {
      const auto free = FreeResourceCell(TruncatedCell(node.X), TruncatedCell(node.Y), *world, used);
      if (!free) throw Engine::InvalidOperationError("No free resource cell in sector: " + node.Id);
      // The half puts the node at the cell's centre and truncates back to the same cell: 39
      // becomes 39.5, which Coordinate reads as 39.
      node.X = free->X() + 0.5;
      node.Y = free->Y() + 0.5;
    }
    // Computed again because the node may have moved; the next node must see the new cell as
    // taken.
    used.insert(node.Coordinate().PackedIndex());
    nodes.push_back(std::move(node));
  }
  return nodes;
}

const Engine::Json::RecordFields<AtlasEntry>& JsonFields(Engine::Json::Tag<AtlasEntry>) {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const auto fields = Engine::Json::RecordFields<AtlasEntry>()
                                 .Field("Id", &AtlasEntry::Id)
                                 .Field("RuntimeId", &AtlasEntry::RuntimeId)
                                 .Field("Kind", &AtlasEntry::Kind)
                                 .Field("Subtype", &AtlasEntry::Subtype)
                                 .Field("Variant", &AtlasEntry::Variant)
                                 .Field("ResourceId", &AtlasEntry::ResourceId)
                                 .Field("X", &AtlasEntry::X)
                                 .Field("Y", &AtlasEntry::Y)
                                 .Field("Region", &AtlasEntry::Region)
                                 .Field("Level", &AtlasEntry::Level)
                                 .Field("Amount", &AtlasEntry::Amount)
                                 .Field("RespawnSeconds", &AtlasEntry::RespawnSeconds);
  return fields;
}

const Engine::Json::RecordFields<WorldAtlas>& JsonFields(Engine::Json::Tag<WorldAtlas>) {
  static const auto fields = Engine::Json::RecordFields<WorldAtlas>()
                                 .Field("Objects", &WorldAtlas::Objects)
                                 .Field("SettlementSites", &WorldAtlas::SettlementSites)
                                 .Field("ColonySites", &WorldAtlas::ColonySites);
  return fields;
}

}  // namespace QuarnHalvane::World
