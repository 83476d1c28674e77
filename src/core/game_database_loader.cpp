/*
 * Turns a folder of JSON files into a filled GameDatabase. The root file holds the resources and
 * names the other files by id; a failure in it or in a building or unit file ends the load with an
 * error and no database. Records are read in pairs, one with the plain values and one with the ids
 * of other definitions, and the ids become pointers only once the definitions they name have been
 * added. Captains, catalogues, themes, scenery and the world map follow last, and there a bad file
 * or entry costs only itself and a warning. A Loading object serves for a single Run, which moves
 * the database out to the caller.
 */
#include "core/game_database_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/blank_text.h"
#include "core/data_file_records.h"
#include "core/data_pictures.h"
#include "core/research_catalogue_file.h"
#include "engine/io/assets.h"
#include "engine/io/file_system.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"

namespace QuarnHalvane::Core {

namespace {

namespace Json = Engine::Json;
using namespace DataFiles;

// Where in a file a warning points ("levels[2].upgradeCost[0]"): a text, or a callable that
// spells it, so that the places of the many references that resolve are never written out.
template <typename Where>
std::string Spell(const Where& where) {
  // Callables may nest: a place built on another place spells the outer one first, so the whole
  // path is put together only when a message needs it.
  if constexpr (std::is_invocable_v<const Where&>) {
    return where();
  } else {
    return std::string(where);
  }
}

// Which amount lists of a level record are filled from which reference list.
struct LevelAmountList {
  std::vector<AmountRecord> LevelAmounts::*authored;
  std::vector<ResourceAmount> BuildingLevelData::*resolved;
  const char* name;
};

// ResolveReferences walks this table for each building level, so an amount list without a row here
// is never resolved. The name serves only to spell the place in an error message.
constexpr LevelAmountList LevelAmountLists[] = {
    {&LevelAmounts::upgradeCost, &BuildingLevelData::upgradeCost, "upgradeCost"},
    {&LevelAmounts::productionPerHour, &BuildingLevelData::productionPerHour, "productionPerHour"},
    {&LevelAmounts::consumptionPerHour, &BuildingLevelData::consumptionPerHour, "consumptionPerHour"},
    {&LevelAmounts::storageBonus, &BuildingLevelData::storageBonus, "storageBonus"},
    {&LevelAmounts::energyFuelPerHour, &BuildingLevelData::energyFuelPerHour, "energyFuelPerHour"},
    {&LevelAmounts::overdriveActivationCost, &BuildingLevelData::overdriveActivationCost, "overdriveActivationCost"},
};

struct SubUnitAmountList {
  std::vector<AmountRecord> SubUnitLevelAmounts::*authored;
  std::vector<ResourceAmount> SubUnitLevelData::*resolved;
  const char* name;
};

constexpr SubUnitAmountList SubUnitAmountLists[] = {
    {&SubUnitLevelAmounts::upgradeCost, &SubUnitLevelData::upgradeCost, "upgradeCost"},
    {&SubUnitLevelAmounts::productionPerHour, &SubUnitLevelData::productionPerHour, "productionPerHour"},
};

// Carries a building from the reading pass to the resolving pass. The definition belongs to the
// database; the references hold the ids as authored until the buildings and resources they name
// can be looked up.
struct LoadedBuilding {
  std::string file;
  BuildingDefinition* definition;
  BuildingReferences references;
};

struct LoadedUnit {
  std::string file;
  UnitDefinition* definition;
  UnitReferences references;
};

// One load: reads the files and reports the first failure.
class Loading {
 public:
  explicit Loading(std::filesystem::path folder) : folder(std::move(folder)) {}

  GameDatabaseLoadResult Run();

 private:
  // Reads one file into each of the records; false (with the failure noted) when the file is
  // missing, is not JSON or does not fit a record.
  template <typename... Records>
  bool ReadFile(const std::string& file, Records&... records);
  // Notes why the load stops, without logging it; Run writes the one message.
  bool Fail(const std::string& file, std::string reason);

  template <typename Where>
  const ResourceDefinition* ResolveResource(const std::string& file, const Where& where, const std::string& id) const;
  template <typename Where>
  const BuildingDefinition* ResolveBuilding(const std::string& file, const Where& where, const std::string& id) const;
  template <typename T, typename Where>
  static const T* ReportUnknown(const T* found, std::string_view kind, const std::string& file, const Where& where,
                                const std::string& id);
  template <typename Where>
  std::vector<ResourceAmount> ResolveAmounts(const std::string& file, const Where& where,
                                             const std::vector<AmountRecord>& authored) const;
  void ResolveReferences(LoadedBuilding& loaded) const;
  void ResolveReferences(LoadedUnit& loaded) const;

