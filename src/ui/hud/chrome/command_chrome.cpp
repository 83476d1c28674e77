/*
 * Builds the fixed parts of the colony HUD, from the top bar and edge shortcuts to the bottom bar,
 * and keeps their numbers current. BuildCommandChrome creates the buttons and notes the labels
 * that change; RefreshCommandChrome later writes into those labels from the session, the remote
 * view and the sources. Clicks look up their action or hook at the moment of the click, and a last
 * build step gates the buttons on whether that slot is filled. Forget drops the noted labels,
 * after which a refresh does nothing until the chrome is built again.
 */
#include "ui/hud/chrome/command_chrome.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/captain_presentation_catalog.h"
#include "core/colony_hud_theme.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "economy/buildings/building_manager.h"
#include "economy/buildings/might_calculator.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_anchor.h"
#include "engine/render/text_layout.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "mail/mailbox_service.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/quarn_shortcut_plate.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// Fully transparent: shortcuts that show just an icon or a plate take this as their background.
constexpr Engine::Color Clear{0, 0, 0, 0};
constexpr Engine::Color BalanceBackground{0.035f, 0.075f, 0.12f, 1};
constexpr Engine::Color VipBackground{0.56f, 0.37f, 0.08f, 1};
constexpr Engine::Color VipCaption{1, 0.91f, 0.61f, 1};
constexpr Engine::Color HomeBackground{0.08f, 0.3f, 0.43f, 1};
constexpr Engine::Color MapShade{0.015f, 0.025f, 0.04f, 0.65f};
constexpr Engine::Color MapShadeSoft{0.015f, 0.025f, 0.04f, 0.5f};
// The commander block shows this one portrait whoever is playing; it is not read from the player's
// roster.
constexpr const char* AvatarPortraitId = "CAP_B01";
constexpr int64_t SecondsPerDay = 86'400;

// Where the chrome's parts sit, in the safe area's units (the phone's 390-wide canvas).
namespace Places {
using P = UiPlacement;
// A command button's icon hangs 7 below its top; its caption stands at its foot.
constexpr float ButtonIconTop = 7;
constexpr P ButtonCaption = P::Bottom({.left = 2, .bottom = 3, .right = 2}, 20);
// A floating shortcut shows its icon alone, in its middle.
constexpr P FloatingIcon = P::Centred({0.5f, 0.5f}, {34, 34});
// A glass shortcut: the icon on the plate, its shadow 1.5 right and 2 down.
constexpr P GlassIcon = P::Hanging(4, {32, 32});
// Offsets grow upwards, so the -2 moves the shadow down.
constexpr Engine::Vector2 GlassShadowShift{1.5f, -2};
constexpr float GlassPlateWidth = 54;
constexpr float GlassPlateHeight = 55;
// 12 more than the plain plate, the height of one summary line. The summaries start 53 below the
// button's top and end at 65, which the 67 just covers.
constexpr float GlassPlateHeightWithSummary = 67;
// The sheet's shortcut grid.
constexpr P GridCaption = P::Bottom({.left = 6, .bottom = 6, .right = 6}, 24);
constexpr P GridIcon = P::Hanging(10, {30, 30});

// The top bar and its commander block (the left 39 %).
constexpr P TopBar = P::Top({.left = 3, .right = 3, .top = 3}, 80);
constexpr float BalancesFrom = 0.39f;
constexpr P Profile = P::Span({0, 0}, {BalancesFrom, 1}, {.left = 2, .bottom = 2, .top = 2});
constexpr P Avatar = P::Box({0, 1}, {0, -48}, {46, 46});
constexpr P CommanderLevel = P::Top({.left = 50, .right = 2, .top = 26}, 20);
constexpr P PlayerName = P::Top({.left = 50, .right = 2, .top = 3}, 21);
constexpr P Might = P::Bottom({.left = 5, .bottom = 1, .right = 2}, 25);
// The VIP badge, below the bar on the safe area.
constexpr P Vip = P::Box({0, 1}, {8, -124}, {90, 36});
constexpr P VipCaption = P::Fill({.left = 34, .right = 4});
constexpr P VipIcon = P::Box({0, 0.5f}, {4, -14}, {28, 28});
// The balance cells: one column each of 12.2 % of the bar from the commander block on.
constexpr float BalanceWidth = 0.122f;
constexpr UiInsets BalanceInsets{.left = 1, .right = 1, .top = 3};
// With the inset of 3 the cells end 36 below the bar's top. The energy row reaches 22 + 22 = 44
// above the bar's foot, and 80 - 36 is 44 as well, so the two meet exactly. Changing the bar, the
// cells or the row means checking this sum again.
constexpr float BalanceHeight = 33;
constexpr P BalanceIcon = P::Hanging(0, {22, 22});
constexpr P BalanceAmount = P::Bottom({}, 12);
// The energy row below the balances, and the margin under it at the bar's foot.
constexpr P EnergyRow = P::Bottom({.left = 1, .bottom = 22, .right = 3}, 22, BalancesFrom, 1);
constexpr P EnergyBolt = P::Box({0, 0.5f}, {5, -9}, {18, 18});
constexpr P EnergyTrack = P::Middle({.left = 29}, 8, 0, 0.55f);
constexpr P EnergyCaption = P::Span({0.56f, 0}, {1, 1}, {.left = 2, .right = 4});
constexpr float PopulationFrom = 0.72f;
constexpr P EnergyMargin = P::Bottom({.left = 6, .bottom = 2}, 18, BalancesFrom, PopulationFrom);
// Ends 21 above the bar's foot, and the energy margin beside it at 20, so both stay below the
// energy row, which begins at 22.
constexpr P Population = P::Bottom({.left = 1, .bottom = 1, .right = 3}, 20, PopulationFrom, 1);
constexpr P PopulationCaption = P::Fill({.left = 19, .right = 2});
constexpr P PopulationIcon = P::Box({0, 0.5f}, {2, -8}, {16, 16});

// The shortcut columns hang from the safe area's upper corners; the counts sit on their corners.
constexpr P MailUnread = P::Box({1, 1}, {-16, -14}, {17, 16});
constexpr P TasksReady = P::Box({1, 1}, {-16, -16}, {16, 16});
constexpr P WorkSummary = P::Top({.left = 1, .right = 1, .top = 53}, 12);
constexpr P FleetSummary = P::Top({.top = 53}, 12);
constexpr P Connection = P::Top({.left = 44, .right = 72, .top = 128}, 30);

// The bottom bar: the chat row above the five navigation buttons.
constexpr P BottomBar = P::Bottom({.left = 3, .bottom = 3, .right = 3}, 117);
// The chat row runs from 67 to 114 in a bar 117 high; the navigation buttons run from 3 to 62,
// which leaves 5 between the two rows.
constexpr P ChatChannel = P::Box({0, 0}, {3, 67}, {52, 47});
constexpr P ChatOpen = P::Bottom({.left = 56, .bottom = 67, .right = 3}, 47);
constexpr P ChatPreview = P::Fill({.left = 3, .right = 3});
constexpr float NavigationWidth = 0.2f;
constexpr UiInsets NavigationInsets{.left = 2, .bottom = 3, .right = 2};
constexpr float NavigationHeight = 59;
constexpr P NavigationIcon = P::Hanging(3, {34, 34});
}  // namespace Places

