/*
 * Carries the colony's economy between the server's JSON document and the live services. Inward, a
 * merged document is checked and converted to records first and then applied in a fixed order; a
 * failure during the application blocks saving and is rethrown. Outward, the session is saved, its
 * save record is built, and the economy figures and the colony link are added for the server. Four
 * sections stay as raw JSON in a session slot, from where they return to the save, and two of them
 * also supply overflow floors per resource.
 */
#include "session/wiring/server_economy_wiring.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "colony_link/colony_world_link.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/modifiers/production_modifier.h"
#include "core/save/colony_pvp_economy.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/prologue_support.h"
#include "economy/energy/energy_grid.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/json/json_record.h"
#include "mail/mailbox_service.h"
#include "server/colony_economy_snapshot.h"
#include "server/resource_reward_projection_208.h"
#include "server/settlement_client_207.h"
#include "session/session_services.h"
#include "session/session_slots.h"
#include "session/wiring/arsenal_wiring.h"
#include "session/wiring/buildings_wiring.h"
#include "session/wiring/colony_link_wiring.h"
#include "session/wiring/convoy_wiring.h"
#include "session/wiring/defence_wiring.h"
#include "session/wiring/dssa_wiring.h"
#include "session/wiring/energy_wiring.h"
#include "session/wiring/exploration_wiring.h"
#include "session/wiring/fleets_wiring.h"
#include "session/wiring/mail_wiring.h"
#include "session/wiring/population_wiring.h"
#include "session/wiring/production_wiring.h"
#include "session/wiring/research_wiring.h"
#include "session/wiring/unit_production_wiring.h"
#include "session/wiring/wallet_wiring.h"

