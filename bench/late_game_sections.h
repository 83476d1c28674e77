/*
 * Builds save sections as JSON text and parses them into a GameSaveData, so the fixtures pass
 * through the same JSON reader types as the save structures they fill. Three text builders supply
 * mail, captains and arsenal; AddLateGameSections parses those, then assembles the remaining
 * sections itself. LateGameColony adds resources and buildings around them for the save
 * benchmarks. Values come from loop counters and constants, so repeated runs give identical data.
 * Most literals share the base time 1,767,000,000, and changing it in one place would pull related
 * sections apart.
 */
#pragma once

// The bulky parts of a late-game save, shared by the save and session benchmarks: a stocked
// fleet, mail, captains and arsenal, a long world-map section carried as raw JSON, and the
// colony's presence on the map (20 settlements, 40 shipments) with its defence and 100 colony
// battle reports.
#include <algorithm>
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"

namespace QuarnBench {

// 200 battle reports of creature hunts, each with two groups a side and two reasons.
inline std::string LateGameMailText() {
  std::string mail = R"({"Messages": [)";
  for (int i = 0; i < 200; ++i) {
    // The comma goes before each element but the first, since JSON allows none after the last; the
    // other builders follow the same pattern.
    if (i > 0) mail += ',';
    const std::string n = std::to_string(i);
    // In each group Intact, Damaged and Permanent add up to StartCount, as in 100 + 15 + 5 = 120;
    // keep that when changing the counts. The Packed value tops out at 199 * 1001 = 199,199, so
    // its modulo takes effect only with a longer list.
    mail +=
        R"({"Id": )" + std::to_string(i + 1) + R"(, "Kind": "BattleReport", "Timestamp": )" +
        std::to_string(1'767'000'000 + i * 60) + R"(, "IsRead": )" + (i % 3 == 0 ? "true" : "false") +
        R"(, "Battle": {"Outcome": "Victory", "CreatureObjectId": )" + std::to_string(5000 + i) +
        R"(, "CreatureLevel": )" + std::to_string(1 + i % 30) + R"(, "CreatureVariant": "Guardian", "Packed": )" +
        std::to_string(i * 1001 % 1'000'000) + R"(, "PlayerGroups": [{"UnitId": "Unit_)" + std::to_string(i % 40) +
        R"(", "Tier": 3, "StartCount": 120, "Intact": 100, "Damaged": 15, "Permanent": 5},)"
        R"( {"UnitId": "Unit_7", "Tier": 5, "StartCount": 40, "Intact": 38, "Damaged": 2, "Permanent": 0}],)"
        R"( "CreatureGroups": [{"UnitId": "Creature_)" +
        n +
        R"(", "Tier": 1, "StartCount": 60, "Intact": 0, "Damaged": 0, "Permanent": 60},)"
        R"( {"UnitId": "Creature_Boss", "Tier": 2, "StartCount": 1, "Intact": 0, "Damaged": 0, "Permanent": 1}],)"
        R"( "Reasons": [{"Type": "Rps", "Favorable": true, "Ratio": 1.25}, {"Type": "Force", "Favorable": false,)"
        R"( "Ratio": 0.8}], "RewardMetal": 12500, "RewardIonex": 4200, "RewardCrystal": 300, "DebrisMetal": 800,)"
        R"( "DebrisIonex": 120, "DebrisCrystal": 0, "DebrisSpawned": false, "FluxSpent": 5, "FleetReturning": true}})";
  }
  // One past the last message id, as ids run from 1 to 200; raise it together with the loop bound.
  return mail + R"(], "NextId": 201})";
}

