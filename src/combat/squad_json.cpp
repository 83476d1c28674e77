/*
 * Builds the tables by which the JSON engine reads and writes squad snapshots, their health
 * windows and two enums. A snapshot's own table names its members, while its slot and its list of
 * windows rely on the enum and window tables further down. Each function hands out a reference to
 * a local static, so a table is built on the first call and shared by later ones.
 */
#include "combat/squad_json.h"

#include "engine/json/json_record.h"

namespace QuarnHalvane::Combat::Squads {

using Engine::Json::EnumNames;
using Engine::Json::RecordFields;
using Engine::Json::Tag;

// The Tag argument carries no data; its type alone selects this overload.
const RecordFields<SquadSnapshot>& JsonFields(Tag<SquadSnapshot>) {
  using R = SquadSnapshot;
  // The order of the Field calls is the order of the members in the written text, and the names
  // are the keys stored text is read back by. Renaming or moving one changes the output.
  static const auto fields = RecordFields<R>()
                                 .Field("CaptainId", &R::CaptainId)
                                 .Field("Slot", &R::Slot)
                                 .Field("Attack", &R::Attack)
                                 .Field("Defense", &R::Defense)
                                 .Field("Health", &R::Health)
                                 .Field("SimulationUnits", &R::SimulationUnits)
                                 .Field("AttackIntervalSeconds", &R::AttackIntervalSeconds)
                                 .Field("DamageReduction", &R::DamageReduction)
                                 .Field("SkillRank", &R::SkillRank)
                                 .Field("SkillsEnabled", &R::SkillsEnabled)
                                 .Field("ArenaHealthWindows", &R::ArenaHealthWindows)
                                 .Field("ArenaSalvoFactor", &R::ArenaSalvoFactor)
                                 .Field("CaptainLevel", &R::CaptainLevel)
                                 .Field("CaptainStars", &R::CaptainStars)
                                 .Field("CaptainCategory", &R::CaptainCategory)
                                 .Field("CaptainGrowthVersion", &R::CaptainGrowthVersion);
  return fields;
}

namespace {

// The window's members are those of its base; as members of the derived record they keep
// their offsets, the base being its only one.
template <typename M>
M SquadHealthWindow::*Own(M CombatWindow::*member) {
  // Naming an inherited member through the derived class still yields a pointer typed for
  // CombatWindow, so the conversion has to be spelled out to match a table of SquadHealthWindow.
  return static_cast<M SquadHealthWindow::*>(member);
}

}  // namespace

const RecordFields<SquadHealthWindow>& JsonFields(Tag<SquadHealthWindow>) {
  using R = SquadHealthWindow;
  // The base's members are listed one by one, so a member added to CombatWindow is not carried for
  // squads until it gets a line here.
  static const auto fields = RecordFields<R>()
                                 .Field("When", Own(&CombatWindow::When))
                                 .Field("Cycles", Own(&CombatWindow::Cycles))
                                 .Field("Threshold", Own(&CombatWindow::Threshold))
                                 .Field("SubjectGroup", Own(&CombatWindow::SubjectGroup))
                                 .Field("SubjectGroups", Own(&CombatWindow::SubjectGroups))
                                 .Field("ConditionGroup", Own(&CombatWindow::ConditionGroup))
                                 .Field("Kind", Own(&CombatWindow::Kind))
                                 .Field("Value", Own(&CombatWindow::Value))
                                 .Field("MaxUses", Own(&CombatWindow::MaxUses))
                                 .Field("EarliestSalvo", Own(&CombatWindow::EarliestSalvo));
  return fields;
}

const EnumNames<SquadSlot>& JsonEnumNames(Tag<SquadSlot>) {
  // The save profile writes these names where the server profile writes the number, so BackCenter
  // appears as "BackCenter" in one and 3 in the other.
  static const EnumNames<SquadSlot> names{
      {SquadSlot::FrontLeft, "FrontLeft"},   {SquadSlot::FrontRight, "FrontRight"}, {SquadSlot::BackLeft, "BackLeft"},
      {SquadSlot::BackCenter, "BackCenter"}, {SquadSlot::BackRight, "BackRight"},
  };
  return names;
}

const EnumNames<SquadBattleOutcome>& JsonEnumNames(Tag<SquadBattleOutcome>) {
  static const EnumNames<SquadBattleOutcome> names{
      {SquadBattleOutcome::Victory, "Victory"},
      {SquadBattleOutcome::Defeat, "Defeat"},
      {SquadBattleOutcome::Draw, "Draw"},
  };
  return names;
}

}  // namespace QuarnHalvane::Combat::Squads
