/*
 * Draws a two-tab energy sheet and edits the mines' energy shares and locks as a draft held by the
 * screen. RenderEnergy builds the rows once and collects refresh steps in a Drawing that the
 * sheet's scope keeps; RunRefresh then takes one distribution and runs the steps in order to fill
 * texts, colours and button states. Sliders and locks change the draft and ask for a refresh.
 * ApplyAllocation hands the draft to the action road or writes it to the session itself, and
 * RevertAllocation loads the stored values again. Callbacks hold the Drawing weakly, so those of a
 * dropped sheet do nothing.
 */
#include "ui/screens/facility/energy_screen.h"

#include <memory>
#include <utility>

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/energy/energy_automation.h"
#include "economy/energy/energy_distribution.h"
#include "economy/energy/energy_grid.h"
#include "economy/energy/resource_energy_allocations.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/rules/energy_commitments.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/energy_usage_ring.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::EnergyCutOrder;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// The balance card: the ring at the left with its figure and label, the status above the middle
// line and what it asks below.
constexpr UiPlacement UsageRing = UiPlacement::Box({0, 0.5f}, {14, -40}, {80, 80});
// The figure and the label below repeat the ring's left offset of 14 and its width of 80, which
// keeps them centred in it; move the three together.
constexpr UiPlacement UsageFigure = UiPlacement::Box({0, 0.5f}, {14, -6}, {80, 30});
constexpr UiPlacement UsageLabel = UiPlacement::Box({0, 0.5f}, {14, -22}, {80, 16});
// The status and the ask share the left inset of 108, which clears the ring's right edge at 14 +
// 80 = 94.
constexpr UiPlacement BalanceStatus = UiPlacement::Span({0, 0.5f}, {1, 1}, {108, 2, 10, 10});
constexpr UiPlacement BalanceAsk = UiPlacement::Span({0, 0}, {1, 0.5f}, {108, 8, 10, 4});
// A metric card's title above its figure.
constexpr UiPlacement MetricTitle = UiPlacement::Top({10, 0, 6, 8}, 18);
constexpr UiPlacement MetricFigure = UiPlacement::Bottom({10, 6, 6, 0}, 30);

// A mine's card: its picture (or the drawn glyph) at the top left, the name beside it and the lock
// at the right; target and production under them, then the slider and the demand line.
constexpr UiPlacement MinePicture = UiPlacement::Box({0, 1}, {7, -49}, {46, 44});
constexpr UiPlacement MineGlyph = UiPlacement::Box({0, 1}, {18, -39}, {24, 24});
constexpr UiPlacement MineName = UiPlacement::Top({60, 0, 128, 8}, 24);
constexpr UiPlacement MineLock = UiPlacement::Box({1, 1}, {-124, -36}, {116, 28});
// Target and production share one line: the target ends at half the card's width, where the
// production begins.
constexpr UiPlacement MineTarget = UiPlacement::Top({60, 0, 0, 40}, 20, 0, 0.5f);
constexpr UiPlacement MineProduction = UiPlacement::Top({0, 0, 10, 40}, 20, 0.5f);
constexpr UiPlacement MineSlider = UiPlacement::Bottom({12, 58, 12, 0}, 24);
// The handle travels inside the track, its half-width from either end.
constexpr UiPlacement SliderHandleArea = UiPlacement::Fill({10, -4, 10, -4});
// The width of 20 is twice the 10 that SliderHandleArea leaves at either end; change both together
// or the handle leaves the track.
constexpr Engine::Vector2 SliderHandleSize{20, 0};
constexpr UiPlacement MineDemand = UiPlacement::Bottom({12, 16, 12, 0}, 26);

// A commitment card's text.
constexpr UiPlacement CommitmentText = UiPlacement::Fill({12, 10, 12, 10});

// Turns a fraction into a whole percentage, 0.35 into "35%". Nothing is clamped, so an allocation
// above the supply reads as more than 100%: 1.2 gives "120%".
std::string Percent(double fraction) { return Engine::FormatNumber(fraction * 100, "0") + "%"; }

// The commitments tab makes one card for each kind here, in this order. A kind left out gets no
// card even while jobs of it run, so a new kind belongs here as well as in CommitmentName and
// EnergyJobTitle.
constexpr EnergyCutOrder JobKinds[] = {EnergyCutOrder::ArsenalDismantle,   EnergyCutOrder::ArsenalCraft,
                                       EnergyCutOrder::CivilianProduction, EnergyCutOrder::RobotProduction,
                                       EnergyCutOrder::WarshipProduction,  EnergyCutOrder::CivilianRepair,
                                       EnergyCutOrder::RobotRepair,        EnergyCutOrder::WarshipRepair,
                                       EnergyCutOrder::Research,           EnergyCutOrder::DefenceRepair};

// The picture of a mine's card: the building's art, the theme's resource icon, else a drawn
// resource glyph.
void MinePictureOn(RectTransform& card, const std::string& id, const std::string& resource,
                   const Core::GameDatabase* database) {
  std::shared_ptr<const Engine::Sprite> picture = HudReferenceArt::Building(id);
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  // The theme is asked only when the building has no art of its own. Without a database there is
  // no theme, and the card falls through to the drawn glyph.
  if (!picture && theme) picture = theme->Get(resource);
  RectTransform& pictureRect = UiBuilder::Create("Picture", card);
  if (picture) {
    MinePicture.ApplyTo(pictureRect);
    auto* image = pictureRect.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
  } else {
    MineGlyph.ApplyTo(pictureRect);
    auto* symbol = pictureRect.GetGameObject().AddComponent<ResourceSymbol>();
    // The glyph tells just water from the rest; metal, ionex and energy crystal share the other
    // form.
    symbol->SetWater(resource == "Water");
    symbol->SetColor(EnergyScreen::EnergyCyan);
    symbol->SetRaycastTarget(false);
  }
}

