/*
 * Draws the shipyard sheets of the colony HUD: the yard sheet with its warship class cards, the
 * page where a tier and an amount are chosen and a batch is started, and the view of a batch that
 * is running. Control enters through the OpenShipyard route hook, and a pressed card either
 * collects its finished batch or goes on to OpenWarship, which draws the order controls for an
 * empty lane and the job view for a busy one. The state of an open sheet lives in a Yard, Warship
 * or Job object kept by its SheetScope. Callbacks reach that object through weak pointers, check
 * the identity captured at opening, and look buildings and lanes up again by id. A change of tier
 * or job is shown by reopening the page, while timers, captions and button states are updated in
 * place by the refresh methods.
 */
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
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "session/local_playtest_tools.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/pages/unit_lane_page.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/colony_speedup_road.h"
#include "ui/hud/texts/unit_texts.h"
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

// Pairs the feature's name with the factory that builds it for a given HUD. The member function
// Rows() hands this table out.
constexpr HudFeatureRow Rows[] = {
    {"ShipyardScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<ShipyardScreens>(hud); }},
};

// Serves as the key for the header picture. The building itself is found by its unique id, not by
// this string.
constexpr const char* ShipyardId = "SpaceShipyard";
constexpr float RowSpacing = 8;

// The shipyard's header: its picture in the left third, the location over the level beside it.
constexpr float HeaderHeight = 90;
// White leaves a sprite's own colours unchanged when the image is tinted with it.
constexpr Engine::Color Opaque{1, 1, 1, 1};
constexpr UiPlacement YardPicture = UiPlacement::Span({0, 0}, {1.0f / 3, 1}, {6, 6, 6, 6});
constexpr UiPlacement YardLocation = UiPlacement::Span({1.0f / 3, 0.5f}, {1, 1}, {8, 0, 10, 8});
constexpr UiPlacement YardLevel = UiPlacement::Span({1.0f / 3, 0}, {1, 0.5f}, {8, 8, 10, 0});

// A class card: the ship on the left half, its title over its lane's status on the right.
constexpr float CardHeight = 112;
// The art ends at 0.48 of the width and the texts start at 0.5, so a narrow strip stays free
// between them. Title and status share the right side at the same 0.35 line, so the two spans have
// to move together.
constexpr UiPlacement CardArt = UiPlacement::Span({0, 0}, {0.48f, 1}, {6, 6, 0, 6});
constexpr UiPlacement CardTitle = UiPlacement::Span({0.5f, 0.35f}, {1, 1}, {0, 0, 10, 8});
constexpr UiPlacement CardStatus = UiPlacement::Span({0.5f, 0}, {1, 0.35f}, {0, 8, 10, 0});

// The warship page: the ship, the tiers five to a row, the amount and its limits.
constexpr float ShipHeight = 120;
constexpr float TallShipHeight = 200;
constexpr float TierBarHeight = 96;
constexpr int32_t TiersPerRow = 5;
// The bar keeps room for two rows of tiers even with one.
constexpr int32_t LeastTierRows = 2;
constexpr UiInsets TierGap{2, 3, 2, 3};
constexpr float ControlsHeight = 48;
// Left and right anchors coincide at the edge, so the 44 of width comes from the negative inset
// alone. The slider below is inset by 52 on both sides, which leaves 8 between it and each
// stepper. A change to one of the three needs the others adjusted.
constexpr UiPlacement MinusSpan = UiPlacement::Span({0, 0}, {0, 1}, {0, 2, -44, 2});
constexpr UiPlacement PlusSpan = UiPlacement::Span({1, 0}, {1, 1}, {-44, 2, 0, 2});
constexpr UiPlacement SliderSpan = UiPlacement::Fill({52, 0, 52, 0});
constexpr UnitLanePage::SliderLook QuantityLook{
    10, {22, 30}, ShipyardScreens::TrackColour, ColonyHudTables::Cyan, ColonyHudTables::Gold};
constexpr float LimitsHeight = 44;
// Capacity and affordable button split the row at 0.56, so this fraction appears in both spans and
// must stay the same in them.
constexpr UiPlacement CapacitySpan = UiPlacement::Span({0, 0}, {0.56f, 1}, {4, 0, 4, 0});
constexpr UiPlacement AffordableSpan = UiPlacement::Span({0.56f, 0}, {1, 1}, {4, 4, 0, 4});

// What the dock holds besides the reason: the cost row, the amount, the duration and the start
// row, with the spacing between its five rows and its padding.
constexpr float DockBase = 80 + 34 + 19 + 56 + 4 * 5 + 8 + 8;
// Room for the reason line when the dock is created, which makes it 225 + 16 = 241 high at first.
// The page spec receives DockBase without this share.
constexpr float ReasonLeast = 16;
constexpr float DockSpacing = 5;
constexpr Engine::UI::RectOffset DockPadding{8, 8, 8, 8};
constexpr float QuantityHeight = 34;
constexpr float StartRowHeight = 56;
constexpr float StartRowSpacing = 8;

// The running batch: its card, and the footers of the finish and of the delivery.
constexpr float StatusHeight = 116;
constexpr UiPlacement BatchTitle = UiPlacement::Top({14, 0, 14, 10}, 44);
constexpr UiPlacement RemainingLine = UiPlacement::Top({14, 0, 14, 56}, 22);
constexpr UiPlacement ProgressBar{{0, 0}, {1, 0}, {14, 18}, {-14, 30}};
constexpr float FooterHeight = 70;
constexpr float FooterSpacing = 8;
constexpr Engine::UI::RectOffset FooterPadding{7, 7, 7, 7};
// Together with the padding of 7 above and below, this fills FooterHeight exactly: 56 + 14 = 70.
constexpr float CollectHeight = 56;

// Searches the same list that ClassCards walks, so an id that has a card also passes the check in
// OpenWarship.
bool IsWarship(std::string_view id) {
  return std::find(ColonyHudTables::WarshipIds.begin(), ColonyHudTables::WarshipIds.end(), id) !=
         ColonyHudTables::WarshipIds.end();
}

// A panel pinned below the sheet's rows, `height` high.
Engine::UI::Image& Footer(RectTransform& panel, std::string name, float height) {
  Engine::UI::Image& footer = UiBuilder::Panel(std::move(name), panel, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(footer.GetGameObject(), height);
  return footer;
}

// With minimum and preferred width at zero and equal flexible shares, the layout group divides the
// row evenly instead of by caption length. It adds a LayoutElement on each call, so call it once
// per button. The same button is returned so that the call can wrap its creation.
Engine::UI::Button& EqualWidth(Engine::UI::Button& button) {
  auto* element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element->SetMinWidth(0);
  element->SetPreferredWidth(0);
  element->SetFlexibleWidth(1);
  return button;
}

}  // namespace

// The qualifier is needed: inside the class, plain Rows would name this function and not the
// table.
std::span<const HudFeatureRow> ShipyardScreens::Rows() { return UI::Rows; }

// The shipyard sheet: each card with the job it showed at its last refresh.
struct ShipyardScreens::Yard {
  struct Card {
    std::string unitId;
    // Empty when the class had no production lane at the time the card was drawn.
    std::string laneId;
    // PressCard passes this on as the expected job, so a press refers to the batch the player saw
    // and not to whatever the lane holds by then.
    std::string displayedJob;
    // Kept at 1 or more, because it is the upper bound of a clamp that starts at 1.
    int32_t tierCount = 1;
    Handle<Engine::UI::Button> button;
    Handle<Engine::UI::Text> label;
    Handle<Engine::UI::Text> status;
  };
  Identity identity;
  std::string uniqueId;
  Handle<Engine::UI::Text> level;
  std::vector<Card> cards;
  // Update callbacks returned by the facility hook. RefreshYard runs them after the cards.
  std::vector<std::function<void()>> steps;
};

// The warship page's own: whom it was drawn for, its tiers and, with its lane idle, what it adds
// to the unit lane page (the affordable amount and the fast start).
struct ShipyardScreens::Warship {
  Identity identity;
  std::string uniqueId;
  std::string unitId;
  std::string laneId;
  int32_t tierCount = 1;
  // The amount ShowLimits last put on the button. A press works the amount out again instead of
  // reading this, since the stock may have changed in between.
  int32_t affordable = 0;
  // These handles stay empty until QuantityLimits and StartDock have run, and on a busy lane they
  // are not filled at all.
  Handle<Engine::UI::Button> affordableButton;
  Handle<Engine::UI::Button> start;
  Handle<Engine::UI::Button> startVelix;
  Handle<Engine::UI::Text> capacityText;
  std::vector<Handle<Engine::UI::Button>> tiers;
  // Draws the page anew from ids. Reopening may release this object, so callers copy the function
  // before they run it.
  std::function<void()> reopen;
};

// The running batch's view, for the job it showed.
struct ShipyardScreens::Job {
  Identity identity;
  std::string uniqueId;
  std::string unitId;
  std::string laneId;
  // Identifies the batch on display. A lane is reused for later batches, so the lane id alone
  // cannot tell whether this view is still right.
  std::string jobId;
  // The lane key in the form the speedup calls expect, taken once because the view is tied to one
  // job.
  std::string key;
  int32_t tier = 1;
  Handle<Engine::UI::Text> remaining;
  Handle<Engine::UI::Image> fill;
  Handle<Engine::UI::Button> velixFinish;
  Handle<Engine::UI::Button> speedup;
  Handle<Engine::UI::Button> collect;
  // Resume and energy stay empty if the sheet gives no action button, so they are tested before
  // their objects are shown or hidden.
  Handle<Engine::UI::Button> resume;
  Handle<Engine::UI::Button> energy;
  // The two footers take turns: RefreshJob shows the first while the batch is unfinished and the
  // second once it can be delivered.
  Handle<GameObject> finishFooter;
  Handle<GameObject> deliveryDock;
  std::function<void()> reopen;
};

ShipyardScreens::ShipyardScreens(ColonyHud& hud)
    : hud(hud),
      context(hud.Context()),
      widgets(hud.Widgets()),
      sheet(hud.Sheet()),
      road(hud.Actions()),
      speedups(hud.Speedups()),
      gates(hud.EditGates()),
      units(hud.Units()) {
  // Lets other parts of the HUD open the yard without knowing this class. The hook holds a plain
  // `this`, so it may be called only while the feature exists.
  context.HooksOf<BuildingRouteHooks>().OpenShipyard = [this](const Economy::BuildingInstance* building) {
    OpenShipyard(building);
  };
}

ShipyardScreens::~ShipyardScreens() = default;

// Gives null without a session, so a caller that gets a service back also knows that the session
// exists. OpenShipyard and OpenWarship rely on this.
Economy::UnitProductionService* ShipyardScreens::Service() const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->UnitProduction() : nullptr;
}

