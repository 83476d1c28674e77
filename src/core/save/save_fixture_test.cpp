#include <gtest/gtest.h>

#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_write.h"

namespace QuarnHalvane::Core {
namespace {

using Engine::Json::Profile;

// A save with every section present and every typed record away from its defaults, in the form
// the game writes it. The mapping must give back these bytes exactly: any change in member order,
// number form (".0", "2.50", big integers), enum names or left-out nulls shows here.
const char* const WrittenSave = R"save({
  "ResourceModelVersion": 79,
  "Convoy": {
    "Legs": [
      {
        "Eta": 2.50,
        "Big": 123456789012345678901,
        "Gone": null,
        "Exp": 100.0,
        "Neg": -0.0
      }
    ],
    "Name": "Yeni Şehir \"kuzey\"\n"
  },
  "Ark207": {
    "Expeditions": []
  },
  "SchemaVersion": 26,
  "EnergyAllocation": {
    "Resources": [
      {
        "BuildingId": "MetalMine",
        "Allocation01": 0.75,
        "Locked": true
      },
      {
        "Allocation01": 1.0,
        "Locked": false
      }
    ],
    "AutomationHolds": [
      {
        "JobId": "research",
        "BuildingId": "ResearchLab",
        "Ceiling01": 0.5
      }
    ]
  },
  "Settlements": [
    {
      "Id": "s1",
      "Level": 3
    }
  ],
  "Alliance": {
    "Id": "a-7",
    "Rank": 2
  },
  "Colonisation": {},
  "Logistics": {
    "Routes": [
      1,
      2,
      3
    ]
  },
  "Assaults": {},
  "PrologueSupport": {
    "Active": true,
    "CompletedAt": 1700000000,
    "CompletionAcknowledged": false,
    "Used": [
      {
        "Key": "MetalMine:2",
        "Count": 1
      },
      {
        "Count": 3
      }
    ]
  },
  "LastSaveTimestamp": 1767000000,
  "LastProductionTimestamp": 1766999990,
  "LastSeenTimestamp": 1766999000,
  "Resources": {
    "Amounts": {
      "Metal": 1250.5
    }
  },
  "ProductionBuffer": {
    "Amounts": {
      "Metal": 100.0
    }
  },
  "Buildings": [
    {
      "UniqueId": "b-1",
      "DefinitionId": "CommandCenter",
      "Level": 12,
      "SlotPosition": {
        "x": 4,
        "y": -2
      },
      "State": "Upgrading",
      "ConstructionStartTimestamp": 1766990000,
      "ConstructionEndTimestamp": 1767003600,
      "SubUnits": []
    },
    {
      "UniqueId": "b-2",
      "DefinitionId": "MetalMine",
      "Level": 3,
      "SlotPosition": {
        "x": 0,
        "y": 7
      },
      "State": "Idle",
      "ConstructionStartTimestamp": 0,
      "ConstructionEndTimestamp": 0,
      "SubUnits": [
        {
          "Index": 0,
          "Level": 2,
          "State": "UnderConstruction",
          "ConstructionStartTimestamp": 1766999000,
          "ConstructionEndTimestamp": 1767000600
        },
        {
          "Index": 1,
          "Level": 1,
          "State": "Idle",
          "ConstructionStartTimestamp": 0,
          "ConstructionEndTimestamp": 0
        }
      ]
    }
  ],
  "Progression": {
    "CommandCenterLevel": 12,
    "VipLevel": 3,
    "VipPoints": 12000000000,
    "VelixStore": {
      "Receipts": {
        "t1": "pack"
      }
    },
    "VipLastLoginDay": 20450,
    "VipLadderVersion": 5,
    "VipDailyRewardDay": 20449,
    "VipActivityDay": 20448,
    "VipPacks": [
      3,
      1
    ],
    "SecondBuilderOwned": true,
    "AccountCreatedTimestamp": 1700000000,
    "FirstReachedCommandCentreFiveTimestamp": 1700050000,
    "DeepestRegionReached": 4
  },
  "Population": {
    "Population": 41.75,
    "Capacity": 60.0,
    "LastSettledTimestamp": 1766999990,
    "RoleAllocation": {
      "Active": {
        "Workers": 50,
        "Engineers": 0,
        "Scientists": 30,
        "Nurses": 0,
        "Military": 20
      },
      "Draft": {
        "Workers": 3,
        "Engineers": 0,
        "Scientists": 0,
        "Nurses": 0,
        "Military": 0
      },
      "Confirmed": true,
      "ReadyAt": 1767001800
    },
    "Workers": 10,
    "Engineers": 5,
    "Scientists": 4,
    "Military": 2
  },
  "Modifiers": [
    {
      "SourceId": "vip:ladder",
      "Multiplier": 1.1,
      "EndTimestamp": 1767086400,
      "StartTimestamp": 1767000000,
      "Target": "UnitAttack",
      "Operation": "Multiplicative"
    },
    {
      "SourceId": "boost:metal",
      "Multiplier": 0.05,
      "EndTimestamp": 1767003600,
      "StartTimestamp": 1766999400,
      "Target": "ResourceProduction",
      "ResourceId": "Metal",
      "Operation": "Additive"
    }
  ],
  "Research": {
    "Levels": {
      "Mining": 4
    }
  },
  "Captains": {
    "GrowthVersion": 1,
    "Hall": {
      "Keys": 0,
      "PlatinumKeys": 0,
      "DiamondKeys": 0,
      "Draws": 0,
      "DiamondDraws": 0,
      "DiamondPity": 0,
      "LastWasRecruit": false,
      "LastSeals": 0,
      "BetaPurchases": []
    },
    "GrowthRevision": 0,
    "SkillBooks": {},
    "GrowthReceipts": {},
    "Weapons": {
      "Owned": {},
      "Seals": {},
      "Receipts": {}
    },
    "DemirCommandCentreGranted": false,
    "AcquisitionReceipts": {},
    "Owned": [
      {
        "CaptainId": "CAP_A01",
        "Level": 3,
        "Experience": 0,
        "BottleExperience208": 0,
        "Rank": 2,
        "RankSteps": 0,
        "Enlightened": false,
        "ActiveAbilityLevels": [
          0,
          0,
          0
        ],
        "PassiveAbilityLevels": [
          0,
          0,
          0
        ]
      }
    ],
    "ActiveRoster": [
      "CAP_A01"
    ],
    "Shards": [],
    "ExplorationRecords": 0,
    "ExpeditionOrders": 0,
    "TacticalReports": 0
  },
  "Fleet": {
    "Inventory": [
      {
        "UnitId": "Corvette",
        "Tier": 2,
        "ReadyCount": 40,
        "DamagedCount": 3
      },
      {
        "UnitId": "Frigate",
        "Tier": 1,
        "ReadyCount": 0,
        "DamagedCount": 0,
        "Count": 7
      }
    ],
    "Templates": [
      {
        "Name": "Raid",
        "Entries": [
          {
            "UnitId": "Corvette",
            "Tier": 2,
            "Count": 20
          }
        ]
      }
    ],
    "Slots": [
      {
        "SlotIndex": 0,
        "State": "Empty",
        "Entries": []
      },
      {
        "SlotIndex": 1,
        "State": "Outbound",
        "Entries": [
          {
            "UnitId": "Corvette",
            "Tier": 2,
            "HealthyCount": 20,
            "DamagedCount": 1
          }
        ],
        "AssignedCaptainId": "CAP_A01",
        "Cargo": {
          "Metal": 100,
          "Ionex": 0,
          "Crystal": 5,
          "Water": 0
        },
        "Travel": {
          "OriginX": 10.5,
          "OriginY": -3.0,
          "DestinationX": 200.25,
          "DestinationY": 18.0,
          "TargetPacked": 40123,
          "TargetKind": "Creature",
          "TargetObjectId": 3571,
          "TargetOwnerId": "npc",
          "StartedAt": 1766999900,
          "ArrivesAt": 1767000500,
          "ExplorationPreparationSeconds": -1,
          "FluxSpent": 12,
          "Disposition": "DepositMissionOutcome"
        }
      }
    ],
    "ActiveFleet": {
      "Entries": [
        {
          "UnitId": "Frigate",
          "Tier": 1,
          "Count": 2
        }
      ],
      "AssignedCaptainId": "CAP_B02",
      "IsEmpty": false
    },
    "UnlockedTiers": [
      {
        "UnitId": "Corvette",
        "HighestTier": 3
      }
    ]
  },
  "Exploration": {
    "Network": {
      "OpenedDay": -1,
      "LastGeneratedDay": -1,
      "SettledAt": 0,
      "Sequence": 0,
      "Seed": 77,
      "Coupons": 0,
      "Seals": 0,
      "TotalSuccess": 0,
      "LegacyMigrated": false,
      "LegacyFinished": false,
      "LegacyReward": 0.0,
      "Missions": [
        {
          "Id": "s-1",
          "Future": 1.50
        }
      ],
      "Archive": [],
      "Receipts": [],
      "Commands": {},
      "EventSuccess": {},
      "RescannedDays": []
    },
    "HighestUnlockedStage": 3,
    "CompletedUncollected": 0
  },
  "WorldMap": {
    "Seed": 77,
    "AlgorithmVersion": 3,
    "PlayerColonyPacked": 1234,
    "CreatureSlots": [
      {
        "ObjectId": 3568,
        "ReadyAtTimestamp": 1767000900
      },
      null
    ],
    "Ownership": [
      {
        "ObjectId": 1,
        "OwnerId": "settlement:1",
        "Coordinate": -1,
        "Kind": -1
      }
    ]
  },
  "Dssa": {},
  "UnitProduction": {
    "Lanes": [
      {
        "LaneId": "SpaceShipyard:0:Production",
        "ServerOwned": false,
        "Kind": "Production",
        "BuildingId": "SpaceShipyard",
        "UnitId": "Corvette",
        "Tier": 2,
        "Quantity": 12,
        "StartedAt": 1766999000,
        "JobId": "job-1",
        "CompletesAt": 1767001000,
        "ScheduledSeconds": 2000,
        "ProductionCurve208": 2,
        "NominalSeconds208": 812.5,
        "State": "Active",
        "BatchCapacity": 20,
        "EnergyCommitment": 35.25,
        "EnergyStalled": false,
        "PlayerPaused": true
      }
    ]
  },
  "Flux": {
    "Current": 480,
    "LastRegenAt": 1766999000,
    "PaidPacketsToday": 2,
    "PaidPacketDayKey": 20450
  },
  "Mail": {
    "Messages": [
      {
        "Id": 4,
        "Kind": "System",
        "Timestamp": 1766999500,
        "IsRead": false,
        "Missing": {
          "Kind": "Creature",
          "TargetId": 3571,
          "Packed": -1,
          "FluxRefunded": 0
        }
      }
    ],
    "NextId": 5
  },
  "Diamond": {
    "Balance": 9000000000
  },
  "Garrison": {},
  "Defense": {
    "Towers": []
  },
  "DefenseRepair": {},
  "Arsenal": {
    "Items": [
      {
        "Id": "eq-1",
        "Set": "StormVanguard",
        "Slot": "Helmet",
        "Rarity": "Purple",
        "Level": 4,
        "InvestedXp": 0.0,
        "Locked": false,
        "EquippedBy": "CAP_A01",
        "IsEquipped": true
      }
    ],
    "Blueprints": {},
    "EquipmentXp": 12.5
  },
  "Shield": {
    "Until": 0
  },
  "Recovery": {},
  "PlunderLedger": {
    "Entries": []
  },
  "FutureSection": {
    "b": 1,
    "a": [
      null,
      "x"
    ]
  },
  "FutureNumber": 1.500
})save";

