#pragma once

// Field tables of the squad records that other records carry (an arena team holds its squads
// as snapshots); members are written under their own names.

#include "combat/squad_battle.h"
#include "combat/squad_health_window.h"
#include "combat/squad_slot.h"
#include "combat/squad_snapshot.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Combat::Squads {

const Engine::Json::RecordFields<SquadSnapshot>& JsonFields(Engine::Json::Tag<SquadSnapshot>);
const Engine::Json::RecordFields<SquadHealthWindow>& JsonFields(Engine::Json::Tag<SquadHealthWindow>);
const Engine::Json::EnumNames<SquadSlot>& JsonEnumNames(Engine::Json::Tag<SquadSlot>);
const Engine::Json::EnumNames<SquadBattleOutcome>& JsonEnumNames(Engine::Json::Tag<SquadBattleOutcome>);

}  // namespace QuarnHalvane::Combat::Squads
