/*
 * Builds the research pages of the colony HUD: a hub of branch circles, a branch's tier tree, one
 * research's detail with its action dock, its level list, and the research building's page. Each
 * page opens as a new sheet filled from the live research manager, and its buttons lead to other
 * pages or back. A sheet shows the moment it was drawn, so callbacks that act on a job or a level
 * keep the drawn id and level and compare them with the live ones first. Timers and the dock
 * follow through refresh steps registered with the sheet's scope. Page builders check their ticket
 * after steps that may redraw, because a redraw replaces the sheet.
 */
#include "ui/screens/research/research_screens.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "core/colony_hud_theme.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/modifiers/modifier_target.h"
#include "core/resource_definition.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/modifier_service.h"
#include "economy/production/production_system.h"
#include "economy/research/research_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/json/json_value.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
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
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/roads/colony_speedup_road.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/research_graphics.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Core::ResearchBranch;
using Core::ResearchDefinition;
using Core::ResearchLevelData;
using Economy::ResearchActionResult;
using Economy::ResearchJob;
using Engine::Color;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// The host's way to build this feature: the factory takes every service from the hud passed in and
// gives them to the constructor. Rows() hands the table out.
constexpr HudFeatureRow Rows[] = {
    {"ResearchScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> {
       return std::make_unique<ResearchScreens>(hud.Context(), hud.Widgets(), hud.Sheet(), hud.Costs(), hud.EditGates(),
                                                hud.Actions(), hud.CrateApprovals(), hud.Speedups());
     }},
};

// Indexed by the branch's number, so the order must follow ResearchBranch and there must be an
// entry for each circle of the hub. The names go into object names, not on screen, which is why
// they are not translated: index 0 gives "ResearchBranch:Economy".
constexpr const char* BranchNames[] = {"Economy",   "Engineering",  "Military", "Logistics",
                                       "Committee", "Colonization", "DeepSpace"};

// Guards the colour, title and symbol tables, which are indexed by the branch's number. An enum
// value cast from other data can lie outside them on either side, so both bounds are tested.
bool Known(ResearchBranch branch) {
  const auto index = static_cast<int32_t>(branch);
  return index >= 0 && index < static_cast<int32_t>(ColonyHudTables::ResearchBranchCount);
}

// Scales the alpha as well as the colour, so the result is more transparent and not just darker:
// {1, 0.5, 0, 1} by 0.4 gives {0.4, 0.2, 0, 0.4}.
Color Scaled(Color colour, float by) { return {colour.r * by, colour.g * by, colour.b * by, colour.a * by}; }

// Having no job gives an empty id, so one string comparison notices a job that started, ended or
// was replaced since the drawing.
std::string JobIdOf(const ResearchJob* job) { return job ? job->Id() : std::string(); }

// Dereferences the text without a test, so callers check what Paragraph gave them first. The text
// is returned so that a further setting, such as the alignment, can be chained.
Engine::UI::Text& Line(Engine::UI::Text* text, int size, Color colour) {
  text->SetFontSize(size);
  text->SetColor(colour);
  return *text;
}

// The hub's branch circle: its title across the middle, its symbol above and its levels below.
constexpr UiPlacement BranchTitlePlace = UiPlacement::Span({0.06f, 0.31f}, {0.94f, 0.65f}, {});
// The three bands are fractions of the circle's box and do not overlap: levels from 0.14 to 0.3,
// title from 0.31 to 0.65, symbol from 0.68 to 0.88.
constexpr UiPlacement BranchIconPlace = UiPlacement::Span({0.4f, 0.68f}, {0.6f, 0.88f}, {});
constexpr UiPlacement BranchLevelsPlace = UiPlacement::Span({0.1f, 0.14f}, {0.9f, 0.3f}, {});

// A tree node: a wide one fills its row, the others take a half each; the icon hangs from the
// top, the name and the level under it, the status, the duration and the level track at the foot.
constexpr UiInsets NodeGap{4, 0, 4, 0};
constexpr UiPlacement WideNodePlace = UiPlacement::Fill(NodeGap);
// Entry 0 is the left half and entry 1 the right half; DrawNode picks one by the node's column.
constexpr UiPlacement NodeColumnPlaces[] = {UiPlacement::Span({0, 0}, {0.5f, 1}, NodeGap),
                                            UiPlacement::Span({0.5f, 0}, {1, 1}, NodeGap)};
// The centre lies 51 below the top and the icon is 32 high, so it covers 35 to 67 and ends just
// before the name, which starts at 72.
constexpr UiPlacement NodeIconPlace = UiPlacement::Centred({0.5f, 1}, {32, 32}).Moved({0, -51});
constexpr UiPlacement NodeNamePlace = UiPlacement::Top({7, 0, 7, 72}, 40);
constexpr UiPlacement NodeLevelPlace = UiPlacement::Top({5, 0, 5, 6}, 19);
// The foot is a tight stack: the status covers 6 to 37 above the edge, the level track 38 to 41
// and the duration 43 to 62. Changing one height means moving the ones above it.
constexpr UiPlacement NodeStatusPlace = UiPlacement::Bottom({5, 6, 5, 0}, 31);
constexpr UiPlacement NodeDurationPlace = UiPlacement::Bottom({5, 43, 5, 0}, 19);
constexpr UiPlacement LevelTrackPlace = UiPlacement::Bottom({9, 38, 9, 0}, 3);
// The track's fill, empty; its right anchor shows the levels done.
constexpr UiPlacement LevelFillPlace = UiPlacement::Span({0, 0}, {0, 1}, {});

// The detail's hero: the emblem at the left, the icon on it, the heading beside them.
constexpr UiPlacement HeroEmblemPlace = UiPlacement::Box({0, 0.5f}, {8, -42}, {84, 84});
// Centred on the emblem: that starts at 8 and is 84 wide, so its middle is 8 + 42 = 50.
constexpr UiPlacement HeroIconPlace = UiPlacement::Centred({0, 0.5f}, {38, 38}).Moved({50, 0});
// The left inset of 100 keeps the heading clear of the emblem, which ends at 8 + 84 = 92.
constexpr UiPlacement HeroHeadingPlace = UiPlacement::Fill({100, 14, 8, 14});
constexpr UiPlacement SummaryValuesPlace = UiPlacement::Fill({12, 12, 12, 12});

using DrawnNodes = std::map<const ResearchDefinition*, RectTransform*>;

// The links between drawn nodes: each gate of a research, and of its next level, from a drawn
// research it asks for; lit once that one is at the level asked.
std::vector<ResearchLinksGraphic::Edge> Links(const DrawnNodes& drawn,
                                              const std::function<int32_t(const ResearchDefinition&)>& levelOf) {
  std::vector<ResearchLinksGraphic::Edge> edges;
  for (const auto& [research, node] : drawn) {
    std::vector<const Core::ResearchGateGroup*> groups;
    for (const Core::ResearchGateGroup& group : research->gateGroups) groups.push_back(&group);
    // A research at its top level has no next level, so only its own gates give links then.
    if (const ResearchLevelData* next = research->GetLevel(levelOf(*research) + 1))
      for (const Core::ResearchGateGroup& group : next->gateGroups) groups.push_back(&group);
    // Every option of a group gets its own edge, and a research named by both the general gates
    // and the next level's gates gets two.
    for (const Core::ResearchGateGroup* group : groups)
      for (const Core::ResearchPrerequisite& option : group->options) {
        // Only drawn nodes can be linked, so a prerequisite from another branch, or one hidden by
        // a filter, is passed over without a line.
        const auto from = drawn.find(option.research);
        if (!option.research || from == drawn.end()) continue;
        // Lit by the level reached now: an option that asks for level 3 stays unlit at level 2 and
        // lights at 3.
        edges.push_back({from->second, node, levelOf(*option.research) >= option.RequiredLevel()});
      }
  }
  return edges;
}

}  // namespace