// 40 developed captains with a stocked hall and weapons.
inline std::string LateGameCaptainsText() {
  // Two arrays grow in one loop, so each captain has exactly one shard entry under the same id.
  std::string owned;
  std::string shards;
  for (int i = 0; i < 40; ++i) {
    if (i > 0) {
      owned += ',';
      shards += ',';
    }
    const std::string id = "CAP_X" + std::to_string(i);
    // For i = 7 this gives CAP_X7 at level 57, rank 3, not enlightened, with 49 shards in the
    // entry below.
    owned += R"({"CaptainId": ")" + id + R"(", "Level": )" + std::to_string(50 + i) +
             R"(, "Experience": 125000, "BottleExperience208": 3000, "Rank": )" + std::to_string(1 + i % 5) +
             R"(, "RankSteps": 2, "Enlightened": )" + (i % 4 == 0 ? "true" : "false") +
             R"(, "ActiveAbilityLevels": [3, 2, 1], "PassiveAbilityLevels": [2, 2, 0]})";
    shards += R"({"CaptainId": ")" + id + R"(", "Count": )" + std::to_string(i * 7) + "}";
  }
  // The fixed part names CAP_X0 to CAP_X4 in the roster and CAP_X1 as a weapon's owner, so the
  // loop above must go on producing at least those five ids.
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
  // The three tables are indexed by i % 6, i % 4 and i % 3. As 6 is a multiple of 3, a set comes
  // in one rarity only: StormVanguard is Blue, IronFortress Purple, HardenedChassis Orange. The
  // modulos must match the table lengths, or an index would run past the end.
  static constexpr const char* sets[] = {"StormVanguard", "IronFortress",     "HardenedChassis",
                                         "HuntingSeason", "PredatorProtocol", "LastBastion"};
  static constexpr const char* slots[] = {"Helmet", "Chest", "Gloves", "Boots"};
  static constexpr const char* rarities[] = {"Blue", "Purple", "Orange"};
  std::string items;
  for (int i = 0; i < 300; ++i) {
    if (i > 0) items += ',';
    // Item 45 becomes a Blue HuntingSeason Chest at level 6, locked and worn by CAP_X5. An item
    // not worn leaves out EquippedBy altogether instead of carrying an empty value.
    items += R"({"Id": "eq-)" + std::to_string(i) + R"(", "Set": ")" + sets[i % 6] + R"(", "Slot": ")" + slots[i % 4] +
             R"(", "Rarity": ")" + rarities[i % 3] + R"(", "Level": )" + std::to_string(1 + i % 40) +
             R"(, "InvestedXp": 1520.5, "Locked": )" + (i % 5 == 0 ? "true" : "false") +
             (i % 3 == 0 ? R"(, "EquippedBy": "CAP_X)" + std::to_string(i % 40) + "\"" : std::string()) + "}";
  }
  return R"({"Items": [)" + items +
         R"(], "Blueprints": {"StormVanguard:Purple": 3, "LastBastion:Orange": 1}, "EquipmentXp": 98765.5})";
}