// Falls back to 0 when there is no session or clock, so the refresh methods can pass the result on
// without a test of their own.
int64_t ShipyardScreens::Now() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session && session->Clock() ? session->Clock()->Now() : 0;
}

// Taken once, right after a sheet is opened. Callbacks compare it later through Current to learn
// whether they still belong to what is on screen.
ShipyardScreens::Identity ShipyardScreens::Snapshot(const SheetScope& scope) const {
  return ScreenIdentity::Capture(context, scope);
}

bool ShipyardScreens::Current(const Identity& identity) const { return identity.Current(context); }

// Callbacks keep the unique id and come here each time, because a pointer to the instance may no
// longer hold after another colony is loaded. Null means that there is no session, no manager or
// no such building.
const Economy::BuildingInstance* ShipyardScreens::FindBuilding(const std::string& uniqueId) const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  return manager ? manager->Find(uniqueId) : nullptr;
}

// The usual redraw after an action. If the building has gone meanwhile, the sheet is closed, since
// there is nothing left to draw it for.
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

// Builds the picture with a fixed height, which suits a row of the sheet. A caller that wants it
// stretched, as ClassCards does, passes 0 and places it itself. Raycasts are off so that presses
// reach whatever lies behind the picture.
ShipyardShipArt& ShipyardScreens::ShipArt(RectTransform& parent, std::string_view id, float height) {
  RectTransform& rect = UiBuilder::Create("ShipArt:" + std::string(id), parent);
  UiBuilder::FixedHeight(rect.GetGameObject(), height);
  auto* art = rect.GetGameObject().AddComponent<ShipyardShipArt>();
  // A negative index stands for an id without a ship class.
  const int index = ShipyardShipArt::ClassForUnit(id);
  art->SetClassIndex(index);
  art->SetRaycastTarget(false);
  // Without a class there is nothing true to draw.
  art->SetEnabled(index >= 0);
  return *art;
}

