#pragma once

// One evening of PvP over a late-game world, as three world documents: since the baseline the
// server plundered 300 Metal, delivered 600 Water by convoy, brought slot 2 home with 1,200
// Ionex (200 beyond storage), answered alliance help on a construction (and, when asked, on the
// research) and filed two colony battle reports; the phone meanwhile produced, read its mail,
// spent flux and changed its own map. Shared by the scenario test and the benchmark.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"

namespace QuarnHalvane::Server::PvpScenario {

struct Documents {
  Engine::Json::Value Baseline;
  Engine::Json::Value Local;
  Engine::Json::Value Server;
};

inline constexpr int64_t At = 1'767'000'000;
inline constexpr int32_t HomeSlot = 2;
inline constexpr double Capacity = 5'000;

// The member at the path, created as an empty object where missing.
inline Engine::Json::Value& Path(Engine::Json::Value& document, std::initializer_list<std::string_view> path) {
  Engine::Json::Value* at = &document;
  for (std::string_view step : path) {
    if (!at->IsObject()) *at = Engine::Json::Value(Engine::Json::Object());
    Engine::Json::Value* next = at->AsObject().Find(step);
    if (next == nullptr) next = &at->AsObject().Set(std::string(step), Engine::Json::Value());
    at = next;
  }
  return *at;
}

inline Engine::Json::Value Parsed(std::string_view text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  return parsed.ok ? std::move(parsed.Value) : Engine::Json::Value();
}

inline std::string PvpReportText(int32_t id, const std::string& reportId, int64_t at) {
  return R"({"StrategicSource207": null, "QuestDay": null, "CommitteeRewardText": null, "Convoy": null,)"
         R"( "ArenaReward": null, "Id": )" +
         std::to_string(id) + R"(, "Kind": 0, "Timestamp": )" + std::to_string(at) +
         R"(, "IsRead": false, "Battle": null, "Missing": null, "Pvp": {"ReportId": ")" + reportId +
         R"(", "Timestamp": )" + std::to_string(at) +
         R"(, "Perspective": 1, "AttackerOwnerId": "raider", "DefenderOwnerId": "me", "TurnCount": 6,)"
         R"( "AttackerGroups": [{"UnitId": "Corvette", "Tier": 3, "StartCount": 40, "Intact": 30, "Damaged": 6,)"
         R"( "Permanent": 4}], "FleetReturning": true}})";
}

inline Engine::Json::Value Slot(int32_t index, int32_t state, bool units) {
  return Parsed(R"({"SlotIndex": )" + std::to_string(index) + R"(, "State": )" + std::to_string(state) +
                R"(, "Entries": )" +
                (units ? R"([{"UnitId": "Corvette", "Tier": 3, "HealthyCount": 30, "DamagedCount": 6}])" : "[]") +
                R"(, "AssignedCaptainId": null, "Cargo": null, "LegacyCargo": null, "Travel": null})");
}

// `world` is a late-game world document in the server protocol; it needs a "Buildings" list.
inline Documents Make(Engine::Json::Value world, bool researchHelp) {
  using Engine::Json::Value;
  // The baseline: stocks below storage, slot 2 away, one construction and one research running.
  for (const char* id : {"Metal", "Water", "Ionex", "EnergyCrystal"}) {
    Path(world, {"Resources", "Amounts", id}) = Value(4'000.0);
    Path(world, {"ColonyPvpEconomy", "Capacity", id}) = Value(Capacity);
  }
  Engine::Json::Array slots;
  for (int32_t index = 0; index < 5; ++index)
    slots.push_back(Slot(index, index == HomeSlot ? 4 : 0, index == HomeSlot));
  Path(world, {"Fleet", "Slots"}) = Value(std::move(slots));
  Path(world, {"Convoy"}) =
      Parsed(R"({"Active": null, "History": [], "OverflowFloor": {"Water": 0.0}, "Received": {"Water": 1000}})");
  Engine::Json::Array* buildings = Path(world, {"Buildings"}).TryGetArray();
  if (buildings != nullptr && !buildings->empty() && (*buildings)[7 % buildings->size()].IsObject()) {
    Engine::Json::Object& building = (*buildings)[7 % buildings->size()].AsObject();
    building.Set("ConstructionStartTimestamp", Value(At - 9'000));
    building.Set("ConstructionEndTimestamp", Value(At + 10'000));
  }
  Path(world, {"Research", "ActiveResearchId"}) = Value("hull-plating");
  Path(world, {"Research", "ActiveStartTimestamp"}) = Value(At - 1'000);
  Path(world, {"Research", "ActiveEndTimestamp"}) = Value(At + 20'000);
  Path(world, {"Flux"}) =
      Parsed(R"({"Current": 300, "LastRegenAt": )" + std::to_string(At) +
             R"(, "PaidPacketsToday": 0, "PaidPacketDayKey": )" + std::to_string(At / 86'400) + "}");

  Documents documents{world, world, world};

  // The phone: production, a spend of flux, its mail read, a note on its own map.
  Value& local = documents.Local;
  Path(local, {"Resources", "Amounts", "Metal"}) = Value(4'100.0);
  Path(local, {"Resources", "Amounts", "Water"}) = Value(4'050.0);
  Path(local, {"Flux", "Current"}) = Value(250);
  if (Engine::Json::Array* messages = Path(local, {"Mail", "Messages"}).TryGetArray())
    for (Value& message : *messages)
      if (message.IsObject()) message.AsObject().Set("IsRead", Value(true));
  Path(local, {"WorldMap", "LocalNote"}) = Value("scouted");

  // The server: plunder, a convoy delivery, the fleet home, help, two battle reports.
  Value& server = documents.Server;
  Path(server, {"Resources", "Amounts", "Metal"}) = Value(3'700.0);
  Path(server, {"Resources", "Amounts", "Water"}) = Value(4'600.0);
  Path(server, {"Resources", "Amounts", "Ionex"}) = Value(5'200.0);
  Path(server, {"Convoy", "Received", "Water"}) = Value(1'600);
  Path(server, {"Convoy", "OverflowFloor", "Water"}) = Value(4'600.0);
  (*Path(server, {"Fleet", "Slots"}).TryGetArray())[HomeSlot] = Slot(HomeSlot, 0, false);
  if (Engine::Json::Array* list = Path(server, {"Buildings"}).TryGetArray(); list && !list->empty())
    if (Engine::Json::Object* building = (*list)[7 % list->size()].TryGetObject())
      building->Set("ConstructionEndTimestamp", Value(At + 9'400));
  if (researchHelp) Path(server, {"Research", "ActiveEndTimestamp"}) = Value(At + 19'000);
  Value& mail = Path(server, {"Mail"});
  if (!Path(mail, {"Messages"}).IsArray()) Path(mail, {"Messages"}) = Value(Engine::Json::Array());
  const int64_t next = Path(mail, {"NextId"}).TryGetInt64().value_or(1);
  Engine::Json::Array& messages = *Path(mail, {"Messages"}).TryGetArray();
  messages.push_back(Parsed(PvpReportText(static_cast<int32_t>(next), "raid-1", At + 60)));
  messages.push_back(Parsed(PvpReportText(static_cast<int32_t>(next + 1), "raid-2", At + 120)));
  Path(mail, {"NextId"}) = Value(next + 2);
  return documents;
}

}  // namespace QuarnHalvane::Server::PvpScenario
