/*
 * Builds the mission block of the world map's sheet for a resource or a creature and carries out
 * its buttons: prepare, release, send and recall a fleet. Drawing records the target and handles
 * to the changing widgets in one shared block; a refresh callback then rewrites the texts and
 * button states from the session. Most actions check the edit gate again, leave their outcome as
 * the map's message, then save and redraw. Which services are asked depends on whether the target
 * is gathered or hunted.
 */
#include "ui/screens/world/world_missions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/unit_definition.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/cargo_capacity_rules.h"
#include "fleets/creature_hunt_service.h"
#include "fleets/fleet_allocation_service.h"
#include "fleets/fleet_travel_service.h"
#include "fleets/mission_hull_rules.h"
#include "fleets/world_gathering.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/wiring/world_gathering_wiring.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/rules/fleet_editor_state_183.h"
#include "ui/hud/rules/hud_rules.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/screens/world/legacy_world_map.h"
#include "world_map/map_object.h"
#include "world_map/world_map.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;

namespace {

// The names are shown to the player as they are, and Dispatch compares against "Success", so that
// spelling must not change on its own. There is no default case, which lets a compiler point out
// an enumerator added later; a value outside the enum ends at "Unknown".
const char* HuntResultName(Fleets::CreatureHuntResult result) {
  using R = Fleets::CreatureHuntResult;
  switch (result) {
    case R::Success:
      return "Success";
    case R::InvalidSlot:
      return "InvalidSlot";
    case R::SlotEmpty:
      return "SlotEmpty";
    case R::FleetHasDeparted:
      return "FleetHasDeparted";
    case R::NoPropulsiveHull:
      return "NoPropulsiveHull";
    case R::NoPlayerColony:
      return "NoPlayerColony";
    case R::UnknownCreature:
      return "UnknownCreature";
    case R::CreatureNotPresent:
      return "CreatureNotPresent";
    case R::CreatureOutOfReach:
      return "CreatureOutOfReach";
    case R::CreatureAlreadyHunted:
      return "CreatureAlreadyHunted";
    case R::CreatureIsOrigin:
      return "CreatureIsOrigin";
    case R::FleetStillLoaded:
      return "FleetStillLoaded";
    case R::NotEnoughFlux:
      return "NotEnoughFlux";
    case R::MissionHullNotAllowed:
      return "MissionHullNotAllowed";
    case R::ServerAuthorityRequired:
      return "ServerAuthorityRequired";
  }
  return "Unknown";
}

// The gathering service answers in Turkish; the HUD shows its known texts in the HUD's
// language, by exact text, and any other as it came.
std::string GatheringText(const std::string& text, bool english) {
  struct Pair {
    const char* tr;
    const char* en;
  };
  // Matching is exact, so a text reworded in the service drops out of this table and is shown in
  // Turkish until its pair is updated too.
  static constexpr Pair Pairs[] = {
      {"Kayıt yazılamıyor.", "The game cannot be saved."},
      {"Paylaşılan dünya toplama servisi henüz bağlı değil; yerel test profilinde kullanılabilir.",
       "Shared world gathering is not connected yet; it works on the local test profile."},
      {"Kaynak bulunamadı.", "Resource not found."},
      {"Bu kaynağa bir filo gidiyor veya topluyor.", "A fleet is already on its way to or gathering at this resource."},
      {"Filo görevde.", "The fleet is on a mission."},
      {"Kaynak yenileniyor.", "The resource is refilling."},
      {"Bu kaynağın üretim dönemi henüz açılmadı.", "This resource's production season has not opened yet."},
      {"Hazır Hauler gerekli.", "Ready Haulers are needed."},
      {"Toplama görevi bulunamadı.", "No gathering mission found."},
  };
  if (!english) return text;
  for (const Pair& pair : Pairs)
    if (text == pair.tr) return pair.en;
  // What follows the prefix is carried over untranslated: "Filo hazır değil: X" becomes "Fleet not
  // ready: X".
  static constexpr std::string_view NotReady = "Filo hazır değil: ";
  if (text.starts_with(NotReady)) return "Fleet not ready: " + text.substr(NotReady.size());
  return text;
}

std::string N0(double value) { return Engine::FormatNumber(value, "N0"); }

// Seconds as the duration text; a count that is not finite or too large for the clock reads as
// the largest the clock holds.
int64_t WholeSeconds(double seconds) {
  // Not-a-number, zero and negative counts read as 0. The upper limit is tested before the cast,
  // because converting a double too large for the integer type is undefined. Other values round
  // up, so 0.2 seconds shows as 1 rather than as finished.
  if (std::isnan(seconds) || seconds <= 0) return 0;
  if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int64_t>(std::ceil(seconds));
}

// With preferred and minimum width at 0 and equal flexible weight, the buttons share the row
// evenly, whatever the length of their captions. An existing layout element is reused.
void Flexible(Engine::UI::Button& button) {
  auto* element = button.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetPreferredWidth(0);
  element->SetMinWidth(0);
}

}  // namespace