// The slider of a mine's share: 0 to 20 whole steps over a dark track, the fill and the handle in
// gold.
Engine::UI::Slider& AllocationSlider(RectTransform& card, const std::string& id) {
  // The track is the parent of both areas and carries the Slider component itself. Its name ends
  // in the building id, which keeps the mines' sliders apart.
  Engine::UI::Image& track = UiBuilder::Panel("EnergySlider:" + id, card, EnergyScreen::SliderTrack);
  MineSlider.ApplyTo(*track.GetRectTransform());
  RectTransform& fillArea = UiBuilder::Create("FillArea", *track.GetRectTransform());
  UiBuilder::Stretch(fillArea, 0);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", fillArea, ColonyHudTables::Gold);
  fill.SetRaycastTarget(false);
  UiBuilder::Stretch(*fill.GetRectTransform(), 0);
  RectTransform& handleArea = UiBuilder::Create("HandleArea", *track.GetRectTransform());
  SliderHandleArea.ApplyTo(handleArea);
  Engine::UI::Image& handle = UiBuilder::Panel("Handle", handleArea, ColonyHudTables::Gold);
  handle.GetRectTransform()->SetSizeDelta(SliderHandleSize);
  // Added once the fill and the handle exist, because the slider is given their rects to drive.
  auto* bar = track.GetGameObject().AddComponent<Engine::UI::Slider>();
  bar->SetFillRect(fill.GetRectTransform());
  bar->SetHandleRect(handle.GetRectTransform());
  bar->SetMinValue(0);
  bar->SetMaxValue(EnergyScreen::SliderSteps);
  // The slider's value counts steps, not a share: at 20 steps each is worth 5%, so step 7 stands
  // for 0.35. Callers multiply by SliderSteps on the way in and divide on the way out.
  bar->SetWholeNumbers(true);
  return *bar;
}

}  // namespace

// One drawing of the sheet: the sheet it opened, its tab, its refresh steps in order and the
// distribution of the refresh that runs them.
struct EnergyScreen::Drawing {
  // Tells whether the sheet this drawing was made for is still the open one; StillOpen asks it
  // together with the handle below.
  SheetTicket ticket;
  Engine::Handle<GameObject> sheet;
  // The tab this drawing was built for. The screen's own commitmentsTab follows the latest render
  // instead.
  bool commitments = false;
  // Run in the order they were pushed, and some depend on it: the commitment cards read a job list
  // that an earlier step fills.
  std::vector<std::function<void()>> updates;
  // Replaced at the start of each refresh, before the first step. Steps read it through a
  // reference to the drawing, so they see the new result and agree with one another.
  Economy::EnergyDistributionResult distribution;
};

EnergyScreen::EnergyScreen(HudContext& context, SheetWidgets& sheet, HudWidgets& widgets, const HudEditGates& gates,
                           ColonyActionRoad& road, std::function<std::string()> connectionStatus)
    : context(context),
      sheet(sheet),
      widgets(widgets),
      gates(gates),
      road(road),
      connectionStatus(std::move(connectionStatus)) {
  // The hook keeps a plain pointer to this screen, so the screen must outlive any use of the hook.
  context.HooksOf<BuildingRouteHooks>().OpenEnergy = [this] { OpenEnergy(); };
}

// Chooses the theme icon and the glyph of a mine's card. Any id other than the three named ones,
// an unknown id included, counts as the energy crystal mine.
std::string_view EnergyScreen::ResourceOf(std::string_view buildingId) {
  if (buildingId == Economy::ResourceEnergyAllocations::MetalMineId) return "Metal";
  if (buildingId == Economy::ResourceEnergyAllocations::IonexExtractorId) return "Ionex";
  if (buildingId == Economy::ResourceEnergyAllocations::WaterFacilityId) return "Water";
  return "EnergyCrystal";
}

// Gives a card's object name, not a text for the player, so it stays the same in both languages. A
// kind without a case falls back to its number, which still keeps the names distinct.
std::string EnergyScreen::CommitmentName(EnergyCutOrder kind) {
  switch (kind) {
    case EnergyCutOrder::ArsenalDismantle:
      return "Commitment_ArsenalDismantle";
    case EnergyCutOrder::ArsenalCraft:
      return "Commitment_ArsenalCraft";
    case EnergyCutOrder::CivilianProduction:
      return "Commitment_CivilianProduction";
    case EnergyCutOrder::RobotProduction:
      return "Commitment_RobotProduction";
    case EnergyCutOrder::WarshipProduction:
      return "Commitment_WarshipProduction";
    case EnergyCutOrder::CivilianRepair:
      return "Commitment_CivilianRepair";
    case EnergyCutOrder::RobotRepair:
      return "Commitment_RobotRepair";
    case EnergyCutOrder::WarshipRepair:
      return "Commitment_WarshipRepair";
    case EnergyCutOrder::Research:
      return "Commitment_Research";
    case EnergyCutOrder::DefenceRepair:
      return "Commitment_DefenceRepair";
    default:
      return "Commitment_" + std::to_string(static_cast<int32_t>(kind));
  }
}

