/*
 * Describes the research catalogue as plain records, in the shape of its JSON. The member defaults
 * are part of the format, since they stand for every key an author leaves out. The loader turns
 * these records into definitions, replacing ids with pointers.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_file_records.h"
#include "core/modifiers/modifier_scope.h"
#include "core/modifiers/modifier_target.h"
#include "core/research_definition.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::EnumNames<ResearchBranch>& JsonEnumNames(Engine::Json::Tag<ResearchBranch>);

namespace DataFiles {

// The research catalogue as authored: references by id, resolved once every research exists.
struct ResearchReferenceRecord {
  std::string research;
  // Left out, it means that the first level is enough.
  int32_t requiredLevel = 1;
};

// A choice among researches: minimum says how many of the options must be met, so 2 with two
// options asks for both.
struct ResearchGateRecord {
  int32_t minimum = 1;
  std::vector<ResearchReferenceRecord> options;
};

struct ResearchLevelRecord {
  std::vector<AmountRecord> cost;
  int64_t durationSeconds = 60;
  ModifierTarget target = ModifierTarget::ResourceProduction;
  float value = 0;
  bool isMultiplicative = true;
  // A resource id, not yet checked against the known resources.
  std::string resourceFilter;
  ModifierScope scope;
  int32_t requiredResearchCenterLevel = 0;
  int32_t mightValue = 0;
  std::vector<ResearchGateRecord> gateGroups;
  // When left out, the loaded level shows the name of its target instead.
  std::string effectName;
  std::string specialCurrency;
  int32_t specialCost = 0;
  double economicHours = 0;
};

struct ResearchRecord {
  std::string id;
  std::string displayName;
  std::string description;
  ResearchBranch branch = ResearchBranch::Economy;
  // A 0 in the data is raised to 1 in the loaded definition.
  int32_t requiredResearchCenterLevel = 1;
  std::vector<ResearchReferenceRecord> prerequisites;
  bool enabledInCurrentPhase = true;
  std::vector<ResearchLevelRecord> levels;
  int32_t catalogueVersion = 0;
  int32_t tier = 1;
  int32_t sourceTurn = 0;
  bool milestone = false;
  bool omitFromTree = false;
  std::string unavailableReason;
  // The id of the research this one replaces; naming itself is reported and leaves no predecessor.
  std::string previousDefinition;
  std::vector<ResearchGateRecord> gateGroups;
  std::string requiredBuildingId;
  int32_t requiredBuildingLevel = 0;
};

// The file: its entries are read one by one, so that one bad entry skips only itself.
struct ResearchCatalogueFile {
  // Typed records here would make one malformed entry fail the whole array.
  std::vector<Engine::Json::Value> research;
};

const Engine::Json::RecordFields<ResearchReferenceRecord>& JsonFields(Engine::Json::Tag<ResearchReferenceRecord>);
const Engine::Json::RecordFields<ResearchGateRecord>& JsonFields(Engine::Json::Tag<ResearchGateRecord>);
const Engine::Json::RecordFields<ResearchLevelRecord>& JsonFields(Engine::Json::Tag<ResearchLevelRecord>);
const Engine::Json::RecordFields<ResearchRecord>& JsonFields(Engine::Json::Tag<ResearchRecord>);
const Engine::Json::RecordFields<ResearchCatalogueFile>& JsonFields(Engine::Json::Tag<ResearchCatalogueFile>);

}  // namespace DataFiles
}  // namespace QuarnHalvane::Core