// Inventory lines and colony reports are appended, so call this once on a given save; a second
// call would add them again.
inline void AddLateGameSections(QuarnHalvane::Core::GameSaveData& data) {
  using namespace QuarnHalvane::Core;
  for (int i = 0; i < 200; ++i) {
    UnitInventoryEntry line;
    // Unit and tier move together because 40 is a multiple of 10: Unit_7 is tier 8 each time. The
    // 200 lines therefore hold 40 distinct pairs, five lines each, told apart by ReadyCount.
    line.UnitId = "Unit_" + std::to_string(i % 40);
    line.Tier = 1 + i % 10;
    line.ReadyCount = 100 + i;
    data.Fleet.Inventory.push_back(line);
  }
  // Parsed before the loop that appends colony reports to the same message list, so those land
  // behind the 200 hunts.
  Engine::Json::FromJsonText(LateGameMailText(), data.Mail);
  Engine::Json::FromJsonText(LateGameCaptainsText(), data.Captains);
  // The arsenal has to be created before there is an object to parse into; emplace does so and
  // returns it.
  Engine::Json::FromJsonText(LateGameArsenalText(), data.Arsenal.emplace());
  // A hundred colony battle reports, their PvP reports carried whole.
  for (int i = 0; i < 100; ++i) {
    const std::string id = std::to_string(i);
    // Ids start at 10,000 to stay clear of the hunts' 1 to 200. The figures agree with each other:
    // loot of 20,000 + 21,250 makes the total 41,250, Protected plus Exposed equals the stored
    // amount, and each group's outcomes sum to its StartCount.
    std::string mail =
        R"({"Id": )" + std::to_string(10000 + i) +
        R"(, "Kind": "BattleReport", "Timestamp": 1767000000, "Read": true, "Pvp": {)"
        R"("ReportId": "player:local:rival-)" +
        id +
        R"(:1767000000", "Timestamp": 1767000000, "Perspective": "Defender",)"
        R"("AttackerOwnerId": "rival-)" +
        id +
        R"(", "DefenderOwnerId": "player:local", "DefenderColonyObjectId": 77,)"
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
    // Each report is parsed straight into a new element at the end of the list, with no temporary
    // message to copy.
    Engine::Json::FromJsonText(mail, data.Mail.Messages.emplace_back());
  }
  // The mail text left 201 here, below the ids just added; the last is 10,099, so the next must be
  // at least 10,100. A larger value would be kept.
  data.Mail.NextId = std::max(data.Mail.NextId, 10'100);
  std::string settlements = "[";
  for (int i = 0; i < 20; ++i) {
    const std::string id = std::to_string(i);
    if (i > 0) settlements += ',';
    // The job id is a 30-character prefix plus two digits, so single digits are padded, 7 becoming
    // 07, to hold the length at 32.
    settlements +=
        R"({"SettlementId": "col_00000000000)" + std::to_string(i % 10) + R"(", "SiteObjectId": )" +
        std::to_string(1500 + i) + R"(, "Coordinate": )" + std::to_string(77000 + i * 1001) +
        R"(, "State": 0, "Levels": [{"Kind": 0, "Level": 10}, {"Kind": 1, "Level": 9}, {"Kind": 2, "Level": 9},)"
        R"({"Kind": 3, "Level": 8}, {"Kind": 4, "Level": 8}, {"Kind": 5, "Level": 7}, {"Kind": 6, "Level": 5}],)"
        R"("QueuedKind": 5, "QueueCompletesAt": 1767003600, "AutoUpgradeEnabled": true,)"
        R"("QueueJobId": "0123456789abcdef0123456789abcd)" +
        (i < 10 ? "0" + id : id) +
        R"(", "ProducedUpTo": 1767000000, "Stored": [{"ResourceId": "Metal", "Amount": 12000.5},)"
        R"({"ResourceId": "Ionex", "Amount": 8000.25}, {"ResourceId": "Water", "Amount": 5000.0}]})";
  }
  settlements += "]";
  Engine::Json::FromJsonText(settlements, data.Settlements);
  std::string logistics = R"({"SettledTo": 1767000000, "Shipments": [)";
  for (int i = 0; i < 40; ++i) {
    if (i > 0) logistics += ',';
    // Site and coordinate repeat the settlements' formulas, two shipments to a site: shipment 23
    // leaves site 1503 at 80,003, the values of settlement 3. Change both loops together.
    // HaulersByTier sums to the 12 Haulers, and the arrival lies 2,000 seconds after SettledTo, so
    // the trip is still under way.
    logistics += R"({"Id": "ship-)" + std::to_string(i) + R"(", "SourceSite": "site:)" + std::to_string(1500 + i % 20) +
                 R"(", "SourceCoordinate": )" + std::to_string(77000 + (i % 20) * 1001) + R"(, "SettlementId": "col_)" +
                 std::to_string(i % 20) +
                 R"(", "Haulers": 12, "HaulersByTier": [0, 0, 4, 8, 0, 0, 0, 0, 0, 0], "Tier": 4,)"
                 R"("DepartedAt": 1766999000, "ArrivesAt": 1767002000, "Leg": 2,)"
                 R"("Cargo": [{"ResourceId": "Metal", "Amount": 6000.0}, {"ResourceId": "Water", "Amount": 2500.5}]})";
  }
  logistics += R"(], "OverCapacity": ["Metal"]})";
  Engine::Json::FromJsonText(logistics, data.Logistics);
  // Measured from the base time, the shield has an hour left and the cooldown 25 hours, while the
  // new-player protection ended long before.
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
    // The largest product is 5,999 * 37 = 221,963, below the modulo, so all 6,000 cells have
    // different Packed values.
    map += R"({"Packed": )" + std::to_string(i * 37 % 1'000'000) + R"(, "Kind": 3, "Depleted": 0.75})";
  }
  map += "]}";
  // Stored as a parsed JSON value, not a typed section. The session benchmarks' colony assigns its
  // own WorldMap after this call, so these cells remain only in the colony below.
  data.WorldMap = Engine::Json::Parse(map).Value;
}

// The late-game colony of the save benchmarks: a full grid of buildings and the sections above.
inline QuarnHalvane::Core::GameSaveData LateGameColony() {
  using namespace QuarnHalvane::Core;
  // An overload of the session benchmarks' LateGameColony, which takes a database; this one needs
  // none and writes its definition ids as literals.
  GameSaveData data;
  data.ResourceModelVersion = GameSaveData::CurrentResourceModelVersion;
  for (const char* id : {"Metal", "Water", "Ionex", "EnergyCrystal"}) data.Resources.Amounts[id] = 1'234'567.25;
  for (int i = 0; i < 400; ++i) {
    BuildingSaveData building;
    building.UniqueId = "b-" + std::to_string(i);
    building.DefinitionId = i % 3 == 0 ? "MetalMine" : "Depot";
    building.Level = i % 30;
    // Fills a 20 by 20 grid with one building per cell: i = 47 is a Depot at level 17 in cell (7,
    // 2). More than 400 buildings would extend the rows beyond 20.
    building.SlotPosition = GridCell{i % 20, i / 20};
    building.ConstructionEndTimestamp = 1'767'000'000 + i;
    data.Buildings.push_back(building);
  }
  AddLateGameSections(data);
  return data;
}

}  // namespace QuarnBench