// PressCard reads false as "not collected" and refreshes its cards, while the delivery dock
// ignores the result.
bool ShipyardScreens::CollectShip(const ProductionLane* lane, const std::string& expectedJob,
                                  std::function<void()> redraw) {
  return road.RequestProductionCollection(lane, expectedJob, std::move(redraw));
}

// Finds the largest count from 0 to capacity that the test accepts, by halving the range. The test
// must be monotone: if it accepts a count, it must accept the smaller ones too. Zero is returned
// without being tested, and a negative capacity counts as 0. With capacity 10 and a limit of 6, it
// tries 5 (yes), 8 (no), 6 (yes) and 7 (no), then returns 6.
int32_t ShipyardScreens::AffordableQuantity(int32_t capacity, const std::function<bool(int32_t)>& affordable) {
  int32_t low = 0;
  int32_t high = std::max(0, capacity);
  while (low < high) {
    // The midpoint is rounded up so that the loop ends. With low 6 and high 7, rounding down would
    // give 6 again, and an accepted 6 would leave the range as it was.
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
  // Nothing is opened without a service, and ClassCards depends on that: it uses both the service
  // and the session without another test.
  if (!building || !Service()) return;
  const std::string uniqueId = building->UniqueId();
  SheetScope* scope = context.Sheets().OpenSheet(context.L("Uzay Tersanesi", "Space Shipyard"));
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  if (!rows) return;
  if (auto* column = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>())
    column->SetSpacing(RowSpacing);
  // The info button looks the building up when pressed, so it does nothing if the building has
  // gone.
  sheet.HeaderInfo([this, uniqueId] {
    if (const Economy::BuildingInstance* found = FindBuilding(uniqueId))
      context.Call("OpenBuildingInfo", context.HooksOf<BuildingHooks>().OpenBuildingInfo, found);
  });

  // The scope owns the yard. The identity is set before anything else because RefreshYard returns
  // at once for a yard that is not current.
  const std::shared_ptr<Yard> yard = scope->Keep<Yard>();
  yard->identity = Snapshot(*scope);
  yard->uniqueId = uniqueId;
  YardHeader(*rows, *yard);
  ClassCards(*rows, yard);
  ShipyardUpgrade(*building, *yard);
  YardRoutes(yard);
  // The callback holds a weak pointer so that it does not keep the yard alive by itself.
  scope->SetRefresh([this, weak = std::weak_ptr<Yard>(yard)] {
    if (const std::shared_ptr<Yard> live = weak.lock()) RefreshYard(*live);
  });
  // Fills the level, titles and statuses, which the drawing methods above create as empty texts.
  // It therefore has to come after they have stored their handles.
  RefreshYard(*yard);
}

void ShipyardScreens::YardHeader(RectTransform& rows, Yard& yard) {
  Engine::UI::Image& header = HudWidgets::SheetCard("ShipyardHeader", rows, HeaderHeight);
  RectTransform& headerRect = *header.GetRectTransform();
  Engine::UI::Image& picture = UiBuilder::Panel("ShipyardArt", headerRect, Opaque);
  YardPicture.ApplyTo(*picture.GetRectTransform());
  picture.SetRaycastTarget(false);
  picture.SetPreserveAspect(true);
  // Without a sprite the panel would show as a plain white plate, so it is switched off.
  if (auto art = HudReferenceArt::Building(ShipyardId))
    picture.SetSprite(std::move(art));
  else
    picture.SetEnabled(false);
  Engine::UI::Text& location =
      HudWidgets::Label(headerRect, "Location", context.L("ANA KOLONİ", "MAIN COLONY"), 12, ColonyHudTables::Muted);
  Placed(location, TextAnchor::MiddleLeft, YardLocation);
  Engine::UI::Text& level = HudWidgets::Label(headerRect, "Level", "", 22, ColonyHudTables::Ink);
  Placed(level, TextAnchor::MiddleLeft, YardLevel);
  yard.level = &level;
}

// Draws the cards in the order of WarshipIds and records one entry for each. Texts stay empty
// here, because RefreshYard writes them from the lane's current state.
void ShipyardScreens::ClassCards(RectTransform& rows, const std::shared_ptr<Yard>& yard) {
  const Economy::UnitProductionService* service = Service();
  const std::weak_ptr<Yard> weak = yard;
  const Core::GameDatabase* database = context.Session()->Database();
  for (std::string_view id : ColonyHudTables::WarshipIds) {
    const ProductionLane* lane = service->LaneFor(id, ProductionLaneKind::Production);
    // Read before the entry is added, so it is the position this card is about to get. The handler
    // keeps the index and not a pointer, since the vector may move its entries as it grows.
    // Entries must not be reordered or removed afterwards.
    const size_t index = yard->cards.size();
    Engine::UI::Button& card = widgets.MakeButton(rows, "ShipClass:" + std::string(id), "", [this, weak, index] {
      if (const std::shared_ptr<Yard> live = weak.lock()) PressCard(live, index);
    });
    UiBuilder::FixedHeight(card.GetGameObject(), CardHeight);
    RectTransform& cardRect = *card.GetRectTransform();
    RectTransform& artHolder = UiBuilder::Create("ShipArtHolder", cardRect);
    CardArt.ApplyTo(artHolder);
    // Height 0 is a placeholder: the next line stretches the art over its holder.
    ShipyardShipArt& art = ShipArt(artHolder, id, 0);
    UiPlacement::Fill().ApplyTo(*art.GetRectTransform());
    Engine::UI::Text& title = HudWidgets::Label(cardRect, "ClassTitle", "", 20, ColonyHudTables::Ink);
    Placed(title, TextAnchor::MiddleLeft, CardTitle);
    UnitTexts::FitUnitTitle(title, 20, 12);
    Engine::UI::Text& status = HudWidgets::Label(cardRect, "LaneStatus", "", 12, ColonyHudTables::Muted);
    Placed(status, TextAnchor::MiddleLeft, CardStatus);
    const Core::UnitDefinition* unit = database ? database->GetUnit(id) : nullptr;
    // A class without a lane still gets a card, with empty lane and job ids. An unknown unit
    // counts as having one tier.
    yard->cards.push_back({std::string(id), lane ? lane->LaneId() : std::string(), lane ? lane->JobId() : std::string(),
                           std::max(1, unit ? unit->TierCount() : 1), &card, &title, &status});
  }
}

// The hook gets the building and a way to redraw the yard, and may hand back an update function.
// An empty one is not stored, so RefreshYard can run the list without testing its entries.
void ShipyardScreens::ShipyardUpgrade(const Economy::BuildingInstance& building, Yard& yard) {
  const std::string uniqueId = building.UniqueId();
  std::function<void()> step =
      context.Call("FacilityAction", context.HooksOf<BuildingHooks>().FacilityAction, &building,
                   std::function<void()>([this, uniqueId] { ReopenShipyard(uniqueId); }));
  if (step) yard.steps.push_back(std::move(step));
}

// Both buttons are enabled or disabled once, by whether their hook is set at drawing time. The
// handlers read the hook again when pressed, after checking that the yard is still the one on
// screen.
void ShipyardScreens::YardRoutes(const std::shared_ptr<Yard>& yard) {
  const std::weak_ptr<Yard> weak = yard;
  const std::string uniqueId = yard->uniqueId;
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
}

// Brings the level, the cards and the upgrade control up to date without rebuilding the sheet. A
// stale yard is left alone, since another sheet or session may have taken its place.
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
    // Updated together with the texts, so that the stored job and what the player reads stay the
    // same.
    card.displayedJob = lane ? lane->JobId() : std::string();
    const bool ready = road.ShipDeliveryReady(lane);
    const bool empty = !lane || lane->IsEmpty();
    // An empty lane shows the class title alone, and a busy one the title for its tier. The tier
    // is clamped to the known range: tier 9 of a class with 6 tiers is shown as 6.
    SetText(card.label.Get(), empty ? units.UnitTitle(card.unitId)
                                    : units.UnitLabel(card.unitId, std::clamp(lane->Tier(), 1, card.tierCount)));
    // The order of the cases matters. Ready comes before paused and energy, so a finished batch is
    // offered for collection whatever else its lane reports, and the time left is shown only when
    // nothing holds the lane up.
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
    // A card that is not ready can be pressed at any time to open its page. A ready one can be
    // pressed only while a collection may be requested.
    SetInteractable(card.button.Get(), !ready || road.CanRequestCollection(lane, card.displayedJob));
  }
  for (const std::function<void()>& step : yard.steps) context.Call("ShipyardUpgrade", step);
}

