#include "ui/screens/shipyard/shipyard_screens.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "core/building_definition.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/unit_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/items/quick_finish.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/json/json_value.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/local_playtest_tools.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/colony_speedup_road.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Core::ProductionLaneKind;
using Economy::ProductionLane;
using Economy::UnitProductionResult;
using Engine::GameObject;
using Engine::Handle;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

constexpr HudFeatureRow Rows[] = {
    {"ShipyardScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<ShipyardScreens>(hud); }},
};

constexpr const char* ShipyardId = "SpaceShipyard";
// What the dock holds besides the reason: the cost row, the amount, the duration and the start
// row, with the spacing between its five rows and its padding.
constexpr float DockBase = 80 + 34 + 19 + 56 + 4 * 5 + 8 + 8;

bool IsWarship(std::string_view id) {
  return std::find(ColonyHudTables::WarshipIds.begin(), ColonyHudTables::WarshipIds.end(), id) !=
         ColonyHudTables::WarshipIds.end();
}

void Interactable(Engine::UI::Selectable* control, bool on) {
  if (control) control->SetInteractable(on);
}

bool Interactable(const Engine::UI::Selectable* control) { return control && control->IsInteractable(); }

void Show(Engine::GameObject* object, bool shown) {
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void SetText(Engine::UI::Text* text, const std::string& value) {
  if (text && text->GetText() != value) text->SetText(value);
}

// A panel pinned below the sheet's rows, `height` high.
Engine::UI::Image& Footer(GameObject& modal, std::string name, float height) {
  Engine::UI::Image& footer = UiBuilder::Panel(std::move(name), RectTransform::Require(modal), ColonyHudTables::Raised);
  UiBuilder::FixedHeight(footer.GetGameObject(), height);
  return footer;
}

Engine::UI::Button& EqualWidth(Engine::UI::Button& button) {
  auto* element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element->SetMinWidth(0);
  element->SetPreferredWidth(0);
  element->SetFlexibleWidth(1);
  return button;
}

}  // namespace

std::span<const HudFeatureRow> ShipyardScreens::Rows() { return UI::Rows; }

// Whom a page was drawn for. The credential generation stands for the token, which no page
// keeps.
struct ShipyardScreens::Identity {
  Handle<GameObject> sheet;
  const QuarnHalvane::Session::GameSession* session = nullptr;
  std::string playerId;
  int64_t generation = 0;
};

// The shipyard sheet: each card with the job it showed at its last refresh.
struct ShipyardScreens::Yard {
  struct Card {
    std::string unitId;
    std::string laneId;
    std::string displayedJob;
    int32_t tierCount = 1;
    Handle<Engine::UI::Button> button;
    Handle<Engine::UI::Text> label;
    Handle<Engine::UI::Text> status;
  };
  Identity identity;
  std::string uniqueId;
  Handle<Engine::UI::Text> level;
  std::vector<Card> cards;
  std::vector<std::function<void()>> steps;
};

// The warship page with an idle lane.
struct ShipyardScreens::Page {
  Identity identity;
  std::string uniqueId;
  std::string unitId;
  std::string laneId;
  int32_t tierCount = 1;
  int32_t capacity = 1;
  int32_t affordable = 0;
  Handle<Engine::UI::Slider> slider;
  Handle<Engine::UI::Button> minus;
  Handle<Engine::UI::Button> plus;
  Handle<Engine::UI::Button> affordableButton;
  Handle<Engine::UI::Button> start;
  Handle<Engine::UI::Button> startVelix;
  Handle<Engine::UI::Text> quantity;
  Handle<Engine::UI::Text> reason;
  Handle<Engine::UI::Text> duration;
  Handle<Engine::UI::Text> capacityText;
  Handle<RectTransform> costHost;
  CostWidgets::RefreshList costSteps;
  Handle<Engine::UI::LayoutElement> dock;
  std::string measuredReason;
  float measuredWidth = -1;
  float reasonHeight = 0;
  std::vector<Handle<Engine::UI::Button>> tiers;
  std::function<void()> reopen;
};

// The running batch's view, for the job it showed.
struct ShipyardScreens::Job {
  Identity identity;
  std::string uniqueId;
  std::string unitId;
  std::string laneId;
  std::string jobId;
  std::string key;
  int32_t tier = 1;
  Handle<Engine::UI::Text> remaining;
  Handle<Engine::UI::Image> fill;
  Handle<Engine::UI::Button> velixFinish;
  Handle<Engine::UI::Button> speedup;
  Handle<Engine::UI::Button> collect;
  Handle<Engine::UI::Button> resume;
  Handle<Engine::UI::Button> energy;
  Handle<GameObject> finishFooter;
  Handle<GameObject> deliveryDock;
  std::function<void()> reopen;
};

ShipyardScreens::ShipyardScreens(ColonyHud& hud)
    : context(hud.Context()),
      widgets(hud.Widgets()),
      sheet(hud.Sheet()),
      costs(hud.Costs()),
      road(hud.Actions()),
      speedups(hud.Speedups()),
      crates(hud.CrateApprovals()),
      gates(hud.EditGates()),
      units(hud.Units()) {
  context.HooksOf<BuildingRouteHooks>().OpenShipyard = [this](const Economy::BuildingInstance* building) {
    OpenShipyard(building);
  };
}

ShipyardScreens::~ShipyardScreens() = default;

Economy::UnitProductionService* ShipyardScreens::Service() const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->UnitProduction() : nullptr;
}

int64_t ShipyardScreens::Now() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session && session->Clock() ? session->Clock()->Now() : 0;
}

ShipyardScreens::Identity ShipyardScreens::Snapshot() const {
  const Server::ArenaRemoteClient* remote = context.Remote();
  return Identity{Handle<GameObject>(context.Sheets().Modal()), context.Session(),
                  remote ? remote->Connection().PlayerId : std::string(), remote ? remote->CredentialGeneration() : 0};
}

