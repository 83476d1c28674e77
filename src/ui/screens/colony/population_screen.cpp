#include "ui/screens/colony/population_screen.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/game_clock.h"
#include "core/save/population_save_data.h"
#include "economy/population/population_service.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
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
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Economy::PopulationApplyResult;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

void SetText(const Engine::Handle<Engine::UI::Text>& handle, const std::string& value) {
  if (Engine::UI::Text* text = handle.Get()) text->SetText(value);
}

void SetFill(const Engine::Handle<Engine::UI::Image>& handle, double fraction) {
  if (Engine::UI::Image* fill = handle.Get())
    fill->GetRectTransform()->SetAnchorMax({static_cast<float>(std::clamp(fraction, 0.0, 1.0)), 1});
}

void SetInteractable(const Engine::Handle<Engine::UI::Button>& handle, bool value) {
  if (Engine::UI::Button* button = handle.Get()) button->SetInteractable(value);
}

}  // namespace

// One drawing of the sheet and the live parts its refresh writes.
struct PopulationScreen::Drawing {
  struct Role {
    int32_t role = 0;
    Engine::Handle<Engine::UI::Text> shares, bonus;
    Engine::Handle<Engine::UI::Image> bar;
    Engine::Handle<Engine::UI::Button> minus, plus;
  };
  Engine::Handle<GameObject> sheet;
  Engine::Handle<Engine::UI::Text> count, growth, sum;
  Engine::Handle<Engine::UI::Image> capacity;
  bool unlocked = false;
  std::vector<Role> roles;
  Engine::Handle<Engine::UI::Button> revert, confirm;
};

PopulationScreen::PopulationScreen(HudContext& context, SheetWidgets& sheet, HudWidgets& widgets,
                                   const HudEditGates& gates, ColonyActionRoad& road)
    : context(context), sheet(sheet), widgets(widgets), gates(gates), road(road) {}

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

std::string PopulationScreen::ApplyCaption(PopulationApplyResult result, int64_t readyAt, int64_t now) const {
  switch (result) {
    case PopulationApplyResult::InvalidShares:
      return context.L("%100 gerekli", "Need 100%");
    case PopulationApplyResult::CoolingDown:
      return UiFormat::Duration(std::max<int64_t>(0, readyAt - now));
    case PopulationApplyResult::Unchanged:
      return context.L("Uygulandı", "Applied");
    default:
      return context.L("Uygula", "Apply");
  }
}