// The qualifier is needed: inside the class a plain Rows names this function and not the table.
std::span<const HudFeatureRow> ResearchScreens::Rows() { return UI::Rows; }

// One drawing of the detail sheet, kept by the sheet: its dock's refresh and its button reach it
// through a weak pointer, which expires with the sheet.
struct ResearchScreens::Detail {
  const ResearchDefinition* research = nullptr;
  // The level when the sheet was drawn. RefreshDock and Press compare it with the live level and
  // redraw when they differ.
  int32_t current = 0;
  // The level the dock offers, current + 1. It is read without a null test, which holds because
  // the dock is built only when that level exists.
  const ResearchLevelData* next = nullptr;
  // The job seen when the sheet was drawn, empty if there was none. It decides whether the drawing
  // is still true, together with the level.
  std::string jobId;
  ActionDock dock;
  // A handle and not a pointer, because the button can be destroyed while this drawing is still
  // held; RefreshDock stops once it is gone.
  Engine::Handle<Engine::UI::Button> button;
  // Opens the detail anew, which drops the sheet that keeps this object. Copy it to a local before
  // calling it, or the function would be destroyed while it runs.
  std::function<void()> redraw;
  // Filled only when a job was running at the time of drawing; otherwise it stays empty and
  // RefreshDock skips it.
  std::function<void()> splitRefresh;
};

ResearchScreens::ResearchScreens(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, CostWidgets& costs,
                                 const HudEditGates& gates, ColonyActionRoad& road, CrateApproval& crates,
                                 ColonySpeedupRoad& speedups)
    : context(context),
      widgets(widgets),
      sheet(sheet),
      costs(costs),
      gates(gates),
      road(road),
      crates(crates),
      speedups(speedups),
      texts(context) {
  // Publishes the hub's entrance as a hook, so other parts of the HUD can open it without knowing
  // this class. The hook captures this object, so it is valid only as long as the object lives.
  context.HooksOf<BuildingRouteHooks>().OpenResearch = [this] { OpenResearch(); };
}

// Asked for afresh at each use instead of being stored, because the session can be absent. Callers
// must expect null.
Economy::ResearchManager* ResearchScreens::Manager() const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return session ? session->Research() : nullptr;
}

// Without a manager each research reads as level 0, the same as one not yet started, so drawing
// code needs no separate case.
int32_t ResearchScreens::LevelOf(const ResearchDefinition& research) const {
  const Economy::ResearchManager* manager = Manager();
  return manager ? manager->GetLevel(&research) : 0;
}

// A branch outside the tables gets the placeholder "T?" instead of an index past their end.
std::string ResearchScreens::BranchTitle(ResearchBranch branch) const {
  if (!Known(branch)) return "T?";
  const auto index = static_cast<size_t>(branch);
  return std::string(context.English() ? ColonyHudTables::ResearchEnglish[index]
                                       : ColonyHudTables::ResearchTitles[index]);
}

Color ResearchScreens::BranchColour(ResearchBranch branch) {
  return Known(branch) ? ColonyHudTables::ResearchColours[static_cast<size_t>(branch)] : ColonyHudTables::Cyan;
}

// Takes the catalogue from the live manager and leaves filtering and ordering to the overload
// below; without a manager the list is empty.
std::vector<const ResearchDefinition*> ResearchScreens::BranchRows(ResearchBranch branch) const {
  const Economy::ResearchManager* manager = Manager();
  if (!manager) return {};
  return BranchRows(manager->All(), branch);
}

// Works on the list it is given and reads no session, so the result depends on its arguments
// alone. An unknown branch gives an empty list.
std::vector<const ResearchDefinition*> ResearchScreens::BranchRows(std::span<const ResearchDefinition* const> catalogue,
                                                                   ResearchBranch branch) {
  std::vector<const ResearchDefinition*> rows;
  if (!Known(branch)) return rows;
  // Researches of other catalogue versions stay out of the tree; the ones with levels earned
  // appear on the preserved page instead.
  for (const ResearchDefinition* research : catalogue)
    if (research && research->catalogueVersion == ResearchDefinition::CurrentCatalogueVersion &&
        !research->omitFromTree && research->branch == branch)
      rows.push_back(research);
  // DrawTier relies on equal tiers lying side by side. The sort is stable, so the catalogue's
  // order holds within a tier: tiers 2, 1, 2, 1 come out as the second and fourth entries, then
  // the first and third.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ResearchDefinition* a, const ResearchDefinition* b) { return a->tier < b->tier; });
  return rows;
}

ResearchScreens::BranchProgress ResearchScreens::Progress(ResearchBranch branch) const {
  return CountProgress(BranchRows(branch), [this](const ResearchDefinition& research) { return LevelOf(research); });
}

// Adds up levels, not finished researches, so a half-done research counts for the levels it has.
ResearchScreens::BranchProgress ResearchScreens::CountProgress(
    std::span<const ResearchDefinition* const> rows, const std::function<int32_t(const ResearchDefinition&)>& levelOf) {
  BranchProgress progress;
  for (const ResearchDefinition* research : rows) {
    if (!research) continue;
    // Levels are clamped to 0 and the maximum so that no research adds more than its share: levels
    // 7 of 5 and -1 of 3 give 5 + 0 done out of 8.
    progress.done += std::min(research->MaxLevel(), std::max(0, levelOf(*research)));
    progress.total += research->MaxLevel();
  }
  return progress;
}

// The duration shown to the player, with research speed modifiers applied as of the clock's
// present time, so the same level can show another value later.
int64_t ResearchScreens::ResearchSeconds(const ResearchLevelData& level) const {
  QuarnHalvane::Session::GameSession* session = context.Session();
  // Without a session, production system or clock there is nothing to scale by, and the unmodified
  // duration is returned.
  if (!session || !session->ProductionSystem() || !session->Clock()) return level.durationSeconds;
  return session->ProductionSystem()->ModifierService().ScaleDuration(
      level.durationSeconds, Core::ModifierTarget::ResearchSpeed, session->Clock()->Now());
}

// The first test that fits decides the text, so the order matters: running, complete, not in this
// phase, unmet requirement, and last the manager's own verdict.
std::string ResearchScreens::ResearchStatus(const ResearchDefinition& research) const {
  const Economy::ResearchManager* manager = Manager();
  if (!manager) return context.L("Kilitli · Dokun", "Locked · Tap");
  // A running job comes before the other tests, so a research being raised reads as in progress or
  // waiting for energy whatever its level or requirements say.
  if (const ResearchJob* job = manager->FindJob(&research)) {
    return job->Stalled ? context.L("Enerji bekliyor", "Waiting for energy")
                        : context.L("Araştırılıyor", "Researching");
  }
  const int32_t level = manager->GetLevel(&research);
  if (level >= research.MaxLevel()) return context.L("✓ Tamamlandı", "✓ Complete");
  if (!research.enabledInCurrentPhase) return context.L("Sistem bekleniyor", "System pending");
  // One unmet requirement is enough for the locked text. Testing this before CanResearch means
  // that a research both locked and too dear reads as locked, not as short of resources.
  for (const Economy::ResearchManager::Requirement& requirement : manager->Requirements(&research, level + 1))
    if (!requirement.Met) return context.L("Kilitli · Dokun", "Locked · Tap");
  switch (manager->CanResearch(&research)) {
    case ResearchActionResult::Success:
      return context.L("Araştırılabilir", "Available");
    case ResearchActionResult::CannotAfford:
      return context.L("Kaynak yetersiz · Dokun", "Need resources · Tap");
    // This research's own job has returned above, so here the lanes are taken by other studies.
    case ResearchActionResult::AlreadyResearching:
      return context.L("Araştırma hattı dolu", "Research queue full");
    default:
      return context.L("Kilitli · Dokun", "Locked · Tap");
  }
}

