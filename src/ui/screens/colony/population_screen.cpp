/*
 * Draws the population sheet and lets the player divide the population among roles. Opening it
 * builds the rows once and binds their texts, bars and button states to functions that read the
 * session's services each time, so a refresh updates the numbers without rebuilding. The plus,
 * minus and revert buttons change only the draft, save and run that refresh. Applying hands the
 * draft to the colony action road; if the road does not take it, the allocation is confirmed
 * locally and the sheet is drawn again. Each editing handler asks the edit gate first, even though
 * the buttons are bound to states of their own.
 */
#include "ui/screens/colony/population_screen.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "core/game_clock.h"
#include "core/save/population_save_data.h"
#include "economy/population/population_service.h"
#include "engine/core/game_object.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::PopulationApplyResult;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// The overview: the population's picture at the upper left, its count and growth beside it and
// the capacity's bar along the bottom.
constexpr UiPlacement PopulationArt = UiPlacement::Box({0, 1}, {8, -64}, {56, 56});
// The picture ends at 8 + 56 = 64 from the left, so the texts begin at 73 to stay clear of it.
constexpr UiPlacement PopulationCount = UiPlacement::Top({73, 0, 45, 8}, 30);
constexpr UiPlacement PopulationGrowth = UiPlacement::Top({73, 0, 5, 39}, 25);
constexpr UiPlacement CapacityBar = UiPlacement::Bottom({10, 12, 10, 0}, 11);
// A role's card: its name and bonus on the top line, the shares below, the share's bar between
// the minus and plus buttons along the bottom.
constexpr UiPlacement RoleTitle = UiPlacement::Top({10, 0, 0, 5}, 23, 0, 0.65f);
// Starts at half the width although the title reaches to 0.65. The title is aligned left and the
// bonus right, so the shared strip serves whichever text is longer.
constexpr UiPlacement RoleBonus = UiPlacement::Top({0, 0, 9, 6}, 23, 0.5f);
constexpr UiPlacement RoleShares = UiPlacement::Top({10, 0, 8, 29}, 21);
constexpr UiPlacement MinusButton = UiPlacement::Box({0, 0}, {7, 3}, {40, 41});
// Mirrors the minus button: starting 47 before the right edge and 40 wide, it leaves the same
// margin of 7.
constexpr UiPlacement PlusButton = UiPlacement::Box({1, 0}, {-47, 3}, {40, 41});
// The side insets come from the buttons: margin 7, width 40 and a gap of 7 make 54. Widening a
// button means changing these too.
constexpr UiPlacement ShareBar = UiPlacement::Bottom({54, 20, 54, 0}, 10);

}  // namespace

PopulationScreen::PopulationScreen(HudContext& context, SheetWidgets& sheet, HudWidgets& widgets,
                                   const HudEditGates& gates, ColonyActionRoad& road)
    : context(context), sheet(sheet), widgets(widgets), gates(gates), road(road) {}

// Any number outside 0 to 2 reads as Military, so a further role shown on a card needs its own
// case here first.
std::string PopulationScreen::RoleName(int32_t role) const {
  switch (role) {
    case 0:
      return context.L("İşçiler", "Workers");
    case 1:
      return context.L("Mühendisler", "Engineers");
    case 2:
      return context.L("Bilim insanları", "Scientists");
    default:
      return context.L("Askerler", "Military");
  }
}

// Uses the same role numbers as RoleName; the two switches have to change together or a card would
// pair one role with another's bonus.
std::string PopulationScreen::BonusLabel(int32_t role) const {
  switch (role) {
    case 0:
      return context.L("Üretim", "Output");
    case 1:
      return context.L("İnşaat", "Construction");
    case 2:
      return context.L("Araştırma", "Research");
    default:
      return context.L("Üs DEF", "Base DEF");
  }
}

// The confirm button's caption doubles as its status: it names what prevents confirming, and
// results without a case of their own, success among them, read "Apply".
std::string PopulationScreen::ApplyCaption(PopulationApplyResult result, int64_t readyAt, int64_t now) const {
  switch (result) {
    case PopulationApplyResult::InvalidShares:
      return context.L("%100 gerekli", "Need 100%");
    case PopulationApplyResult::CoolingDown:
      // Ready at 1,000 with the clock at 940 shows 60 seconds. Once the clock has passed the time,
      // the difference is negative and is held at 0.
      return UiFormat::Duration(std::max<int64_t>(0, readyAt - now));
    case PopulationApplyResult::Unchanged:
      return context.L("Uygulandı", "Applied");
    default:
      return context.L("Uygula", "Apply");
  }
}

