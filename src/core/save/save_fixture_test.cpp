/*
 * Checks that one large save survives reading and writing with its bytes unchanged, in both JSON
 * forms. WrittenSave is the indented text for Profile::Save, and WrittenForServer holds the same
 * data on one line for Profile::Server. Read turns either text into a GameSaveData and reports the
 * issues met on the way. The tests then write the record back by three routes, through ToJsonText,
 * through a document that borrows sections of the record, and straight into a string, and compare
 * the results with the literals. A change in what a record writes shows up here and may need both
 * literals updated.
 */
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
    "Active": {
      "Id": "c-2",
      "Owner": "p-1",
      "Alliance": "a-7",
      "Source": "Metal",
      "Target": "Ionex",
      "Status": "pending",
      "Sequence": 12,
      "AcceptedAt": 1766990000,
      "VisitAt": 1767398400,
      "Requested": 1000,
      "Reserved": 1070,
      "Delivered": 0,
      "Paid": 0,
      "FeePaid": 0,
      "ClosedAt": 0,
      "Numerator": 55200,
      "Denominator": 51600
    },
    "History": [
      {
        "Id": "c-1",
        "Source": "Water",
        "Target": "Metal",
        "Status": "partial",
        "Sequence": 9000000000,
        "AcceptedAt": 1766100000,
        "VisitAt": 1766793600,
        "Requested": 2000,
        "Reserved": 5413,
        "Delivered": 1300,
        "Paid": 3518,
        "FeePaid": 10000,
        "ClosedAt": 1766793600,
        "Numerator": 99600,
        "Denominator": 36800
      }
    ],
    "OverflowFloor": {
      "Metal": 1300.5,
      "Ionex": 0.0
    },
    "Received": {
      "Metal": 1300
    }
  },
  "Ark207": {
    "Expeditions": []
  },
  "WorldGathering": {
    "Nodes": [
      {
        "Id": 1400,
        "Remaining": 200,
        "ReadyAt": 0
      },
      {
        "Id": 1401,
        "Remaining": 0,
        "ReadyAt": 1767001800
      }
    ],
    "Missions": [
      {
        "Node": 1400,
        "Slot": 2,
        "Amount": 300,
        "Rate": 1250.5,
        "StartsAt": 1766999000,
        "FinishesAt": 1767001800,
        "Loaded": false,
        "Recalled": false
      }
    ]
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
      "Weeks": {
        "weekly-resource-5": 1767398400
      },
      "Packs": {
        "t1": {
          "Crate": {
            "TypeId": "SND-009",
            "Version": 1,
            "CommandLevel": 12,
            "NameTr": "Seçmeli kaynak sandığı",
            "NameEn": "Resource choice crate",
            "IconKey": "ResourceCrate",
            "Resources": {
              "EnergyCrystal": 300,
              "Ionex": 600,
              "Metal": 900,
              "Water": 450
            }
          },
          "CommandLevel": 12,
          "Version": 1,
          "Count": 3,
          "Resources": {
            "EnergyCrystal": 300,
            "Ionex": 600,
            "Metal": 900,
            "Water": 450
          }
        }
      },
      "Receipts": {
        "t1": {
          "Intent": "buy:weekly-resource-5:1:1767398400:48",
          "Product": "weekly-resource-5",
          "Item": "ResourceChoice",
          "Cost": 48,
          "At": 1767400000,
          "Week": 1767398400,
          "Count": 5,
          "CommandLevel": 12
        },
        "t2": {
          "Intent": "open:t1:Metal:2",
          "Product": "t1",
          "Item": "Metal",
          "Cost": 0,
          "At": 1767400100,
          "Week": 0,
          "Count": 2,
          "CommandLevel": 12
        }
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
          "OriginY": 3.0,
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
          "Id": "local:signal:4",
          "Owner": "local",
          "Day": 20450,
          "Kind": "Deep",
          "Phase": "Returning",
          "Guided": false,
          "Success": true,
          "Reserved": false,
          "Read": false,
          "Compensated": false,
          "Attempts": 1,
          "Slot": 1,
          "TargetPacked": 40123,
          "CommandCentre": 16,
          "Region": 2,
          "CatalogVersion": "exploration-reference-2026-09-16-v1",
          "Route": "Balanced",
          "AcceptedAt": 1766999000,
          "CompletedAt": 1766999600,
          "NextAt": 1767000200,
          "ReturnedAt": 0,
          "InteractionSeconds": 0.0,
          "Resource": "Metal",
          "NodeAmount": 0,
          "RescuePopulation": 0,
          "PopulationDelivered": false,
          "Seals": 2,
          "RewardMinutes": 6.9,
          "Package": {
            "Metal": 1380
          },
          "ReferenceHourly": {
            "Metal": 12000.0
          },
          "PackagePending": false,
          "EnemyLevel": 12,
          "EnemyBudget": 1.075,
          "BattleSeconds": 42.5,
          "PermanentLosses": 3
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
  "Dssa": {
    "HighestClearedStage": 42,
    "XpBottleVersion208": 1,
    "XpBottleActivatedAt208": 1766000000,
    "LegacyXpDebt208": 125.050,
    "XpBottleRemainder208": 640,
    "MaterialRateVersion": 1,
    "MaterialActivatedAt": 1766500000,
    "AccruedSeconds": 5400.5,
    "AccruedXpMaterial": 12.75,
    "AccruedMetal": 99.5,
    "AccruedCrystal": 2.25,
    "LastSettlementUnixSeconds": 1766999000,
    "HasSettled": true,
    "LastSuccessfulClaimUnixSeconds": 1766990000,
    "HasClaimed": true
  },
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
      },
      {
        "Convoy": {
          "Id": "c-1",
          "Owner": "p-1",
          "Alliance": "a-7",
          "Source": "Water",
          "Target": "Metal",
          "Status": "partial",
          "Sequence": 9000000000,
          "AcceptedAt": 1766100000,
          "VisitAt": 1766793600,
          "Requested": 2000,
          "Reserved": 5413,
          "Delivered": 1300,
          "Paid": 3518,
          "FeePaid": 10000,
          "ClosedAt": 1766793600,
          "Numerator": 99600,
          "Denominator": 36800
        },
        "Id": 5,
        "Kind": "Reward",
        "Timestamp": 1766793600,
        "IsRead": true
      }
    ],
    "NextId": 6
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
    "NewPlayerProtectionUntil": 1700604800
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
    R"save({"ResourceModelVersion":79,"Convoy":{"Active":{"Id":"c-2","Owner":"p-1","Alliance":"a-7","Source":"Metal","Tar)save"
    R"save(get":"Ionex","Status":"pending","Sequence":12,"AcceptedAt":1766990000,"VisitAt":1767398400,"Requested":1000,"R)save"
    R"save(eserved":1070,"Delivered":0,"Paid":0,"FeePaid":0,"ClosedAt":0,"Numerator":55200,"Denominator":51600},"History")save"
    R"save(:[{"Id":"c-1","Owner":null,"Alliance":null,"Source":"Water","Target":"Metal","Status":"partial","Sequence":900)save"
    R"save(0000000,"AcceptedAt":1766100000,"VisitAt":1766793600,"Requested":2000,"Reserved":5413,"Delivered":1300,"Paid":)save"
    R"save(3518,"FeePaid":10000,"ClosedAt":1766793600,"Numerator":99600,"Denominator":36800}],"OverflowFloor":{"Metal":13)save"
    R"save(00.5,"Ionex":0.0},"Received":{"Metal":1300}},"ColonyPvpEconomy":null,"ColonyLink":null,"Ark207":{"Expeditions")save"
    R"save(:[]},"Shipment207":null,"ResourceRewards208":null,"Salvage207":null,"Arena":null,"Quests":null,"WorldGathering)save"
    R"save(":{"Nodes":[{"Id":1400,"Remaining":200,"ReadyAt":0},{"Id":1401,"Remaining":0,"ReadyAt":1767001800}],"Missions")save"
    R"save(:[{"Node":1400,"Slot":2,"Amount":300,"Rate":1250.5,"StartsAt":1766999000,"FinishesAt":1767001800,"Loaded":fals)save"
    R"save(e,"Recalled":false}]},"SchemaVersion":26,"EnergyAllocation":{"Resources":[{"BuildingId":"MetalMine","Allocatio)save"
    R"save(n01":0.75,"Locked":true},{"BuildingId":null,"Allocation01":1.0,"Locked":false}],"AutomationHolds":[{"JobId":"r)save"
    R"save(esearch","BuildingId":"ResearchLab","Ceiling01":0.5}]},"Settlements":[{"SettlementId":"col_0123456789ab","Site)save"
    R"save(ObjectId":1502,"Coordinate":77431,"State":0,"Levels":[{"Kind":0,"Level":3}],"QueuedKind":1,"QueueCompletesAt":)save"
    R"save(1767003600,"AutoUpgradeEnabled":true,"QueueJobId":"0123456789abcdef0123456789abcdef","PendingHelpJobId":null,")save"
    R"save(ProducedUpTo":1767000000,"Stored":[{"ResourceId":"Metal","Amount":12.5}]}],"Alliance":{"LocalDisplayName":"Hal)save"
    R"save(vane","AllianceId":"a-7","Rank":2,"SettledTo":1767000000,"Territories":[],"Research":{"Level":1,"ActiveLevel":)save"
    R"save(2,"CompletesAt":1767003600}},"Colonisation":{"SettledTo":1767000000,"Pending":[],"Reports":[{"SlotIndex":1,"Ta)save"
    R"save(rgetObjectId":9,"TargetCoordinate":1005,"ArrivedAt":1766990000,"Outcome":1,"SettlementId":"col_0123456789ab",")save"
    R"save(Coordinate":{"X":5,"Y":1}}]},"Logistics":{"SettledTo":1767000000,"Shipments":[{"Id":"s-1","SourceSite":"site:1)save"
    R"save(502","SourceCoordinate":77431,"SettlementId":"col_0123456789ab","Haulers":3,"HaulersByTier":null,"Tier":2,"Dep)save"
    R"save(artedAt":1766999000,"ArrivesAt":1767001000,"Leg":0,"Cargo":[{"ResourceId":"Water","Amount":40.0}]}],"OverCapac)save"
    R"save(ity":[]},"Assaults":{"SettledTo":0,"Pending":[]},"PrologueSupport":{"Active":true,"CompletedAt":1700000000,"Co)save"
    R"save(mpletionAcknowledged":false,"Used":[{"Key":"MetalMine:2","Count":1},{"Key":null,"Count":3}]},"LastSaveTimestam)save"
    R"save(p":1767000000,"LastProductionTimestamp":1766999990,"LastSeenTimestamp":1766999000,"Resources":{"Amounts":{"Met)save"
    R"save(al":1250.5}},"ProductionBuffer":{"Amounts":{"Metal":100.0}},"Buildings":[{"UniqueId":"b-1","DefinitionId":"Com)save"
    R"save(mandCenter","Level":12,"SlotPosition":{"x":4,"y":-2},"State":2,"ConstructionStartTimestamp":1766990000,"Constr)save"
    R"save(uctionEndTimestamp":1767003600,"SubUnits":[]},{"UniqueId":"b-2","DefinitionId":"MetalMine","Level":3,"SlotPosi)save"
    R"save(tion":{"x":0,"y":7},"State":0,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0,"SubUnits":[{"Index")save"
    R"save(:0,"Level":2,"State":1,"ConstructionStartTimestamp":1766999000,"ConstructionEndTimestamp":1767000600},{"Index")save"
    R"save(:1,"Level":1,"State":0,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0}]}],"Progression":{"Command)save"
    R"save(CenterLevel":12,"VipLevel":3,"VipPoints":12000000000,"VelixStore":{"Weeks":{"weekly-resource-5":1767398400},"P)save"
    R"save(acks":{"t1":{"Crate":{"TypeId":"SND-009","Version":1,"CommandLevel":12,"NameTr":"Seçmeli kaynak sandığı","Name)save"
    R"save(En":"Resource choice crate","IconKey":"ResourceCrate","Resources":{"EnergyCrystal":300,"Ionex":600,"Metal":900)save"
    R"save(,"Water":450}},"CommandLevel":12,"Version":1,"Count":3,"Resources":{"EnergyCrystal":300,"Ionex":600,"Metal":90)save"
    R"save(0,"Water":450}}},"Receipts":{"t1":{"Intent":"buy:weekly-resource-5:1:1767398400:48","Product":"weekly-resource)save"
    R"save(-5","Item":"ResourceChoice","Cost":48,"At":1767400000,"Week":1767398400,"Count":5,"CommandLevel":12},"t2":{"In)save"
    R"save(tent":"open:t1:Metal:2","Product":"t1","Item":"Metal","Cost":0,"At":1767400100,"Week":0,"Count":2,"CommandLeve)save"
    R"save(l":12}}},"VipLastLoginDay":20450,"VipLadderVersion":5,"VipDailyRewardDay":20449,"VipActivityDay":20448,"VipPac)save"
    R"save(ks":[3,1],"SecondBuilderOwned":true,"AccountCreatedTimestamp":1700000000,"FirstReachedCommandCentreFiveTimesta)save"
    R"save(mp":1700050000,"DeepestRegionReached":4},"Population":{"Population":41.75,"Capacity":60.0,"LastSettledTimestam)save"
    R"save(p":1766999990,"RoleAllocation":{"Active":{"Workers":50,"Engineers":0,"Scientists":30,"Nurses":0,"Military":20})save"
    R"save(,"Draft":{"Workers":3,"Engineers":0,"Scientists":0,"Nurses":0,"Military":0},"Confirmed":true,"ReadyAt":1767001)save"
    R"save(800},"Workers":10,"Engineers":5,"Scientists":4,"Military":2},"Modifiers":[{"SourceId":"vip:ladder","Multiplier)save"
    R"save(":1.1,"EndTimestamp":1767086400,"StartTimestamp":1767000000,"Target":7,"ResourceId":null,"Operation":1},{"Sour)save"
    R"save(ceId":"boost:metal","Multiplier":0.05,"EndTimestamp":1767003600,"StartTimestamp":1766999400,"Target":0,"Resour)save"
    R"save(ceId":"Metal","Operation":0}],"Research":{"ActiveResearchId":"R2_Tonnage","ActiveTargetLevel":2,"ActiveStartTi)save"
    R"save(mestamp":1766999000,"ActiveEndTimestamp":1767003600,"ActiveEnergyCommitment":190.0,"ActiveEnergyStalled":true,)save"
    R"save("CompletedLevels":{"R2_Propulsion":3,"R2_Tonnage":1}},"Captains":{"GrowthVersion":1,"Hall":{"Keys":0,"Platinum)save"
    R"save(Keys":0,"DiamondKeys":0,"Draws":0,"DiamondDraws":0,"DiamondPity":0,"FocusCaptainId":null,"LastCaptainId":null,)save"
    R"save("LastWasRecruit":false,"LastSeals":0,"BetaPurchases":[]},"GrowthRevision":0,"SkillBooks":{},"GrowthReceipts":{)save"
    R"save(},"Weapons":{"Owned":{},"Seals":{},"Receipts":{}},"DemirCommandCentreGranted":false,"AcquisitionReceipts":{},")save"
    R"save(Owned":[{"CaptainId":"CAP_A01","Level":3,"Experience":0,"BottleExperience208":0,"Rank":2,"RankSteps":0,"Enligh)save"
    R"save(tened":false,"ActiveAbilityLevels":[0,0,0],"PassiveAbilityLevels":[0,0,0]}],"ActiveRoster":["CAP_A01"],"Shards)save"
    R"save(":[],"ExplorationRecords":0,"ExpeditionOrders":0,"TacticalReports":0},"Fleet":{"Inventory":[{"UnitId":"Corvett)save"
    R"save(e","Tier":2,"ReadyCount":40,"DamagedCount":3,"Count":null},{"UnitId":"Frigate","Tier":1,"ReadyCount":0,"Damage)save"
    R"save(dCount":0,"Count":7}],"Templates":[{"Name":"Raid","Entries":[{"UnitId":"Corvette","Tier":2,"Count":20}]}],"Slo)save"
    R"save(ts":[{"SlotIndex":0,"State":0,"Entries":[],"AssignedCaptainId":null,"Cargo":null,"SalvageCargo":null,"Travel":)save"
    R"save(null},{"SlotIndex":1,"State":2,"Entries":[{"UnitId":"Corvette","Tier":2,"HealthyCount":20,"DamagedCount":1,"Co)save"
    R"save(unt":null}],"AssignedCaptainId":"CAP_A01","Cargo":{"Metal":100,"Ionex":0,"Crystal":5,"Water":0},"SalvageCargo")save"
    R"save(:null,"Travel":{"OriginX":10.5,"OriginY":3.0,"DestinationX":200.25,"DestinationY":18.0,"TargetPacked":40123,"T)save"
    R"save(argetKind":2,"TargetObjectId":3571,"TargetOwnerId":"npc","StartedAt":1766999900,"ArrivesAt":1767000500,"Explor)save"
    R"save(ationPreparationSeconds":-1,"FluxSpent":12,"Disposition":1}}],"ActiveFleet":{"Entries":[{"UnitId":"Frigate","T)save"
    R"save(ier":1,"Count":2}],"AssignedCaptainId":"CAP_B02","IsEmpty":false},"UnlockedTiers":[{"UnitId":"Corvette","Highe)save"
    R"save(stTier":3}]},"Exploration":{"Network":{"OpenedDay":-1,"LastGeneratedDay":-1,"SettledAt":0,"Sequence":0,"Seed":)save"
    R"save(77,"Coupons":0,"Seals":0,"TotalSuccess":0,"LegacyMigrated":false,"LegacyFinished":false,"LegacyReward":0.0,"Mi)save"
    R"save(ssions":[{"Id":"local:signal:4","Owner":"local","Day":20450,"EventId":null,"Kind":5,"Phase":3,"Guided":false,")save"
    R"save(Success":true,"Reserved":false,"Read":false,"Compensated":false,"Attempts":1,"Slot":1,"TargetPacked":40123,"Co)save"
    R"save(mmandCentre":16,"Region":2,"CatalogVersion":"exploration-reference-2026-09-16-v1","Route":1,"AcceptedAt":17669)save"
    R"save(99000,"CompletedAt":1766999600,"NextAt":1767000200,"ReturnedAt":0,"InteractionSeconds":0.0,"Resource":"Metal",)save"
    R"save("NodeAmount":0,"RescuePopulation":0,"PopulationDelivered":false,"Seals":2,"RewardMinutes":6.9,"Package":{"Meta)save"
    R"save(l":1380},"ReferenceHourly":{"Metal":12000.0},"PackagePending":false,"Failure":null,"RallyId":null,"EnemyLevel")save"
    R"save(:12,"EnemyBudget":1.075,"BattleSeconds":42.5,"PermanentLosses":3}],"Archive":[],"Receipts":[],"Commands":{},"E)save"
    R"save(ventSuccess":{},"RescannedDays":[]},"HighestUnlockedStage":3,"Active":null,"CompletedUncollected":0},"WorldMap)save"
    R"save(":{"Seed":77,"AlgorithmVersion":3,"PlayerColonyPacked":1234,"CreatureSlots":[{"ObjectId":3568,"ReadyAtTimestam)save"
    R"save(p":1767000900},null],"Ownership":[{"ObjectId":1,"OwnerId":"settlement:1","Coordinate":-1,"Kind":-1}]},"Dssa":{)save"
    R"save("HighestClearedStage":42,"XpBottleVersion208":1,"XpBottleActivatedAt208":1766000000,"LegacyXpDebt208":125.050,"XpBottleRemainder208":640,"MaterialRateVersion":1,)save"
    R"save("MaterialActivatedAt":1766500000,"AccruedSeconds":5400.5,"AccruedXpMaterial":12.75,"AccruedMetal":99.5,"AccruedCrystal":2.25,"LastSettlementUnixSeconds":1766999000,)save"
    R"save("HasSettled":true,"LastSuccessfulClaimUnixSeconds":1766990000,"HasClaimed":true},)save"
    R"save("UnitProduction":{"Lanes":[{"LaneId":"SpaceShipyard:0:Production","ServerOwned":false,"Kind":0,"Buildi)save"
    R"save(ngId":"SpaceShipyard","UnitId":"Corvette","Tier":2,"Quantity":12,"StartedAt":1766999000,"JobId":"job-1","Compl)save"
    R"save(etesAt":1767001000,"ScheduledSeconds":2000,"ProductionCurve208":2,"NominalSeconds208":812.5,"State":1,"BatchCa)save"
    R"save(pacity":20,"EnergyCommitment":35.25,"EnergyStalled":false,"PlayerPaused":true}]},"Debris":{"Fields":[{"Id":3,")save"
    R"save(Packed":40123,"SpawnedAt":1766990000,"ExpiresAt":1767090000,"RemainingMetal":500,"RemainingIonex":0,"Remaining)save"
    R"save(Crystal":12},null],"NextId":4},"Flux":{"Current":480,"LastRegenAt":1766999000,"PaidPacketsToday":2,"PaidPacket)save"
    R"save(DayKey":20450},"Mail":{"Messages":[{"QuestDay":null,"CommitteeRewardText":null,"Convoy":null,"ArenaReward":nul)save"
    R"save(l,"Id":4,"Kind":4,"Timestamp":1766999500,"IsRead":false,"Battle":null,"Missing":{"Kind":2,"TargetId":3571,"Pac)save"
    R"save(ked":-1,"FluxRefunded":0},"Pvp":null},{"QuestDay":null,"CommitteeRewardText":null,"Convoy":{"Id":"c-1","Owner")save"
    R"save(:"p-1","Alliance":"a-7","Source":"Water","Target":"Metal","Status":"partial","Sequence":9000000000,"AcceptedAt)save"
    R"save(":1766100000,"VisitAt":1766793600,"Requested":2000,"Reserved":5413,"Delivered":1300,"Paid":3518,"FeePaid":1000)save"
    R"save(0,"ClosedAt":1766793600,"Numerator":99600,"Denominator":36800},"ArenaReward":null,"Id":5,"Kind":2,"Timestamp":)save"
    R"save(1766793600,"IsRead":true,"Battle":null,"Missing":null,"Pvp":null}],"NextId":6},"Diamond":{"Balance":9000000000)save"
    R"save(},"Garrison":{"Entries":[{"UnitId":"Corvette","Tier":2,"Count":8}],"AssignedCaptainIds":["CAP_C03"]},"Defense")save"
    R"save(:{"CommandCentreCurrentHealth":-1.0,"BarrierCurrentHealth":812.5,"TowerCurrentHealth":[-1.0,300.0]},"DefenseRe)save"
    R"save(pair":{"Target":3,"TowerIndex":1,"RepairAmountHealth":200.0,"StartedAt":1766999000,"CompletesAt":1767002600,"C)save"
    R"save(ost":[{"ResourceId":"Metal","Amount":150.0}],"EnergyCommitment":12.5,"EnergyStalled":true,"IsActive":true},"Ar)save"
    R"save(senal":{"Items":[{"Id":"eq-1","Set":0,"Slot":0,"Rarity":1,"Level":4,"InvestedXp":0.0,"Locked":false,"EquippedB)save"
    R"save(y":"CAP_A01","IsEquipped":true}],"Blueprints":{},"EquipmentXp":12.5,"Craft":null},"Shield":{"ExpiresAt":0,"Coo)save"
    R"save(ldownUntil":1767003600,"NewPlayerProtectionUntil":1700604800},"Recovery":{"ProtectedUntil":9223372036854775807)save"
    R"save(},"PlunderLedger":{"Entries":[{"AttackerOwnerId":"player:local","DefenderOwnerId":"npc:7","DayKey":20450,"Succ)save"
    R"save(essfulPlunders":1}]},"FutureSection":{"b":1,"a":[null,"x"]},"FutureNumber":1.500})save";