// The player's title of a job kind. WarshipRepair has no case and takes the default, so a new kind
// needs its own case here or its card would read as warship repair.
std::string EnergyScreen::EnergyJobTitle(EnergyCutOrder kind) const {
  switch (kind) {
    case EnergyCutOrder::ArsenalDismantle:
      return context.L("Arsenal · Söküm", "Arsenal · Dismantling");
    case EnergyCutOrder::ArsenalCraft:
      return context.L("Arsenal · Üretim", "Arsenal · Crafting");
    case EnergyCutOrder::CivilianProduction:
      return context.L("Sivil gemi üretimi", "Civilian ship production");
    case EnergyCutOrder::RobotProduction:
      return context.L("Robot üretimi", "Robot production");
    case EnergyCutOrder::WarshipProduction:
      return context.L("Savaş gemisi üretimi", "Warship production");
    case EnergyCutOrder::CivilianRepair:
      return context.L("Sivil gemi onarımı", "Civilian ship repair");
    case EnergyCutOrder::RobotRepair:
      return context.L("Robot onarımı", "Robot repair");
    case EnergyCutOrder::Research:
      return context.L("Araştırma", "Research");
    case EnergyCutOrder::DefenceRepair:
      return context.L("Savunma onarımı", "Defence repair");
    default:
      return context.L("Savaş gemisi onarımı", "Warship repair");
  }
}

// Opening starts from the stored values and drops any edits left from an earlier visit, along with
// the old feedback. Switching tabs goes straight to RenderEnergy instead, which is why a draft
// survives that.
void EnergyScreen::OpenEnergy() {
  ResetEnergyDraft();
  energyFeedback.reset();
  RenderEnergy(false);
}

// Loads the draft from the session's stored shares and locks. Both maps are emptied first, so
// without a session they stay empty and no building keeps an old entry; EnergyPayload uses the
// stored value where an entry is missing.
void EnergyScreen::ResetEnergyDraft() {
  energyDraft.clear();
  energyLockDraft.clear();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::ResourceEnergyAllocations* allocations = session ? session->EnergyAllocations() : nullptr;
  if (!allocations) return;
  for (const Economy::ResourceEnergyAllocationState& state : allocations->All()) {
    energyDraft[state.BuildingId()] = state.Allocation01();
    energyLockDraft[state.BuildingId()] = state.Locked();
  }
}

// Compares the draft with what the session holds now, not with a copy from the time of opening.
// Without allocations it answers false, which leaves both Revert and Apply disabled.
bool EnergyScreen::EnergyDraftChanged() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::ResourceEnergyAllocations* allocations = session ? session->EnergyAllocations() : nullptr;
  return allocations && EnergyCommitments::DraftChanged(energyDraft, energyLockDraft, allocations->All());
}

// Builds the request for the action road: one row for each stored allocation, edited or not. A
// mine stored at 0.5 and drafted at 0.35 is sent as 0.35, while one without a draft entry is sent
// with its stored values. Without a session the list is empty.
Engine::Json::Value EnergyScreen::EnergyPayload() const {
  Engine::Json::Array rows;
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (const Economy::ResourceEnergyAllocations* allocations = session ? session->EnergyAllocations() : nullptr) {
    for (const Economy::ResourceEnergyAllocationState& state : allocations->All()) {
      const auto share = energyDraft.find(state.BuildingId());
      const auto lock = energyLockDraft.find(state.BuildingId());
      Engine::Json::Object row;
      row.Set("BuildingId", state.BuildingId());
      row.Set("Allocation01", share != energyDraft.end() ? share->second : state.Allocation01());
      row.Set("Locked", lock != energyLockDraft.end() ? lock->second : state.Locked());
      rows.push_back(Engine::Json::Value(std::move(row)));
    }
  }
  Engine::Json::Object payload;
  payload.Set("allocations", Engine::Json::Value(std::move(rows)));
  return Engine::Json::Value(std::move(payload));
}

// Asks about the latest drawing, for the actions that are not bound to one. The weak pointer gives
// null once that drawing is gone, which counts as closed.
bool EnergyScreen::SheetOpen() const {
  const std::shared_ptr<const Drawing> live = drawn.lock();
  return live && StillOpen(*live);
}

bool EnergyScreen::StillOpen(const Drawing& drawing) {
  // A sheet that is open but not shown takes no refresh and no action.
  GameObject* sheet = drawing.sheet.Get();
  return drawing.ticket.Open() && sheet && sheet->ActiveInHierarchy();
}

// Brings one drawing up to date, on the first draw and on each later refresh. A drawing whose
// sheet is closed or hidden is left as it is.
void EnergyScreen::RunRefresh(Drawing& drawing) {
  if (!StillOpen(drawing)) return;
  const QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::EnergyGrid* grid = session ? session->EnergyGrid() : nullptr;
  // Taken once before the steps run, so the allocated figures on the cards come from the same
  // result. Without a grid the empty result replaces the last one, and no old figures linger.
  drawing.distribution = grid ? grid->Distribute() : Economy::EnergyDistributionResult::Empty();
  // The cards' efficiencies, too, come from one distribution while the steps run.
  struct Batch {
    // May be null when there is no session or no grid; both ends of the batch test for it.
    Economy::EnergyGrid* grid;
    explicit Batch(Economy::EnergyGrid* grid) : grid(grid) {
      if (grid) grid->BeginQueries();
    }
    // Ending the batch in the destructor pairs each BeginQueries with an EndQueries on any way out
    // of the refresh, an exception from a step included.
    ~Batch() {
      if (grid) grid->EndQueries();
    }
  } batch(grid);
  // Must stay inside the lifetime of batch, since the mine cards ask the grid for efficiencies
  // here.
  for (const std::function<void()>& update : drawing.updates) context.Call("energyRefresh", update);
}

