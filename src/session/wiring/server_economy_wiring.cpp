#include "session/wiring/server_economy_wiring.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "colony_link/colony_world_link.h"
#include "core/game_database.h"
#include "core/save/colony_pvp_economy.h"
#include "core/save/game_save_data.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "engine/json/json_record.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/wiring/colony_link_wiring.h"

namespace QuarnHalvane::Session {

namespace {

using Engine::Json::Object;
using Engine::Json::Value;

struct ServerSections {
  std::optional<Value> resourceRewards208;
  std::optional<Value> ark207;
  std::optional<Value> shipment207;
  std::optional<Value> salvage207;
};

const SessionSlot<ServerSections> SectionsSlot;

ServerSections& SectionsOf(SessionServices& s) {
  ServerSections* held = SectionsSlot.Get(s.slots);
  return held != nullptr ? *held : SectionsSlot.Fill(s.slots, std::make_unique<ServerSections>());
}

std::optional<Value> ObjectCopy(const Value* section) {
  if (section == nullptr || !section->IsObject()) return std::nullopt;
  return *section;
}

Value CopyOf(const std::optional<Value> ServerSections::*field, const SessionServices& s) {
  const ServerSections* held = SectionsSlot.Get(s.slots);
  return held != nullptr && held->*field ? *(held->*field) : Value();
}

// The protocol-1 floor rule the reward projection and the shipment section share.
double FloorOf(const std::optional<Value>& section, const std::string& resourceId) {
  if (!section) return 0.0;
  const Value* protocol = section->Find("Protocol");
  if (protocol == nullptr || !protocol->IsInteger() || protocol->TryGetInt64() != int64_t{1}) return 0.0;
  const Value* floors = section->Find("OverflowFloor");
  const Value* entry = floors != nullptr && floors->IsObject() ? floors->Find(resourceId) : nullptr;
  const std::optional<double> value = entry != nullptr && entry->IsNumber() ? entry->TryGetDouble() : std::nullopt;
  return value && std::isfinite(*value) && *value > 0 ? *value : 0.0;
}

void Reduce(std::optional<Value>& section, const std::string& resourceId, double amount) {
  if (!section) return;
  Value* floors = section->Find("OverflowFloor");
  Object* entries = floors != nullptr ? floors->TryGetObject() : nullptr;
  if (entries == nullptr || !entries->Contains(resourceId)) return;
  entries->Set(resourceId, Value(std::min(FloorOf(section, resourceId), amount)));
}

}  // namespace

void ServerEconomyWiring::RestoreSections(SessionServices& s, const GameSaveData& data) {
  ApplyResourceRewards208(s, &data.ResourceRewards208);
  ApplySettlement207(s, &data.Ark207, &data.Shipment207);
}

void ServerEconomyWiring::RestoreSalvage(SessionServices& s, const GameSaveData& data) {
  ApplySalvage207(s, &data.Salvage207);
}

void ServerEconomyWiring::SaveSections(SessionServices& s, GameSaveData& data) {
  const ServerSections* held = SectionsSlot.Get(s.slots);
  if (held == nullptr) return;
  if (held->resourceRewards208) data.ResourceRewards208 = *held->resourceRewards208;
  if (held->ark207) data.Ark207 = *held->ark207;
  if (held->shipment207) data.Shipment207 = *held->shipment207;
  if (held->salvage207) data.Salvage207 = *held->salvage207;
}

void ServerEconomyWiring::ApplyResourceRewards208(SessionServices& s, const Value* section) {
  SectionsOf(s).resourceRewards208 = ObjectCopy(section);
}

void ServerEconomyWiring::ApplySettlement207(SessionServices& s, const Value* ark, const Value* shipment) {
  SectionsOf(s).ark207 = ObjectCopy(ark);
  SectionsOf(s).shipment207 = ObjectCopy(shipment);
}

void ServerEconomyWiring::ApplySalvage207(SessionServices& s, const Value* section) {
  SectionsOf(s).salvage207 = ObjectCopy(section);
}

GameSaveData ServerEconomyWiring::CaptureForServer(SessionServices& s, int64_t now) {
  GameSaveData record = SessionTables::BuildSaveData(s);
  record.LastSaveTimestamp = now;
  const GameDatabase* database = s.database;
  const Economy::ProductionSystem& production = *s.productionSystem;
  const Economy::ResourceInventory& inventory = *s.inventory;
  record.ColonyPvpEconomy = Core::ColonyPvpEconomy::Capture(
      now, s.energyGrid->Requested(), s.energyGrid->Shortfall(), production.Modifiers(),
      [database, &production](std::string_view id) -> std::optional<double> {
        const ResourceDefinition* resource = database->GetResource(std::string(id));
        if (resource == nullptr) return std::nullopt;
        return production.NetPerHourFor(resource);
      },
      [database, &inventory](std::string_view id) {
        const ResourceDefinition* resource = database->GetResource(std::string(id));
        return resource != nullptr ? inventory.GetCapacity(resource) : 0.0;
      });
  // The server compares the link with its own copy, which has enums as numbers.
  if (const ColonyLink::ColonyWorldLink* link = ColonyLinkOf(s))
    record.ColonyLink = Engine::Json::ToJson(link->State(), Engine::Json::Profile::Server);
  return record;
}

void ServerEconomyWiring::ForgetLoadedSections(SessionServices& s) {
  if (!s.carried) return;
  for (Value* loaded :
       {&s.carried->ResourceRewards208, &s.carried->Ark207, &s.carried->Shipment207, &s.carried->Salvage207})
    *loaded = Value();
}

Value ServerEconomyWiring::ResourceRewards208(const SessionServices& s) {
  return CopyOf(&ServerSections::resourceRewards208, s);
}
Value ServerEconomyWiring::Ark207(const SessionServices& s) { return CopyOf(&ServerSections::ark207, s); }
Value ServerEconomyWiring::Shipment207(const SessionServices& s) { return CopyOf(&ServerSections::shipment207, s); }
Value ServerEconomyWiring::Salvage207(const SessionServices& s) { return CopyOf(&ServerSections::salvage207, s); }

double ServerEconomyWiring::ShipmentOverflowFloor207(const SessionServices& s, const std::string& resourceId) {
  const ServerSections* held = SectionsSlot.Get(s.slots);
  return held != nullptr ? FloorOf(held->shipment207, resourceId) : 0.0;
}

double ServerEconomyWiring::ResourceRewardFloor208(const SessionServices& s, const std::string& resourceId) {
  const ServerSections* held = SectionsSlot.Get(s.slots);
  return held != nullptr ? FloorOf(held->resourceRewards208, resourceId) : 0.0;
}

void ServerEconomyWiring::ReduceShipmentOverflow207(SessionServices& s, const std::string& resourceId, double amount) {
  if (ServerSections* held = SectionsSlot.Get(s.slots)) Reduce(held->shipment207, resourceId, amount);
}

void ServerEconomyWiring::ReduceResourceRewardFloor208(SessionServices& s, const std::string& resourceId,
                                                       double amount) {
  if (ServerSections* held = SectionsSlot.Get(s.slots)) Reduce(held->resourceRewards208, resourceId, amount);
}

}  // namespace QuarnHalvane::Session
