#pragma once

// The bulky parts of a late-game save, shared by the save and session benchmarks: a stocked
// fleet and long mail and world-map sections carried as raw JSON.
#include <string>

#include "core/save/game_save_data.h"
#include "engine/json/json_parse.h"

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
  mail += "]}";
  data.Mail = Engine::Json::Parse(mail).Value;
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
