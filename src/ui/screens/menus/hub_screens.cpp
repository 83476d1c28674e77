/*
 * Draws the HUD sheets for captains, running jobs, fleets and the commander profile from the
 * session, the save data and the server's view. The constructor puts the openers into hook tables
 * and the chrome's actions, which is how other screens reach them; the sheets reach other features
 * through the same kind of slots, any of which may still be empty. An opener first opens its
 * sheet, then adds rows to it through the shared sheet builder, so the order of calls is the order
 * on screen. The scope returned by the opening wraps the tap handlers, so a tap that arrives after
 * its sheet is gone does nothing. Only the jobs sheet installs a refresh that reads its rows'
 * states again; the others show what was true when they were drawn.
 */
#include "ui/screens/menus/hub_screens.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "arsenal/arsenal_service.h"
#include "captains/captain_growth.h"
#include "captains/captain_names.h"
#include "core/building_definition.h"
#include "core/captain_presentation_catalog.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/sub_unit_instance.h"
#include "economy/research/research_manager.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_events.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "fleets/fleet_allocation_service.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/rules/captain_roster_of.h"
#include "ui/hud/rules/hud_rules.h"
#include "ui/hud/texts/hud_research_texts.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"

namespace QuarnHalvane::UI {

using Economy::BuildingInstance;

namespace {

// Texts that come from saves and the server are shown as they are, never as markup.
void Plain(Engine::GameObject& root) {
  // The walk covers the root and everything below it at the time of the call, so it has to run
  // after the texts have been created.
  if (auto* text = root.GetComponent<Engine::UI::Text>()) text->SetSupportRichText(false);
  for (size_t i = 0; i < root.ChildCount(); ++i) Plain(*root.Child(i));
}

// Null for a null card, for a card without a "Detail" child and for a child without a text, so
// callers can pass a builder's result unchecked.
Engine::UI::Text* DetailOf(Engine::UI::Button* card) {
  Engine::GameObject* detail = card ? card->GetGameObject().FindChild("Detail") : nullptr;
  return detail ? detail->GetComponent<Engine::UI::Text>() : nullptr;
}

// A control leading to another feature's screen: drawn disabled while the screen's slot is empty,
// and alive from the frame it is filled.
template <class Group, class Slot>
std::function<bool()> Joined(HudContext* shared, Slot Group::*slot) {
  // The slot is read through its member pointer on every call. Capturing its present value instead
  // would leave a button disabled when the hook is filled after the drawing.
  return [shared, slot] { return static_cast<bool>(shared->HooksOf<Group>().*slot); };
}
// Accepts null because the sheet builders' results are passed straight in.
void Gate(Engine::UI::Button* button, std::function<bool()> joined) {
  if (button) ActionSlotGate::Bind(*button, std::move(joined));
}

// The action, run only while `drawnOn` is the open sheet; nothing without a sheet.
std::function<void()> OnSheet(const SheetScope* drawnOn, std::function<void()> action) {
  // A callable that does nothing, not an empty std::function, so the result can be invoked without
  // a test.
  if (!drawnOn) return [] {};
  return drawnOn->Guard(std::move(action));
}

}  // namespace

// The lambdas stored below capture this object's address, so it must stay alive and in the same
// place for as long as the slots can be called.
HubScreens::HubScreens(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, CommandChrome& chrome,
                       const HudResearchTexts& research, std::function<std::string()> connectionStatus)
    : context(context),
      widgets(widgets),
      sheet(sheet),
      chrome(chrome),
      research(research),
      connectionStatus(std::move(connectionStatus)) {
  context.HooksOf<BuildingHooks>().OpenJobs = [this] { OpenJobs(); };
  context.HooksOf<BuildingRouteHooks>().OpenFleets = [this] { OpenFleets(); };
  chrome.GetActions().OpenProfile = [this] { OpenProfile(); };
  // Mirrors the branch in OpenProfile: signed out, the sheet is drawn here and needs no hook;
  // signed in, another screen must have filled OpenPlayerProfile. Inside the lambda the member is
  // reached through this->context because the constructor's parameter has the same name and is not
  // captured.
  chrome.GetActions().ProfileOpens = [this] {
    return !SignedIn() || static_cast<bool>(this->context.HooksOf<HubHooks>().OpenPlayerProfile);
  };
  chrome.GetActions().OpenCaptains = [this] { OpenCaptains(); };
}

// --- Captain roster

Core::CaptainRosterSaveData HubScreens::CaptainRoster() const { return CaptainRosterOf(context); }

// --- Captains

namespace {

// Sets the step between rows, the column anchors and the cell width together, so changing it here
// keeps the three in agreement.
constexpr int PortraitsPerRow = 5;
// A portrait's cell in its row, its column's anchors set from its place; the portrait's area above
// the caption, the portrait across it, and the caption at the cell's foot.
constexpr UiPlacement PortraitCell{{0, 0}, {0, 1}, {3, 0}, {-3, 0}};
// The bottom inset of 28 keeps the portrait clear of the caption, which fills the strip from 3 to
// 25 and so leaves a gap of 3. These insets are also counted in the 14 and the 32 used by
// OpenCaptains, and must change with them.
constexpr UiPlacement PortraitArea{{0, 0}, {1, 1}, {4, 28}, {-4, -4}};
constexpr UiPlacement PortraitImage{{0, 0}, {1, 1}, {0, 0}, {0, 0}};
constexpr UiPlacement PortraitCaption{{0, 0}, {1, 0}, {4, 3}, {-4, 25}};

// Best fit alone sets neighbours a size apart where one cell is a pixel wider than the next;
// a row reads at the size its tightest caption fits.
void EvenCaptionSizes(Engine::UI::RectTransform& content, const std::vector<std::vector<Engine::UI::Text*>>& captions) {
  // The fitted sizes depend on the final widths of the captions, so the layout has to be settled
  // before any glyphs are measured.
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  for (const std::vector<Engine::UI::Text*>& row : captions) {
    int size = 12;
    for (const Engine::UI::Text* text : row) {
      const int fitted = text->LayoutGlyphs().fontSize;
      // A text that reports no size is passed over; counting its zero would pull the whole row
      // down to nothing.
      if (fitted > 0) size = std::min(size, fitted);
    }
    // Only the upper limit is lowered and best fit stays on. Captions fitted at 12, 10 and 11 all
    // get a limit of 10, which the tightest one is known to fit; other rows keep their own limit.
    for (Engine::UI::Text* text : row) text->SetResizeTextMaxSize(size);
  }
}

// Height over width of the portrait's region; 1.5 without one.
float AspectOf(const Core::CaptainPresentationCatalog::Entry& entry) {
  // A region 200 wide and 300 high gives 1.5. The width test also prevents a division by zero.
  const Engine::Sprite* sprite = entry.portrait.get();
  return sprite && sprite->rect.width > 0 ? sprite->rect.height / sprite->rect.width : 1.5f;
}

}  // namespace

// The hall button is added before the early returns, so it is there even when the catalogue is
// missing or no captain can be shown.
void HubScreens::OpenCaptains() {
  HudSheetHost& sheets = context.Sheets();
  const SheetScope* captains = sheets.OpenSheet(context.L("Kaptanlar", "Captains"));
  sheets.SetReopen([this] { OpenCaptains(); });
  // The tap handlers run after this function has returned, so they hold a pointer to the
  // long-lived context and no reference to locals.
  HudContext* shared = &context;
  context.Call("HideBrand", context.HooksOf<HubHooks>().HideBrand);
  Engine::UI::Button* hall = sheet.ActionButton(
      "CaptainHall", context.L("Kaptan Salonu", "Captain Hall"),
      OnSheet(captains, [shared] { shared->Call("OpenCaptainHall", shared->HooksOf<MenuHooks>().OpenCaptainHall); }));
  Gate(hall, Joined(shared, &MenuHooks::OpenCaptainHall));
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::CaptainPresentationCatalog* catalogue =
      session && session->Database() ? session->Database()->CaptainPresentation() : nullptr;
  if (!catalogue) {
    sheet.Paragraph(context.L("Kaptan kataloğu yüklenemedi.", "Captain catalogue unavailable."));
    return;
  }
  const Core::CaptainRosterSaveData roster = CaptainRoster();
  // Points into the catalogue and into the local copy of the roster, so a Shown is valid only
  // during this call. For that reason the tap handlers copy the captain's id.
  struct Shown {
    const Core::CaptainPresentationCatalog::Entry* entry;
    const Core::CaptainSaveData* owned;
    int64_t shards;
  };
  std::vector<Shown> shown;
  // Two passes over the catalogue put owned captains first and shard-only ones after them, each
  // group in catalogue order. With A, B and C in the catalogue, C owned and shards held for A, the
  // result is C, A; B has neither and is left out.
  for (bool ownedPass : {true, false})
    for (const Core::CaptainPresentationCatalog::Entry& entry : catalogue->entries) {
      const auto owned = std::find_if(roster.Owned.begin(), roster.Owned.end(),
                                      [&](const Core::CaptainSaveData& c) { return c.CaptainId == entry.id; });
      int64_t shards = 0;
      // Counts are not added up: the last positive record for the captain wins, so records of 5
      // and then 8 give 8. Zero and negative counts are ignored.
      for (const Core::CaptainShardSaveData& shard : roster.Shards)
        if (shard.CaptainId == entry.id && shard.Count > 0) shards = shard.Count;
      if (ownedPass && owned != roster.Owned.end()) shown.push_back({&entry, &*owned, shards});
      if (!ownedPass && owned == roster.Owned.end() && shards > 0) shown.push_back({&entry, nullptr, shards});
    }
  if (shown.empty()) {
    sheet.Paragraph(context.L("Kaptan Salonu'ndan Mühür veya Shard kazandığında kaptanların burada görünecek.",
                              "Your captains will appear here when you earn Seals or Shards from the Captain Hall."));
    return;
  }
  Engine::UI::RectTransform* content = sheets.Content();
  if (!content) return;
  // The rows' width comes from the sheet's own layout, so the whole sheet is laid out first.
  if (Engine::UI::RectTransform* panel = captains ? captains->Panel() : nullptr)
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  const float width = content->Rect().width;
  // The 14 is the horizontal inset of a portrait: 3 on each side of the cell and 4 on each side of
  // the area. A content width of 390 gives 390 / 5 - 14 = 64. The lower bound keeps the size
  // positive when the layout reports no width.
  const float cell = std::max(1.0f, width / PortraitsPerRow - 14);
  std::vector<std::vector<Engine::UI::Text*>> captions;
  for (size_t first = 0; first < shown.size(); first += PortraitsPerRow) {
    captions.emplace_back();
    const size_t end = std::min(shown.size(), first + PortraitsPerRow);
    // The row takes the tallest portrait's aspect so that none of its portraits has to shrink to
    // fit the height.
    float aspect = 0;
    for (size_t i = first; i < end; ++i) aspect = std::max(aspect, AspectOf(*shown[i].entry));
    Engine::UI::RectTransform& row = UiBuilder::Create("PortraitRow" + std::to_string(first), *content);
    // The 32 is the vertical inset of the portrait area, 28 below and 4 above. A cell of 64 with
    // an aspect of 1.5 gives a row of 128, which leaves exactly 96 for the portrait.
    UiBuilder::FixedHeight(row.GetGameObject(), cell * aspect + 32);
    for (size_t i = first; i < end; ++i) {
      const Shown& captain = shown[i];
      // The column within the row. Column 2 spans the anchors 0.4 to 0.6, and because the divisor
      // is the full row length, a short last row keeps the same column widths and stays to the
      // left.
      const float k = static_cast<float>(i - first);
      Engine::UI::Button& button =
          widgets.MakeButton(row, "Captain_" + captain.entry->id, "",
                             OnSheet(captains, [this, id = captain.entry->id] { OpenCaptain(id); }));
      UiPlacement place = PortraitCell;
      place.anchorMin.x = k / PortraitsPerRow;
      place.anchorMax.x = (k + 1) / PortraitsPerRow;
      place.ApplyTo(*button.GetRectTransform());
      Engine::UI::RectTransform& area = UiBuilder::Create("PortraitArea", *button.GetRectTransform());
      PortraitArea.ApplyTo(area);
      Engine::UI::RectTransform& portraitRect = UiBuilder::Create("Portrait", area);
      PortraitImage.ApplyTo(portraitRect);
      auto* portrait = portraitRect.GetGameObject().AddComponent<Engine::UI::Image>();
      portrait->SetSprite(captain.entry->portrait);
      portrait->SetPreserveAspect(true);
      portrait->SetRaycastTarget(false);
      // Without a sprite the image is made fully transparent, so the cell keeps its place and its
      // caption but shows no block of colour.
      if (!captain.entry->portrait) portrait->SetColor({0, 0, 0, 0});
      // The style hook runs after the sprite and colour are set and is told whether the captain is
      // owned, so it works on the finished image.
      context.Call("ApplyPortraitStyle", context.HooksOf<HubHooks>().ApplyPortraitStyle, *portrait,
                   captain.owned != nullptr);
      if (captain.entry->portrait && !captain.owned)
        context.Call("AddShardGlass", context.HooksOf<HubHooks>().AddShardGlass, area);
      const std::string caption = captain.owned ? context.L("Seviye ", "Level ") + std::to_string(captain.owned->Level)
                                                : "Shard ×" + Engine::FormatNumber(captain.shards, "N0");
      Engine::UI::Text& text = HudWidgets::Label(*button.GetRectTransform(), "CaptainCaption", caption, 12,
                                                 captain.owned ? ColonyHudTables::Gold : ColonyHudTables::Ink);
      PortraitCaption.ApplyTo(*text.GetRectTransform());
      text.SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
      // The range is 9 to 12. EvenCaptionSizes starts its search at the same 12, so the two upper
      // limits have to be changed together.
      text.SetResizeTextForBestFit(true);
      text.SetResizeTextMinSize(9);
      text.SetResizeTextMaxSize(12);
      captions.back().push_back(&text);
    }
  }
  // Runs once, after every row exists, because it lays out the whole content before measuring.
  EvenCaptionSizes(*content, captions);
}

// Has three outcomes: an id that the catalogue lacks leaves the present sheet as it is, an owned
// captain known to CaptainGrowth goes to the development screen, and anyone else gets the story
// sheet drawn below.
void HubScreens::OpenCaptain(const std::string& id) {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::CaptainPresentationCatalog* catalogue =
      session && session->Database() ? session->Database()->CaptainPresentation() : nullptr;
  const Core::CaptainPresentationCatalog::Entry* entry = catalogue ? catalogue->Get(id) : nullptr;
  if (!entry) return;
  const Core::CaptainRosterSaveData roster = CaptainRoster();
  const auto owned = std::find_if(roster.Owned.begin(), roster.Owned.end(),
                                  [&](const Core::CaptainSaveData& c) { return c.CaptainId == id; });
  const bool isOwned = owned != roster.Owned.end();
  HudContext* shared = &context;
  // The hook itself is part of the test: while its slot is empty, an owned captain still opens as
  // the sheet below.
  if (isOwned && Captains::CaptainGrowth::IsKnown(id) && context.HooksOf<HubHooks>().OpenCaptainDevelopment) {
    context.Call("OpenCaptainDevelopment", context.HooksOf<HubHooks>().OpenCaptainDevelopment, id, int32_t{0});
    return;
  }
  HudSheetHost& sheets = context.Sheets();
  const SheetScope* captain = sheets.OpenSheet(entry->displayName, [this] { OpenCaptains(); });
  if (Engine::UI::RectTransform* content = sheets.Content()) {
    Engine::UI::RectTransform& full = UiBuilder::Create("FullPortrait", *content);
    const Engine::Vector2 screen = Engine::UI::Screen::Size();
    // The screen height is converted to a layout 390 units wide, and the portrait takes 62% of it,
    // at most 470. A 1080 by 1920 screen gives 1920 * 390 / 1080 = 693, and 62% of that is about
    // 430; a 1170 by 2532 screen gives 523 and is cut to 470. The inner bound avoids dividing by a
    // zero width.
    UiBuilder::FixedHeight(full.GetGameObject(), std::min(470.0f, 0.62f * screen.y * 390 / std::max(1.0f, screen.x)));
    auto* portrait = full.GetGameObject().AddComponent<Engine::UI::Image>();
    portrait->SetSprite(entry->portrait);
    portrait->SetPreserveAspect(true);
    portrait->SetRaycastTarget(false);
    if (!entry->portrait) portrait->SetColor({0, 0, 0, 0});
    context.Call("ApplyPortraitStyle", context.HooksOf<HubHooks>().ApplyPortraitStyle, *portrait, isOwned);
  }
  const bool english = context.English();
  sheet.Paragraph(entry->Title(english));
  sheet.Paragraph(entry->Biography(english));
  sheet.Paragraph("“" + (english ? entry->signatureEn : entry->signatureTr) + "”");
  const std::string story = context.L("Hikâye ve portre kaydı. Oynanabilir kaptan tanımı henüz yok.",
                                      "Story and portrait entry. Playable definition is not available yet.");
  // An entry without a runtime definition gets the story line whether it is owned or not. With a
  // definition, the text is either the notice that the captain has not joined or the level and
  // rank with the development button.
  if (!isOwned) {
    sheet.Paragraph(entry->hasRuntimeDefinition
                        ? context.L("Bu kaptan henüz kadrona katılmadı.", "This captain has not joined your roster.")
                        : story);
  } else if (entry->hasRuntimeDefinition) {
    // The iterator may be dereferenced here because this branch is reached only when the captain
    // is owned.
    sheet.Paragraph("Lv" + std::to_string(owned->Level) + " · " + context.L("Rütbe ", "Rank ") +
                    HudRules::RankName(owned->Rank));
    HudSheetHost* host = &sheets;
    Engine::UI::Button* develop = sheet.ActionButton(
        "Develop", context.L("Gelişim ve ekipman", "Development & equipment"), OnSheet(captain, [shared, host, id] {
          // The guard is checked once, before the whole action, so closing the sheet here does not
          // stop the hook call that follows.
          host->CloseSheet();
          shared->Call("OpenArenaCaptain", shared->HooksOf<HubHooks>().OpenArenaCaptain, id, std::function<void()>());
        }));
    Gate(develop, Joined(shared, &HubHooks::OpenArenaCaptain));
  } else {
    sheet.Paragraph(story);
  }
  sheet.ActionButton("BackToCaptains", context.L("Kaptanlara dön", "Back to captains"),
                     OnSheet(captain, [this] { OpenCaptains(); }));
}

// --- Jobs

namespace {

// The job rows of one drawing: each row's state, written into its card's detail at drawing and
// on every refresh. The rows keep ids, never pointers, so that a building or lane that went away
// shows nothing stale.
class JobCards {
 public:
  JobCards(HudContext& context, SheetWidgets& sheet, const SheetScope* jobs)
      : context(context), sheet(sheet), jobs(jobs) {}

