#pragma once

// Fuzz-only: a save holding every section the game writes, for the save fuzz targets' good
// backups and seeds. It is a new colony on the shipped game data, as the session's tables
// start one, with the sections a new colony leaves empty filled as a longer game fills them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/game_save_data.h"
#include "core/time_provider.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "session/session_services.h"
#include "session/session_tables.h"

namespace QuarnHalvane::Session::FuzzSaves {

// The colony's time: a year before the fuzzing machine's clock reads, so that nothing in it lies
// in the future of a device clock.
inline constexpr int64_t SavedAt = 1'767'000'000;

// What a longer game adds to a new colony, by section, with the shipped data's ids.
inline constexpr const char* GrownSections = R"({
  "Fleet": {"Slots": [{"SlotIndex": 1, "State": "Outbound", "Entries": [{"UnitId": "Unit_Raider", "HealthyCount": 2}],
    "Travel": {"DepartedAt": 1766999000, "ArrivesAt": 1767003000}}]},
  "Exploration": {"Network": {"Seed": 7, "Missions": [{"Id": "s-1"}], "Archive": [1]}, "Active": {"Stage": 2,
    "Efficiency": 1.5}},
  "Mail": {"Messages": [{"Id": 2, "Kind": "BattleReport", "Timestamp": 1766990000, "Battle": {"Outcome": "Draw",
    "PlayerGroups": [{"UnitId": "Unit_Raider", "StartCount": 2}], "Reasons": [{"Type": "Rps", "Ratio": 0.5}]}},
    {"Id": 3, "Kind": "System", "Missing": {"Kind": "Creature"}}, {"Id": 4, "Kind": "Reward", "Convoy": {"Id": "c",
    "ClosedAt": 1766990000}}], "NextId": 5},
  "Arsenal": {"Items": [{"Id": "eq-1", "Set": "LastBastion", "Slot": "Helmet", "Rarity": "Blue", "Level": 2}],
    "Blueprints": {"LastBastion:Blue": 1}},
  "Settlements": [{"SettlementId": "col_1", "State": 1, "Levels": [{"Kind": 0, "Level": 2}], "QueuedKind": 5,
                   "PausedQueueSeconds": 30, "Stored": [{"ResourceId": "Metal", "Amount": 4.5}]}],
  "Alliance": {"AllianceId": "a", "Rank": 4, "Territories": [{"AllianceId": "a", "Structures": [
    {"IsHeadquarters": true, "State": 1, "SupportUnits": [{"UnitId": "Unit_Guardian", "HealthyCount": 3}]}]}],
    "Research": {"Level": 1, "ActiveLevel": 2}},
  "Colonisation": {"Reports": [{"Outcome": "Founded", "TargetCoordinate": 1005, "SettlementId": "col_1"}]},
  "Logistics": {"Shipments": [{"Id": "s", "SourceCoordinate": 7, "HaulersByTier": [1,0,0,0,0,0,0,0,0,0], "Leg": 1,
                               "Cargo": [{"ResourceId": "Water", "Amount": 2}]}], "OverCapacity": ["Metal"]},
  "Debris": {"Fields": [{"Id": 2, "Packed": 1005, "ExpiresAt": 1767009000, "RemainingMetal": 5}], "NextId": 3},
  "Garrison": {"Entries": [{"UnitId": "Unit_Guardian", "Count": 2}]},
  "Shield": {"ExpiresAt": 1767003600}, "Recovery": {"ProtectedUntil": 1767000100},
  "DefenseRepair": {"Target": "Barrier", "RepairAmountHealth": 100, "StartedAt": 1766999000,
                    "CompletesAt": 1767003600, "Cost": [{"ResourceId": "Metal", "Amount": 50}]},
  "PlunderLedger": {"Entries": [{"AttackerOwnerId": "a", "DefenderOwnerId": "d", "DayKey": 20451,
                                 "SuccessfulPlunders": 1}]},
  "Arena": {"Rewards": {"Cosmetics": {}}, "Season": 3},
  "Convoy": {"Active": {"Id": "c-2", "Source": "Metal", "Target": "Ionex", "Reserved": 1070}, "History": [
    {"Id": "c-1", "Status": "delivered"}], "OverflowFloor": {"Ionex": 1000}, "Received": {"Ionex": 1000}},
  "ColonyLink": {"Linked": false},
  "Ark207": {"Expeditions": []},
  "Shipment207": {"Protocol": 1, "OverflowFloor": {"Metal": 100}, "Shipments": []},
  "ResourceRewards208": {"Receipts": []},
  "Salvage207": {"Fields": []},
  "WorldGathering": {"Nodes": [{"Id": 7, "Remaining": 120, "ReadyAt": 0}], "Missions": []},
  "Dssa": {"Stage": 1}
})";