  // The data apart from the economy (captains, catalogues, themes, scenery) never stops the
  // game: a file or entry that cannot be read is skipped with a warning.
  void LoadStaticData(const DatabaseRecord& root);
  // The parsed file, or null (with a warning) when the id cannot name a file or the file is
  // missing or not JSON.
  std::optional<Json::Value> ReadOptionalFile(std::string_view folderName, const std::string& id,
                                              std::string& file) const;
  // Reads one entry into each of the records; false, with a warning naming the entry, when it
  // does not fit them.
  template <typename Where, typename... Records>
  static bool ReadEntry(const std::string& file, const Where& where, const Json::Value& json, Records&... records);
  // ReadEntry for a record of a whole file whose document goes once it is read: the entries it
  // keeps verbatim are moved out of the document instead of copied.
  template <typename Where, typename Record>
  static bool TakeEntry(const std::string& file, const Where& where, Json::Value& json, Record& record);
  void LoadCaptain(const std::string& id);
  template <typename Where>
  void ResolvePassive(const std::string& file, const Where& where, CaptainPassiveData* passive,
                      const PassiveReferences* references) const;
  void LoadCaptainPresentation(const std::string& id);
  void LoadEquipmentVisuals(const std::string& id);
  void LoadColonyHudTheme(const std::string& id);
  void LoadDecorationSet(const std::string& id);
  void LoadWorldMap(const std::string& id);
  void LoadResearchCatalogue(const std::string& id);
  template <typename Where>
  std::vector<ResearchPrerequisite> ResolveResearch(const std::string& file, const Where& where,
                                                    const std::vector<ResearchReferenceRecord>& authored) const;
  template <typename Where>
  std::vector<ResearchGateGroup> ResolveGates(const std::string& file, const Where& where,
                                              const std::vector<ResearchGateRecord>& authored) const;