// Picks one of three looks: the resource's sprite from the theme, a drawn resource glyph when the
// theme has none, or a text symbol when the first level names no resource. None of them takes
// raycasts, so presses reach the button underneath.
void ResearchScreens::AddResearchIcon(RectTransform& parent, const ResearchDefinition& research, Color colour,
                                      const UiPlacement& place) const {
  RectTransform& rect = UiBuilder::Create("ResearchIcon:" + research.id, parent);
  place.ApplyTo(rect);
  // The first level alone decides the icon, so it stays the same as the research rises. A research
  // without levels falls through to the branch symbol.
  const ResearchLevelData* first = research.GetLevel(1);
  const Core::ResourceDefinition* resource = first ? first->resourceFilter : nullptr;
  if (resource) {
    const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
    const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
    if (std::shared_ptr<const Engine::Sprite> sprite = theme ? theme->Get(resource->id) : nullptr) {
      auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
      image->SetSprite(std::move(sprite));
      image->SetPreserveAspect(true);
      image->SetRaycastTarget(false);
      return;
    }
    // Fallback for a resource without a sprite. Water has its own shape and is cyan in each
    // branch; other resources take the branch's colour.
    auto* glyph = rect.GetGameObject().AddComponent<ResourceSymbol>();
    const bool water = resource->id == "Water";
    glyph->SetWater(water);
    glyph->SetColor(water ? ColonyHudTables::Cyan : colour);
    glyph->SetRaycastTarget(false);
    return;
  }
  // The symbol comes from words inside the effect's name, and the first match wins: a name holding
  // both "Energy" and "Construction" gets the energy symbol. With no match the branch's symbol is
  // used, and an unknown branch leaves it empty.
  const std::string effect = first ? first->EffectName : std::string();
  std::string symbol;
  if (effect.find("Energy") != std::string::npos || effect.find("Fuel") != std::string::npos ||
      effect == "ReactorSync") {
    symbol = "ϟ";
  } else if (effect.find("Population") != std::string::npos) {
    symbol = "P";
  } else if (effect.find("Construction") != std::string::npos) {
    symbol = "↑";
  } else if (Known(research.branch)) {
    symbol = std::string(ColonyHudTables::ResearchSymbols[static_cast<size_t>(research.branch)]);
  }
  auto* icon = rect.GetGameObject().AddComponent<HudSymbol>();
  icon->SetSymbol(symbol);
  icon->SetColor(colour);
  icon->SetRaycastTarget(false);
}

// The landing page. Its parts are added from top to bottom, so the order of the calls is the order
// on screen: intro, hub, running studies, building button, preserved research.
void ResearchScreens::OpenResearch() {
  SheetScope* scope = context.Sheets().OpenSheet(context.L("ARAŞTIRMA MERKEZİ", "RESEARCH CENTER"));
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  if (!rows) return;
  if (Engine::UI::Text* intro = sheet.Paragraph(
          context.L("Bilgiyi keşfet. Koloninin geleceğini şekillendir.", "Discover knowledge. Shape your colony."))) {
    Line(intro, 13, ColonyHudTables::Muted).SetAlignment(TextAnchor::UpperCenter);
  }

  RectTransform& hub = UiBuilder::Create("ResearchConstellation", *rows);
  UiBuilder::FixedHeight(hub.GetGameObject(), 370);
  RectTransform& emblem = UiBuilder::Create("Emblem", hub);
  UiBuilder::Stretch(emblem, 0);
  auto* constellation = emblem.GetGameObject().AddComponent<ResearchConstellationGraphic>();
  constellation->SetColor(ColonyHudTables::Cyan);
  auto* layout = hub.GetGameObject().AddComponent<ResearchHubLayout>();
  for (int i = 0; i < ResearchConstellationGraphic::Branches; ++i) HubBranch(*scope, hub, *layout, i);
  // Settles the hub's height at once, so that the rows below do not jump on the next frame.
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rows);
  // Comes after the forced rebuild so that the circles are set out in a hub whose size is settled.
  layout->Place();

  // Taken before the queue is drawn, because drawing it runs its first update, and that can reopen
  // this page and replace the sheet.
  const SheetTicket ticket = scope->Ticket();
  DrawResearchQueue(
      *scope, [this] { OpenResearch(); }, nullptr);
  // Once the ticket is closed the scope belongs to a sheet that is gone, and the two buttons below
  // must not be added through it.
  if (!ticket.Open()) return;
  CentreButton(*scope);
  PreservedButton(*scope);
}

// The index serves as branch number, table position and layout slot at once, so these three must
// keep the same order.
void ResearchScreens::HubBranch(SheetScope& scope, RectTransform& hub, ResearchHubLayout& layout, int index) {
  const auto branch = static_cast<ResearchBranch>(index);
  const BranchProgress progress = Progress(branch);
  const Color colour = BranchColour(branch);
  RectTransform& node = UiBuilder::Create(std::string("ResearchBranch:") + BranchNames[index], hub);
  auto* circle = node.GetGameObject().AddComponent<ResearchCircleGraphic>();
  circle->SetColor(colour);
  // The ring shows the share of levels done over the whole branch, the same counts as the label
  // below it.
  circle->SetProgress(progress.Share());
  auto* button = node.GetGameObject().AddComponent<Engine::UI::Button>();
  button->SetTargetGraphic(circle);
  Engine::UI::ColorBlock tints = button->Colors();
  tints.pressedColor = PressedTint;
  tints.fadeDuration = 0.08f;
  button->SetColors(tints);
  // The branch is captured by value, as the callback runs long after this call has returned.
  button->OnClick().Subscribe(scope.Guard([this, branch] { OpenResearchBranch(branch); }));
  layout.SetNode(index, &node);

  Placed(HudWidgets::Label(node, "BranchTitle", BranchTitle(branch), 12, ColonyHudTables::Ink),
         TextAnchor::MiddleCenter, BranchTitlePlace);
  RectTransform& iconRect = UiBuilder::Create("BranchIcon", node);
  BranchIconPlace.ApplyTo(iconRect);
  auto* icon = iconRect.GetGameObject().AddComponent<HudSymbol>();
  icon->SetSymbol(std::string(ColonyHudTables::ResearchSymbols[static_cast<size_t>(index)]));
  icon->SetColor(colour);
  icon->SetRaycastTarget(false);
  Placed(
      HudWidgets::Label(node, "BranchProgress", std::to_string(progress.done) + " / " + std::to_string(progress.total),
                        10, ColonyHudTables::Muted),
      TextAnchor::MiddleCenter, BranchLevelsPlace);
}

// Adds a shortcut to the research building. Without a session, its definition or a standing
// building the button is left out; if several stand, the first one found is used.
void ResearchScreens::CentreButton(SheetScope& scope) {
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!session) return;
  const Core::BuildingDefinition* centre =
      session->Database() ? session->Database()->GetBuilding("ResearchCenter") : nullptr;
  const Economy::BuildingManager* buildings = session->Buildings();
  const std::vector<Economy::BuildingInstance*> all =
      centre && buildings ? buildings->FindAll(centre) : std::vector<Economy::BuildingInstance*>();
  if (all.empty()) return;
  // The id is kept and not the instance, because the building can be gone or replaced by the time
  // the button is pressed. The press looks it up again and falls back to the hub if it finds
  // nothing.
  const std::string uniqueId = all.front()->UniqueId();
  sheet.ActionButton("ResearchBuildingUpgrade",
                     context.L("Merkez seviyesi ", "Center level ") + std::to_string(all.front()->Level()) + "  ·  " +
                         context.L("Yükselt / Bilgi", "Upgrade / Info"),
                     scope.Guard([this, uniqueId] {
                       Economy::BuildingManager* live = context.Session() ? context.Session()->Buildings() : nullptr;
                       if (const Economy::BuildingInstance* found = live ? live->Find(uniqueId) : nullptr)
                         OpenResearchBuilding(found);
                       else
                         OpenResearch();
                     }));
}