// The shortcut columns as rows of equal cells: the three floating buttons in a row at the upper
// right, the glass columns down both edges, Mini Games apart below the right one.
UiPlacement FloatingAt(int i) { return UiPlacement::Box({1, 1}, {-135 + 46 * static_cast<float>(i), -127}, {40, 40}); }
// A step of 68 for buttons 64 high leaves gaps of 4. The three stand at -224, -292 and -360; Mini
// Games has its top at -447 + 62 = -385, a wider gap of 25.
UiPlacement RightGlassAt(int i) { return UiPlacement::Box({1, 1}, {-67, -224 - 68 * static_cast<float>(i)}, {63, 64}); }
constexpr UiPlacement MiniGamesPlace = UiPlacement::Box({1, 1}, {-67, -447}, {63, 62});
// A step of 71 for buttons 67 high, so the gap is 4 here too. These are taller than the right ones
// because two of them carry a summary line.
UiPlacement LeftGlassAt(int i) { return UiPlacement::Box({0, 1}, {2, -227 - 71 * static_cast<float>(i)}, {50, 67}); }

// Null when the child is missing or has no RectTransform; the callers then skip their placing.
RectTransform* ChildRect(Engine::UI::Button& button, std::string_view name) {
  Engine::GameObject* child = button.GetGameObject().FindChild(std::string(name));
  return child ? child->GetComponent<RectTransform>() : nullptr;
}

// Hides the child and leaves it in the tree. A button without such a child is left as it is.
void Deactivate(Engine::UI::Button& button, std::string_view name) {
  if (Engine::GameObject* child = button.GetGameObject().FindChild(std::string(name))) child->SetActive(false);
}

}  // namespace

// --- Building blocks

RectTransform& CommandChrome::CommandIcon(RectTransform& parent, const std::string& symbol, float size) {
  // The name is relied on elsewhere: the floating, glass and navigation styling find the icon by
  // "CommandIcon" to place it again.
  RectTransform& rect = UiBuilder::Create("CommandIcon", parent);
  auto* icon = rect.GetGameObject().AddComponent<HudSymbol>();
  icon->SetSymbol(symbol);
  icon->SetColor(ColonyHudTables::Cyan);
  // Taps must go through the icon to the button behind it.
  icon->SetRaycastTarget(false);
  UiPlacement::Centred({0.5f, 0.5f}, {size, size}).ApplyTo(rect);
  return rect;
}

// The skin adds its frame as a child, which is then found by name and switched to the command
// look. The vertices are marked dirty so that the frame is drawn again with that look.
void CommandChrome::CommandFrame(RectTransform& owner) {
  LumoraSkin::Frame(owner);
  if (Engine::GameObject* child = owner.GetGameObject().FindChild(LumoraSkin::FrameName))
    if (auto* frame = child->GetComponent<HudFrame>()) {
      frame->SetCommandChrome(true);
      frame->SetVerticesDirty();
    }
}

Engine::UI::Button& CommandChrome::CommandButton(RectTransform& parent, std::string id, const std::string& title,
                                                 const std::string& icon, std::function<void()> action, float iconSize,
                                                 int labelSize) const {
  Engine::UI::Button& button = widgets.MakeButton(parent, std::move(id), title, std::move(action));
  RectTransform& rect = *button.GetRectTransform();
  CommandFrame(rect);
  // The 24 is just a starting size; the next line sets the caller's size and hangs the icon from
  // the button's top.
  RectTransform& iconRect = CommandIcon(rect, icon, 24);
  UiPlacement::Hanging(Places::ButtonIconTop, {iconSize, iconSize}).ApplyTo(iconRect);
  if (Engine::UI::Text* caption = CaptionOf(button)) {
    caption->SetFontSize(labelSize);
    Places::ButtonCaption.ApplyTo(*caption->GetRectTransform());
    caption->SetAlignment(TextAnchor::MiddleCenter);
    caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    // The caption may shrink from the asked size down to 9 before it has to wrap or spill.
    BestFit(*caption, 9, labelSize);
  }
  return button;
}

void CommandChrome::FloatingCommandShortcut(Engine::UI::Button& button) {
  SetBackground(button, Clear);
  Deactivate(button, LumoraSkin::FrameName);
  Deactivate(button, "Caption");
  if (RectTransform* icon = ChildRect(button, "CommandIcon")) Places::FloatingIcon.ApplyTo(*icon);
}