void PopulationScreen::OpenPopulation() {
  HudSheetHost& sheets = context.Sheets();
  sheets.OpenSheet(context.L("Nüfus", "Population"));
  RectTransform* rows = sheets.Content();
  GameObject* modal = sheets.Modal();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!rows || !modal || !session || !session->PopulationService() || !session->PopulationAllocation()) return;
  auto drawing = std::make_shared<Drawing>();
  drawing->sheet = modal;
  sheet.HeaderInfo([this] { OpenPopulationInfo(); });

  Engine::UI::Image& overviewCard = HudWidgets::SheetCard("PopulationOverview", *rows, 100);
  RectTransform& overview = *overviewCard.GetRectTransform();
  if (std::shared_ptr<const Engine::Sprite> picture = HudReferenceArt::Population()) {
    RectTransform& art = UiBuilder::Create("PopulationArt", overview);
    HudWidgets::Anchor(art, 0, 1, 0, 1, 8, -64, 64, -8);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
  }
  drawing->count =
      &Placed(HudWidgets::Label(overview, "Count", "", 21), TextAnchor::MiddleLeft, 0, 1, 1, 1, 73, -38, -45, -8);
  drawing->growth = &Placed(HudWidgets::Label(overview, "Growth", "", 11, ColonyHudTables::Muted),
                            TextAnchor::MiddleLeft, 0, 1, 1, 1, 73, -64, -5, -39);
  Engine::UI::Image& capacityFill = HudWidgets::ProgressTrack(overview, "PopulationCapacity", CapacityColour);
  HudWidgets::Anchor(*capacityFill.GetGameObject().Parent()->GetComponent<RectTransform>(), 0, 0, 1, 0, 10, 12, -10,
                     23);
  drawing->capacity = &capacityFill;

  drawing->unlocked = session->PopulationAllocation()->IsUnlocked();
  if (!drawing->unlocked) {
    sheet.Paragraph(context.L("Dağılım Komuta Merkezi 10'da açılır.", "Allocation unlocks at Command Centre 10."));
  } else {
    const std::weak_ptr<Drawing> weak = drawing;
    const auto onThisSheet = [this, weak](std::function<void()> action) {
      return [this, weak, action = std::move(action)] {
        const std::shared_ptr<Drawing> live = weak.lock();
        if (live && live->sheet.Get() && live->sheet.Get() == context.Sheets().Modal()) action();
      };
    };
    for (int32_t role : ShownRoles) {
      Engine::UI::Image& card = HudWidgets::SheetCard("PopulationRole_" + std::to_string(role), *rows, 98);
      RectTransform& rect = *card.GetRectTransform();
      Drawing::Role shown;
      shown.role = role;
      Placed(HudWidgets::Label(rect, "Role", RoleName(role), 16), TextAnchor::MiddleLeft, 0, 1, 0.65f, 1, 10, -28, 0,
             -5);
      shown.bonus = &Placed(HudWidgets::Label(rect, "Bonus", "", 11, ColonyHudTables::Cyan), TextAnchor::MiddleRight,
                            0.5f, 1, 1, 1, 0, -29, -9, -6);
      shown.shares = &Placed(HudWidgets::Label(rect, "Shares", "", 12, ColonyHudTables::Muted), TextAnchor::MiddleLeft,
                             0, 1, 1, 1, 10, -50, -8, -29);
      Engine::UI::Button& minus =
          widgets.MakeButton(rect, "Minus", "−", onThisSheet([this, role] { ChangePopulation(role, -Step); }));
      HudWidgets::Anchor(*minus.GetRectTransform(), 0, 0, 0, 0, 7, 3, 47, 44);
      Engine::UI::Button& plus =
          widgets.MakeButton(rect, "Plus", "+", onThisSheet([this, role] { ChangePopulation(role, Step); }));
      HudWidgets::Anchor(*plus.GetRectTransform(), 1, 0, 1, 0, -47, 3, -7, 44);
      Engine::UI::Image& bar = HudWidgets::ProgressTrack(rect, "ShareBar", ColonyHudTables::Cyan);
      HudWidgets::Anchor(*bar.GetGameObject().Parent()->GetComponent<RectTransform>(), 0, 0, 1, 0, 54, 20, -54, 30);
      shown.bar = &bar;
      shown.minus = &minus;
      shown.plus = &plus;
      drawing->roles.push_back(std::move(shown));
    }
    Engine::UI::Text* sum = sheet.Paragraph("");
    if (sum) sum->SetFontSize(12);
    drawing->sum = sum;

    Engine::UI::Image& footer =
        UiBuilder::Panel("PopulationActions", RectTransform::Require(*modal), ColonyHudTables::Raised);
    UiBuilder::FixedHeight(footer.GetGameObject(), 66);
    UiBuilder::HorizontalGroup(footer.GetGameObject(), 6, {7, 7, 7, 7});
    const auto footerButton = [&](const char* name, const std::string& caption, std::function<void()> action) {
      Engine::UI::Button& button = widgets.MakeButton(*footer.GetRectTransform(), name, caption, std::move(action));
      auto* element = button.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
      if (!element) element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
      element->SetFlexibleWidth(1);
      element->SetMinWidth(0);
      return &button;
    };
    drawing->revert =
        footerButton("PopulationRevert", context.L("Geri al", "Revert"), onThisSheet([this] { Revert(); }));
    drawing->confirm = footerButton("PopulationConfirm", "", onThisSheet([this] { Apply(); }));
  }

  sheets.SetRefreshDetails([this, drawing] { Refresh(*drawing); });
  Refresh(*drawing);
}