// Builds the sheet from scratch for the given tab and leaves the draft alone. Opening, switching
// tabs, reverting and applying all end here, so what must survive a redraw lives in the screen and
// not in the Drawing.
void EnergyScreen::RenderEnergy(bool commitments) {
  // Recorded so that Revert and Apply can return the player to the tab they were on.
  commitmentsTab = commitments;
  SheetScope* scope = context.Sheets().OpenSheet(context.L("Enerji Yönetimi", "Energy Management"));
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  RectTransform* panel = scope ? scope->Panel() : nullptr;
  // Without rows or a panel there is nowhere to draw, so the method ends before it touches drawn.
  if (!rows || !panel) return;
  // The scope holds the lasting reference. The callbacks and the drawn member take weak ones,
  // because a strong copy in a callback would keep a drawing alive after its sheet had let it go.
  const std::shared_ptr<Drawing> drawing = scope->Keep<Drawing>();
  drawing->ticket = scope->Ticket();
  drawing->sheet = scope->Sheet();
  drawing->commitments = commitments;
  drawn = drawing;
  const std::weak_ptr<Drawing> weak = drawing;

  // The order of these calls sets both the order of the rows on the sheet and the order of the
  // refresh steps.
  Balance(*drawing, *rows);
  ResearchLine(*drawing);
  Tabs(*drawing, *rows, weak);
  if (!commitments) {
    Allocations(*drawing, weak);
  } else {
    DrawEnergyCommitments(*drawing);
  }
  Actions(*drawing, *panel, weak);

  // The locked pointer holds the drawing for the whole refresh, so a step cannot lose it halfway
  // through.
  scope->SetRefresh([this, weak] {
    if (const std::shared_ptr<Drawing> live = weak.lock()) RunRefresh(*live);
  });
  // The labels are created empty or with a zero, so this first run is what gives them their
  // content.
  RunRefresh(*drawing);
}

// The balance: the usage ring with its figure, the status line and what it asks of the player; below
// it supply, allocation and what is free.
void EnergyScreen::Balance(Drawing& drawing, RectTransform& rows) {
  // The balance: the usage ring with its figure, the status line and what it asks of the player.
  Engine::UI::Image& overview = HudWidgets::SheetCard("EnergyOverview", rows, 112);
  RectTransform& over = *overview.GetRectTransform();
  RectTransform& ringRect = UiBuilder::Create("EnergyUsageRing", over);
  UsageRing.ApplyTo(ringRect);
  auto* ring = ringRect.GetGameObject().AddComponent<EnergyUsageRing>();
  ring->SetRaycastTarget(false);
  Engine::UI::Text& usage = Placed(HudWidgets::Label(over, "Usage", "0%", 24), TextAnchor::MiddleCenter, UsageFigure);
  Placed(HudWidgets::Label(over, "UsageLabel", context.L("KULLANIM", "USAGE"), 9, ColonyHudTables::Muted),
         TextAnchor::MiddleCenter, UsageLabel);
  Engine::UI::Text& status = Placed(HudWidgets::Label(over, "Status", "", 18), TextAnchor::LowerLeft, BalanceStatus);
  Engine::UI::Text& description =
      Placed(HudWidgets::Label(over, "Description", "", 12, ColonyHudTables::Muted), TextAnchor::UpperLeft, BalanceAsk);

  RectTransform& metricsRow = UiBuilder::Create("EnergyMetrics", rows);
  UiBuilder::FixedHeight(metricsRow.GetGameObject(), 64);
  UiBuilder::HorizontalGroup(metricsRow.GetGameObject(), 6, {0, 0, 0, 0});
  // Filled in the order of the titles below. The refresh step pairs it by index with its figures,
  // so supply, allocated and free must keep the same places in both lists.
  std::vector<Engine::Handle<Engine::UI::Text>> values;
  const std::pair<std::string, std::string> titles[] = {
      {"Toplam arz", "Supply"}, {"Tahsis edilen", "Allocated"}, {"Serbest", "Free"}};
  for (const auto& [tr, en] : titles) {
    Engine::UI::Image& card = HudWidgets::SheetCard("EnergyMetric:" + en, metricsRow, 64);
    if (auto* element = card.GetGameObject().GetComponent<Engine::UI::LayoutElement>()) {
      // Equal flexible widths with no minimum let the three cards split the row evenly, whatever
      // the length of their texts.
      element->SetFlexibleWidth(1);
      element->SetMinWidth(0);
    }
    RectTransform& rect = *card.GetRectTransform();
    Placed(HudWidgets::Label(rect, "Title", context.L(tr, en), 10, ColonyHudTables::Muted), TextAnchor::MiddleLeft,
           MetricTitle);
    values.emplace_back(&Placed(HudWidgets::Label(rect, "Value", "0", 21), TextAnchor::MiddleLeft, MetricFigure));
  }
  // The step keeps handles rather than references and tests each one, since it runs long after
  // this method has returned and a widget may be gone by then.
  drawing.updates.push_back([this, ring = Engine::Handle<EnergyUsageRing>(ring), usage = Engine::Handle(&usage),
                             status = Engine::Handle(&status), description = Engine::Handle(&description), values] {
    const QuarnHalvane::Session::GameSession* live = context.Session();
    const Economy::EnergyGrid* grid = live ? live->EnergyGrid() : nullptr;
    // Without a grid the card keeps what it last showed.
    if (!grid) return;
    const double supply = grid->TotalSupply();
    const double allocated = grid->Allocated();
    // Guards the division: with no supply the ring stands at 0 even if something is allocated.
    // With 30 allocated of 120 the fraction is 0.25 and the figure reads "25%".
    const double fraction = supply > 0 ? allocated / supply : 0;
    // The shortage comes from the grid's own answer and not from the fraction above, so colour,
    // status and advice agree with the grid.
    const bool deficit = grid->HasDeficit();
    const Engine::Color tint = deficit ? EnergyWarning : EnergyCyan;
    if (EnergyUsageRing* drawn = ring.Get()) drawn->SetUsage(static_cast<float>(fraction), tint);
    if (Engine::UI::Text* text = usage.Get()) text->SetText(Percent(fraction));
    if (Engine::UI::Text* text = status.Get()) {
      text->SetText(deficit ? context.L("Enerji açığı", "Energy shortage")
                            : context.L("Şebeke dengeli", "Grid balanced"));
      text->SetColor(tint);
    }
    if (Engine::UI::Text* text = description.Get())
      text->SetText(deficit ? context.L("Üretim sınırlı. Tahsisi düzenle.", "Output limited. Adjust allocation.")
                            : context.L("Kapasiteyi izle, üretimi yönlendir.", "Monitor capacity and guide output."));
    const double figures[] = {supply, allocated, grid->Free()};
    for (size_t i = 0; i < values.size(); ++i)
      if (Engine::UI::Text* text = values[i].Get()) text->SetText(HudContext::Compact(figures[i]));
  });
}