// The number of ships to put in the fleet: the smallest of those ready, those the march capacity
// carries and those needed to empty the node. With 40 ready, capacity 1000, tonnage 30, 500 left
// in the node and 100 per Hauler, the limits are 40, floor(33.3) = 33 and 500 / 100 = 5, so the
// answer is 5.
std::optional<int32_t> WorldFleetCount::Of(int32_t ready, double marchCapacity, double tonnage,
                                           std::optional<int32_t> nodeRemaining, double haulerCapacity) {
  // The one case without an answer. A finite tonnage of zero or less goes on and simply sets no
  // capacity limit.
  if (!std::isfinite(tonnage)) return std::nullopt;
  double count = std::max(0, ready);
  if (tonnage > 0) {
    const double fits = marchCapacity / tonnage;
    // Rounded down, as a part of a ship cannot march. An undefined quotient counts as nothing
    // fitting.
    count = std::min(count, std::isnan(fits) ? 0.0 : std::max(0.0, std::floor(fits)));
  }
  if (nodeRemaining) {
    // At least 1 per ship, so an empty or undefined capacity cannot divide by zero. Rounding up
    // sends one more ship for a remainder: 501 left at 100 each needs 6.
    const double perShip = std::max(1.0, std::isnan(haulerCapacity) ? 1.0 : haulerCapacity);
    count = std::min(count, std::ceil(std::max(0, *nodeRemaining) / perShip));
  }
  // The floor of 1 holds even if no ship is ready or none fits, so a caller has to check readiness
  // itself, and capacity is left to whoever takes the composition. The cast cannot overflow, since
  // count started from an int32_t and was only lowered.
  return static_cast<int32_t>(std::max(1.0, count));
}

WorldMissions::WorldMissions(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, ColonyActionRoad& actions,
                             const HudEditGates& gates, UnitTexts& units, LegacyWorldMap& map)
    : context(context), widgets(widgets), sheet(sheet), actions(actions), gates(gates), units(units), map(map) {
  // The map keeps a callback that captures this object, so this object has to live as long as the
  // map may draw.
  map.SetWorldMission([this](const WorldAtlasGraphic::MarkerRef& marker) { DrawWorldMission(marker); });
}

bool WorldMissions::ServerConfigured() const {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote && remote->Configured();
}