// Turns a command button into an icon on a glass plate. The button must already have its final
// place, because the plate is measured from its width, and its summary label, because that decides
// the plate's height.
void CommandChrome::GlassCommandShortcut(Engine::UI::Button& button) {
  SetBackground(button, Clear);
  Deactivate(button, LumoraSkin::FrameName);
  RectTransform& rect = *button.GetRectTransform();
  RectTransform& plate = UiBuilder::Create("ShortcutPlate", rect);
  plate.GetGameObject().AddComponent<QuarnShortcutPlate>()->SetRaycastTarget(false);
  // Index 0 draws the plate first, behind the icon, the caption and the counts.
  plate.GetGameObject().SetSiblingIndex(0);
  // A right button is 63 wide, so its plate keeps the full 54; a left one is 50 wide and gets 50 -
  // 4 = 46.
  const float w = std::min(Places::GlassPlateWidth, rect.Rect().width - 4);
  const bool summary =
      button.GetGameObject().FindChild("WorkSummary") || button.GetGameObject().FindChild("FleetSummary");
  const float h = summary ? Places::GlassPlateHeightWithSummary : Places::GlassPlateHeight;
  UiPlacement::Hanging(0, {w, h}).ApplyTo(plate);
  if (RectTransform* icon = ChildRect(button, "CommandIcon")) {
    Places::GlassIcon.ApplyTo(*icon);
    // The drop shadow: the same symbol in the shade, moved and drawn first.
    if (const auto* symbol = icon->GetGameObject().GetComponent<HudSymbol>()) {
      RectTransform& shadow = UiBuilder::Create("CommandIconShadow", rect);
      auto* shade = shadow.GetGameObject().AddComponent<HudSymbol>();
      shade->SetSymbol(symbol->Symbol());
      shade->SetColor(MapShade);
      shade->SetRaycastTarget(false);
      Places::GlassIcon.Moved(Places::GlassShadowShift).ApplyTo(shadow);
      // Taking over the icon's index puts the shadow directly before it in the drawing order, so
      // the icon covers it.
      shadow.GetGameObject().SetSiblingIndex(icon->GetGameObject().SiblingIndex());
    }
  }
  // Has to follow the placing of the icon, since the caption's height is worked out from the
  // icon's lower edge.
  TightenCommandCaption(button);
  if (Engine::UI::Text* caption = CaptionOf(button)) {
    // The right column's buttons are wider than their plate: a caption as wide as the button hangs
    // over the plate's edges. It is held to the plate's width, and may shrink one size further so
    // that "Mini Games" stays on one line there.
    RectTransform& captionRect = *caption->GetRectTransform();
    // On the right (63 - 54) / 2 = 4.5 on each side; on the left (50 - 46) / 2 = 2, which is also
    // the least allowed.
    const float inset = std::max(2.0f, (rect.Rect().width - w) / 2);
    // Changes the sides alone and keeps the top and bottom that TightenCommandCaption has just
    // set.
    captionRect.SetOffsetMin({inset, captionRect.OffsetMin().y});
    captionRect.SetOffsetMax({-inset, captionRect.OffsetMax().y});
    BestFit(*caption, 8, caption->ResizeTextMaxSize());
    MapCaptionShadow(*caption);
  }
}

// Needs an icon that is placed from the button's top edge, because its lower offset is reused as a
// distance from that edge. A glass icon 4 down and 32 high ends at -36, so the caption runs from
// -52 to -37, and a summary line starting at -53 fits right below. Without an icon or a caption
// nothing is changed.
void CommandChrome::TightenCommandCaption(Engine::UI::Button& button) {
  RectTransform* icon = ChildRect(button, "CommandIcon");
  Engine::UI::Text* caption = CaptionOf(button);
  if (!icon || !caption) return;
  // Just under the icon, 15 high.
  const float y = icon->OffsetMin().y;
  UiPlacement{{0, 1}, {1, 1}, {2, y - 16}, {-2, y - 1}}.ApplyTo(*caption->GetRectTransform());
}

// Gives text that lies on the map two effects: a thin dark outline all round and a softer shadow
// below it.
void CommandChrome::MapCaptionShadow(Engine::UI::Text& text) {
  auto* outline = text.GetGameObject().AddComponent<Engine::UI::Outline>();
  outline->SetEffectColor(MapShade);
  outline->SetEffectDistance({0.6f, -0.6f});
  auto* shadow = text.GetGameObject().AddComponent<Engine::UI::Shadow>();
  shadow->SetEffectColor(MapShadeSoft);
  shadow->SetEffectDistance({0, -1.5f});
}

// Fills the open sheet with buttons, two to a row; five entries make three rows, with the last
// button alone in its row. Without an open sheet content there is nothing to fill and it returns.
void CommandChrome::ShortcutGrid(const std::vector<ShortcutEntry>& entries) const {
  RectTransform* content = context.Sheets().Content();
  if (!content) return;
  RectTransform* row = nullptr;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ShortcutEntry& entry = entries[i];
    if (i % 2 == 0 || !row) {
      row = &UiBuilder::Create("ShortcutRow", *content);
      UiBuilder::FixedHeight(row->GetGameObject(), 78);
      UiBuilder::HorizontalGroup(row->GetGameObject(), 8, {});
    }
    Engine::UI::Button& button = widgets.MakeButton(*row, entry.id, entry.title, entry.action);
    auto* layout = button.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
    // A LayoutElement that the button already has is used again; one is added just where it is
    // missing.
    if (!layout) layout = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    // The same flexible width and no minimum for both buttons, so that a long title does not claim
    // more of the row than its neighbour.
    layout->SetFlexibleWidth(1);
    layout->SetMinWidth(0);
    if (Engine::UI::Text* caption = CaptionOf(button)) {
      Places::GridCaption.ApplyTo(*caption->GetRectTransform());
      caption->SetFontSize(13);
      caption->SetAlignment(TextAnchor::MiddleCenter);
    }
    RectTransform& iconRect = UiBuilder::Create("Icon", *button.GetRectTransform());
    auto* icon = iconRect.GetGameObject().AddComponent<HudSymbol>();
    icon->SetSymbol(entry.symbol);
    icon->SetColor(ColonyHudTables::Cyan);
    icon->SetRaycastTarget(false);
    Places::GridIcon.ApplyTo(iconRect);
  }
}

// --- Build

std::string CommandChrome::ChatChannelCaption(bool allianceChat) const {
  return allianceChat ? context.L("Birlik", "Alliance") : context.L("Dünya", "World");
}

// Keeps a pointer to the slot, not the function in it, so an action set or replaced after the
// build is the one that runs. The callback also holds this chrome's address, which therefore must
// outlive the buttons.
std::function<void()> CommandChrome::Hook(std::string name, std::function<void()> Actions::*slot) const {
  const CommandChrome* self = this;
  return [self, name = std::move(name), slot] { self->context.Call(name, self->actions.*slot); };
}

CommandChrome::CommandChrome(HudContext& context, const HudWidgets& widgets, std::function<void()> toggleChat)
    : context(context), widgets(widgets), toggleChat(std::move(toggleChat)) {
  // The mail count gets a default here that reads the session's mailbox at each call and gives 0
  // while there is no session or no mail. The context is held by reference and must outlive this
  // object.
  sources.UnreadMailCount = [&context]() -> int64_t {
    const QuarnHalvane::Session::GameSession* session = context.Session();
    const Mail::MailboxService* mail = session ? session->Mail() : nullptr;
    return mail ? mail->UnreadCount() : 0;
  };
}

void CommandChrome::BuildCommandChrome() {
  RectTransform* safe = context.Safe();
  if (!safe) return;
  BuildTopBar(*safe);
  BuildShortcuts(*safe);
  BuildBottomBar(*safe);
  // Must come last: it walks the buttons that exist by now, and one built later would get no gate.
  GateActionSlots(*safe);
}

