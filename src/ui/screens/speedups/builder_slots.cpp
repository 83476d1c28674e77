/*
 * Draws the construction queue section of a drawer, one card per builder the colony has, and keeps
 * those cards current. The constructor hooks drawing into the HUD; drawing builds the widgets once
 * and appends one refresh closure per card to the caller's update list. A card is not tied to a
 * job: each refresh finds its job again by position among the road's building jobs and stores the
 * id. The two finish buttons act on that stored id, so they do nothing until a refresh has found a
 * job, and both hand the work to the road.
 */
#include "ui/screens/speedups/builder_slots.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/building_definition.h"
#include "core/countdown.h"
#include "core/game_clock.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/items/quick_finish.h"
#include "economy/items/speedup_inventory.h"
#include "economy/items/speedup_session.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/refresh_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/colony_speedup_road.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/speedups/speedup_screens.h"

namespace QuarnHalvane::UI {

using Economy::SpeedupKind;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// Used for both the row and the cards inside it, so the two heights change together.
constexpr float SlotHeight = 140;

// A builder's card: the building's picture beside the timer under its name, the progress track,
// then the two finishes side by side at the foot, the quick one with its art over its caption.
constexpr UiPlacement SlotImagePlace = UiPlacement::Box({0, 1}, {3, -62}, {30, 30});
constexpr UiPlacement SlotNamePlace = UiPlacement::Top({5, 0, 5, 4}, 30);
constexpr UiPlacement SlotTimerPlace = UiPlacement::Top({33, 0, 3, 34}, 28);
constexpr UiPlacement SlotTrackPlace = UiPlacement::Bottom({7, 63, 7, 0}, 7);
// Takes the left half of the foot, 0 to 0.5; the Velix button takes 0.5 to 1 with the same height
// and bottom inset, so the two line up.
constexpr UiPlacement SlotQuickPlace = UiPlacement::Bottom({4, 6, 2, 0}, 48, 0, 0.5f);
constexpr UiPlacement SlotQuickCaptionPlace = UiPlacement::Bottom({0, 1, 0, 0}, 16);
constexpr UiPlacement SlotQuickArtPlace = UiPlacement::Fill({9, 17, 9, 2});
constexpr UiPlacement SlotVelixPlace = UiPlacement::Bottom({2, 6, 4, 0}, 48, 0.5f, 1);

// Decides which jobs occupy a builder card. Cards are matched by counting the jobs that pass here,
// so changing the prefixes shifts which job every card shows.
bool BuildingJob(const std::string& id) { return id.starts_with("building:") || id.starts_with("subunit:"); }

// Tries the reference art, then the sprite for the level, then the icon, and returns null when
// none is available. A sprite that is named but fails to load also falls through to the icon.
// Levels below 1 are raised to 1, so a building still at level 0 asks for its level 1 sprite.
std::shared_ptr<const Engine::Sprite> BuildingPicture(const Core::BuildingDefinition& definition, int32_t level) {
  if (auto art = HudReferenceArt::Building(definition.id)) return art;
  if (const std::string& sprite = definition.GetSpriteForLevel(std::max(1, level)); !sprite.empty())
    if (auto picture = AssetPictures::Load(sprite)) return picture;
  return definition.icon.empty() ? nullptr : AssetPictures::Load(definition.icon);
}

}  // namespace

// One card and what its refresh remembers between runs.
struct BuilderSlots::Slot {
  // Zero-based position among the building jobs; the idle label shows it plus one.
  int index = 0;
  // Empty while the card is idle, which is what makes both presses return early.
  std::string jobId;
  // Inputs of the last plan search. It is kept when the card goes idle; the job id inside it makes
  // another job's key differ.
  std::string planKey;
  // Result of that search, valid only for the inputs recorded in planKey.
  bool planFinishes = false;
  // The widgets are held through handles and resolved again on each refresh, which tests for null
  // before using them.
  Engine::Handle<Engine::UI::Image> image;
  Engine::Handle<Engine::UI::Text> name;
  Engine::Handle<Engine::UI::Text> timer;
  Engine::Handle<Engine::UI::Image> fill;
  Engine::Handle<Engine::UI::Button> quick;
  Engine::Handle<Engine::UI::Button> velix;
};