// Parses the text and fills a new save from it; it serves both literals, since reading is told no
// profile. Failures are recorded with EXPECT_TRUE and ADD_FAILURE, which let the function go on.
// The ASSERT_ macros return without a value, so they do not compile in a function that returns a
// GameSaveData. A caller therefore gets a save even when the read failed, and its own comparisons
// still run.
GameSaveData Read(const std::string& text) {
  // A new record for each call keeps the tests apart: receipts that one test adds to its save
  // cannot appear in the text another test compares.
  GameSaveData save;
  // No limit is set on times here. The fixture holds 9223372036854775807 in
  // Recovery.ProtectedUntil, and a context limited with ReadContext::LimitTimesTo could lower such
  // a value, so the bytes would then depend on the clock used.
  Engine::Json::ReadContext context;
  // The parse result is a temporary that lives until the end of this statement, so the save must
  // not keep anything that points into it.
  EXPECT_TRUE(save.ReadFrom(Engine::Json::Parse(text).Value, context));
  // A true result alone is not enough, because a read can keep a record and still meet a member
  // that does not fit. The loop has to follow ReadFrom, which fills the context. Reporting the
  // path of an issue names the member at fault, which is easier to use than a mismatch between two
  // very long texts, and since ADD_FAILURE does not stop the test, all issues are listed in one
  // run.
  for (const auto& issue : context.Issues()) ADD_FAILURE() << issue.Path << ": " << issue.Message;
  return save;
}

