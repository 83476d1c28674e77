/*
 * Draws the captain growth sheets and carries a press on an upgrade button through to the changed
 * roster. The roster sheet leads to a captain's development sheet, whose Level and Rank tabs take
 * their numbers from CaptainDevelopmentRules; a level upgrade passes through a confirmation sheet,
 * a rank step does not. With a configured remote client the upgrade is sent as a command and ends
 * in FinishCaptainGrowth, otherwise it is applied to the session's own roster and saved. Both
 * roads leave their result in captainGrowthNotice and reopen the sheet, since widgets are rebuilt
 * rather than updated. Button callbacks run through the sheet's scope guard, and server replies
 * are also checked against the ScreenIdentity captured earlier.
 */
#include "ui/screens/captains/captain_development_screens.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "captains/captain_development.h"
#include "captains/captain_growth.h"
#include "core/captain_presentation_catalog.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "economy/buildings/building_manager.h"
#include "engine/core/game_object.h"
#include "engine/crypto/guid.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "server/arena_remote_client.h"
#include "server/arena_server_client.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/rules/captain_roster_of.h"
#include "ui/hud/rules/hud_rules.h"
#include "ui/hud/widgets/captain_card_207_for.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/item_detail_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/captain_rank_insignia.h"
#include "ui/kit/captain_selection_cards_207.h"
#include "ui/kit/energy_usage_ring.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"
#include "ui/screens/captains/captain_development_rules.h"

namespace QuarnHalvane::UI {

namespace {

using Captains::CaptainGrowth;
using Core::CaptainRosterSaveData;
using Core::CaptainSaveData;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;
using Rules = CaptainDevelopmentRules;

constexpr Engine::Color Green{0.43f, 0.92f, 0.66f, 1};
constexpr Engine::Color ActionFace{0.13f, 0.4f, 0.28f, 1};
constexpr Engine::Color EnabledCost{0.76f, 1, 0.85f, 1};
constexpr Engine::Color DividerColour{0.25f, 0.47f, 0.56f, 0.5f};
constexpr Engine::Color PlateColour{0.025f, 0.06f, 0.1f, 1};
constexpr Engine::Color TrackColour{0.02f, 0.045f, 0.065f, 1};
constexpr Engine::Color LitStep{0.29f, 0.23f, 0.12f, 1};
constexpr Engine::Color DarkStep{0.045f, 0.08f, 0.12f, 1};

// The roster card of the growth sheet: the title on its upper half, the count line on the lower.
constexpr float SummaryHeight = 70;
// Title and subtitle meet at half the card's height, so a change of SummaryHeight keeps them
// apart.
constexpr UiPlacement SummaryTitle = UiPlacement::Span({0, 0.5f}, {1, 1}, {14, 0, 10, 6});
constexpr UiPlacement SummarySubtitle = UiPlacement::Span({0, 0}, {1, 0.5f}, {14, 6, 10, 0});

// The hero card: the portrait at the left, name and role beside it, the insignia with rank and
// level along the bottom.
constexpr float HeroHeight = 112;
// Both anchors sit on the left edge, which is why the right inset is negative: the picture runs
// from 7 to 83, 76 units wide. The texts beside it start at 96.
constexpr UiPlacement HeroPortrait = UiPlacement::Span({0, 0}, {0, 1}, {7, 6, -83, 6});
constexpr UiPlacement HeroName = UiPlacement::Top({96, 0, 10, 8}, 26);
constexpr UiPlacement HeroRole = UiPlacement::Top({96, 0, 10, 36}, 16);
constexpr UiPlacement HeroInsignia = UiPlacement::Box({0, 0}, {96, 6}, {39, 50});
// The left inset of 141 clears the insignia, which starts at 96 and is 39 wide, so it ends at 135.
constexpr UiPlacement HeroRank = UiPlacement::Bottom({141, 30, 10, 0}, 20);
constexpr UiPlacement HeroLevel = UiPlacement::Bottom({141, 8, 10, 0}, 22);

// The Level tab's summary card: the ring at the top left, the next level beside it, the shared
// pool along the bottom under a rule.
constexpr float LevelSummaryHeight = 158;
constexpr Engine::Color LevelLow{0.035f, 0.085f, 0.13f, 1};
constexpr Engine::Color LevelHigh{0.1f, 0.23f, 0.31f, 1};
// Shared by the level summary, the rank progress and the rank benefit cards, so a change here
// moves the heading of all three.
constexpr UiPlacement CardHeading = UiPlacement::Top({15, 0, 10, 10}, 18);
// The box hangs from the top left corner: its lower edge lies 117 below the top, which leaves 41
// of the card's 158 units and so stays above the divider at 34.
constexpr UiPlacement LevelRing = UiPlacement::Box({0, 1}, {15, -117}, {78, 78});
constexpr UiPlacement RingNumber = UiPlacement::Span({0, 0.3f}, {1, 0.87f}, {});
constexpr UiPlacement RingLimit = UiPlacement::Span({0, 0.08f}, {1, 0.37f}, {});
// The three lines beside the ring start at 109, past the ring's right edge at 15 + 78 = 93.
constexpr UiPlacement NextLevelCaption = UiPlacement::Top({109, 0, 10, 40}, 16);
constexpr UiPlacement NextLevelTarget = UiPlacement::Top({109, 0, 10, 58}, 32);
constexpr UiPlacement NextLevelCost = UiPlacement::Top({109, 0, 10, 92}, 20);
constexpr UiPlacement CardDivider = UiPlacement::Bottom({0, 34, 0, 0}, 1);
// Label and balance share one line, split at 42 percent of the width; both fractions must change
// together or the texts overlap.
constexpr UiPlacement PoolLabel = UiPlacement::Bottom({15, 8, 0, 0}, 20, 0, 0.42f);
constexpr UiPlacement PoolBalance = UiPlacement::Bottom({0, 8, 15, 0}, 20, 0.42f, 1);

// A level target's button: what it does, the level and its shared cost, top to bottom.
constexpr float LevelActionsHeight = 68;
constexpr UiPlacement ChoiceLine = UiPlacement::Top({4, 0, 4, 6}, 14);
constexpr UiPlacement TargetLine = UiPlacement::Middle({4, 0, 4, 0}, 26);
constexpr UiPlacement CostLine = UiPlacement::Bottom({4, 6, 4, 0}, 16);

// A stat card: its name, the value and the next level's gain.
constexpr float StatHeight = 76;
constexpr UiPlacement StatName = UiPlacement::Top({4, 0, 4, 6}, 16);
constexpr UiPlacement StatValue = UiPlacement::Middle({4, 0, 4, 0}, 28);
constexpr UiPlacement StatNext = UiPlacement::Bottom({4, 6, 4, 0}, 16);

// The Rank tab's progress card: the insignia at the top left, the next rank and the step count
// beside it, the step track along the bottom.
constexpr float RankProgressHeight = 148;
constexpr Engine::Color RankLow{0.055f, 0.075f, 0.105f, 1};
constexpr Engine::Color RankHigh{0.2f, 0.18f, 0.135f, 1};
// The lower edge is 93 below the top of a 148 card, so 55 units remain and the step track, which
// reaches up to 50, fits beneath it.
constexpr UiPlacement RankInsigniaBox = UiPlacement::Box({0, 1}, {14, -93}, {62, 63});
constexpr UiPlacement NextRankLine = UiPlacement::Top({91, 0, 10, 32}, 32);
constexpr UiPlacement StepCountLine = UiPlacement::Top({91, 0, 10, 66}, 20);
constexpr UiPlacement RankTrack = UiPlacement::Span({0, 0}, {1, 0}, {12, 10, 12, -50});
constexpr float RankStepButtonHeight = 52;
constexpr float UniversalButtonHeight = 46;

// The rank benefit card: the heading, the gains and the skill cap.
constexpr float BenefitHeight = 84;
constexpr UiPlacement BenefitValues = UiPlacement::Middle({15, 0, 10, 0}, 24);
constexpr UiPlacement BenefitSkillCap = UiPlacement::Bottom({15, 8, 10, 0}, 18);

// A material card: the plate at the left with the portrait or a book, the title, the amount and
// the track to the right of it.
constexpr float MaterialHeight = 70;
// Anchored at half height and shifted down by 25, half of its 50, so the plate stays centred if
// the card height changes.
constexpr UiPlacement MaterialPlate = UiPlacement::Box({0, 0.5f}, {10, -25}, {50, 50});
constexpr UiPlacement MaterialPortrait = UiPlacement::Fill({2, 2, 2, 2});
constexpr UiPlacement MaterialBook = UiPlacement::Fill({8, 8, 8, 8});
constexpr UiPlacement MaterialTitle = UiPlacement::Top({72, 0, 12, 8}, 18);
constexpr UiPlacement MaterialAmount = UiPlacement::Top({72, 0, 12, 26}, 24);
constexpr UiPlacement MaterialTrack = UiPlacement::Bottom({72, 9, 12, 0}, 5);

// The step track: five panels, each holding its chevron and, for the next step, a bar.
constexpr float StepTrackHeight = 45;
constexpr UiPlacement StepChevron = UiPlacement::Fill({9, 9, 9, 9});
constexpr UiPlacement NextStepBar = UiPlacement::Bottom({2, 0, 2, 0}, 2);

// The confirmation's portrait card.
constexpr float RecruitmentHeight = 132;
// All anchors are in the lower left corner, so the size comes from the insets alone: 4 to 86
// across and 4 to 128 up, an 82 by 124 picture inside the 132 card.
constexpr UiPlacement RecruitmentPicture = UiPlacement::Span({0, 0}, {0, 0}, {4, 4, -86, -128});
constexpr UiPlacement RecruitmentIdentity = UiPlacement::Fill({96, 8, 8, 8});

// The footer pinned below the rows.
constexpr float FooterHeight = 46;

// Negative amounts print as 0, so a damaged pool of -40 never reaches the player with its sign.
// Callers may therefore pass raw save values.
std::string N0(int64_t value) { return Engine::FormatNumber(std::max<int64_t>(0, value), "N0"); }
std::string F1(double value) { return Engine::FormatNumber(value, "F1"); }

// The result points into the given roster, so that roster must outlive it and must not be resized
// meanwhile. Entries without an id are passed over, and with duplicate ids the first one wins.
const CaptainSaveData* Owned(const CaptainRosterSaveData& roster, const std::string& id) {
  for (const CaptainSaveData& captain : roster.Owned)
    if (captain.CaptainId && *captain.CaptainId == id) return &captain;
  return nullptr;
}

// Each step of the chain may be absent, and the result is then null, as it is for whatever the
// catalogue does not find. Callers fall back to the captain's id for a name and to an empty
// picture.
const Core::CaptainPresentationCatalog::Entry* Presentation(const HudContext& context, const std::string& id) {
  const Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::CaptainPresentationCatalog* catalog = database ? database->CaptainPresentation() : nullptr;
  return catalog ? catalog->Get(id) : nullptr;
}

// Siblings treated this way have the same weight and no minimum width, so a long caption does not
// claim more of the row than its neighbours. An existing LayoutElement is reused, which lets this
// run on widgets that already carry one.
void Flexible(GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
}

// Sets the height alone; the children get their width through Flexible().
RectTransform& Row(std::string name, RectTransform& parent, float height) {
  RectTransform& row = UiBuilder::Create(std::move(name), parent);
  UiBuilder::FixedHeight(row.GetGameObject(), height);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 6, {});
  return row;
}

Engine::UI::Text& Line(RectTransform& parent, std::string name, const std::string& value, int size,
                       Engine::Color colour, TextAnchor anchor, const UiPlacement& placement) {
  return Placed(HudWidgets::Label(parent, std::move(name), value, size, colour), anchor, placement);
}

// A card may already carry a surface, and then just its palette is replaced instead of a second
// surface being added.
void Gradient(Engine::UI::Image& card, Engine::Color low, Engine::Color high) {
  GameObject& object = card.GetGameObject();
  auto* surface = object.GetComponent<LumoraSurface>();
  if (!surface) surface = object.AddComponent<LumoraSurface>();
  surface->SetPalette(low, high);
}

// Count is the number of marks and filled how many of them are lit. The rank crests pass the rank
// for both, while a chevron of the step track passes a count of 1 with 0 or 1 filled.
CaptainRankInsignia& Insignia(RectTransform& parent, std::string name, int32_t count, int32_t filled, bool crest) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  auto* insignia = rect.GetGameObject().AddComponent<CaptainRankInsignia>();
  insignia->SetCrest(crest);
  insignia->SetCount(count);
  insignia->SetFilled(filled);
  insignia->SetColor(ColonyHudTables::Gold);
  insignia->SetRaycastTarget(false);
  return *insignia;
}

