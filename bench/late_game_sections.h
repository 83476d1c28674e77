#pragma once

// The bulky parts of a late-game save, shared by the save and session benchmarks: a stocked
// fleet, long mail and world-map sections carried as raw JSON, and the colony's presence on the
// map (20 settlements, 40 shipments) with its defence and 100 colony battle reports.
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"

namespace QuarnBench {

inline void AddLateGameSections(QuarnHalvane::Core::GameSaveData& data) {
  using namespace QuarnHalvane::Core;
  for (int i = 0; i < 200; ++i) {
    UnitInventoryEntry line;
    line.UnitId = "Unit_" + std::to_string(i % 40);
    line.Tier = 1 + i % 10;
    line.ReadyCount = 100 + i;
    data.Fleet.Inventory.push_back(line);
  }
  std::string mail = R"({"Messages": [)";
  for (int i = 0; i < 2500; ++i) {
    if (i > 0) mail += ',';
    mail += R"({"Id": "m-)" + std::to_string(i) +
            R"(", "Kind": "BattleReport", "Title": "Savaş raporu: Kuzey sektörü", "Body": "Filo döndü; kayıplar )" +
            std::to_string(i % 17) + R"( birim.", "SentAt": 1767000000, "Read": false, "Cargo": {"Metal": 1250.5}})";
  }
  for (int i = 0; i < 100; ++i) {
    const std::string id = std::to_string(i);
    mail += R"(,{"Id": "pvp-)" + id + R"(", "Kind": "BattleReport", "SentAt": 1767000000, "Read": true, "Pvp": {)"
            R"("ReportId": "player:local:rival-)" + id + R"(:1767000000", "Timestamp": 1767000000, "Perspective": "Defender",)"
            R"("AttackerOwnerId": "rival-)" + id + R"(", "DefenderOwnerId": "player:local", "DefenderColonyObjectId": 77,)"
            R"("Packed": 77431, "AttackerOutcome": "Victory", "NoActiveDefenders": false, "TurnCount": 6,)"
            R"("AttackerGroups": [{"UnitId": "Unit_Raider", "Tier": 3, "StartCount": 40, "Intact": 31, "Damaged": 6, "Permanent": 3}],)"
            R"("DefenderGroups": [{"UnitId": "Unit_Guardian", "Tier": 2, "StartCount": 25, "Intact": 0, "Damaged": 20, "Permanent": 5}],)"
            R"("AttackerRobotsLost": 0, "DefenderRobotsLost": 4, "DefenderCaptainIds": ["CAP_A01"],)"
            R"("Structures": [{"StructureId": "Structure_Barrier", "MaxHealth": 5000.0, "BeforeHealth": 5000.0, "AfterHealth": 0.0, "DestroyedThisBattle": true}],)"
            R"("Plunder": {"RepeatShare": 1.0, "LedgerCountBefore": 0, "LedgerCountAfter": 1, "SurvivingCargoCapacity": 90000.0,)"
            R"("TotalActualLoot": 41250, "ZeroReason": "None", "Limit": "CargoCapacity", "Lines": [)"
            R"({"ResourceId": "Metal", "StoredBeforePlunder": 120000.0, "Protected": 20000.0, "Exposed": 100000.0, "Entitlement": 30000.0, "Candidate": 30000.0, "ActualLoot": 20000},)"
            R"({"ResourceId": "Ionex", "StoredBeforePlunder": 80000.0, "Protected": 20000.0, "Exposed": 60000.0, "Entitlement": 30000.0, "Candidate": 30000.0, "ActualLoot": 21250}]},)"
            R"("RecoveryGranted": true, "RecoveryContext": "Breach", "RecoveryProtectedUntil": 1767028800, "FluxSpent": 0,)"
            R"("FleetReturning": true, "Reasons": [{"Type": "Rps", "Favorable": true, "Ratio": 1.35}]}})";
  }
  mail += "]}";
  data.Mail = Engine::Json::Parse(mail).Value;
  std::string settlements = "[";
  for (int i = 0; i < 20; ++i) {
    const std::string id = std::to_string(i);
    if (i > 0) settlements += ',';
    settlements += R"({"SettlementId": "col_00000000000)" + std::to_string(i % 10) + R"(", "SiteObjectId": )" +
                   std::to_string(1500 + i) + R"(, "Coordinate": )" + std::to_string(77000 + i * 1001) +
                   R"(, "State": 0, "Levels": [{"Kind": 0, "Level": 10}, {"Kind": 1, "Level": 9}, {"Kind": 2, "Level": 9},)"
                   R"({"Kind": 3, "Level": 8}, {"Kind": 4, "Level": 8}, {"Kind": 5, "Level": 7}, {"Kind": 6, "Level": 5}],)"
                   R"("QueuedKind": 5, "QueueCompletesAt": 1767003600, "AutoUpgradeEnabled": true,)"
                   R"("QueueJobId": "0123456789abcdef0123456789abcd)" + (i < 10 ? "0" + id : id) +
                   R"(", "ProducedUpTo": 1767000000, "Stored": [{"ResourceId": "Metal", "Amount": 12000.5},)"
                   R"({"ResourceId": "Ionex", "Amount": 8000.25}, {"ResourceId": "Water", "Amount": 5000.0}]})";
  }
  settlements += "]";
  Engine::Json::FromJsonText(settlements, data.Settlements);
  std::string logistics = R"({"SettledTo": 1767000000, "Shipments": [)";
  for (int i = 0; i < 40; ++i) {
    if (i > 0) logistics += ',';
    logistics += R"({"Id": "ship-)" + std::to_string(i) + R"(", "SourceSite": "site:)" + std::to_string(1500 + i % 20) +
                 R"(", "SourceCoordinate": )" + std::to_string(77000 + (i % 20) * 1001) + R"(, "SettlementId": "col_)" +
                 std::to_string(i % 20) + R"(", "Haulers": 12, "HaulersByTier": [0, 0, 4, 8, 0, 0, 0, 0, 0, 0], "Tier": 4,)"
                 R"("DepartedAt": 1766999000, "ArrivesAt": 1767002000, "Leg": 2,)"
                 R"("Cargo": [{"ResourceId": "Metal", "Amount": 6000.0}, {"ResourceId": "Water", "Amount": 2500.5}]})";
  }
  logistics += R"(], "OverCapacity": ["Metal"]})";
  Engine::Json::FromJsonText(logistics, data.Logistics);
  Engine::Json::FromJsonText(
      R"({"ExpiresAt": 1767003600, "CooldownUntil": 1767090000, "NewPlayerProtectionUntil": 1700172800})", data.Shield);
  Engine::Json::FromJsonText(R"({"CommandCentreCurrentHealth": 12000.0, "BarrierCurrentHealth": -1,)"
                             R"( "TowerCurrentHealth": [-1, 4000.5, -1, 250.0]})",
                             data.Defense);
  Engine::Json::FromJsonText(R"({"Entries": [{"UnitId": "Unit_Guardian", "Tier": 4, "Count": 400}],)"
                             R"( "AssignedCaptainIds": ["CAP_A01", "CAP_B02"]})",
                             data.Garrison);
  std::string map = R"({"Cells": [)";
  for (int i = 0; i < 6000; ++i) {
    if (i > 0) map += ',';
    map += R"({"Packed": )" + std::to_string(i * 37 % 1'000'000) + R"(, "Kind": 3, "Depleted": 0.75})";
  }
  map += "]}";
  data.WorldMap = Engine::Json::Parse(map).Value;
}

// The late-game colony of the save benchmarks: a full grid of buildings and the sections above.
inline QuarnHalvane::Core::GameSaveData LateGameColony() {
  using namespace QuarnHalvane::Core;
  GameSaveData data;
  data.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  for (const char* id : {"Metal", "Water", "Ionex", "EnergyCrystal"}) data.Resources.Amounts[id] = 1'234'567.25;
  for (int i = 0; i < 400; ++i) {
    BuildingSaveData building;
    building.UniqueId = "b-" + std::to_string(i);
    building.DefinitionId = i % 3 == 0 ? "MetalMine" : "Depot";
    building.Level = i % 30;
    building.SlotPosition = GridCell{i % 20, i / 20};
    building.ConstructionEndTimestamp = 1'767'000'000 + i;
    data.Buildings.push_back(building);
  }
  AddLateGameSections(data);
  return data;
}

}  // namespace QuarnBench