namespace QuarnHalvane::Session {

namespace {

using Engine::Json::Object;
using Engine::Json::Value;

// An empty member means the section was absent or not a JSON object. The sections stay unparsed,
// so members this code does not read survive a round trip through the save.
struct ServerSections {
  std::optional<Value> resourceRewards208;
  std::optional<Value> ark207;
  std::optional<Value> shipment207;
  std::optional<Value> salvage207;
};

const SessionSlot<ServerSections> SectionsSlot;

// Creates the record on first use and is meant for writers. Readers ask the slot directly, so a
// query leaves a session without sections as it was.
ServerSections& SectionsOf(SessionServices& s) {
  ServerSections* held = SectionsSlot.Get(s.slots);
  return held != nullptr ? *held : SectionsSlot.Fill(s.slots, std::make_unique<ServerSections>());
}

// A null pointer, a JSON null, an array or a number all become nullopt, which is how applying a
// document without a section clears the one held before.
std::optional<Value> ObjectCopy(const Value* section) {
  if (section == nullptr || !section->IsObject()) return std::nullopt;
  return *section;
}

// The pointer to member lets the four public getters share one lookup; an absent section comes
// back as a default Value.
Value CopyOf(const std::optional<Value> ServerSections::*field, const SessionServices& s) {
  const ServerSections* held = SectionsSlot.Get(s.slots);
  return held != nullptr && held->*field ? *(held->*field) : Value();
}

// The protocol-1 floor rule the reward projection and the shipment section share.
double FloorOf(const std::optional<Value>& section, const std::string& resourceId) {
  // Anything malformed counts as no floor. With Protocol 1 and an OverflowFloor of Metal 250,
  // Metal gives 250 and Water 0; with Protocol 2 both give 0. Negative and non-finite numbers give
  // 0 as well.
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
  // The minimum means a floor can sink but not rise: from 250, an amount of 100 stores 100, while
  // 400 leaves 250. A resource without an entry was turned away above, so no new floor appears
  // here.
  entries->Set(resourceId, Value(std::min(FloorOf(section, resourceId), amount)));
}

// One section as its record: a missing or null member, or one the reader cannot take, is the
// default record.
template <typename T>
T SectionRecord(const Object& document, std::string_view name) {
  T record{};
  const Value* member = document.Find(name);
  if (member == nullptr || member->IsNull()) return record;
  // A failed read may leave the record half filled, so it is replaced by a fresh default.
  if (!Engine::Json::FromJson(*member, record)) record = T{};
  return record;
}

// Unlike SectionRecord, this keeps "not in the document" apart from "present but empty", for
// sections whose absence must not be mistaken for empty content.
template <typename T>
std::optional<T> OptionalSection(const Object& document, std::string_view name) {
  const Value* member = document.Find(name);
  if (member == nullptr || member->IsNull()) return std::nullopt;
  T record{};
  if (!Engine::Json::FromJson(*member, record)) return std::nullopt;
  return record;
}

// The sections the application reads, converted before anything live changes.
GameSaveData ReadSections(const Object& d) {
  GameSaveData read;
  read.Fleet = SectionRecord<FleetSaveData>(d, "Fleet");
  read.Captains = SectionRecord<CaptainRosterSaveData>(d, "Captains");
  read.Convoy = SectionRecord<ConvoySave>(d, "Convoy");
  read.Resources = SectionRecord<ResourceInventorySnapshot>(d, "Resources");
  read.Buildings = SectionRecord<std::vector<BuildingSaveData>>(d, "Buildings");
  read.Progression = SectionRecord<PlayerProgressionData>(d, "Progression");
  read.Population = SectionRecord<PopulationSaveData>(d, "Population");
  read.Modifiers = SectionRecord<std::vector<ProductionModifierSaveData>>(d, "Modifiers");
  read.Research = SectionRecord<ResearchSaveData>(d, "Research");
  read.ProductionBuffer = OptionalSection<ResourceInventorySnapshot>(d, "ProductionBuffer");
  read.UnitProduction = SectionRecord<UnitProductionSaveData>(d, "UnitProduction");
  read.Arsenal = OptionalSection<ArsenalSaveData>(d, "Arsenal");
  read.Defense = SectionRecord<ColonyDefenseSaveData>(d, "Defense");
  read.Garrison = SectionRecord<GarrisonSaveData>(d, "Garrison");
  read.Shield = SectionRecord<ShieldSaveData>(d, "Shield");
  read.Recovery = SectionRecord<RecoveryProtectionSaveData>(d, "Recovery");
  read.PlunderLedger = SectionRecord<PlunderLedgerSaveData>(d, "PlunderLedger");
  read.Mail = SectionRecord<MailboxSaveData>(d, "Mail");
  read.Flux = OptionalSection<FluxSaveData>(d, "Flux");
  read.Dssa = SectionRecord<DssaProgressState>(d, "Dssa");
  read.Exploration = SectionRecord<ExplorationSaveData>(d, "Exploration");
  read.DefenseRepair = OptionalSection<DefenseRepairSaveData>(d, "DefenseRepair");
  read.EnergyAllocation = SectionRecord<EnergyAllocationSaveData>(d, "EnergyAllocation");
  read.PrologueSupport = SectionRecord<PrologueSupportSaveData>(d, "PrologueSupport");
  read.Diamond = OptionalSection<DiamondSaveData>(d, "Diamond");
  // A missing or non-integer time becomes 0, which ResearchWiring::Restore takes as no production
  // time and then settles from now.
  const Value* timestamp = d.Find("LastProductionTimestamp");
  read.LastProductionTimestamp = timestamp != nullptr ? timestamp->TryGetInt64().value_or(0) : 0;
  return read;
}

// Steps 10 to 15 of the application, under the restored stock as a floor.
void ApplyUnderStockFloor(SessionServices& s, const GameSaveData& read) {
  // The old buffer is emptied before the stock is loaded. The document's own buffer returns later,
  // in RestoreBuffer, once the storage capacity has been refreshed.
  s.productionSystem->Buffer().LoadFromSnapshot(nullptr);
  s.inventory->LoadFromSnapshot(read.Resources);
  s.buildings->ApplyServerSnapshot(read.Buildings);
  *s.progression = read.Progression;
  BuildingsWiring::RestoreSecondBuilder(s, read);
  *s.population = read.Population;
  PopulationWiring::RestoreService(s, read);
  // The source ids are gathered before anything is removed, because removing modifiers while
  // walking their list would disturb the walk. Two modifiers from one source give one id and one
  // removal.
  std::vector<std::string> sources;
  for (const ProductionModifier& modifier : s.productionSystem->Modifiers())
    if (std::find(sources.begin(), sources.end(), modifier.SourceId()) == sources.end())
      sources.push_back(modifier.SourceId());
  for (const std::string& source : sources) s.productionSystem->RemoveModifiers(source);
  // Saved modifiers and then research follow the removal, not the other way round: research puts
  // its bonuses back as part of its restore, and the removal would take them away again.
  ProductionWiring::RestoreModifiers(s, read);
  ResearchWiring::Restore(s, read);
}

}  // namespace

// False means the document was refused and the live session is untouched. An exception from the
// second half means it was partly applied, so callers must not treat the two outcomes alike.
bool ServerEconomyWiring::ApplyServerColonyEconomy(SessionServices& s, const Value& merged) {
  const Object* document = merged.TryGetObject();
  if (document == nullptr) return false;
  if (Server::SettlementClient207::CapacityError(document->Find("Shipment207"))) return false;
  if (Server::ResourceRewardProjection208::Error(&merged)) return false;
  GameSaveData read;
  Core::ColonyLinkSave link;
  // Conversion can throw, so it all happens on local records while refusing is still free of
  // consequences.
  try {
    read = ReadSections(*document);
    link = SectionRecord<Core::ColonyLinkSave>(*document, "ColonyLink");
  } catch (const std::exception&) {
    return false;
  }

  std::optional<std::string> latched;
  // Kept so that both the normal path and the catch block can put back the floor that was in force
  // before.
  auto previousFloor = s.inventory->PreservedOverflowFloor();
  try {
    // These sections are replaced even when the document lacks them: Find then gives a null
    // pointer and the held section is cleared.
    ApplyResourceRewards208(s, document->Find("ResourceRewards208"));
    ApplySettlement207(s, document->Find("Ark207"), document->Find("Shipment207"));
    ApplySalvage207(s, document->Find("Salvage207"));
    // The save loaded earlier may still carry its own copies of these four sections, which are out
    // of date from here on, so they are blanked.
    ForgetLoadedSections(s);
    if (ColonyLink::ColonyWorldLink* live = ColonyLinkOf(s)) live->Adopt(link);
    // Members are assigned one by one into the live record, so whatever else it holds keeps its
    // value and pointers to it stay valid.
    FleetSaveData& fleet = *s.fleet;
    fleet.Inventory = read.Fleet.Inventory;
    fleet.Slots = read.Fleet.Slots;
    fleet.Templates = read.Fleet.Templates;
    fleet.ActiveFleet = read.Fleet.ActiveFleet;
    fleet.UnlockedTiers = read.Fleet.UnlockedTiers;
    // The roster keeps its object: the duties hold it.
    *s.captains = read.Captains;
    FleetsWiring::Restore(s, read);
    ConvoyWiring::Replace(s, *read.Convoy);

    const ResourceInventorySnapshot restored = read.Resources;
    // While buildings and modifiers are being replaced, capacity may not yet match the restored
    // stock, so the stock itself serves as the floor. The larger value wins: an old floor of 200
    // and a restored 1500 give 1500, and a resource missing from the snapshot keeps 200. The
    // snapshot is captured by value, so the callback does not depend on the local record.
    s.inventory->SetPreservedOverflowFloor([previousFloor, restored](const std::string& id) {
      const double kept = previousFloor ? previousFloor(id) : 0.0;
      const auto amount = restored.Amounts.find(id);
      return std::max(kept, amount == restored.Amounts.end() ? 0.0 : amount->second);
    });
    ApplyUnderStockFloor(s, read);
    // The temporary floor ends before the capacity refresh; left in place, it would go on
    // protecting the restored amounts long after the stock had changed.
    s.inventory->SetPreservedOverflowFloor(previousFloor);

    // The capacity is refreshed from the restored buildings before the buffer is loaded.
    s.buildings->RefreshStorageCapacity();
    PopulationWiring::RestoreAllocation(s, read);
    ProductionWiring::RestoreBuffer(s, read);
    s.productionSystem->AcceptServerTimestamp(read.LastProductionTimestamp);

    UnitProductionWiring::Restore(s, read);
    ArsenalWiring::Restore(s, read);
    DefenceWiring::RestoreColonyDefense(s, read);
    DefenceWiring::RestoreGarrison(s, read);
    DefenceWiring::RestoreShield(s, read);
    DefenceWiring::RestoreRecovery(s, read);
    *s.plunderLedger = read.PlunderLedger;
    MailWiring::RestoreMailbox(s, read);
    WalletWiring::RestoreFlux(s, read);
    DssaWiring::Replace(s, read.Dssa);
    ExplorationWiring::Restore(s, read);
    DefenceWiring::RestoreDefenseRepair(s, read);
    EnergyWiring::RestoreAllocations(s, read);
    EnergyWiring::RestoreAutomation(s, read);

    // A completion the player already acknowledged on this phone stays acknowledged.
    PrologueSupportSaveData& prologue = *read.PrologueSupport;
    // Equal completion times identify the same completion. If the live prologue acknowledged the
    // one at 500, a document with 500 is marked acknowledged too, while one with 900 keeps its own
    // flag. This must run before RestorePrologue, which replaces the live state compared here.
    if (!prologue.Active && prologue.CompletedAt > 0 && prologue.CompletedAt == s.prologue->CompletedAt() &&
        s.prologue->CompletionAcknowledged())
      prologue.CompletionAcknowledged = true;
    BuildingsWiring::RestorePrologue(s, read);
    WalletWiring::RestoreWallet(s, read);
    BuildingsWiring::RestoreResearchMight(s, read);
  } catch (...) {
    // The temporary floor may still be installed at this point, so the earlier one goes back
    // first.
    s.inventory->SetPreservedOverflowFloor(std::move(previousFloor));
    // An existing reason is kept, so the first cause stays visible. With a reason set, the session
    // port's SaveNow answers Blocked and does not write the half-replaced world.
    if (s.saveBlockedReason != nullptr && !*s.saveBlockedReason) *s.saveBlockedReason = PartlyAppliedReason;
    throw;
  }
  return true;
}

void ServerEconomyWiring::ApplyConvoyEconomy(SessionServices& s, const Value& merged) {
  const Object* document = merged.TryGetObject();
  if (document == nullptr) return;
  // A document without a readable Convoy section resets the convoy to its default. The sections
  // are all converted before the first live change, so an exception while reading leaves the
  // session as it was.
  ConvoySave convoy = OptionalSection<ConvoySave>(*document, "Convoy").value_or(ConvoySave{});
  const std::optional<ResourceInventorySnapshot> resources =
      OptionalSection<ResourceInventorySnapshot>(*document, "Resources");
  const std::optional<ResourceInventorySnapshot> buffer =
      OptionalSection<ResourceInventorySnapshot>(*document, "ProductionBuffer");
  const std::optional<DiamondSaveData> diamond = OptionalSection<DiamondSaveData>(*document, "Diamond");
  const std::optional<MailboxSaveData> mail = OptionalSection<MailboxSaveData>(*document, "Mail");

  ConvoyWiring::Replace(s, std::move(convoy));
  // Emptied ahead of the stock, as in the full application. The second load fills it from the
  // document or, without that section, leaves it empty, whereas missing Resources keep the current
  // stock.
  s.productionSystem->Buffer().LoadFromSnapshot(nullptr);
  if (resources) s.inventory->LoadFromSnapshot(*resources);
  s.productionSystem->Buffer().LoadFromSnapshot(buffer ? &*buffer : nullptr);
  // The wallet and the mailbox would load a missing section as empty: a world without them
  // says nothing about them.
  if (diamond) s.wallet->LoadFrom(&*diamond);
  if (mail) s.mail->LoadFrom(&*mail);
}

// Salvage is left out here and has its own entry point, so the caller can restore it at a
// different moment.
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
  // Only held sections are written; for the others the record keeps whatever value it came with.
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

GameSaveData ServerEconomyWiring::SaveAndCapture(SessionServices& s, SaveFailure onFailure) {
  // Raise picks the callback that reports a failed save by throwing, in which case no capture is
  // made. An empty callback skips the save, and the capture still follows.
  const std::function<void()>& save = onFailure == SaveFailure::Raise ? s.saveNowRaising : s.saveNow;
  if (save) save();
  return CaptureForServer(s, s.clock->Now());
}

Engine::Json::Value ServerEconomyWiring::SavedServerDocument(SessionServices& s, SaveFailure onFailure) {
  return Server::ColonyEconomySnapshot::ServerDocument(SaveAndCapture(s, onFailure));
}

GameSaveData ServerEconomyWiring::CaptureForServer(SessionServices& s, int64_t now) {
  GameSaveData record = SessionTables::BuildSaveData(s);
  // The same time stamps the record and the economy capture below, so the two agree.
  record.LastSaveTimestamp = now;
  const GameDatabase* database = s.database;
  const Economy::ProductionSystem& production = *s.productionSystem;
  const Economy::ResourceInventory& inventory = *s.inventory;
  // The two callbacks treat an unknown resource differently: its hourly rate is nullopt, meaning
  // no answer, while its capacity is a plain 0.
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

// Only the copies from the loaded save are blanked; the sections in the session slot are not
// touched.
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
  // Before a section has been applied there is no record in the slot, and the floor is 0.
  return held != nullptr ? FloorOf(held->shipment207, resourceId) : 0.0;
}

double ServerEconomyWiring::ResourceRewardFloor208(const SessionServices& s, const std::string& resourceId) {
  const ServerSections* held = SectionsSlot.Get(s.slots);
  return held != nullptr ? FloorOf(held->resourceRewards208, resourceId) : 0.0;
}

void ServerEconomyWiring::ReduceShipmentOverflow207(SessionServices& s, const std::string& resourceId, double amount) {
  // Looks the record up without creating it, since with no section held there is nothing to lower.
  if (ServerSections* held = SectionsSlot.Get(s.slots)) Reduce(held->shipment207, resourceId, amount);
}

void ServerEconomyWiring::ReduceResourceRewardFloor208(SessionServices& s, const std::string& resourceId,
                                                       double amount) {
  if (ServerSections* held = SectionsSlot.Get(s.slots)) Reduce(held->resourceRewards208, resourceId, amount);
}

}  // namespace QuarnHalvane::Session