void Picture(RectTransform& parent, std::string name, std::shared_ptr<const Engine::Sprite> sprite,
             const UiPlacement& placement) {
  RectTransform& rect = UiBuilder::Create(std::move(name), parent);
  placement.ApplyTo(rect);
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  // Has to be read before the sprite is moved on the next line: a moved-from shared_ptr is empty,
  // so a later test would treat every picture as missing.
  const bool shown = sprite != nullptr;
  image->SetSprite(std::move(sprite));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  // Without a sprite the image is made fully transparent, while the object keeps its name and
  // place in the card.
  if (!shown) image->SetColor({0, 0, 0, 0});
}

}  // namespace

CaptainDevelopmentScreens::CaptainDevelopmentScreens(ColonyHud& hud)
    : hud(hud), context(hud.Context()), widgets(hud.Widgets()), sheet(hud.Sheet()), details(hud.ItemDetails()) {
  // Other screens reach these sheets through the hooks. The lambdas hold a bare this, so the hooks
  // must not outlive the object; the destructor empties them.
  context.HooksOf<HubHooks>().OpenCaptainDevelopment = [this](const std::string& id, int32_t tab) {
    OpenCaptainDevelopment(id, tab);
  };
  context.HooksOf<DrawerHooks>().OpenCaptainGrowth = [this] { OpenCaptainGrowth(); };
}

// Clears both slots without looking at what they hold, so a second instance must not be registered
// while this one is still to be destroyed.
CaptainDevelopmentScreens::~CaptainDevelopmentScreens() {
  context.HooksOf<HubHooks>().OpenCaptainDevelopment = nullptr;
  context.HooksOf<DrawerHooks>().OpenCaptainGrowth = nullptr;
}

// The server's progress wins over the local building, and 1 stands in when neither is available.
// The result decides the level cap, so taking the local value during remote play could offer
// levels against a different cap.
int32_t CaptainDevelopmentScreens::CommandCentre() const {
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  if (view && view->Progress) return view->Progress->CommandCentre;
  const Session::GameSession* session = context.Session();
  const Economy::BuildingManager* buildings = session ? session->Buildings() : nullptr;
  return buildings ? buildings->CommandCenterLevel() : 1;
}