void WorldMissions::DrawWorldMission(const WorldAtlasGraphic::MarkerRef& marker) {
  RectTransform* rows = context.Sheets().Content();
  SheetScope* scope = context.Sheets().Scope();
  if (!marker || !rows || !scope) return;
  // Starts afresh so that no handle or resource of the previous target survives into this one. The
  // id and kind are stored here because the button actions and the refresh read them later, when
  // the marker is gone from scope.
  block = Block();
  block.id = marker->Id;
  block.gather = marker->Kind == "resource";
  Session::GameSession* session = context.Session();
  // The session and the service may both be missing; the block then keeps its default resource and
  // amount, and the sheet is still drawn.
  if (Fleets::WorldGathering* gathering = session ? Session::WorldGatheringOf(*session) : nullptr;
      gathering && block.gather) {
    if (const World::AtlasEntry* node = gathering->Find(block.id)) {
      block.resourceId = node->ResourceId;
      block.amount = node->Amount;
    }
  }
  const bool gather = block.gather;

  // Both start blank and are filled by UpdateWorldMission at the end, so the first drawing and
  // later refreshes share one path.
  block.info = sheet.Paragraph(std::string(), rows);
  block.status = sheet.Paragraph(std::string(), rows);

  RectTransform& slots = UiBuilder::Create("WorldFleetSlots", *rows);
  UiBuilder::FixedHeight(slots.GetGameObject(), 42);
  UiBuilder::HorizontalGroup(slots.GetGameObject(), 4, {});
  const int32_t selected = map.WorldFleet();
  for (int32_t i = 0; i < Core::FleetSaveData::SlotCount; ++i) {
    const std::string caption = (i == selected ? "• " : "") + std::to_string(i + 1);
    // The slot number is captured by value, as the loop variable is gone by the time of the tap.
    // Choosing a slot redraws the target, which moves the dot to the new choice.
    Flexible(widgets.MakeButton(slots, "WorldSlot_" + std::to_string(i), caption, [this, i] {
      map.SetWorldFleet(i);
      map.RedrawWorldTarget();
    }));
  }

  sheet.ActionButton(
      "WorldPrepare",
      gather ? context.L("Hauler filosunu hazırla", "Prepare Hauler fleet")
             : context.L("Savaş filosunu hazırla", "Prepare combat fleet"),
      [this, gather] {
        PrepareWorldFleet(gather);
        Done();
      },
      rows);
  sheet.ActionButton(
      "WorldRelease", context.L("Hazır filoyu çöz", "Release prepared fleet"), [this] { Release(); }, rows);
  // The price belongs to the attack caption alone: + binds tighter than ?:, so the gathering
  // caption ends without it. The handle is kept because each refresh enables or disables the
  // button.
  block.dispatch = sheet.ActionButton(
      "WorldDispatch",
      gather ? context.L("Toplamaya gönder", "Send to gather") : context.L("Saldır", "Attack") + " · 10 Flux",
      [this] { Dispatch(); }, rows);
  // The price is written into the caption, while CanRecall tests RecallCost; a new price has to be
  // entered in both.
  block.recall = sheet.ActionButton(
      "WorldRecall", context.L("Geri çağır", "Recall") + " · 50 Velix", [this] { Recall(); }, rows);
  if (!gather)
    sheet.Paragraph(context.L("Savaş gerçek kayıp verebilir. Hazırlanan filo zafer garantisi değildir.",
                              "Combat can cause real losses. The prepared fleet does not guarantee a win."),
                    rows);
  const std::string building = gather ? "CivilianShipyard" : "SpaceShipyard";
  sheet.ActionButton(
      "WorldShipyard",
      gather ? context.L("Hauler üret: Sivil Tersane", "Build Hauler: Civilian Shipyard")
             : context.L("Savaş gemisi üret: Uzay Tersanesi", "Build ships: Space Shipyard"),
      [this, building] {
        // The name is copied into both closures, since the local string ends with this method
        // while the button lives on.
        map.FromLocalWorld([this, building] {
          context.Call("OpenBuildingType", context.HooksOf<BuildingHooks>().OpenBuildingType, building);
        });
      },
      rows);

  // Set after the widgets exist, because the refresh works on the handles stored above. The direct
  // call that follows fills the blank paragraphs at once instead of waiting for a refresh.
  context.Sheets().SetRefreshDetails(scope->Guard([this] { UpdateWorldMission(); }));
  UpdateWorldMission();
}

// The common ending of an action. Callers set the message first, so the redraw comes after it;
// saving needs a session, redrawing does not.
void WorldMissions::Done() {
  if (Session::GameSession* session = context.Session()) session->SaveNow();
  map.RedrawWorldTarget();
}