// The button appears only if at least one research of another catalogue version has a level above
// 0, so the preserved page is never offered with an empty list.
void ResearchScreens::PreservedButton(SheetScope& scope) {
  const Economy::ResearchManager* manager = Manager();
  if (manager && std::any_of(manager->All().begin(), manager->All().end(), [this](const ResearchDefinition* r) {
        return r && r->catalogueVersion != ResearchDefinition::CurrentCatalogueVersion && LevelOf(*r) > 0;
      })) {
    sheet.ActionButton("ResearchLegacy", context.L("Korunan eski araştırmalar", "Preserved research"),
                       scope.Guard([this] { OpenPreservedResearch(); }));
  }
}

// A plain list that registers no refresh step; the levels are those at the time of opening.
void ResearchScreens::OpenPreservedResearch() {
  context.Sheets().OpenSheet(context.L("Korunan araştırmalar", "Preserved research"), [this] { OpenResearch(); });
  sheet.Paragraph(context.L(
      "Eski ilerleme orantılı aktarılır. Aynı etki iki kez eklenmez; kazanılmış yüksek bonus korunur.",
      "Progress transfers proportionally. Matching bonuses are not duplicated; existing stronger benefits are "
      "preserved."));
  const Economy::ResearchManager* manager = Manager();
  if (!manager) return;
  for (const ResearchDefinition* research : manager->All()) {
    if (!research || research->catalogueVersion == ResearchDefinition::CurrentCatalogueVersion) continue;
    const int32_t level = LevelOf(*research);
    if (level <= 0) continue;
    sheet.Paragraph(texts.ResearchName208(*research) + " · " + std::to_string(level) + "/" +
                    std::to_string(research->MaxLevel()));
  }
}

// Draws one block per running study and keeps them up to date. The refresh argument reopens the
// calling page when a lane changes; excluded leaves out the research whose own dock already shows
// its progress. It may redraw before it returns, so callers test their ticket afterwards.
void ResearchScreens::DrawResearchQueue(SheetScope& scope, std::function<void()> refresh,
                                        const ResearchDefinition* excluded) {
  const Economy::ResearchManager* manager = Manager();
  if (!manager) return;
  // With a single lane available a second study can still be active, one begun while the second
  // lane was open. It runs to its end, and the other notice says so.
  if (manager->AvailableLanes() > 1) {
    sheet.Notice(
        context.L("4 bağlı Sinyal · İki araştırma hattı açık", "4 connected Signals · Two research lanes available"));
  } else if (manager->Jobs()[1].Active()) {
    sheet.Notice(context.L("Sinyal hakkı kapandı; başlamış ikinci araştırma tamamlanacak.",
                           "Signal right lost; the started second study will finish."));
  }
  if (!manager->IsResearching()) return;
  // Shared, because the refresh step below uses the list long after this function has returned.
  auto updates = std::make_shared<std::vector<std::function<void()>>>();
  for (const ResearchJob& job : manager->Jobs())
    if (job.Active() && job.Research != excluded) DrawResearchWork(scope, job, refresh, *updates);
  // Empty when the only running study is the excluded one; no step is registered then.
  if (updates->empty()) return;
  // A step that redraws ends the pass: the steps after it belong to the sheet it destroyed.
  std::function<void()> lanes = [updates, ticket = scope.Ticket()] {
    for (const std::function<void()>& update : *updates) {
      if (!ticket.Open()) return;
      update();
    }
  };
  // Registered before the first run, since that run may redraw and take the scope with it. The
  // first run fills the times and bars at once instead of leaving them blank until the next
  // refresh.
  scope.AddRefresh(lanes);
  lanes();
}

// Draws one lane and appends the step that updates it. The step is not run here but by the caller,
// after all lanes are drawn, so a redraw cannot strike halfway through.
void ResearchScreens::DrawResearchWork(SheetScope& scope, const ResearchJob& job, std::function<void()> refresh,
                                       std::vector<std::function<void()>>& updates) {
  RectTransform* rows = scope.Rows();
  if (!rows || !job.Research) return;
  // Slot, id and name are copied because the callbacks outlive this call, while the job reference
  // shows whatever the lane holds later.
  const int32_t slot = job.Slot;
  const std::string jobId = job.Id();
  const std::string name = texts.ResearchName208(*job.Research);
  sheet.Section(nullptr, context.L("ARAŞTIRMA HATTI ", "RESEARCH LANE ") + std::to_string(slot + 1));
  if (Engine::UI::Text* title = sheet.Paragraph(name + " · " + std::to_string(job.TargetLevel)))
    Line(title, 14, ColonyHudTables::Ink);
  // Created empty to hold its place between the title and the bar; the update step writes the
  // remaining time into it.
  Engine::UI::Text* time = sheet.Paragraph("");
  if (time) Line(time, 12, ColonyHudTables::Muted);
  Engine::UI::Image& fill =
      HudWidgets::ProgressTrack(*rows, slot == 0 ? "ResearchQueue" : "ResearchQueue1", ColonyHudTables::Cyan);
  // The fill is returned, but its parent, the track, has the height the layout must reserve.
  if (RectTransform* track = fill.GetRectTransform()->ParentRect()) UiBuilder::FixedHeight(track->GetGameObject(), 8);

  HudContext* shared = &context;
  ColonySpeedupRoad* road = &speedups;
  Engine::UI::Button* button = sheet.ActionButton(
      slot == 0 ? "ResearchSpeedups" : "ResearchSpeedups1", context.L("Hızlandırma kullan", "Use speedups"),
      scope.Guard([this, shared, road, slot, jobId, name, refresh] {
        const Economy::ResearchManager* manager = Manager();
        // A lane whose job changed since drawing redraws instead of opening another job's sheet.
        if (!manager || manager->Jobs()[static_cast<size_t>(slot)].Id() != jobId || !road->ActiveWork(jobId)) {
          shared->Call("refresh", refresh);
          return;
        }
        shared->Call("OpenJobSpeedups", shared->HooksOf<DrawerHooks>().OpenJobSpeedups, jobId, name, refresh, false);
      }));
  // The gate gets a function and not a value, so it sees whether the hook is set at the time it
  // asks, not at the time of drawing.
  if (button)
    ActionSlotGate::Bind(*button,
                         [shared] { return static_cast<bool>(shared->HooksOf<DrawerHooks>().OpenJobSpeedups); });

  // The texts and bars can be destroyed before the step runs again, so it holds handles and skips
  // those that are gone.
  Engine::Handle<Engine::UI::Text> timeHandle(time);
  Engine::Handle<Engine::UI::Image> fillHandle(&fill);
  updates.push_back([this, shared, slot, jobId, refresh, timeHandle, fillHandle] {
    const Economy::ResearchManager* manager = Manager();
    const QuarnHalvane::Session::GameSession* session = shared->Session();
    if (!manager || !session || !session->Clock()) return;
    const ResearchJob& live = manager->Jobs()[static_cast<size_t>(slot)];
    // The lane is empty or holds another study, so this drawing is out of date. The page is
    // redrawn and the step ends without touching its widgets.
    if (live.Id() != jobId) {
      shared->Call("refresh", refresh);
      return;
    }
    const int64_t remaining = live.Countdown.RemainingSeconds(*session->Clock());
    if (Engine::UI::Text* text = timeHandle.Get())
      text->SetText((live.Stalled ? shared->L("Enerji bekliyor · ", "Waiting for energy · ") : std::string()) +
                    UiFormat::Duration(remaining));
    // At least 1, so a job whose start and end coincide does not divide by zero.
    const int64_t span = std::max<int64_t>(1, live.Countdown.EndTimestamp() - live.Countdown.StartTimestamp());
    // The bar fills as time runs out: with a span of 200 seconds and 50 remaining it stands at 1 -
    // 0.25 = 0.75.
    if (Engine::UI::Image* bar = fillHandle.Get())
      HudWidgets::SetProgress(*bar, 1.0f - static_cast<float>(remaining) / static_cast<float>(span));
  });
}

