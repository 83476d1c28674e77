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
    R"save(":{"Legs":[{"Eta":2.50,"Big":123456789012345678901,"Gone":null,"Exp":100.0,"Neg":-0.0}],"Name":"Yeni Şehir \"k)save"
    R"save(uzey\"\n"},"SchemaVersion":26,"EnergyAllocation":{"Resources":[{"BuildingId":"MetalMine","Allocation01":0.75,")save"
    R"save(Locked":true},{"BuildingId":null,"Allocation01":1.0,"Locked":false}],"AutomationHolds":[{"JobId":"research","B)save"
    R"save(uildingId":"ResearchLab","Ceiling01":0.5}]},"Settlements":[{"SettlementId":"col_0123456789ab","SiteObjectId":1)save"
    R"save(502,"Coordinate":77431,"State":0,"Levels":[{"Kind":0,"Level":3}],"QueuedKind":1,"QueueCompletesAt":1767003600,)save"
    R"save("AutoUpgradeEnabled":true,"QueueJobId":"0123456789abcdef0123456789abcdef","PendingHelpJobId":null,"ProducedUpT)save"
    R"save(o":1767000000,"Stored":[{"ResourceId":"Metal","Amount":12.5}]}],"Alliance":{"LocalDisplayName":"Halvane","Alli)save"
    R"save(anceId":"a-7","Rank":2,"SettledTo":1767000000,"Territories":[],"Research":{"Level":1,"ActiveLevel":2,"Complete)save"
    R"save(sAt":1767003600}},"Colonisation":{"SettledTo":1767000000,"Pending":[],"Reports":[{"SlotIndex":1,"TargetObjectI)save"
    R"save(d":9,"TargetCoordinate":1005,"ArrivedAt":1766990000,"Outcome":1,"SettlementId":"col_0123456789ab","Coordinate")save"
    R"save(:{"X":5,"Y":1}}]},"Logistics":{"SettledTo":1767000000,"Shipments":[{"Id":"s-1","SourceSite":"site:1502","Sourc)save"
    R"save(eCoordinate":77431,"SettlementId":"col_0123456789ab","Haulers":3,"HaulersByTier":null,"Tier":2,"DepartedAt":17)save"
    R"save(66999000,"ArrivesAt":1767001000,"Leg":0,"Cargo":[{"ResourceId":"Water","Amount":40.0}]}],"OverCapacity":[]},"A)save"
    R"save(ssaults":{"SettledTo":0,"Pending":[]},"PrologueSupport":{"Active":true,"CompletedAt":1700000000,"CompletionAck)save"
    R"save(nowledged":false,"Used":[{"Key":"MetalMine:2","Count":1},{"Key":null,"Count":3}]},"LastSaveTimestamp":17670000)save"
    R"save(00,"LastProductionTimestamp":1766999990,"LastSeenTimestamp":1766999000,"Resources":{"Amounts":{"Metal":1250.5})save"
    R"save(},"ProductionBuffer":{"Amounts":{"Metal":100.0}},"Buildings":[{"UniqueId":"b-1","DefinitionId":"CommandCenter")save"
    R"save(,"Level":12,"SlotPosition":{"x":4,"y":-2},"State":2,"ConstructionStartTimestamp":1766990000,"ConstructionEndTi)save"
    R"save(mestamp":1767003600,"SubUnits":[]},{"UniqueId":"b-2","DefinitionId":"MetalMine","Level":3,"SlotPosition":{"x":)save"
    R"save(0,"y":7},"State":0,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0,"SubUnits":[{"Index":0,"Level":)save"
    R"save(2,"State":1,"ConstructionStartTimestamp":1766999000,"ConstructionEndTimestamp":1767000600},{"Index":1,"Level":)save"
    R"save(1,"State":0,"ConstructionStartTimestamp":0,"ConstructionEndTimestamp":0}]}],"Progression":{"CommandCenterLevel)save"
    R"save(":12,"VipLevel":3,"VipPoints":12000000000,"VelixStore":{"Weeks":{"weekly-resource-5":1767398400},"Packs":{"t1")save"
    R"save(:{"Crate":{"TypeId":"SND-009","Version":1,"CommandLevel":12,"NameTr":"Seçmeli kaynak sandığı","NameEn":"Resour)save"
    R"save(ce choice crate","IconKey":"ResourceCrate","Resources":{"EnergyCrystal":300,"Ionex":600,"Metal":900,"Water":45)save"
    R"save(0}},"CommandLevel":12,"Version":1,"Count":3,"Resources":{"EnergyCrystal":300,"Ionex":600,"Metal":900,"Water":4)save"
    R"save(50}}},"Receipts":{"t1":{"Intent":"buy:weekly-resource-5:1:1767398400:48","Product":"weekly-resource-5","Item":)save"
    R"save("ResourceChoice","Cost":48,"At":1767400000,"Week":1767398400,"Count":5,"CommandLevel":12},"t2":{"Intent":"open)save"
    R"save(:t1:Metal:2","Product":"t1","Item":"Metal","Cost":0,"At":1767400100,"Week":0,"Count":2,"CommandLevel":12}}},"V)save"
    R"save(ipLastLoginDay":20450,"VipLadderVersion":5,"VipDailyRewardDay":20449,"VipActivityDay":20448,"VipPacks":[3,1],")save"
    R"save(SecondBuilderOwned":true,"AccountCreatedTimestamp":1700000000,"FirstReachedCommandCentreFiveTimestamp":1700050)save"
    R"save(000,"DeepestRegionReached":4},"Population":{"Population":41.75,"Capacity":60.0,"LastSettledTimestamp":17669999)save"
    R"save(90,"RoleAllocation":{"Active":{"Workers":50,"Engineers":0,"Scientists":30,"Nurses":0,"Military":20},"Draft":{")save"
    R"save(Workers":3,"Engineers":0,"Scientists":0,"Nurses":0,"Military":0},"Confirmed":true,"ReadyAt":1767001800},"Worke)save"
    R"save(rs":10,"Engineers":5,"Scientists":4,"Military":2},"Modifiers":[{"SourceId":"vip:ladder","Multiplier":1.1,"EndT)save"
    R"save(imestamp":1767086400,"StartTimestamp":1767000000,"Target":7,"ResourceId":null,"Operation":1},{"SourceId":"boos)save"
    R"save(t:metal","Multiplier":0.05,"EndTimestamp":1767003600,"StartTimestamp":1766999400,"Target":0,"ResourceId":"Meta)save"
    R"save(l","Operation":0}],"Research":{"ActiveResearchId":"R2_Tonnage","ActiveTargetLevel":2,"ActiveStartTimestamp":17)save"
    R"save(66999000,"ActiveEndTimestamp":1767003600,"ActiveEnergyCommitment":190.0,"ActiveEnergyStalled":true,"CompletedL)save"
    R"save(evels":{"R2_Propulsion":3,"R2_Tonnage":1}},"Captains":{"GrowthVersion":1,"Hall":{"Keys":0,"PlatinumKeys":0,"Di)save"
    R"save(amondKeys":0,"Draws":0,"DiamondDraws":0,"DiamondPity":0,"FocusCaptainId":null,"LastCaptainId":null,"LastWasRec)save"
    R"save(ruit":false,"LastSeals":0,"BetaPurchases":[]},"GrowthRevision":0,"SkillBooks":{},"GrowthReceipts":{},"Weapons")save"
    R"save(:{"Owned":{},"Seals":{},"Receipts":{}},"DemirCommandCentreGranted":false,"AcquisitionReceipts":{},"Owned":[{"C)save"
    R"save(aptainId":"CAP_A01","Level":3,"Experience":0,"BottleExperience208":0,"Rank":2,"RankSteps":0,"Enlightened":fals)save"
    R"save(e,"ActiveAbilityLevels":[0,0,0],"PassiveAbilityLevels":[0,0,0]}],"ActiveRoster":["CAP_A01"],"Shards":[],"Explo)save"
    R"save(rationRecords":0,"ExpeditionOrders":0,"TacticalReports":0},"Fleet":{"Inventory":[{"UnitId":"Corvette","Tier":2)save"
    R"save(,"ReadyCount":40,"DamagedCount":3,"Count":null},{"UnitId":"Frigate","Tier":1,"ReadyCount":0,"DamagedCount":0,")save"
    R"save(Count":7}],"Templates":[{"Name":"Raid","Entries":[{"UnitId":"Corvette","Tier":2,"Count":20}]}],"Slots":[{"Slot)save"
    R"save(Index":0,"State":0,"Entries":[],"AssignedCaptainId":null,"Cargo":null,"SalvageCargo":null,"Travel":null},{"Slo)save"
    R"save(tIndex":1,"State":2,"Entries":[{"UnitId":"Corvette","Tier":2,"HealthyCount":20,"DamagedCount":1,"Count":null}])save"
    R"save(,"AssignedCaptainId":"CAP_A01","Cargo":{"Metal":100,"Ionex":0,"Crystal":5,"Water":0},"SalvageCargo":null,"Trav)save"
    R"save(el":{"OriginX":10.5,"OriginY":3.0,"DestinationX":200.25,"DestinationY":18.0,"TargetPacked":40123,"TargetKind":)save"
    R"save(2,"TargetObjectId":3571,"TargetOwnerId":"npc","StartedAt":1766999900,"ArrivesAt":1767000500,"ExplorationPrepar)save"
    R"save(ationSeconds":-1,"FluxSpent":12,"Disposition":1}}],"ActiveFleet":{"Entries":[{"UnitId":"Frigate","Tier":1,"Cou)save"
    R"save(nt":2}],"AssignedCaptainId":"CAP_B02","IsEmpty":false},"UnlockedTiers":[{"UnitId":"Corvette","HighestTier":3}])save"
    R"save(},"Exploration":{"Network":{"OpenedDay":-1,"LastGeneratedDay":-1,"SettledAt":0,"Sequence":0,"Seed":77,"Coupons)save"
    R"save(":0,"Seals":0,"TotalSuccess":0,"LegacyMigrated":false,"LegacyFinished":false,"LegacyReward":0.0,"Missions":[{")save"
    R"save(Id":"local:signal:4","Owner":"local","Day":20450,"EventId":null,"Kind":5,"Phase":3,"Guided":false,"Success":tr)save"
    R"save(ue,"Reserved":false,"Read":false,"Compensated":false,"Attempts":1,"Slot":1,"TargetPacked":40123,"CommandCentre)save"
    R"save(":16,"Region":2,"CatalogVersion":"exploration-reference-2026-09-16-v1","Route":1,"AcceptedAt":1766999000,"Comp)save"
    R"save(letedAt":1766999600,"NextAt":1767000200,"ReturnedAt":0,"InteractionSeconds":0.0,"Resource":"Metal","NodeAmount)save"
    R"save(":0,"RescuePopulation":0,"PopulationDelivered":false,"Seals":2,"RewardMinutes":6.9,"Package":{"Metal":1380},"R)save"
    R"save(eferenceHourly":{"Metal":12000.0},"PackagePending":false,"Failure":null,"RallyId":null,"EnemyLevel":12,"EnemyB)save"
    R"save(udget":1.075,"BattleSeconds":42.5,"PermanentLosses":3}],"Archive":[],"Receipts":[],"Commands":{},"EventSuccess)save"
    R"save(":{},"RescannedDays":[]},"HighestUnlockedStage":3,"Active":null,"CompletedUncollected":0},"WorldMap":{"Seed":7)save"
    R"save(7,"AlgorithmVersion":3,"PlayerColonyPacked":1234,"CreatureSlots":[{"ObjectId":3568,"ReadyAtTimestamp":17670009)save"
    R"save(00},null],"Ownership":[{"ObjectId":1,"OwnerId":"settlement:1","Coordinate":-1,"Kind":-1}]},"Dssa":{},"UnitProd)save"
    R"save(uction":{"Lanes":[{"LaneId":"SpaceShipyard:0:Production","ServerOwned":false,"Kind":0,"BuildingId":"SpaceShipy)save"
    R"save(ard","UnitId":"Corvette","Tier":2,"Quantity":12,"StartedAt":1766999000,"JobId":"job-1","CompletesAt":176700100)save"
    R"save(0,"ScheduledSeconds":2000,"ProductionCurve208":2,"NominalSeconds208":812.5,"State":1,"BatchCapacity":20,"Energ)save"
    R"save(yCommitment":35.25,"EnergyStalled":false,"PlayerPaused":true}]},"Debris":{"Fields":[{"Id":3,"Packed":40123,"Sp)save"
    R"save(awnedAt":1766990000,"ExpiresAt":1767090000,"RemainingMetal":500,"RemainingIonex":0,"RemainingCrystal":12},null)save"
    R"save(],"NextId":4},"Flux":{"Current":480,"LastRegenAt":1766999000,"PaidPacketsToday":2,"PaidPacketDayKey":20450},"M)save"
    R"save(ail":{"Messages":[{"QuestDay":null,"CommitteeRewardText":null,"Convoy":null,"ArenaReward":null,"Id":4,"Kind":4)save"
    R"save(,"Timestamp":1766999500,"IsRead":false,"Battle":null,"Missing":{"Kind":2,"TargetId":3571,"Packed":-1,"FluxRefu)save"
    R"save(nded":0},"Pvp":null},{"QuestDay":null,"CommitteeRewardText":null,"Convoy":{"Id":"c-1","Owner":"p-1","Alliance")save"
    R"save(:"a-7","Source":"Water","Target":"Metal","Status":"partial","Sequence":9000000000,"AcceptedAt":1766100000,"Vis)save"
    R"save(itAt":1766793600,"Requested":2000,"Reserved":5413,"Delivered":1300,"Paid":3518,"FeePaid":10000,"ClosedAt":1766)save"
    R"save(793600,"Numerator":99600,"Denominator":36800},"ArenaReward":null,"Id":5,"Kind":2,"Timestamp":1766793600,"IsRea)save"
    R"save(d":true,"Battle":null,"Missing":null,"Pvp":null}],"NextId":6},"Diamond":{"Balance":9000000000},"Garrison":{"En)save"
    R"save(tries":[{"UnitId":"Corvette","Tier":2,"Count":8}],"AssignedCaptainIds":["CAP_C03"]},"Defense":{"CommandCentreC)save"
    R"save(urrentHealth":-1.0,"BarrierCurrentHealth":812.5,"TowerCurrentHealth":[-1.0,300.0]},"DefenseRepair":{"Target":3)save"
    R"save(,"TowerIndex":1,"RepairAmountHealth":200.0,"StartedAt":1766999000,"CompletesAt":1767002600,"Cost":[{"ResourceI)save"
    R"save(d":"Metal","Amount":150.0}],"EnergyCommitment":12.5,"EnergyStalled":true,"IsActive":true},"Arsenal":{"Items":[)save"
    R"save({"Id":"eq-1","Set":0,"Slot":0,"Rarity":1,"Level":4,"InvestedXp":0.0,"Locked":false,"EquippedBy":"CAP_A01","IsE)save"
    R"save(quipped":true}],"Blueprints":{},"EquipmentXp":12.5,"Craft":null},"Shield":{"ExpiresAt":0,"CooldownUntil":17670)save"
    R"save(03600,"NewPlayerProtectionUntil":1700604800},"Recovery":{"ProtectedUntil":9223372036854775807},"PlunderLedger")save"
    R"save(:{"Entries":[{"AttackerOwnerId":"player:local","DefenderOwnerId":"npc:7","DayKey":20450,"SuccessfulPlunders":1)save"
    R"save(}]},"FutureSection":{"b":1,"a":[null,"x"]},"FutureNumber":1.500})save";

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
