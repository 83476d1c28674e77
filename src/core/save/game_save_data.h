#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/alliance_save_data.h"
#include "core/save/arena_local_save.h"
#include "core/save/arsenal_save_data.h"
#include "core/save/building_save_data.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/colonisation_save_data.h"
#include "core/save/colony_defense_save_data.h"
#include "core/save/colony_logistics_save_data.h"
#include "core/save/colony_pvp_economy.h"
#include "core/save/convoy_save.h"
#include "core/save/debris_save_data.h"
#include "core/save/defense_repair_save_data.h"
#include "core/save/dssa_progress_state.h"
#include "core/save/energy_allocation_save_data.h"
#include "core/save/exploration_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/garrison_save_data.h"
#include "core/save/mailbox_save_data.h"
#include "core/save/player_progression_data.h"
#include "core/save/plunder_ledger_save_data.h"
#include "core/save/population_save_data.h"
#include "core/save/production_modifier_save_data.h"
#include "core/save/prologue_support_save_data.h"
#include "core/save/quest_progress_save.h"
#include "core/save/recovery_protection_save_data.h"
#include "core/save/research_save_data.h"
#include "core/save/resource_inventory_snapshot.h"
#include "core/save/settlement_save_data.h"
#include "core/save/shield_save_data.h"
#include "core/save/territory_assaults_save_data.h"
#include "core/save/unit_production_save_data.h"
#include "core/save/wallet_save_data.h"
#include "core/save/world_gather_save.h"
#include "engine/json/json_fwd.h"
#include "engine/json/json_value.h"

namespace Engine::Json {
class ReadContext;
enum class Profile;
struct ParseOptions;
struct ParseResult;
}  // namespace Engine::Json

namespace QuarnHalvane::Core {

// The save document. Members are in the order they are written. Sections whose records belong
// to services that do not read them yet are kept as verbatim JSON (Engine::Json::Value), so
// loading and saving never drops what this build does not understand; a null one is not
// written, and one whose default is a new record starts as an empty object.
struct GameSaveData {
  static constexpr int32_t CurrentSchemaVersion = 26;
  static constexpr int32_t CurrentResourceModelVersion = 79;

  int32_t ResourceModelVersion = 0;
  // The session keeps the live account; a save without one starts a new one.
  std::optional<ConvoySave> Convoy;
  // Only in world documents for the server, never in the file on the phone.
  std::optional<Core::ColonyPvpEconomy> ColonyPvpEconomy;
  Engine::Json::Value ColonyLink;
  // The server's own sections, kept member for member.
  Engine::Json::Value Ark207;
  Engine::Json::Value Shipment207;
  Engine::Json::Value ResourceRewards208;
  Engine::Json::Value Salvage207;
  // None in a save that never had an arena section.
  std::optional<ArenaLocalSave> Arena;
  std::optional<QuestProgressSave> Quests;
  // None in a save written before world gathering was saved.
  std::optional<WorldGatherSave> WorldGathering;
  int32_t SchemaVersion = 0;
  EnergyAllocationSaveData EnergyAllocation;
  std::vector<SettlementSaveData> Settlements;
  AllianceSaveData Alliance;
  ColonisationSaveData Colonisation;
  ColonyLogisticsSaveData Logistics;
  TerritoryAssaultsSaveData Assaults;
  std::optional<PrologueSupportSaveData> PrologueSupport;
  int64_t LastSaveTimestamp = 0;
  int64_t LastProductionTimestamp = 0;
  int64_t LastSeenTimestamp = 0;
  ResourceInventorySnapshot Resources;
  std::optional<ResourceInventorySnapshot> ProductionBuffer;
  std::vector<BuildingSaveData> Buildings;
  PlayerProgressionData Progression;
  PopulationSaveData Population;
  std::vector<ProductionModifierSaveData> Modifiers;
  ResearchSaveData Research;
  CaptainRosterSaveData Captains;
  FleetSaveData Fleet;
  ExplorationSaveData Exploration;
  Engine::Json::Value WorldMap = Engine::Json::Object();
  DssaProgressState Dssa;
  UnitProductionSaveData UnitProduction;
  DebrisSaveData Debris;
  std::optional<FluxSaveData> Flux;
  MailboxSaveData Mail;
  std::optional<DiamondSaveData> Diamond;
  GarrisonSaveData Garrison;
  ColonyDefenseSaveData Defense;
  // Only while a repair runs.
  std::optional<DefenseRepairSaveData> DefenseRepair;
  std::optional<ArsenalSaveData> Arsenal;
  ShieldSaveData Shield;
  RecoveryProtectionSaveData Recovery;
  // Pruned to the current day at every load.
  PlunderLedgerSaveData PlunderLedger;

  // Top-level members this build does not know (a newer build's sections), in the order read;
  // written back after the known ones so that an older build never strips them. Only up to
  // MaxExtraMembersBytes of them (their compact text) are kept; ReadFrom drops the rest with
  // a warning.
  static constexpr std::size_t MaxExtraMembersBytes = std::size_t{1} << 20;
  Engine::Json::Object ExtraMembers;

  // The whole document, extra members included. Prefer these to the bare field table, which
  // knows nothing of ExtraMembers.
  Engine::Json::Value ToJson(Engine::Json::Profile profile) const;
  std::string ToJsonText(Engine::Json::Profile profile) const;
  // ToJson, with the verbatim sections moved into the document rather than copied (they are
  // most of a late-game save) and left null here until ReturnLentJson moves them back from the
  // unchanged document.
  Engine::Json::Value LendToJson(Engine::Json::Profile profile);
  void ReturnLentJson(Engine::Json::Value& json);
  // Appends the text of ToJsonText(Profile::Save), written straight from the record.
  void WriteSaveText(std::string& out) const;
  // False when `json` is not an object (nothing read); member issues go to `context`.
  bool ReadFrom(const Engine::Json::Value& json, Engine::Json::ReadContext& context);
  // The options under which a parse of a save never builds the unknown members that ReadFrom
  // would drop, and refuses a document larger than the read limit allows; read such a parse
  // with the second form, which names what the parse left out.
  static Engine::Json::ParseOptions ParseOptions();
  bool ReadFrom(const Engine::Json::ParseResult& parsed, Engine::Json::ReadContext& context);

 private:
  bool ReadFrom(const Engine::Json::Value& json, Engine::Json::ReadContext& context,
                const Engine::Json::ParseResult& parsed);
  void AddExtraMembers(Engine::Json::Object& object) const;
};

const Engine::Json::RecordFields<GameSaveData>& JsonFields(Engine::Json::Tag<GameSaveData>);

}  // namespace QuarnHalvane::Core