  // The state function is run once for the card's first text and then kept for the refreshes, so
  // both show the same wording. It must capture ids and look up live data itself, because it is
  // called long after the drawing.
  Engine::UI::Button* Add(std::string id, const std::string& title, std::function<std::string()> state,
                          std::shared_ptr<const Engine::Sprite> art, std::function<void()> tap) {
    std::string detail = context.Call("job state", state);
    Engine::UI::Button* card =
        sheet.RouteCard(std::move(id), title, detail, OnSheet(jobs, std::move(tap)), std::move(art), "fleet");
    // The row is recorded even when no card came back, so Count gives the jobs that were added,
    // not the cards that were drawn.
    rows.push_back({DetailOf(card), std::move(state)});
    return card;
  }
  bool Empty() const { return rows.empty(); }
  size_t Count() const { return rows.size(); }
  // The sheet's one refresh: every row's state again.
  std::function<void()> Refresh() const {
    // Copies the rows and the context's address. JobCards is a local of OpenJobs and is gone by
    // the first refresh, so capturing this would leave a dangling pointer.
    return [shared = &context, rows = rows] {
      for (const Row& row : rows)
        if (Engine::UI::Text* text = row.detail.Get()) text->SetText(shared->Call("job state", row.state));
    };
  }

 private:
  // The text is held through a handle and tested on each refresh, so a row whose text no longer
  // exists is skipped.
  struct Row {
    Engine::Handle<Engine::UI::Text> detail;
    std::function<std::string()> state;
  };
  HudContext& context;
  SheetWidgets& sheet;
  const SheetScope* jobs;
  std::vector<Row> rows;
};

// Finds the building at the moment of the tap, by id. If the session or the building has gone in
// the meantime, the tap does nothing.
std::function<void()> ShowBuilding(HudContext* shared, std::string uniqueId) {
  return [shared, uniqueId = std::move(uniqueId)] {
    const QuarnHalvane::Session::GameSession* live = shared->Session();
    const Economy::BuildingManager* buildings = live ? live->Buildings() : nullptr;
    if (const BuildingInstance* found = buildings ? buildings->Find(uniqueId) : nullptr)
      shared->Call("ShowBuilding", shared->HooksOf<BuildingHooks>().ShowBuilding, found);
  };
}

// An upgrade under way and each busy sub-unit of every building.
void BuildingJobs(HudContext& context, JobCards& cards) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  // The row states count down against the session's clock, so without one no rows are added.
  if (!manager || !session->Clock()) return;
  HudContext* shared = &context;
  for (const BuildingInstance* building : manager->GetAll()) {
    if (!building) continue;
    const std::string& type = building->Definition().id;
    const std::string name = context.BuildingName(type);
    // A copy, not a reference, because the handlers below keep it after the loop and perhaps after
    // the building itself.
    const std::string uniqueId = building->UniqueId();
    // The building's own upgrade and its sub-units are tested separately, so one building can add
    // several rows. A building at level 4 that is upgrading while sub-units 0 and 2 are busy adds
    // "4 → 5", "/ 1" and "/ 3".
    if (building->IsBusy())
      cards.Add(
          "BuildJob_" + uniqueId,
          name + " · " + std::to_string(building->Level()) + " → " + std::to_string(building->Level() + 1),
          [shared, uniqueId] {
            // Session and building are looked up again on each refresh; a building that no longer
            // exists gives an empty detail.
            const QuarnHalvane::Session::GameSession* live = shared->Session();
            const BuildingInstance* found = live && live->Buildings() ? live->Buildings()->Find(uniqueId) : nullptr;
            return found ? UiFormat::Duration(found->ConstructionCountdown().RemainingSeconds(*live->Clock())) : "";
          },
          HudReferenceArt::Building(type), ShowBuilding(shared, uniqueId));
    for (const Economy::SubUnitInstance& sub : building->SubUnits()) {
      if (!sub.IsBusy()) continue;
      // The index is kept from zero for GetSubUnit, and only the title adds one.
      const int32_t index = sub.Index();
      cards.Add(
          "AreaJob_" + uniqueId + std::to_string(index), name + " / " + std::to_string(index + 1),
          [shared, uniqueId, index] {
            const QuarnHalvane::Session::GameSession* live = shared->Session();
            const BuildingInstance* found = live && live->Buildings() ? live->Buildings()->Find(uniqueId) : nullptr;
            const Economy::SubUnitInstance* unit = found ? found->GetSubUnit(index) : nullptr;
            return unit ? UiFormat::Duration(unit->Countdown().RemainingSeconds(*live->Clock())) : "";
          },
          HudReferenceArt::Building(type), ShowBuilding(shared, uniqueId));
    }
  }
}

// Adds a row for each active research job. Inactive entries are skipped before their research is
// dereferenced for the title.
void ResearchJobs(HudContext& context, const HudResearchTexts& research, JobCards& cards) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::ResearchManager* manager = session ? session->Research() : nullptr;
  if (!manager) return;
  HudContext* shared = &context;
  for (const Economy::ResearchJob& job : manager->Jobs()) {
    if (!job.Active()) continue;
    const int32_t slot = job.Slot;
    // A slot can be given to another research while the sheet is open, so the slot number alone
    // does not identify the job. If slot 0 moves from one research to the next, the ids differ and
    // the old row reads as complete instead of showing the newcomer's time.
    const std::string key = job.Id();
    cards.Add(
        "ResearchJob" + std::to_string(slot), research.ResearchName208(*job.Research),
        [shared, slot, key] {
          const QuarnHalvane::Session::GameSession* live = shared->Session();
          const Economy::ResearchManager* now = live ? live->Research() : nullptr;
          if (now)
            for (const Economy::ResearchJob& current : now->Jobs())
              if (current.Slot == slot && current.Active() && current.Id() == key)
                return UiFormat::Duration(current.Countdown.RemainingSeconds(*live->Clock()));
          // Reached when the slot no longer holds this job as an active one, and also when there
          // is no research manager to ask.
          return shared->L("Tamamlandı", "Complete");
        },
        HudReferenceArt::Building("ResearchCenter"),
        [shared] { shared->Call("OpenResearch", shared->HooksOf<BuildingRouteHooks>().OpenResearch); });
  }
}