void WorldMissions::Release() {
  Session::GameSession* session = context.Session();
  Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  if (!fleets || !gates.CanEdit()) return;
  // The result's name is shown whether or not the release succeeded, and Done runs in both cases.
  map.SetWorldMessage(std::string(AllocationResultName(fleets->TryRelease(map.WorldFleet()))));
  Done();
}

void WorldMissions::Dispatch() {
  Session::GameSession* session = context.Session();
  // The checks behind the disabled button are repeated here. With a server configured nothing is
  // sent, in line with the refusal UpdateWorldMission shows.
  if (!session || !gates.CanEdit() || ServerConfigured()) return;
  const int32_t slot = map.WorldFleet();
  std::optional<std::string> result;
  if (block.gather) {
    Fleets::WorldGathering* gathering = Session::WorldGatheringOf(*session);
    if (!gathering) return;
    // No value from Send means the fleet left; a text is the reason it did not. The hunt service
    // answers with a result code instead, which becomes a name, so the test for success below
    // accepts both forms.
    result = gathering->Send(slot, block.id);
    if (result) result = GatheringText(*result, context.English());
  } else {
    Fleets::CreatureHuntService* hunts = session->Hunts();
    if (!hunts) return;
    result = HuntResultName(hunts->TryHunt(slot, block.id));
  }
  if (!result || *result == "Success") result = context.L("Filo yola çıktı.", "Fleet dispatched.");
  map.SetWorldMessage(*result);
  Done();
}

// Calls back the fleet in the chosen slot through the service that fits the target. Both ways end
// in one optional text: gathering gives none on success, which is then shown under the travel
// result's name for success.
void WorldMissions::Recall() {
  Session::GameSession* session = context.Session();
  if (!session || !gates.CanEdit()) return;
  const int32_t slot = map.WorldFleet();
  std::optional<std::string> result;
  if (block.gather) {
    Fleets::WorldGathering* gathering = Session::WorldGatheringOf(*session);
    if (!gathering) return;
    result = gathering->Recall(slot);
    if (result) result = GatheringText(*result, context.English());
  } else {
    Fleets::FleetTravelService* travel = session->Travel();
    if (!travel) return;
    result = Fleets::FleetTravelResultName(travel->TryRecall(slot));
  }
  map.SetWorldMessage(result.value_or(Fleets::FleetTravelResultName(Fleets::FleetTravelResult::Success)));
  Done();
}