// True when editing is allowed and no captain command is running or waiting for completion.
// Without a remote client just the first condition counts. It is asked for the button state and
// again at the press, because a command may have started in between.
bool CaptainDevelopmentScreens::CanDevelopCaptain182() const {
  if (!HudEditGates(context).CanEditState(true)) return false;
  const Server::ArenaRemoteClient* remote = context.Remote();
  return !remote || (!remote->CaptainCommandBusy() && !remote->Connection().PendingCaptain);
}

// Takes a function rather than a bool, so availability can be asked again while the sheet stays
// open.
void CaptainDevelopmentScreens::BindCaptainButton182(SheetScope& scope, Engine::UI::Button& button,
                                                     std::function<bool()> available) {
  scope.BindInteractable(button, std::move(available));
}

// --- The growth sheet

void CaptainDevelopmentScreens::OpenCaptainGrowth() {
  // The notice belongs to the captain just upgraded. Dropping it here keeps it from appearing
  // above another captain chosen from this sheet.
  captainGrowthNotice.reset();
  SheetScope* scope = context.Sheets().OpenSheet(context.L("Kaptan Salonu", "Captain Hall"));
  if (!scope || !scope->Rows()) return;
  // Set after the sheet is known to be open, so a refused opening leaves the earlier reopen action
  // alone.
  context.Sheets().SetReopen([this] { OpenCaptainGrowth(); });
  HallTabs(*scope);
  const CaptainRosterSaveData roster = CaptainRosterOf(context);
  RosterSummary(roster);
  // An empty roster adds this line but does not end the drawing; the picker and the catalogue
  // button still follow.
  if (roster.Owned.empty())
    sheet.Paragraph(context.L("Henüz kaptanın yok. Çağrı sekmesinden ilk kaptanını edin.",
                              "Your roster is empty. Recruit your first captain in the Recruit tab."));
  GrowthPicker(*scope);
  Engine::UI::Button* catalogue = sheet.ActionButton(
      "GrowthCatalogue", context.L("Tüm kaptanlar ve biyografiler", "All captains and biographies"),
      scope->Guard([this] { context.Call("OpenCaptains", hud.Chrome().GetActions().OpenCaptains); }));
  // The slot is looked up when the gate asks and not once at drawing, so the button follows an
  // action that is set or removed later.
  if (catalogue)
    ActionSlotGate::Bind(*catalogue, [this] { return static_cast<bool>(hud.Chrome().GetActions().OpenCaptains); });
}

// The two tabs belong to different screens: the first leaves through the menu hook, the second
// reopens this sheet. The index 1 marks Development as the open one.
void CaptainDevelopmentScreens::HallTabs(SheetScope& scope) {
  RectTransform* strip = sheet.SheetTabs(
      "HallTabs", {"HallRecruitTab", "HallGrowthTab"},
      {context.L("Çağrı", "Recruit"), context.L("Gelişim", "Development")}, 1, scope.Guard<int>([this](int tab) {
        if (tab == 0)
          context.Call("OpenCaptainHall", context.HooksOf<MenuHooks>().OpenCaptainHall);
        else
          OpenCaptainGrowth();
      }));
  // The strip and the button may both be missing, so each lookup is guarded and a failed one just
  // leaves the tab without its gate.
  GameObject* recruit = strip ? strip->GetGameObject().FindChild("HallRecruitTab") : nullptr;
  if (auto* button = recruit ? recruit->GetComponent<Engine::UI::Button>() : nullptr)
    ActionSlotGate::Bind(*button, [this] { return static_cast<bool>(context.HooksOf<MenuHooks>().OpenCaptainHall); });
  // The tab of the open sheet leads nowhere new.
  GameObject* growth = strip ? strip->GetGameObject().FindChild("HallGrowthTab") : nullptr;
  if (auto* button = growth ? growth->GetComponent<Engine::UI::Button>() : nullptr) button->SetInteractable(false);
}

void CaptainDevelopmentScreens::RosterSummary(const CaptainRosterSaveData& roster) {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  RectTransform& card = *HudWidgets::SheetCard("RosterSummary", *rows, SummaryHeight).GetRectTransform();
  Line(card, "Title", context.L("KADRONU GÜÇLENDİR", "DEVELOP YOUR ROSTER"), 16, ColonyHudTables::Gold,
       TextAnchor::LowerLeft, SummaryTitle);
  Line(card, "Subtitle",
       std::to_string(roster.Owned.size()) + context.L(" kaptan · ", " captains · ") + N0(roster.TacticalReports) +
           " XP",
       13, ColonyHudTables::Muted, TextAnchor::UpperLeft, SummarySubtitle);
}

void CaptainDevelopmentScreens::GrowthPicker(SheetScope& scope) {
  RectTransform* rows = scope.Rows();
  if (!rows) return;
  CaptainSelectionCards207::Picker picker;
  picker.key = "GrowthCaptain207";
  picker.title = context.L("Geliştirilecek kaptan", "Captain to develop");
  // A function, not a finished list: it reads the roster whenever it is called, so shard counts
  // and levels are not frozen at the moment the sheet was drawn.
  picker.options = [this] {
    CaptainSelectionCards207::Options options;
    const CaptainRosterSaveData roster = CaptainRosterOf(context);
    for (const CaptainSaveData& captain : roster.Owned) {
      // Entries without an id cannot be opened or upgraded, so they are left out here as Owned()
      // leaves them out.
      if (!captain.CaptainId) continue;
      const std::string& id = *captain.CaptainId;
      const bool known = CaptainGrowth::IsKnown(id);
      // A captain the catalogue does not know is still listed, marked as a legacy record. Choosing
      // it leads back to this sheet, because OpenCaptainDevelopment() refuses unknown ids.
      std::string state =
          known ? std::to_string(Rules::ShardBalance(roster, id)) + " Shard" : context.L("Eski kayıt", "Legacy record");
      options.emplace_back(CaptainCard207For(context, id, known, std::move(state), false, &captain));
    }
    return options;
  };
  // Ties the picker to the sheet that created it through the scope's ticket, without keeping the
  // scope itself.
  picker.current = [ticket = scope.Ticket()] { return ticket.Open(); };
  // An empty choice is ignored; a real one opens on the Level tab.
  picker.apply = scope.Guard<const std::optional<std::string>&>([this](const std::optional<std::string>& id) {
    if (id) OpenCaptainDevelopment(*id, LevelTab);
  });
  picker.english = context.English();
  picker.allowNone = false;
  picker.scale = 1;
  picker.actionTitle = [this](const std::string&) -> std::optional<std::string> {
    return context.L("Geliştir", "Develop");
  };
  picker.formationSlots = 1;
  CaptainSelectionCards207::Choose(*rows, std::move(picker));
}

// --- The development sheet