// Adds a row for each lane that is not empty. A tap opens the lane's building type, since the lane
// gives that and not one particular building.
void LaneJobs(HudContext& context, JobCards& cards) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::UnitProductionService* production = session ? session->UnitProduction() : nullptr;
  if (!production) return;
  HudContext* shared = &context;
  for (const Economy::ProductionLane& lane : production->Lanes()) {
    if (lane.IsEmpty()) continue;
    const std::string laneId = lane.LaneId();
    const std::string type = lane.BuildingId();
    cards.Add(
        "Lane_" + laneId, context.BuildingName(type),
        [shared, laneId] {
          const QuarnHalvane::Session::GameSession* live = shared->Session();
          const Economy::UnitProductionService* now = live ? live->UnitProduction() : nullptr;
          // Spelled as std::string because a lambda with several return statements needs the same
          // type from all of them; a bare "" would not compile here.
          if (!now) return std::string();
          for (const Economy::ProductionLane& current : now->Lanes()) {
            if (current.LaneId() != laneId) continue;
            // The order sets the priority: finished goods are announced before an energy stall,
            // and time is shown only when neither applies.
            if (current.AwaitsCollection()) return shared->L("Teslim hazır", "Ready to collect");
            if (current.EnergyStalled()) return shared->L("Enerji bekliyor", "Waiting for energy");
            return UiFormat::Duration(current.RemainingSeconds(live->Clock()->Now()));
          }
          return std::string();
        },
        HudReferenceArt::Building(type),
        [shared, type] { shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType, type); });
  }
}

