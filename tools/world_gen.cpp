// Writes the authored world data of the game:
//   data/World/WorldMapDefinition.json  the version-2 map of DefinitionSeed, as generated
//   data/World/AtlasR06.json            the version-3 atlas, authored from the generated layout
//                                       of AtlasLayoutSeed plus resource nodes and scenery
// Run by hand after a change to the generator or to the authoring rules below:
//   quarn_world_gen [data-dir]          (default "data", relative to the working folder)

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/world_map_definition.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"
#include "world_map/world_map.h"
#include "world_map/world_map_definition_io.h"
#include "world_map/world_map_generator.h"
#include "world_map/world_map_plan.h"
#include "world_map/world_map_validator.h"
#include "world_map/world_placement.h"

namespace {

using namespace QuarnHalvane;
using namespace QuarnHalvane::World;
namespace Json = Engine::Json;

constexpr int32_t DefinitionSeed = 418207;
constexpr int32_t AtlasLayoutSeed = 730613;
// Resource nodes and scenery are drawn from their own generator so that the layout stays the
// generator's own.
constexpr int32_t AtlasExtrasSeed = AtlasLayoutSeed + 1;
constexpr int64_t ResourceRespawnSeconds = 7200;

// One array element per line, so that a regenerated file diffs by entry.
std::string WriteByRows(const Json::Value& root) {
  std::string out = "{";
  bool firstMember = true;
  for (const Json::Member& member : root.AsObject()) {
    if (!firstMember) out += ",";
    firstMember = false;
    out += "\n" + Json::WriteCompact(Json::Value(member.Name)) + ":";
    if (!member.Value.IsArray()) {
      out += Json::WriteCompact(member.Value);
      continue;
    }
    out += "[";
    const Json::Array& items = member.Value.AsArray();
    for (size_t i = 0; i < items.size(); ++i) {
      out += (i == 0 ? "\n" : ",\n") + Json::WriteCompact(items[i]);
    }
    out += "\n]";
  }
  return out + "\n}\n";
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "[WorldGen] could not write %s\n", path.string().c_str());
    return false;
  }
  std::printf("[WorldGen] wrote %s (%zu bytes)\n", path.string().c_str(), text.size());
  return true;
}

bool RequireValid(const WorldMap& map, const char* what) {
  const WorldMapValidationResult result = WorldMapValidator::Validate(map);
  if (result.IsValid()) return true;
  std::fprintf(stderr, "[WorldGen] %s: %s\n", what, result.Summary().c_str());
  return false;
}

// Creature levels of the layout run 1..10 by band; the atlas spreads them over the whole
// 1..30 range, keeping their order, so that every Command Centre level meets creatures of
// its own level somewhere: 1, 4, 7, 11, 14, 17, 20, 24, 27, 30.
int32_t AtlasCreatureLevel(int32_t layoutLevel) {
  return static_cast<int32_t>(std::lround((layoutLevel - 1) * 29.0 / 9.0)) + 1;
}

// Facilities, resource nodes and their shown level grow one step per band towards the centre.
int32_t BandLevel(WorldRegion region) { return static_cast<int32_t>(region); }

struct ResourcePlan {
  const char* ResourceId;
  int32_t AmountPerLevel;
  bool OuterBand;  // also found in the Outer band
};

// Energy crystal is the rare resource: only from the Middle band inwards, in small amounts.
constexpr ResourcePlan Resources[] = {
    {"Metal", 60000, true},
    {"Water", 60000, true},
    {"Ionex", 24000, true},
    {"EnergyCrystal", 6000, false},
};
constexpr const char* FacilitySubtypes[] = {"Metal", "Water", "Ionex", "EnergyCrystal"};

Json::Value AtlasEntryJson(const std::string& id, int32_t runtimeId, const std::string& kind,
                           const WorldCoordinate& cell) {
  Json::Object entry;
  entry.Set("Id", id);
  entry.Set("RuntimeId", runtimeId);
  entry.Set("Kind", kind);
  entry.Set("X", cell.X() + 0.5);
  entry.Set("Y", cell.Y() + 0.5);
  entry.Set("Region", static_cast<int32_t>(cell.Region()));
  return Json::Value(std::move(entry));
}

// The cells of resource nodes and scenery cannot fail to place on a generated layout, which
// leaves most of every sector free; a failure means the layout rules changed.
WorldCoordinate Placed(const WorldCoordinate& cell) {
  if (!cell.IsValid()) throw Engine::InvalidOperationError("No free cell for an atlas entry.");
  return cell;
}

std::string EntryId(const std::string& kind, int32_t runtimeId) { return kind + "-" + std::to_string(runtimeId); }