// Reads the indented text once and writes both forms from that one record. Comparing bytes covers
// what a comparison of values would miss: the Water amount 40.0 keeps its ".0" while
// Received.Metal stays 1300, LegacyXpDebt208 keeps the last zero of 125.050, and in FutureSection
// the member b stays before a.
TEST(SaveFixtureTest, ASaveReadAndWrittenAgainKeepsItsBytes) {
  // The save can be const here because ToJsonText needs no change to the record, unlike lending
  // its sections, which takes them out for a time.
  const GameSaveData save = Read(WrittenSave);
  // The literal starts at the opening brace and ends at the closing one, so the written text must
  // have no newline after it. Null members are left out: convoy c-1 under History has no Owner or
  // Alliance line. A null inside a list stays, as in WorldMap.CreatureSlots and Debris.Fields,
  // because dropping it would change the length of the list and the positions of later entries.
  EXPECT_EQ(save.ToJsonText(Profile::Save), WrittenSave);
  // The server form has no line breaks or spaces between its parts, writes absent optional members
  // as null and writes enums as numbers. Convoy c-1 now shows Owner and Alliance as null, and the
  // State of building b-1 turns from Upgrading into 2. A null stands at the member's own place in
  // the order, as ColonyPvpEconomy and ColonyLink do between Convoy and Ark207. A new optional
  // member that the fixture leaves empty therefore changes this literal and not WrittenSave.
  EXPECT_EQ(save.ToJsonText(Profile::Server), WrittenForServer);
}