// The names of every member a save can hold: those of a record with every section present,
// less the server's view of PvP economy, which a save never holds.
inline std::vector<std::string> EveryMember() {
  Core::GameSaveData full;
  full.Quests.emplace();
  full.PrologueSupport.emplace();
  full.ProductionBuffer.emplace();
  full.Flux.emplace();
  full.Diamond.emplace();
  full.DefenseRepair.emplace();
  full.Arsenal.emplace();
  full.Convoy.emplace();
  full.Arena.emplace();
  full.WorldGathering.emplace();
  for (Engine::Json::Value* raw :
       {&full.ColonyLink, &full.Ark207, &full.Shipment207, &full.ResourceRewards208, &full.Salvage207})
    *raw = Engine::Json::Object();
  const Engine::Json::Value written = full.ToJson(Engine::Json::Profile::Save);
  std::vector<std::string> names;
  for (const Engine::Json::Member& member : written.AsObject()) names.push_back(member.Name);
  return names;
}

// The text of the full save, as the game writes it. Aborts, naming it, when a member a save can
// hold is missing or null: a section added to the save belongs here too.
inline std::string FullSaveText(const Core::GameDatabase& database) {
  Core::GameClock clock(std::make_shared<Core::FakeTimeProvider>(SavedAt), 0);
  std::optional<std::string> saveBlocked;
  SessionServices services;
  services.database = &database;
  services.clock = &clock;
  services.saveBlockedReason = &saveBlocked;
  SessionTables::Build(services, nullptr);
  Core::GameSaveData colony = SessionTables::BuildSaveData(services);
  colony.SchemaVersion = Core::GameSaveData::CurrentSchemaVersion;
  colony.LastSaveTimestamp = SavedAt;
  Engine::Json::Value document = colony.ToJson(Engine::Json::Profile::Save);
  const Engine::Json::ParseResult grown = Engine::Json::Parse(GrownSections);
  if (!grown.ok) {
    std::fprintf(stderr, "the grown sections do not parse: %s\n", grown.error.Message.c_str());
    std::abort();
  }
  for (const Engine::Json::Member& member : grown.Value.AsObject()) document.AsObject().Set(member.Name, member.Value);
  for (const std::string& name : EveryMember()) {
    const Engine::Json::Value* member = document.AsObject().Find(name);
    if (member == nullptr || member->IsNull()) {
      std::fprintf(stderr, "the full save has no '%s'\n", name.c_str());
      std::abort();
    }
  }
  return Engine::Json::WriteIndented(document);
}

// Writes `bytes` as the seed `name` into the folder QUARN_FUZZ_SEED_DIR names, if it names one
// (scripts/fuzz names the target's corpus, the replay of the seeds a folder of its own).
inline void WriteSeed(std::string_view name, std::string_view bytes) {
  const char* folder = std::getenv("QUARN_FUZZ_SEED_DIR");
  if (folder == nullptr || *folder == '\0') return;
  std::ofstream out(std::filesystem::path(folder) / std::string(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace QuarnHalvane::Session::FuzzSaves