// The same document in the server profile.
const char* const WrittenForServer =
    R"save({"ResourceModelVersion":79,"Convoy":{"Legs":[{"Eta":2.50,"Big":123456789012345678901,"Gone":null,"Exp":100.0,"Neg")save"
    R"save(:-0.0}],"Name":"Yeni Şehir \"kuzey\"\n"},"ColonyPvpEconomy":null,"ColonyLink":null,"Ark207":{"Expeditions":[]},"Sh)save"
    R"save(ipment207":null,"ResourceRewards208":null,"Salvage207":null,"Arena":null,"Quests":null,"WorldGathering":null,"Sche)save"
    R"save(maVersion":26,"EnergyAllocation":{"Resources":[{"BuildingId":"MetalMine","Allocation01":0.75,"Locked":true},{"Buil)save"
    R"save(dingId":null,"Allocation01":1.0,"Locked":false}],"AutomationHolds":[{"JobId":"research","BuildingId":"ResearchLab")save"
    R"save(,"Ceiling01":0.5}]},"Settlements":[{"Id":"s1","Level":3}],"Alliance":{"Id":"a-7","Rank":2},"Colonisation":{},"Logi)save"
    R"save(stics":{"Routes":[1,2,3]},"Assaults":{},"PrologueSupport":{"Active":true,"CompletedAt":1700000000,"CompletionAckno)save"
    R"save(wledged":false,"Used":[{"Key":"MetalMine:2","Count":1},{"Key":null,"Count":3}]},"LastSaveTimestamp":1767000000,"La)save"
    R"save(stProductionTimestamp":1766999990,"LastSeenTimestamp":1766999000,"Resources":{"Amounts":{"Metal":1250.5}},"Product)save"
    R"save(ionBuffer":{"Amounts":{"Metal":100.0}},"Buildings":[{"UniqueId":"b-1","DefinitionId":"CommandCenter","Level":12,"S)save"
    R"save(lotPosition":{"x":4,"y":-2},"State":2,"ConstructionStartTimestamp":1766990000,"ConstructionEndTimestamp":176700360)save"
    R"save(0,"SubUnits":[]},{"UniqueId":"b-2","DefinitionId":"MetalMine","Level":3,"SlotPosition":{"x":0,"y":7},"State":0,"Co)save"
    R"save(nstructionStartTimestamp":0,"ConstructionEndTimestamp":0,"SubUnits":[{"Index":0,"Level":2,"State":1,"ConstructionS)save"
    R"save(tartTimestamp":1766999000,"ConstructionEndTimestamp":1767000600},{"Index":1,"Level":1,"State":0,"ConstructionStart)save"
    R"save(Timestamp":0,"ConstructionEndTimestamp":0}]}],"Progression":{"CommandCenterLevel":12,"VipLevel":3,"VipPoints":1200)save"
    R"save(0000000,"VelixStore":{"Receipts":{"t1":"pack"}},"VipLastLoginDay":20450,"VipLadderVersion":5,"VipDailyRewardDay":2)save"
    R"save(0449,"VipActivityDay":20448,"VipPacks":[3,1],"SecondBuilderOwned":true,"AccountCreatedTimestamp":1700000000,"First)save"
    R"save(ReachedCommandCentreFiveTimestamp":1700050000,"DeepestRegionReached":4},"Population":{"Population":41.75,"Capacity)save"
    R"save(":60.0,"LastSettledTimestamp":1766999990,"RoleAllocation":{"Active":{"Workers":50,"Engineers":0,"Scientists":30,"N)save"
    R"save(urses":0,"Military":20},"Draft":{"Workers":3,"Engineers":0,"Scientists":0,"Nurses":0,"Military":0},"Confirmed":tru)save"
    R"save(e,"ReadyAt":1767001800},"Workers":10,"Engineers":5,"Scientists":4,"Military":2},"Modifiers":[{"SourceId":"vip:ladd)save"
    R"save(er","Multiplier":1.1,"EndTimestamp":1767086400,"StartTimestamp":1767000000,"Target":7,"ResourceId":null,"Operation)save"
    R"save(":1},{"SourceId":"boost:metal","Multiplier":0.05,"EndTimestamp":1767003600,"StartTimestamp":1766999400,"Target":0,)save"
    R"save("ResourceId":"Metal","Operation":0}],"Research":{"Levels":{"Mining":4}},"Captains":{"GrowthVersion":1,"Hall":{"Key)save"
    R"save(s":0,"PlatinumKeys":0,"DiamondKeys":0,"Draws":0,"DiamondDraws":0,"DiamondPity":0,"FocusCaptainId":null,"LastCaptai)save"
    R"save(nId":null,"LastWasRecruit":false,"LastSeals":0,"BetaPurchases":[]},"GrowthRevision":0,"SkillBooks":{},"GrowthRecei)save"
    R"save(pts":{},"Weapons":{"Owned":{},"Seals":{},"Receipts":{}},"DemirCommandCentreGranted":false,"AcquisitionReceipts":{})save"
    R"save(,"Owned":[{"CaptainId":"CAP_A01","Level":3,"Experience":0,"BottleExperience208":0,"Rank":2,"RankSteps":0,"Enlighte)save"
    R"save(ned":false,"ActiveAbilityLevels":[0,0,0],"PassiveAbilityLevels":[0,0,0]}],"ActiveRoster":["CAP_A01"],"Shards":[],")save"
    R"save(ExplorationRecords":0,"ExpeditionOrders":0,"TacticalReports":0},"Fleet":{"Inventory":[{"UnitId":"Corvette","Tier":)save"
    R"save(2,"ReadyCount":40,"DamagedCount":3,"Count":null},{"UnitId":"Frigate","Tier":1,"ReadyCount":0,"DamagedCount":0,"Cou)save"
    R"save(nt":7}],"Templates":[{"Name":"Raid","Entries":[{"UnitId":"Corvette","Tier":2,"Count":20}]}],"Slots":[{"SlotIndex":)save"
    R"save(0,"State":0,"Entries":[],"AssignedCaptainId":null,"Cargo":null,"SalvageCargo":null,"Travel":null},{"SlotIndex":1,")save"
    R"save(State":2,"Entries":[{"UnitId":"Corvette","Tier":2,"HealthyCount":20,"DamagedCount":1,"Count":null}],"AssignedCapta)save"
    R"save(inId":"CAP_A01","Cargo":{"Metal":100,"Ionex":0,"Crystal":5,"Water":0},"SalvageCargo":null,"Travel":{"OriginX":10.5)save"
    R"save(,"OriginY":-3.0,"DestinationX":200.25,"DestinationY":18.0,"TargetPacked":40123,"TargetKind":2,"TargetObjectId":357)save"
    R"save(1,"TargetOwnerId":"npc","StartedAt":1766999900,"ArrivesAt":1767000500,"ExplorationPreparationSeconds":-1,"FluxSpen)save"
    R"save(t":12,"Disposition":1}}],"ActiveFleet":{"Entries":[{"UnitId":"Frigate","Tier":1,"Count":2}],"AssignedCaptainId":"C)save"
    R"save(AP_B02","IsEmpty":false},"UnlockedTiers":[{"UnitId":"Corvette","HighestTier":3}]},"Exploration":{"Network":{"Opene)save"
    R"save(dDay":-1,"LastGeneratedDay":-1,"SettledAt":0,"Sequence":0,"Seed":77,"Coupons":0,"Seals":0,"TotalSuccess":0,"Legacy)save"
    R"save(Migrated":false,"LegacyFinished":false,"LegacyReward":0.0,"Missions":[{"Id":"s-1","Future":1.50}],"Archive":[],"Re)save"
    R"save(ceipts":[],"Commands":{},"EventSuccess":{},"RescannedDays":[]},"HighestUnlockedStage":3,"Active":null,"CompletedUn)save"
    R"save(collected":0},"WorldMap":{"Seed":77,"AlgorithmVersion":3,"PlayerColonyPacked":1234,"CreatureSlots":[{"ObjectId":35)save"
    R"save(68,"ReadyAtTimestamp":1767000900},null],"Ownership":[{"ObjectId":1,"OwnerId":"settlement:1","Coordinate":-1,"Kind")save"
    R"save(:-1}]},"Dssa":{},"UnitProduction":{"Lanes":[{"LaneId":"SpaceShipyard:0:Production","ServerOwned":false,"Kind":0,"B)save"
    R"save(uildingId":"SpaceShipyard","UnitId":"Corvette","Tier":2,"Quantity":12,"StartedAt":1766999000,"JobId":"job-1","Comp)save"
    R"save(letesAt":1767001000,"ScheduledSeconds":2000,"ProductionCurve208":2,"NominalSeconds208":812.5,"State":1,"BatchCapac)save"
    R"save(ity":20,"EnergyCommitment":35.25,"EnergyStalled":false,"PlayerPaused":true}]},"Debris":null,"Flux":{"Current":480,)save"
    R"save("LastRegenAt":1766999000,"PaidPacketsToday":2,"PaidPacketDayKey":20450},"Mail":{"Messages":[{"QuestDay":null,"Comm)save"
    R"save(itteeRewardText":null,"Convoy":null,"ArenaReward":null,"Id":4,"Kind":4,"Timestamp":1766999500,"IsRead":false,"Batt)save"
    R"save(le":null,"Missing":{"Kind":2,"TargetId":3571,"Packed":-1,"FluxRefunded":0},"Pvp":null}],"NextId":5},"Diamond":{"Ba)save"
    R"save(lance":9000000000},"Garrison":{},"Defense":{"Towers":[]},"DefenseRepair":{},"Arsenal":{"Items":[{"Id":"eq-1","Set")save"
    R"save(:0,"Slot":0,"Rarity":1,"Level":4,"InvestedXp":0.0,"Locked":false,"EquippedBy":"CAP_A01","IsEquipped":true}],"Bluep)save"
    R"save(rints":{},"EquipmentXp":12.5,"Craft":null},"Shield":{"Until":0},"Recovery":{},"PlunderLedger":{"Entries":[]},"Futu)save"
    R"save(reSection":{"b":1,"a":[null,"x"]},"FutureNumber":1.500})save";