BuilderSlots::BuilderSlots(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, ColonySpeedupRoad& road)
    : context(context), widgets(widgets), sheet(sheet), road(road) {
  // The hook captures this object, so it must stay alive for as long as the hook can be called.
  context.HooksOf<DrawerHooks>().DrawBuilderSlots = [this](Engine::GameObject* content,
                                                           std::vector<std::function<void()>>& updates) {
    DrawBuilderSlots(content, updates);
  };
}

// Adds nothing at all, not even the heading, when the content, session or building manager is
// absent.
void BuilderSlots::DrawBuilderSlots(Engine::GameObject* content, std::vector<std::function<void()>>& updates) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  if (!content || !manager) return;
  RectTransform& parent = RectTransform::Require(*content);
  sheet.Section(&parent, context.L("İNŞAAT KUYRUĞU", "CONSTRUCTION QUEUE"));
  RectTransform& row = UiBuilder::Create("BuilderSlots", parent);
  UiBuilder::FixedHeight(row.GetGameObject(), SlotHeight);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 5, {});
  // Capacity is read only while drawing, so a change in the number of builders shows after the
  // next draw, not on a refresh.
  const int32_t capacity = manager->BuilderCapacity();
  for (int32_t index = 0; index < capacity; ++index) SlotCard(row, index, updates);

  Engine::UI::Text& hint = HudWidgets::Label(
      parent, "BuilderHint", context.L("Hızlı: eşya · Velix: doğrudan bitir", "Quick: items · Velix: finish directly"),
      10, ColonyHudTables::Muted);
  UiBuilder::FixedHeight(hint.GetGameObject(), 25);
}

// Builds one card with blank texts and registers its refresh, which fills them in. The slot state
// is owned by the refresh closure alone once this returns.
void BuilderSlots::SlotCard(RectTransform& row, int32_t index, std::vector<std::function<void()>>& updates) {
  auto slot = std::make_shared<Slot>();
  slot->index = index;
  const std::string suffix = std::to_string(index);
  Engine::UI::Image& card = HudWidgets::SheetCard("BuilderSlot:" + suffix, row, SlotHeight);
  // Reuses a layout element the card may already carry, rather than adding a second one.
  auto* element = card.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = card.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  // Equal flexible width with no minimum lets the cards share the row evenly, however many there
  // are.
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
  RectTransform& face = *card.GetRectTransform();

  RectTransform& imageRect = UiBuilder::Create("BuildingImage", face);
  SlotImagePlace.ApplyTo(imageRect);
  auto* image = imageRect.GetGameObject().AddComponent<Engine::UI::Image>();
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  slot->image = image;
  Engine::UI::Text& name = HudWidgets::Label(face, "BuildingName", "", 11);
  Placed(name, TextAnchor::MiddleLeft, SlotNamePlace);
  slot->name = &name;
  Engine::UI::Text& timer = HudWidgets::Label(face, "Timer", "", 11, ColonyHudTables::Muted);
  Placed(timer, TextAnchor::MiddleLeft, SlotTimerPlace);
  slot->timer = &timer;
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(face, "Progress", ColonyHudTables::Cyan);
  // The helper returns the moving fill; its parent is the track, and that is what has to be
  // placed.
  SlotTrackPlace.ApplyTo(RectTransform::Require(*fill.GetGameObject().Parent()));
  slot->fill = &fill;

  // The buttons hold the slot weakly. When the update list drops its closures the slot is freed,
  // and a later press finds nothing to act on.
  std::weak_ptr<Slot> weak = slot;
  Engine::UI::Button& quick =
      widgets.MakeButton(face, "QueueQuick:" + suffix, context.L("Hızlı", "Quick"), [this, weak] {
        if (const std::shared_ptr<Slot> live = weak.lock()) PressQuick(*live);
      });
  SlotQuickPlace.ApplyTo(RectTransform::Require(quick.GetGameObject()));
  if (Engine::UI::Text* caption = CaptionOf(quick)) {
    caption->SetFontSize(10);
    Placed(*caption, TextAnchor::MiddleCenter, SlotQuickCaptionPlace);
  }
  RectTransform& art = UiBuilder::Create("SpeedupArt", RectTransform::Require(quick.GetGameObject()));
  SlotQuickArtPlace.ApplyTo(art);
  auto* picture = art.GetGameObject().AddComponent<Engine::UI::Image>();
  picture->SetSprite(HudReferenceArt::Speedup());
  picture->SetPreserveAspect(true);
  // The art lies over the button, so it must not take the pointer from it.
  picture->SetRaycastTarget(false);
  // Without a sprite the picture is switched off and the button keeps just its caption.
  if (!picture->GetSprite()) picture->SetEnabled(false);
  slot->quick = &quick;

  // The caption starts empty because the price depends on the time left and is written on each
  // refresh.
  Engine::UI::Button& velix = widgets.MakeButton(face, "QueueVelix:" + suffix, "", [this, weak] {
    if (const std::shared_ptr<Slot> live = weak.lock()) PressVelix(*live);
  });
  SlotVelixPlace.ApplyTo(RectTransform::Require(velix.GetGameObject()));
  if (Engine::UI::Text* caption = CaptionOf(velix)) caption->SetFontSize(10);
  slot->velix = &velix;

  updates.push_back([this, slot] { RefreshSlot(*slot); });
}