// The save service writes from a document its raw sections are lent to: the same bytes, and
// the record gets every section back.
TEST(SaveFixtureTest, ADocumentLentTheRawSectionsWritesTheSameBytesAndGivesThemBack) {
  // Not const, because lending takes sections out of the record and the return puts them back.
  GameSaveData save = Read(WrittenSave);
  // From this call until ReturnLentJson the save is incomplete, since its raw sections live in the
  // document. The save must not be written or copied as a whole in that span, and the document has
  // to stay alive and unchanged until it is handed back.
  Engine::Json::Value lent = save.LendToJson(Profile::Save);
  // Shows that the section was moved into the document and not copied. The byte comparisons below
  // would pass with a copy too, so they cannot tell the two apart. WorldMap is the one section
  // tested this way.
  EXPECT_TRUE(save.WorldMap.IsNull());
  // This writer is given no profile, so the save form must be settled when the document is built:
  // enum names such as Upgrading are already in place and null members are already gone. The full
  // WorldMap text is expected although the record's own WorldMap is null at this moment, so it has
  // to come from the document.
  EXPECT_EQ(Engine::Json::WriteIndented(lent), WrittenSave);
  // Comes after the write, because the document can no longer be counted on to hold the sections
  // once they are given back. It takes the same document that LendToJson returned, and from here
  // on the test uses the record alone.
  save.ReturnLentJson(lent);
  // If a section had stayed behind in the document, the record would now be written without it,
  // for instance with no Seed 77 and no CreatureSlots under WorldMap. Comparing with the full
  // literal also shows a section that came back under another name or with its members in another
  // order.
  EXPECT_EQ(save.ToJsonText(Profile::Save), WrittenSave);
  // The document was built for Profile::Save, with enum names and without null members. This check
  // shows that none of that stuck to the record: the second entry of EnergyAllocation.Resources
  // still writes its BuildingId as null, and the exploration mission still writes Kind 5 and Phase
  // 3 where the save form says Deep and Returning.
  EXPECT_EQ(save.ToJsonText(Profile::Server), WrittenForServer);
}