// Also serves as the redraw after applying and as the way back from the info sheet, so it depends
// on nothing left over from an earlier drawing.
void PopulationScreen::OpenPopulation() {
  SheetScope* scope = context.Sheets().OpenSheet(context.L("Nüfus", "Population"));
  // The rows below need the sheet and both services; without one of them nothing further is drawn.
  if (!scope || !scope->Rows() || !scope->Sheet() || !Population() || !Allocation()) return;
  sheet.HeaderInfo([this] { OpenPopulationInfo(); });
  Overview(*scope);
  // While locked, the sheet ends after the overview and this hint, so there are no role cards or
  // footer buttons through which a draft could be changed.
  if (!Allocation()->IsUnlocked()) {
    sheet.Paragraph(context.L("Dağılım Komuta Merkezi 10'da açılır.", "Allocation unlocks at Command Centre 10."));
    return;
  }
  for (int32_t role : ShownRoles) RoleCard(*scope, role);
  AllocationSum(*scope);
  Actions(*scope);
}

// Null without a session. The bindings call this at each update instead of keeping the pointer, so
// they follow the session as it is then.
const Economy::PopulationService* PopulationScreen::Population() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->PopulationService() : nullptr;
}

// A read-only view for drawing. The handlers that edit take the mutable allocation from the
// session, which they also need for saving.
const Economy::PopulationAllocation* PopulationScreen::Allocation() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->PopulationAllocation() : nullptr;
}

void PopulationScreen::Overview(SheetScope& scope) {
  Engine::UI::Image& overviewCard = HudWidgets::SheetCard("PopulationOverview", *scope.Rows(), 100);
  RectTransform& overview = *overviewCard.GetRectTransform();
  // The picture is optional: without it the card keeps its layout and the place at the left stays
  // empty.
  if (std::shared_ptr<const Engine::Sprite> picture = HudReferenceArt::Population()) {
    RectTransform& art = UiBuilder::Create("PopulationArt", overview);
    PopulationArt.ApplyTo(art);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    // Keeps the picture from catching pointer input meant for what lies beneath it.
    image->SetRaycastTarget(false);
  }
  Engine::UI::Text& count =
      Placed(HudWidgets::Label(overview, "Count", "", 21), TextAnchor::MiddleLeft, PopulationCount);
  Engine::UI::Text& growth = Placed(HudWidgets::Label(overview, "Growth", "", 11, ColonyHudTables::Muted),
                                    TextAnchor::MiddleLeft, PopulationGrowth);
  Engine::UI::Image& capacity = HudWidgets::ProgressTrack(overview, "PopulationCapacity", CapacityColour);
  // ProgressTrack returns the moving fill, so the placement goes to its parent, the track. Applied
  // to the fill, it would clash with the fraction set there.
  CapacityBar.ApplyTo(*capacity.GetGameObject().Parent()->GetComponent<RectTransform>());

  scope.BindText(count, [this] {
    const Economy::PopulationService* population = Population();
    if (!population) return std::string();
    return Engine::FormatNumber(population->CurrentPopulation(), "N0") + " / " +
           Engine::FormatNumber(population->Capacity(), "N0");
  });
  scope.BindText(growth, [this] {
    const Economy::PopulationService* population = Population();
    if (!population) return std::string();
    // The order sets the priority: a population that is both short of water and at capacity
    // reports the water, and the growth rate appears only when neither holds.
    if (population->IsWaterStarved()) return context.L("Su bekliyor", "Waiting for water");
    if (population->IsAtCapacity()) return context.L("Kapasite dolu", "At capacity");
    return "+" + Engine::FormatNumber(population->GrowthPerHour(), "N1") + context.L(" / saat", " / hour");
  });
  scope.BindFill(capacity, [this] {
    const Economy::PopulationService* population = Population();
    const int32_t most = population ? population->Capacity() : 0;
    // A missing service gives a capacity of 0 as well, so this one test prevents both a division
    // by zero and a null access.
    return most < 1 ? 0.0 : population->CurrentPopulation() / most;
  });
}