// Builds a text that changes whenever an input of the plan search tracked here changes: the job,
// the minutes left, and the held count of each duration. The session must exist, which RefreshSlot
// checks before calling. A job "building:7" with 125 seconds left, and 5-minute items held as 2
// construction and 1 general, gives "building:7:3:5:2:1".
std::string BuilderSlots::PlanKey(const std::string& jobId, int64_t remaining) const {
  Economy::ISpeedupSession& speedups = context.Session()->Speedups();
  std::vector<int32_t> minutes = Economy::SpeedupInventory::Durations(speedups, SpeedupKind::Construction);
  // A duration found in both kinds is listed once, since its entry already carries both counts.
  for (int32_t general : Economy::SpeedupInventory::Durations(speedups, SpeedupKind::General))
    if (std::find(minutes.begin(), minutes.end(), general) == minutes.end()) minutes.push_back(general);
  // Seconds round up to whole minutes, so 121 to 180 seconds all give 3 and the key holds still
  // for a minute at a time.
  std::string key = jobId + ":" + std::to_string((remaining + 59) / 60) + ":";
  for (size_t i = 0; i < minutes.size(); ++i) {
    if (i > 0) key += ";";
    key += std::to_string(minutes[i]) + ":" +
           std::to_string(Economy::SpeedupInventory::Count(speedups, SpeedupKind::Construction, minutes[i])) + ":" +
           std::to_string(Economy::SpeedupInventory::Count(speedups, SpeedupKind::General, minutes[i]));
  }
  return key;
}

