/*
 * Maps the research catalogue's JSON keys to the members of the record structs. Each function
 * builds its field table once and returns the same object on later calls. The tables nest by type:
 * the file holds raw entries, an entry read as a research holds levels, gates and references, and
 * each of those has its own table here. Nothing is looked up or checked against other data at this
 * stage; ids remain plain strings.
 */
#include "core/research_catalogue_file.h"

namespace QuarnHalvane::Core {

// This overload stands in Core and the record overloads in DataFiles. Argument-dependent lookup
// also searches the namespace of a tag's template argument, so each overload should stay in the
// namespace of the type it describes.
const Engine::Json::EnumNames<ResearchBranch>& JsonEnumNames(Engine::Json::Tag<ResearchBranch>) {
  static const Engine::Json::EnumNames<ResearchBranch> names{
      {ResearchBranch::Economy, "Economy"},     {ResearchBranch::Engineering, "Engineering"},
      {ResearchBranch::Military, "Military"},   {ResearchBranch::Logistics, "Logistics"},
      {ResearchBranch::Committee, "Committee"}, {ResearchBranch::Colonization, "Colonization"},
      {ResearchBranch::DeepSpace, "DeepSpace"},
  };
  return names;
}

namespace DataFiles {

const Engine::Json::RecordFields<ResearchReferenceRecord>& JsonFields(Engine::Json::Tag<ResearchReferenceRecord>) {
  using R = ResearchReferenceRecord;
  // Each call pairs a key with a pointer to member, which also gives the reader the type to
  // expect. A key that is left out keeps the member's default, here level 1.
  static const auto fields =
      Engine::Json::RecordFields<R>().Field("research", &R::research).Field("requiredLevel", &R::requiredLevel);
  return fields;
}

const Engine::Json::RecordFields<ResearchGateRecord>& JsonFields(Engine::Json::Tag<ResearchGateRecord>) {
  using G = ResearchGateRecord;
  // The options are records themselves and are read through the reference table above.
  static const auto fields =
      Engine::Json::RecordFields<G>().Field("minimum", &G::minimum).Field("options", &G::options);
  return fields;
}

const Engine::Json::RecordFields<ResearchLevelRecord>& JsonFields(Engine::Json::Tag<ResearchLevelRecord>) {
  using L = ResearchLevelRecord;
  // A member added to the level record is not read until it is also listed here. An empty level
  // object is still a valid level: it lasts 60 seconds and is multiplicative, from the struct's
  // defaults.
  static const auto fields = Engine::Json::RecordFields<L>()
                                 .Field("cost", &L::cost)
                                 .Field("durationSeconds", &L::durationSeconds)
                                 .Field("target", &L::target)
                                 .Field("value", &L::value)
                                 .Field("isMultiplicative", &L::isMultiplicative)
                                 .Field("resourceFilter", &L::resourceFilter)
                                 .Field("scope", &L::scope)
                                 .Field("requiredResearchCenterLevel", &L::requiredResearchCenterLevel)
                                 .Field("mightValue", &L::mightValue)
                                 .Field("gateGroups", &L::gateGroups)
                                 .Field("effectName", &L::effectName)
                                 .Field("specialCurrency", &L::specialCurrency)
                                 .Field("specialCost", &L::specialCost)
                                 .Field("economicHours", &L::economicHours);
  return fields;
}

const Engine::Json::RecordFields<ResearchRecord>& JsonFields(Engine::Json::Tag<ResearchRecord>) {
  using R = ResearchRecord;
  // A value of the wrong type, such as "high" for tier, costs the whole entry and not just the
  // field. The gates here belong to the research as a whole; each level can carry its own besides.
  static const auto fields = Engine::Json::RecordFields<R>()
                                 .Field("id", &R::id)
                                 .Field("displayName", &R::displayName)
                                 .Field("description", &R::description)
                                 .Field("branch", &R::branch)
                                 .Field("requiredResearchCenterLevel", &R::requiredResearchCenterLevel)
                                 .Field("prerequisites", &R::prerequisites)
                                 .Field("enabledInCurrentPhase", &R::enabledInCurrentPhase)
                                 .Field("levels", &R::levels)
                                 .Field("catalogueVersion", &R::catalogueVersion)
                                 .Field("tier", &R::tier)
                                 .Field("sourceTurn", &R::sourceTurn)
                                 .Field("milestone", &R::milestone)
                                 .Field("omitFromTree", &R::omitFromTree)
                                 .Field("unavailableReason", &R::unavailableReason)
                                 .Field("previousDefinition", &R::previousDefinition)
                                 .Field("gateGroups", &R::gateGroups)
                                 .Field("requiredBuildingId", &R::requiredBuildingId)
                                 .Field("requiredBuildingLevel", &R::requiredBuildingLevel);
  return fields;
}

const Engine::Json::RecordFields<ResearchCatalogueFile>& JsonFields(Engine::Json::Tag<ResearchCatalogueFile>) {
  // Takes the entries as unparsed values, so the table for a single research is applied to them
  // later, one at a time.
  static const auto fields =
      Engine::Json::RecordFields<ResearchCatalogueFile>().Field("research", &ResearchCatalogueFile::research);
  return fields;
}

}  // namespace DataFiles
}  // namespace QuarnHalvane::Core