// A ready batch is collected straight from the card; otherwise the press opens the class's page.
// The index is checked along with the identity, so a late press cannot read past the cards.
void ShipyardScreens::PressCard(const std::shared_ptr<Yard>& yard, size_t index) {
  if (!Current(yard->identity) || index >= yard->cards.size()) return;
  // A copy, because refreshing rewrites the card and a redraw may release the yard while the
  // values are still needed.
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
  // A service implies a session, so the session can be used here without a test of its own. The
  // warship check turns away ids that belong to other kinds of unit.
  if (!building || !service || !session->Database() || !IsWarship(id)) return;
  const Core::UnitDefinition* unit = session->Database()->GetUnit(id);
  const ProductionLane* lane = unit ? service->LaneFor(id, ProductionLaneKind::Production) : nullptr;
  // An unknown unit or a missing lane leaves the current sheet as it is, because this return comes
  // before a new one is opened.
  if (!unit || !lane) return;

  const std::string uniqueId = building->UniqueId();
  SheetScope* scope = context.Sheets().OpenSheet(units.UnitTitle(id), [this, uniqueId] { ReopenShipyard(uniqueId); });
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  if (!rows) return;
  if (auto* column = rows->GetGameObject().GetComponent<Engine::UI::VerticalLayoutGroup>())
    column->SetSpacing(RowSpacing);

  const std::shared_ptr<Warship> warship = scope->Keep<Warship>();
  warship->identity = Snapshot(*scope);
  warship->uniqueId = uniqueId;
  warship->unitId = id;
  warship->laneId = lane->LaneId();
  warship->tierCount = std::max(1, unit->TierCount());
  warship->reopen = [this, uniqueId, id] { ReopenWarship(uniqueId, id); };

  ShipArt(*rows, id, UnitLanePage::TallScreen(context) ? TallShipHeight : ShipHeight);
  // The choice is stored per lane outside the page, so it survives the reopening that follows a
  // change of tier. This is a reference: writing to it changes the remembered choice.
  UnitWorkChoice& choice = units.unitWorkChoices()[warship->laneId];
  const bool busy = !lane->IsEmpty();
  // A busy lane shows the tier being built and leaves the remembered choice alone. For an idle
  // lane the choice is brought into range and written back, so a remembered tier 7 of a class with
  // 5 becomes 5.
  const int32_t tier = std::clamp(busy ? lane->Tier() : choice.Tier, 1, warship->tierCount);
  if (!busy) choice.Tier = tier;
  TierBar(*rows, warship, tier, busy);
  // The job view sets its own refresh and footers, so the order page must not be created as well.
  if (busy) {
    DrawShipJob(*scope, building, id, *lane);
    return;
  }

  const std::shared_ptr<UnitLanePage> page = scope->Keep<UnitLanePage>(hud, *scope, PageSpec(warship));
  // The parts fill the handles that ShowLimits writes to, and Begin comes last so that they are in
  // place when the page starts its updates.
  QuantityControls(*rows, *page);
  QuantityLimits(*rows, warship, page);
  page->FundSupport(*rows);
  road.AllianceEconomyStatus();
  StartDock(*scope, warship, page);
  page->Begin(*scope);
}