// What research adds to the grid, shown only once some of it counts.
void EnergyScreen::ResearchLine(Drawing& drawing) {
  // The step is added only if the paragraph was made; it decides on each refresh whether the line
  // shows.
  if (Engine::UI::Text* research = sheet.Paragraph("")) {
    research->SetFontSize(11);
    drawing.updates.push_back([this, line = Engine::Handle(research)] {
      Engine::UI::Text* text = line.Get();
      const QuarnHalvane::Session::GameSession* live = context.Session();
      const Economy::EnergyGrid* grid = live ? live->EnergyGrid() : nullptr;
      if (!text || !grid) return;
      const double heat = grid->WasteHeatSaving();
      const double recovery = grid->LoadBalanceRecovery();
      const double capacity = grid->StabilizationCapacity();
      // One positive value is enough to show the whole line, so the others may then read as 0.
      const bool shown = heat > 0 || recovery > 0 || capacity > 0;
      // Hides the object itself instead of emptying its text, and shows it again on the first
      // refresh where a value counts.
      text->GetGameObject().SetActive(shown);
      if (!shown) return;
      // The three fractions are scaled to percent with at most one decimal: a heat saving of 0.125
      // reads as 12.5 after the minus sign, and a recovery of 0.03 as 3 points. The stabilization
      // output is an energy amount and is written in the compact form instead.
      text->SetText(
          context.L("Isı geri kazanımı: ", "Heat recovery: ") + "\u2212" + Engine::FormatNumber(heat * 100, "0.#") +
          "%" + context.L(" · Kesinti telafisi: ", " · Cut recovery: ") + Engine::FormatNumber(recovery * 100, "0.#") +
          " " + context.L("puan", "pp") + "\n" + context.L("Stabilizasyon desteği: +", "Stabilization support: +") +
          HudContext::Compact(grid->StabilizationOutput()) + context.L(" · Sınır ", " · Limit ") +
          Engine::FormatNumber(capacity * 100, "0.#") + "%");
    });
  }
}

// The two tabs, the open one's caption in gold.
void EnergyScreen::Tabs(Drawing& drawing, RectTransform& rows, const std::weak_ptr<Drawing>& weak) {
  RectTransform& tabs = UiBuilder::Create("EnergyTabs", rows);
  UiBuilder::FixedHeight(tabs.GetGameObject(), 44);
  UiBuilder::HorizontalGroup(tabs.GetGameObject(), 6, {0, 0, 0, 0});
  // False is the resource tab and true the commitments tab, the same meaning as RenderEnergy's
  // argument, so the resource tab stands first.
  for (bool tab : {false, true}) {
    Engine::UI::Button& button = widgets.MakeButton(
        tabs, tab ? "EnergyCommitmentsTab" : "EnergyResourceTab",
        tab ? context.L("Taahhütler", "Commitments") : context.L("Kaynak tahsisi", "Resource allocation"),
        [this, weak, tab] {
          // Taking the shared pointer keeps the old drawing alive until RenderEnergy returns,
          // although that call builds its replacement. A press from a sheet no longer open is
          // dropped.
          const std::shared_ptr<Drawing> live = weak.lock();
          if (live && StillOpen(*live)) RenderEnergy(tab);
        });
    if (auto* element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>()) {
      // Both tabs get an equal part of the row, though their captions differ in length.
      element->SetFlexibleWidth(1);
      element->SetMinWidth(0);
    }
    if (tab == drawing.commitments)
      if (Engine::UI::Text* caption = CaptionOf(&button)) caption->SetColor(ColonyHudTables::Gold);
  }
}

// The four mines' sliders and locks, and what automation may do.
void EnergyScreen::Allocations(Drawing& drawing, const std::weak_ptr<Drawing>& weak) {
  // Without a session no mine cards are drawn, but the help and the automation line still appear.
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (const Economy::ResourceEnergyAllocations* allocations = session ? session->EnergyAllocations() : nullptr)
    for (const Economy::ResourceEnergyAllocationState& state : allocations->All())
      DrawEnergySlider(state, drawing, weak);
  sheet.Help(
      context.L("Otomasyon kilidi VIP11'in bu binadan enerji almasını engeller. Elle ayarı veya fiziksel "
                "enerji açığını engellemez.",
                "The automation lock prevents VIP11 from reducing this building's allocation. Manual "
                "control and physical shortages still apply."));
  const Economy::EnergyAutomation* automation = session ? session->EnergyAutomation() : nullptr;
  // A missing automation object is treated like one that is not available yet.
  sheet.Paragraph(automation && automation->IsAvailable()
                      ? context.L("VIP11 · Enerji otomasyonu kullanılabilir.", "VIP11 · Energy automation available.")
                      : context.L("Enerji otomasyonu VIP11'de açılır.", "Energy automation unlocks at VIP11."));
}