// Also serves as the redraw for the filters, the queue and outdated nodes, which all call it again
// with the same branch.
void ResearchScreens::OpenResearchBranch(ResearchBranch branch) {
  SheetScope* scope = context.Sheets().OpenSheet(BranchTitle(branch), [this] { OpenResearch(); });
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  if (!rows) return;
  if (Engine::UI::Text* intro =
          sheet.Paragraph(context.L("Katmanlar aşağı doğru ilerler. Her kart kendi önkoşulunu gösterir.",
                                    "Scroll down through the tiers. Each card shows its requirements."))) {
    Line(intro, 12, ColonyHudTables::Muted);
  }
  BranchFilters(*scope, *rows, branch);
  // The queue can redraw the branch as soon as it is drawn; without this ticket the tree would go
  // into a sheet already replaced.
  const SheetTicket ticket = scope->Ticket();
  DrawResearchQueue(
      *scope, [this, branch] { OpenResearchBranch(branch); }, nullptr);
  if (!ticket.Open()) return;
  BranchTree(*scope, *rows, branch);
}

// The two flags belong to this object and not to the sheet, so a filter set in one branch still
// holds in the next one opened.
void ResearchScreens::BranchFilters(SheetScope& scope, RectTransform& rows, ResearchBranch branch) {
  RectTransform& filters = UiBuilder::Create("ResearchFilters", rows);
  UiBuilder::FixedHeight(filters.GetGameObject(), 40);
  UiBuilder::HorizontalGroup(filters.GetGameObject(), 6, {0, 0, 0, 0});
  // The button flips the flag it points to and reopens the branch, which draws the captions and
  // the tree from the new state. The pointer must lead to a member, since it is used after this
  // function ends.
  const auto filter = [&](std::string id, std::string caption, bool* flag) {
    Engine::UI::Button& button = widgets.MakeButton(filters, std::move(id), caption, scope.Guard([this, flag, branch] {
      *flag = !*flag;
      OpenResearchBranch(branch);
    }));
    auto* element = button.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
    if (!element) element = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    // With no minimum or preferred width and equal flexible widths, the two buttons share the row
    // evenly, however long their captions are in either language.
    element->SetMinWidth(0);
    element->SetPreferredWidth(0);
    element->SetFlexibleWidth(1);
  };
  filter("ResearchAvailableFilter",
         researchOnlyAvailable ? context.L("✓ Açılabilir", "✓ Available") : context.L("Açılabilir", "Available"),
         &researchOnlyAvailable);
  filter("ResearchCompletedFilter",
         researchHideCompleted ? context.L("✓ Tamamlanan gizli", "✓ Hide complete")
                               : context.L("Tamamlananı gizle", "Hide complete"),
         &researchHideCompleted);
}

// Both filters can be on at once, and a research must then pass both. The tier order of BranchRows
// is kept, which DrawTier needs.
std::vector<const ResearchDefinition*> ResearchScreens::ShownRows(ResearchBranch branch) const {
  const Economy::ResearchManager* manager = Manager();
  std::vector<const ResearchDefinition*> kept;
  for (const ResearchDefinition* research : BranchRows(branch)) {
    // Anything but Success drops out here, so a study that is affordable but locked, or open but
    // too dear, is hidden as well.
    if (researchOnlyAvailable && (!manager || manager->CanResearch(research) != ResearchActionResult::Success))
      continue;
    if (researchHideCompleted && LevelOf(*research) >= research->MaxLevel()) continue;
    kept.push_back(research);
  }
  return kept;
}

void ResearchScreens::BranchTree(SheetScope& scope, RectTransform& rows, ResearchBranch branch) {
  RectTransform& paths = UiBuilder::Create("ResearchPaths", rows);
  // The links lie across the whole list of rows. Left in the layout, they would take a row of
  // their own and push the tiers down.
  paths.GetGameObject().AddComponent<Engine::UI::LayoutElement>()->SetIgnoreLayout(true);
  UiBuilder::Stretch(paths, 0);
  auto* links = paths.GetGameObject().AddComponent<ResearchLinksGraphic>();
  const Color colour = BranchColour(branch);
  links->SetColor(colour);

  const std::vector<const ResearchDefinition*> kept = ShownRows(branch);
  DrawnNodes drawn;
  // DrawTier returns the index after the tier it drew. The first entry always matches its own
  // tier, so the index moves forward each time and the loop ends.
  for (size_t i = 0; i < kept.size();) i = DrawTier(scope, rows, kept, i, colour, drawn);

  std::vector<ResearchLinksGraphic::Edge> edges =
      Links(drawn, [this](const ResearchDefinition& research) { return LevelOf(research); });
  // The edges refer to the nodes' rectangles, so the layout is settled before they are handed
  // over.
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rows);
  links->SetEdges(std::move(edges));

  // Only a fully empty tree gets this line; a branch with some nodes hidden says nothing about it.
  if (drawn.empty()) {
    if (Engine::UI::Text* empty =
            sheet.Paragraph(context.L("Bu filtreye uyan araştırma yok.", "No research matches this filter.")))
      Line(empty, 13, ColonyHudTables::Muted);
  }
}

// Draws the run of researches that share the tier at first and returns where the next one starts.
// It needs a valid index and a list ordered by tier; a tier split in two would get two panels.
size_t ResearchScreens::DrawTier(SheetScope& scope, RectTransform& rows,
                                 const std::vector<const ResearchDefinition*>& kept, size_t first, Color colour,
                                 DrawnNodes& drawn) {
  const int32_t tier = kept[first]->tier;
  const ResearchBranch branch = kept[first]->branch;
  sheet.Section(nullptr, "T" + std::to_string(tier) + "  ·  " + texts.TierName(branch, tier));
  Engine::UI::Image& panel = UiBuilder::Panel("ResearchTier:" + std::to_string(tier), rows, TierColour);
  panel.SetRaycastTarget(false);
  UiBuilder::VerticalGroup(panel.GetGameObject(), 24, {10, 10, 8, 18});
  RectTransform* row = nullptr;
  int column = 0;
  bool afterWide = false;
  size_t i = first;
  for (; i < kept.size() && kept[i]->tier == tier; ++i) {
    const ResearchDefinition& research = *kept[i];
    // Milestones and everything from tier 6 up take a full row.
    const bool wide = research.milestone || research.tier >= 6;
    // A wide node starts its own row and forces a new one after it; others go two to a row. Narrow
    // A, B, C, wide D and narrow E give the rows A B, C, D and E.
    if (!row || wide || afterWide || column == 2) {
      row = &UiBuilder::Create("ResearchTierRow:" + research.id, *panel.GetRectTransform());
      UiBuilder::FixedHeight(row->GetGameObject(), wide ? 192 : 176);
      column = 0;
    }
    DrawNode(scope, *row, research, wide, column, colour);
    // DrawNode returns nothing, so the node is found by the name it was given there. The two names
    // must stay identical, as the result is used without a null test.
    drawn[&research] = row->GetGameObject().FindChild("ResearchNode:" + research.id)->GetComponent<RectTransform>();
    afterWide = wide;
    ++column;
  }
  return i;
}