// The save service writes the text straight from the record: the same bytes, extras included.
TEST(SaveFixtureTest, TheTextWrittenStraightFromTheRecordIsTheDocumentsText) {
  // Not const, since receipts are added after the first comparison.
  GameSaveData save = Read(WrittenSave);
  // The text starts empty, so the comparison below holds whether the writer appends to the string
  // or replaces it.
  std::string text;
  // This call takes no profile and writes the save form. It has to agree with the other two routes
  // to that form, ToJsonText and the lent document, so a change to indentation, number forms or
  // the rule for nulls must show in all three alike.
  save.WriteSaveText(text);
  // The text is a std::string, so this compares characters and not addresses. Numbers need the
  // same care on this route: the values 1.1, 6.9 and 1.075 must come out in that short form, the
  // 100.0 in ProductionBuffer must keep its ".0", and Recovery.ProtectedUntil must keep all digits
  // of 9223372036854775807, which a double would round to 9223372036854775808.
  EXPECT_EQ(text, WrittenSave);
  // Members the fixture leaves empty: the receipts' own ordered map among them.
  save.Captains.GrowthReceipts.insert_or_assign("r-2", "level|CAP_B01|1|False");
  // Both keys are new, so insert_or_assign adds them; for a key already present it would replace
  // the value. The bars inside the values need no escape in JSON.
  save.Captains.GrowthReceipts.insert_or_assign("r-1", "star|CAP_B01|2|True");
  // The first document is still in the string. Without this step a writer that appends would leave
  // two documents in it, and the comparison would fail for a reason that has nothing to do with
  // the receipts.
  text.clear();
  // Writes the same record a second time, now with two receipts, so the result must follow the
  // record as it is now and not repeat the text of the first call.
  save.WriteSaveText(text);
  // WrittenSave no longer fits, because the record has changed since it was read. ToJsonText gives
  // the expected text instead. The first test ties that method to the literal, so a mistake shared
  // by both writers is still seen there for the members the fixture fills.
  EXPECT_EQ(text, save.ToJsonText(Profile::Save));
  // The comparison above would also pass if both writers left the receipts out, so this looks for
  // one of them in the text. The space after the colon belongs to the indented form, so the search
  // text has to change if that spacing does. A find without a match returns npos.
  EXPECT_NE(text.find("\"r-2\": \"level|CAP_B01|1|False\""), std::string::npos);
}