  std::filesystem::path folder;
  // Filled step by step during Run and moved into the result on success, after which it is null.
  std::unique_ptr<GameDatabase> database = std::make_unique<GameDatabase>();
  std::string failedFile;
  std::string failure;
};

// A later call replaces the noted failure, so callers stop or check their flag first to keep the
// earliest one. The constant false lets a caller write "return Fail(...)" or "ok = Fail(...)".
bool Loading::Fail(const std::string& file, std::string reason) {
  failedFile = file;
  failure = std::move(reason);
  return false;
}

// The parsed content of a data file, or why there is none.
std::optional<Json::Value> ParseFile(const std::filesystem::path& folder, const std::string& file,
                                     std::string& reason) {
  // Never a file that a link leads to outside the data folder, nor one that could hang or run away.
  const Engine::FileReadResult text = Engine::Assets::ReadInside(folder, file);
  if (!text.ok) {
    reason = text.NotFound() ? "the file is missing" : text.error;
    return std::nullopt;
  }
  // Bounded as a save is: a file the read limit lets through may still ask for gigabytes.
  Json::ParseOptions options;
  // The limit on built values is derived from the read limit, so both move together if the read
  // limit changes. ReadRecords uses the same figure for the records made from the document.
  options.MaxBuiltBytes = Json::ParseOptions::BuiltBytesFor(Engine::FileSystem::MaxReadBytes());
  Json::ParseResult parsed = Json::Parse(text.bytes, options);
  if (!parsed.ok) {
    // A document over the size limit may be perfectly good JSON, so its message stands alone
    // without the "not valid JSON" prefix.
    reason = parsed.error.TooLarge ? parsed.error.Message : "not valid JSON: " + parsed.error.Message;
    return std::nullopt;
  }
  // The explicit move matters: a member of a local is not moved on return by itself, and the whole
  // document would be copied.
  return std::move(parsed.Value);
}

// Reads the JSON into each record in turn; the first issue, or an empty text when all fit.
// The records of one file are bounded together, as its document is. With `takeVerbatim` the
// records' verbatim members are moved out of `json`, which must then be a document of the
// caller's that nothing reads again.
template <typename... Records>
std::string ReadRecords(const Json::Value& json, bool takeVerbatim, Records&... records) {
  std::string issueText;
  const std::size_t bound = Json::ParseOptions::BuiltBytesFor(Engine::FileSystem::MaxReadBytes());
  // Bytes used by the records read so far. With a bound of 100 and a first record that takes 60,
  // the second may take 40.
  std::size_t built = 0;
  auto read = [&](auto& record) {
    // The fold below still calls this for the remaining records after a failure; they fall through
    // here, so the first issue is the one returned.
    if (!issueText.empty()) return;
    Json::ReadContext context;
    context.LimitBuiltBytes(bound - built);
    if (takeVerbatim) context.TakeVerbatimMembers();
    const bool whole = Json::FromJson(json, record, context);
    // Capped at what was left, so built never passes bound and the unsigned subtraction for the
    // next record cannot wrap round.
    built += std::min(context.BuiltBytes(), bound - built);
    if (whole && !context.HasIssues()) return;
    // Asked before the issues, so that running out of room is reported as such even when the
    // context lists issues as well.
    if (context.TooLarge()) {
      issueText = fmt::format("its records would take more than {} bytes of memory", bound);
    } else if (context.HasIssues()) {
      const Json::ReadIssue& issue = context.Issues().front();
      issueText = issue.Path.empty() ? issue.Message : issue.Path + ": " + issue.Message;
    } else {
      // The read failed without naming an issue.
      issueText = "it does not hold an object";
    }
  };
  (read(records), ...);
  return issueText;
}

// The document is parsed once and read into each record in turn. Nothing is moved out of it,
// because a later record reads the same members again.
template <typename... Records>
bool Loading::ReadFile(const std::string& file, Records&... records) {
  std::string reason;
  const std::optional<Json::Value> parsed = ParseFile(folder, file, reason);
  if (!parsed) return Fail(file, reason);
  if (std::string issue = ReadRecords(*parsed, false, records...); !issue.empty()) return Fail(file, issue);
  return true;
}

// The last parameter is an output: it receives the name that warnings about this file should
// carry, which callers pass on to ReadEntry and the resolvers.
std::optional<Json::Value> Loading::ReadOptionalFile(std::string_view folderName, const std::string& id,
                                                     std::string& file) const {
  file = fmt::format("{}/{}.json", folderName, id);
  std::string reason;
  std::optional<Json::Value> parsed;
  // The id is checked before any path is opened. A bad one is blamed on the root file, since that
  // is where it is written and where it has to be corrected.
  if (!GameDatabaseLoader::IsFileId(id)) {
    file = std::string(GameDatabaseLoader::DatabaseFile);
    reason = "'" + id + "' cannot name a data file";
  } else {
    parsed = ParseFile(folder, file, reason);
  }
  if (!parsed) Engine::Log::Warning(fmt::format("[GameDatabaseLoader] {}: {}; it is skipped.", file, reason));
  return parsed;
}

// The warning of an entry that does not fit its records.
void WarnSkippedEntry(const std::string& file, const std::string& where, const std::string& issue) {
  // An empty place means the document as a whole, so the file name stands alone.
  const std::string place = where.empty() ? file : file + ": " + where;
  Engine::Log::Warning(fmt::format("[GameDatabaseLoader] {}: {}; the entry is skipped.", place, issue));
}

// On false the records may be partly filled; callers drop them and go on with the next entry.
template <typename Where, typename... Records>
bool Loading::ReadEntry(const std::string& file, const Where& where, const Json::Value& json, Records&... records) {
  const std::string issue = ReadRecords(json, false, records...);
  if (issue.empty()) return true;
  WarnSkippedEntry(file, Spell(where), issue);
  return false;
}

// Takes a single record, unlike ReadEntry: a second one would find the verbatim members already
// gone. The caller must not read those members from the document afterwards.
template <typename Where, typename Record>
bool Loading::TakeEntry(const std::string& file, const Where& where, Json::Value& json, Record& record) {
  const std::string issue = ReadRecords(json, true, record);
  if (issue.empty()) return true;
  WarnSkippedEntry(file, Spell(where), issue);
  return false;
}

template <typename Where>
const ResourceDefinition* Loading::ResolveResource(const std::string& file, const Where& where,
                                                   const std::string& id) const {
  // The first lookup builds the database's maps, and adding a resource or building drops them. Run
  // therefore resolves after the last of those Adds, so the maps are built once and bad entries
  // are logged once.
  return ReportUnknown(id.empty() ? nullptr : database->GetResource(id), "resource", file, where, id);
}

template <typename Where>
const BuildingDefinition* Loading::ResolveBuilding(const std::string& file, const Where& where,
                                                   const std::string& id) const {
  return ReportUnknown(id.empty() ? nullptr : database->GetBuilding(id), "building", file, where, id);
}

// Hands the pointer through unchanged, so a resolver can return it directly. An unknown id is
// logged as an error, yet the load goes on with the reference null.
template <typename T, typename Where>
const T* Loading::ReportUnknown(const T* found, std::string_view kind, const std::string& file, const Where& where,
                                const std::string& id) {
  // An empty id leaves the reference unset on purpose.
  if (found == nullptr && !id.empty()) {
    Engine::Log::Error(
        fmt::format("[GameDatabaseLoader] {}: {} names the {} '{}', which is not in the game data; "
                    "it is left unset.",
                    file, Spell(where), kind, id));
  }
  return found;
}

template <typename Where>
std::vector<ResourceAmount> Loading::ResolveAmounts(const std::string& file, const Where& where,
                                                    const std::vector<AmountRecord>& authored) const {
  std::vector<ResourceAmount> amounts;
  amounts.reserve(authored.size());
  for (size_t i = 0; i < authored.size(); ++i) {
    // Adds the index to the outer place: "levels[2].upgradeCost" with i = 0 becomes
    // "levels[2].upgradeCost[0]".
    const auto place = [&] { return fmt::format("{}[{}]", Spell(where), i); };
    // An amount whose resource is unset or unknown is still added, with a null resource, so the
    // result has the authored length and order. Code that reads amounts has to expect the null.
    amounts.push_back({ResolveResource(file, place, authored[i].resource), authored[i].amount});
  }
  return amounts;
}

// Second pass for one building: writes the pointers into the definition the database already owns.
// It needs the resources and buildings to have been added, since a prerequisite may name a
// building that comes later in the root list.
void Loading::ResolveReferences(LoadedBuilding& loaded) const {
  BuildingDefinition& definition = *loaded.definition;
  const BuildingReferences& references = loaded.references;
  for (size_t i = 0; i < references.prerequisites.size(); ++i) {
    const PrerequisiteRecord& authored = references.prerequisites[i];
    definition.prerequisites.push_back(
        {ResolveBuilding(
             loaded.file, [i] { return fmt::format("prerequisites[{}]", i); }, authored.building),
         authored.requiredLevel});
  }
  // Both records were read from the same arrays, so their elements pair up one to one.
  for (size_t level = 0; level < definition.levels.size() && level < references.levels.size(); ++level) {
    for (const LevelAmountList& list : LevelAmountLists) {
      // The member pointers pick the same list on both sides: for the row "upgradeCost" the ids
      // come from the reference record's upgradeCost and the result replaces the definition's
      // upgradeCost.
      definition.levels[level].*list.resolved = ResolveAmounts(
          loaded.file, [&] { return fmt::format("levels[{}].{}", level, list.name); },
          references.levels[level].*list.authored);
    }
  }
  for (size_t level = 0; level < definition.subUnitLevels.size() && level < references.subUnitLevels.size(); ++level) {
    for (const SubUnitAmountList& list : SubUnitAmountLists) {
      definition.subUnitLevels[level].*list.resolved = ResolveAmounts(
          loaded.file, [&] { return fmt::format("subUnitLevels[{}].{}", level, list.name); },
          references.subUnitLevels[level].*list.authored);
    }
  }
}

void Loading::ResolveReferences(LoadedUnit& loaded) const {
  UnitDefinition& definition = *loaded.definition;
  // A tier's cost is the only reference a unit resolves, so no table of lists is needed here.
  for (size_t tier = 0; tier < definition.tiers.size() && tier < loaded.references.tiers.size(); ++tier) {
    definition.tiers[tier].cost = ResolveAmounts(
        loaded.file, [tier] { return fmt::format("tiers[{}].cost", tier); }, loaded.references.tiers[tier].cost);
  }
}

GameDatabaseLoadResult Loading::Run() {
  GameDatabaseLoadResult result;
  const std::string rootFile(GameDatabaseLoader::DatabaseFile);
  DatabaseRecord root;
  bool ok = ReadFile(rootFile, root);

  // Building and unit ids are checked before any of their files is opened, so a bad id near the
  // end of the list fails the load without reading the files before it. The test of ok keeps the
  // first failure from being overwritten.
  for (const auto* list : {&root.buildings, &root.units}) {
    for (const std::string& id : *list) {
      if (ok && !GameDatabaseLoader::IsFileId(id)) ok = Fail(rootFile, "'" + id + "' cannot name a data file");
    }
  }

  // Resources have no file of their own, so a blank id stays blank and is reported by the
  // database's lookups.
  if (ok) {
    for (auto& resource : root.resources) {
      // An unset element skips the rules but is still added as null, so the database can report it
      // by its authored index.
      if (resource) {
        resource->ApplyAuthoringRules({});
        // A missing English name is only worth a warning; the resource is loaded all the same.
        if (IsBlank(resource->displayNameEn))
          Engine::Log::Warning(
              fmt::format("[GameDatabaseLoader] {}: resource '{}' has no displayNameEn; English screens show '{}'.",
                          rootFile, resource->id, resource->DisplayName()));
      }
      database->AddResource(std::move(resource));
    }
  }

  std::vector<LoadedBuilding> buildings;
  for (const std::string& id : root.buildings) {
    // Stops the loop before its first file when the root file failed or an id was refused.
    if (!ok) break;
    const std::string file = fmt::format("{}/{}.json", GameDatabaseLoader::BuildingsFolder, id);
    auto definition = std::make_unique<BuildingDefinition>();
    BuildingReferences references;
    // The assignment is meant: ok carries the outcome past the loop to the check below. One file
    // fills both the definition and its references.
    if (!(ok = ReadFile(file, *definition, references))) break;
    // Runs before anything is looked up, because the maps are keyed by the id as it stands when
    // they are built.
    definition->ApplyAuthoringRules(id);
    // The stored pointer comes from the database, as the unique_ptr is given away here. It stays
    // valid while further buildings are added.
    buildings.push_back({file, database->AddBuilding(std::move(definition)), std::move(references)});
  }

  std::vector<LoadedUnit> units;
  for (const std::string& id : root.units) {
    if (!ok) break;
    const std::string file = fmt::format("{}/{}.json", GameDatabaseLoader::UnitsFolder, id);
    auto definition = std::make_unique<UnitDefinition>();
    UnitReferences references;
    if (!(ok = ReadFile(file, *definition, references))) break;
    units.push_back({file, database->AddUnit(std::move(definition)), std::move(references)});
  }

  // The single exit for a failure in the root, building or unit files. The partly filled database
  // is not handed over; it goes with this object.
  if (!ok) {
    Engine::Log::Error(fmt::format("[GameDatabaseLoader] Could not load the game data: {}: {}", failedFile, failure));
    result.File = failedFile;
    result.error = failure;
    return result;
  }

  // Every definition exists now, so references by id can be resolved.
  for (LoadedBuilding& loaded : buildings) ResolveReferences(loaded);
  for (LoadedUnit& loaded : units) ResolveReferences(loaded);
  // The three references and the starting resources may stay unset: an empty id gives null
  // silently, an unknown one gives null with an error, and neither fails the load.
  database->SetPopulationResource(ResolveResource(rootFile, "populationResource", root.populationResource));
  database->SetCommandCenter(ResolveBuilding(rootFile, "commandCenter", root.commandCenter));
  database->SetResearchCenter(ResolveBuilding(rootFile, "researchCenter", root.researchCenter));
  for (const ResourceAmount& amount : ResolveAmounts(rootFile, "startingResources", root.startingResources))
    database->AddStartingResource(amount);

  // Comes after the resources are in place, as captains and research refer to them, and before the
  // database is moved into the result.
  LoadStaticData(root);

  result.ok = true;
  result.Database = std::move(database);
  return result;
}

// Returns nothing, since no outcome here changes the result of the load. For the single files an
// empty id means none is wanted and is passed over silently; an empty id inside the captain or
// decoration lists reaches ReadOptionalFile and is warned about.
void Loading::LoadStaticData(const DatabaseRecord& root) {
  for (const std::string& id : root.captains) LoadCaptain(id);
  if (!root.captainPresentation.empty()) LoadCaptainPresentation(root.captainPresentation);
  if (!root.equipmentVisuals.empty()) LoadEquipmentVisuals(root.equipmentVisuals);
  if (!root.colonyHudTheme.empty()) LoadColonyHudTheme(root.colonyHudTheme);
  for (const std::string& id : root.decorationSets) LoadDecorationSet(id);
  if (!root.worldMap.empty()) LoadWorldMap(root.worldMap);
  if (!root.researchCatalogue.empty()) LoadResearchCatalogue(root.researchCatalogue);
}

// Finds research only among what has been added so far, so it may run only after the whole
// catalogue has been added. An unknown id keeps its place with a null research and its required
// level.
template <typename Where>
std::vector<ResearchPrerequisite> Loading::ResolveResearch(const std::string& file, const Where& where,
                                                           const std::vector<ResearchReferenceRecord>& authored) const {
  std::vector<ResearchPrerequisite> resolved;
  resolved.reserve(authored.size());
  for (size_t i = 0; i < authored.size(); ++i) {
    const std::string& id = authored[i].research;
    const ResearchDefinition* research = ReportUnknown(
        id.empty() ? nullptr : database->GetResearch(id), "research", file,
        [&] { return fmt::format("{}[{}]", Spell(where), i); }, id);
    resolved.push_back({research, authored[i].requiredLevel});
  }
  return resolved;
}

// Each gate keeps its minimum beside its list of options. A place spelled through both levels
// reads like "research 'x'.gateGroups[0].options[1]".
template <typename Where>
std::vector<ResearchGateGroup> Loading::ResolveGates(const std::string& file, const Where& where,
                                                     const std::vector<ResearchGateRecord>& authored) const {
  std::vector<ResearchGateGroup> resolved;
  resolved.reserve(authored.size());
  for (size_t i = 0; i < authored.size(); ++i) {
    resolved.push_back({authored[i].minimum, ResolveResearch(
                                                 file, [&] { return fmt::format("{}[{}].options", Spell(where), i); },
                                                 authored[i].options)});
  }
  return resolved;
}

// Works in two passes, because a research may name one that stands later in the same file: the
// first pass adds the definitions, the second links them.
void Loading::LoadResearchCatalogue(const std::string& id) {
  std::string file;
  std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::CataloguesFolder, id, file);
  ResearchCatalogueFile content;
  if (!json || !TakeEntry(file, "", *json, content)) return;
  // The entries now live in content, so the rest of the document is released before the
  // definitions are built.
  json.reset();
  // Each definition, owned by the database, beside the record whose ids the second pass still
  // needs.
  std::vector<std::pair<ResearchDefinition*, ResearchRecord>> loaded;
  for (size_t i = 0; i < content.research.size(); ++i) {
    const auto where = [i] { return fmt::format("research[{}]", i); };
    ResearchRecord record;
    // Skipping does not shift the index, so later messages still give an entry's position in the
    // file.
    if (!ReadEntry(file, where, content.research[i], record)) continue;
    // The catalogue has no file per research to lend its name, so an entry without an id has none.
    if (IsBlank(record.id)) {
      Engine::Log::Warning(fmt::format("[GameDatabaseLoader] {}: {} has no id; the entry is skipped.", file, where()));
      continue;
    }
    auto research = std::make_unique<ResearchDefinition>();
    research->id = record.id;
    research->displayName = record.displayName;
    research->description = record.description;
    research->branch = record.branch;
    // Raises anything below 1 to 1: an authored 0 or -3 becomes 1, while 4 stays 4.
    research->requiredResearchCenterLevel = std::max(1, record.requiredResearchCenterLevel);
    research->enabledInCurrentPhase = record.enabledInCurrentPhase;
    research->catalogueVersion = record.catalogueVersion;
    research->tier = record.tier;
    research->sourceTurn = record.sourceTurn;
    research->milestone = record.milestone;
    research->omitFromTree = record.omitFromTree;
    research->unavailableReason = record.unavailableReason;
    research->requiredBuildingId = record.requiredBuildingId;
    research->requiredBuildingLevel = record.requiredBuildingLevel;
    for (size_t n = 0; n < record.levels.size(); ++n) {
      const ResearchLevelRecord& authored = record.levels[n];
      const auto place = [&] { return fmt::format("{}.levels[{}]", where(), n); };
      ResearchLevelData level;
      level.value = authored.value;
      // An authored effect name wins; without one the name is derived from the modifier target.
      level.EffectName = authored.effectName.empty() ? ModifierTargetName(authored.target) : authored.effectName;
      level.cost = ResolveAmounts(
          file, [&] { return place() + ".cost"; }, authored.cost);
      level.durationSeconds = authored.durationSeconds;
      level.target = authored.target;
      level.isMultiplicative = authored.isMultiplicative;
      level.resourceFilter = authored.resourceFilter.empty()
                                 ? nullptr
                                 : ResolveResource(
                                       file, [&] { return place() + ".resourceFilter"; }, authored.resourceFilter);
      level.scope = authored.scope;
      level.requiredResearchCenterLevel = authored.requiredResearchCenterLevel;
      level.mightValue = authored.mightValue;
      level.specialCurrency = authored.specialCurrency;
      level.specialCost = authored.specialCost;
      level.economicHours = authored.economicHours;
      research->levels.push_back(std::move(level));
    }
    // The record is moved only now that the fields above have been copied from it. Its
    // prerequisites, gate groups and previous definition are still unread and are wanted below.
    loaded.emplace_back(database->AddResearch(std::move(research)), std::move(record));
  }
  // Every research exists now, so the references between them can be resolved.
  for (auto& [research, record] : loaded) {
    // Entries are named by id from here on: after skipped entries, a position in this list no
    // longer matches the position in the file.
    const auto where = [&record = record] { return "research '" + record.id + "'"; };
    research->prerequisites = ResolveResearch(
        file, [&] { return where() + ".prerequisites"; }, record.prerequisites);
    research->gateGroups = ResolveGates(
        file, [&] { return where() + ".gateGroups"; }, record.gateGroups);
    // The first pass added one level per authored level, in order, so the same index fits both
    // lists.
    for (size_t n = 0; n < research->levels.size(); ++n) {
      research->levels[n].gateGroups = ResolveGates(
          file, [&] { return fmt::format("{}.levels[{}].gateGroups", where(), n); }, record.levels[n].gateGroups);
    }
    if (!record.previousDefinition.empty()) {
      const ResearchDefinition* previous = database->GetResearch(record.previousDefinition);
      // A definition replacing itself would count its own levels twice.
      if (previous == research) previous = nullptr;
      // A self-reference was set to null above, so it is reported and left unset in the same way
      // as an unknown id.
      research->previousDefinition = ReportUnknown(
          previous, "research", file, [&] { return where() + ".previousDefinition"; }, record.previousDefinition);
    }
  }
}

// The map holds no ids to resolve here, so one record is enough. If the file cannot be read, the
// database keeps its world map unset.
void Loading::LoadWorldMap(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::WorldFolder, id, file);
  if (!json) return;
  auto definition = std::make_unique<WorldMapDefinition>();
  if (!ReadEntry(file, "", *json, *definition)) return;
  database->SetWorldMap(std::move(definition));
}