// Ties buttons to a test that says whether their action is there. The tests look at the slots each
// time they are asked, so a slot filled after the build counts from then on.
void CommandChrome::GateActionSlots(RectTransform& safe) {
  const CommandChrome* self = this;
  // Takes any kind of slot, since the actions differ in their arguments: OpenResource gets an id,
  // OpenEvents a tab, OpenShop nothing.
  const auto slot = [self](auto Actions::*member) { return [self, member] { return bool(self->actions.*member); }; };
  const auto hook = [self](std::function<void()> HudHooks::*member) {
    return [self, member] { return bool(self->context.Hooks().*member); };
  };
  // ProfileOpens is an optional further condition; left unset, a filled OpenProfile is enough.
  const auto profile = [self] {
    return bool(self->actions.OpenProfile) && (!self->actions.ProfileOpens || self->actions.ProfileOpens());
  };
  // The names must match the ids used when the buttons are built. NavHome is not listed: it closes
  // the sheet and depends on no slot.
  const std::vector<std::pair<std::string_view, std::function<bool()>>> gates = {
      {"Profile", profile},
      {"AvatarProfile", profile},
      {"ProfileVip", slot(&Actions::OpenVip)},
      {"Resource_", slot(&Actions::OpenResource)},  // every balance
      {"Energy", slot(&Actions::OpenEnergy)},
      {"Population", slot(&Actions::OpenPopulation)},
      {"HudMail", slot(&Actions::OpenMail)},
      {"Shop", slot(&Actions::OpenShop)},
      {"HudMenu", hook(&HudHooks::OpenMenu)},
      {"Events", slot(&Actions::OpenEvents)},
      {"WeeklyEvents", slot(&Actions::OpenEvents)},
      {"Offers", slot(&Actions::OpenShop)},
      {"MiniGames", slot(&Actions::OpenMiniGames)},
      {"DrawerTasks", slot(&Actions::OpenCommandDrawer)},
      {"DrawerArrow", slot(&Actions::OpenCommandDrawer)},
      {"Nav_1", slot(&Actions::OpenCommandDrawer)},
      {"ChatChannel", [self] { return bool(self->toggleChat); }},
      {"ChatOpen", slot(&Actions::OpenChat)},
      {"Nav_0", slot(&Actions::OpenCaptains)},
      {"NavInventory", slot(&Actions::OpenItems)},
      {"Nav_2", slot(&Actions::OpenAlliance)},
      {"Nav_3", hook(&HudHooks::OpenWorld)},
  };
  // The true takes in inactive buttons as well, so one that is hidden now has its gate when it
  // appears.
  for (Engine::UI::Button* button : safe.GetComponentsInChildren<Engine::UI::Button>(true)) {
    const std::string& name = button->GetGameObject().Name();
    // The first match wins. An id ending in an underscore is a prefix, so "Resource_" covers the
    // cells of all resources, while "Nav_1" must match in full.
    for (const auto& [id, filled] : gates)
      if (id.back() == '_' ? name.starts_with(id) : name == id) {
        ActionSlotGate::Bind(*button, filled);
        break;
      }
  }
}

void CommandChrome::BuildTopBar(RectTransform& safe) {
  Engine::UI::Image& top = UiBuilder::Panel("ColonyTop", safe, ColonyHudTables::Surface);
  RectTransform& bar = *top.GetRectTransform();
  Places::TopBar.ApplyTo(bar);
  CommandFrame(bar);
  BuildCommanderBlock(bar);
  BuildVipBadge(safe);
  BuildBalances(bar);
  BuildEnergyRow(bar);
  BuildPopulation(bar);
}

void CommandChrome::BuildCommanderBlock(RectTransform& bar) {
  Engine::UI::Button& profile = widgets.MakeButton(bar, "Profile", "", Hook("OpenProfile", &Actions::OpenProfile));
  RectTransform& profileRect = *profile.GetRectTransform();
  Places::Profile.ApplyTo(profileRect);
  // The avatar is a button of its own inside the profile button and runs the same action, so a tap
  // on either opens the profile.
  Engine::UI::Button& avatar =
      widgets.MakeButton(profileRect, "AvatarProfile", "", Hook("OpenProfile", &Actions::OpenProfile));
  RectTransform& avatarRect = *avatar.GetRectTransform();
  Places::Avatar.ApplyTo(avatarRect);
  CommandFrame(avatarRect);
  // Any link of this chain may be missing. The avatar button then keeps its frame and stays
  // without a face.
  const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
  const Core::CaptainPresentationCatalog* captains = database ? database->CaptainPresentation() : nullptr;
  const Core::CaptainPresentationCatalog::Entry* face = captains ? captains->Get(AvatarPortraitId) : nullptr;
  if (face && face->portrait && face->portrait->textureSize.x > 0) {
    // A square cut of the face out of the portrait.
    const Engine::Sprite& portrait = *face->portrait;
    // The cut is 0.44 of the texture's height, and the width is scaled so that it has as many
    // pixels. For a 512 by 1024 portrait w = 0.44 * 1024 / 512 = 0.88, and the left edge is 0.49 -
    // 0.44 = 0.05. The size check above keeps this from dividing by zero.
    const float w = 0.44f * portrait.textureSize.y / portrait.textureSize.x;
    RectTransform& art = UiBuilder::Create("Avatar", avatarRect);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::RawImage>();
    image->SetTexture(portrait.texture, portrait.textureSize);
    image->SetUvRect({0.49f - w / 2, 0.46f, w, 0.44f});
    image->SetRaycastTarget(false);
    UiBuilder::Stretch(art, 3);
  }
  Engine::UI::Text& level = HudWidgets::Label(profileRect, "CommanderLevel", "", 10, ColonyHudTables::Gold);
  Places::CommanderLevel.ApplyTo(*level.GetRectTransform());
  level.SetAlignment(TextAnchor::MiddleLeft);
  commanderLevel = &level;
  Engine::UI::Text& name = HudWidgets::Label(profileRect, "PlayerName", "", 12);
  Places::PlayerName.ApplyTo(*name.GetRectTransform());
  name.SetAlignment(TextAnchor::MiddleLeft);
  name.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  name.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  BestFit(name, 8, 12);
  identity = &name;
  Engine::UI::Text& might = HudWidgets::Label(profileRect, "MightValue", "", 13);
  Places::Might.ApplyTo(*might.GetRectTransform());
  might.SetAlignment(TextAnchor::MiddleLeft);
  might.SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
  might.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  BestFit(might, 7, 13);
  mightValue = &might;
  // The new label is empty. Were the last shown text kept, SetCommandMight would find the same
  // number unchanged and leave the label blank.
  shownMight.clear();
}