bool ShipyardScreens::Current(const Identity& identity) const {
  GameObject* drawn = identity.sheet.Get();
  if (!drawn || drawn->IsDestroyPending() || drawn != context.Sheets().Modal()) return false;
  if (context.Session() != identity.session) return false;
  const Server::ArenaRemoteClient* remote = context.Remote();
  return (remote ? remote->Connection().PlayerId : std::string()) == identity.playerId &&
         (remote ? remote->CredentialGeneration() : 0) == identity.generation;
}

const Economy::BuildingInstance* ShipyardScreens::FindBuilding(const std::string& uniqueId) const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  return manager ? manager->Find(uniqueId) : nullptr;
}

void ShipyardScreens::ReopenShipyard(const std::string& uniqueId) {
  if (const Economy::BuildingInstance* found = FindBuilding(uniqueId))
    OpenShipyard(found);
  else
    context.Sheets().CloseSheet();
}

void ShipyardScreens::ReopenWarship(const std::string& uniqueId, const std::string& id) {
  if (const Economy::BuildingInstance* found = FindBuilding(uniqueId))
    OpenWarship(found, id);
  else
    context.Sheets().CloseSheet();
}

ShipyardShipArt& ShipyardScreens::ShipArt(RectTransform& parent, std::string_view id, float height) {
  RectTransform& rect = UiBuilder::Create("ShipArt:" + std::string(id), parent);
  UiBuilder::FixedHeight(rect.GetGameObject(), height);
  auto* art = rect.GetGameObject().AddComponent<ShipyardShipArt>();
  const int index = ShipyardShipArt::ClassForUnit(id);
  art->SetClassIndex(index);
  art->SetRaycastTarget(false);
  // Without a class there is nothing true to draw.
  art->SetEnabled(index >= 0);
  return *art;
}

bool ShipyardScreens::CollectShip(const ProductionLane* lane, const std::string& expectedJob,
                                  std::function<void()> redraw) {
  return road.RequestProductionCollection(lane, expectedJob, std::move(redraw));
}

