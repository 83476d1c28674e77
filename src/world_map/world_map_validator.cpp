/*
 * Compares a finished world map with the tables of WorldMapPlan and describes each mismatch in a
 * sentence. Validate passes one list of problems through a fixed series of checks, which only read
 * the map and append to that list. No check stops the ones after it, so a single run reports
 * faults of every kind, and one misplaced object may appear under several checks. The order of the
 * calls is the order of the messages in the summary.
 */
#include "world_map/world_map_validator.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/text/number_format.h"
#include "world_map/creature_rules.h"
#include "world_map/world_map.h"
#include "world_map/world_map_plan.h"
#include "world_map/world_placement.h"

namespace QuarnHalvane::World {

using Core::WorldGeometry;

// Puts each problem on its own line, indented by two spaces. The header ends with a line break and
// the first indent, and the separator in the loop supplies both for later entries, so no stray
// line is left at the end.
std::string WorldMapValidationResult::Summary() const {
  if (IsValid()) return "World map is valid.";
  std::string text = fmt::format("World map has {} problem(s):{}  ", problems.size(), "\n");
  for (size_t i = 0; i < problems.size(); ++i) {
    if (i > 0) text += "\n  ";
    text += problems[i];
  }
  return text;
}

namespace {

using Problems = std::vector<std::string>;

std::string KindName(MapObjectKind kind) { return Core::ToString(kind); }

// Zero and negative versions count as not recorded.
void CheckProvenance(const WorldMap& map, Problems& problems) {
  if (map.AlgorithmVersion() <= 0) {
    problems.push_back(
        fmt::format("Algorithm version is {}; a generated map must record one.", map.AlgorithmVersion()));
  }
}

// The plan relies on bands following sector edges; this holds for the fixed geometry and
// guards against a change to it.
void CheckGeometry(Problems& problems) {
  // The rings of an 8 by 8 grid from the edge inwards: 64 - 36 = 28, 36 - 16 = 20, 16 - 4 = 12 and
  // 4. The order must match RegionAt, where 0 is the outer band and 3 the core.
  constexpr size_t expected[WorldMapPlan::BandCount] = {28, 20, 12, 4};
  for (int32_t band = 0; band < WorldMapPlan::BandCount; ++band) {
    const WorldRegion region = WorldMapPlan::RegionAt(band);
    const size_t count = WorldMapPlan::SectorsIn(region).size();
    if (count != expected[band]) {
      problems.push_back(
          fmt::format("{} holds {} sectors, expected {}. "
                      "The sector grid and the bands no longer line up.",
                      RegionName(region), count, expected[band]));
    }
  }
  // Offset of the last cell inside a sector. With a side of 125 it is 124; adding the full side
  // would land in the next sector, or off the map for the last one.
  const int32_t last = WorldGeometry::SectorSize - 1;
  for (int32_t row = 0; row < WorldGeometry::SectorsPerSide; ++row) {
    for (int32_t column = 0; column < WorldGeometry::SectorsPerSide; ++column) {
      const WorldSector sector = WorldSector::At(column, row);
      const int32_t x = column * WorldGeometry::SectorSize;
      const int32_t y = row * WorldGeometry::SectorSize;
      const WorldRegion region = sector.Region();
      const WorldCoordinate corners[] = {WorldCoordinate::At(x, y), WorldCoordinate::At(x + last, y),
                                         WorldCoordinate::At(x, y + last), WorldCoordinate::At(x + last, y + last)};
      for (const WorldCoordinate& corner : corners) {
        if (corner.Region() != region) {
          problems.push_back(fmt::format("Sector {} spans more than one band.", sector.ToString()));
          // One differing corner is enough, so a sector is reported once at most.
          break;
        }
      }
    }
  }
}

// Objects and slots share one run of ids. When no id repeats and none is negative, they run
// without a gap from 0 exactly when their number equals the largest id plus one. Ids 0, 1, 3 are
// three things with a largest id of 3, and 3 is not 4, so a gap is reported. An empty map passes,
// as 0 equals -1 + 1.
void CheckIdentity(const WorldMap& map, Problems& problems) {
  std::unordered_set<int32_t> seen;
  bool repeated = false;
  // Held in 64 bits so that adding one to the largest 32-bit id below cannot overflow.
  int64_t largest = -1;
  const auto note = [&](int32_t id) {
    if (!seen.insert(id).second) {
      repeated = true;
      problems.push_back(fmt::format("Object id {} is used more than once.", id));
    }
    if (id > largest) largest = id;
  };
  for (const auto& object : map.Objects()) note(object->ObjectId());
  for (const auto& slot : map.CreatureSlots()) note(slot->ObjectId());
  const int64_t things = static_cast<int64_t>(map.Objects().size() + map.CreatureSlots().size());
  // A repeated id upsets the count by itself: 0, 1, 1 are three things with a largest id of 1. The
  // gap test is skipped then, since its message would mislead.
  if (!repeated && things != largest + 1) {
    problems.push_back(
        fmt::format("Ids run to {} across {} things; they must be contiguous from 0. "
                    "A gap means a save can point at nothing.",
                    largest, things));
  }
}

void CheckOccupancy(const WorldMap& map, Problems& problems) {
  std::unordered_map<int32_t, std::string> firstOnCell;  // packed cell → text of its first occupant
  const auto check = [&](const std::string& text, const WorldCoordinate& cell) {
    // Leaves before the cell is packed, so objects without a real square are not reported as
    // sharing one.
    if (!cell.IsValid()) {
      problems.push_back(text + " has no valid square.");
      return;
    }
    // The first occupant stays recorded when a later one arrives. With three things on a cell, the
    // second and the third are both reported against the first.
    const auto [it, inserted] = firstOnCell.try_emplace(cell.PackedIndex(), text);
    if (!inserted) problems.push_back(fmt::format("{} shares {} with {}.", text, cell.ToString(), it->second));
    if (cell.Region() == WorldRegion::Invalid) problems.push_back(text + " stands outside every band.");
  };
  for (const auto& object : map.Objects()) check(object->ToString(), object->Coordinate());
  for (const auto& slot : map.CreatureSlots()) check(slot->ToString(), slot->Coordinate());
}

std::string PlanCount(int32_t count, MapObjectKind kind, int32_t expected) {
  return fmt::format("Map holds {} {}(s), plan asks for {}.", count, KindName(kind), expected);
}

void CheckScatteredCounts(const WorldMap& map, Problems& problems) {
  const int32_t outposts = map.CountOf(MapObjectKind::Outpost);
  // Outposts are counted here for the whole map only; CheckSettlementLattice settles where they
  // stand.
  if (outposts != WorldMapPlan::TotalOutposts()) {
    problems.push_back(PlanCount(outposts, MapObjectKind::Outpost, WorldMapPlan::TotalOutposts()));
  }
  const int32_t facilities = map.CountOf(MapObjectKind::Facility);
  if (facilities != WorldMapPlan::TotalFacilities()) {
    problems.push_back(PlanCount(facilities, MapObjectKind::Facility, WorldMapPlan::TotalFacilities()));
  }
  // The total can be right while the bands are wrong, for instance when one band has a facility
  // too many and another one too few.
  for (int32_t band = 0; band < WorldMapPlan::BandCount; ++band) {
    const WorldRegion region = WorldMapPlan::RegionAt(band);
    const int32_t count = map.CountOf(MapObjectKind::Facility, region);
    if (count != WorldMapPlan::FacilitiesPerRegion[band]) {
      problems.push_back(fmt::format("{} holds {} {}(s), plan asks for {}.", RegionName(region), count,
                                     KindName(MapObjectKind::Facility), WorldMapPlan::FacilitiesPerRegion[band]));
    }
  }
  // The MapObject constructor refuses this kind as well; here the rule is checked on the finished
  // map.
  if (map.CountOf(MapObjectKind::CentreStructure) > 0) {
    problems.push_back("The centre structure appears as a placed object; it is a point, not a cell.");
  }
}

// Works in two steps: it compares the outposts of each sector with the planned lattice, then
// checks that the lattice itself is symmetric. The second step does not depend on the map.
void CheckSettlementLattice(const WorldMap& map, Problems& problems) {
  std::map<int32_t, std::set<int32_t>> sitesBySector;  // sector index → packed cells
  for (const auto& object : map.Objects()) {
    if (object->Kind() != MapObjectKind::Outpost) continue;
    const WorldCoordinate& cell = object->Coordinate();
    // A set keeps a shared cell once, so 30 outposts with two on the same cell count as 29 sites
    // and also fail the size test below.
    if (!sitesBySector[object->Sector().Index()].insert(cell.PackedIndex()).second) {
      problems.push_back(fmt::format("Two settlement sites share {}.", cell.ToString()));
    }
  }
  for (int32_t row = 0; row < WorldGeometry::SectorsPerSide; ++row) {
    for (int32_t column = 0; column < WorldGeometry::SectorsPerSide; ++column) {
      const WorldSector sector = WorldSector::At(column, row);
      const auto it = sitesBySector.find(sector.Index());
      const std::set<int32_t> none;
      // Refers to either set without copying it. The empty one is declared beforehand because it
      // has to live as long as this reference.
      const std::set<int32_t>& sites = it == sitesBySector.end() ? none : it->second;
      if (static_cast<int32_t>(sites.size()) != WorldMapPlan::OutpostsPerSector) {
        problems.push_back(fmt::format("Sector ({},{}) holds {} settlement sites, expected {}.", column, row,
                                       sites.size(), WorldMapPlan::OutpostsPerSector));
        // With the wrong number of sites, naming each missing one could add up to 30 more lines
        // for the same sector.
        continue;
      }
      // Looking for missing sites is enough to find stray ones too. The sector has exactly as many
      // distinct cells as the lattice has sites, so an outpost off the lattice leaves some lattice
      // site empty.
      for (const WorldCoordinate& site : WorldMapPlan::OutpostSitesIn(sector)) {
        if (!sites.contains(site.PackedIndex())) {
          problems.push_back(fmt::format("Sector ({},{}) has no settlement site at {}, which the lattice puts there.",
                                         column, row, site.ToString()));
        }
      }
    }
  }
  // Sector (0,0) starts at the map's origin, so its world coordinates are also the offsets within
  // a sector.
  const std::vector<WorldCoordinate> lattice = WorldMapPlan::OutpostSitesIn(WorldSector::At(0, 0));
  std::set<int32_t> cells;
  for (const WorldCoordinate& site : lattice) cells.insert(site.PackedIndex());
  const int32_t last = WorldGeometry::SectorSize - 1;
  for (const WorldCoordinate& site : lattice) {
    // Mirrors left to right, top to bottom, and both. With a last offset of 124, the site (10, 12)
    // needs (114, 12), (10, 112) and (114, 112).
    const WorldCoordinate mirrors[] = {WorldCoordinate::At(last - site.X(), site.Y()),
                                       WorldCoordinate::At(site.X(), last - site.Y()),
                                       WorldCoordinate::At(last - site.X(), last - site.Y())};
    for (const WorldCoordinate& mirror : mirrors) {
      if (!cells.contains(mirror.PackedIndex())) {
        problems.push_back(
            fmt::format("The settlement lattice is not symmetric: ({},{}) has no mirror.", site.X(), site.Y()));
        break;
      }
    }
  }
}

void CheckColonies(const WorldMap& map, Problems& problems) {
  const int32_t colonies = map.CountOf(MapObjectKind::Colony);
  if (colonies != WorldMapPlan::ColonyCount) {
    problems.push_back(PlanCount(colonies, MapObjectKind::Colony, WorldMapPlan::ColonyCount));
  }
  for (const auto& object : map.Objects()) {
    if (object->Kind() == MapObjectKind::Colony && object->Region() != WorldRegion::Outer) {
      problems.push_back(object->ToString() + " is a colony outside Bölge 1.");
    }
  }
  // Each colony is compared with those already added and then added itself. It never meets itself,
  // and a close pair is reported once, from the later colony. One that is too close to several
  // earlier ones names just the one the lookup returns.
  ColonyBuckets buckets(WorldMapPlan::MinimumColonySpacing);
  for (const auto& object : map.Objects()) {
    if (object->Kind() != MapObjectKind::Colony) continue;
    const WorldCoordinate& cell = object->Coordinate();
    const WorldCoordinate earlier = buckets.FirstTooClose(cell);
    if (earlier.IsValid()) {
      const double dx = earlier.X() - cell.X();
      const double dy = earlier.Y() - cell.Y();
      // The distance is worked out for the message alone; FirstTooClose has already decided.
      // Offsets of 7 and 3 give the root of 58, shown as 7.62. The invariant culture keeps the
      // text the same under every locale.
      problems.push_back(
          fmt::format("Colonies at {} and {} are {} apart; the rule is {}.", earlier.ToString(), cell.ToString(),
                      Engine::FormatNumber(std::sqrt(dx * dx + dy * dy), "0.##", Engine::Culture::Invariant),
                      WorldMapPlan::MinimumColonySpacing));
    }
    buckets.Add(cell);
  }
}

// Requires exactly one object of the kind in each listed sector and none elsewhere. A station
// moved out of its sector to an unlisted one gives two problems: the stray object, and the sector
// left with 0.
void CheckOnePerSector(const WorldMap& map, MapObjectKind kind, const std::vector<WorldSector>& sectors,
                       Problems& problems) {
  std::map<int32_t, int32_t> counts;  // listed sector index → objects of the kind in it
  // Entering every listed sector with 0 does two jobs: sectors that stay empty are still reported,
  // and a sector missing from the map is known to be off the list.
  for (const WorldSector& sector : sectors) counts.emplace(sector.Index(), 0);
  for (const auto& object : map.Objects()) {
    if (object->Kind() != kind) continue;
    const WorldSector sector = object->Sector();
    const auto it = counts.find(sector.Index());
    if (it == counts.end()) {
      problems.push_back(fmt::format("{} sits in {}, which is not one of the {} sectors.", object->ToString(),
                                     sector.ToString(), KindName(kind)));
    } else {
      ++it->second;
    }
  }
  for (const WorldSector& sector : sectors) {
    const int32_t count = counts[sector.Index()];
    if (count != 1) {
      problems.push_back(
          fmt::format("{} holds {} {}(s); it must hold exactly one.", sector.ToString(), count, KindName(kind)));
    }
  }
}

// Checks the total, then each pair of band and level, then the values carried by each slot. A
// right total does not settle the pairs, because a slot of the wrong level leaves it unchanged.
void CheckCreatureSlots(const WorldMap& map, Problems& problems) {
  const int32_t total = static_cast<int32_t>(map.CreatureSlots().size());
  if (total != WorldMapPlan::TotalCreatureSlots()) {
    problems.push_back(
        fmt::format("Map holds {} creature slots, plan asks for {}.", total, WorldMapPlan::TotalCreatureSlots()));
  }
  for (int32_t band = 0; band < WorldMapPlan::BandCount; ++band) {
    const WorldRegion region = WorldMapPlan::RegionAt(band);
    for (int32_t level = 1; level <= WorldMapPlan::SlotLevels; ++level) {
      const int32_t count = map.CountSlots(region, level);
      // Levels start at 1 and the table columns at 0, hence the minus one.
      const int32_t expected = WorldMapPlan::CreatureSlotsByRegionAndLevel[band][level - 1];
      if (count != expected) {
        problems.push_back(
            fmt::format("{} holds {} level {} slots, plan asks for {}.", RegionName(region), count, level, expected));
      }
    }
  }
  for (const auto& slot : map.CreatureSlots()) {
    if (slot->Variant() == CreatureVariant::None) problems.push_back(slot->ToString() + " has no composition.");
    // Tier and tonnage are worked out again only for levels the scaling accepts; for others there
    // is no expected value to compare.
    if (!CreatureScaling::IsValidLevel(slot->Level())) continue;
    const int32_t tier = CreatureScaling::TierFor(slot->Level());
    // The slot keeps its own tier and tonnage, so both are held against the scaling rules. A level
    // 5 slot, for example, must carry tier 2 and tonnage 1239.
    if (slot->Tier() != tier) {
      problems.push_back(fmt::format("{} carries T{}, expected T{}.", slot->ToString(), slot->Tier(), tier));
    }
    const int32_t tonnage = CreatureScaling::TonnageFor(slot->Level());
    if (slot->Tonnage() != tonnage) {
      problems.push_back(
          fmt::format("{} carries {} tonnage, expected {}.", slot->ToString(), slot->Tonnage(), tonnage));
    }
  }
}

}  // namespace

WorldMapValidationResult WorldMapValidator::Validate(const WorldMap* map) {
  Problems problems;
  // A missing map is an ordinary invalid result, not an exception. It returns at once because the
  // checks below take the map by reference.
  if (map == nullptr) {
    problems.push_back("No map at all.");
    return WorldMapValidationResult(std::move(problems));
  }
  CheckProvenance(*map, problems);
  CheckGeometry(problems);
  CheckIdentity(*map, problems);
  CheckOccupancy(*map, problems);
  CheckScatteredCounts(*map, problems);
  CheckSettlementLattice(*map, problems);
  CheckColonies(*map, problems);
  // The three lists hold 12 station sectors, 12 inner sectors and 4 core sectors, so a valid map
  // has 12 stations, 12 fortresses and 4 temples.
  CheckOnePerSector(*map, MapObjectKind::Station, WorldMapPlan::StationSectors(), problems);
  CheckOnePerSector(*map, MapObjectKind::Fortress, WorldMapPlan::SectorsIn(WorldRegion::Inner), problems);
  CheckOnePerSector(*map, MapObjectKind::Temple, WorldMapPlan::SectorsIn(WorldRegion::Core), problems);
  CheckCreatureSlots(*map, problems);
  return WorldMapValidationResult(std::move(problems));
}

}  // namespace QuarnHalvane::World