void CaptainDevelopmentScreens::OpenCaptainDevelopment(const std::string& id, int32_t tab) {
  // A local copy that has to last until the drawing ends, because captain points into it.
  const CaptainRosterSaveData roster = CaptainRosterOf(context);
  const CaptainSaveData* captain = Owned(roster, id);
  // A captain who is gone or outside the catalogue leads to the roster sheet. This also covers a
  // reopen action whose captain has since disappeared. The check comes before OpenSheet(), so no
  // empty sheet flashes up under that id.
  if (!captain || !CaptainGrowth::IsKnown(id)) {
    OpenCaptainGrowth();
    return;
  }
  // The skills tab has no body yet: a request for it shows the story, its neighbour.
  if (tab == SkillsTab) tab = StoryTab;
  const Core::CaptainPresentationCatalog::Entry* entry = Presentation(context, id);
  const std::string name = entry && !entry->displayName.empty() ? entry->displayName : id;
  SheetScope* scope = context.Sheets().OpenSheet(
      name, [this] { context.Call("OpenCaptains", hud.Chrome().GetActions().OpenCaptains); });
  if (!scope || !scope->Rows()) return;
  // Captures copies of the id and of the tab after the skills request was turned into the story,
  // so a reopened sheet shows the same body.
  context.Sheets().SetReopen([this, id, tab] { OpenCaptainDevelopment(id, tab); });
  DevelopmentTabs(*scope, id, tab);
  Hero(*captain, name);
  // Shown on any tab until a new result replaces it or the roster sheet clears it.
  if (captainGrowthNotice && !captainGrowthNotice->empty()) sheet.Paragraph(*captainGrowthNotice);
  // False means the server data is too old to draw from. The sheet then ends with the refresh
  // button, without tab body or footer.
  if (!ServerGates(*scope, id, tab)) return;
  switch (tab) {
    case LevelTab:
      DrawCaptainLevel(*scope, roster, *captain);
      break;
    case RankTab:
      DrawCaptainRanks(*scope, roster, *captain);
      break;
    // Takes the story and any other tab number, so an unexpected value still yields a readable
    // sheet.
    default:
      Story(id);
      break;
  }
  Footer(*scope);
}

void CaptainDevelopmentScreens::DevelopmentTabs(SheetScope& scope, const std::string& id, int32_t tab) {
  static constexpr const char* Ids[] = {"CaptainLevelTab", "CaptainRankTab", "CaptainSkillsTab", "CaptainBioTab"};
  // The position a tab has in this strip comes back as the chosen number and is used as the tab
  // constant. Ids, captions and constants must therefore keep the same order.
  RectTransform* strip =
      sheet.SheetTabs("CaptainGrowthTabs", {Ids[LevelTab], Ids[RankTab], Ids[SkillsTab], Ids[StoryTab]},
                      {context.L("Seviye", "Level"), context.L("Rütbe", "Rank"), context.L("Beceriler", "Skills"),
                       context.L("Hikâye", "Story")},
                      tab, scope.Guard<int>([this, id](int chosen) { OpenCaptainDevelopment(id, chosen); }));
  // The skills tab has no body yet, and the open tab leads nowhere new.
  for (const char* name : {Ids[SkillsTab], Ids[std::clamp(tab, LevelTab, StoryTab)]}) {
    // The clamp above keeps the index inside Ids: a tab number of 9 is treated as the story, which
    // is also the body drawn for it.
    GameObject* shown = strip ? strip->GetGameObject().FindChild(name) : nullptr;
    if (auto* button = shown ? shown->GetComponent<Engine::UI::Button>() : nullptr) button->SetInteractable(false);
  }
}

void CaptainDevelopmentScreens::Hero(const CaptainSaveData& captain, const std::string& name) {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  // The id is read without a check, so callers must pass a captain that has one.
  // OpenCaptainDevelopment() found this captain by its id.
  const Core::CaptainPresentationCatalog::Entry* entry = Presentation(context, *captain.CaptainId);
  RectTransform& card = *HudWidgets::SheetCard("CaptainHero", *rows, HeroHeight).GetRectTransform();
  Picture(card, "GrowthPortrait", entry ? entry->portrait : nullptr, HeroPortrait);
  BestFit(Line(card, "Name", name, 19, ColonyHudTables::Ink, TextAnchor::UpperLeft, HeroName), 13, 19);
  Line(card, "Role", entry ? entry->Title(true) : std::string(), 11, ColonyHudTables::Muted, TextAnchor::UpperLeft,
       HeroRole);
  HeroInsignia.ApplyTo(*Insignia(card, "RankInsignia", captain.Rank, captain.Rank, true).GetRectTransform());
  Line(card, "Rank", context.L("RÜTBE ", "RANK ") + HudRules::RankName(captain.Rank), 13, ColonyHudTables::Gold,
       TextAnchor::LowerLeft, HeroRank);
  Line(card, "CurrentLevel", context.L("Seviye ", "Level ") + std::to_string(captain.Level), 15, ColonyHudTables::Ink,
       TextAnchor::LowerLeft, HeroLevel);
}

// Returns true when the tab body may be drawn, which is at once the case in local play. Otherwise
// it may add a button for an unfinished command, and it returns false when the server's data must
// be refreshed first. The unfinished command alone does not hold back the body;
// CanDevelopCaptain182() keeps its buttons disabled meanwhile.
bool CaptainDevelopmentScreens::ServerGates(SheetScope& scope, const std::string& id, int32_t tab) {
  Server::ArenaRemoteClient* remote = context.Remote();
  if (!remote || !remote->Configured()) return true;
  auto* server = dynamic_cast<Server::ArenaServerClient*>(remote);
  // Captured at drawing and carried into the callbacks, so a reply arriving later can be matched
  // with the sheet and client that asked.
  const ScreenIdentity identity = ScreenIdentity::Capture(context, scope);
  // A command is recorded as pending but none is running, so it has to be picked up again before
  // another upgrade can start.
  if (remote->Connection().PendingCaptain && !remote->CaptainCommandBusy()) {
    Engine::UI::Button* retry =
        sheet.ActionButton("GrowthRetry", context.L("Son yükseltmeyi tamamla", "Complete last upgrade"),
                           scope.Guard([this, id, tab, identity] {
                             // The client is fetched again at the press, since it may have been
                             // replaced after the drawing.
                             Server::ArenaRemoteClient* live = context.Remote();
                             auto* client = dynamic_cast<Server::ArenaServerClient*>(live);
                             if (!client || live->Busy() || !identity.Current(context)) return;
                             // No payload is passed, unlike a new upgrade, because this continues
                             // the pending command. The result ends in FinishCaptainGrowth() like
                             // that of a new one.
                             context.StartRoutine(client->DevelopCaptain(
                                 std::nullopt, [this, id, tab, identity] { FinishCaptainGrowth(id, tab, identity); }));
                           }));
    if (retry)
      BindCaptainButton182(scope, *retry, [this, server] {
        const Session::GameSession* session = context.Session();
        // The order matters: the captured pointer is compared with the current client before it is
        // dereferenced, so a replaced client is never touched.
        return server && context.Remote() == server && !server->Busy() && session && !session->IsSaveBlocked();
      });
  }
  const Server::ArenaRemoteView* view = remote->View();
  // Besides a missing view or progress, a world revision other than the applied one counts as
  // stale, unless the view brings the world along. With revision 8 seen and 7 applied, the sheet
  // asks for a refresh if WorldJson is absent and draws if it is there.
  const bool stale = !view || !view->Progress ||
                     (view->WorldRevision != remote->Connection().AppliedWorldRevision && !view->WorldJson);
  if (!stale) return true;
  sheet.Paragraph(context.L("Kaptan bilgileri yenilenmeli.", "Captain details need a refresh."));
  sheet.ActionButton("GrowthAccount", context.L("Yenile", "Refresh"), scope.Guard([this, id, tab, identity] {
    Server::ArenaRemoteClient* live = context.Remote();
    if (!live || live->Busy() || !identity.Current(context)) return;
    context.StartRoutine(live->Send(
        "world", Engine::Json::Value(),
        [this, id, tab, identity] {
          Server::ArenaRemoteClient* answered = context.Remote();
          // A reply from a client that is no longer the current one is dropped before anything is
          // applied.
          if (!answered || answered != identity.client) return;
          if (!answered->Error())
            if (auto* client = dynamic_cast<Server::ArenaServerClient*>(answered)) client->TryApplyCaptainDevelopment();
          // Comes after the application, so the redraw reads the refreshed roster. If the player
          // has moved on, the data is still applied but no sheet is forced open.
          if (identity.Current(context)) OpenCaptainDevelopment(id, tab);
        },
        context.RequestOwner()));
  }));
  return false;
}