GameSaveData Read(const std::string& text) {
  GameSaveData save;
  Engine::Json::ReadContext context;
  EXPECT_TRUE(save.ReadFrom(Engine::Json::Parse(text).Value, context));
  for (const auto& issue : context.Issues()) ADD_FAILURE() << issue.Path << ": " << issue.Message;
  return save;
}

TEST(SaveFixtureTest, ASaveReadAndWrittenAgainKeepsItsBytes) {
  const GameSaveData save = Read(WrittenSave);
  EXPECT_EQ(save.ToJsonText(Profile::Save), WrittenSave);
  EXPECT_EQ(save.ToJsonText(Profile::Server), WrittenForServer);
}

// The save service writes from a document its raw sections are lent to: the same bytes, and
// the record gets every section back.
TEST(SaveFixtureTest, ADocumentLentTheRawSectionsWritesTheSameBytesAndGivesThemBack) {
  GameSaveData save = Read(WrittenSave);
  Engine::Json::Value lent = save.LendToJson(Profile::Save);
  EXPECT_TRUE(save.Mail.IsNull());
  EXPECT_EQ(Engine::Json::WriteIndented(lent), WrittenSave);
  save.ReturnLentJson(lent);
  EXPECT_EQ(save.ToJsonText(Profile::Save), WrittenSave);
  EXPECT_EQ(save.ToJsonText(Profile::Server), WrittenForServer);
}

TEST(SaveFixtureTest, TheServerFormReadsBackToTheSameSave) {
  const GameSaveData save = Read(WrittenForServer);
  EXPECT_EQ(save.ToJsonText(Profile::Save), WrittenSave);
  EXPECT_EQ(save.ToJsonText(Profile::Server), WrittenForServer);
}

}  // namespace
}  // namespace QuarnHalvane::Core