// Fills the chosen slot with one kind of ship at one tier. It picks the best ready entry, works
// out how many to take, then offers the composition to the colony action and sets it locally if
// that does not take it. No ships are sent from here.
void WorldMissions::PrepareWorldFleet(bool gather) {
  Session::GameSession* session = context.Session();
  Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  const Core::FleetSaveData* fleet = session ? session->Fleet() : nullptr;
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  if (!fleets || !fleet || !database || !gates.CanEditState(false)) return;
  const int32_t slot = map.WorldFleet();
  // A slot that may not be edited now is left as it is, without a message.
  if (!Fleets::FleetAllocationService::IsEditable(fleets->Slot(slot))) return;

  const Core::UnitInventoryEntry* chosen = nullptr;
  const Core::UnitDefinition* chosenUnit = nullptr;
  bool skipped = false;
  // Keeps the highest tier among suitable entries. The comparison is strict, so of two entries
  // with equal tier the earlier one stays: tiers 1, 3, 3 choose the second entry.
  for (const Core::UnitInventoryEntry& entry : fleet->Inventory) {
    if (entry.ReadyCount < 1 || !entry.UnitId) continue;
    const Core::UnitDefinition* unit = database->GetUnit(*entry.UnitId);
    // Gathering accepts the Hauler id alone; a hunt leaves the choice to the hull rules, which may
    // be handed a null unit here. The null check comes just after.
    if (gather ? *entry.UnitId != Fleets::MissionHullRules::HaulerUnitId
               : !Fleets::MissionHullRules::CanJoinCreatureHunt(unit))
      continue;
    if (!unit || !std::isfinite(unit->tonnage)) {
      // Noted rather than logged, so many such entries give one warning after the loop. Passing
      // over them guarantees that chosenUnit is set and has a finite tonnage whenever chosen is
      // set.
      skipped = true;
      continue;
    }
    if (!chosen || entry.Tier > chosen->Tier) {
      chosen = &entry;
      chosenUnit = unit;
    }
  }
  if (skipped)
    Engine::Log::Warning("[WorldMissions] Ready ships whose tonnage is not a number were left out of the fleet");
  if (!chosen) {
    map.SetWorldMessage(context.L("Hazır uygun gemi yok. Tersanede üretip teslim al.",
                                  "No suitable ships ready. Produce and collect them at the shipyard."));
    return;
  }

  // Left empty unless a resource is selected and its node is known; the count is then bounded by
  // readiness and march capacity alone. Otherwise the load per ship is that of the chosen tier.
  std::optional<int32_t> remaining;
  double haulerCapacity = 1;
  if (gather) {
    const WorldAtlasGraphic::MarkerRef& selected = map.MapSelection();
    Fleets::WorldGathering* gathering = Session::WorldGatheringOf(*session);
    const Core::WorldNodeState* node =
        selected && selected->Kind == "resource" && gathering ? gathering->NodeState(selected->Id) : nullptr;
    if (node) {
      remaining = node->Remaining;
      haulerCapacity = Fleets::CargoCapacityRules::HaulerPlunderCapacity(database, chosen->Tier);
    }
  }
  const std::optional<int32_t> count =
      WorldFleetCount::Of(chosen->ReadyCount, fleets->MarchCapacity(), chosenUnit->tonnage, remaining, haulerCapacity);
  // The loop already refused tonnages that are not finite, the sole reason for an empty count, so
  // this merely keeps the dereference below valid.
  if (!count) return;
  // Copied because chosen points into the fleet's inventory; what follows then does not depend on
  // that list staying unchanged while the composition is applied.
  const std::string unitId = *chosen->UnitId;
  const int32_t tier = chosen->Tier;

  // Builds an object with the slot and a list holding a single entry, such as slot 0 with entries
  // of unit, tier 2 and count 5.
  Engine::Json::Object entry;
  entry.Set("unit", unitId);
  entry.Set("tier", tier);
  entry.Set("count", *count);
  Engine::Json::Array entries;
  entries.emplace_back(std::move(entry));
  Engine::Json::Object data;
  data.Set("slot", slot);
  data.Set("entries", Engine::Json::Value(std::move(entries)));
  // A true return means the action took the request, and its outcome arrives through the callback,
  // which reports the remote's error or that the fleet is ready. The callback redraws by itself,
  // as it may run after this method has ended.
  const bool took = actions.ColonyAction("fleet-composition", Engine::Json::Value(std::move(data)), [this] {
    const Server::ArenaRemoteClient* remote = context.Remote();
    if (remote && remote->Error())
      map.SetWorldMessage(*remote->Error());
    else
      map.SetWorldMessage(context.L("Filo hazır.", "Fleet ready."));
    map.RedrawWorldTarget();
  });
  if (took) return;
  // The fallback when the action did not take the request. The span covers the one local request,
  // which lives until the call returns.
  const Fleets::FleetUnitRequest request{unitId, tier, *count};
  map.SetWorldMessage(std::string(AllocationResultName(fleets->TrySetComposition(slot, std::span(&request, 1)))));
}