// Adds at most one row, and only while something is being crafted.
void ArsenalJob(HudContext& context, JobCards& cards) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Arsenal::ArsenalService* arsenal = session ? session->Arsenal() : nullptr;
  if (!arsenal || !arsenal->IsCrafting()) return;
  HudContext* shared = &context;
  HudSheetHost* host = &context.Sheets();
  Engine::UI::Button* card = cards.Add(
      "ArsenalJob", "Arsenal",
      [shared] {
        const QuarnHalvane::Session::GameSession* live = shared->Session();
        const Arsenal::ArsenalService* now = live ? live->Arsenal() : nullptr;
        if (!now || !now->IsCrafting()) return shared->L("Tamamlandı", "Complete");
        if (now->CraftStalled()) return shared->L("Enerji bekliyor", "Waiting for energy");
        // CraftJob is read only after IsCrafting has been tested above. The bound holds the
        // countdown at zero once the moment has passed: completion at 100 with the clock at 103
        // gives 0, not -3.
        return UiFormat::Duration(std::max<int64_t>(0, now->CraftJob()->CompletesAt - live->Clock()->Now()));
      },
      nullptr,
      [shared, host] {
        host->CloseSheet();
        shared->Call("ShowArsenal", shared->HooksOf<BuildingRouteHooks>().ShowArsenal, std::function<void()>{});
      });
  // The arsenal card is disabled while ShowArsenal is unfilled; the other job cards get no such
  // gate here.
  if (card)
    ActionSlotGate::Bind(*card,
                         [shared] { return static_cast<bool>(shared->HooksOf<BuildingRouteHooks>().ShowArsenal); });
}

}  // namespace