void CommandChrome::BuildVipBadge(RectTransform& safe) {
  // The badge hangs below the bar, directly on the safe area.
  Engine::UI::Button& vip = widgets.MakeButton(safe, "ProfileVip", "", Hook("OpenVip", &Actions::OpenVip));
  RectTransform& vipRect = *vip.GetRectTransform();
  Places::Vip.ApplyTo(vipRect);
  SetBackground(vip, VipBackground);
  if (Engine::UI::Text* badge = CaptionOf(vip)) {
    badge->SetFontSize(13);
    badge->SetColor(VipCaption);
    Places::VipCaption.ApplyTo(*badge->GetRectTransform());
    badge->SetAlignment(TextAnchor::MiddleCenter);
    BestFit(*badge, 10, 13);
    vipBadge = badge;
  }
  RectTransform& vipIcon = CommandIcon(vipRect, "vip", 28);
  Places::VipIcon.ApplyTo(vipIcon);
}

void CommandChrome::BuildBalances(RectTransform& bar) {
  const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  // A second build must not add its labels behind those of the first, or the positions would no
  // longer match the resources.
  amounts.clear();
  // Cells and amounts follow the order of ResourceIds, so the index of an amount is the index of
  // its resource.
  for (size_t i = 0; i < ColonyHudTables::ResourceIds.size(); ++i) {
    const std::string id(ColonyHudTables::ResourceIds[i]);
    const CommandChrome* self = this;
    // The id is captured by value because the string ends with this turn of the loop, while the
    // button keeps the action.
    Engine::UI::Button& cell = widgets.MakeButton(
        bar, "Resource_" + id, "", [self, id] { self->context.Call("OpenResource", self->actions.OpenResource, id); });
    RectTransform& cellRect = *cell.GetRectTransform();
    // Column i starts at 0.39 + 0.122 * i. Five columns end exactly at 1.0, the bar's right edge,
    // so another resource would need narrower cells.
    const float left = Places::BalancesFrom + Places::BalanceWidth * static_cast<float>(i);
    UiPlacement::Top(Places::BalanceInsets, Places::BalanceHeight, left, left + Places::BalanceWidth).ApplyTo(cellRect);
    SetBackground(cell, BalanceBackground);
    Deactivate(cell, LumoraSkin::FrameName);
    Deactivate(cell, "Caption");
    RectTransform* iconRect = nullptr;
    // The theme's picture is preferred; without a session, a theme or a sprite for this id, the
    // drawn symbol of the same name takes its place.
    if (auto sprite = theme ? theme->Get(id) : nullptr) {
      RectTransform& art = UiBuilder::Create("Icon", cellRect);
      auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
      image->SetSprite(sprite);
      image->SetPreserveAspect(true);
      image->SetRaycastTarget(false);
      iconRect = &art;
    } else {
      iconRect = &CommandIcon(cellRect, id, 22);
    }
    Places::BalanceIcon.ApplyTo(*iconRect);
    // A dash stands in the cell until a first amount is written.
    Engine::UI::Text& balance = HudWidgets::Label(cellRect, "Balance", "\u2014", 10);
    Places::BalanceAmount.ApplyTo(*balance.GetRectTransform());
    balance.SetAlignment(TextAnchor::MiddleCenter);
    BestFit(balance, 8, 10);
    amounts.emplace_back(&balance);
  }
}

void CommandChrome::BuildEnergyRow(RectTransform& bar) {
  Engine::UI::Button& energyButton = widgets.MakeButton(bar, "Energy", "", Hook("OpenEnergy", &Actions::OpenEnergy));
  RectTransform& energyRect = *energyButton.GetRectTransform();
  // The row's top meets the balance cells' bottom edge: a unit higher, its frame covers the
  // bottom line of the balances' digits and the tails of their group separators.
  Places::EnergyRow.ApplyTo(energyRect);
  RectTransform& bolt = CommandIcon(energyRect, "\u03df", 18);
  bolt.GetGameObject().GetComponent<HudSymbol>()->SetColor(CommandGreen);
  Places::EnergyBolt.ApplyTo(bolt);
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(energyRect, "EnergyTrack", CommandGreen);
  // ProgressTrack returns the fill, but it is the track around it that has to be placed. The fill
  // stays relative to the track, which RefreshEnergy uses to set its length.
  if (RectTransform* track = fill.GetRectTransform()->ParentRect()) Places::EnergyTrack.ApplyTo(*track);
  commandEnergyFill = &fill;
  if (Engine::UI::Text* caption = CaptionOf(energyButton)) {
    caption->SetFontSize(11);
    Places::EnergyCaption.ApplyTo(*caption->GetRectTransform());
    caption->SetAlignment(TextAnchor::MiddleLeft);
    energy = caption;
  }

  Engine::UI::Text& margin = HudWidgets::Label(bar, "EnergyMargin", "", 10, CommandGreen);
  Places::EnergyMargin.ApplyTo(*margin.GetRectTransform());
  margin.SetAlignment(TextAnchor::MiddleLeft);
  energyMargin = &margin;
}

void CommandChrome::BuildPopulation(RectTransform& bar) {
  Engine::UI::Button& populationButton =
      widgets.MakeButton(bar, "Population", "", Hook("OpenPopulation", &Actions::OpenPopulation));
  RectTransform& populationRect = *populationButton.GetRectTransform();
  Places::Population.ApplyTo(populationRect);
  if (Engine::UI::Text* caption = CaptionOf(populationButton)) {
    caption->SetFontSize(10);
    Places::PopulationCaption.ApplyTo(*caption->GetRectTransform());
    caption->SetAlignment(TextAnchor::MiddleLeft);
    caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    caption->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
    BestFit(*caption, 8, 10);
    population = caption;
  }
  RectTransform& people = CommandIcon(populationRect, "population", 16);
  Places::PopulationIcon.ApplyTo(people);
}