// Draws one node as a button that carries its state. The level and job id seen now go into the
// callback, which compares them at the press.
void ResearchScreens::DrawNode(SheetScope& scope, RectTransform& row, const ResearchDefinition& research, bool wide,
                               int column, Color colour) {
  const Economy::ResearchManager* manager = Manager();
  // Without a manager the status is one that is not Success, so the node is drawn as not
  // available.
  const ResearchActionResult status = manager ? manager->CanResearch(&research) : ResearchActionResult::UnknownResearch;
  const ResearchJob* job = manager ? manager->FindJob(&research) : nullptr;
  const int32_t level = LevelOf(research);
  const bool complete = level >= research.MaxLevel();
  const bool available = status == ResearchActionResult::Success;
  // Gold marks a finished research in the accent and the level line; the icon and the level bar
  // keep the branch's colour.
  const Color accent = complete ? ColonyHudTables::Gold : colour;

  // A node whose research moved on since drawing redraws its branch instead of opening.
  const std::string drawnJob = JobIdOf(job);
  const ResearchDefinition* target = &research;
  const ResearchBranch branch = research.branch;
  Engine::UI::Button& button =
      widgets.MakeButton(row, "ResearchNode:" + research.id, "", scope.Guard([this, target, level, drawnJob, branch] {
        const Economy::ResearchManager* live = Manager();
        if (!live || live->GetLevel(target) != level || JobIdOf(live->FindJob(target)) != drawnJob) {
          OpenResearchBranch(branch);
          return;
        }
        OpenResearchDetail(target);
      }));
  SetBackground(button, available ? Scaled(colour, 0.4f) : NodeColour);
  RectTransform& node = *button.GetComponent<RectTransform>();
  (wide ? WideNodePlace : NodeColumnPlaces[column == 0 ? 0 : 1]).ApplyTo(node);

  RectTransform& stateRect = UiBuilder::Create("NodeState", node);
  UiBuilder::Stretch(stateRect, 2);
  auto* state = stateRect.GetGameObject().AddComponent<ResearchNodeAccent>();
  state->SetColor(accent);
  // The flags are independent of one another: a milestone of tier 6 is milestone and capstone, and
  // may be dormant too.
  state->SetFlags({.milestone = research.milestone,
                   .capstone = research.tier >= 6,
                   .available = available,
                   .active = job != nullptr,
                   .dormant = !research.enabledInCurrentPhase});
  NodeFaces(node, research, wide, available, colour, accent);
}

// Fills the node with its texts, icon and level bar. It reads the level again instead of taking it
// as an argument, so it must run in the same drawing as DrawNode.
void ResearchScreens::NodeFaces(RectTransform& node, const ResearchDefinition& research, bool wide, bool available,
                                Color colour, Color accent) {
  const int32_t level = LevelOf(research);
  const int32_t max = research.MaxLevel();
  const bool complete = level >= max;
  AddResearchIcon(node, research, colour, NodeIconPlace);
  Placed(HudWidgets::Label(node, "Name", texts.ResearchName208(research), 14,
                           research.enabledInCurrentPhase ? ColonyHudTables::Ink : ColonyHudTables::Muted),
         TextAnchor::MiddleCenter, NodeNamePlace);
  // A wide node shows the unlock mark instead of its tier, which the section's title still gives.
  const std::string prefix = wide ? context.L("◆ EŞİK  ", "◆ UNLOCK  ") : "T" + std::to_string(research.tier) + "   ";
  Placed(HudWidgets::Label(node, "Level", prefix + std::to_string(std::min(level, max)) + "/" + std::to_string(max), 11,
                           accent),
         TextAnchor::MiddleCenter, NodeLevelPlace);
  Placed(HudWidgets::Label(node, "ResearchStatus", ResearchStatus(research), 11,
                           available ? colour : ColonyHudTables::Muted),
         TextAnchor::MiddleCenter, NodeStatusPlace);
  // There is no next level at the top, so the duration gives way to "✓ MAX".
  const ResearchLevelData* next = research.GetLevel(level + 1);
  Placed(HudWidgets::Label(node, "Duration", next ? UiFormat::Duration(ResearchSeconds(*next)) : "✓ MAX", 12,
                           complete ? ColonyHudTables::Gold : ColonyHudTables::Muted),
         TextAnchor::MiddleCenter, NodeDurationPlace);
  Engine::UI::Image& track = UiBuilder::Panel("LevelTrack", node, LevelTrackColour);
  track.SetRaycastTarget(false);
  LevelTrackPlace.ApplyTo(*track.GetRectTransform());
  Engine::UI::Image& fill = UiBuilder::Panel("LevelFill", *track.GetRectTransform(), colour);
  fill.SetRaycastTarget(false);
  LevelFillPlace.ApplyTo(*fill.GetRectTransform());
  // Level 2 of 5 fills 0.4 of the track. A research without levels would divide by zero, so it
  // shows an empty track.
  HudWidgets::SetProgress(fill,
                          max < 1 ? 0.0 : static_cast<double>(static_cast<float>(level) / static_cast<float>(max)));
}

// Tells whether a level starts by the committee's road. Where local playtest tools are available
// it answers no, and such a level starts like any other; without a session the currency alone
// decides.
bool ResearchScreens::CommitteeLevel(const ResearchLevelData& level) const {
  const QuarnHalvane::Session::GameSession* session = context.Session();
  return level.specialCurrency == CommitteeCurrency &&
         !(session && QuarnHalvane::Session::LocalPlaytestTools::IsAvailable(*session));
}

// Shows one research and what its next level needs. At the top level there are no requirements and
// no dock, and the rest of the page stays.
void ResearchScreens::OpenResearchDetail(const ResearchDefinition* research) {
  Economy::ResearchManager* manager = Manager();
  if (!research || !manager) return;
  const ResearchBranch branch = research->branch;
  const int32_t current = manager->GetLevel(research);
  SheetScope* scope =
      context.Sheets().OpenSheet(texts.ResearchName208(*research), [this, branch] { OpenResearchBranch(branch); });
  RectTransform* rows = scope ? scope->Rows() : nullptr;
  if (!rows) return;
  DetailHero(*rows, *research, current);
  DetailTexts(*research);
  DetailSummary(*rows, *research, current);

  const SheetTicket ticket = scope->Ticket();
  const std::function<void()> redraw = [this, research] { OpenResearchDetail(research); };
  std::function<void()> dockStep;
  if (research->GetLevel(current + 1)) {
    DetailRequirements(*research, current);
    dockStep = DetailDock(*scope, *research, current, redraw);
  }
  // Building the dock runs its refresh once, which can redraw the page, so the scope is tested
  // before the queue uses it.
  if (!ticket.Open()) return;
  DrawResearchQueue(*scope, redraw, research);
  if (!ticket.Open()) return;
  // Registered here and not in DetailDock, since the scope may be gone after the first run there.
  // At the top level the step is empty and is left out.
  if (dockStep) scope->AddRefresh(dockStep);
  sheet.ActionButton("ResearchAllLevels:" + research->id, context.L("Tüm seviyeler  ›", "All levels  ›"),
                     scope->Guard([this, research] { OpenResearchLevels(research); }));
}