// The feedback line, and the actions pinned below the scrolling rows.
void EnergyScreen::Actions(Drawing& drawing, RectTransform& panel, const std::weak_ptr<Drawing>& weak) {
  Engine::UI::Text* feedback = sheet.Paragraph("");
  if (feedback) feedback->SetColor(ColonyHudTables::Muted);

  // Placed on the panel and not among the rows, which keeps the two buttons in view while the rows
  // scroll.
  Engine::UI::Image& bar = UiBuilder::Panel("EnergyActions", panel, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(bar.GetGameObject(), 62);
  UiBuilder::HorizontalGroup(bar.GetGameObject(), 8, {7, 7, 7, 7});
  // Wraps a method of the screen so that it runs only while the drawing the button belongs to is
  // still open and shown. Both buttons share this one check.
  const auto action = [this, weak](void (EnergyScreen::*run)()) {
    return [this, weak, run] {
      const std::shared_ptr<Drawing> live = weak.lock();
      if (live && StillOpen(*live)) (this->*run)();
    };
  };
  Engine::UI::Button& revert = widgets.MakeButton(
      *bar.GetRectTransform(), "EnergyRevert", context.L("Geri al", "Revert"), action(&EnergyScreen::RevertAllocation));
  Engine::UI::Button& apply =
      widgets.MakeButton(*bar.GetRectTransform(), "EnergyApply", context.L("Tahsisi uygula", "Apply allocation"),
                         action(&EnergyScreen::ApplyAllocation));
  if (Engine::UI::Text* caption = CaptionOf(&apply)) caption->SetColor(ColonyHudTables::Gold);
  for (Engine::UI::Button* button : {&revert, &apply})
    if (auto* element = button->GetGameObject().AddComponent<Engine::UI::LayoutElement>()) {
      element->SetFlexibleWidth(1);
      element->SetMinWidth(0);
    }
  drawing.updates.push_back(
      [this, revert = Engine::Handle(&revert), apply = Engine::Handle(&apply), feedback = Engine::Handle(feedback)] {
        // Apply needs the right to edit and a draft that differs from the stored values. Revert
        // needs just the difference, because it changes nothing in the session and so stays usable
        // while editing is barred.
        const bool editable = gates.CanEdit();
        const bool changed = EnergyDraftChanged();
        if (Engine::UI::Button* button = apply.Get()) button->SetInteractable(editable && changed);
        if (Engine::UI::Button* button = revert.Get()) button->SetInteractable(changed);
        if (Engine::UI::Text* text = feedback.Get()) {
          if (editable) {
            // A message set by an action takes the place of the standing hint about the draft.
            text->SetText(energyFeedback ? *energyFeedback
                                         : context.L("Kaydırıcılar taslaktır. Kaydetmek için Tahsisi uygula.",
                                                     "Sliders edit a draft. Apply allocation to save."));
          } else {
            // While editing is barred, the line shows the connection's status instead. The
            // callback is optional, and without it the line is empty.
            text->SetText(connectionStatus ? connectionStatus() : std::string());
          }
        }
      });
}

// Draws one mine's card with its lock and slider and adds the step that keeps it current. Both
// controls write to the draft alone; the session's values change in ApplyAllocation.
void EnergyScreen::DrawEnergySlider(const Economy::ResourceEnergyAllocationState& state, Drawing& drawing,
                                    const std::weak_ptr<Drawing>& weak) {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  const std::string id = state.BuildingId();
  const std::string resource(ResourceOf(id));
  const QuarnHalvane::Session::GameSession* session = context.Session();

  Engine::UI::Image& card = HudWidgets::SheetCard("EnergyBuilding:" + id, *rows, 162);
  RectTransform& rect = *card.GetRectTransform();
  MinePictureOn(rect, id, resource, session ? session->Database() : nullptr);

  Placed(HudWidgets::Label(rect, "Name", context.BuildingName(id), 14), TextAnchor::MiddleLeft, MineName);
  Engine::Handle<Engine::UI::Button> lock;
  Engine::Handle<Engine::UI::Slider> slider;
  HudContext* shared = &context;
  // Looks up the sheet's refresh at the time of the press, not when the card is drawn, because
  // RenderEnergy sets it after the cards are built. An empty one is skipped.
  const auto refreshSheet = [shared] {
    if (const std::function<void()>& refresh = shared->Sheets().RefreshDetails()) refresh();
  };
  // The caption starts empty, since the refresh step writes it from the draft.
  Engine::UI::Button& lockButton = widgets.MakeButton(rect, "EnergyLock:" + id, "", [this, id, refreshSheet, weak] {
    // Tests the right to edit again at the press, as the button's state dates from the last
    // refresh and the answer may have changed since.
    if (weak.expired() || !gates.CanEdit()) return;
    // The index operator adds a missing entry as false, so the first press on such a building
    // turns its lock on.
    energyLockDraft[id] = !energyLockDraft[id];
    refreshSheet();
  });
  MineLock.ApplyTo(*lockButton.GetRectTransform());
  if (Engine::UI::Text* caption = CaptionOf(&lockButton)) caption->SetFontSize(10);
  lock = &lockButton;

  Engine::UI::Text& target =
      Placed(HudWidgets::Label(rect, "Target", "", 12, ColonyHudTables::Gold), TextAnchor::MiddleLeft, MineTarget);
  Engine::UI::Text& production =
      Placed(HudWidgets::Label(rect, "Production", "", 12, EnergyCyan), TextAnchor::MiddleRight, MineProduction);

  Engine::UI::Slider& bar = AllocationSlider(rect, id);
  const auto share = energyDraft.find(id);
  // Converts the share to steps, 0.35 * 20 = 7. It is set without notice and before the handler is
  // subscribed, so drawing the card does not count as an edit and leaves the draft's exact share
  // as it is.
  bar.SetValueWithoutNotify(
      static_cast<float>((share != energyDraft.end() ? share->second : state.Allocation01()) * SliderSteps));
  bar.OnValueChanged().Subscribe([this, id, refreshSheet, weak](float value) {
    if (weak.expired() || !gates.CanEdit()) return;
    // Turns the step back into a share as a double, so step 7 gives 7 / 20 = 0.35.
    energyDraft[id] = static_cast<double>(value) / SliderSteps;
    // A message about the last action no longer fits once the draft moves on.
    energyFeedback.reset();
    // Updates the target text and the state of Apply and Revert at once, without building the
    // sheet anew.
    refreshSheet();
  });
  slider = &bar;

  Engine::UI::Text& demandText =
      Placed(HudWidgets::Label(rect, "Demand", "", 11, ColonyHudTables::Muted), TextAnchor::MiddleLeft, MineDemand);

  // The reference to the drawing stays valid because the step is stored in that same drawing. A
  // shared pointer here would make the drawing own itself and never be freed.
  drawing.updates.push_back([this, id, &drawing, lock, slider, target = Engine::Handle(&target),
                             production = Engine::Handle(&production), demandText = Engine::Handle(&demandText)] {
    const QuarnHalvane::Session::GameSession* live = context.Session();
    const Economy::BuildingManager* manager = live ? live->Buildings() : nullptr;
    Economy::EnergyGrid* grid = live ? live->EnergyGrid() : nullptr;
    // Sums over the buildings with this id, as there may be more than one.
    double demand = 0;
    double allocated = 0;
    double delivered = 0;
    bool built = false;
    if (manager && grid) {
      for (const Economy::BuildingInstance* building : manager->GetAll()) {
        // A building at level 0 is not built yet. It adds nothing, and if no other matches, the
        // card says so.
        if (!building || building->Definition().id != id || building->Level() <= 0) continue;
        built = true;
        const double draw = grid->EffectiveDraw(building);
        demand += draw;
        // Read from the refresh's one distribution, so it matches the figures taken by the other
        // steps.
        allocated += drawing.distribution.For(building->EnergyConsumerId());
        // Weights each building's efficiency by its draw. Two buildings drawing 100 each at
        // efficiencies 1 and 0.5 receive 150 of 200, which shows as 75% production.
        delivered += draw * grid->EfficiencyFor(*building);
      }
    }
    const auto share = energyDraft.find(id);
    const double draft = share != energyDraft.end() ? share->second : 1.0;
    if (Engine::UI::Text* text = target.Get()) text->SetText(context.L("Hedef ", "Target ") + Percent(draft));
    // With nothing drawn the production reads 0% and the division is skipped.
    if (Engine::UI::Text* text = production.Get())
      text->SetText(context.L("Üretim ", "Production ") + Percent(demand > 0 ? delivered / demand : 0));
    if (Engine::UI::Text* text = demandText.Get())
      text->SetText(built ? context.L("İhtiyaç ", "Demand ") + HudContext::Compact(demand) +
                                context.L("    Tahsis ", "    Allocated ") + HudContext::Compact(allocated)
                          : context.L("Bina henüz kurulmadı.", "Building not constructed."));
    // A mine that is not built cannot be adjusted, whatever the gates say; this holds for its
    // slider and its lock alike.
    const bool editable = gates.CanEdit() && built;
    if (Engine::UI::Slider* bar = slider.Get()) bar->SetInteractable(editable);
    if (Engine::UI::Button* button = lock.Get()) {
      button->SetInteractable(editable);
      // A missing entry is shown as unlocked, and looking it up with find does not add it to the
      // draft.
      const auto locked = energyLockDraft.find(id);
      if (Engine::UI::Text* caption = CaptionOf(button))
        caption->SetText(locked != energyLockDraft.end() && locked->second
                             ? context.L("Oto. kilidi açık", "Auto-lock on")
                             : context.L("Oto. kilidi kapalı", "Auto-lock off"));
    }
  });
}

// Draws the read-only tab: the summary, one card for each job kind and a line for when there are
// no jobs. Nothing here touches the draft.
void EnergyScreen::DrawEnergyCommitments(Drawing& drawing) {
  sheet.Paragraph(context.L("Sabit tüketim ve aktif işler", "Fixed demand and active jobs"));
  if (Engine::UI::Text* summary = sheet.Paragraph("")) {
    drawing.updates.push_back([this, line = Engine::Handle(summary)] {
      const QuarnHalvane::Session::GameSession* live = context.Session();
      const Economy::EnergyGrid* grid = live ? live->EnergyGrid() : nullptr;
      // Without a grid the summary keeps its last text.
      if (Engine::UI::Text* text = line.Get(); text && grid)
        text->SetText(EnergyCommitments::CommitmentSummary(context, *grid));
    });
  }
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  // The jobs of one refresh, read once and shared by every card.
  auto jobs = std::make_shared<std::vector<Economy::EnergyConsumer>>();
  // Pushed before the card steps, which depend on it. The vector is refilled in place, so the
  // steps that share the pointer see the new jobs, and without a grid it becomes empty.
  drawing.updates.push_back([this, jobs] {
    const QuarnHalvane::Session::GameSession* live = context.Session();
    const Economy::EnergyGrid* grid = live ? live->EnergyGrid() : nullptr;
    *jobs = grid ? grid->ActiveJobs() : std::vector<Economy::EnergyConsumer>();
  });
  // A card is made for each kind whether or not it has jobs, and the steps show or hide it. Jobs
  // can thus begin and end between refreshes without the sheet being built again.
  for (EnergyCutOrder kind : JobKinds) {
    Engine::UI::Image& card = HudWidgets::SheetCard(CommitmentName(kind), *rows, 90);
    Engine::UI::Text& text = HudWidgets::Label(*card.GetRectTransform(), "Text", "", 14);
    CommitmentText.ApplyTo(*text.GetRectTransform());
    drawing.updates.push_back(
        [this, kind, jobs, &drawing, cardHandle = Engine::Handle(&card), textHandle = Engine::Handle(&text)] {
          Engine::UI::Image* shown = cardHandle.Get();
          if (!shown) return;
          int32_t count = 0;
          double allocated = 0;
          for (const Economy::EnergyConsumer& job : *jobs) {
            // The cut order doubles as the job's kind, which is what sorts jobs onto their cards.
            if (job.Cut() != kind) continue;
            ++count;
            // Adds up what each single job received. Two jobs given 40 and 25 show a count of 2
            // and 65 allocated.
            allocated += drawing.distribution.For(job.Id());
          }
          shown->GetGameObject().SetActive(count > 0);
          if (count == 0) return;
          // Comes from the same job list as the count. The card reads as waiting only when demand
          // exceeds the allocation by more than SuppliedTolerance, so a tiny difference from
          // adding doubles does not count as a shortage.
          const double demand = EnergyCommitments::JobDemand(*jobs, kind);
          if (Engine::UI::Text* line = textHandle.Get())
            line->SetText(EnergyJobTitle(kind) + " · " + std::to_string(count) + "\n" +
                          context.L("İhtiyaç / tahsis: ", "Demand / allocated: ") + HudContext::Compact(demand) +
                          " / " + HudContext::Compact(allocated) + "\n" +
                          (demand > allocated + SuppliedTolerance
                               ? context.L("Enerji bekliyor · İlerleme korunur", "Waiting for energy · Progress saved")
                               : context.L("Enerji sağlanıyor", "Energy supplied")));
        });
  }
  if (Engine::UI::Text* none = sheet.Paragraph(context.L("Aktif iş taahhüdü yok.", "No active job commitments."))) {
    drawing.updates.push_back([jobs, line = Engine::Handle(none)] {
      // Reads the shared list too, so it must come after the step that fills it.
      if (Engine::UI::Text* text = line.Get()) text->GetGameObject().SetActive(jobs->empty());
    });
  }
  sheet.Help(context.L("İş taahhütleri elle kısılamaz. Enerji yeniden sağlandığında işler kaldığı yerden devam eder.",
                       "Job commitments cannot be throttled manually. Jobs resume when power returns."));
}

// Replaces the draft with the stored values and draws the current tab again, which also moves the
// sliders back: the refresh steps do not set slider positions.
void EnergyScreen::RevertAllocation() {
  if (!SheetOpen()) return;
  ResetEnergyDraft();
  energyFeedback.reset();
  RenderEnergy(commitmentsTab);
}

// Saves the draft by one of two ways: the action road if it takes the action, otherwise straight
// into the session. A draft equal to the stored values ends here without a tick or a save.
void EnergyScreen::ApplyAllocation() {
  if (!SheetOpen() || !gates.CanEdit() || !EnergyDraftChanged()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return;
  // Everything up to now is settled under the old shares.
  session->SimulationTick();
  // Asked again because the tick may have changed the answers given above.
  if (!SheetOpen() || !gates.CanEdit()) return;
  // Copied so that the road's callback returns to the tab that was open at the press, even if
  // another has been opened since.
  const bool tab = commitmentsTab;
  // When the road takes the action, nothing is written here and the callback does the redraw. The
  // payload is built after the tick, from the draft and the allocations as they then stand.
  if (road.ColonyAction("energy", EnergyPayload(), [this, tab] { RenderEnergy(tab); })) return;
  Economy::ResourceEnergyAllocations* allocations = session->EnergyAllocations();
  if (!allocations) return;
  for (const Economy::ResourceEnergyAllocationState& state : allocations->All()) {
    // The loop sees constant states, so the one to change is fetched by its id; a null is skipped.
    Economy::ResourceEnergyAllocationState* editable = allocations->Get(state.BuildingId());
    if (!editable) continue;
    // A building without a draft entry keeps its stored share, and the same goes for its lock
    // below.
    if (const auto share = energyDraft.find(state.BuildingId()); share != energyDraft.end())
      editable->SetAllocation01(share->second);
    if (const auto lock = energyLockDraft.find(state.BuildingId()); lock != energyLockDraft.end())
      editable->SetLocked(lock->second);
  }
  // Saved once, after the last building is written, so the save holds the whole new allocation.
  session->SaveNow();
  // Set before the redraw, whose first refresh puts it on the feedback line.
  energyFeedback = context.L("Tahsis kaydedildi.", "Allocation saved.");
  RenderEnergy(tab);
}

}  // namespace QuarnHalvane::UI