void BuilderSlots::RefreshSlot(Slot& slot) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  // The name label stands for the whole card: if it is gone there is nothing to refresh. Later
  // lines rely on this check when they use it directly.
  if (!session || !slot.name.Get()) return;
  // Stays in scope until the refresh returns, so every road call below falls within it.
  const ColonySpeedupRoad::Pass pass(road);
  const Economy::ArenaSpeedupJob* job = nullptr;
  int seen = 0;
  for (const Economy::ArenaSpeedupJob& listed : road.Jobs()) {
    if (!BuildingJob(listed.Id)) continue;
    // Counts only building jobs. With "research:a", "building:b" and "subunit:c" listed, card 1
    // skips the first, passes over "building:b" as number 0 and takes "subunit:c". When an earlier
    // job leaves the list, later ones move down a card.
    if (seen++ == slot.index) {
      // Points into the road's list and is used until the end of the refresh, so that list must
      // not be rebuilt in between.
      job = &listed;
      break;
    }
  }
  slot.jobId = job ? job->Id : std::string();
  Engine::UI::Button* quick = slot.quick.Get();
  Engine::UI::Button* velix = slot.velix.Get();
  if (quick) quick->GetGameObject().SetActive(job != nullptr);
  if (velix) velix->GetGameObject().SetActive(job != nullptr);
  Engine::UI::Image* image = slot.image.Get();
  Engine::UI::Image* fill = slot.fill.Get();
  // An idle card keeps its place with a numbered label and an empty track, and returns before any
  // job data is read.
  if (!job) {
    slot.name.Get()->SetText(context.L("İnşaatçı ", "Builder ") + std::to_string(slot.index + 1));
    if (Engine::UI::Text* timer = slot.timer.Get()) timer->SetText(context.L("Boş yuva", "Idle"));
    if (image) image->SetEnabled(false);
    if (fill) HudWidgets::SetProgress(*fill, 0);
    return;
  }

  const ColonySpeedupRoad::JobBuilding found = ColonySpeedupRoad::FindJobBuilding(session->Buildings(), job->Id);
  const Core::GameClock* clock = session->Clock();
  // A job without a remaining-time function counts as having 0 seconds left.
  const int64_t remaining = job->RemainingSeconds ? job->RemainingSeconds() : 0;
  // The job's own label and an empty track are the fallback when no building matches the job.
  std::string name = job->Label;
  float progress = 0;
  if (found.building) {
    // A sub-unit job takes its timer and level from the sub-unit, but its name and picture from
    // the building that holds it.
    const Core::Countdown& countdown =
        found.subUnit ? found.subUnit->Countdown() : found.building->ConstructionCountdown();
    const int32_t level = found.subUnit ? found.subUnit->Level() : found.building->Level();
    name = context.BuildingName(found.building->Definition().id);
    // Indices count from zero, so the sub-unit at index 0 is shown as 1; at level 3 the text then
    // ends in "3 → 4".
    if (found.subUnit) name += " · " + std::to_string(found.subUnit->Index() + 1);
    name += " " + std::to_string(level) + " → " + std::to_string(level + 1);
    if (clock) progress = countdown.Progress01(*clock);
    if (image) {
      std::shared_ptr<const Engine::Sprite> picture = BuildingPicture(found.building->Definition(), level);
      image->SetEnabled(picture != nullptr);
      // The sprite is set only when it differs, as this runs on every refresh.
      if (picture && image->GetSprite() != picture) image->SetSprite(std::move(picture));
    }
  } else if (image) {
    image->SetEnabled(false);
  }
  if (slot.name.Get()->GetText() != name) slot.name.Get()->SetText(name);
  if (Engine::UI::Text* timer = slot.timer.Get()) timer->SetText(UiFormat::Duration(remaining));
  if (fill) HudWidgets::SetProgress(*fill, progress);

  const int64_t cost = Economy::QuickFinish::VelixCost(remaining);
  if (Engine::UI::Text* caption = CaptionOf(velix)) caption->SetText(std::to_string(cost) + "\nVelix");
  // The plan search walks the held items; it runs again only when the job, its whole minutes
  // left or the items held change.
  std::string key = PlanKey(job->Id, remaining);
  if (key != slot.planKey) {
    slot.planKey = std::move(key);
    // Only whether a plan exists is kept; the plan itself is discarded.
    slot.planFinishes = Economy::QuickFinish::Plan(session->Speedups(), job).has_value();
    ++plansSearched;
  }
  // Asked on every refresh, outside the cached result, because the key does not cover it.
  const bool usable = road.WorkCanUse(job->Id);
  SpeedupScreens::Tint(quick, slot.planFinishes && usable, SpeedupScreens::QuickColour);
  SpeedupScreens::Tint(velix, road.VelixFinishAnswers(job->Id), SpeedupScreens::VelixColour);
}

// Sends the job id from the last refresh, so the press applies to the job the card was showing.
// The callback captures the context rather than this object, and looks the refresh hook up when it
// runs.
void BuilderSlots::PressQuick(const Slot& slot) {
  if (slot.jobId.empty()) return;
  HudContext* hud = &context;
  road.FinishWork(slot.jobId, "quick",
                  [hud] { hud->Call("RefreshDrawer", hud->HooksOf<RefreshHooks>().RefreshDrawer); });
}

// Works like the quick press, with a second callback that replaces the open sheet.
void BuilderSlots::PressVelix(const Slot& slot) {
  if (slot.jobId.empty()) return;
  HudContext* hud = &context;
  road.FinishWork(
      slot.jobId, "velix", [hud] { hud->Call("RefreshDrawer", hud->HooksOf<RefreshHooks>().RefreshDrawer); },
      SpeedupKind::General, 0,
      [hud] {
        // The sheet is closed before the drawer is drawn again.
        hud->Sheets().CloseSheet();
        hud->Call("DrawDrawer", hud->HooksOf<DrawerHooks>().DrawDrawer, 0);
      });
}

}  // namespace QuarnHalvane::UI