void HubScreens::OpenJobs() {
  HudSheetHost& sheets = context.Sheets();
  const SheetScope* jobs = sheets.OpenSheet(context.L("İşler", "Jobs"));
  sheets.SetReopen([this] { OpenJobs(); });
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::BuildingManager* manager = session ? session->Buildings() : nullptr;
  // The builders in use of all there are, and the total of the rows below.
  const std::vector<Engine::UI::Text*> stats =
      sheet.StatCards("BuilderCapacity", {context.L("Meşgul inşaatçı", "Busy builders"), context.L("Toplam", "Total")},
                      {Engine::FormatNumber(int64_t{manager ? manager->BuildersInUse() : 0}, "N0") + " / " +
                           Engine::FormatNumber(int64_t{manager ? manager->BuilderCapacity() : 0}, "N0"),
                       ""});
  JobCards cards(context, sheet, jobs);
  // The order of these four calls is the order of the groups on the sheet.
  BuildingJobs(context, cards);
  ResearchJobs(context, research, cards);
  LaneJobs(context, cards);
  ArsenalJob(context, cards);
  // The size test keeps the index valid if fewer cards came back than were asked for.
  if (stats.size() == 2) stats[1]->SetText(Engine::FormatNumber(static_cast<int64_t>(cards.Count()), "N0"));
  if (cards.Empty())
    sheet.HeroCard("NoJobs", context.L("Kuyruklar boş", "Queues are empty"),
                   context.L("Yeni bir yükseltme veya üretim başlat.", "Start an upgrade or production job."),
                   Engine::NoTexture, "home", 98);
  // Must come after the last row has been added, since Refresh copies the list as it stands. With
  // no rows it is a function that does nothing.
  sheets.SetRefreshDetails(cards.Refresh());
  HudContext* shared = &context;
  Engine::UI::Button* footer = sheet.SheetFooter(
      "Buildings", context.L("BİNALARI GÖR", "VIEW BUILDINGS"),
      OnSheet(jobs, [shared] { shared->Call("OpenBuildings", shared->HooksOf<BuildingHooks>().OpenBuildings); }));
  Gate(footer, Joined(shared, &BuildingHooks::OpenBuildings));
}