void CommandChrome::BuildShortcuts(RectTransform& safe) {
  // One row of the tables below: id, the caption in both languages, icon and sizes, place, whether
  // it gets a glass plate, and what a click does. The id is also the object's name, by which the
  // gates find it.
  struct Shortcut {
    const char* id;
    const char* tr;
    const char* en;
    const char* icon;
    float iconSize;
    int labelSize;
    // From the safe area's upper corner of its column.
    UiPlacement place;
    bool glass;
    std::function<void()> action;
  };
  const CommandChrome* self = this;
  // The tab number is captured, so Events and Weekly share one action and differ in the tab they
  // open.
  auto events = [self](int tab) {
    return [self, tab] { self->context.Call("OpenEvents", self->actions.OpenEvents, tab); };
  };
  auto drawer = [self](int tab) {
    return [self, tab] { self->context.Call("OpenCommandDrawer", self->actions.OpenCommandDrawer, tab); };
  };
  const std::vector<Shortcut> right = {
      {"HudMail", "", "", "mail", 26, 11, FloatingAt(0), false,
       [self] {
         // Any open sheet is closed before the mail is opened, and the order matters: the other
         // way round this would close what the mail has just shown.
         self->context.Sheets().CloseSheet();
         self->context.Call("OpenMail", self->actions.OpenMail);
       }},
      {"Shop", "", "", "shop", 26, 11, FloatingAt(1), false, Hook("OpenShop", &Actions::OpenShop)},
      {"HudMenu", "", "", "menu", 26, 11, FloatingAt(2), false,
       [self] { self->context.Call("OpenMenu", self->context.Hooks().OpenMenu); }},
      {"Events", "Etkinlikler", "Events", "events", 28, 10, RightGlassAt(0), true, events(0)},
      {"WeeklyEvents", "Haftalık", "Weekly", "weekly", 28, 10, RightGlassAt(1), true, events(1)},
      {"Offers", "Fırsatlar", "Offers", "gift", 28, 10, RightGlassAt(2), true, Hook("OpenShop", &Actions::OpenShop)},
      {"MiniGames", "Mini Games", "Mini Games", "minigames", 26, 11, MiniGamesPlace, true,
       Hook("OpenMiniGames", &Actions::OpenMiniGames)},
  };
  // The drawer's tabs are not numbered in the column's order: Tasks opens 2, Status 0 and Fleet 1.
  // The Fleet button is called Nav_1 although it stands here and not in the bottom bar.
  const std::vector<Shortcut> left = {
      {"DrawerTasks", "Görevler", "Tasks", "tasks", 26, 11, LeftGlassAt(0), true, drawer(2)},
      {"DrawerArrow", "Durum", "Status", "status", 26, 11, LeftGlassAt(1), true, drawer(0)},
      {"Nav_1", "Filo", "Fleet", "fleet", 26, 11, LeftGlassAt(2), true, drawer(1)},
  };
  // Glass buttons are collected here and styled at the end, once their extra labels exist.
  std::vector<Engine::UI::Button*> glass;
  enum Group { LeftColumn, RightColumn, FloatingRow };
  // One group for each value of the enum, which is used as the index. Starting afresh drops the
  // buttons of an earlier build.
  shortcutGroups.assign(3, {});
  auto place = [&](const Shortcut& s, Group group) -> Engine::UI::Button& {
    Engine::UI::Button& button =
        CommandButton(safe, s.id, context.L(s.tr, s.en), s.icon, s.action, s.iconSize, s.labelSize);
    s.place.ApplyTo(*button.GetRectTransform());
    if (s.glass) {
      glass.push_back(&button);
    } else {
      FloatingCommandShortcut(button);
    }
    // The groups are what ShortcutAreas later reads to tell which parts of the screen the
    // shortcuts cover.
    shortcutGroups[group].emplace_back(button.GetRectTransform());
    return button;
  };
  for (const Shortcut& s : right) {
    // The right table fills two groups: its glass buttons form the column, the three without glass
    // the floating row.
    Engine::UI::Button& button = place(s, s.glass ? RightColumn : FloatingRow);
    if (std::string_view(s.id) == "HudMail") {
      Engine::UI::Text& unread = HudWidgets::Label(*button.GetRectTransform(), "Unread", "", 10, ColonyHudTables::Gold);
      Places::MailUnread.ApplyTo(*unread.GetRectTransform());
      unread.SetAlignment(TextAnchor::MiddleCenter);
      // The count sits on the envelope's corner: the outline keeps it off the icon's strokes.
      MapCaptionShadow(unread);
      mailCount = &unread;
    }
  }
  for (const Shortcut& s : left) {
    Engine::UI::Button& button = place(s, LeftColumn);
    RectTransform& rect = *button.GetRectTransform();
    const std::string_view id = s.id;
    // The count or summary hung on a left button depends on its id; the last branch takes whatever
    // remains, which in this table is Nav_1. A further entry would need a branch of its own.
    if (id == "DrawerTasks") {
      Engine::UI::Text& ready = HudWidgets::Label(rect, "Ready", "", 10, ColonyHudTables::Gold);
      Places::TasksReady.ApplyTo(*ready.GetRectTransform());
      ready.SetAlignment(TextAnchor::MiddleCenter);
      MapCaptionShadow(ready);
      questCount = &ready;
    } else if (id == "DrawerArrow") {
      Engine::UI::Text& work = HudWidgets::Label(rect, "WorkSummary", "", 9);
      Places::WorkSummary.ApplyTo(*work.GetRectTransform());
      work.SetAlignment(TextAnchor::MiddleCenter);
      MapCaptionShadow(work);
      workSummary = &work;
    } else {
      Engine::UI::Text& fleets = HudWidgets::Label(rect, "FleetSummary", "", 10);
      Places::FleetSummary.ApplyTo(*fleets.GetRectTransform());
      fleets.SetAlignment(TextAnchor::MiddleCenter);
      MapCaptionShadow(fleets);
      fleetSummary = &fleets;
    }
  }
  // After the summaries exist, so that the two drawer buttons holding one get the taller plate.
  for (Engine::UI::Button* button : glass) GlassCommandShortcut(*button);

  Engine::UI::Text& line = HudWidgets::Label(safe, "Connection", "", 10, ColonyHudTables::Muted);
  Places::Connection.ApplyTo(*line.GetRectTransform());
  connection = &line;
}