void CaptainDevelopmentScreens::Story(const std::string& id) {
  const Core::CaptainPresentationCatalog::Entry* entry = Presentation(context, id);
  sheet.Paragraph(entry ? entry->Biography(true) : std::string());
  // An unknown captain yields an empty text instead of a null access.
  const std::string signature = entry ? (context.English() ? entry->signatureEn : entry->signatureTr) : std::string();
  sheet.Paragraph("“" + signature + "”");
}

void CaptainDevelopmentScreens::Footer(SheetScope& scope) {
  // Attached to the panel and not to the rows, so the footer keeps its place while the rows
  // scroll.
  RectTransform* panel = scope.Panel();
  if (!panel) return;
  Engine::UI::Image& footer = UiBuilder::Panel("GrowthFooter", *panel, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(footer.GetGameObject(), FooterHeight);
  UiBuilder::HorizontalGroup(footer.GetGameObject(), 6, {7, 7, 7, 7});
  RectTransform& row = *footer.GetRectTransform();
  Engine::UI::Button& back =
      widgets.MakeButton(row, "GrowthBack", context.L("‹ Kaptanlar", "‹ Captains"),
                         scope.Guard([this] { context.Call("OpenCaptains", hud.Chrome().GetActions().OpenCaptains); }));
  Flexible(back.GetGameObject());
  ActionSlotGate::Bind(back, [this] { return static_cast<bool>(hud.Chrome().GetActions().OpenCaptains); });
  Engine::UI::Button& equipment =
      widgets.MakeButton(row, "GrowthEquipment", context.L("Ekipman", "Equipment"), scope.Guard([this] {
        // The hook is copied before the sheet closes, so the call below works with the function
        // that was set at the press, whatever the closing changes.
        const std::function<void(std::function<void()>)> arsenal = context.HooksOf<BuildingRouteHooks>().ShowArsenal;
        context.Sheets().CloseSheet();
        context.Call("ShowArsenal", arsenal, std::function<void()>());
      }));
  Flexible(equipment.GetGameObject());
  ActionSlotGate::Bind(equipment,
                       [this] { return static_cast<bool>(context.HooksOf<BuildingRouteHooks>().ShowArsenal); });
}

// --- The Level tab

void CaptainDevelopmentScreens::DrawCaptainLevel(SheetScope& scope, const CaptainRosterSaveData& roster,
                                                 const CaptainSaveData& captain) {
  RectTransform* rows = scope.Rows();
  if (!rows) return;
  // The whole tab is drawn from this one result, so the summary, the offers and the button
  // conditions agree with each other.
  const CaptainLevelTab tab = Rules::LevelTab(roster, captain, CommandCentre());
  // A failed pricing is logged and the drawing goes on: summary and stats still appear, and the
  // dock is left out further down.
  if (!tab.error.empty()) Engine::Log::Warning("[ColonyHud] " + tab.error);

  Engine::UI::Image& summaryCard = HudWidgets::SheetCard("CaptainLevelSummary", *rows, LevelSummaryHeight);
  Gradient(summaryCard, LevelLow, LevelHigh);
  RectTransform& card = *summaryCard.GetRectTransform();
  Line(card, "Heading", context.L("SEVİYE GELİŞİMİ", "LEVEL DEVELOPMENT"), 12, ColonyHudTables::Gold,
       TextAnchor::UpperLeft, CardHeading);
  RectTransform& ringRect = UiBuilder::Create("LevelProgress", card);
  LevelRing.ApplyTo(ringRect);
  auto* ring = ringRect.GetGameObject().AddComponent<EnergyUsageRing>();
  ring->SetRaycastTarget(false);
  // A cap below 1 gives an empty ring instead of a division by zero. The level is clamped first,
  // so level 5 of 10 fills half and level 12 of 10 fills the ring without passing it, while the
  // number inside still says 12.
  const float fraction = tab.cap < 1 ? 0.0f : static_cast<float>(std::clamp(tab.level, 0, tab.cap)) / tab.cap;
  ring->SetUsage(fraction, ColonyHudTables::Cyan);
  Line(ringRect, "LevelNumber", std::to_string(tab.level), 30, ColonyHudTables::Ink, TextAnchor::MiddleCenter,
       RingNumber);
  Line(ringRect, "LevelLimit", "/ " + std::to_string(tab.cap), 12, ColonyHudTables::Muted, TextAnchor::MiddleCenter,
       RingLimit);
  Line(card, "NextLevel",
       tab.capped ? context.L("TAVANA ULAŞILDI", "LEVEL CAP REACHED") : context.L("SONRAKİ SEVİYE", "NEXT LEVEL"), 11,
       ColonyHudTables::Muted, TextAnchor::LowerLeft, NextLevelCaption);
  Line(card, "LevelTarget",
       tab.capped ? std::string("MAX") : std::to_string(tab.level) + "  →  " + std::to_string(tab.level + 1), 24,
       ColonyHudTables::Ink, TextAnchor::MiddleLeft, NextLevelTarget);
  // At the cap there is no price to show, so the line names the Command Centre level that sets the
  // cap.
  Line(card, "RequiredXp",
       tab.capped ? context.L("Komuta Merkezi ", "Command Centre ") + std::to_string(tab.cc) : N0(tab.cost) + " XP", 14,
       ColonyHudTables::Gold, TextAnchor::UpperLeft, NextLevelCost);
  Engine::UI::Image& divider = UiBuilder::Divider("Divider", card, DividerColour, 1);
  divider.SetRaycastTarget(false);
  CardDivider.ApplyTo(*divider.GetRectTransform());
  Line(card, "XpLabel", context.L("Ortak XP", "Shared XP"), 12, ColonyHudTables::Muted, TextAnchor::MiddleLeft,
       PoolLabel);
  BestFit(Line(card, "XpBalance", N0(tab.pool), 16, ColonyHudTables::Cyan, TextAnchor::MiddleRight, PoolBalance), 10,
          16);

  // Shown only when something is left, because this XP lowers the shared part of the next payment.
  if (captain.BottleExperience208 > 0)
    sheet.Paragraph(context.L("Bu kaptanda kalan şişe XP: ", "Bottle XP on this captain: ") +
                    N0(captain.BottleExperience208));
  DrawCaptainLevelStats(captain, tab.capped);
  sheet.Help(context.L(
      "Halka mevcut seviyeyi Komuta Merkezi tavanına göre gösterir. Şişeden kalan XP önce bu kaptanda kullanılır; "
      "yalnız eksik tutar ortak XP havuzundan alınır. Temel değerlerdeki yeşil artış yalnız sıradaki seviyeye aittir; "
      "ekipman ve koşullu bonuslar ayrı hesaplanır.",
      "The ring shows your level against the Command Centre cap. Remaining bottle XP is used on this captain first; "
      "only the rest is taken from the shared XP pool. Green base-stat gains apply to the next level only; equipment "
      "and conditional bonuses are calculated separately."));
  // Comes after the summary and the stats, which a capped captain still shows, and before the
  // dock, which would have no target to offer.
  if (tab.capped) {
    sheet.Notice(context.L("Seviye tavanındasın. Komuta Merkezi geliştikçe tavan yükselir.",
                           "Level cap reached. Upgrade the Command Centre to raise it."));
    return;
  }
  // A captain the rules cannot price offers no target, and so no dock.
  if (!tab.priced) return;

  RectTransform* panel = scope.Panel();
  Engine::UI::Image* dock = panel ? details.DetailStack("CaptainUpgradeDock", panel) : nullptr;
  if (!dock) return;
  RectTransform& stack = *dock->GetRectTransform();
  ItemDetailWidgets::DetailCopy(stack, Rules::LevelDockText(tab, context.English()), 12, ColonyHudTables::Muted);
  RectTransform& actions = Row("LevelActions", stack, LevelActionsHeight);
  // Copied because the button callbacks outlive the captain record passed to this method.
  const std::string id = *captain.CaptainId;
  for (const CaptainLevelTarget& choice : tab.targets) {
    const std::string payment = Rules::PaymentText(choice, context.English());
    // Travels to the confirmation sheet, so the player confirms the same split of captain and
    // shared XP that was worked out here.
    const std::string costText = "Lv" + std::to_string(choice.target) + " · " + payment;
    const int64_t pool = tab.pool;
    const int64_t shared = choice.shared;
    // The target level is part of the name, so two buttons in the row can be told apart.
    Engine::UI::Button& button =
        widgets.MakeButton(actions, "GrowthLevel:" + std::to_string(choice.target), "",
                           scope.Guard([this, roster, id, target = choice.target, cc = tab.cc, costText] {
                             // Asked again at the press: the button state may be older than a
                             // command that has just begun.
                             if (!CanDevelopCaptain182()) return;
                             ConfirmCaptainDevelopment(roster, id, "xp", target, false, cc, costText, LevelTab);
                           }));
    Flexible(button.GetGameObject());
    SetBackground(button, ActionFace);
    // Pool and cost are fixed at this drawing, while CanDevelopCaptain182() is asked anew on each
    // call. With 99 in the pool and 100 to pay, the button stays off until a redraw brings new
    // numbers.
    const auto available = [this, pool, shared] { return pool >= shared && CanDevelopCaptain182(); };
    // Evaluated once for the text colours; the binding below handles the button's state
    // separately.
    const bool enabled = available();
    RectTransform& face = *button.GetRectTransform();
    // When the highest affordable level is also the next one there is a single target, and it is
    // captioned as the plus-one step.
    Line(
        face, "Choice",
        choice.target == tab.level + 1 ? context.L("+1 SEVİYE", "+1 LEVEL") : context.L("AZAMİ YÜKSELT", "UPGRADE MAX"),
        10, enabled ? ColonyHudTables::Ink : ColonyHudTables::Muted, TextAnchor::MiddleCenter, ChoiceLine);
    Line(face, "Target", context.L("Sv. ", "Lv. ") + std::to_string(choice.target), 20,
         enabled ? ColonyHudTables::Ink : ColonyHudTables::Muted, TextAnchor::MiddleCenter, TargetLine);
    BestFit(Line(face, "Cost", N0(shared) + context.L(" ortak XP", " shared XP"), 12,
                 enabled ? EnabledCost : ColonyHudTables::Muted, TextAnchor::MiddleCenter, CostLine),
            9, 12);
    BindCaptainButton182(scope, button, available);
  }
}

void CaptainDevelopmentScreens::DrawCaptainLevelStats(const CaptainSaveData& captain, bool capped) {
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  // One row serves all three cards: the rules give a single core stat, so ATK, DEF and HP show the
  // same value and gain.
  const CaptainStatRow stats = Rules::StatRow(captain, capped);
  RectTransform& row = Row("CoreStats", *rows, StatHeight);
  for (const char* name : {"ATK", "DEF", "HP"}) {
    Engine::UI::Image& statCard = HudWidgets::SheetCard(name, row, StatHeight);
    Flexible(statCard.GetGameObject());
    RectTransform& card = *statCard.GetRectTransform();
    Line(card, "Stat", name, 11, ColonyHudTables::Muted, TextAnchor::MiddleCenter, StatName);
    // An id outside the catalogue has no value to print, so its cards keep just their names.
    if (!stats.known) continue;
    BestFit(Line(card, "Value", F1(stats.now), 21, ColonyHudTables::Ink, TextAnchor::MiddleCenter, StatValue), 13, 21);
    // Shows the difference and not the new value: 20.0 now and 21.5 next reads +1.5.
    Line(card, "Next", stats.capped ? std::string("MAX") : "+" + F1(stats.next - stats.now), 12,
         stats.capped ? ColonyHudTables::Muted : Green, TextAnchor::MiddleCenter, StatNext);
  }
}

// --- The Rank tab

void CaptainDevelopmentScreens::DrawCaptainRanks(SheetScope& scope, const CaptainRosterSaveData& roster,
                                                 const CaptainSaveData& captain) {
  RectTransform* rows = scope.Rows();
  if (!rows) return;
  const CaptainRankTab tab = Rules::RankTab(roster, captain);
  const bool english = context.English();

  Engine::UI::Image& progressCard = HudWidgets::SheetCard("RankProgress", *rows, RankProgressHeight);
  Gradient(progressCard, RankLow, RankHigh);
  RectTransform& card = *progressCard.GetRectTransform();
  Line(card, "Heading", context.L("RÜTBE GELİŞİMİ", "RANK DEVELOPMENT"), 12, ColonyHudTables::Gold,
       TextAnchor::UpperLeft, CardHeading);
  // Uses the rank from the rules and not the raw one of the record, so a stored rank of 0 or 7
  // draws the crest of 1 or 5.
  RankInsigniaBox.ApplyTo(*Insignia(card, "RankSteps", tab.rank, tab.rank, true).GetRectTransform());
  // Adding 1 to the rank happens only below the top, so no name is asked for a rank above V.
  Line(card, "NextRank",
       tab.AtTop() ? context.L("Rütbe V", "Rank V")
                   : HudRules::RankName(tab.rank) + "  →  " + HudRules::RankName(tab.rank + 1),
       25, ColonyHudTables::Gold, TextAnchor::MiddleLeft, NextRankLine);
  Line(card, "StepCount",
       tab.AtTop() ? context.L("EN YÜKSEK RÜTBE", "MAXIMUM RANK")
                   : context.L("Kademe ", "Step ") + std::to_string(tab.steps) + " / 5",
       14, ColonyHudTables::Ink, TextAnchor::MiddleLeft, StepCountLine);
  RectTransform& track = UiBuilder::Create("RankTrackArea", card);
  RankTrack.ApplyTo(track);
  // At the highest rank all chevrons are lit, whatever step count the record holds.
  CaptainSteps182(track, tab.AtTop() ? CaptainGrowth::StepsPerRank : tab.steps);
  // The return matters for the buttons too: the cost is 0 at the top, so a balance of 0 would
  // already satisfy the condition of the step button below.
  if (tab.AtTop()) {
    sheet.Help(context.L("Rütbe V en yüksek rütbedir. Beceriler kendi kitaplarıyla ayrıca geliştirilir.",
                         "Rank V is the maximum rank. Skills are upgraded separately using books."));
    return;
  }

  const std::string id = *captain.CaptainId;
  CaptainMaterial182(*rows, "ShardSummary", context.L("Kişisel Shard · gereken", "Personal Shards · required"),
                     tab.balance, tab.cost, id);
  RectTransform& benefit = *HudWidgets::SheetCard("RankBenefit", *rows, BenefitHeight).GetRectTransform();
  Line(benefit, "Heading", context.L("5. ŞERİTTE RÜTBE ", "5TH CHEVRON: RANK ") + HudRules::RankName(tab.rank + 1), 12,
       ColonyHudTables::Gold, TextAnchor::UpperLeft, CardHeading);
  const std::string gain = F1(Rules::RankGain(captain));
  BestFit(Line(benefit, "Values", "ATK +" + gain + "   DEF +" + gain + "   HP +" + gain, 14, Green,
               TextAnchor::MiddleLeft, BenefitValues),
          10, 14);
  // The displayed cap equals the rank itself, so a promotion from 3 to 4 reads 3 → 4.
  Line(benefit, "SkillCap",
       context.L("Beceri tavanı ", "Skill cap ") + std::to_string(tab.rank) + " → " + std::to_string(tab.rank + 1), 12,
       ColonyHudTables::Muted, TextAnchor::LowerLeft, BenefitSkillCap);
  // Not shown on this tab, but the upgrade action takes it for rank steps as well as for levels.
  const int32_t cc = CommandCentre();
  sheet.Help(context.L("Beşinci şeritte rütbe yükselir. Ara şeritler stat veya beceri seviyesi artırmaz.",
                       "The fifth chevron promotes rank. Intermediate chevrons do not raise stats or skill levels."));

  RectTransform* panel = scope.Panel();
  Engine::UI::Image* dock = panel ? details.DetailStack("CaptainUpgradeDock", panel) : nullptr;
  if (!dock) return;
  RectTransform& stack = *dock->GetRectTransform();
  ItemDetailWidgets::DetailCopy(stack, Rules::RankDockText(tab, english), 12, ColonyHudTables::Muted);
  // Rank steps skip the confirmation sheet, so the action is built here, bound to this sheet and
  // to the revision just drawn. Its target is the step count after the purchase: from 4 steps it
  // asks for 5, the promoting one.
  Engine::UI::Button& step =
      widgets.MakeButton(stack, "GrowthRankStep", Rules::RankStepCaption(tab, english),
                         CaptainDevelopmentAction(roster, id, "rank-step", tab.steps + 1, false, cc, RankTab));
  UiBuilder::FixedHeight(step.GetGameObject(), RankStepButtonHeight);
  SetBackground(step, ActionFace);
  if (Engine::UI::Text* caption = CaptionOf(step)) caption->SetFontSize(15);
  // Balance and cost are copies from this drawing; the sheet is redrawn after an upgrade and then
  // compares new ones.
  BindCaptainButton182(scope, step, [this, balance = tab.balance, cost = tab.cost] {
    return balance >= cost && CanDevelopCaptain182();
  });
  const std::string universalCaption = Rules::UniversalCaption(tab, english);
  // An empty caption means the captain has no universal kind or lacks nothing, and in either case
  // there is no second button.
  if (universalCaption.empty()) return;
  Engine::UI::Button& universal =
      widgets.MakeButton(stack, "GrowthUniversal", universalCaption,
                         CaptainDevelopmentAction(roster, id, "rank-step", tab.steps + 1, true, cc, RankTab));
  UiBuilder::FixedHeight(universal.GetGameObject(), UniversalButtonHeight);
  // Universal shards only have to cover the gap, not the full price: with 3 of 10 personal shards,
  // 7 universal ones enable the button.
  BindCaptainButton182(scope, universal, [this, have = tab.universal, missing = tab.missing] {
    return have >= missing && CanDevelopCaptain182();
  });
}

void CaptainDevelopmentScreens::CaptainMaterial182(RectTransform& parent, const std::string& id,
                                                   const std::string& title, int64_t stock, int64_t cost,
                                                   const std::string& captainId) {
  RectTransform& card = *HudWidgets::SheetCard(id, parent, MaterialHeight).GetRectTransform();
  Engine::UI::Image& plate = UiBuilder::Panel("MaterialPlate", card, PlateColour);
  plate.SetRaycastTarget(false);
  RectTransform& plateRect = *plate.GetRectTransform();
  MaterialPlate.ApplyTo(plateRect);
  const Core::CaptainPresentationCatalog::Entry* entry = Presentation(context, captainId);
  // The portrait fills the plate almost to its edge; without one the book symbol takes its place,
  // set further in.
  if (entry && entry->portrait) {
    Picture(plateRect, "MaterialIcon", entry->portrait, MaterialPortrait);
  } else {
    RectTransform& icon = UiBuilder::Create("MaterialIcon", plateRect);
    MaterialBook.ApplyTo(icon);
    auto* symbol = icon.GetGameObject().AddComponent<HudSymbol>();
    symbol->SetSymbol("book");
    symbol->SetColor(ColonyHudTables::Gold);
    symbol->SetRaycastTarget(false);
  }
  Line(card, "MaterialTitle", title, 12, ColonyHudTables::Muted, TextAnchor::UpperLeft, MaterialTitle);
  // Turns to the warning colour only below the cost, so an exact match such as 10 / 10 counts as
  // enough.
  BestFit(Line(card, "MaterialAmount", N0(stock) + " / " + N0(cost), 17,
               stock < cost ? ColonyHudTables::ResourceWarning : ColonyHudTables::Ink, TextAnchor::MiddleLeft,
               MaterialAmount),
          12, 17);
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(card, "MaterialTrack", ColonyHudTables::Gold);
  // ProgressTrack() hands back the fill, so the track itself has to be looked up by the name it
  // was given. If it is not found, the card keeps the default placement and colour.
  if (GameObject* trackObject = card.GetGameObject().FindChild("MaterialTrack")) {
    RectTransform& trackRect = RectTransform::Require(*trackObject);
    MaterialTrack.ApplyTo(trackRect);
    if (auto* back = trackObject->GetComponent<Engine::UI::Image>()) back->SetColor(TrackColour);
  }
  fill.GetGameObject().SetName("MaterialFill");
  // A cost below 1 shows a full track and avoids dividing by zero, and negative stock counts as
  // none. With 3 of 10 the fill is 0.3.
  HudWidgets::SetProgress(fill, cost < 1 ? 1.0 : static_cast<double>(std::max<int64_t>(0, stock)) / cost);
}

// Lights the first completed panels and marks the one after them with a bar. With 2 completed,
// panels 0 and 1 are lit and panel 2 is dark with the bar; with 5 completed all are lit and the
// loop ends before a bar could be drawn.
void CaptainDevelopmentScreens::CaptainSteps182(RectTransform& parent, int32_t completed) {
  RectTransform& track = UiBuilder::Create("RankStepTrack", parent);
  UiPlacement::Fill().ApplyTo(track);
  UiBuilder::FixedHeight(track.GetGameObject(), StepTrackHeight);
  UiBuilder::HorizontalGroup(track.GetGameObject(), 6, {2, 0, 0, 0});
  for (int32_t step = 0; step < CaptainGrowth::StepsPerRank; ++step) {
    const bool lit = step < completed;
    Engine::UI::Image& panel = UiBuilder::Panel("Step:" + std::to_string(step), track, lit ? LitStep : DarkStep);
    panel.SetRaycastTarget(false);
    Flexible(panel.GetGameObject());
    StepChevron.ApplyTo(*Insignia(*panel.GetRectTransform(), "Chevron", 1, lit ? 1 : 0, false).GetRectTransform());
    if (step == completed) {
      Engine::UI::Image& bar = UiBuilder::Panel("NextStep", *panel.GetRectTransform(), ColonyHudTables::Cyan);
      bar.SetRaycastTarget(false);
      NextStepBar.ApplyTo(*bar.GetRectTransform());
    }
  }
}

// --- Confirmation and the command road

void CaptainDevelopmentScreens::RecruitmentPortrait(const std::string& id, const std::string& subtitle) {
  // Draws into whichever sheet is open, so the confirmation sheet must be opened before this is
  // called.
  RectTransform* rows = context.Sheets().Content();
  if (!rows) return;
  const Core::CaptainPresentationCatalog::Entry* entry = Presentation(context, id);
  Engine::UI::Image& frame = HudWidgets::SheetCard("Recruitment:" + id, *rows, RecruitmentHeight);
  SheetWidgets::Frame(*frame.GetRectTransform());
  RectTransform& card = *frame.GetRectTransform();
  Picture(card, "Portrait", entry ? entry->portrait : nullptr, RecruitmentPicture);
  const std::string name = entry && !entry->displayName.empty() ? entry->displayName : id;
  Line(card, "Identity", name + "\n" + subtitle, 15, ColonyHudTables::Ink, TextAnchor::MiddleLeft, RecruitmentIdentity);
}

// The last spending step for a level upgrade. Its back action returns to the tab the player came
// from, and the button runs the action directly.
void CaptainDevelopmentScreens::ConfirmCaptainDevelopment(const CaptainRosterSaveData& roster, const std::string& id,
                                                          const std::string& action, int32_t target, bool universal,
                                                          int32_t cc, const std::string& costText, int32_t tab) {
  SheetScope* scope = context.Sheets().OpenSheet(context.L("Geliştirmeyi onayla", "Confirm development"),
                                                 [this, id, tab] { OpenCaptainDevelopment(id, tab); });
  if (!scope || !scope->Rows()) return;
  // Must follow OpenSheet(): the action is guarded by the scope that is current when it is built.
  // Built earlier, it would be tied to the sheet that this one replaces.
  std::function<void()> apply = CaptainDevelopmentAction(roster, id, action, target, universal, cc, tab);
  RecruitmentPortrait(id, costText);
  sheet.Paragraph(context.L("Gösterilen malzemeler harcanacak.", "The displayed materials will be spent."));
  Engine::UI::Button* confirm =
      details.DetailFooter("GrowthConfirm", context.L("Onayla ve geliştir", "Confirm upgrade"), costText, apply);
  if (!confirm) return;
  SheetWidgets::Primary(*confirm);
  // No pool check is repeated here; the level button that led to this sheet has already compared
  // pool and cost.
  BindCaptainButton182(*scope, *confirm, [this] { return CanDevelopCaptain182(); });
}

// Builds the function that performs one upgrade, either through the server or on the local roster.
// Request id, revisions and identity are fixed when it is built, and the state that may change is
// checked again when it runs. Without an open scope the result is an empty function.
std::function<void()> CaptainDevelopmentScreens::CaptainDevelopmentAction(const CaptainRosterSaveData& roster,
                                                                          const std::string& id,
                                                                          const std::string& action, int32_t target,
                                                                          bool universal, int32_t cc, int32_t tab) {
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return {};
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  struct Request {
    // Created once per built action and not per press, so pressing the same button again repeats
    // the same id.
    std::string requestId = Engine::Guid::NewGuid().ToString();
    int64_t revision = 0;
    int64_t world = 0;
  };
  // Both revisions describe the state the player was looking at. Without a server view the world
  // revision is 0, and the local road does not use it.
  const Request request{.revision = roster.GrowthRevision, .world = view ? view->WorldRevision : 0};
  const ScreenIdentity identity = ScreenIdentity::Capture(context, *scope);
  return scope->Guard([this, request, identity, id, action, target, universal, cc, tab] {
    if (!CanDevelopCaptain182()) return;
    Server::ArenaRemoteClient* client = context.Remote();
    // A configured client decides the road. The local branch is then never reached, not even when
    // the checks below refuse, so the local roster is not changed behind the server's back.
    if (client && client->Configured()) {
      auto* server = dynamic_cast<Server::ArenaServerClient*>(client);
      const Server::ArenaRemoteView* now = client->View();
      // Each refusal returns without a notice: the wrong kind of client, a sheet or account that
      // has changed, missing progress, or an earlier command still pending.
      if (!server || !identity.Current(context) || !now || !now->Progress || client->Connection().PendingCaptain)
        return;
      Engine::Json::Object payload;
      payload.Set("requestId", request.requestId);
      // The captured revisions are sent, not those valid at the press, so the command names the
      // state its price was based on.
      payload.Set("revision", request.revision);
      payload.Set("worldRevision", request.world);
      payload.Set("action", action);
      payload.Set("captain", id);
      payload.Set("target", target);
      payload.Set("universal", universal);
      context.StartRoutine(server->DevelopCaptain(Engine::Json::Value(std::move(payload)), [this, id, tab, identity] {
        FinishCaptainGrowth(id, tab, identity);
      }));
      return;
    }
    Session::GameSession* session = context.Session();
    CaptainRosterSaveData* own = session ? session->Captains() : nullptr;
    if (!own) return;
    std::string error;
    // Changes the roster in place and reports a refusal through error, which then becomes the
    // notice.
    const bool applied = Captains::CaptainDevelopment::Apply(*own, request.requestId, request.revision, action, id,
                                                             target, universal, cc, error, session->Database());
    captainGrowthNotice = applied ? context.L("Kaptan geliştirildi.", "Captain upgraded.") : error;
    session->SaveNow();
    // Last on purpose: the new drawing reads the changed roster and shows the notice set above.
    OpenCaptainDevelopment(id, tab);
  });
}

// The common end of new and resumed server commands. The reply is applied only if the client is
// still the one the sheet was opened with and reports no error; any other outcome produces the
// failure notice.
void CaptainDevelopmentScreens::FinishCaptainGrowth(const std::string& id, int32_t tab, const ScreenIdentity& opened) {
  Server::ArenaRemoteClient* remote = context.Remote();
  bool applied = false;
  // A reply meant for another client or account is not this sheet's to apply.
  if (remote && remote == opened.client && !remote->Error())
    if (auto* server = dynamic_cast<Server::ArenaServerClient*>(remote)) applied = server->TryApplyCaptainDevelopment();
  captainGrowthNotice = applied ? context.L("Kaptan geliştirildi.", "Captain upgraded.")
                                : context.L("Yükseltme tamamlanamadı. Tekrar deneyebilirsin.",
                                            "Upgrade could not finish. You can try again.");
  // Set after the notice so that the redraw shows it. If the player has left the sheet, nothing is
  // reopened.
  if (opened.Current(context)) OpenCaptainDevelopment(id, tab);
  // Runs even when the sheet is gone, because the applied upgrade also concerns the rest of the
  // HUD.
  context.RefreshNow();
}

}  // namespace QuarnHalvane::UI