// The passives' filters are resolved while the captain is still held here; only then does it pass
// to the database.
void Loading::LoadCaptain(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::CaptainsFolder, id, file);
  if (!json) return;
  auto captain = std::make_unique<CaptainDefinition>();
  CaptainReferences references;
  if (!ReadEntry(file, "", *json, *captain, references)) return;
  // As with building kinds, a captain without an id takes its file's name.
  if (IsBlank(captain->id)) captain->id = id;

  // Both records were read from the same arrays, so their elements pair up one to one.
  auto resolveList = [&](std::vector<std::optional<CaptainPassiveData>>& passives,
                         const std::vector<std::optional<PassiveReferences>>& authored, std::string_view name) {
    for (size_t i = 0; i < passives.size() && i < authored.size(); ++i) {
      // An unset element on either side turns into a null pointer, which ResolvePassive passes
      // over. The element itself stays in the list, so the others keep their positions.
      ResolvePassive(
          file, [&] { return fmt::format("{}[{}].resourceFilter", name, i); }, passives[i] ? &*passives[i] : nullptr,
          authored[i] ? &*authored[i] : nullptr);
    }
  };
  resolveList(captain->passives, references.passives, "passives");
  resolveList(captain->actives, references.actives, "actives");
  auto resolveOne = [&](std::optional<CaptainPassiveData>& passive, const std::optional<PassiveReferences>& authored,
                        std::string_view name) {
    ResolvePassive(
        file, [&] { return fmt::format("{}.resourceFilter", name); }, passive ? &*passive : nullptr,
        authored ? &*authored : nullptr);
  };
  resolveOne(captain->uniquePassive, references.uniquePassive, "uniquePassive");
  resolveOne(captain->enlightenment, references.enlightenment, "enlightenment");
  database->AddCaptain(std::move(captain));
}

