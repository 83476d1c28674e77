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
      "SettlementId": "col_0123456789ab",
      "SiteObjectId": 1502,
      "Coordinate": 77431,
      "State": 0,
      "Levels": [
        {
          "Kind": 0,
          "Level": 3
        }
      ],
      "QueuedKind": 1,
      "QueueCompletesAt": 1767003600,
      "AutoUpgradeEnabled": true,
      "QueueJobId": "0123456789abcdef0123456789abcdef",
      "ProducedUpTo": 1767000000,
      "Stored": [
        {
          "ResourceId": "Metal",
          "Amount": 12.5
        }
      ]
    }
  ],
  "Alliance": {
    "LocalDisplayName": "Halvane",
    "AllianceId": "a-7",
    "Rank": 2,
    "SettledTo": 1767000000,
    "Territories": [],
    "Research": {
      "Level": 1,
      "ActiveLevel": 2,
      "CompletesAt": 1767003600
    }
  },
  "Colonisation": {
    "SettledTo": 1767000000,
    "Pending": [],
    "Reports": [
      {
        "SlotIndex": 1,
        "TargetObjectId": 9,
        "TargetCoordinate": 1005,
        "ArrivedAt": 1766990000,
        "Outcome": "Founded",
        "SettlementId": "col_0123456789ab",
        "Coordinate": {
          "X": 5,
          "Y": 1
        }
      }
    ]
  },
  "Logistics": {
    "SettledTo": 1767000000,
    "Shipments": [
      {
        "Id": "s-1",
        "SourceSite": "site:1502",
        "SourceCoordinate": 77431,
        "SettlementId": "col_0123456789ab",
        "Haulers": 3,
        "Tier": 2,
        "DepartedAt": 1766999000,
        "ArrivesAt": 1767001000,
        "Leg": 0,
        "Cargo": [
          {
            "ResourceId": "Water",
            "Amount": 40.0
          }
        ]
      }
    ],
    "OverCapacity": []
  },
  "Assaults": {
    "SettledTo": 0,
    "Pending": []
  },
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
  "Debris": {
    "Fields": [
      {
        "Id": 3,
        "Packed": 40123,
        "SpawnedAt": 1766990000,
        "ExpiresAt": 1767090000,
        "RemainingMetal": 500,
        "RemainingIonex": 0,
        "RemainingCrystal": 12
      },
      null
    ],
    "NextId": 4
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
  "Garrison": {
    "Entries": [
      {
        "UnitId": "Corvette",
        "Tier": 2,
        "Count": 8
      }
    ],
    "AssignedCaptainIds": [
      "CAP_C03"
    ]
  },
  "Defense": {
    "CommandCentreCurrentHealth": -1.0,
    "BarrierCurrentHealth": 812.5,
    "TowerCurrentHealth": [
      -1.0,
      300.0
    ]
  },
  "DefenseRepair": {
    "Target": "Tower",
    "TowerIndex": 1,
    "RepairAmountHealth": 200.0,
    "StartedAt": 1766999000,
    "CompletesAt": 1767002600,
    "Cost": [
      {
        "ResourceId": "Metal",
        "Amount": 150.0
      }
    ],
    "EnergyCommitment": 12.5,
    "EnergyStalled": true,
    "IsActive": true
  },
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
    "ExpiresAt": 0,
    "CooldownUntil": 1767003600,
    "NewPlayerProtectionUntil": -9223372036854775808
  },
  "Recovery": {
    "ProtectedUntil": 9223372036854775807
  },
  "PlunderLedger": {
    "Entries": [
      {
        "AttackerOwnerId": "player:local",
        "DefenderOwnerId": "npc:7",
        "DayKey": 20450,
        "SuccessfulPlunders": 1
      }
    ]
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
    R"save(ingId":"ResearchLab","Ceiling01":0.5}]},"Settlements":[{"SettlementId":"col_0123456789ab","SiteObjectId":1502,)save"
    R"save("Coordinate":77431,"State":0,"Levels":[{"Kind":0,"Level":3}],"QueuedKind":1,"QueueCompletesAt":1767003600,"Aut)save"
    R"save(oUpgradeEnabled":true,"QueueJobId":"0123456789abcdef0123456789abcdef","PendingHelpJobId":null,"ProducedUpTo":1)save"
    R"save(767000000,"Stored":[{"ResourceId":"Metal","Amount":12.5}]}],"Alliance":{"LocalDisplayName":"Halvane","Alliance)save"
    R"save(Id":"a-7","Rank":2,"SettledTo":1767000000,"Territories":[],"Research":{"Level":1,"ActiveLevel":2,"CompletesAt")save"
    R"save(:1767003600}},"Colonisation":{"SettledTo":1767000000,"Pending":[],"Reports":[{"SlotIndex":1,"TargetObjectId":9)save"
    R"save(,"TargetCoordinate":1005,"ArrivedAt":1766990000,"Outcome":1,"SettlementId":"col_0123456789ab","Coordinate":{"X)save"
    R"save(":5,"Y":1}}]},"Logistics":{"SettledTo":1767000000,"Shipments":[{"Id":"s-1","SourceSite":"site:1502","SourceCoo)save"
    R"save(rdinate":77431,"SettlementId":"col_0123456789ab","Haulers":3,"HaulersByTier":null,"Tier":2,"DepartedAt":176699)save"
    R"save(9000,"ArrivesAt":1767001000,"Leg":0,"Cargo":[{"ResourceId":"Water","Amount":40.0}]}],"OverCapacity":[]},"Assau)save"
    R"save(lts":{"SettledTo":0,"Pending":[]},"PrologueSupport":{"Active":true,"CompletedAt":1700000000,"CompletionAcknowl)save"
    R"save(edged":false,"Used":[{"Key":"MetalMine:2","Count":1},{"Key":null,"Count":3}]},"LastSaveTimestamp":1767000000,")save"
    R"save(LastProductionTimestamp":1766999990,"LastSeenTimestamp":1766999000,"Resources":{"Amounts":{"Metal":1250.5}},"P)save"
    R"save(roductionBuffer":{"Amounts":{"Metal":100.0}},"Buildings":[{"UniqueId":"b-1","DefinitionId":"CommandCenter","Le)save"
    R"save(vel":12,"SlotPosition":{"x":4,"y":-2},"State":2,"ConstructionStartTimestamp":1766990000,"ConstructionEndTimest)save"
    R"save(amp":1767003600,"SubUnits":[]},{"UniqueId":"b-2","DefinitionId":"MetalMine","Level":3,"SlotPosition":{"x":0,"y)save"
    R"save(":7},"State":0,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0,"SubUnits":[{"Index":0,"Level":2,"S)save"
    R"save(tate":1,"ConstructionStartTimestamp":1766999000,"ConstructionEndTimestamp":1767000600},{"Index":1,"Level":1,"S)save"
    R"save(tate":0,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0}]}],"Progression":{"CommandCenterLevel":12)save"
    R"save(,"VipLevel":3,"VipPoints":12000000000,"VelixStore":{"Receipts":{"t1":"pack"}},"VipLastLoginDay":20450,"VipLadd)save"
    R"save(erVersion":5,"VipDailyRewardDay":20449,"VipActivityDay":20448,"VipPacks":[3,1],"SecondBuilderOwned":true,"Acco)save"
    R"save(untCreatedTimestamp":1700000000,"FirstReachedCommandCentreFiveTimestamp":1700050000,"DeepestRegionReached":4},)save"
    R"save("Population":{"Population":41.75,"Capacity":60.0,"LastSettledTimestamp":1766999990,"RoleAllocation":{"Active":)save"
    R"save({"Workers":50,"Engineers":0,"Scientists":30,"Nurses":0,"Military":20},"Draft":{"Workers":3,"Engineers":0,"Scie)save"
    R"save(ntists":0,"Nurses":0,"Military":0},"Confirmed":true,"ReadyAt":1767001800},"Workers":10,"Engineers":5,"Scientis)save"
    R"save(ts":4,"Military":2},"Modifiers":[{"SourceId":"vip:ladder","Multiplier":1.1,"EndTimestamp":1767086400,"StartTim)save"
    R"save(estamp":1767000000,"Target":7,"ResourceId":null,"Operation":1},{"SourceId":"boost:metal","Multiplier":0.05,"En)save"
    R"save(dTimestamp":1767003600,"StartTimestamp":1766999400,"Target":0,"ResourceId":"Metal","Operation":0}],"Research":)save"
    R"save({"ActiveResearchId":"R2_Tonnage","ActiveTargetLevel":2,"ActiveStartTimestamp":1766999000,"ActiveEndTimestamp":)save"
    R"save(1767003600,"ActiveEnergyCommitment":190.0,"ActiveEnergyStalled":true,"CompletedLevels":{"R2_Propulsion":3,"R2_)save"
    R"save(Tonnage":1}},"Captains":{"GrowthVersion":1,"Hall":{"Keys":0,"PlatinumKeys":0,"DiamondKeys":0,"Draws":0,"Diamon)save"
    R"save(dDraws":0,"DiamondPity":0,"FocusCaptainId":null,"LastCaptainId":null,"LastWasRecruit":false,"LastSeals":0,"Bet)save"
    R"save(aPurchases":[]},"GrowthRevision":0,"SkillBooks":{},"GrowthReceipts":{},"Weapons":{"Owned":{},"Seals":{},"Recei)save"
    R"save(pts":{}},"DemirCommandCentreGranted":false,"AcquisitionReceipts":{},"Owned":[{"CaptainId":"CAP_A01","Level":3,)save"
    R"save("Experience":0,"BottleExperience208":0,"Rank":2,"RankSteps":0,"Enlightened":false,"ActiveAbilityLevels":[0,0,0)save"
    R"save(],"PassiveAbilityLevels":[0,0,0]}],"ActiveRoster":["CAP_A01"],"Shards":[],"ExplorationRecords":0,"ExpeditionOr)save"
    R"save(ders":0,"TacticalReports":0},"Fleet":{"Inventory":[{"UnitId":"Corvette","Tier":2,"ReadyCount":40,"DamagedCount)save"
    R"save(":3,"Count":null},{"UnitId":"Frigate","Tier":1,"ReadyCount":0,"DamagedCount":0,"Count":7}],"Templates":[{"Name)save"
    R"save(":"Raid","Entries":[{"UnitId":"Corvette","Tier":2,"Count":20}]}],"Slots":[{"SlotIndex":0,"State":0,"Entries":[)save"
    R"save(],"AssignedCaptainId":null,"Cargo":null,"SalvageCargo":null,"Travel":null},{"SlotIndex":1,"State":2,"Entries":)save"
    R"save([{"UnitId":"Corvette","Tier":2,"HealthyCount":20,"DamagedCount":1,"Count":null}],"AssignedCaptainId":"CAP_A01")save"
    R"save(,"Cargo":{"Metal":100,"Ionex":0,"Crystal":5,"Water":0},"SalvageCargo":null,"Travel":{"OriginX":10.5,"OriginY":)save"
    R"save(-3.0,"DestinationX":200.25,"DestinationY":18.0,"TargetPacked":40123,"TargetKind":2,"TargetObjectId":3571,"Targ)save"
    R"save(etOwnerId":"npc","StartedAt":1766999900,"ArrivesAt":1767000500,"ExplorationPreparationSeconds":-1,"FluxSpent":)save"
    R"save(12,"Disposition":1}}],"ActiveFleet":{"Entries":[{"UnitId":"Frigate","Tier":1,"Count":2}],"AssignedCaptainId":")save"
    R"save(CAP_B02","IsEmpty":false},"UnlockedTiers":[{"UnitId":"Corvette","HighestTier":3}]},"Exploration":{"Network":{")save"
    R"save(OpenedDay":-1,"LastGeneratedDay":-1,"SettledAt":0,"Sequence":0,"Seed":77,"Coupons":0,"Seals":0,"TotalSuccess":)save"
    R"save(0,"LegacyMigrated":false,"LegacyFinished":false,"LegacyReward":0.0,"Missions":[{"Id":"s-1","Future":1.50}],"Ar)save"
    R"save(chive":[],"Receipts":[],"Commands":{},"EventSuccess":{},"RescannedDays":[]},"HighestUnlockedStage":3,"Active":)save"
    R"save(null,"CompletedUncollected":0},"WorldMap":{"Seed":77,"AlgorithmVersion":3,"PlayerColonyPacked":1234,"CreatureS)save"
    R"save(lots":[{"ObjectId":3568,"ReadyAtTimestamp":1767000900},null],"Ownership":[{"ObjectId":1,"OwnerId":"settlement:)save"
    R"save(1","Coordinate":-1,"Kind":-1}]},"Dssa":{},"UnitProduction":{"Lanes":[{"LaneId":"SpaceShipyard:0:Production","S)save"
    R"save(erverOwned":false,"Kind":0,"BuildingId":"SpaceShipyard","UnitId":"Corvette","Tier":2,"Quantity":12,"StartedAt")save"
    R"save(:1766999000,"JobId":"job-1","CompletesAt":1767001000,"ScheduledSeconds":2000,"ProductionCurve208":2,"NominalSe)save"
    R"save(conds208":812.5,"State":1,"BatchCapacity":20,"EnergyCommitment":35.25,"EnergyStalled":false,"PlayerPaused":tru)save"
    R"save(e}]},"Debris":{"Fields":[{"Id":3,"Packed":40123,"SpawnedAt":1766990000,"ExpiresAt":1767090000,"RemainingMetal")save"
    R"save(:500,"RemainingIonex":0,"RemainingCrystal":12},null],"NextId":4},"Flux":{"Current":480,"LastRegenAt":176699900)save"
    R"save(0,"PaidPacketsToday":2,"PaidPacketDayKey":20450},"Mail":{"Messages":[{"QuestDay":null,"CommitteeRewardText":nu)save"
    R"save(ll,"Convoy":null,"ArenaReward":null,"Id":4,"Kind":4,"Timestamp":1766999500,"IsRead":false,"Battle":null,"Missi)save"
    R"save(ng":{"Kind":2,"TargetId":3571,"Packed":-1,"FluxRefunded":0},"Pvp":null}],"NextId":5},"Diamond":{"Balance":9000)save"
    R"save(000000},"Garrison":{"Entries":[{"UnitId":"Corvette","Tier":2,"Count":8}],"AssignedCaptainIds":["CAP_C03"]},"De)save"
    R"save(fense":{"CommandCentreCurrentHealth":-1.0,"BarrierCurrentHealth":812.5,"TowerCurrentHealth":[-1.0,300.0]},"Def)save"
    R"save(enseRepair":{"Target":3,"TowerIndex":1,"RepairAmountHealth":200.0,"StartedAt":1766999000,"CompletesAt":1767002)save"
    R"save(600,"Cost":[{"ResourceId":"Metal","Amount":150.0}],"EnergyCommitment":12.5,"EnergyStalled":true,"IsActive":tru)save"
    R"save(e},"Arsenal":{"Items":[{"Id":"eq-1","Set":0,"Slot":0,"Rarity":1,"Level":4,"InvestedXp":0.0,"Locked":false,"Equ)save"
    R"save(ippedBy":"CAP_A01","IsEquipped":true}],"Blueprints":{},"EquipmentXp":12.5,"Craft":null},"Shield":{"ExpiresAt":)save"
    R"save(0,"CooldownUntil":1767003600,"NewPlayerProtectionUntil":-9223372036854775808},"Recovery":{"ProtectedUntil":922)save"
    R"save(3372036854775807},"PlunderLedger":{"Entries":[{"AttackerOwnerId":"player:local","DefenderOwnerId":"npc:7","Day)save"
    R"save(Key":20450,"SuccessfulPlunders":1}]},"FutureSection":{"b":1,"a":[null,"x"]},"FutureNumber":1.500})save";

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
  EXPECT_TRUE(save.WorldMap.IsNull());
  EXPECT_EQ(Engine::Json::WriteIndented(lent), WrittenSave);
  save.ReturnLentJson(lent);
  EXPECT_EQ(save.ToJsonText(Profile::Save), WrittenSave);
  EXPECT_EQ(save.ToJsonText(Profile::Server), WrittenForServer);
}

// The save service writes the text straight from the record: the same bytes, extras included.
TEST(SaveFixtureTest, TheTextWrittenStraightFromTheRecordIsTheDocumentsText) {
  GameSaveData save = Read(WrittenSave);
  std::string text;
  save.WriteSaveText(text);
  EXPECT_EQ(text, WrittenSave);
  // Members the fixture leaves empty: the receipts' own ordered map among them.
  save.Captains.GrowthReceipts.insert_or_assign("r-2", "level|CAP_B01|1|False");
  save.Captains.GrowthReceipts.insert_or_assign("r-1", "star|CAP_B01|2|True");
  text.clear();
  save.WriteSaveText(text);
  EXPECT_EQ(text, save.ToJsonText(Profile::Save));
  EXPECT_NE(text.find("\"r-2\": \"level|CAP_B01|1|False\""), std::string::npos);
}

TEST(SaveFixtureTest, TheServerFormReadsBackToTheSameSave) {
  const GameSaveData save = Read(WrittenForServer);
  EXPECT_EQ(save.ToJsonText(Profile::Save), WrittenSave);
  EXPECT_EQ(save.ToJsonText(Profile::Server), WrittenForServer);
}

}  // namespace
}  // namespace QuarnHalvane::Core