void PopulationScreen::RoleCard(SheetScope& scope, int32_t role) {
  Engine::UI::Image& card = HudWidgets::SheetCard("PopulationRole_" + std::to_string(role), *scope.Rows(), 98);
  RectTransform& rect = *card.GetRectTransform();
  Placed(HudWidgets::Label(rect, "Role", RoleName(role), 16), TextAnchor::MiddleLeft, RoleTitle);
  Engine::UI::Text& bonus =
      Placed(HudWidgets::Label(rect, "Bonus", "", 11, ColonyHudTables::Cyan), TextAnchor::MiddleRight, RoleBonus);
  Engine::UI::Text& shares =
      Placed(HudWidgets::Label(rect, "Shares", "", 12, ColonyHudTables::Muted), TextAnchor::MiddleLeft, RoleShares);
  // The guard ties the handler to this sheet, so a late click from a sheet that has since been
  // closed or replaced does not change the draft.
  Engine::UI::Button& minus =
      widgets.MakeButton(rect, "Minus", "−", scope.Guard([this, role] { ChangePopulation(role, -Step); }));
  MinusButton.ApplyTo(*minus.GetRectTransform());
  Engine::UI::Button& plus =
      widgets.MakeButton(rect, "Plus", "+", scope.Guard([this, role] { ChangePopulation(role, Step); }));
  PlusButton.ApplyTo(*plus.GetRectTransform());
  Engine::UI::Image& bar = HudWidgets::ProgressTrack(rect, "ShareBar", ColonyHudTables::Cyan);
  ShareBar.ApplyTo(*bar.GetGameObject().Parent()->GetComponent<RectTransform>());

  // Both readers are copied into the bindings below, which outlive this call; capturing them by
  // reference there would leave the bindings dangling.
  const auto draft = [this, role] {
    const Economy::PopulationAllocation* allocation = Allocation();
    return allocation ? allocation->Draft().Get(role) : 0;
  };
  const auto active = [this, role] {
    const Economy::PopulationAllocation* allocation = Allocation();
    return allocation ? allocation->Active().Get(role) : 0;
  };
  // Shows the share in force and the planned one side by side, for example "Active 40% → 45%".
  scope.BindText(shares, [this, draft, active] {
    return context.L("Aktif ", "Active ") + std::to_string(active()) + "% → " + std::to_string(draft()) + "%";
  });
  scope.BindText(bonus, [this, role, active] {
    const Economy::PopulationAllocation* allocation = Allocation();
    // Until an allocation has been confirmed the pool counts as 0 and the card shows "+0%".
    // Afterwards a pool of 0.25 with an active share of 40 gives 0.25 × 40 = 10, shown as "+10%".
    // The draft does not enter into it.
    const double pool = allocation && allocation->Confirmed() ? allocation->Pool() : 0.0;
    return BonusLabel(role) + " +" + Engine::FormatNumber(pool * active(), "0.##") + "%";
  });
  scope.BindFill(bar, [draft] { return draft() / 100.0; });
  scope.BindInteractable(minus, [this, draft] { return gates.CanEdit() && draft() > 0; });
  // Limits the single role only. The sum may pass 100 while editing, say 60 and 60, and it is the
  // confirm button that then stays off.
  scope.BindInteractable(plus, [this, draft] { return gates.CanEdit() && draft() < 100; });
}

void PopulationScreen::AllocationSum(SheetScope& scope) {
  Engine::UI::Text* sum = sheet.Paragraph("");
  if (!sum) return;
  sum->SetFontSize(12);
  scope.BindText(*sum, [this] {
    const Economy::PopulationAllocation* allocation = Allocation();
    if (!allocation) return std::string();
    // Shows the draft's total, so 95 points handed out read "Allocation 95 / 100%", with the
    // suffix until a first confirmation.
    return context.L("Dağılım ", "Allocation ") + std::to_string(allocation->Draft().Total()) + " / 100%" +
           (allocation->Confirmed() ? std::string() : context.L(" · Henüz uygulanmadı", " · Not applied"));
  });
}

void PopulationScreen::Actions(SheetScope& scope) {
  // Attached to the panel and not to the rows, so the buttons are not part of the list of cards.
  Engine::UI::Image& footer = UiBuilder::Panel("PopulationActions", *scope.Panel(), ColonyHudTables::Raised);
  UiBuilder::FixedHeight(footer.GetGameObject(), 66);
  UiBuilder::HorizontalGroup(footer.GetGameObject(), 6, {7, 7, 7, 7});
  // Captures by reference, which is fine only because it is called within this function; the
  // action itself is moved into the button.
  const auto footerButton = [&](const char* name, const std::string& caption, std::function<void()> action) {
    Engine::UI::Button& button = widgets.MakeButton(*footer.GetRectTransform(), name, caption, std::move(action));
    auto* element = button.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
    // Uses the layout element the button may already have and adds one only if there is none, so
    // the widths below are set on a single element.
    if (!element) element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    // Equal flexible shares and no minimum let the footer buttons divide the width evenly,
    // whatever the length of their captions.
    element->SetFlexibleWidth(1);
    element->SetMinWidth(0);
    return &button;
  };
  footerButton("PopulationRevert", context.L("Geri al", "Revert"), scope.Guard([this] { Revert(); }));
  Engine::UI::Button& confirm = *footerButton("PopulationConfirm", "", scope.Guard([this] { Apply(); }));
  scope.BindInteractable(confirm, [this] {
    const Economy::PopulationAllocation* allocation = Allocation();
    return allocation && allocation->CanConfirm() == PopulationApplyResult::Success && gates.CanEdit();
  });
  if (Engine::UI::Text* caption = CaptionOf(confirm))
    scope.BindText(*caption, [this] {
      const Economy::PopulationAllocation* allocation = Allocation();
      if (!allocation) return std::string();
      const QuarnHalvane::Session::GameSession* session = context.Session();
      // The session needs no check here: the allocation was obtained through it, so a non-null
      // allocation implies a session. Only the clock may be absent.
      const int64_t now = session->Clock() ? session->Clock()->Now() : 0;
      return ApplyCaption(allocation->CanConfirm(), allocation->ReadyAt(), now);
    });
}