void ResearchScreens::DetailHero(RectTransform& rows, const ResearchDefinition& research, int32_t current) {
  const int32_t max = research.MaxLevel();
  const Color colour = BranchColour(research.branch);
  // The panel's alpha is scaled too, so the sheet shows through the branch's colour.
  Engine::UI::Image& hero = UiBuilder::Panel("ResearchHero", rows, Scaled(colour, 0.35f));
  UiBuilder::FixedHeight(hero.GetGameObject(), 106);
  RectTransform& heroRect = *hero.GetRectTransform();
  RectTransform& emblemRect = UiBuilder::Create("ResearchEmblem", heroRect);
  HeroEmblemPlace.ApplyTo(emblemRect);
  auto* emblem = emblemRect.GetGameObject().AddComponent<ResearchConstellationGraphic>();
  emblem->SetOrbOnly(true);
  emblem->SetColor(colour);
  Placed(HudWidgets::Label(heroRect, "ResearchHeading",
                           BranchTitle(research.branch) + " · T" + std::to_string(research.tier) + "\n" +
                               context.L("Seviye ", "Level ") + std::to_string(std::min(current, max)) + " / " +
                               std::to_string(max),
                           17, colour),
         TextAnchor::MiddleLeft, HeroHeadingPlace);
  AddResearchIcon(heroRect, research, colour, HeroIconPlace);
}

void ResearchScreens::DetailTexts(const ResearchDefinition& research) {
  if (Engine::UI::Text* description = sheet.Paragraph(texts.ResearchDescription208(research)))
    Line(description, 14, ColonyHudTables::Ink);
  const Economy::ResearchManager* manager = Manager();
  // Shown only if the research replaces an older definition in which the player had earned at
  // least one level.
  if (research.previousDefinition && manager && manager->GetLevel(research.previousDefinition) > 0) {
    if (Engine::UI::Text* carried =
            sheet.Paragraph(context.L("Eski ilerleme aktarıldı; kazanılmış yüksek bonus korunur.",
                                      "Previous progress transferred; stronger earned bonuses "
                                      "are preserved.")))
      Line(carried, 12, ColonyHudTables::Gold);
  }
}

void ResearchScreens::DetailSummary(RectTransform& rows, const ResearchDefinition& research, int32_t current) {
  Engine::UI::Image& summary = UiBuilder::Panel("ResearchEffectSummary", rows, ColonyHudTables::Raised);
  // The height is fixed and does not grow with the text: with insets of 12 at top and bottom, 100
  // remain for the summary's lines.
  UiBuilder::FixedHeight(summary.GetGameObject(), 124);
  Placed(HudWidgets::Label(*summary.GetRectTransform(), "Values", texts.EffectSummary(research, current), 13,
                           ColonyHudTables::Ink),
         TextAnchor::UpperLeft, SummaryValuesPlace);
}

// Uses the manager without a test; OpenResearchDetail has checked it before the call. Met
// requirements stay in the list, marked and in cyan, so the player sees the whole set.
void ResearchScreens::DetailRequirements(const ResearchDefinition& research, int32_t current) {
  sheet.Section(nullptr, context.L("GEREKSİNİMLER", "REQUIREMENTS"));
  for (const Economy::ResearchManager::Requirement& requirement : Manager()->Requirements(&research, current + 1)) {
    if (Engine::UI::Text* line =
            sheet.Paragraph((requirement.Met ? "✓ " : "• ") + texts.ResearchUiText208(requirement.Text)))
      Line(line, 12, requirement.Met ? ColonyHudTables::Cyan : ColonyHudTables::Gold);
  }
}

// Builds the dock and returns the step that keeps it current, after running it once. The level
// current + 1 must exist, since it is read without a test.
std::function<void()> ResearchScreens::DetailDock(SheetScope& scope, const ResearchDefinition& research,
                                                  int32_t current, std::function<void()> redraw) {
  Economy::ResearchManager* manager = Manager();
  // The sheet owns the drawing and the callbacks hold weak pointers. A strong one would keep the
  // drawing alive after its sheet, with callbacks acting on widgets that are gone.
  const std::shared_ptr<Detail> detail = scope.Keep<Detail>();
  detail->research = &research;
  detail->current = current;
  detail->next = research.GetLevel(current + 1);
  const ResearchJob* job = manager->FindJob(&research);
  detail->jobId = JobIdOf(job);
  detail->redraw = redraw;
  std::optional<std::vector<Core::ResourceAmount>> cost;
  // The cost stays unset while a job runs, as its price is no longer asked, and for a level
  // without economic hours, whose cost is not final.
  if (!job && detail->next->economicHours > 0) cost = manager->QuotedCost(detail->next->cost);
  const std::string target = std::to_string(current + 1);
  const std::weak_ptr<Detail> weak = detail;
  detail->dock = sheet.CreateActionDock(
      "ResearchStart:" + research.id, context.L("ARAŞTIRMA  ", "RESEARCH  ") + std::to_string(current) + " → " + target,
      context.L("ARAŞTIR  →  ", "RESEARCH  →  ") + target,
      [this, weak] {
        if (const std::shared_ptr<Detail> live = weak.lock()) Press(*live);
      },
      cost, false);
  detail->button = detail->dock.Button;
  // With a running job the dock's button is also handed to the finish action, and what that
  // returns is run at the end of each refresh.
  if (job && detail->dock.Button)
    detail->splitRefresh = context.Call("SplitFinishAction", context.HooksOf<BuildingHooks>().SplitFinishAction,
                                        detail->dock.Button, detail->jobId, redraw);
  std::function<void()> dockStep = [this, weak] {
    if (const std::shared_ptr<Detail> live = weak.lock()) RefreshDock(*live);
  };
  dockStep();
  return dockStep;
}

// Brings the dock's texts and button in line with the live state, or redraws the page if the level
// or job is no longer the one drawn. After a redraw the detail may be gone, so it returns at once.
void ResearchScreens::RefreshDock(Detail& detail) {
  if (!detail.button.Get()) return;
  Economy::ResearchManager* manager = Manager();
  const QuarnHalvane::Session::GameSession* session = context.Session();
  if (!manager || !session || !session->Clock()) return;
  const ResearchJob* job = manager->FindJob(detail.research);
  if (manager->GetLevel(detail.research) != detail.current || JobIdOf(job) != detail.jobId) {
    // A copy: the redraw drops the sheet that keeps the drawing.
    const std::function<void()> redraw = detail.redraw;
    context.Call("redraw", redraw);
    return;
  }
  const ResearchLevelData& next = *detail.next;
  // Asked again on each refresh, so the button opens up as soon as resources or a lane become
  // free.
  const ResearchActionResult status = manager->CanResearch(detail.research);

  // Crates cover resources only, and never on the committee's road, which takes none.
  bool cratesCover = false;
  // Crates are considered only when the resources are what is lacking. A special currency must be
  // there in full: with 5 asked and 3 held, the start would fail whatever the crates bring.
  if (!job && status == ResearchActionResult::CannotAfford && !CommitteeLevel(next) &&
      (next.specialCost < 1 || manager->SpecialBalance(next.specialCurrency) >= next.specialCost)) {
    cratesCover = crates.CratesCanCover(manager->QuotedCost(next.cost));
  }

  std::string reason;
  if (job) {
    reason = job->Stalled ? context.L("Enerji bekliyor", "Waiting for energy")
                          : context.L("Araştırma sürüyor", "Research in progress");
  } else if (cratesCover) {
    // The hint replaces the whole reason, so the block reason is not worked out.
    reason = crates.CratesHint();
  } else {
    // The block reason is the base text. A cost that is not final replaces it, and a special cost
    // is then put on a line above, so both can show together.
    reason = texts.ResearchUiText208(manager->BlockReason(detail.research));
    if (next.economicHours <= 0)
      reason = context.L("Kaynak maliyeti henüz kesinleşmedi.", "Resource cost is not yet finalized.");
    if (next.specialCost > 0)
      reason = std::to_string(next.specialCost) + " " + texts.ResearchUiText208(next.specialCurrency) + "\n" + reason;
  }

  // While a job runs this is the time left, otherwise the time the next level would take with the
  // present modifiers.
  if (detail.dock.Duration) {
    detail.dock.Duration->SetText(job ? context.L("Kalan süre  ", "Time remaining  ") +
                                            UiFormat::Duration(job->Countdown.RemainingSeconds(*session->Clock()))
                                      : UiFormat::Duration(ResearchSeconds(next)) +
                                            context.L(" · Araştırma süresi", " · Research time"));
  }
  if (Engine::UI::Text* caption = CaptionOf(detail.button.Get()))
    caption->SetText(job ? context.L("HIZLANDIR", "SPEED UP")
                         : context.L("ARAŞTIR  →  ", "RESEARCH  →  ") + std::to_string(detail.current + 1));
  if (detail.dock.Reason) detail.dock.Reason->SetText(reason);

  // A running job keeps the button usable because it then speeds the study up. The edit gate
  // stands above all three cases.
  const bool available =
      gates.CanEditDuringRefresh() && (status == ResearchActionResult::Success || job != nullptr || cratesCover);
  SheetWidgets::DockState(detail.dock, available, job != nullptr);
  if (detail.splitRefresh) context.Call("splitFinish", detail.splitRefresh);
}