template <typename Where>
void Loading::ResolvePassive(const std::string& file, const Where& where, CaptainPassiveData* passive,
                             const PassiveReferences* references) const {
  // Both halves are needed: the passive to write to and the record that holds the id.
  if (passive == nullptr || references == nullptr) return;
  passive->resourceFilter = ResolveResource(file, where, references->resourceFilter);
}

// A file that cannot be read leaves the catalogue unset, while a readable one is stored even if
// some or all of its entries were skipped.
void Loading::LoadCaptainPresentation(const std::string& id) {
  std::string file;
  std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::CataloguesFolder, id, file);
  PresentationFile content;
  if (!json || !TakeEntry(file, "", *json, content)) return;
  auto catalog = std::make_unique<CaptainPresentationCatalog>();
  for (size_t i = 0; i < content.entries.size(); ++i) {
    CaptainPresentationCatalog::Entry entry;
    PortraitPath picture;
    // Each entry is read twice, once for its own values and once for the path of its picture. The
    // path serves only for loading and is not kept.
    if (!ReadEntry(
            file, [i] { return fmt::format("entries[{}]", i); }, content.entries[i], entry, picture))
      continue;
    entry.portrait = DataPictures::Load(picture.portrait);
    catalog->entries.push_back(std::move(entry));
  }
  database->SetCaptainPresentation(std::move(catalog));
}