// Lays the tier buttons out as a grid by anchors, so they scale with the width of the bar. On a
// busy lane they are disabled and only tell which tier is being built.
void ShipyardScreens::TierBar(RectTransform& rows, const std::shared_ptr<Warship>& warship, int32_t tier, bool busy) {
  RectTransform& bar = UiBuilder::Create("TierBar", rows);
  UiBuilder::FixedHeight(bar.GetGameObject(), TierBarHeight);
  const int32_t tierCount = warship->tierCount;
  // Divides rounding up: 7 tiers give (7 + 4) / 5 = 2 rows and 12 give 3. For 1 to 5 tiers the
  // result of 1 is raised to 2, which keeps the buttons at half the bar's height instead of its
  // full height.
  const float rowsOfTiers = static_cast<float>(std::max(LeastTierRows, (tierCount + TiersPerRow - 1) / TiersPerRow));
  const std::weak_ptr<Warship> weak = warship;
  for (int32_t n = 1; n <= tierCount; ++n) {
    Engine::UI::Button& button =
        widgets.MakeButton(bar, "ShipTier:" + std::to_string(n), "T" + std::to_string(n), [this, weak, n] {
          if (const std::shared_ptr<Warship> live = weak.lock()) ChooseTier(*live, n);
        });
    // Anchors run from the bottom upwards, so the first row starts at 1 and later rows lie lower.
    // With two rows, tier 7 gets row 1 and column 1: left 0.2, right 0.4, top 0.5, bottom 0.
    const int32_t row = (n - 1) / TiersPerRow;
    const int32_t column = (n - 1) % TiersPerRow;
    const float top = 1.0f - static_cast<float>(row) / rowsOfTiers;
    const float bottom = 1.0f - static_cast<float>(row + 1) / rowsOfTiers;
    const float left = static_cast<float>(column) / TiersPerRow;
    const float right = static_cast<float>(column + 1) / TiersPerRow;
    UiPlacement::Span({left, bottom}, {right, top}, TierGap).ApplyTo(RectTransform::Require(button.GetGameObject()));
    SetBackground(button, n == tier ? TierChosen : ColonyHudTables::Surface);
    // The disabled plate greys its face, so a busy lane's tier is told by its caption.
    if (busy && n == tier)
      if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetColor(ColonyHudTables::Gold);
    button.SetInteractable(!busy);
    warship->tiers.emplace_back(&button);
  }
}

// Tells the shared lane page how to serve warships. Its text callbacks copy the ids they need, and
// onState holds the Warship weakly, so the page does not keep that object alive.
UnitLanePage::Spec ShipyardScreens::PageSpec(const std::shared_ptr<Warship>& warship) {
  UnitLanePage::Spec spec;
  spec.uniqueId = warship->uniqueId;
  spec.unitId = warship->unitId;
  spec.laneId = warship->laneId;
  spec.tierCount = warship->tierCount;
  spec.costStep = "ShipCost";
  spec.dockBase = DockBase;
  spec.amountNeedsEdit = true;
  // Points at a member of this feature, so a page must not be used after the feature is gone.
  spec.stateUpdates = &stateUpdates;
  spec.reopen = warship->reopen;
  // Captures the identity by value, so the test works even when the Warship object has been
  // released.
  spec.current = [this, identity = warship->identity] { return Current(identity); };
  const std::string unitId = warship->unitId;
  spec.quantityText = [this, unitId](const UnitWorkChoice& choice) {
    return units.UnitLabel(unitId, choice.Tier) + " ×" + Engine::FormatNumber(choice.Count, "N0");
  };
  spec.durationText = [this](const UnitWorkChoice& choice, int64_t seconds) {
    return "×" + Engine::FormatNumber(choice.Count, "N0") + context.L(" için süre  ", " duration  ") +
           UiFormat::Duration(seconds);
  };
  spec.onState = [this, weak = std::weak_ptr<Warship>(warship)](const UnitWorkChoice& choice,
                                                                const UnitLanePage::Verdict& verdict) {
    if (const std::shared_ptr<Warship> live = weak.lock()) ShowLimits(*live, choice, verdict);
  };
  return spec;
}

// Only places the controls. The page creates them and handles their steps of -1 and +1, so the
// amount has a single owner.
void ShipyardScreens::QuantityControls(RectTransform& rows, UnitLanePage& page) {
  RectTransform& controls = UiBuilder::Create("QuantityControls", rows);
  UiBuilder::FixedHeight(controls.GetGameObject(), ControlsHeight);
  Engine::UI::Button& minus = page.Stepper(controls, "ShipMinus", "−", -1);
  MinusSpan.ApplyTo(RectTransform::Require(minus.GetGameObject()));
  Engine::UI::Button& plus = page.Stepper(controls, "ShipPlus", "+", 1);
  PlusSpan.ApplyTo(RectTransform::Require(plus.GetGameObject()));
  Engine::UI::Slider& slider = page.AmountSlider(controls, "ShipQuantitySlider", QuantityLook);
  SliderSpan.ApplyTo(*slider.GetRectTransform());
}

void ShipyardScreens::QuantityLimits(RectTransform& rows, const std::shared_ptr<Warship>& warship,
                                     const std::shared_ptr<UnitLanePage>& page) {
  RectTransform& limits = UiBuilder::Create("ShipQuantityLimits", rows);
  UiBuilder::FixedHeight(limits.GetGameObject(), LimitsHeight);
  Engine::UI::Text& capacity = HudWidgets::Label(limits, "ShipCapacity", "", 11, ColonyHudTables::Muted);
  Placed(capacity, TextAnchor::MiddleLeft, CapacitySpan);
  warship->capacityText = &capacity;
  Engine::UI::Button& affordable =
      widgets.MakeButton(limits, "ShipAffordable", "",
                         [this, weak = std::weak_ptr<UnitLanePage>(page), ship = std::weak_ptr<Warship>(warship)] {
                           const std::shared_ptr<UnitLanePage> live = weak.lock();
                           const std::shared_ptr<Warship> own = ship.lock();
                           // The press is checked against the button's own state too, so the
                           // conditions ShowLimits set for it also hold here.
                           if (!live || !own || !Current(own->identity) || !IsInteractable(own->affordableButton.Get()))
                             return;
                           // Works from the page's current tier and capacity and from the stock at
                           // this moment. A result of 0 leaves the chosen amount unchanged.
                           const int32_t count = Affordable(live->UnitId(), live->Capacity(), live->Choice().Tier);
                           if (count > 0) live->SetCount(count);
                         });
  AffordableSpan.ApplyTo(RectTransform::Require(affordable.GetGameObject()));
  if (Engine::UI::Text* caption = CaptionOf(affordable)) BestFit(*caption, 10, 12);
  warship->affordableButton = &affordable;
}