// --- Fleets

void HubScreens::OpenFleets() {
  HudSheetHost& sheets = context.Sheets();
  const SheetScope* fleetSheet = sheets.OpenSheet(context.L("Filolar", "Fleets"));
  sheets.SetReopen([this] { OpenFleets(); });
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Fleets::FleetAllocationService* fleets = session ? session->Fleets() : nullptr;
  // Without a fleet service the span is empty, so the overview shows zeros and no fleet cards
  // follow.
  const std::span<const Core::FleetSlotSaveData> slots =
      fleets ? fleets->Slots() : std::span<const Core::FleetSlotSaveData>{};
  int64_t assigned = 0;
  int64_t units = 0;
  // Shared by the overview total and the cards below, so the cards' figures add up to the total.
  const auto unitsOf = [](const Core::FleetSlotSaveData& slot) {
    int64_t count = 0;
    for (const Core::FleetUnitEntry& entry : slot.Entries) count += entry.TotalCount();
    return count;
  };
  for (const Core::FleetSlotSaveData& slot : slots) {
    // An id that is present but empty counts as no captain; the card's detail text applies the
    // same test.
    if (slot.AssignedCaptainId && !slot.AssignedCaptainId->empty()) ++assigned;
    units += unitsOf(slot);
  }
  sheet.StatCards("FleetOverview",
                  {context.L("Filolar", "Fleets"), context.L("Atanan kaptan", "Assigned captains"),
                   context.L("Toplam birim", "Total units")},
                  {Engine::FormatNumber(static_cast<int64_t>(slots.size()), "N0"), Engine::FormatNumber(assigned, "N0"),
                   Engine::FormatNumber(units, "N0")});
  HudContext* shared = &context;
  // Passed to the roster screen as its way back; it draws this sheet anew, so changes made there
  // show up.
  const std::function<void()> back = [this] { OpenFleets(); };
  Engine::UI::Button* roster = sheet.ActionButton(
      "DutyRoster", context.L("Aktif kaptan kadrosu", "Active captain roster"), OnSheet(fleetSheet, [shared, back] {
        shared->Call("OpenDutyRoster", shared->HooksOf<HubHooks>().OpenDutyRoster, back, std::string());
      }));
  Gate(roster, Joined(shared, &HubHooks::OpenDutyRoster));
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  // The button is added only when the server's view reports exactly this protocol; with no remote
  // client or no view it is left out.
  if (view && view->ColonyPvpProtocol == 1) {
    Engine::UI::Button* attacks = sheet.ActionButton(
        "PvpFleetJourneys", context.L("Koloni seferleri", "Colony attacks"), OnSheet(fleetSheet, [shared] {
          // The world map is shown first and the missions after it. The gate below watches only
          // the missions slot.
          shared->Call("ShowWorldMap", shared->HooksOf<ReopenHooks>().ShowWorldMap);
          shared->Call("ShowPvpMissions", shared->HooksOf<HubHooks>().ShowPvpMissions);
        }));
    Gate(attacks, Joined(shared, &HubHooks::ShowPvpMissions));
  }
  const Core::CaptainPresentationCatalog* catalogue =
      session && session->Database() ? session->Database()->CaptainPresentation() : nullptr;
  for (const Core::FleetSlotSaveData& slot : slots) {
    const int32_t index = slot.SlotIndex;
    // Stays null for an unassigned slot and for an id that the catalogue lacks. In the second case
    // the name is built from the id with an empty display name, and the card has no portrait.
    const Core::CaptainPresentationCatalog::Entry* captain =
        catalogue && slot.AssignedCaptainId ? catalogue->Get(*slot.AssignedCaptainId) : nullptr;
    std::string detail =
        slot.AssignedCaptainId && !slot.AssignedCaptainId->empty()
            ? Captains::CaptainNames::Full(*slot.AssignedCaptainId, captain ? captain->displayName : "")
            : context.L("Kaptan atanmadı", "No captain assigned");
    detail += " · " + Engine::FormatNumber(unitsOf(slot), "N0") + context.L(" birim", " units");
    // Slot indexes count from zero, and only the title adds one: index 0 reads "Fleet 1" while the
    // editor still receives 0.
    Engine::UI::Button* card = sheet.RouteCard(
        "ManageFleet:" + std::to_string(index), context.L("Filo ", "Fleet ") + std::to_string(index + 1), detail,
        OnSheet(fleetSheet,
                [shared, index] {
                  shared->Call("OpenFleetEditor", shared->HooksOf<HubHooks>().OpenFleetEditor, index, false,
                               std::string(), std::function<void()>());
                }),
        captain ? captain->portrait : nullptr, "fleet");
    // The detail can hold a captain name built from a saved id, so markup is switched off once the
    // card and its texts exist.
    if (card) Plain(card->GetGameObject());
    Gate(card, Joined(shared, &HubHooks::OpenFleetEditor));
  }
  FleetRoutes(fleetSheet);
}