// The file has two independent parts, the sets and the hud; trouble in one does not cost the
// other.
void Loading::LoadEquipmentVisuals(const std::string& id) {
  std::string file;
  std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::CataloguesFolder, id, file);
  EquipmentVisualsFile content;
  if (!json || !TakeEntry(file, "", *json, content)) return;
  auto catalog = std::make_unique<EquipmentVisualCatalog>();
  for (size_t i = 0; i < content.sets.size(); ++i) {
    SetVisuals set;
    SetPicturePaths pictures;
    if (!ReadEntry(
            file, [i] { return fmt::format("sets[{}]", i); }, content.sets[i], set, pictures))
      continue;
    set.helmet = DataPictures::Load(pictures.helmet);
    set.chest = DataPictures::Load(pictures.chest);
    set.gloves = DataPictures::Load(pictures.gloves);
    set.boots = DataPictures::Load(pictures.boots);
    set.blueprint = DataPictures::Load(pictures.blueprint);
    catalog->sets.push_back(std::move(set));
  }
  ArsenalHudFile hud;
  // A null hud is passed over without a warning. One that does not fit is warned about, and the
  // sets read above are still stored. Its sprites may be moved out of content, which is local and
  // does not read the hud again.
  if (!content.hud.IsNull() && TakeEntry(file, "hud", content.hud, hud)) {
    for (size_t i = 0; i < hud.sprites.size(); ++i) {
      ArsenalHudTheme::NamedSprite named;
      SpritePath picture;
      if (!ReadEntry(
              file, [i] { return fmt::format("hud.sprites[{}]", i); }, hud.sprites[i], named, picture))
        continue;
      named.sprite = DataPictures::Load(picture.sprite);
      catalog->hud.sprites.push_back(std::move(named));
    }
  }
  database->SetEquipmentVisuals(std::move(catalog));
}