int32_t ShipyardScreens::AffordableQuantity(int32_t capacity, const std::function<bool(int32_t)>& affordable) {
  int32_t low = 0;
  int32_t high = std::max(0, capacity);
  while (low < high) {
    const int32_t mid = low + (high - low + 1) / 2;
    if (affordable(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

// The shipyard sheet.

void ShipyardScreens::OpenShipyard(const Economy::BuildingInstance* building) {
  Economy::UnitProductionService* service = Service();
  if (!building || !service) return;
  const std::string uniqueId = building->UniqueId();
  context.Sheets().OpenSheet(context.L("Uzay Tersanesi", "Space Shipyard"));
  GameObject* modal = context.Sheets().Modal();
  RectTransform* rows = context.Sheets().Content();
  if (!modal || !rows) return;
  if (auto* column = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) column->SetSpacing(8);
  sheet.HeaderInfo([this, uniqueId] {
    if (const Economy::BuildingInstance* found = FindBuilding(uniqueId))
      context.Call("OpenBuildingInfo", context.HooksOf<BuildingHooks>().OpenBuildingInfo, found);
  });

  auto yard = std::make_shared<Yard>();
  yard->identity = Snapshot();
  yard->uniqueId = uniqueId;

  Engine::UI::Image& header = HudWidgets::SheetCard("ShipyardHeader", *rows, 90);
  RectTransform& headerRect = *header.GetRectTransform();
  Engine::UI::Image& picture = UiBuilder::Panel("ShipyardArt", headerRect, {1, 1, 1, 1});
  UiPlacement::Span({0, 0}, {1.0f / 3, 1}, {6, 6, 6, 6}).ApplyTo(*picture.GetRectTransform());
  picture.SetRaycastTarget(false);
  picture.SetPreserveAspect(true);
  if (auto art = HudReferenceArt::Building(ShipyardId))
    picture.SetSprite(std::move(art));
  else
    picture.SetEnabled(false);
  Engine::UI::Text& location =
      HudWidgets::Label(headerRect, "Location", context.L("ANA KOLONİ", "MAIN COLONY"), 12, ColonyHudTables::Muted);
  Placed(location, TextAnchor::MiddleLeft, UiPlacement::Span({1.0f / 3, 0.5f}, {1, 1}, {8, 0, 10, 8}));
  Engine::UI::Text& level = HudWidgets::Label(headerRect, "Level", "", 22, ColonyHudTables::Ink);
  Placed(level, TextAnchor::MiddleLeft, UiPlacement::Span({1.0f / 3, 0}, {1, 0.5f}, {8, 8, 10, 0}));
  yard->level = &level;

  std::weak_ptr<Yard> weak = yard;
  const Core::GameDatabase* database = context.Session()->Database();
  for (std::string_view id : ColonyHudTables::WarshipIds) {
    const ProductionLane* lane = service->LaneFor(id, ProductionLaneKind::Production);
    const size_t index = yard->cards.size();
    Engine::UI::Button& card = widgets.MakeButton(*rows, "ShipClass:" + std::string(id), "", [this, weak, index] {
      if (const std::shared_ptr<Yard> live = weak.lock()) PressCard(live, index);
    });
    UiBuilder::FixedHeight(card.GetGameObject(), 112);
    RectTransform& cardRect = *card.GetRectTransform();
    RectTransform& artHolder = UiBuilder::Create("ShipArtHolder", cardRect);
    UiPlacement::Span({0, 0}, {0.48f, 1}, {6, 6, 0, 6}).ApplyTo(artHolder);
    ShipyardShipArt& art = ShipArt(artHolder, id, 0);
    UiPlacement::Fill().ApplyTo(*art.GetRectTransform());
    Engine::UI::Text& title = HudWidgets::Label(cardRect, "ClassTitle", "", 20, ColonyHudTables::Ink);
    Placed(title, TextAnchor::MiddleLeft, UiPlacement::Span({0.5f, 0.35f}, {1, 1}, {0, 0, 10, 8}));
    UnitTexts::FitUnitTitle(title, 20, 12);
    Engine::UI::Text& status = HudWidgets::Label(cardRect, "LaneStatus", "", 12, ColonyHudTables::Muted);
    Placed(status, TextAnchor::MiddleLeft, UiPlacement::Span({0.5f, 0}, {1, 0.35f}, {0, 8, 10, 0}));
    const Core::UnitDefinition* unit = database ? database->GetUnit(id) : nullptr;
    yard->cards.push_back({std::string(id), lane ? lane->LaneId() : std::string(), lane ? lane->JobId() : std::string(),
                           std::max(1, unit ? unit->TierCount() : 1), &card, &title, &status});
  }

  ShipyardUpgrade(*building, *yard);
  BuildingRouteHooks& route = context.HooksOf<BuildingRouteHooks>();
  if (Engine::UI::Button* repair =
          sheet.ActionButton("ShipyardRepair", context.L("Onarım hatları", "Repair lanes"), [this, weak, uniqueId] {
            const std::shared_ptr<Yard> live = weak.lock();
            const Economy::BuildingInstance* found = FindBuilding(uniqueId);
            if (!live || !Current(live->identity) || !found) return;
            context.Call("OpenUnitOperations", context.HooksOf<BuildingRouteHooks>().OpenUnitOperations, found,
                         int32_t{1});
          }))
    repair->SetInteractable(static_cast<bool>(route.OpenUnitOperations));
  if (Engine::UI::Button* fleets = sheet.ActionButton(
          "ShipyardFleets", context.L("Filoları düzenle · Kaptan ata", "Organize fleets · Assign captain"),
          [this, weak] {
            const std::shared_ptr<Yard> live = weak.lock();
            if (live && Current(live->identity))
              context.Call("OpenFleets", context.HooksOf<BuildingRouteHooks>().OpenFleets);
          }))
    fleets->SetInteractable(static_cast<bool>(route.OpenFleets));

  context.Sheets().SetRefreshDetails([this, yard] { RefreshYard(*yard); });
  RefreshYard(*yard);
}

void ShipyardScreens::ShipyardUpgrade(const Economy::BuildingInstance& building, Yard& yard) {
  const std::string uniqueId = building.UniqueId();
  std::function<void()> step =
      context.Call("FacilityAction", context.HooksOf<BuildingHooks>().FacilityAction, &building,
                   std::function<void()>([this, uniqueId] { ReopenShipyard(uniqueId); }));
  if (step) yard.steps.push_back(std::move(step));
}

void ShipyardScreens::RefreshYard(Yard& yard) {
  if (!Current(yard.identity)) return;
  const Economy::BuildingInstance* building = FindBuilding(yard.uniqueId);
  Economy::UnitProductionService* service = Service();
  // A loaded colony may have taken the shipyard away.
  if (!building || !service) {
    context.Sheets().CloseSheet();
    return;
  }
  SetText(yard.level.Get(), context.L("Seviye ", "Level ") + std::to_string(building->Level()));
  const int64_t now = Now();
  for (Yard::Card& card : yard.cards) {
    const ProductionLane* lane = service->FindLane(card.laneId);
    card.displayedJob = lane ? lane->JobId() : std::string();
    const bool ready = road.ShipDeliveryReady(lane);
    const bool empty = !lane || lane->IsEmpty();
    SetText(card.label.Get(), empty ? units.UnitTitle(card.unitId)
                                    : units.UnitLabel(card.unitId, std::clamp(lane->Tier(), 1, card.tierCount)));
    std::string status;
    if (empty) {
      status = context.L("Üretim ekranını aç", "Open production");
    } else if (ready) {
      status = context.L("TESLİM AL · ×", "COLLECT · ×") + Engine::FormatNumber(lane->Quantity(), "N0");
    } else if (lane->PlayerPaused()) {
      status = context.L("Duraklatıldı", "Paused");
    } else if (lane->EnergyStalled()) {
      status = context.L("Enerji bekliyor", "Waiting for energy");
    } else {
      status =
          "×" + Engine::FormatNumber(lane->Quantity(), "N0") + " · " + UiFormat::Duration(lane->RemainingSeconds(now));
    }
    if (Engine::UI::Text* text = card.status.Get()) {
      SetText(text, status);
      text->SetColor(ready ? ColonyHudTables::Gold : ColonyHudTables::Muted);
    }
    Interactable(card.button.Get(), !ready || road.CanRequestCollection(lane, card.displayedJob));
  }
  for (const std::function<void()>& step : yard.steps) context.Call("ShipyardUpgrade", step);
}

void ShipyardScreens::PressCard(const std::shared_ptr<Yard>& yard, size_t index) {
  if (!Current(yard->identity) || index >= yard->cards.size()) return;
  const Yard::Card card = yard->cards[index];
  Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(card.laneId) : nullptr;
  const std::string uniqueId = yard->uniqueId;
  if (road.ShipDeliveryReady(lane)) {
    // A lane that moved on since the card was drawn is shown as it is now, not collected.
    if (!CollectShip(lane, card.displayedJob, [this, uniqueId] { ReopenShipyard(uniqueId); })) RefreshYard(*yard);
    return;
  }
  if (const Economy::BuildingInstance* found = FindBuilding(uniqueId))
    OpenWarship(found, card.unitId);
  else
    context.Sheets().CloseSheet();
}

// The warship page.

void ShipyardScreens::OpenWarship(const Economy::BuildingInstance* building, const std::string& id) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  if (!building || !service || !session->Database() || !IsWarship(id)) return;
  const Core::UnitDefinition* unit = session->Database()->GetUnit(id);
  const ProductionLane* lane = unit ? service->LaneFor(id, ProductionLaneKind::Production) : nullptr;
  if (!unit || !lane) return;

  const std::string uniqueId = building->UniqueId();
  context.Sheets().OpenSheet(units.UnitTitle(id), [this, uniqueId] { ReopenShipyard(uniqueId); });
  GameObject* modal = context.Sheets().Modal();
  RectTransform* rows = context.Sheets().Content();
  if (!modal || !rows) return;
  if (auto* column = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>()) column->SetSpacing(8);

  auto page = std::make_shared<Page>();
  page->identity = Snapshot();
  page->uniqueId = uniqueId;
  page->unitId = id;
  page->laneId = lane->LaneId();
  page->tierCount = std::max(1, unit->TierCount());
  page->reopen = [this, uniqueId, id] { ReopenWarship(uniqueId, id); };

  const RectTransform* safe = context.Safe();
  const Engine::Rect screen = safe ? safe->Rect() : Engine::Rect{};
  const bool tall = screen.width > 0 && screen.height / screen.width > 2.1f;
  ShipArt(*rows, id, tall ? 200 : 120);

  UnitWorkChoice& choice = units.unitWorkChoices()[page->laneId];
  const bool busy = !lane->IsEmpty();
  const int32_t tier = std::clamp(busy ? lane->Tier() : choice.Tier, 1, page->tierCount);
  if (!busy) choice.Tier = tier;
  DrawTierBar(page, tier, busy);
  if (busy) {
    DrawShipJob(building, id, *lane);
    return;
  }
  DrawControls(page, *modal, *rows);
}

void ShipyardScreens::DrawTierBar(const std::shared_ptr<Page>& page, int32_t tier, bool busy) {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  RectTransform& bar = UiBuilder::Create("TierBar", *rows);
  UiBuilder::FixedHeight(bar.GetGameObject(), 96);
  const int32_t rowsOfTiers = (page->tierCount + 4) / 5;
  std::weak_ptr<Page> weak = page;
  for (int32_t n = 1; n <= page->tierCount; ++n) {
    Engine::UI::Button& button =
        widgets.MakeButton(bar, "ShipTier:" + std::to_string(n), "T" + std::to_string(n), [this, weak, n] {
          if (const std::shared_ptr<Page> live = weak.lock()) ChooseTier(live, n);
        });
    const int32_t row = (n - 1) / 5;
    const int32_t column = (n - 1) % 5;
    const float top = 1.0f - static_cast<float>(row) / static_cast<float>(std::max(2, rowsOfTiers));
    const float bottom = 1.0f - static_cast<float>(row + 1) / static_cast<float>(std::max(2, rowsOfTiers));
    UiPlacement::Span({static_cast<float>(column) / 5, bottom}, {static_cast<float>(column + 1) / 5, top}, {2, 3, 2, 3})
        .ApplyTo(RectTransform::Require(button.GetGameObject()));
    SetBackground(button, n == tier ? TierChosen : ColonyHudTables::Surface);
    // The disabled plate greys its face, so a busy lane's tier is told by its caption.
    if (busy && n == tier)
      if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetColor(ColonyHudTables::Gold);
    button.SetInteractable(!busy);
    page->tiers.emplace_back(&button);
  }
}

void ShipyardScreens::DrawControls(const std::shared_ptr<Page>& page, GameObject& modal, RectTransform& rows) {
  Economy::UnitProductionService* service = Service();
  page->capacity = std::max(1, service->ProductionCapacity(page->unitId));
  UnitWorkChoice& choice = units.unitWorkChoices()[page->laneId];
  choice.Count = std::clamp(choice.Count, 1, page->capacity);
  std::weak_ptr<Page> weak = page;

  RectTransform& controls = UiBuilder::Create("QuantityControls", rows);
  UiBuilder::FixedHeight(controls.GetGameObject(), 48);
  Engine::UI::Button& minus = widgets.MakeButton(controls, "ShipMinus", "−", [this, weak] {
    const std::shared_ptr<Page> live = weak.lock();
    if (live && Current(live->identity) && Interactable(live->minus.Get()))
      SetCount(*live, units.unitWorkChoices()[live->laneId].Count - 1);
  });
  UiPlacement::Span({0, 0}, {0, 1}, {0, 2, -44, 2}).ApplyTo(RectTransform::Require(minus.GetGameObject()));
  Engine::UI::Button& plus = widgets.MakeButton(controls, "ShipPlus", "+", [this, weak] {
    const std::shared_ptr<Page> live = weak.lock();
    if (live && Current(live->identity) && Interactable(live->plus.Get()))
      SetCount(*live, units.unitWorkChoices()[live->laneId].Count + 1);
  });
  UiPlacement::Span({1, 0}, {1, 1}, {-44, 2, 0, 2}).ApplyTo(RectTransform::Require(plus.GetGameObject()));
  page->minus = &minus;
  page->plus = &plus;

  Engine::UI::Image& hit = UiBuilder::Panel("ShipQuantitySlider", controls, {1, 1, 1, 0.001f});
  RectTransform& sliderRect = *hit.GetRectTransform();
  UiPlacement::Fill({52, 0, 52, 0}).ApplyTo(sliderRect);
  Engine::UI::Image& track = UiBuilder::Panel("Track", sliderRect, TrackColour);
  track.SetRaycastTarget(false);
  UiPlacement::Middle({10, 0, 10, 0}, 8).ApplyTo(*track.GetRectTransform());
  RectTransform& fillArea = UiBuilder::Create("FillArea", sliderRect);
  UiPlacement::Middle({10, 0, 10, 0}, 8).ApplyTo(fillArea);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", fillArea, ColonyHudTables::Cyan);
  fill.SetRaycastTarget(false);
  UiBuilder::Stretch(*fill.GetRectTransform(), 0);
  RectTransform& handleArea = UiBuilder::Create("HandleArea", sliderRect);
  UiPlacement::Middle({10, 0, 10, 0}, 30).ApplyTo(handleArea);
  Engine::UI::Image& handle = UiBuilder::Panel("Handle", handleArea, ColonyHudTables::Gold);
  UiPlacement::Centred({0, 0.5f}, {22, 30}).ApplyTo(*handle.GetRectTransform());
  auto* slider = sliderRect.GetGameObject().AddComponent<Engine::UI::Slider>();
  slider->SetFillRect(fill.GetRectTransform());
  slider->SetHandleRect(handle.GetRectTransform());
  slider->SetTargetGraphic(&handle);
  slider->SetWholeNumbers(true);
  slider->SetMinValue(1);
  slider->SetMaxValue(static_cast<float>(page->capacity));
  slider->SetValueWithoutNotify(static_cast<float>(choice.Count));
  slider->OnValueChanged().Subscribe([this, weak](float value) {
    const std::shared_ptr<Page> live = weak.lock();
    if (live && Current(live->identity) && Interactable(live->slider.Get()))
      SetCount(*live, static_cast<int32_t>(value));
  });
  page->slider = slider;

  RectTransform& limits = UiBuilder::Create("ShipQuantityLimits", rows);
  UiBuilder::FixedHeight(limits.GetGameObject(), 44);
  Engine::UI::Text& capacity = HudWidgets::Label(limits, "ShipCapacity", "", 11, ColonyHudTables::Muted);
  Placed(capacity, TextAnchor::MiddleLeft, UiPlacement::Span({0, 0}, {0.56f, 1}, {4, 0, 4, 0}));
  page->capacityText = &capacity;
  Engine::UI::Button& affordable = widgets.MakeButton(limits, "ShipAffordable", "", [this, weak] {
    const std::shared_ptr<Page> live = weak.lock();
    if (!live || !Current(live->identity) || !Interactable(live->affordableButton.Get())) return;
    const UnitWorkChoice now = units.unitWorkChoices()[live->laneId];
    const int32_t count = Affordable(*live, now.Tier);
    if (count > 0) SetCount(*live, count);
  });
  UiPlacement::Span({0.56f, 0}, {1, 1}, {4, 4, 0, 4}).ApplyTo(RectTransform::Require(affordable.GetGameObject()));
  if (Engine::UI::Text* caption = CaptionOf(affordable)) BestFit(*caption, 10, 12);
  page->affordableButton = &affordable;

  if (units.FundSupported(page->unitId)) {
    AllianceEconomyHooks& alliance = context.HooksOf<AllianceEconomyHooks>();
    if (alliance.FundSupportToggle) context.Call("FundSupportToggle", alliance.FundSupportToggle, rows, page->reopen);
  }
  road.AllianceEconomyStatus();

  Engine::UI::Image& dock = Footer(modal, "ShipActionDock", DockBase + 16);
  page->dock = dock.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  UiBuilder::VerticalGroup(dock.GetGameObject(), 5, {8, 8, 8, 8});
  RectTransform& dockRect = *dock.GetRectTransform();
  RectTransform& costHost = UiBuilder::Create("ShipCostHost", dockRect);
  UiBuilder::FixedHeight(costHost.GetGameObject(), 80);
  page->costHost = &costHost;
  Engine::UI::Text& quantity = HudWidgets::Label(dockRect, "ShipQuantity", "", 22, ColonyHudTables::Gold);
  quantity.SetAlignment(TextAnchor::MiddleCenter);
  BestFit(quantity, 14, 22);
  UiBuilder::FixedHeight(quantity.GetGameObject(), 34);
  page->quantity = &quantity;
  Engine::UI::Text& reason = HudWidgets::Label(dockRect, "ShipReason", "", 11, ColonyHudTables::Muted);
  reason.SetAlignment(TextAnchor::MiddleCenter);
  page->reason = &reason;
  Engine::UI::Text& duration = HudWidgets::Label(dockRect, "ShipDuration", "", 11, ColonyHudTables::Muted);
  duration.SetAlignment(TextAnchor::MiddleCenter);
  UiBuilder::FixedHeight(duration.GetGameObject(), 19);
  page->duration = &duration;
  RectTransform& actions = UiBuilder::Create("ShipStartActions", dockRect);
  UiBuilder::FixedHeight(actions.GetGameObject(), 56);
  UiBuilder::HorizontalGroup(actions.GetGameObject(), 8, {0, 0, 0, 0});
  Engine::UI::Button& velix = EqualWidth(widgets.MakeButton(actions, "ShipStartVelix", "", [this, weak] {
    if (const std::shared_ptr<Page> live = weak.lock()) Start(live, true);
  }));
  if (Engine::UI::Text* caption = CaptionOf(velix)) BestFit(*caption, 10, 13);
  Engine::UI::Button& start = EqualWidth(widgets.MakeButton(actions, "ShipStart", "", [this, weak] {
    if (const std::shared_ptr<Page> live = weak.lock()) Start(live, false);
  }));
  if (Engine::UI::Text* caption = CaptionOf(start)) BestFit(*caption, 11, 14);
  page->startVelix = &velix;
  page->start = &start;

  context.Sheets().SetRefreshDetails([this, page] { RefreshPage(*page); });
  RefreshChoice(*page);
}

int32_t ShipyardScreens::Affordable(const Page& page, int32_t tier) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::ResourceInventory* inventory = session ? session->Inventory() : nullptr;
  if (!inventory) return 0;
  return AffordableQuantity(page.capacity, [&](int32_t count) {
    return inventory->CanAfford(units.FundProductionCost(page.unitId, tier, count));
  });
}

void ShipyardScreens::SetCount(Page& page, int32_t count) {
  units.unitWorkChoices()[page.laneId].Count = std::clamp(count, 1, page.capacity);
  RefreshChoice(page);
}

void ShipyardScreens::ChooseTier(const std::shared_ptr<Page>& page, int32_t tier) {
  if (!Current(page->identity) || !gates.CanEdit()) return;
  const Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(page->laneId) : nullptr;
  if (lane && lane->IsEmpty()) {
    UnitWorkChoice& choice = units.unitWorkChoices()[page->laneId];
    choice.Tier = std::clamp(tier, 1, page->tierCount);
    choice.Count = 1;
  }
  // A lane that got busy meanwhile shows its job instead.
  const std::function<void()> reopen = page->reopen;
  reopen();
}

void ShipyardScreens::RefreshChoice(Page& page) {
  if (!Current(page.identity)) return;
  const UnitWorkChoice choice = units.unitWorkChoices()[page.laneId];
  if (Engine::UI::Slider* slider = page.slider.Get()) slider->SetValueWithoutNotify(static_cast<float>(choice.Count));
  SetText(page.quantity.Get(),
          units.UnitLabel(page.unitId, choice.Tier) + " ×" + Engine::FormatNumber(choice.Count, "N0"));
  if (RectTransform* host = page.costHost.Get()) {
    for (size_t i = 0; i < host->GetGameObject().ChildCount(); ++i)
      Engine::Object::Destroy(host->GetGameObject().Child(i));
    page.costSteps.clear();
    RectTransform* row = costs.BuildCostRow(*host, units.FundProductionCost(page.unitId, choice.Tier, choice.Count),
                                            false, &page.costSteps);
    if (row) UiPlacement::Fill().ApplyTo(*row);
  }
  UpdateState(page);
}

void ShipyardScreens::UpdateState(Page& page) {
  ++stateUpdates;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  if (!session || !service) return;
  for (const std::function<void()>& step : page.costSteps) context.Call("ShipCost", step);
  const UnitWorkChoice choice = units.unitWorkChoices()[page.laneId];
  const UnitProductionResult result = units.FundProductionCheck(page.unitId, choice.Tier, choice.Count);
  const int64_t seconds = service->ProductionSeconds(page.unitId, choice.Count, choice.Tier);
  const int64_t velix = Economy::QuickFinish::VelixCost(seconds);

  std::string reason = units.UnitWorkReason(result, page.unitId, choice.Tier);
  bool cratesCover = false;
  if (result == UnitProductionResult::CannotAfford) {
    cratesCover = crates.CratesCanCover(units.FundProductionCost(page.unitId, choice.Tier, choice.Count));
    if (cratesCover) reason = crates.CratesHint();
  }
  const bool canEdit = gates.CanEdit();
  const bool available =
      canEdit && !context.Busy().allianceEconomyBusy && (result == UnitProductionResult::Success || cratesCover);
  const Server::ArenaRemoteClient* remote = context.Remote();
  const bool configured = remote && remote->Configured();
  const Economy::DiamondWallet* wallet = session->Diamond();
  const bool fast = available && (configured || QuarnHalvane::Session::LocalPlaytestTools::IsAvailable(*session)) &&
                    wallet && wallet->CanAfford(velix);

  if (Engine::UI::Button* start = page.start.Get()) {
    SetText(CaptionOf(start), units.UnitTitle(page.unitId, choice.Tier) + "\n" + context.L("ÜRET", "PRODUCE"));
    start->SetInteractable(available);
    SetBackground(*start, available ? StartOn : StartOff);
  }
  if (Engine::UI::Button* button = page.startVelix.Get()) {
    SetText(CaptionOf(button),
            context.L("VELIX İLE TAMAMLA", "COMPLETE WITH VELIX") + "\n" + std::to_string(velix) + " Velix");
    button->SetInteractable(fast);
  }
  if (Engine::UI::Text* text = page.reason.Get()) {
    SetText(text, reason);
    text->SetColor(available || reason.empty() ? ColonyHudTables::Muted : ColonyHudTables::ResourceWarning);
  }
  SetText(page.duration.Get(), "×" + Engine::FormatNumber(choice.Count, "N0") +
                                   context.L(" için süre  ", " duration  ") + UiFormat::Duration(seconds));

  page.affordable = Affordable(page, choice.Tier);
  const std::string affordable = Engine::FormatNumber(page.affordable, "N0");
  SetText(page.capacityText.Get(), context.L("Parti kapasitesi: ", "Batch capacity: ") +
                                       Engine::FormatNumber(page.capacity, "N0") + "\n" +
                                       context.L("Kaynakla alınabilir: ", "Affordable: ") + affordable);
  if (Engine::UI::Button* button = page.affordableButton.Get()) {
    SetText(CaptionOf(button), context.L("ADET SEÇ · ", "SELECT QTY · ") + affordable);
    button->SetInteractable(Current(page.identity) && canEdit && page.affordable > 0 &&
                            page.affordable != choice.Count);
  }
  Interactable(page.minus.Get(), canEdit && choice.Count > 1);
  Interactable(page.plus.Get(), canEdit && choice.Count < page.capacity);
  Interactable(page.slider.Get(), canEdit && page.capacity > 1);

  if (Engine::UI::LayoutElement* dock = page.dock.Get()) {
    // Laying the reason out is the dearest step of a refresh: it is measured again only when its
    // text or its width changed.
    const Engine::UI::Text* text = page.reason.Get();
    const float width = text ? text->GetRectTransform()->Rect().width : 0;
    if (text && (text->GetText() != page.measuredReason || width != page.measuredWidth)) {
      page.measuredReason = text->GetText();
      page.measuredWidth = width;
      page.reasonHeight = Engine::UI::LayoutUtility::GetPreferredHeight(*text->GetRectTransform());
    }
    const float height = std::max(16.0f, page.reasonHeight) + DockBase;
    dock->SetPreferredHeight(height);
    dock->SetMinHeight(height);
  }
}

void ShipyardScreens::RefreshPage(Page& page) {
  if (!Current(page.identity)) return;
  Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(page.laneId) : nullptr;
  if (!FindBuilding(page.uniqueId) || !lane || !lane->IsEmpty()) {
    const std::function<void()> reopen = page.reopen;
    reopen();
    return;
  }
  const int32_t capacity = std::max(1, service->ProductionCapacity(page.unitId));
  if (capacity == page.capacity) {
    UpdateState(page);
    return;
  }
  page.capacity = capacity;
  UnitWorkChoice& choice = units.unitWorkChoices()[page.laneId];
  choice.Count = std::clamp(choice.Count, 1, capacity);
  if (Engine::UI::Slider* slider = page.slider.Get()) slider->SetMaxValue(static_cast<float>(capacity));
  RefreshChoice(page);
}

void ShipyardScreens::Start(const std::shared_ptr<Page>& page, bool fast) {
  if (!Current(page->identity) || !gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(page->laneId) : nullptr;
  const std::function<void()> reopen = page->reopen;
  if (!lane || !lane->IsEmpty()) {
    reopen();
    return;
  }
  if (!Interactable(fast ? page->startVelix.Get() : page->start.Get())) return;
  const UnitWorkChoice choice = units.unitWorkChoices()[page->laneId];
  const std::string unit = page->unitId;
  const int64_t velix = Economy::QuickFinish::VelixCost(service->ProductionSeconds(unit, choice.Count, choice.Tier));
  Server::ArenaRemoteClient* remote = context.Remote();
  const bool configured = remote && remote->Configured();
  if (fast) {
    const Economy::DiamondWallet* wallet = session->Diamond();
    if (!(configured || QuarnHalvane::Session::LocalPlaytestTools::IsAvailable(*session)) || !wallet ||
        !wallet->CanAfford(velix))
      return;
  }

  const std::string laneId = page->laneId;
  const std::string before = lane->JobId();
  Engine::Json::Object payload;
  payload.Set("unit", unit);
  payload.Set("tier", choice.Tier);
  payload.Set("count", choice.Count);
  payload.Set("support", units.fundUseSupport());
  std::function<void()> afterSuccess;
  if (fast) {
    // The approval ran the start; only a job the lane did not hold before is finished.
    afterSuccess = [this, laneId, before, reopen] {
      const Economy::UnitProductionService* live = Service();
      const ProductionLane* now = live ? live->FindLane(laneId) : nullptr;
      if (now && !now->IsEmpty() && !now->JobId().empty() && now->JobId() != before)
        speedups.FinishWork(ColonySpeedupRoad::LaneKey(*now), "velix", reopen);
      else
        reopen();
    };
  }
  if (road.OfferResourceCrates("produce", Engine::Json::Value(std::move(payload)), reopen, std::move(afterSuccess)))
    return;
  if (configured) {
    // A reply that comes after the player left the page, or signed in anew, draws nothing.
    const Identity identity = page->identity;
    context.StartRoutine(road.StartVerifiedProduction(
        unit, choice.Tier, choice.Count,
        [this, identity, reopen] {
          if (Current(identity)) reopen();
        },
        fast));
    return;
  }
  // The server keeps this colony's economy: no local rule may start it.
  if (session->ServerColonyEconomy()) return;
  const UnitProductionResult result = service->TryStartProduction(unit, choice.Tier, choice.Count);
  if (result != UnitProductionResult::Success) {
    SetText(page->reason.Get(), units.UnitWorkReason(result, unit, choice.Tier));
    return;
  }
  if (fast) {
    const ProductionLane* started = service->FindLane(laneId);
    if (started && !started->IsEmpty() && started->JobId() != before)
      Economy::QuickFinish::Velix(session->Speedups(), ColonySpeedupRoad::LaneKey(*started));
  }
  session->SaveNow();
  reopen();
}

// The running batch.

void ShipyardScreens::DrawShipJob(const Economy::BuildingInstance* building, const std::string& id,
                                  const ProductionLane& lane) {
  GameObject* modal = context.Sheets().Modal();
  RectTransform* rows = context.Sheets().Content();
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!building || !modal || !rows || !session) return;
  const Core::UnitDefinition* unit = session->Database() ? session->Database()->GetUnit(id) : nullptr;
  auto job = std::make_shared<Job>();
  job->identity = Snapshot();
  job->uniqueId = building->UniqueId();
  job->unitId = id;
  job->laneId = lane.LaneId();
  job->jobId = lane.JobId();
  job->key = ColonySpeedupRoad::LaneKey(lane);
  job->tier = std::clamp(lane.Tier(), 1, std::max(1, unit ? unit->TierCount() : 1));
  const std::string uniqueId = job->uniqueId;
  job->reopen = [this, uniqueId, id] { ReopenWarship(uniqueId, id); };
  std::weak_ptr<Job> weak = job;
  // Every action below acts only while the view shows the lane's job as it was drawn.
  const auto onJob = [this, weak](std::function<void(Job&, const ProductionLane&)> action) {
    return [this, weak, action = std::move(action)] {
      const std::shared_ptr<Job> live = weak.lock();
      if (!live) return;
      if (const ProductionLane* lane = CurrentJob(*live)) action(*live, *lane);
    };
  };

  Engine::UI::Image& card = HudWidgets::SheetCard("ShipProductionStatus", *rows, 116);
  RectTransform& cardRect = *card.GetRectTransform();
  Engine::UI::Text& batch = HudWidgets::Label(
      cardRect, "ShipBatch", units.UnitLabel(id, job->tier) + " ×" + Engine::FormatNumber(lane.Quantity(), "N0"), 20,
      ColonyHudTables::Ink);
  Placed(batch, TextAnchor::MiddleLeft, UiPlacement::Top({14, 0, 14, 10}, 44));
  UnitTexts::FitUnitTitle(batch, 20, 12);
  Engine::UI::Text& remaining = HudWidgets::Label(cardRect, "ShipRemaining", "", 13, ColonyHudTables::Gold);
  Placed(remaining, TextAnchor::MiddleLeft, UiPlacement::Top({14, 0, 14, 56}, 22));
  job->remaining = &remaining;
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(cardRect, "ShipProgress", ColonyHudTables::Cyan);
  if (GameObject* track = cardRect.GetGameObject().FindChild("ShipProgress"))
    HudWidgets::Anchor(RectTransform::Require(*track), 0, 0, 1, 0, 14, 18, -14, 30);
  job->fill = &fill;

  if (Engine::UI::Button* resume =
          sheet.ActionButton("ShipResume", context.L("Üretime devam et", "Resume production"),
                             onJob([this](Job& live, const ProductionLane& now) { Resume(live, now); })))
    job->resume = resume;
  if (lane.ServerOwned() && !session->ServerColonyEconomy()) {
    sheet.ActionButton("ShipServerRefresh", context.L("Yenile", "Refresh"), [this, weak] {
      const std::shared_ptr<Job> live = weak.lock();
      AllianceEconomyHooks& hooks = context.HooksOf<AllianceEconomyHooks>();
      if (!live || !Current(live->identity) || !hooks.AllianceOperation) return;
      context.StartRoutine(hooks.AllianceOperation("view", Engine::Json::Value(), live->reopen));
    });
  }
  if (Engine::UI::Button* energy =
          sheet.ActionButton("ShipEnergy", context.L("Enerjiyi düzenle", "Adjust energy"), [this, weak] {
            const std::shared_ptr<Job> live = weak.lock();
            if (live && Current(live->identity))
              context.Call("OpenEnergy", context.HooksOf<BuildingRouteHooks>().OpenEnergy);
          }))
    job->energy = energy;
  road.AllianceEconomyStatus();

  Engine::UI::Image& finish = Footer(*modal, "ShipFinishActions", 70);
  UiBuilder::HorizontalGroup(finish.GetGameObject(), 8, {7, 7, 7, 7});
  RectTransform& finishRect = *finish.GetRectTransform();
  Engine::UI::Button& velix =
      EqualWidth(widgets.MakeButton(finishRect, "ShipVelixFinish", "", onJob([this](Job& live, const ProductionLane&) {
                                      const std::function<void()> reopen = live.reopen;
                                      const Identity identity = live.identity;
                                      speedups.FinishWork(live.key, "velix", [this, identity, reopen] {
                                        if (Current(identity)) reopen();
                                      });
                                    })));
  if (Engine::UI::Text* caption = CaptionOf(velix)) BestFit(*caption, 10, 14);
  Engine::UI::Button& speedup = EqualWidth(widgets.MakeButton(
      finishRect, "ShipSpeedup", context.L("Hızlandır", "Speed up"), onJob([this](Job& live, const ProductionLane&) {
        context.Call("OpenJobSpeedups", context.HooksOf<DrawerHooks>().OpenJobSpeedups, live.key,
                     units.UnitLabel(live.unitId, live.tier), live.reopen, false);
      })));
  job->velixFinish = &velix;
  job->speedup = &speedup;
  job->finishFooter = &finish.GetGameObject();

  Engine::UI::Image& delivery = Footer(*modal, "ShipDeliveryDock", 70);
  UiBuilder::VerticalGroup(delivery.GetGameObject(), 0, {7, 7, 7, 7});
  Engine::UI::Button& collect = widgets.MakeButton(
      *delivery.GetRectTransform(), "ShipCollect",
      context.L("TESLİM AL · ×", "COLLECT · ×") + Engine::FormatNumber(lane.Quantity(), "N0"),
      onJob([this](Job& live, const ProductionLane& now) { CollectShip(&now, live.jobId, live.reopen); }));
  UiBuilder::FixedHeight(collect.GetGameObject(), 56);
  SheetWidgets::Primary(collect);
  job->collect = &collect;
  job->deliveryDock = &delivery.GetGameObject();

  context.Sheets().SetRefreshDetails([this, job] { RefreshJob(*job); });
  RefreshJob(*job);
}

const ProductionLane* ShipyardScreens::CurrentJob(const Job& job) const {
  if (!Current(job.identity)) return nullptr;
  const Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(job.laneId) : nullptr;
  return lane && !lane->IsEmpty() && lane->JobId() == job.jobId ? lane : nullptr;
}

void ShipyardScreens::Resume(Job& job, const ProductionLane& lane) {
  const std::function<void()> reopen = job.reopen;
  if (lane.ServerOwned()) {
    speedups.MilitaryAction(lane, "production-pause", reopen, false, std::nullopt);
    return;
  }
  Economy::UnitProductionService* service = Service();
  if (!gates.CanEdit() || !service || !service->TrySetPaused(&lane, false)) return;
  context.Session()->SaveNow();
  reopen();
}

void ShipyardScreens::RefreshJob(Job& job) {
  if (!Current(job.identity)) {
    for (Engine::UI::Button* button : {job.resume.Get(), job.collect.Get(), job.speedup.Get(), job.velixFinish.Get()})
      Interactable(button, false);
    return;
  }
  const Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(job.laneId) : nullptr;
  if (!FindBuilding(job.uniqueId) || !lane || lane->IsEmpty() || lane->JobId() != job.jobId) {
    const std::function<void()> reopen = job.reopen;
    reopen();
    return;
  }
  const int64_t remaining = lane->RemainingSeconds(Now());
  const int64_t velix = Economy::QuickFinish::VelixCost(remaining);
  const bool ready = road.ShipDeliveryReady(lane);
  std::string status;
  if (ready) {
    status = context.L("Üretim tamamlandı", "Production complete");
  } else if (lane->PlayerPaused()) {
    status = context.L("Duraklatıldı", "Paused");
  } else if (lane->EnergyStalled()) {
    status = context.L("Enerji bekliyor", "Waiting for energy");
  } else {
    status = context.L("Kalan süre · ", "Time left · ") + UiFormat::Duration(remaining);
  }
  SetText(job.remaining.Get(), status);
  if (Engine::UI::Image* fill = job.fill.Get()) {
    const double share = lane->AwaitsCollection()
                             ? 1.0
                             : std::clamp(1.0 - static_cast<double>(remaining) /
                                                    static_cast<double>(std::max<int64_t>(1, lane->ScheduledSeconds())),
                                          0.0, 1.0);
    RectTransform* rect = fill->GetRectTransform();
    rect->SetAnchorMax({static_cast<float>(share), 1});
  }
  if (Engine::UI::Button* button = job.velixFinish.Get()) {
    SetText(CaptionOf(button), std::to_string(velix) + context.L(" Velix\nBitir", " Velix\nFinish"));
    button->SetInteractable(velix > 0 && speedups.WorkCanUse(job.key));
  }
  Show(job.finishFooter.Get(), !ready);
  Show(job.deliveryDock.Get(), ready);
  Interactable(job.collect.Get(), road.CanRequestCollection(lane, job.jobId));
  Interactable(job.speedup.Get(), gates.CanEditDuringRefresh());
  if (Engine::UI::Button* energy = job.energy.Get()) Show(&energy->GetGameObject(), !ready && lane->EnergyStalled());
  if (Engine::UI::Button* resume = job.resume.Get()) {
    Show(&resume->GetGameObject(), lane->PlayerPaused() && !lane->AwaitsCollection());
    resume->SetInteractable(gates.CanEdit());
  }
}

}  // namespace QuarnHalvane::UI