// Adds the row of three shortcuts at the foot of the fleets sheet. It needs the sheet's own object
// as the new parent, so without a scope or that object it adds nothing.
void HubScreens::FleetRoutes(const SheetScope* fleetSheet) {
  Engine::GameObject* modal = fleetSheet ? fleetSheet->Sheet() : nullptr;
  if (!modal) return;
  HudContext* shared = &context;
  HudSheetHost* sheets = &context.Sheets();
  Engine::UI::RectTransform* market = sheet.MarketRow("FleetRoutes", 54);
  if (!market) return;
  // Pinned below the scrolling rows, as the sheet footer is.
  market->GetGameObject().SetParent(modal);
  Engine::UI::RectTransform& row = *market;
  // Keeps a button's gate next to its action. Both have to name the same hook, or the button would
  // look enabled with nothing behind it, or the reverse.
  struct Route {
    const char* id;
    std::string title;
    std::function<bool()> joined;
    std::function<void()> action;
  };
  const Route routes[] = {
      {"Exploration", context.L("Keşif", "Explore"), Joined(shared, &BuildingRouteHooks::OpenExploration),
       [shared, sheets] {
         // The sheet is closed before the panel opens. The way back goes through the OpenFleets
         // slot, so it uses whatever opener is installed at that time.
         sheets->CloseSheet();
         // The panel's back brings the player to this sheet again.
         shared->Call("OpenExploration", shared->HooksOf<BuildingRouteHooks>().OpenExploration,
                      std::function<void()>(
                          [shared] { shared->Call("OpenFleets", shared->HooksOf<BuildingRouteHooks>().OpenFleets); }));
       }},
      {"FleetCommand", context.L("Tersane", "Shipyard"), Joined(shared, &BuildingHooks::OpenBuildingType),
       [shared] {
         shared->Call("OpenBuildingType", shared->HooksOf<BuildingHooks>().OpenBuildingType,
                      std::string("SpaceShipyard"));
       }},
      {"Garrison", context.L("Garnizon", "Garrison"), Joined(shared, &HubHooks::OpenFleetEditor),
       [shared] {
         // Uses the same editor as the fleet cards but passes true where they pass false, together
         // with a fixed index of 0.
         shared->Call("OpenFleetEditor", shared->HooksOf<HubHooks>().OpenFleetEditor, int32_t{0}, true, std::string(),
                      std::function<void()>());
       }},
  };
  for (const Route& route : routes) {
    Engine::UI::Button& button = widgets.MakeButton(row, route.id, route.title, OnSheet(fleetSheet, route.action));
    // Reuses the button's layout element if it has one, so its settings below are not split
    // between two components.
    auto* layout = button.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
    if (!layout) layout = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    // Equal flexible widths share out the row's spare space evenly, and a zero minimum lets long
    // titles give way on a narrow screen.
    layout->SetFlexibleWidth(1);
    layout->SetMinWidth(0);
    Gate(&button, route.joined);
  }
}

