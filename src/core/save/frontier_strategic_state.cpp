/*
 * Maps the stronghold wars to JSON, from the single guard up to the whole state. The tables nest:
 * the state holds rounds, strongholds and guards, and a stronghold may hold a guard of its own.
 * Each table is built once on first use and ends with the same null rule, NullRule::Clear.
 */
#include "core/save/frontier_strategic_state.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Core {

using Engine::Json::NullRule;
using Engine::Json::RecordFields;
using Engine::Json::Tag;

// Serves two places, the optional Npc of a stronghold and the Guards map of the state, so a change
// here alters the JSON of both.
const RecordFields<FrontierControlGuard>& JsonFields(Tag<FrontierControlGuard>) {
  using D = FrontierControlGuard;
  // Fleet is a raw JSON value, so the snapshot passes through without a struct that would have to
  // know its members.
  static const auto fields = RecordFields<D>()
                                 .Field("Fleet", &D::Fleet)
                                 .Field("Battle", &D::Battle)
                                 .Field("BusyUntil", &D::BusyUntil)
                                 .Field("Defeated", &D::Defeated)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<FrontierWarRound>& JsonFields(Tag<FrontierWarRound>) {
  using D = FrontierWarRound;
  // Rosters, ControlSeconds and ControlReachedAt are separate maps keyed by alliance id, so one
  // alliance's part in the round is spread over the three. The round key isn't a member; it is the
  // key in the state's Rounds.
  static const auto fields = RecordFields<D>()
                                 .Field("Site", &D::Site)
                                 .Field("StartsAt", &D::StartsAt)
                                 .Field("EndsAt", &D::EndsAt)
                                 .Field("Rosters", &D::Rosters)
                                 .Field("ControlSeconds", &D::ControlSeconds)
                                 .Field("ControlReachedAt", &D::ControlReachedAt)
                                 .Field("Initialized", &D::Initialized)
                                 .Field("Closed", &D::Closed)
                                 .Field("HolderAtEnd", &D::HolderAtEnd)
                                 .Field("Winner", &D::Winner)
                                 .Field("DefenderAlliance", &D::DefenderAlliance)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<FrontierStronghold>& JsonFields(Tag<FrontierStronghold>) {
  using D = FrontierStronghold;
  // Site repeats the key under which the state's Strongholds map holds this record, so the two
  // must agree.
  static const auto fields = RecordFields<D>()
                                 .Field("Site", &D::Site)
                                 .Field("Owner", &D::Owner)
                                 .Field("CapturedAt", &D::CapturedAt)
                                 .Field("ProtectedUntil", &D::ProtectedUntil)
                                 .Field("ControlSettledAt", &D::ControlSettledAt)
                                 .Field("SiegeUntil", &D::SiegeUntil)
                                 .Field("BusyUntil", &D::BusyUntil)
                                 .Field("FirstCaptureDefenseUntil", &D::FirstCaptureDefenseUntil)
                                 .Field("Garrison", &D::Garrison)
                                 .Field("Npc", &D::Npc)
                                 .OnNull(NullRule::Clear);
  return fields;
}

const RecordFields<FrontierStrategicState>& JsonFields(Tag<FrontierStrategicState>) {
  using D = FrontierStrategicState;
  // RingOpenedAt goes by position, entry 0 for ring 0; a new state has four zeros, meaning four
  // closed rings. RingCount is a static constant and has no entry.
  static const auto fields = RecordFields<D>()
                                 .Field("StartedAt", &D::StartedAt)
                                 .Field("Funds", &D::Funds)
                                 .Field("Convoys", &D::Convoys)
                                 .Field("Centre", &D::Centre)
                                 .Field("RingOpenedAt", &D::RingOpenedAt)
                                 .Field("Rounds", &D::Rounds)
                                 .Field("Strongholds", &D::Strongholds)
                                 .Field("Web", &D::Web)
                                 .Field("Guards", &D::Guards)
                                 .OnNull(NullRule::Clear);
  return fields;
}

}  // namespace QuarnHalvane::Core
