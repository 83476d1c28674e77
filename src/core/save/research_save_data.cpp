/*
 * Maps both research records to JSON from one shared list of lane fields. AddLaneFields fills the
 * table of a single lane and also that of the section, which inherits the first lane's members, so
 * a lane field added there reaches both.
 */
#include "core/save/research_save_data.h"

#include "core/save/save_bounds.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

namespace {

// The lane's six fields, for the lane record itself and for the section that inherits them.
template <typename T>
void AddLaneFields(Engine::Json::RecordFields<T>& fields) {
  using J = ResearchJobSaveData;
  // Turns a pointer to a lane member into one of T: for the section, `int32_t J::*` becomes
  // `int32_t ResearchSaveData::*`. The decltype yields an rvalue reference, as J{} is a temporary,
  // hence remove_reference_t; nothing in it is evaluated.
  auto own = [](auto J::*member) { return static_cast<std::remove_reference_t<decltype(J{}.*member)> T::*>(member); };
  fields.Field("ActiveResearchId", own(&J::ActiveResearchId), Engine::Json::FieldFlags::OmitNull)
      .Field("ActiveTargetLevel", own(&J::ActiveTargetLevel), SaveBounds::Count)
      .Field("ActiveStartTimestamp", own(&J::ActiveStartTimestamp), SaveBounds::Time)
      .Field("ActiveEndTimestamp", own(&J::ActiveEndTimestamp), SaveBounds::Time)
      .Field("ActiveEnergyCommitment", own(&J::ActiveEnergyCommitment))
      .Field("ActiveEnergyStalled", own(&J::ActiveEnergyStalled));
}

}  // namespace

const Engine::Json::RecordFields<ResearchJobSaveData>& JsonFields(Engine::Json::Tag<ResearchJobSaveData>) {
  // AddLaneFields needs a table it can modify, so a lambda fills one before it becomes the const
  // static.
  static const auto fields = [] {
    Engine::Json::RecordFields<ResearchJobSaveData> table;
    AddLaneFields(table);
    return table;
  }();
  return fields;
}

const Engine::Json::RecordFields<ResearchSaveData>& JsonFields(Engine::Json::Tag<ResearchSaveData>) {
  using D = ResearchSaveData;
  static const auto fields = [] {
    Engine::Json::RecordFields<D> table;
    // Comes first so that the lane's fields precede the section's own in the table.
    AddLaneFields(table);
    table.Field("CompletedLevels", &D::CompletedLevels, SaveBounds::Count)
        .Field("SecondaryResearch", &D::SecondaryResearch, Engine::Json::FieldFlags::OmitNull);
    return table;
  }();
  return fields;
}

}  // namespace QuarnHalvane::Core