void CommandChrome::BuildBottomBar(RectTransform& safe) {
  Engine::UI::Image& bottom = UiBuilder::Panel("ColonyBottom", safe, ColonyHudTables::Surface);
  RectTransform& bar = *bottom.GetRectTransform();
  Places::BottomBar.ApplyTo(bar);
  CommandFrame(bar);

  Engine::UI::Button& channel =
      widgets.MakeButton(bar, "ChatChannel", ChatChannelCaption(context.AllianceChat()), toggleChat);
  Places::ChatChannel.ApplyTo(*channel.GetRectTransform());
  if (Engine::UI::Text* caption = CaptionOf(channel)) {
    caption->SetFontSize(10);
    chatChannel = caption;
  }

  Engine::UI::Button& open = widgets.MakeButton(bar, "ChatOpen", "", Hook("OpenChat", &Actions::OpenChat));
  Places::ChatOpen.ApplyTo(*open.GetRectTransform());
  if (Engine::UI::Text* preview = CaptionOf(open)) {
    preview->SetFontSize(11);
    Places::ChatPreview.ApplyTo(*preview->GetRectTransform());
    preview->SetAlignment(TextAnchor::MiddleLeft);
    preview->SetLineSpacing(0.75f);
    preview->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
    // What the native chat text does off its own platform: plain text, clipped to the button.
    preview->SetSupportRichText(false);
    // The mask cuts the preview at the button's edges. It is added just once, since the button may
    // already have one.
    if (!open.GetGameObject().GetComponent<Engine::UI::RectMask2D>())
      open.GetGameObject().AddComponent<Engine::UI::RectMask2D>();
    chat = preview;
  }

  struct Nav {
    const char* id;
    const char* tr;
    const char* en;
    const char* icon;
    std::function<void()> action;
  };
  const CommandChrome* self = this;
  const std::vector<Nav> navigation = {
      {"NavHome", "Koloni", "Colony", "home", [self] { self->context.Sheets().CloseSheet(); }},
      {"Nav_0", "Kaptanlar", "Captains", "captains", Hook("OpenCaptains", &Actions::OpenCaptains)},
      {"NavInventory", "Envanter", "Inventory", "inventory", Hook("OpenItems", &Actions::OpenItems)},
      {"Nav_2", "Birlik", "Alliance", "alliance", Hook("OpenAlliance", &Actions::OpenAlliance)},
      {"Nav_3", "Dünya", "World", "world",
       [self] { self->context.Call("OpenWorld", self->context.Hooks().OpenWorld); }},
  };
  // Each button takes a fifth of the bar, so the third one, i = 2, spans 0.4 to 0.6. The order in
  // the table is the order from left to right.
  for (size_t i = 0; i < navigation.size(); ++i) {
    const Nav& nav = navigation[i];
    Engine::UI::Button& button = CommandButton(bar, nav.id, context.L(nav.tr, nav.en), nav.icon, nav.action, 26, 11);
    const float x = Places::NavigationWidth * static_cast<float>(i);
    UiPlacement::Bottom(Places::NavigationInsets, Places::NavigationHeight, x, x + Places::NavigationWidth)
        .ApplyTo(*button.GetRectTransform());
    // CommandButton has already placed the icon for a plain command; here it moves up and grows to
    // 34 for the navigation row.
    if (RectTransform* icon = ChildRect(button, "CommandIcon")) Places::NavigationIcon.ApplyTo(*icon);
    // Colony, the first, gets the highlighted background and the next three lose their frame.
    // World, the last one, keeps the look CommandButton gave it.
    if (i == 0) {
      SetBackground(button, HomeBackground);
    } else if (i < 4) {
      Deactivate(button, LumoraSkin::FrameName);
    }
  }
}

// --- Refresh

void CommandChrome::SetCommandMight(int64_t value) {
  Engine::UI::Text* text = mightValue.Get();
  if (!text) return;
  // A negative value is shown as 0.
  std::string shown = Engine::FormatNumber(std::max<int64_t>(0, value), "N0");
  // Nothing is written while the text is the same, so repeated refreshes do not touch the label.
  if (shown == shownMight) return;
  // Long numbers may shrink further to fit. 999,999,999,999 has 15 characters and stops at size 7;
  // 1,000,000,000,000 has 17 and may go down to 5.
  text->SetResizeTextMinSize(shown.size() < 16 ? 7 : 5);
  text->SetText(shown);
  shownMight = std::move(shown);
}

// A source that reports less than zero counts as zero, so it cannot lower a sum it is added to.
int64_t CommandChrome::Count(std::string_view name, const std::function<int64_t()>& port) const {
  return std::max<int64_t>(0, context.Call(name, port));
}

void CommandChrome::RefreshCommandChrome() {
  // The might label stands for the whole chrome: without it nothing is built, or Forget has run,
  // and the refresh ends here.
  if (!mightValue.Get()) return;
  QuarnHalvane::Session::GameSession* session = context.Session();
  const Economy::MightCalculator* might = session ? session->Might() : nullptr;
  const Economy::BuildingManager* buildings = session ? session->Buildings() : nullptr;
  // Starts at 0, so there is a value to show when there is no session or the guarded call does not
  // finish.
  int64_t total = 0;
  if (might) Engine::GuardedCall("ColonyHud", "TotalMight", {}, [&] { total = might->TotalMight(); });
  SetCommandMight(total);
  if (Engine::UI::Text* level = commanderLevel.Get()) {
    int32_t centre = 0;
    if (buildings)
      Engine::GuardedCall("ColonyHud", "CommandCenterLevel", {}, [&] { centre = buildings->CommandCenterLevel(); });
    level->SetText("CC " + std::to_string(centre));
  }
  RefreshEnergy();
  RefreshCounts();
}

// Works out the bar's length, the colour and the margin text from one reading and touches no
// object. Supply 200 with 150 requested gives a bar of 0.75 and a free margin of 50; supply 100
// with 130 requested gives a full bar and a deficit of 30. No reading counts as 0 and 0: an empty
// green bar and a free margin of 0.
CommandChrome::EnergyLook CommandChrome::EnergyLookOf(const std::optional<Economy::EnergyCaption>& reading,
                                                      bool english) {
  const double supply = reading ? reading->Supply : 0;
  const double requested = reading ? reading->Requested : 0;
  EnergyLook look;
  if (supply > 0) {
    // The ratio is taken just when there is supply, which avoids dividing by zero, and is held at
    // 1 so the fill cannot run past its track.
    look.fill = static_cast<float>(std::clamp(requested / supply, 0.0, 1.0));
  } else if (requested > 0) {
    // Demand without any supply shows as a full bar, not as an empty one.
    look.fill = 1;
  }
  // The colour follows the reading's own deficit flag, whereas the word in front of the margin
  // comes from comparing the two numbers; equal numbers count as free.
  look.colour = reading && reading->HasDeficit ? EnergyDeficit : CommandGreen;
  const char* head = supply < requested ? (english ? "Deficit " : "Açık ") : (english ? "Free " : "Boş ");
  look.margin = head + HudContext::Compact(std::fabs(supply - requested));
  return look;
}