// Handles the dock's button: it speeds up a running study or starts a new one. A start takes
// exactly one of three roads: the committee's, the colony's or the local one.
void ResearchScreens::Press(Detail& detail) {
  Economy::ResearchManager* manager = Manager();
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (!manager || !session) return;
  // A copy: the redraw drops the sheet that holds the drawing.
  const std::function<void()> redraw = detail.redraw;
  const ResearchDefinition* research = detail.research;
  const ResearchJob* job = manager->FindJob(research);
  // The button still shows an older state, so the press only redraws. Otherwise it could start a
  // level the player was not shown.
  if (manager->GetLevel(research) != detail.current || JobIdOf(job) != detail.jobId) {
    redraw();
    return;
  }
  if (job) {
    // Copied because the call below may redraw and drop the drawing the id lives in.
    const std::string jobId = detail.jobId;
    // The job is still the drawn one but no longer counts as active work, so there is nothing to
    // speed up and the page is redrawn.
    if (!speedups.ActiveWork(jobId)) {
      redraw();
      return;
    }
    context.Call("OpenJobSpeedups", context.HooksOf<DrawerHooks>().OpenJobSpeedups, jobId,
                 texts.ResearchName208(*research), redraw, false);
    return;
  }
  // Tested again at the press, as the gate may have closed since the last refresh enabled the
  // button.
  if (!gates.CanEditDuringRefresh()) return;
  Engine::Json::Object payload;
  payload.Set("research", research->id);
  const Engine::Json::Value data(std::move(payload));
  // The committee's levels go on its own road before the colony's, which would take every start
  // once a server is configured; without a server or a committee screen nothing is sent.
  if (CommitteeLevel(*detail.next)) {
    const Server::ArenaRemoteClient* remote = context.Remote();
    if (remote && remote->Configured())
      context.Call("CommitteeAction", context.HooksOf<AllianceEconomyHooks>().CommitteeAction,
                   std::string("research-start"), data, std::function<void()>(), redraw);
    return;
  }
  // True means the colony's road has taken the request and will use the redraw itself; starting
  // locally as well would run the same research twice.
  if (road.ColonyAction("research", data, redraw)) return;
  // The local start can still be refused. The reason is then shown in the dock and the sheet stays
  // open.
  if (!manager->TryStartResearch(research)) {
    if (detail.dock.Reason) detail.dock.Reason->SetText(texts.ResearchUiText208(manager->BlockReason(research)));
    if (detail.dock.Refresh) detail.dock.Refresh();
    return;
  }
  // Saved before the redraw, so the started study is already stored when the page shows it.
  session->SaveNow();
  redraw();
}

// Lists every level from 1 to the top, reached or not. Each level in that range must have data, as
// it is read without a null test.
void ResearchScreens::OpenResearchLevels(const ResearchDefinition* research) {
  const Economy::ResearchManager* manager = Manager();
  if (!research || !manager) return;
  context.Sheets().OpenSheet(texts.ResearchName208(*research), [this, research] { OpenResearchDetail(research); });
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  const int32_t current = manager->GetLevel(research);
  for (int32_t level = 1; level <= research->MaxLevel(); ++level) {
    const ResearchLevelData& data = *research->GetLevel(level);
    // Levels already reached show a tick instead of a duration: at level 3, "L3" gets the tick and
    // "L4" its time.
    sheet.Section(nullptr, "L" + std::to_string(level) + "  ·  RC" + std::to_string(data.requiredResearchCenterLevel) +
                               "  ·  " + (current < level ? UiFormat::Duration(ResearchSeconds(data)) : "✓"));
    std::string effect;
    // This research unlocks nothing until its final stage, so the earlier levels say that
    // production stays locked instead of showing an effect value.
    if (research->id == Economy::ResearchManager::T10ProtocolId) {
      effect = level == Economy::ResearchManager::T10ProtocolStages
                   ? context.L("Tüm T10 üretimlerinin araştırma kilidini açar.",
                               "Unlocks research access to all T10 production.")
                   : context.L("Protokol ilerler; T10 üretimi kilitli kalır.",
                               "Advances the protocol; T10 production stays locked.");
    } else {
      effect = texts.ResearchEffectText(*research, data.EffectName, data.value);
    }
    if (Engine::UI::Text* line = sheet.Paragraph(context.L("Bu seviye: ", "This level: ") + effect))
      Line(line, 13, ColonyHudTables::Ink);
    costs.BuildCostRow(*rows, manager->QuotedCost(data.cost), false, nullptr);
    if (data.specialCost > 0)
      sheet.Paragraph(std::to_string(data.specialCost) + " " + texts.ResearchUiText208(data.specialCurrency));
    // These lines carry no met or unmet mark, unlike the detail's list, because they describe the
    // level and not the player's progress.
    for (const Economy::ResearchManager::Requirement& requirement : manager->Requirements(research, level))
      if (Engine::UI::Text* line = sheet.Paragraph(texts.ResearchUiText208(requirement.Text)))
        Line(line, 11, ColonyHudTables::Muted);
  }
}

// The given instance is used only while the page is drawn. Later steps go by its id, because the
// instance may not last as long as the sheet.
void ResearchScreens::OpenResearchBuilding(const Economy::BuildingInstance* building) {
  if (!building) return;
  const std::string uniqueId = building->UniqueId();
  const auto find = [this, uniqueId]() -> const Economy::BuildingInstance* {
    const Economy::BuildingManager* live = context.Session() ? context.Session()->Buildings() : nullptr;
    return live ? live->Find(uniqueId) : nullptr;
  };
  SheetScope* scope = context.Sheets().OpenSheet(
      context.L("Araştırma Merkezi", "Research Center") + " · " + std::to_string(building->Level()),
      [this] { OpenResearch(); });
  if (!scope) return;
  // Redraws the page from the live building, or closes the sheet if the building no longer stands.
  const std::function<void()> reopen = [this, find] {
    if (const Economy::BuildingInstance* found = find())
      OpenResearchBuilding(found);
    else
      context.Sheets().CloseSheet();
  };
  // A snapshot that took the building away closes the page at the next refresh.
  HudSheetHost* sheets = &context.Sheets();
  const SheetTicket ticket = scope->Ticket();
  // The ticket is tested first: CloseSheet acts on whatever sheet is open, so an outdated step
  // could otherwise close another page. It is registered before the summary is drawn, since that
  // may replace the sheet.
  scope->AddRefresh([sheets, ticket, find] {
    if (ticket.Open() && !find()) sheets->CloseSheet();
  });
  context.Call("BuildingSummary", context.HooksOf<BuildingHooks>().BuildingSummary, building, reopen);
  if (!ticket.Open()) return;
  sheet.ActionButton("ResearchTree", context.L("Araştırma ağına dön", "Return to research"),
                     scope->Guard([this] { OpenResearch(); }));
}

}  // namespace QuarnHalvane::UI