// The upper paragraph, worked out anew at each refresh. A missing session or node gives an empty
// text; a creature that is not found still gets its line, with the placeholder for nothing.
std::string WorldMissions::InfoText(int64_t now) const {
  Session::GameSession* session = context.Session();
  if (!session) return {};
  if (block.gather) {
    Fleets::WorldGathering* gathering = Session::WorldGatheringOf(*session);
    const Core::WorldNodeState* node = gathering ? gathering->NodeState(block.id) : nullptr;
    if (!node) return {};
    const double rate = gathering->Rate(block.resourceId);
    const int32_t capacity = gathering->Capacity(map.WorldFleet());
    std::string text = context.L("Rezerv: ", "Reserve: ") + N0(node->Remaining) + " / " + N0(block.amount) + "\n" +
                       context.L("Kargo / saatlik toplama: ", "Cargo / hourly gathering: ") + N0(capacity) + " / " +
                       N0(rate) + "\n";
    if (node->Remaining > 0) {
      // The load is bounded by what is left and by the slot's capacity, with a negative capacity
      // read as 0. The rate is per hour, so a trip of 500 at 1000 an hour takes 500 / 1000 * 3600
      // = 1800 seconds. With no rate the duration is left out, which also avoids dividing by zero.
      const int32_t trip = std::min(node->Remaining, std::max(0, capacity));
      text += context.L("Bu sefer: ", "This trip: ") + N0(trip);
      if (rate > 0) text += " · " + UiFormat::Duration(WholeSeconds(trip / rate * 3600));
    } else {
      // Held at 0 when the refill time has passed but the node still reads as empty.
      text += context.L("Yenilenme: ", "Refill: ") + UiFormat::Duration(std::max<int64_t>(0, node->ReadyAt - now));
    }
    return text;
  }
  const World::WorldMap* world = session->World();
  const World::CreatureSlot* creature = world ? world->FindSlot(block.id) : nullptr;
  if (!creature) return context.L("Düşman: ", "Enemy: ") + std::string(UiFormat::Nothing);
  return context.L("Düşman: ", "Enemy: ") + std::to_string(creature->Tonnage()) + context.L(" ton · ", " tons · ") +
         (creature->IsOccupiedAt(now) ? context.L("Hazır", "Ready")
                                      : UiFormat::Duration(creature->SecondsUntilReady(now)));
}

// While a gathering fleet stands at its target, the time that counts is the end of its mission,
// not of a journey. The first mission of this slot not yet loaded gives it, never below 0. Without
// such a mission, and in other states, the travel service's figure is used.
int64_t WorldMissions::RemainingSeconds(int64_t now) const {
  Session::GameSession* session = context.Session();
  const Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  const Fleets::FleetTravelService* travel = session ? session->Travel() : nullptr;
  const int32_t index = map.WorldFleet();
  const Core::FleetSlotSaveData* slot = fleets ? fleets->Slot(index) : nullptr;
  if (block.gather && slot && slot->State == Core::FleetSlotState::AtTarget) {
    if (const Fleets::WorldGathering* gathering = Session::WorldGatheringOf(*session)) {
      for (const Core::WorldGatherMission& mission : gathering->State().Missions)
        if (mission.Slot == index && !mission.Loaded) return std::max<int64_t>(0, mission.FinishesAt - now);
    }
  }
  return travel ? travel->RemainingSeconds(index, now) : 0;
}

// The reason why the chosen fleet cannot be sent, or nothing if there is no objection. A missing
// session or service also gives nothing, so an empty answer alone does not prove that sending will
// work; Dispatch looks for the service again.
std::optional<std::string> WorldMissions::SendRefusal() const {
  Session::GameSession* session = context.Session();
  if (!session) return std::nullopt;
  const int32_t index = map.WorldFleet();
  if (block.gather) {
    Fleets::WorldGathering* gathering = Session::WorldGatheringOf(*session);
    std::optional<std::string> refusal = gathering ? gathering->CanSend(index, block.id) : std::nullopt;
    if (refusal) refusal = GatheringText(*refusal, context.English());
    return refusal;
  }
  const Fleets::CreatureHuntService* hunts = session->Hunts();
  // The hunt's many result codes are reduced to two hints: an empty or unknown slot asks for a
  // fleet to be prepared, and anything else is called unavailable.
  if (!hunts || hunts->CanHunt(index, block.id) == Fleets::CreatureHuntResult::Success) return std::nullopt;
  const Fleets::FleetAllocationService* fleets = session->Fleets();
  const Core::FleetSlotSaveData* slot = fleets ? fleets->Slot(index) : nullptr;
  if (!slot || slot->State == Core::FleetSlotState::Empty)
    return context.L("Önce uygun savaş gemileriyle filo hazırla.", "Prepare a fleet with suitable combat ships first.");
  return context.L("Bu filo veya hedef şu anda saldırıya uygun değil.",
                   "This fleet or target is not currently available for attack.");
}