// --- Profile

bool HubScreens::SignedIn() const {
  // Requires a configured client and a player id from the connection. A client without an id
  // counts as signed out, which gives the local profile sheet.
  const Server::ArenaRemoteClient* remote = context.Remote();
  return remote && remote->Configured() && !remote->Connection().PlayerId.empty();
}

// Signed in, the profile belongs to another screen and is reached through its hook; signed out, a
// smaller sheet is built here from whatever view and session data exist.
void HubScreens::OpenProfile() {
  const Server::ArenaRemoteClient* remote = context.Remote();
  HudContext* shared = &context;
  if (SignedIn()) {
    // The remote client is not null here, because SignedIn has just tested it.
    context.Call("OpenPlayerProfile", context.HooksOf<HubHooks>().OpenPlayerProfile, remote->Connection().PlayerId,
                 std::function<void()>());
    return;
  }
  HudSheetHost& sheets = context.Sheets();
  const SheetScope* profile = sheets.OpenSheet(context.L("Komutan profili", "Commander profile"));
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  // Each level may be absent: the view, its profile, the display name and the name's own text. Any
  // gap leads to the generic title.
  const std::string name = view && view->Profile && view->Profile->DisplayName && !view->Profile->DisplayName->empty()
                               ? *view->Profile->DisplayName
                               : context.L("Komutan", "Commander");
  sheet.HeroCard("CommanderHero", name, context.L("Ana koloni komutanı", "Colony commander"), Engine::NoTexture,
                 "captains", 98);
  // The card is found by the id given to HeroCard above, so the two strings must match. The name
  // may come from the server, which is why its markup is switched off.
  if (Engine::UI::RectTransform* content = sheets.Content())
    if (Engine::GameObject* hero = content->GetGameObject().FindChild("CommanderHero")) Plain(*hero);
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const int32_t centre = session && session->Buildings() ? session->Buildings()->CommandCenterLevel() : 0;
  // The server's progress takes precedence over the save whenever it is present, even if its value
  // is lower: 0 from the server hides 3 in the save. With neither source the level is 0.
  const int32_t vip = view && view->Progress              ? view->Progress->Vip
                      : session && session->Progression() ? session->Progression()->VipLevel
                                                          : 0;
  sheet.StatCards("CommanderStats", {context.L("Komuta Merkezi", "Command Centre"), "VIP"},
                  {Engine::FormatNumber(int64_t{centre}, "N0"), Engine::FormatNumber(int64_t{vip}, "N0")});
  // A connection line with nothing to say would be an empty strip.
  if (const std::string status = connectionStatus ? connectionStatus() : std::string(); !status.empty())
    sheet.Notice(status);
  const std::function<void()> back = [this] { OpenProfile(); };
  HudSheetHost* host = &sheets;
  // A pointer to the chrome's live table, so the VIP slot is read at the gate's check and at the
  // tap, not at the drawing.
  CommandChrome::Actions* actions = &chrome.GetActions();
  // Ties the three parts of a menu entry together: the button, the guard that limits its action to
  // this sheet, and the gate that follows its hook.
  const auto add = [&](const char* id, const std::string& title, std::function<bool()> joined,
                       std::function<void()> action) {
    Gate(sheet.ActionButton(id, title, OnSheet(profile, std::move(action))), std::move(joined));
  };
  add("ColonyPower207", context.L("Güç kırılımı", "Power breakdown"), Joined(shared, &HubHooks::OpenColonyPower207),
      [shared, back] { shared->Call("OpenColonyPower207", shared->HooksOf<HubHooks>().OpenColonyPower207, back); });
  // The VIP slot sits in the chrome's actions and not in a hook group, so Joined cannot reach it
  // and the test is written out.
  add(
      "Vip", "VIP", [actions] { return static_cast<bool>(actions->OpenVip); },
      [shared, host, actions, back] {
        // This entry leaves through the host's Navigate with the way back as its second argument,
        // whereas the account entry closes the sheet itself and hands the way back to the hook.
        host->Navigate([shared, actions] { shared->Call("OpenVip", actions->OpenVip); }, back);
      });
  add("Account", context.L("Hesap ve bağlantı", "Account & connection"), Joined(shared, &MenuHooks::OpenAccount),
      [shared, host, back] {
        host->CloseSheet();
        shared->Call("OpenAccount", shared->HooksOf<MenuHooks>().OpenAccount, back);
      });
}

}  // namespace QuarnHalvane::UI