void PopulationScreen::Refresh(Drawing& drawing) const {
  if (!drawing.sheet.Get() || drawing.sheet.Get() != context.Sheets().Modal()) return;
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::PopulationService* population = session ? session->PopulationService() : nullptr;
  const Economy::PopulationAllocation* allocation = session ? session->PopulationAllocation() : nullptr;
  if (!population || !allocation) return;

  const double current = population->CurrentPopulation();
  const int32_t capacity = population->Capacity();
  SetText(drawing.count, Engine::FormatNumber(current, "N0") + " / " + Engine::FormatNumber(capacity, "N0"));
  std::string growth;
  if (population->IsWaterStarved()) {
    growth = context.L("Su bekliyor", "Waiting for water");
  } else if (population->IsAtCapacity()) {
    growth = context.L("Kapasite dolu", "At capacity");
  } else {
    growth = "+" + Engine::FormatNumber(population->GrowthPerHour(), "N1") + context.L(" / saat", " / hour");
  }
  SetText(drawing.growth, growth);
  SetFill(drawing.capacity, capacity < 1 ? 0.0 : current / capacity);
  if (!drawing.unlocked) return;

  const bool editable = gates.CanEdit();
  const Core::PopulationShares active = allocation->Active();
  const Core::PopulationShares draft = allocation->Draft();
  const double pool = allocation->Confirmed() ? allocation->Pool() : 0.0;
  for (const Drawing::Role& role : drawing.roles) {
    const int32_t share = draft.Get(role.role);
    SetText(role.shares, context.L("Aktif ", "Active ") + std::to_string(active.Get(role.role)) + "% → " +
                             std::to_string(share) + "%");
    SetText(role.bonus,
            BonusLabel(role.role) + " +" + Engine::FormatNumber(pool * active.Get(role.role), "0.##") + "%");
    SetFill(role.bar, share / 100.0);
    SetInteractable(role.minus, editable && share > 0);
    SetInteractable(role.plus, editable && share < 100);
  }
  SetText(drawing.sum,
          context.L("Dağılım ", "Allocation ") + std::to_string(draft.Total()) + " / 100%" +
              (allocation->Confirmed() ? std::string() : context.L(" · Henüz uygulanmadı", " · Not applied")));
  const PopulationApplyResult result = allocation->CanConfirm();
  SetInteractable(drawing.confirm, result == PopulationApplyResult::Success && editable);
  if (Engine::UI::Text* caption = CaptionOf(drawing.confirm.Get())) {
    const int64_t now = session->Clock() ? session->Clock()->Now() : 0;
    caption->SetText(ApplyCaption(result, allocation->ReadyAt(), now));
  }
}

void PopulationScreen::RunRefresh() const {
  // A copy: the refresh may redraw the sheet and replace itself.
  const std::function<void()> refresh = context.Sheets().RefreshDetails();
  if (refresh) context.Call("refreshDetails", refresh);
}

void PopulationScreen::ChangePopulation(int32_t role, int32_t delta) {
  if (!gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::PopulationAllocation* allocation = session ? session->PopulationAllocation() : nullptr;
  if (!allocation || role < 0 || role >= Core::PopulationShares::RoleCount) return;
  Core::PopulationShares draft = allocation->Draft();
  draft.Set(role, std::clamp(draft.Get(role) + delta, 0, 100));
  allocation->SetDraft(draft);
  session->SaveNow();
  RunRefresh();
}

void PopulationScreen::Revert() {
  if (!gates.CanEdit()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::PopulationAllocation* allocation = session ? session->PopulationAllocation() : nullptr;
  if (!allocation) return;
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
  if (road.ColonyAction("population", Engine::Json::Value(std::move(payload)), redraw)) return;
  // A refused confirmation changes nothing; the sheet is saved and drawn again all the same.
  allocation->Confirm();
  session->SaveNow();
  OpenPopulation();
}

void PopulationScreen::OpenPopulationInfo() {
  HudSheetHost& sheets = context.Sheets();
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
  sheet.Paragraph(context.L("Bonus havuzu: ", "Bonus pool: ") +
                  Engine::FormatNumber(allocation ? allocation->Pool() : 0.0, "P0"));
}

}  // namespace QuarnHalvane::UI