// True when the edit gate is open, the wallet covers the cost and the slot's fleet is on its way
// to, or at, the very target shown. A fleet in another state, or away at another target, leaves
// the button disabled.
bool WorldMissions::CanRecall() const {
  Session::GameSession* session = context.Session();
  const Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  const Economy::DiamondWallet* wallet = session ? session->Diamond() : nullptr;
  const Core::FleetSlotSaveData* slot = fleets ? fleets->Slot(map.WorldFleet()) : nullptr;
  if (!slot || !wallet || !gates.CanEdit() || !wallet->CanAfford(RecallCost)) return false;
  const bool away = slot->State == Core::FleetSlotState::Outbound || slot->State == Core::FleetSlotState::AtTarget;
  return away && slot->Travel && slot->Travel->TargetObjectId == block.id;
}

// Rewrites the texts and button states from the current session without building widgets, so it
// can run at each refresh. It stops if either paragraph or the clock is missing; the two buttons
// are checked one by one further down.
void WorldMissions::UpdateWorldMission() {
  Engine::UI::Text* info = block.info.Get();
  Engine::UI::Text* status = block.status.Get();
  Session::GameSession* session = context.Session();
  const Core::GameClock* clock = session ? session->Clock() : nullptr;
  if (!info || !status || !clock) return;
  const int64_t now = clock->Now();
  info->SetText(InfoText(now));

  const int32_t index = map.WorldFleet();
  const Fleets::FleetAllocationService* fleets = session->Fleets();
  const Core::FleetSlotSaveData* slot = fleets ? fleets->Slot(index) : nullptr;
  const bool english = context.English();
  // Slots count from 0 inside and from 1 on screen. A slot that cannot be found is labelled as
  // empty.
  std::string text = context.L("Filo ", "Fleet ") + std::to_string(index + 1) + " · " +
                     HudRules::FleetStateLabel(slot ? slot->State : Core::FleetSlotState::Empty, english) + "\n";
  if (slot) {
    // A flag rather than the loop position decides on the comma, since entries without a unit id
    // are skipped and the first one shown need not be the first in the list.
    bool first = true;
    for (const Core::FleetUnitEntry& entry : slot->Entries) {
      if (!entry.UnitId) continue;
      if (!first) text += ", ";
      first = false;
      text += units.UnitLabel(*entry.UnitId, entry.Tier) + " ×" + std::to_string(entry.HealthyCount);
    }
  }
  if (const int64_t remaining = RemainingSeconds(now); remaining >= 1) text += "\n" + UiFormat::Duration(remaining);

  std::optional<std::string> refusal = SendRefusal();
  const bool editable = gates.CanEdit();
  bool canSend = !refusal && editable;
  // Comes after the ordinary refusal and replaces it: with a server configured, the reason shown
  // is that shared missions are not connected, whatever the state of the fleet.
  if (ServerConfigured()) {
    canSend = false;
    refusal =
        context.L("Paylaşılan dünya görevleri henüz bağlı değil.", "Shared world missions are not connected yet.");
  }
  if (refusal) text += "\n" + *refusal;
  status->SetText(std::move(text));
  if (Engine::UI::Button* dispatch = block.dispatch.Get()) dispatch->SetInteractable(canSend);
  if (Engine::UI::Button* recall = block.recall.Get()) recall->SetInteractable(CanRecall());
}

}  // namespace QuarnHalvane::UI