void ShipyardScreens::StartDock(const SheetScope& scope, const std::shared_ptr<Warship>& warship,
                                const std::shared_ptr<UnitLanePage>& page) {
  RectTransform* dock =
      page->Dock(scope, "ShipActionDock", ColonyHudTables::Raised, DockBase + ReasonLeast, DockSpacing, DockPadding);
  // Without a dock the start handles stay empty, and the code that uses them allows for that.
  if (!dock) return;
  // Cost, amount, reason, duration and start buttons are the five rows that DockBase and
  // ReasonLeast allow for. A new row needs its height and one more gap added there.
  page->CostHost(*dock, "ShipCostHost");
  Engine::UI::Text& quantity = HudWidgets::Label(*dock, "ShipQuantity", "", 22, ColonyHudTables::Gold);
  quantity.SetAlignment(TextAnchor::MiddleCenter);
  BestFit(quantity, 14, 22);
  UiBuilder::FixedHeight(quantity.GetGameObject(), QuantityHeight);
  page->Quantity(quantity);
  page->Reason(*dock, "ShipReason");
  page->Duration(*dock, "ShipDuration");
  RectTransform& actions = UiBuilder::Create("ShipStartActions", *dock);
  UiBuilder::FixedHeight(actions.GetGameObject(), StartRowHeight);
  UiBuilder::HorizontalGroup(actions.GetGameObject(), StartRowSpacing, {});
  // Makes the handler for either button. The two differ only in the `fast` flag, and each holds
  // the page and the warship weakly.
  const auto start = [this, weak = std::weak_ptr<UnitLanePage>(page),
                      ship = std::weak_ptr<Warship>(warship)](bool fast) {
    return [this, weak, ship, fast] {
      const std::shared_ptr<UnitLanePage> live = weak.lock();
      const std::shared_ptr<Warship> own = ship.lock();
      if (live && own) Start(*live, *own, fast);
    };
  };
  Engine::UI::Button& velix = EqualWidth(widgets.MakeButton(actions, "ShipStartVelix", "", start(true)));
  if (Engine::UI::Text* caption = CaptionOf(velix)) BestFit(*caption, 10, 13);
  // This button is made by the page, while the fast one above is a plain button whose caption and
  // state ShowLimits sets.
  Engine::UI::Button& normal = EqualWidth(page->StartButton(actions, "ShipStart", start(false)));
  if (Engine::UI::Text* caption = CaptionOf(normal)) BestFit(*caption, 11, 14);
  warship->startVelix = &velix;
  warship->start = &normal;
}

// What the warship page adds at every state update: the fast start and the affordable amount.
void ShipyardScreens::ShowLimits(Warship& warship, const UnitWorkChoice& choice, const UnitLanePage::Verdict& verdict) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  // The price of finishing follows from the full duration of the batch, so it changes with amount
  // and tier.
  const int64_t velix = Economy::QuickFinish::VelixCost(verdict.seconds);
  const Server::ArenaRemoteClient* remote = context.Remote();
  const bool configured = remote && remote->Configured();
  const Economy::DiamondWallet* wallet = session->Diamond();
  // The fast start needs a batch that can be started, a configured server or the local playtest
  // tools, and a wallet that covers the price. Start repeats the last two conditions, because they
  // may change before the press.
  const bool fast = verdict.available &&
                    (configured || QuarnHalvane::Session::LocalPlaytestTools::IsAvailable(*session)) && wallet &&
                    wallet->CanAfford(velix);
  if (Engine::UI::Button* button = warship.startVelix.Get()) {
    SetText(CaptionOf(button),
            context.L("VELIX İLE TAMAMLA", "COMPLETE WITH VELIX") + "\n" + std::to_string(velix) + " Velix");
    button->SetInteractable(fast);
  }
  warship.affordable = Affordable(warship.unitId, verdict.capacity, choice.Tier);
  const std::string affordable = Engine::FormatNumber(warship.affordable, "N0");
  SetText(warship.capacityText.Get(), context.L("Parti kapasitesi: ", "Batch capacity: ") +
                                          Engine::FormatNumber(verdict.capacity, "N0") + "\n" +
                                          context.L("Kaynakla alınabilir: ", "Affordable: ") + affordable);
  if (Engine::UI::Button* button = warship.affordableButton.Get()) {
    SetText(CaptionOf(button), context.L("ADET SEÇ · ", "SELECT QTY · ") + affordable);
    // Switched off when the amount is already the chosen one, since a press would change nothing,
    // and when not even one ship can be paid for.
    button->SetInteractable(Current(warship.identity) && verdict.canEdit && warship.affordable > 0 &&
                            warship.affordable != choice.Count);
  }
}

// Asks for the full price at every step of the search, which relies on the cost not falling as the
// count grows. A capacity of 1000 takes about ten price lookups. Without an inventory the answer
// is 0.
int32_t ShipyardScreens::Affordable(const std::string& unitId, int32_t capacity, int32_t tier) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::ResourceInventory* inventory = session ? session->Inventory() : nullptr;
  if (!inventory) return 0;
  return AffordableQuantity(
      capacity, [&](int32_t count) { return inventory->CanAfford(units.FundProductionCost(unitId, tier, count)); });
}

// Only an empty lane takes the new tier. The amount goes back to 1, so a number picked for one
// tier's costs and limits is not carried over to another.
void ShipyardScreens::ChooseTier(const Warship& warship, int32_t tier) {
  if (!Current(warship.identity) || !gates.CanEdit()) return;
  const Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(warship.laneId) : nullptr;
  if (lane && lane->IsEmpty()) {
    UnitWorkChoice& choice = units.unitWorkChoices()[warship.laneId];
    choice.Tier = std::clamp(tier, 1, warship.tierCount);
    choice.Count = 1;
  }
  // A lane that got busy meanwhile shows its job instead.
  const std::function<void()> reopen = warship.reopen;
  // Runs from a local copy, since reopening may release the Warship that holds the original.
  reopen();
}