void Loading::LoadColonyHudTheme(const std::string& id) {
  std::string file;
  std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::ThemesFolder, id, file);
  ColonyHudFile content;
  if (!json || !TakeEntry(file, "", *json, content)) return;
  auto theme = std::make_unique<ColonyHudTheme>();
  // The theme is known by the name of its file, that is, the id the root file gives.
  theme->id = id;
  for (size_t i = 0; i < content.icons.size(); ++i) {
    ColonyHudTheme::Icon icon;
    SpritePath picture;
    if (!ReadEntry(
            file, [i] { return fmt::format("icons[{}]", i); }, content.icons[i], icon, picture))
      continue;
    icon.sprite = DataPictures::Load(picture.sprite);
    theme->icons.push_back(std::move(icon));
  }
  for (size_t i = 0; i < content.buildingTitles.size(); ++i) {
    ColonyHudTheme::BuildingTitle title;
    // A title has no picture, so one record holds all of it and it is kept as soon as it reads.
    if (ReadEntry(
            file, [i] { return fmt::format("buildingTitles[{}]", i); }, content.buildingTitles[i], title))
      theme->buildingTitles.push_back(std::move(title));
  }
  database->SetColonyHudTheme(std::move(theme));
}

void Loading::LoadDecorationSet(const std::string& id) {
  std::string file;
  const std::optional<Json::Value> json = ReadOptionalFile(GameDatabaseLoader::DecorationsFolder, id, file);
  if (!json) return;
  auto set = std::make_unique<DecorationSet>();
  DecorationPicturePaths pictures;
  if (!ReadEntry(file, "", *json, *set, pictures)) return;
  // Set after the read, so the name is the file's id whatever the entry held.
  set->name = id;
  set->ApplyAuthoringRules();
  for (const std::string& path : pictures.sprites) {
    // A picture that is missing leaves no hole, so the wrap-around stays over real pictures.
    if (auto sprite = DataPictures::Load(path)) set->sprites.push_back(std::move(sprite));
  }
  database->AddDecorationSet(std::move(set));
}

}  // namespace

// Each call works on a fresh Loading, so nothing carries over from an earlier load.
GameDatabaseLoadResult GameDatabaseLoader::Load(const std::filesystem::path& dataFolder) {
  return Loading(dataFolder).Run();
}

bool GameDatabaseLoader::IsFileId(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace QuarnHalvane::Core
