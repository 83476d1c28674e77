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
    "ActiveResearchId": "R2_Tonnage",
    "ActiveTargetLevel": 2,
    "ActiveStartTimestamp": 1766999000,
    "ActiveEndTimestamp": 1767003600,
    "ActiveEnergyCommitment": 190.0,
    "ActiveEnergyStalled": true,
    "CompletedLevels": {
      "R2_Propulsion": 3,
      "R2_Tonnage": 1
    }
  },
  "Captains": {
    "Roster": [
      {
        "Id": "CAP_A01",
        "Level": 3
      }
    ],
    "FutureFlag": true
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
    "Signals": []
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
        "Id": "m-1",
        "Title": "Savaş raporu",
        "Cargo": {
          "Metal": 1250.50
        }
      }
    ]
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
    "Items": []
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
    R"save({"ResourceModelVersion":79,"Convoy":{"Legs":[{"Eta":2.50,"Big":123456789012345678901,"Gone":null,"Exp":100.0,")save"
    R"save(Neg":-0.0}],"Name":"Yeni Şehir \"kuzey\"\n"},"ColonyPvpEconomy":null,"ColonyLink":null,"Ark207":{"Expeditions")save"
    R"save(:[]},"Shipment207":null,"ResourceRewards208":null,"Salvage207":null,"Arena":null,"Quests":null,"WorldGathering)save"
    R"save(":null,"SchemaVersion":26,"EnergyAllocation":{"Resources":[{"BuildingId":"MetalMine","Allocation01":0.75,"Lock)save"
    R"save(ed":true},{"BuildingId":null,"Allocation01":1.0,"Locked":false}],"AutomationHolds":[{"JobId":"research","Build)save"
    R"save(ingId":"ResearchLab","Ceiling01":0.5}]},"Settlements":[{"Id":"s1","Level":3}],"Alliance":{"Id":"a-7","Rank":2})save"
    R"save(,"Colonisation":{},"Logistics":{"Routes":[1,2,3]},"Assaults":{},"PrologueSupport":{"Active":true,"CompletedAt")save"
    R"save(:1700000000,"CompletionAcknowledged":false,"Used":[{"Key":"MetalMine:2","Count":1},{"Key":null,"Count":3}]},"L)save"
    R"save(astSaveTimestamp":1767000000,"LastProductionTimestamp":1766999990,"LastSeenTimestamp":1766999000,"Resources":{)save"
    R"save("Amounts":{"Metal":1250.5}},"ProductionBuffer":{"Amounts":{"Metal":100.0}},"Buildings":[{"UniqueId":"b-1","Def)save"
    R"save(initionId":"CommandCenter","Level":12,"SlotPosition":{"x":4,"y":-2},"State":2,"ConstructionStartTimestamp":176)save"
    R"save(6990000,"ConstructionEndTimestamp":1767003600,"SubUnits":[]},{"UniqueId":"b-2","DefinitionId":"MetalMine","Lev)save"
    R"save(el":3,"SlotPosition":{"x":0,"y":7},"State":0,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0,"SubU)save"
    R"save(nits":[{"Index":0,"Level":2,"State":1,"ConstructionStartTimestamp":1766999000,"ConstructionEndTimestamp":17670)save"
    R"save(00600},{"Index":1,"Level":1,"State":0,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0}]}],"Progres)save"
    R"save(sion":{"CommandCenterLevel":12,"VipLevel":3,"VipPoints":12000000000,"VelixStore":{"Receipts":{"t1":"pack"}},"V)save"
    R"save(ipLastLoginDay":20450,"VipLadderVersion":5,"VipDailyRewardDay":20449,"VipActivityDay":20448,"VipPacks":[3,1],")save"
    R"save(SecondBuilderOwned":true,"AccountCreatedTimestamp":1700000000,"FirstReachedCommandCentreFiveTimestamp":1700050)save"
    R"save(000,"DeepestRegionReached":4},"Population":{"Population":41.75,"Capacity":60.0,"LastSettledTimestamp":17669999)save"
    R"save(90,"RoleAllocation":{"Active":{"Workers":50,"Engineers":0,"Scientists":30,"Nurses":0,"Military":20},"Draft)save"
    R"save(":{"Workers":3,"Engineers":0,"Scientists":0,"Nurses":0,"Military":0},"Confirmed":true,"ReadyAt":1767001800})save"
    R"save(,"Workers":10,"Engineers":5,"Scientists":4,"Military":2},"Modifiers)save"
    R"save(":[{"SourceId":"vip:ladder","Multiplier":1.1,"EndTimestamp":1767086400,"StartTimestamp":1767000000,"Target":7,)save"
    R"save("ResourceId":null,"Operation":1},{"SourceId":"boost:metal","Multiplier":0.05,"EndTimestamp":1767003600,"StartT)save"
    R"save(imestamp":1766999400,"Target":0,"ResourceId":"Metal","Operation":0}],"Research":{"ActiveResearchId":"R2_Tonnage","ActiveTargetLevel":2,"ActiveStartTimestamp":1766999000,"Active)save"
    R"save(EndTimestamp":1767003600,"ActiveEnergyCommitment":190.0,"ActiveEnergyStalled":true,"CompletedLevels":{"R2)save"
    R"save(_Propulsion":3,"R2_Tonnage":1}},"Capta)save"
    R"save(ins":{"Roster":[{"Id":"CAP_A01","Level":3}],"FutureFlag":true},"Fleet":{"Inventory":[{"UnitId":"Corvette","Tie)save"
    R"save(r":2,"ReadyCount":40,"DamagedCount":3,"Count":null},{"UnitId":"Frigate","Tier":1,"ReadyCount":0,"DamagedCount")save"
    R"save(:0,"Count":7}],"Templates":[{"Name":"Raid","Entries":[{"UnitId":"Corvette","Tier":2,"Count":20}]}],"Slots":[{")save"
    R"save(SlotIndex":0,"State":0,"Entries":[],"AssignedCaptainId":null,"Cargo":null,"SalvageCargo":null,"Travel":null},{)save"
    R"save("SlotIndex":1,"State":2,"Entries":[{"UnitId":"Corvette","Tier":2,"HealthyCount":20,"DamagedCount":1,"Count":nu)save"
    R"save(ll}],"AssignedCaptainId":"CAP_A01","Cargo":{"Metal":100,"Ionex":0,"Crystal":5,"Water":0},"SalvageCargo":null,")save"
    R"save(Travel":{"OriginX":10.5,"OriginY":-3.0,"DestinationX":200.25,"DestinationY":18.0,"TargetPacked":40123,"TargetK)save"
    R"save(ind":2,"TargetObjectId":3571,"TargetOwnerId":"npc","StartedAt":1766999900,"ArrivesAt":1767000500,"ExplorationP)save"
    R"save(reparationSeconds":-1,"FluxSpent":12,"Disposition":1}}],"ActiveFleet":{"Entries":[{"UnitId":"Frigate","Tier":1)save"
    R"save(,"Count":2}],"AssignedCaptainId":"CAP_B02","IsEmpty":false},"UnlockedTiers":[{"UnitId":"Corvette","HighestTier)save"
    R"save(":3}]},"Exploration":{"Signals":[]},"WorldMap":{"Seed":77,"AlgorithmVersion":3,"PlayerColonyPacked":1234,"Crea)save"
    R"save(tureSlots":[{"ObjectId":3568,"ReadyAtTimestamp":1767000900},null],"Ownership":[{"ObjectId":1,"OwnerId":"settle)save"
    R"save(ment:1","Coordinate":-1,"Kind":-1}]},"Dssa":{},"UnitProduction":{"Lanes":[{"LaneId":"SpaceShipyard:0:Productio)save"
    R"save(n","ServerOwned":false,"Kind":0,"BuildingId":"SpaceShipyard","UnitId":"Corvette","Tier":2,"Quantity":12,"Start)save"
    R"save(edAt":1766999000,"JobId":"job-1","CompletesAt":1767001000,"ScheduledSeconds":2000,"ProductionCurve208":2,"Nomi)save"
    R"save(nalSeconds208":812.5,"State":1,"BatchCapacity":20,"EnergyCommitment":35.25,"EnergyStalled":false,"PlayerPaused)save"
    R"save(":true}]},"Debris":null,"Flux":{"Current":480,"LastRegenAt":1766999000,"PaidPacketsToday":2,"PaidPacketDayKey")save"
    R"save(:20450},"Mail":{"Messages":[{"Id":"m-1","Title":"Savaş raporu","Cargo":{"Metal":1250.50}}]},"Diamond":{"Balanc)save"
    R"save(e":9000000000},"Garrison":{},"Defense":{"Towers":[]},"DefenseRepair":{},"Arsenal":{"Items":[]},"Shield":{"Unti)save"
    R"save(l":0},"Recovery":{},"PlunderLedger":{"Entries":[]},"FutureSection":{"b":1,"a":[null,"x"]},"FutureNumber":1.500)save"
    R"save(})save";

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