Json::Value BuildAtlas(const WorldMap& layout) {
  Json::Array objects;
  Json::Array settlementSites;
  Json::Array colonySites;
  int32_t facilityNumber = 0;
  for (const auto& object : layout.Objects()) {
    const int32_t id = object->ObjectId();
    const WorldCoordinate& cell = object->Coordinate();
    switch (object->Kind()) {
      case MapObjectKind::Outpost:
        settlementSites.push_back(AtlasEntryJson(EntryId("settlement", id), id, "settlement", cell));
        break;
      case MapObjectKind::Colony:
        colonySites.push_back(AtlasEntryJson(EntryId("colony", id), id, "colony", cell));
        break;
      case MapObjectKind::Facility: {
        Json::Value entry = AtlasEntryJson(EntryId("facility", id), id, "facility", cell);
        entry.AsObject().Set("Subtype", FacilitySubtypes[facilityNumber++ % 4]);
        entry.AsObject().Set("Level", BandLevel(cell.Region()));
        objects.push_back(std::move(entry));
        break;
      }
      case MapObjectKind::Station:
        objects.push_back(AtlasEntryJson(EntryId("station", id), id, "station", cell));
        break;
      case MapObjectKind::Fortress:
        objects.push_back(AtlasEntryJson(EntryId("fortress", id), id, "fortress", cell));
        break;
      case MapObjectKind::Temple:
        objects.push_back(AtlasEntryJson(EntryId("temple", id), id, "temple", cell));
        break;
      default:
        break;
    }
  }
  for (const auto& slot : layout.CreatureSlots()) {
    Json::Value entry = AtlasEntryJson(EntryId("npc", slot->ObjectId()), slot->ObjectId(), "npc", slot->Coordinate());
    entry.AsObject().Set("Variant", Core::ToString(slot->Variant()));
    entry.AsObject().Set("Level", AtlasCreatureLevel(slot->Level()));
    objects.push_back(std::move(entry));
  }

  // Resource nodes and scenery go on cells nothing else holds, each node inside its sector.
  WorldPlacement extras(AtlasExtrasSeed, WorldMapPlan::MinimumColonySpacing);
  for (const auto& object : layout.Objects()) extras.MarkOccupied(object->Coordinate());
  for (const auto& slot : layout.CreatureSlots()) extras.MarkOccupied(slot->Coordinate());
  int32_t nextId = layout.NextObjectId();
  for (int32_t index = 0; index < Core::WorldGeometry::SectorCount; ++index) {
    const WorldSector sector = WorldSector::At(index % 8, index / 8);
    for (const ResourcePlan& resource : Resources) {
      if (sector.Region() == WorldRegion::Outer && !resource.OuterBand) continue;
      const WorldCoordinate cell = Placed(extras.SectorSearch(sector));
      extras.MarkOccupied(cell);
      const int32_t level = BandLevel(sector.Region());
      Json::Value entry =
          AtlasEntryJson("resource-" + std::to_string(index) + "-" + resource.ResourceId, nextId++, "resource", cell);
      Json::Object& fields = entry.AsObject();
      fields.Set("ResourceId", resource.ResourceId);
      fields.Set("Level", level);
      fields.Set("Amount", resource.AmountPerLevel * level);
      fields.Set("RespawnSeconds", ResourceRespawnSeconds);
      objects.push_back(std::move(entry));
    }
  }
  // A lake in each corner sector and four guns guarding the centre structure.
  for (const WorldSector& sector :
       {WorldSector::At(0, 0), WorldSector::At(7, 0), WorldSector::At(0, 7), WorldSector::At(7, 7)}) {
    const WorldCoordinate cell = Placed(extras.SectorSearch(sector));
    extras.MarkOccupied(cell);
    objects.push_back(AtlasEntryJson(EntryId("water", nextId), nextId, "water", cell));
    ++nextId;
  }
  for (const WorldCoordinate& near : {WorldCoordinate::At(496, 496), WorldCoordinate::At(503, 496),
                                      WorldCoordinate::At(496, 503), WorldCoordinate::At(503, 503)}) {
    WorldCoordinate cell = near;
    while (extras.IsOccupied(cell)) cell = WorldCoordinate::At(cell.X(), cell.Y() + 1);
    Placed(cell);
    extras.MarkOccupied(cell);
    objects.push_back(AtlasEntryJson(EntryId("gun", nextId), nextId, "gun", cell));
    ++nextId;
  }

  Json::Object atlas;
  atlas.Set("Objects", Json::Value(std::move(objects)));
  atlas.Set("SettlementSites", Json::Value(std::move(settlementSites)));
  atlas.Set("ColonySites", Json::Value(std::move(colonySites)));
  return Json::Value(std::move(atlas));
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dataDir = argc > 1 ? argv[1] : "data";
  try {
    const WorldMap definitionMap = WorldMapGenerator::Generate(DefinitionSeed);
    if (!RequireValid(definitionMap, "version-2 map")) return 1;
    Core::WorldMapDefinition definition;
    Write(definition, &definitionMap);
    const Json::Value definitionJson = Json::ToJson(definition, Json::Profile::Save);
    if (!WriteFile(dataDir / "World" / "WorldMapDefinition.json", WriteByRows(definitionJson))) return 1;

    const WorldMap layout = WorldMapGenerator::Generate(AtlasLayoutSeed);
    if (!RequireValid(layout, "atlas layout")) return 1;
    if (!WriteFile(dataDir / "World" / "AtlasR06.json", WriteByRows(BuildAtlas(layout)))) return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "[WorldGen] %s\n", error.what());
    return 1;
  }
  return 0;
}