// Starts a batch by the first of three routes that applies: the resource crate offer, the server,
// or the local rules. The fast start also finishes the new batch, and each route does that in its
// own way.
void ShipyardScreens::Start(UnitLanePage& page, const Warship& warship, bool fast) {
  const ProductionLane* lane = page.StartingLane();
  if (!lane || !IsInteractable(fast ? warship.startVelix.Get() : warship.start.Get())) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::UnitProductionService* service = Service();
  const UnitWorkChoice choice = page.Choice();
  const std::string unit = page.UnitId();
  // Priced afresh from the present choice, not taken from the caption drawn earlier.
  const int64_t velix = Economy::QuickFinish::VelixCost(service->ProductionSeconds(unit, choice.Count, choice.Tier));
  Server::ArenaRemoteClient* remote = context.Remote();
  const bool configured = remote && remote->Configured();
  if (fast) {
    const Economy::DiamondWallet* wallet = session->Diamond();
    if (!(configured || QuarnHalvane::Session::LocalPlaytestTools::IsAvailable(*session)) || !wallet ||
        !wallet->CanAfford(velix))
      return;
  }

  const std::string laneId = page.LaneId();
  // Remembered so that the finish can tell the new batch from the one the lane held before.
  // Without the comparison, a start that failed could spend Velix on the wrong job.
  const std::string before = lane->JobId();
  const std::function<void()> reopen = page.Reopen();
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
  // True means that the offer has taken over and goes on through `reopen` or `afterSuccess`, so
  // the other routes must not start the batch a second time. For a normal start `afterSuccess` is
  // empty.
  if (road.OfferResourceCrates("produce", page.Payload(), reopen, std::move(afterSuccess))) return;
  if (configured) {
    // A reply that comes after the player left the page, or signed in anew, draws nothing.
    const Identity identity = warship.identity;
    // The server gets the `fast` flag with the start request, so no separate finish follows here.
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
  // The function captures local variables by reference, so StartHere has to run it before
  // returning. It finishes the batch only if the lane now holds a job other than the earlier one.
  page.StartHere([&] {
    if (!fast) return;
    const ProductionLane* started = service->FindLane(laneId);
    if (started && !started->IsEmpty() && started->JobId() != before)
      Economy::QuickFinish::Velix(session->Speedups(), ColonySpeedupRoad::LaneKey(*started));
  });
}

// The running batch.

void ShipyardScreens::DrawShipJob(SheetScope& scope, const Economy::BuildingInstance* building, const std::string& id,
                                  const ProductionLane& lane) {
  // Reached from OpenWarship when the lane is busy. It copies the ids, tier and key into the Job,
  // because the lane reference is good only for this drawing; later callbacks find the lane again.
  QuarnHalvane::Session::GameSession* session = context.Session();
  RectTransform* rows = scope.Rows();
  RectTransform* panel = scope.Panel();
  if (!building || !rows || !panel || !session) return;
  const Core::UnitDefinition* unit = session->Database() ? session->Database()->GetUnit(id) : nullptr;
  const std::shared_ptr<Job> job = scope.Keep<Job>();
  job->identity = Snapshot(scope);
  job->uniqueId = building->UniqueId();
  job->unitId = id;
  job->laneId = lane.LaneId();
  job->jobId = lane.JobId();
  job->key = ColonySpeedupRoad::LaneKey(lane);
  // The inner maximum keeps the upper bound at 1 or more, as std::clamp needs. An unknown unit is
  // treated as having one tier.
  job->tier = std::clamp(lane.Tier(), 1, std::max(1, unit ? unit->TierCount() : 1));
  const std::string uniqueId = job->uniqueId;
  job->reopen = [this, uniqueId, id] { ReopenWarship(uniqueId, id); };

  JobStatus(*rows, *job, lane);
  JobActions(job, lane);
  FinishFooter(*panel, job);
  DeliveryDock(*panel, job, lane);
  scope.SetRefresh([this, weak = std::weak_ptr<Job>(job)] {
    if (const std::shared_ptr<Job> live = weak.lock()) RefreshJob(*live);
  });
  // Comes after the parts are built, since it fills in the texts and picks the footer that is
  // shown.
  RefreshJob(*job);
}

// Wraps an action so that it runs only while this view is current and its lane still holds the
// same job. The action gets the lane as found at the press. The locked pointer keeps the Job alive
// until the action returns, even if the action reopens the page.
std::function<void()> ShipyardScreens::OnJob(const std::shared_ptr<Job>& job,
                                             std::function<void(Job&, const ProductionLane&)> action) {
  return [this, weak = std::weak_ptr<Job>(job), action = std::move(action)] {
    const std::shared_ptr<Job> live = weak.lock();
    if (!live) return;
    if (const ProductionLane* lane = CurrentJob(*live)) action(*live, *lane);
  };
}

// Tier and amount are written once, because a different job leads to a new page. The time line and
// the bar are left to RefreshJob.
void ShipyardScreens::JobStatus(RectTransform& rows, Job& job, const ProductionLane& lane) {
  Engine::UI::Image& card = HudWidgets::SheetCard("ShipProductionStatus", rows, StatusHeight);
  RectTransform& cardRect = *card.GetRectTransform();
  Engine::UI::Text& batch = HudWidgets::Label(
      cardRect, "ShipBatch", units.UnitLabel(job.unitId, job.tier) + " ×" + Engine::FormatNumber(lane.Quantity(), "N0"),
      20, ColonyHudTables::Ink);
  Placed(batch, TextAnchor::MiddleLeft, BatchTitle);
  UnitTexts::FitUnitTitle(batch, 20, 12);
  Engine::UI::Text& remaining = HudWidgets::Label(cardRect, "ShipRemaining", "", 13, ColonyHudTables::Gold);
  Placed(remaining, TextAnchor::MiddleLeft, RemainingLine);
  job.remaining = &remaining;
  // Returns the inner fill, which RefreshJob resizes. The surrounding track is then found by name
  // in order to place it, so both lines must use the same name.
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(cardRect, "ShipProgress", ColonyHudTables::Cyan);
  if (GameObject* track = cardRect.GetGameObject().FindChild("ShipProgress"))
    ProgressBar.ApplyTo(RectTransform::Require(*track));
  job.fill = &fill;
}

void ShipyardScreens::JobActions(const std::shared_ptr<Job>& job, const ProductionLane& lane) {
  const std::weak_ptr<Job> weak = job;
  // Created for every job and shown by RefreshJob only while the player has the batch paused.
  if (Engine::UI::Button* resume =
          sheet.ActionButton("ShipResume", context.L("Üretime devam et", "Resume production"),
                             OnJob(job, [this](Job& live, const ProductionLane& now) { Resume(live, now); })))
    job->resume = resume;
  // Offered when the server owns the lane but not the whole colony economy. Its handler checks the
  // identity alone and not the job, so it still works when the lane has moved on.
  if (lane.ServerOwned() && !context.Session()->ServerColonyEconomy()) {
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
}

// Its buttons act through OnJob, so a press after the batch has changed does nothing.
void ShipyardScreens::FinishFooter(RectTransform& panel, const std::shared_ptr<Job>& job) {
  Engine::UI::Image& finish = Footer(panel, "ShipFinishActions", FooterHeight);
  UiBuilder::HorizontalGroup(finish.GetGameObject(), FooterSpacing, FooterPadding);
  RectTransform& finishRect = *finish.GetRectTransform();
  Engine::UI::Button& velix = EqualWidth(
      widgets.MakeButton(finishRect, "ShipVelixFinish", "", OnJob(job, [this](Job& live, const ProductionLane&) {
                           // Both values are copied because the finish may complete after the Job
                           // is gone. The identity check then keeps a late answer from drawing
                           // over another page.
                           const std::function<void()> reopen = live.reopen;
                           const Identity identity = live.identity;
                           speedups.FinishWork(live.key, "velix", [this, identity, reopen] {
                             if (Current(identity)) reopen();
                           });
                         })));
  if (Engine::UI::Text* caption = CaptionOf(velix)) BestFit(*caption, 10, 14);
  Engine::UI::Button& speedup = EqualWidth(
      widgets.MakeButton(finishRect, "ShipSpeedup", context.L("Hızlandır", "Speed up"),
                         OnJob(job, [this](Job& live, const ProductionLane&) {
                           context.Call("OpenJobSpeedups", context.HooksOf<DrawerHooks>().OpenJobSpeedups, live.key,
                                        units.UnitLabel(live.unitId, live.tier), live.reopen, false);
                         })));
  job->velixFinish = &velix;
  job->speedup = &speedup;
  job->finishFooter = &finish.GetGameObject();
}

// Built along with the finish footer, even for a batch that is still running, so RefreshJob only
// has to switch between them. The drawn job is passed as the expected one when collecting.
void ShipyardScreens::DeliveryDock(RectTransform& panel, const std::shared_ptr<Job>& job, const ProductionLane& lane) {
  Engine::UI::Image& delivery = Footer(panel, "ShipDeliveryDock", FooterHeight);
  UiBuilder::VerticalGroup(delivery.GetGameObject(), 0, FooterPadding);
  Engine::UI::Button& collect = widgets.MakeButton(
      *delivery.GetRectTransform(), "ShipCollect",
      context.L("TESLİM AL · ×", "COLLECT · ×") + Engine::FormatNumber(lane.Quantity(), "N0"),
      OnJob(job, [this](Job& live, const ProductionLane& now) { CollectShip(&now, live.jobId, live.reopen); }));
  UiBuilder::FixedHeight(collect.GetGameObject(), CollectHeight);
  SheetWidgets::Primary(collect);
  job->collect = &collect;
  job->deliveryDock = &delivery.GetGameObject();
}

// Gives the lane only if the view is current and the lane still holds the job that was drawn. Null
// covers every other case, including a missing service or an emptied lane.
const ProductionLane* ShipyardScreens::CurrentJob(const Job& job) const {
  if (!Current(job.identity)) return nullptr;
  const Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(job.laneId) : nullptr;
  return lane && !lane->IsEmpty() && lane->JobId() == job.jobId ? lane : nullptr;
}

// A lane owned by the server is resumed by a request, and the local lane is not touched here.
// Other lanes are changed in place, and the game is saved only after the change was accepted. The
// redraw function is copied first, as reopening may release the Job.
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
  // A stale view has its main buttons disabled and is not reopened, since that could replace a
  // sheet the player has opened since.
  if (!Current(job.identity)) {
    for (Engine::UI::Button* button : {job.resume.Get(), job.collect.Get(), job.speedup.Get(), job.velixFinish.Get()})
      SetInteractable(button, false);
    return;
  }
  const Economy::UnitProductionService* service = Service();
  const ProductionLane* lane = service ? service->FindLane(job.laneId) : nullptr;
  // The building has gone, or the lane is empty or holds another job. The page is then drawn anew,
  // which shows the lane as it is or closes the sheet, and nothing more is written to this view.
  if (!FindBuilding(job.uniqueId) || !lane || lane->IsEmpty() || lane->JobId() != job.jobId) {
    const std::function<void()> reopen = job.reopen;
    reopen();
    return;
  }
  const int64_t remaining = lane->RemainingSeconds(Now());
  // Priced from the time left, so the cost follows the batch as it runs.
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
    // The share of the planned time that has passed: with 600 seconds scheduled and 150 left it is
    // 1 - 0.25 = 0.75. A schedule of 0 is raised to 1 to avoid dividing by zero, and a remainder
    // above the schedule is clamped to an empty bar.
    const double share = lane->AwaitsCollection()
                             ? 1.0
                             : std::clamp(1.0 - static_cast<double>(remaining) /
                                                    static_cast<double>(std::max<int64_t>(1, lane->ScheduledSeconds())),
                                          0.0, 1.0);
    RectTransform* rect = fill->GetRectTransform();
    // The fill grows by its right anchor, which is a fraction of the track's width. The vertical
    // anchor is kept as it was.
    rect->SetAnchorMax({static_cast<float>(share), rect->AnchorMax().y});
  }
  if (Engine::UI::Button* button = job.velixFinish.Get()) {
    SetText(CaptionOf(button), std::to_string(velix) + context.L(" Velix\nBitir", " Velix\nFinish"));
    button->SetInteractable(velix > 0 && speedups.VelixFinishAnswers(job.key));
  }
  // The two calls use opposite conditions, so exactly one footer is meant to be visible.
  Show(job.finishFooter.Get(), !ready);
  Show(job.deliveryDock.Get(), ready);
  SetInteractable(job.collect.Get(), road.CanRequestCollection(lane, job.jobId));
  SetInteractable(job.speedup.Get(), gates.CanEditDuringRefresh());
  // A finished batch needs no energy, so the button appears only for an unfinished one that is
  // stalled.
  if (Engine::UI::Button* energy = job.energy.Get()) Show(&energy->GetGameObject(), !ready && lane->EnergyStalled());
  if (Engine::UI::Button* resume = job.resume.Get()) {
    // A batch awaiting collection has nothing to resume, even if the lane still counts as paused.
    Show(&resume->GetGameObject(), lane->PlayerPaused() && !lane->AwaitsCollection());
    resume->SetInteractable(gates.CanEdit());
  }
}

}  // namespace QuarnHalvane::UI
