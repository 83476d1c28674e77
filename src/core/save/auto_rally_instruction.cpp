/*
 * Gives the auto-rally command, instruction and receipt their JSON keys, with one static table for
 * each, built on first use. The three records share the key "Id", and each table is closed with an
 * explicit NullRule::Clear, so a new field belongs before that call to keep the pattern.
 */
#include "core/save/auto_rally_instruction.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

const Engine::Json::RecordFields<AutoRallyCommand>& JsonFields(Engine::Json::Tag<AutoRallyCommand>) {
  using D = AutoRallyCommand;
  // The switch is called "Enable" here but "Enabled" in the instruction; the keys are not
  // interchangeable.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Registration", &D::Registration)
                                 .Field("Enable", &D::Enable)
                                 .Field("Template", &D::Template)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

const Engine::Json::RecordFields<AutoRallyInstruction>& JsonFields(Engine::Json::Tag<AutoRallyInstruction>) {
  using D = AutoRallyInstruction;
  // The quoted keys repeat the member names exactly, including the 207 endings. Renaming a member
  // leaves the JSON unchanged as long as its string stays.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("HullAuthority207", &D::HullAuthority207)
                                 .Field("ReleaseAcknowledged207", &D::ReleaseAcknowledged207)
                                 .Field("Id", &D::Id)
                                 .Field("Profile", &D::Profile)
                                 .Field("Alliance", &D::Alliance)
                                 .Field("Template", &D::Template)
                                 .Field("Enabled", &D::Enabled)
                                 .Field("BusyOrder", &D::BusyOrder)
                                 .Field("Reason", &D::Reason)
                                 .Field("Sequence", &D::Sequence)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

const Engine::Json::RecordFields<AutoRallyReceipt>& JsonFields(Engine::Json::Tag<AutoRallyReceipt>) {
  using D = AutoRallyReceipt;
  // Id, Digest and Error are the whole stored form of a receipt; a member added to the struct
  // without a line here would not be written.
  static const auto fields = Engine::Json::RecordFields<D>()
                                 .Field("Id", &D::Id)
                                 .Field("Digest", &D::Digest)
                                 .Field("Error", &D::Error)
                                 .OnNull(Engine::Json::NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