void PopulationScreen::RunRefresh() const {
  // A copy: the refresh may redraw the sheet and replace itself.
  const std::function<void()> refresh = context.Sheets().RefreshDetails();
  if (refresh) context.Call("refreshDetails", refresh);
}

void PopulationScreen::ChangePopulation(int32_t role, int32_t delta) {
  // Asked again although the buttons are bound to the same gate, because their state dates from
  // the last update and editing may have been blocked since.
  if (!gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::PopulationAllocation* allocation = session ? session->PopulationAllocation() : nullptr;
  if (!allocation || role < 0 || role >= Core::PopulationShares::RoleCount) return;
  Core::PopulationShares draft = allocation->Draft();
  // Clamping keeps the share within 0 to 100 when a step would overshoot: 98 with a delta of 5
  // becomes 100, not 103.
  draft.Set(role, std::clamp(draft.Get(role) + delta, 0, 100));
  allocation->SetDraft(draft);
  // Saved with every change, so an unfinished draft is kept even if it is never applied.
  session->SaveNow();
  RunRefresh();
}

void PopulationScreen::Revert() {
  if (!gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::PopulationAllocation* allocation = session ? session->PopulationAllocation() : nullptr;
  if (!allocation) return;
  // Only the draft goes back; the refresh then brings the shares, the sum and the confirm button
  // into line.
  allocation->RevertDraft();
  session->SaveNow();
  RunRefresh();
}

void PopulationScreen::Apply() {
  if (!gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::PopulationAllocation* allocation = session ? session->PopulationAllocation() : nullptr;
  if (!allocation) return;
  Engine::Json::Object payload;
  payload.Set("shares", Engine::Json::ToJson(allocation->Draft(), Engine::Json::Profile::Server));
  const std::function<void()> redraw = [this] { OpenPopulation(); };
  // A true result means the road has taken the action over, with the redraw handed along. Going on
  // would confirm locally as well, so the method ends here.
  if (road.ColonyAction("population", Engine::Json::Value(std::move(payload)), redraw)) return;
  // A refused confirmation changes nothing; the sheet is saved and drawn again all the same.
  allocation->Confirm();
  session->SaveNow();
  OpenPopulation();
}

void PopulationScreen::OpenPopulationInfo() {
  HudSheetHost& sheets = context.Sheets();
  // The second argument is the way back: leaving the info sheet opens the population sheet anew.
  sheets.OpenSheet(context.L("Nüfus · Bilgi", "Population · Info"), [this] { OpenPopulation(); });
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::PopulationAllocation* allocation = session ? session->PopulationAllocation() : nullptr;
  sheet.Paragraph(
      context.L("Dağılımın toplamı %100 olmalı. Onaylanan dağılım 30 dakika sonra yeniden "
                "değiştirilebilir. Bu sürede taslak düzenlenebilir.",
                "Shares must total 100%. Apply starts a 30-minute cooldown; you can still edit the draft."));
  sheet.Paragraph(
      context.L("İşçiler kaynak üretimini, mühendisler inşaatı, bilim insanları araştırmayı "
                "hızlandırır. Askerler yalnız üs/garnizon DEF verir; seferleri etkilemez. Sağlıkçılar "
                "şimdilik devre dışı.",
                "Workers boost resource output, engineers construction, scientists research. Military "
                "boosts only base/garrison DEF, not expeditions. Nurses are currently inactive."));
  // The pool is a fraction and P0 writes it as a whole percentage, so 0.25 appears as 25 percent.
  // Without an allocation it shows zero.
  sheet.Paragraph(context.L("Bonus havuzu: ", "Bonus pool: ") +
                  Engine::FormatNumber(allocation ? allocation->Pool() : 0.0, "P0"));
}

}  // namespace QuarnHalvane::UI
