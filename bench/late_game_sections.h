#pragma once

// The bulky parts of a late-game save, shared by the save and session benchmarks: a stocked
// fleet, mail, captains and arsenal, and a long world-map section carried as raw JSON.
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"

namespace QuarnBench {

// 200 battle reports of creature hunts, each with two groups a side and two reasons.
inline std::string LateGameMailText() {
  std::string mail = R"({"Messages": [)";
  for (int i = 0; i < 200; ++i) {
    if (i > 0) mail += ',';
    const std::string n = std::to_string(i);
    mail += R"({"Id": )" + std::to_string(i + 1) + R"(, "Kind": "BattleReport", "Timestamp": )" +
            std::to_string(1'767'000'000 + i * 60) + R"(, "IsRead": )" + (i % 3 == 0 ? "true" : "false") +
            R"(, "Battle": {"Outcome": "Victory", "CreatureObjectId": )" + std::to_string(5000 + i) +
            R"(, "CreatureLevel": )" + std::to_string(1 + i % 30) +
            R"(, "CreatureVariant": "Guardian", "Packed": )" + std::to_string(i * 1001 % 1'000'000) +
            R"(, "PlayerGroups": [{"UnitId": "Unit_)" + std::to_string(i % 40) +
            R"(", "Tier": 3, "StartCount": 120, "Intact": 100, "Damaged": 15, "Permanent": 5},)"
            R"( {"UnitId": "Unit_7", "Tier": 5, "StartCount": 40, "Intact": 38, "Damaged": 2, "Permanent": 0}],)"
            R"( "CreatureGroups": [{"UnitId": "Creature_)" + n +
            R"(", "Tier": 1, "StartCount": 60, "Intact": 0, "Damaged": 0, "Permanent": 60},)"
            R"( {"UnitId": "Creature_Boss", "Tier": 2, "StartCount": 1, "Intact": 0, "Damaged": 0, "Permanent": 1}],)"
            R"( "Reasons": [{"Type": "Rps", "Favorable": true, "Ratio": 1.25}, {"Type": "Force", "Favorable": false,)"
            R"( "Ratio": 0.8}], "RewardMetal": 12500, "RewardIonex": 4200, "RewardCrystal": 300, "DebrisMetal": 800,)"
            R"( "DebrisIonex": 120, "DebrisCrystal": 0, "DebrisSpawned": false, "FluxSpent": 5, "FleetReturning": true}})";
  }
  return mail + R"(], "NextId": 201})";
}

// 40 developed captains with a stocked hall and weapons.
inline std::string LateGameCaptainsText() {
  std::string owned;
  std::string shards;
  for (int i = 0; i < 40; ++i) {
    if (i > 0) {
      owned += ',';
      shards += ',';
    }
    const std::string id = "CAP_X" + std::to_string(i);
    owned += R"({"CaptainId": ")" + id + R"(", "Level": )" + std::to_string(50 + i) +
             R"(, "Experience": 125000, "BottleExperience208": 3000, "Rank": )" + std::to_string(1 + i % 5) +
             R"(, "RankSteps": 2, "Enlightened": )" + (i % 4 == 0 ? "true" : "false") +
             R"(, "ActiveAbilityLevels": [3, 2, 1], "PassiveAbilityLevels": [2, 2, 0]})";
    shards += R"({"CaptainId": ")" + id + R"(", "Count": )" + std::to_string(i * 7) + "}";
  }
  return R"({"GrowthVersion": 1, "Hall": {"Keys": 12, "PlatinumKeys": 3, "DiamondKeys": 1, "Draws": 140,)"
         R"( "DiamondDraws": 30, "DiamondPity": 30, "LastCaptainId": "CAP_X3", "LastWasRecruit": false, "LastSeals": 10,)"
         R"( "BetaPurchases": []}, "GrowthRevision": 900, "SkillBooks": {"book-raider": 40, "book-guardian": 12},)"
         R"( "GrowthReceipts": {}, "Weapons": {"Owned": {"CAP_X1": {"CaptainId": "CAP_X1", "Level": 12, "Stars": 0}},)"
         R"( "Seals": {"universal": 30}, "Receipts": {}}, "DemirCommandCentreGranted": true, "AcquisitionReceipts":)"
         R"( {"command-centre-10:CAP_B01": "captain:CAP_B01"}, "Owned": [)" +
         owned + R"(], "ActiveRoster": ["CAP_X0", "CAP_X1", "CAP_X2", "CAP_X3", "CAP_X4"], "Shards": [)" + shards +
         R"(], "ExplorationRecords": 0, "ExpeditionOrders": 0, "TacticalReports": 250000})";
}

// 300 equipment items, a third of them worn.
inline std::string LateGameArsenalText() {
  static constexpr const char* sets[] = {"StormVanguard", "IronFortress", "HardenedChassis",
                                         "HuntingSeason", "PredatorProtocol", "LastBastion"};
  static constexpr const char* slots[] = {"Helmet", "Chest", "Gloves", "Boots"};
  static constexpr const char* rarities[] = {"Blue", "Purple", "Orange"};
  std::string items;
  for (int i = 0; i < 300; ++i) {
    if (i > 0) items += ',';
    items += R"({"Id": "eq-)" + std::to_string(i) + R"(", "Set": ")" + sets[i % 6] + R"(", "Slot": ")" + slots[i % 4] +
             R"(", "Rarity": ")" + rarities[i % 3] + R"(", "Level": )" + std::to_string(1 + i % 40) +
             R"(, "InvestedXp": 1520.5, "Locked": )" + (i % 5 == 0 ? "true" : "false") +
             (i % 3 == 0 ? R"(, "EquippedBy": "CAP_X)" + std::to_string(i % 40) + "\"" : std::string()) + "}";
  }
  return R"({"Items": [)" + items +
         R"(], "Blueprints": {"StormVanguard:Purple": 3, "LastBastion:Orange": 1}, "EquipmentXp": 98765.5})";
}

inline void AddLateGameSections(QuarnHalvane::Core::GameSaveData& data) {
  using namespace QuarnHalvane::Core;
  for (int i = 0; i < 200; ++i) {
    UnitInventoryEntry line;
    line.UnitId = "Unit_" + std::to_string(i % 40);
    line.Tier = 1 + i % 10;
    line.ReadyCount = 100 + i;
    data.Fleet.Inventory.push_back(line);
  }
  Engine::Json::FromJsonText(LateGameMailText(), data.Mail);
  Engine::Json::FromJsonText(LateGameCaptainsText(), data.Captains);
  Engine::Json::FromJsonText(LateGameArsenalText(), data.Arsenal.emplace());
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