void CommandChrome::RefreshEnergy() {
  // Stays empty if the guarded call does not finish, and EnergyLookOf then draws the look for no
  // reading.
  std::optional<Economy::EnergyCaption> reading;
  Engine::GuardedCall("ColonyHud", "Energy", {}, [&] { reading = context.Energy(); });
  const EnergyLook look = EnergyLookOf(reading, context.English());
  if (Engine::UI::Image* fill = commandEnergyFill.Get()) {
    // The right anchor is a share of the track, so 0.75 fills three quarters of it at any width.
    if (RectTransform* rect = fill->GetRectTransform()) rect->SetAnchorMax({look.fill, 1});
    fill->SetColor(look.colour);
  }
  if (Engine::UI::Text* margin = energyMargin.Get()) {
    margin->SetColor(look.colour);
    margin->SetText(look.margin);
  }
}

void CommandChrome::RefreshCounts() {
  QuarnHalvane::Session::GameSession* session = context.Session();
  if (Engine::UI::Text* mail = mailCount.Get()) {
    // Two kinds of mail share this number: unread messages from the mailbox and remote rewards
    // whose ClaimedAt is still 0. With 2 unread and 3 unclaimed the badge shows 5.
    int64_t unclaimed = 0;
    const Server::ArenaRemoteView* view = context.Remote() ? context.Remote()->View() : nullptr;
    if (view && view->RewardInbox)
      for (const auto& [id, reward] : view->RewardInbox->Messages) unclaimed += reward.ClaimedAt == 0 ? 1 : 0;
    const int64_t sum = Count("UnreadMailCount", sources.UnreadMailCount) + unclaimed;
    // Nothing waiting leaves the label empty instead of showing a 0 on the icon.
    mail->SetText(sum < 1 ? std::string() : std::to_string(sum));
  }
  if (Engine::UI::Text* work = workSummary.Get()) {
    const Economy::BuildingManager* buildings = session ? session->Buildings() : nullptr;
    int64_t idle = 0;
    if (buildings) {
      // A restored save may hold more builders at work than the colony has: none is idle then.
      idle = std::max<int64_t>(0, int64_t{buildings->BuilderCapacity()} - buildings->BuildersInUse());
    }
    work->SetText(std::to_string(idle) + context.L(" boş", " idle"));
  }
  if (Engine::UI::Text* fleets = fleetSummary.Get()) {
    std::vector<Core::FleetSlotState> states;
    Engine::GuardedCall("ColonyHud", "MarchSlotStates", {}, [&] {
      // The source is optional; without it no fleet counts as being out.
      if (sources.MarchSlotStates) states = sources.MarchSlotStates();
    });
    // A fleet is out when its state comes after Allocated in the enum. This rests on the order of
    // the enum's values, so a new state has to be put on the right side of Allocated.
    const auto out = std::count_if(states.begin(), states.end(), [](Core::FleetSlotState state) {
      return static_cast<int32_t>(state) > static_cast<int32_t>(Core::FleetSlotState::Allocated);
    });
    fleets->SetText(std::to_string(out) + " / " + std::to_string(MarchSlots));
  }
  if (Engine::UI::Text* ready = questCount.Get()) {
    int64_t day = 0;
    if (const Core::GameClock* clock = session ? session->Clock() : nullptr) {
      const int64_t now = clock->Now();
      // Days are rounded down for negative times too: -1 gives (-1 - 86400 + 1) / 86400 = -1,
      // where plain division would give 0. Second 86399 is still day 0 and 86400 begins day 1.
      day = now >= 0 ? now / SecondsPerDay : (now - SecondsPerDay + 1) / SecondsPerDay;
    }
    // Adds the growth rows that are ready and the chests available on that day. Both are held at 0
    // or more before they are added.
    const int64_t sum = Count("ReadyGrowthRows", sources.ReadyGrowthRows) +
                        std::max<int64_t>(0, context.Call("AvailableChests", sources.AvailableChests, day));
    ready->SetText(sum < 1 ? std::string() : std::to_string(sum));
  }
}

std::vector<Engine::UI::Text*> CommandChrome::Amounts() const {
  std::vector<Engine::UI::Text*> texts;
  texts.reserve(amounts.size());
  // A label that is gone stays in the list as null, so that the positions still match the
  // resources. Callers have to check for it.
  for (const auto& amount : amounts) texts.push_back(amount.Get());
  return texts;
}

// Gives the screen rectangle around the visible buttons of each group. A group with none visible
// adds no entry, so a position in the result does not say which group it is.
std::vector<Engine::Rect> CommandChrome::ShortcutAreas() const {
  std::vector<Engine::Rect> areas;
  for (const auto& group : shortcutGroups) {
    std::optional<Engine::Rect> area;
    for (const Engine::Handle<RectTransform>& handle : group) {
      const RectTransform* button = handle.Get();
      if (!button || !button->GetGameObject().ActiveInHierarchy()) continue;
      const Engine::Rect own = button->WorldRect();
      const float scale = button->CanvasScaleFactor();
      // World rectangles are in canvas units; the scale factor turns them into screen units.
      const Engine::Rect screen(own.x * scale, own.y * scale, own.width * scale, own.height * scale);
      // The first button's rectangle starts the area. Starting from an empty one at the origin
      // would stretch it to the screen's corner.
      area = !area ? screen
                   : Engine::Rect::MinMaxRect(
                         std::min(area->XMin(), screen.XMin()), std::min(area->YMin(), screen.YMin()),
                         std::max(area->XMax(), screen.XMax()), std::max(area->YMax(), screen.YMax()));
    }
    if (area) areas.push_back(*area);
  }
  return areas;
}

// Lets go of the built objects without destroying them. It empties the might label that
// RefreshCommandChrome checks first, and the last shown text along with it, so the next build
// starts clean.
void CommandChrome::Forget() {
  identity = nullptr;
  vipBadge = nullptr;
  amounts.clear();
  energy = nullptr;
  population = nullptr;
  connection = nullptr;
  chat = nullptr;
  chatChannel = nullptr;
  mightValue = nullptr;
  commanderLevel = nullptr;
  commandEnergyFill = nullptr;
  energyMargin = nullptr;
  mailCount = nullptr;
  questCount = nullptr;
  workSummary = nullptr;
  fleetSummary = nullptr;
  shortcutGroups.clear();
  shownMight.clear();
}

}  // namespace QuarnHalvane::UI