// Starts from the other literal, which holds the same save in different words. Reading has to
// accept both ways of giving a value: the Outcome of the colonisation report as 1 as well as
// Founded, and an absent member given as null as well as left out.
TEST(SaveFixtureTest, TheServerFormReadsBackToTheSameSave) {
  // Read fails the test on any issue, so enum numbers and explicit nulls must be accepted without
  // one, such as the null Craft in Arsenal or the Rarity 1 that the save form calls Purple. The
  // pieces of this literal are joined with nothing between them, even inside a name, as "Tar" and
  // "get" form Target. An edit must therefore not add or lose a character where two pieces meet.
  const GameSaveData save = Read(WrittenForServer);
  // The numbers must turn back into names: the first modifier's Target 7 and Operation 1 become
  // UnitAttack and Multiplicative, and the second one's two zeros become ResourceProduction and
  // Additive. Zero is a real value there, so its name must still be written. Null members drop out
  // again, such as HaulersByTier of shipment s-1, while a null inside a list stays, such as the
  // first entry of a in FutureSection.
  EXPECT_EQ(save.ToJsonText(Profile::Save), WrittenSave);
  // A member read as null must be written as null again at the same place: fleet slot 0 has
  // AssignedCaptainId, Cargo, SalvageCargo and Travel all null. Negative numbers have to pass
  // through as well, such as the Coordinate and Kind of -1 in WorldMap.Ownership or the tower
  // health of -1.0 in Defense; a read that raised them to 0 would show here.
  EXPECT_EQ(save.ToJsonText(Profile::Server), WrittenForServer);
}

}  // namespace
}  // namespace QuarnHalvane::Core
