/*
 * Maps a MiniRun to its JSON fields and gives a run's kind as text. The mapping nests: the State
 * entry leads on to the field table of MiniState, so one run record carries its whole play state
 * with it.
 */
#include "core/save/mini_run.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

// Every value but ShieldRicochet yields "SealProtocol", so a further kind would need its own case
// here.
const char* MiniKindName(MiniKind kind) { return kind == MiniKind::ShieldRicochet ? "ShieldRicochet" : "SealProtocol"; }

const Engine::Json::RecordFields<MiniRun>& JsonFields(Engine::Json::Tag<MiniRun>) {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const auto fields = Engine::Json::RecordFields<MiniRun>()
                                 .Field("Id", &MiniRun::Id)
                                 .Field("Kind", &MiniRun::Kind)
                                 .Field("Week", &MiniRun::Week)
                                 .Field("StartedAt", &MiniRun::StartedAt)
                                 .Field("LastContact", &MiniRun::LastContact)
                                 .Field("Ordinal", &MiniRun::Ordinal)
                                 .Field("AcceptedInputs", &MiniRun::AcceptedInputs)
                                 .Field("RewardMultiplier", &MiniRun::RewardMultiplier)
                                 .Field("Earned", &MiniRun::Earned)
                                 .Field("LifetimeAward", &MiniRun::LifetimeAward)
                                 .Field("LastBatchHash", &MiniRun::LastBatchHash)
                                 .Field("LastBatchStart", &MiniRun::LastBatchStart)
                                 .Field("State", &MiniRun::State);
  return fields;
}

}  // namespace QuarnHalvane::Core
