/*
 * Runs the full-screen frontier map: a pannable atlas view, fixed chrome over it and one card that
 * is refilled for whichever target or tool is open. ShowWorldMap opens the modal, builds the
 * chrome and starts polling; without a server session it hands over to the legacy map. Widgets are
 * kept as handles that may be empty, and most methods first ask whether the modal is still open.
 * Opening a card follows a fixed order: ClearWorldDetails, then BeginFrontierCard, then the rows.
 * PollFrontier fetches the world document, RefreshFrontierLiveMarkers turns it into markers, and
 * RefreshFrontierChrome rewrites the captions from it.
 */
#include "ui/screens/world/frontier_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "account/account_entry_gate.h"
#include "colony_link/colony_world_link.h"
#include "core/captain_presentation_catalog.h"
#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "core/save/fleet_save_data.h"
#include "core/save/test_world_state.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/sprite_mesh.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "frontier/frontier_layout.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/hooks/refresh_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/shared_world/shared_world_client.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/quarn_button_visual.h"
#include "ui/kit/quarn_navigation_art.h"
#include "ui/kit/quarn_shortcut_plate.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/screens/world/frontier_chrome_rules.h"
#include "ui/screens/world/frontier_targets.h"
#include "ui/screens/world/legacy_world_map.h"
#include "ui/screens/world/world_mini_map.h"
#include "ui/screens/world/world_texts.h"

namespace QuarnHalvane::UI {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::RectTransform;

namespace {

constexpr Color MapSurface{0.025f, 0.065f, 0.1f, 1};
constexpr Color Gold{0.88f, 0.72f, 0.4f, 1};
constexpr Color Ink{0.92f, 0.95f, 0.97f, 1};
constexpr Color BalanceFace{0.03f, 0.08f, 0.12f, 0.4f};
constexpr Color ConnectionColour{0.02f, 0.07f, 0.09f, 0.76f};
constexpr Color BackFace{0.36f, 0.24f, 0.07f, 1};
constexpr Color CloseFace{0.38f, 0.075f, 0.1f, 1};
// The order sets the left-to-right order of the balance cells and the index into frontierBalances.
// The same strings serve as keys for icon, colour and amount, so BuildFrontierChrome and
// RefreshFrontierChrome must both walk this one array.
constexpr const char* Resources[] = {"Metal", "Ionex", "Water", "EnergyCrystal"};
constexpr Color MapGradientLow{0.025f, 0.07f, 0.105f, 1};
constexpr Color MapGradientHigh{0.075f, 0.17f, 0.23f, 1};
// The commander's face: the captain whose portrait stands for the player, and the part of it shown.
constexpr const char* PortraitCaptain = "CAP_B01";
// Fractions of the portrait texture, as x, y, width and height: the crop covers x from 0.16 to
// 0.82 and y from 0.46 to 0.90.
constexpr Engine::Rect PortraitCrop{0.16f, 0.46f, 0.66f, 0.44f};
// Height at the foot that FrontierNavigationRect takes away from the map while no card is open. It
// has to match the height in BottomPlace.
constexpr float BottomBar = 112;
// Height at the top that FrontierNavigationRect takes away. It equals the lower edge of
// ConnectionPlace, 109 below the top, so moving that line means changing this too.
constexpr float TopChrome = 109;

// The chrome on the 390-wide reference canvas: anchors, then the lower-left and upper-right offsets.
constexpr UiPlacement StripPlace{{0, 1}, {1, 1}, {8, -51}, {-8, -5}};
constexpr UiPlacement CommanderPlace{{0, 0}, {0.32f, 1}, {0, 0}, {0, 0}};
constexpr UiPlacement PortraitPlace{{0, 0}, {0, 1}, {4, 5}, {34, -5}};
constexpr UiPlacement OwnerPlace{{0, 0}, {1, 1}, {39, 18}, {-3, -4}};
constexpr UiPlacement WorldLabelPlace{{0, 0}, {1, 0}, {39, 4}, {-3, 18}};
constexpr UiPlacement BalanceCaptionPlace{{0, 0}, {1, 0}, {0, 3}, {0, 21}};
constexpr UiPlacement ResourceIconPlace{{0.5f, 1}, {0.5f, 1}, {-8, -22}, {8, -4}};
constexpr UiPlacement ThemedIconPlace{{0.5f, 1}, {0.5f, 1}, {-9, -23}, {9, -3}};
constexpr UiPlacement ReadoutPlace{{0, 1}, {1, 1}, {8, -83}, {-82, -56}};
// The upper-left offset minus the lower-right gives the size: 65 wide (73 - 8) and 72 high (129 -
// 57). MiniMapPlace and MapCaptionPlace divide that height between picture and caption.
constexpr UiPlacement MapButtonPlace{{1, 1}, {1, 1}, {-73, -129}, {-8, -57}};
constexpr UiPlacement MapCaptionPlace{{0, 0}, {1, 0}, {2, 1}, {-2, 16}};
constexpr UiPlacement MiniMapPlace{{0.5f, 1}, {0.5f, 1}, {-24, -55}, {24, -7}};
constexpr UiPlacement ConnectionPlace{{0, 1}, {0, 1}, {44, -109}, {220, -88}};
constexpr UiPlacement FleetPlace{{0, 1}, {0, 1}, {8, -173}, {112, -121}};
constexpr UiPlacement FindPlace{{0, 0}, {0, 0}, {8, 123}, {60, 175}};
constexpr UiPlacement MinePlace{{1, 0}, {1, 0}, {-66, 123}, {-8, 175}};
constexpr UiPlacement InfoPlace{{1, 0.5f}, {1, 0.5f}, {-52, -22}, {-8, 22}};
constexpr UiPlacement ChannelPlace{{0, 0}, {0, 0}, {6, 58}, {64, 108}};
constexpr UiPlacement ChatPlace{{0, 0}, {1, 0}, {68, 58}, {-6, 108}};
constexpr UiPlacement DrawerPlace{{0, 0.6f}, {0, 0.6f}, {0, -30}, {44, 30}};
constexpr UiPlacement EdgePlatePlace{{0, 0}, {0, 1}, {0, 1}, {34, -1}};
constexpr UiPlacement OpenArrowPlace{{0, 0.5f}, {0, 0.5f}, {3, -15}, {33, 15}};
// The size before any card has opened. BeginFrontierCard replaces it with CardInsets and the
// height asked for, keeping the same 8 at the sides and 119 at the foot.
constexpr UiPlacement CardPlace{{0, 0}, {1, 0}, {8, 119}, {-8, 419}};
constexpr UiPlacement CardHeaderPlace{{0, 1}, {1, 1}, {6, -48}, {-6, -4}};
constexpr UiPlacement BackPlace{{0, 0}, {0, 1}, {0, 0}, {44, 0}};
constexpr UiPlacement ClosePlace{{1, 0}, {1, 1}, {-44, 0}, {0, 0}};
constexpr UiPlacement CardTitlePlace{{0, 0}, {1, 1}, {49, 0}, {-96, 0}};
constexpr UiPlacement CardInfoPlace{{1, 0}, {1, 1}, {-92, 0}, {-48, 0}};
constexpr int CardTitleMinSize = 11;
constexpr int CardTitleMaxSize = 16;
// The 54 at the top clears CardHeaderPlace, which ends at 48, and leaves a gap of 6.
// ClearWorldDetails puts this placement back for each new card.
constexpr UiPlacement CardViewportPlace{{0, 0}, {1, 1}, {12, 10}, {-12, -54}};
// The icon of a button with a symbol, and its caption moved to the foot, for large and small icons.
constexpr UiPlacement LargeCaptionPlace{{0, 0}, {1, 0}, {2, 2}, {-2, 15}};
constexpr UiPlacement SmallCaptionPlace{{0, 0}, {1, 0}, {2, 2}, {-2, 17}};
// The largest size that still counts as small: MapButton tests for greater than, so an icon of
// exactly 20 gets the small layout and one of 32 or 36 the large one.
constexpr float LargeIcon = 20;
constexpr float LargeIconLift = 1;
constexpr float SmallIconLift = 6;
// Equal cells of a row: the first cell's placement, moved along by its width.
constexpr UiPlacement FirstBalancePlace{{0.32f, 0}, {0.49f, 1}, {1, 0}, {-1, 0}};
// Four cells of 0.17 fill what CommanderPlace leaves of the strip: 0.32 + 4 x 0.17 = 1. A change
// to the commander's width or to the number of resources must keep that sum.
constexpr float BalanceWidth = 0.17f;
constexpr UiPlacement FirstNavPlace{{0, 0}, {0.25f, 0}, {4, 4}, {-4, 53}};
constexpr float NavWidth = 0.25f;
// The height repeats BottomBar. If the two differ, the map's navigation area no longer ends at the
// bar's upper edge.
constexpr UiPlacement BottomPlace = UiPlacement::Bottom({}, 112);
constexpr UiPlacement CardRowsPlace = UiPlacement::Top({}, 0);
constexpr Vector2 CardRowsPivot{0.5f, 1};
constexpr float CardRowsSpacing = 8;
constexpr Engine::UI::RectOffset CardRowsPadding{0, 0, 0, 8};
constexpr Vector2 Origin{0, 0};
// Lifts a card to 119 above the chrome's foot, 7 clear of the 112-high bottom bar.
constexpr UiInsets CardInsets{8, 119, 8, 0};
// Holds the 240 square, a gap of 8, the 22-high hint and 8 of padding, 278 in all, plus the 64
// that the viewport's offsets take: 342, with 20 to spare.
constexpr float MiniMapCardHeight = 362;
constexpr float MiniMapSide = 240;
// The expanded mini-map: a 240-unit square in the middle of its row.
constexpr UiPlacement MiniMapSquarePlace{{0.5f, 0.5f}, {0.5f, 0.5f}, {-120, -120}, {120, 120}};
constexpr float MiniMapHintHeight = 22;
// The rows need 48 + 44 + 44, two gaps of 8 and 8 of padding, 160 in all. The viewport's offsets
// add 64, which makes 224 of the 244.
constexpr float LayersCardHeight = 244;
constexpr float SiteHeroHeight = 98;
constexpr float LayersRowHeight = 48;
constexpr float LayersSpacing = 6;
constexpr float LayersButtonHeight = 44;
constexpr float LayersIconSize = 20;

// Shifts a row cell's anchors along x by `by` of the parent's width.
UiPlacement Along(UiPlacement place, float by) {
  // Both anchors move by the same amount, so the cell keeps its width. With 0.17 x 3 the first
  // balance cell goes from 0.32-0.49 to 0.83-1.
  place.anchorMin.x += by;
  place.anchorMax.x += by;
  return place;
}

// Finds the label by the child name that MapButton gives it. The result is null for a button
// without such a child, so callers test it or pass it to Write, which accepts null.
Engine::UI::Text* CaptionText(Engine::UI::Button& button) {
  Engine::GameObject* caption = button.GetGameObject().FindChild("Caption");
  return caption ? caption->GetComponent<Engine::UI::Text>() : nullptr;
}

}  // namespace

// Publishes the screen to the rest of the HUD through hooks. The lambdas hold a raw pointer to
// this object, so it must stay at its address for as long as the hooks can be called.
FrontierScreen::FrontierScreen(HudContext& context, HudWidgets& widgets, SheetWidgets& sheet, LegacyWorldMap& legacy)
    : context(context), widgets(widgets), sheet(sheet), legacy(legacy) {
  context.HooksOf<ReopenHooks>().ShowWorldMap = [this] { ShowWorldMap(); };
  SheetHostHooks& host = context.HooksOf<SheetHostHooks>();
  host.FrontierFullscreen = [this] { return FrontierFullscreen(); };
  host.FrontierCard = [this] { return FrontierFullscreen() ? FrontierCard() : nullptr; };
  // Lets other card code draw buttons in the frontier's style. Null tells the caller that the
  // frontier is not open.
  host.MapButton = [this](RectTransform& parent, const std::string& id, const std::string& title,
                          const std::function<void()>& action, float iconSize) -> Engine::UI::Button* {
    if (!FrontierFullscreen()) return nullptr;
    return &MapButton(parent, id, title, action, {}, iconSize);
  };
  // Whichever map is open answers: the frontier's view, else the local map's.
  host.AtlasView = [this]() -> std::optional<WorldMapFocus> {
    const WorldAtlasGraphic* view = AtlasView();
    if (!view) view = this->legacy.AtlasView();
    if (!view) return std::nullopt;
    return WorldMapFocus{view->Centre(), view->Zoom()};
  };
  host.FocusWorldMap = [this](WorldMapFocus focus) {
    if (WorldAtlasGraphic* view = AtlasView()) {
      // An explicit focus cancels the pending jump to the player's colony; otherwise the next
      // chrome refresh could move the map away from the place just asked for.
      frontierInitialFocus = false;
      view->Focus(focus.centre.x, focus.centre.y, focus.zoom);
    } else if (WorldAtlasGraphic* local = this->legacy.AtlasView()) {
      local->Focus(focus.centre.x, focus.centre.y, focus.zoom);
    }
  };
  context.HooksOf<RefreshHooks>().RefreshFrontierChrome = [this] { RefreshFrontierChrome(); };
  context.HooksOf<SharedWorldHooks>().RecordFrontierFailure208 =
      [this](const std::string& message, FrontierFailure208 kind) { RecordFrontierFailure208(message, kind); };
}

// Decides between the frontier and the legacy map. A ready player or an enabled admin is enough;
// neither needs the other.
bool FrontierScreen::ServerSession() const {
  SharedWorldClient& client = context.SharedWorld();
  return client.HomePlayerReady() || client.HomeAdminEnabled();
}

// The test for "the map is open" that the other methods build on. The ticket alone is not enough:
// a modal that is gone, or that waits for destruction itself or through a parent, also counts as
// closed.
bool FrontierScreen::FrontierFullscreen() const {
  const Engine::GameObject* modal = modalObject.Get();
  return modalTicket.Open() && modal && !modal->IsDestroyPendingInHierarchy();
}

// Gives null as soon as the screen is closed, even while the view object still exists. Callbacks
// that may run late should use this and not atlasView directly.
WorldAtlasGraphic* FrontierScreen::AtlasView() const {
  WorldAtlasGraphic* view = atlasView.Get();
  return view && FrontierFullscreen() ? view : nullptr;
}

RectTransform* FrontierScreen::Chrome() const {
  Engine::GameObject* chrome = FrontierFullscreen() ? frontierChrome.Get() : nullptr;
  return chrome ? chrome->GetComponent<RectTransform>() : nullptr;
}

// Opens the map from nothing. The order matters: the view must exist before markers are assigned,
// and the chrome before the view's changes are listened to, since the coordinate readout is part
// of the chrome.
void FrontierScreen::ShowWorldMap() {
  if (!ServerSession()) {
    legacy.ShowLegacyWorldMap();
    return;
  }
  const Frontier::FrontierLayout& layout = Frontier::FrontierLayout::Shared();
  OpenFrontierScreen();
  // Null here means that the modal did not open, because OpenFrontierScreen empties the handle
  // before it tries.
  WorldAtlasGraphic* view = atlasView.Get();
  if (!view) return;
  view->Markers = FrontierTargets::SiteMarkers(layout, context.English());
  BuildFrontierChrome();
  view->ViewChanged = [this] { RefreshFrontierCoordinates(); };
  // The point used when the document is not loaded yet or holds no colony for this player. In that
  // case frontierInitialFocus stays set, and the first refresh that finds the colony moves the map
  // there.
  FocusPlayerOr({500, 500});
  FrontierOverview();
  // FrontierOverview has already refreshed the captions and asked for a poll; this adds the live
  // markers to the fixed sites, so a document already in memory shows without waiting for the
  // server.
  RefreshFrontierLiveMarkers();
}

void FrontierScreen::FocusPlayerOr(Vector2 fallback) {
  WorldAtlasGraphic* view = atlasView.Get();
  if (!view) return;
  const SharedWorldClient& client = context.SharedWorld();
  // A pointer into the document the client holds, not a copy. The methods here fetch it anew each
  // time, because a later poll may replace the document.
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(state, client.HomeColonyId());
  if (player) fallback = {static_cast<float>(player->X), static_cast<float>(player->Y)};
  view->Focus(fallback.x, fallback.y, FrontierChromeRules::FocusZoom);
}

void FrontierScreen::OpenFrontierScreen() {
  SheetScope* scope = context.Sheets().OpenModal(ModalName);
  Engine::GameObject* modal = scope ? scope->Sheet() : nullptr;
  modalObject = modal;
  modalTicket = scope ? scope->Ticket() : SheetTicket();
  // The handles are emptied before the modal is tested. After a failed opening nothing here still
  // points at widgets of an earlier screen.
  atlasView = nullptr;
  frontierChrome = nullptr;
  frontierCard = nullptr;
  mapSelection = nullptr;
  if (!modal) return;
  RectTransform& modalRect = *modal->GetComponent<RectTransform>();

  RectTransform& viewport = UiBuilder::Create("FrontierViewport", modalRect);
  UiBuilder::Stretch(viewport, 0);
  // Clips the map to the viewport's rectangle.
  viewport.GetGameObject().AddComponent<Engine::UI::RectMask2D>();
  RectTransform& mapRect = UiBuilder::Create("WorldMap", viewport);
  UiBuilder::Stretch(mapRect, 0);
  WorldAtlasGraphic* view = mapRect.GetGameObject().AddComponent<WorldAtlasGraphic>();
  atlasView = view;
  view->English = [this] { return context.English(); };
  view->SetFrontierPresentation(true);
  view->Selected = [this](const WorldAtlasGraphic::MarkerRef& marker) { SelectFrontierTarget(marker); };
  view->EmptySelected = [this] { FrontierOverview(); };
  view->InputBlocked = [this] { return InputBlocked(); };
  // Asked through a function and not stored as a value, because the free area shrinks when a card
  // opens and grows back when it closes.
  view->NavigationRect = [this] { return FrontierNavigationRect(); };

  RectTransform& chrome = UiBuilder::Create("FrontierChrome", modalRect);
  // The chrome keeps to the device's safe area; the map runs under the notch.
  if (RectTransform* safe = context.Safe()) {
    // The safe area's placement is copied once, at opening; the chrome does not follow later
    // changes to it.
    chrome.SetAnchorMin(safe->AnchorMin());
    chrome.SetAnchorMax(safe->AnchorMax());
    chrome.SetOffsetMin(safe->OffsetMin());
    chrome.SetOffsetMax(safe->OffsetMax());
  } else {
    UiBuilder::Stretch(chrome, 0);
  }
  frontierChrome = &chrome.GetGameObject();
  // Arms a single jump to the player's colony, carried out by the first RefreshFrontierChrome that
  // finds the colony.
  frontierInitialFocus = true;
}

// Tells the map to ignore input while something else has it: the chat overlay, the drawer or a
// mini game. The questions are asked in that order and stop at the first yes.
bool FrontierScreen::InputBlocked() const {
  return context.Call("ChatOverlayOpen", context.HooksOf<SheetHostHooks>().ChatOverlayOpen) ||
         context.Call("DrawerShowing", context.HooksOf<DrawerHooks>().DrawerShowing) ||
         context.Call("MiniGameActive", context.HooksOf<PollHooks>().MiniGameActive);
}

// Builds the surface shared by the chrome's panels and buttons. The colour goes in before the
// skin, which derives its gradient from it. Without a tint the panel gets MapSurface.
Engine::UI::Image& FrontierScreen::MapPanel(const std::string& name, RectTransform& parent, std::optional<Color> tint) {
  Engine::UI::Image& image = UiBuilder::Panel(name, parent, tint.value_or(MapSurface));
  LumoraSkin::Surface(image);
  return image;
}

// Builds the chrome's standard button: a skinned face, a "Caption" child and, when a symbol is
// named, an "Icon" child. The icon size matters only together with a symbol. The name "Caption" is
// what CaptionText looks for, so the two must change together.
Engine::UI::Button& FrontierScreen::MapButton(RectTransform& parent, const std::string& id, const std::string& title,
                                              const std::function<void()>& action, const std::string& symbol,
                                              float iconSize) {
  Engine::UI::Image& face = MapPanel(id, parent);
  auto* button = face.GetGameObject().AddComponent<Engine::UI::Button>();
  button->SetTargetGraphic(&face);
  button->SetTransition(Engine::UI::Transition::ColorTint);
  Engine::UI::ColorBlock colors = button->Colors();
  colors.pressedColor = {0.55f, 0.75f, 0.87f, 1};
  colors.disabledColor = {0.45f, 0.5f, 0.53f, 1};
  colors.fadeDuration = 0.06f;
  button->SetColors(colors);
  if (action) {
    button->AddListener([this, action] {
      context.Call("MapButton", std::function<void()>(action));
      context.TickNetworkActivity();
    });
  } else {
    // An empty action means that the feature is not there. The button is still drawn, in its
    // disabled colour, so the layout has no hole.
    button->SetInteractable(false);
  }

  RectTransform& faceRect = *face.GetRectTransform();
  Engine::UI::Text& caption = HudWidgets::Label(faceRect, "Caption", title, 12, Ink);
  caption.SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
  // The caption first fills the whole face with a margin of 4. If there is a symbol, the code
  // below replaces this placement with a strip at the foot.
  UiBuilder::Stretch(*caption.GetRectTransform(), 4);
  if (!symbol.empty()) {
    RectTransform& iconRect = UiBuilder::Create("Icon", faceRect);
    auto* icon = iconRect.GetGameObject().AddComponent<HudSymbol>();
    icon->SetSymbol(symbol);
    icon->SetColor(Gold);
    icon->SetRaycastTarget(false);
    const float s = iconSize;
    // An icon of 36 hangs 1 below the top edge with a caption strip reaching up to 15; an icon of
    // 20 hangs 6 below with a strip up to 17.
    const float lift = s > LargeIcon ? LargeIconLift : SmallIconLift;
    UiPlacement::Hanging(lift, {s, s}).ApplyTo(iconRect);
    (s > LargeIcon ? LargeCaptionPlace : SmallCaptionPlace).ApplyTo(*caption.GetRectTransform());
    caption.SetFontSize(10);
  } else if (!title.empty() && id != "FrontierOverview") {
    // For captioned buttons without an icon. FrontierOverview is left out because it gets its own
    // gradient and a mini-map in its face; buttons with an empty title are left out too, as they
    // serve as frames for content added later.
    QuarnButtonVisual::Apply(*button, &caption);
  }
  return *button;
}

// Builds the widgets over the map once per opening and stores handles to those whose text changes.
// Captions set here are partly placeholders; the RefreshFrontierChrome at the end overwrites them
// with real values.
void FrontierScreen::BuildFrontierChrome() {
  RectTransform* chromePtr = Chrome();
  if (!chromePtr) return;
  RectTransform& chrome = *chromePtr;
  const bool english = context.English();
  const auto L = [english](const char* tr, const char* en) { return std::string(english ? en : tr); };
  const FrontierHooks& frontier = context.HooksOf<FrontierHooks>();
  // A later card's slot: the button is drawn disabled until its feature fills it.
  const auto slot = [this](const char* name, const std::function<void()>& hook) -> std::function<void()> {
    // The hook is tested now, while the chrome is being built, and a copy is kept. A hook that is
    // filled in later enables its button only when the map is opened again.
    if (!hook) return {};
    return [this, name, hook] { context.Call(name, hook); };
  };
  // Like slot, but for screens that replace the map: the hook runs through FromWorld, so the sheet
  // host knows that the player came from the world map.
  const auto fromWorld = [this](const char* name, std::function<void()> hook) -> std::function<void()> {
    if (!hook) return {};
    return [this, name, hook] { context.Sheets().FromWorld([this, name, hook] { context.Call(name, hook); }); };
  };

  RectTransform& strip = *MapPanel("WorldResources", chrome).GetRectTransform();
  StripPlace.ApplyTo(strip);
  std::function<void()> profile;
  if (const auto& open = context.HooksOf<HubHooks>().OpenPlayerProfile) {
    profile = [this, open] {
      // The id is read when the button is pressed, not when the chrome is built, and is copied
      // before FromWorld takes over.
      const std::string id = context.SharedWorld().HomePlayer().PlayerId;
      context.Sheets().FromWorld(
          [this, open, id] { context.Call("OpenPlayerProfile", open, id, std::function<void()>()); });
    };
  }
  RectTransform& commander = *MapButton(strip, "WorldCommander", "", profile, {}, 20).GetRectTransform();
  CommanderPlace.ApplyTo(commander);
  const Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::CaptainPresentationCatalog* captains = database ? database->CaptainPresentation() : nullptr;
  // Each step of this chain may be missing: session, database, catalogue or entry. Any gap leads
  // to null, and the commander button is then shown without a picture.
  const Core::CaptainPresentationCatalog::Entry* face = captains ? captains->Get(PortraitCaptain) : nullptr;
  if (face && face->portrait && face->portrait->textureSize.x > 0) {
    RectTransform& portraitRect = UiBuilder::Create("CommanderPortrait", commander);
    PortraitPlace.ApplyTo(portraitRect);
    auto* portrait = portraitRect.GetGameObject().AddComponent<Engine::UI::RawImage>();
    portrait->SetTexture(face->portrait->texture, face->portrait->textureSize);
    portrait->SetUvRect(PortraitCrop);
    portrait->SetRaycastTarget(false);
  }
  Engine::UI::Text& owner = HudWidgets::Label(commander, "Commander", L("Komutan", "Commander"), 11, Ink);
  OwnerPlace.ApplyTo(*owner.GetRectTransform());
  frontierOwner = &owner;
  Engine::UI::Text& world = HudWidgets::Label(commander, "WorldLabel", L("DÜNYA", "WORLD"), 9, Gold);
  WorldLabelPlace.ApplyTo(*world.GetRectTransform());
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  // The loop count, the length of Resources and the number of frontierBalances handles must agree.
  for (size_t i = 0; i < 4; ++i) {
    Engine::UI::Button& balance = MapButton(strip, std::string("WorldBalance_") + Resources[i], "",
                                            slot("ShowFrontierStock", frontier.ShowFrontierStock), {}, 20);
    if (auto* face = balance.GetGameObject().GetComponent<Engine::UI::Image>()) face->SetColor(BalanceFace);
    Along(FirstBalancePlace, BalanceWidth * static_cast<float>(i)).ApplyTo(*balance.GetRectTransform());
    if (Engine::UI::Text* caption = CaptionText(balance)) {
      BalanceCaptionPlace.ApplyTo(*caption->GetRectTransform());
      caption->SetFontSize(11);
      // Stands in the cell until the first refresh has written an amount.
      caption->SetText("—");
      frontierBalances[i] = caption;
    }
    RectTransform& iconRect = UiBuilder::Create("ResourceIcon", *balance.GetRectTransform());
    // The theme's sprite is preferred. Without a database, a theme or a sprite for this resource
    // the cell falls back to a drawn glyph in the resource's colour.
    if (std::shared_ptr<const Engine::Sprite> sprite = theme ? theme->Get(Resources[i]) : nullptr) {
      auto* image = iconRect.GetGameObject().AddComponent<Engine::UI::Image>();
      image->SetSprite(std::move(sprite));
      image->SetPreserveAspect(true);
      image->SetRaycastTarget(false);
      ThemedIconPlace.ApplyTo(iconRect);
    } else {
      auto* glyph = iconRect.GetGameObject().AddComponent<ResourceSymbol>();
      // Water gets its own glyph setting; the other three share one and differ by colour.
      glyph->SetWater(std::string_view(Resources[i]) == "Water");
      glyph->SetColor(WorldTexts::ResourceColor(Resources[i]));
      glyph->SetRaycastTarget(false);
      ResourceIconPlace.ApplyTo(iconRect);
    }
  }

  Engine::UI::Button& readout = MapButton(chrome, "FrontierCoordinates", "",
                                          slot("ShowFrontierCoordinates", frontier.ShowFrontierCoordinates), {}, 20);
  ReadoutPlace.ApplyTo(*readout.GetRectTransform());
  if (Engine::UI::Text* caption = CaptionText(readout)) {
    caption->SetFontSize(11);
    frontierCoordinates = caption;
  }

  Engine::UI::Button& mapButton = MapButton(
      chrome, "FrontierOverview", L("HARİTA", "MAP"), [this] { ShowFrontierAtlas(); }, {}, 20);
  RectTransform& mapRect = *mapButton.GetRectTransform();
  MapButtonPlace.ApplyTo(mapRect);
  // A fixed night-sky gradient rather than the one the skin derives from the face colour.
  Engine::GameObject& mapFace = mapButton.GetGameObject();
  // MapPanel has already run the skin on this face, so an existing surface is reused and one is
  // added only if none is there.
  LumoraSurface* surface = mapFace.GetComponent<LumoraSurface>();
  if (!surface) surface = mapFace.AddComponent<LumoraSurface>();
  surface->SetPalette(MapGradientLow, MapGradientHigh);
  if (Engine::UI::Text* caption = CaptionText(mapButton)) {
    MapCaptionPlace.ApplyTo(*caption->GetRectTransform());
    caption->SetFontSize(9);
  }
  RectTransform& miniRect = UiBuilder::Create("MiniMap", mapRect);
  MiniMapPlace.ApplyTo(miniRect);
  auto* mini = miniRect.GetGameObject().AddComponent<WorldMiniMap>();
  mini->SetRaycastTarget(false);
  mini->SetView(atlasView.Get());
  // The whole button is stored, not just the picture in it, so RefreshFrontierCoordinates hides
  // face, caption and mini-map together.
  frontierMiniMap = &mapButton.GetGameObject();

  Engine::UI::Image& connection = MapPanel("WorldConnection", chrome, ConnectionColour);
  // The status line only informs; without this it would take touches meant for the map beneath.
  connection.SetRaycastTarget(false);
  ConnectionPlace.ApplyTo(*connection.GetRectTransform());
  Engine::UI::Text& status = HudWidgets::Label(*connection.GetRectTransform(), "Status", "", 10, Ink);
  UiBuilder::Stretch(*status.GetRectTransform(), 3);
  frontierNetwork = &status;

  Engine::UI::Button& fleet = MapButton(chrome, "FrontierFleet", L("Filo · Hazır", "Fleet · Ready"),
                                        slot("ShowFrontierFleet", frontier.ShowFrontierFleet), "fleet", 36);
  FleetPlace.ApplyTo(*fleet.GetRectTransform());
  // The caption above is a placeholder. RefreshFrontierChrome writes the real fleet state through
  // this handle.
  frontierMarch = CaptionText(fleet);

  BuildFrontierDrawerHandle(chrome);

  Engine::UI::Button& find = MapButton(chrome, "FrontierFind", L("Ara", "Search"),
                                       slot("ShowFrontierSearch", frontier.ShowFrontierSearch), "search", 20);
  FindPlace.ApplyTo(*find.GetRectTransform());
  Engine::UI::Button& mine = MapButton(
      chrome, "FrontierMine", L("Konumum", "My location"),
      [this] {
        const SharedWorldClient& client = context.SharedWorld();
        const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
        // A player without a colony has no location to show, so the home panel opens instead. The
        // test runs at each press, because a colony can appear while the map is open.
        if (!FrontierTargets::FrontierPlayer(state, client.HomeColonyId())) {
          context.Call("ShowHomePanel", context.HooksOf<FrontierHooks>().ShowHomePanel);
          return;
        }
        // The card is closed before the focus, since an open card cuts down the area that
        // FrontierNavigationRect reports.
        FrontierOverview();
        FocusPlayerOr({500, 500});
      },
      "location", 20);
  MinePlace.ApplyTo(*mine.GetRectTransform());
  Engine::UI::Button& info =
      MapButton(chrome, "FrontierInfo", "i", slot("ShowFrontierMenu", frontier.ShowFrontierMenu), {}, 20);
  InfoPlace.ApplyTo(*info.GetRectTransform());

  RectTransform& bottom = *MapPanel("WorldBottom", chrome).GetRectTransform();
  BottomPlace.ApplyTo(bottom);
  // This button has an action of its own instead of a slot, so it is enabled even if ToggleChat
  // was empty when the chrome was built. The hook is looked up at the press.
  Engine::UI::Button& channel = MapButton(
      bottom, "WorldChatChannel", "",
      [this] { context.Call("ToggleChat", context.HooksOf<FrontierHooks>().ToggleChat); }, {}, 20);
  ChannelPlace.ApplyTo(*channel.GetRectTransform());
  chatChannel = CaptionText(channel);
  Engine::UI::Button& chat =
      MapButton(bottom, "WorldChat", "", slot("OpenChat", context.HooksOf<FrontierHooks>().OpenChat), {}, 20);
  ChatPlace.ApplyTo(*chat.GetRectTransform());
  if (Engine::UI::Text* caption = CaptionText(chat)) {
    caption->SetFontSize(11);
    caption->SetAlignment(Engine::UI::TextAnchor::UpperLeft);
    chatPreview = caption;
  }
  // One button of the bottom row: both captions, the symbol and the action. An empty action leaves
  // the button disabled.
  struct Nav {
    const char* tr;
    const char* en;
    const char* symbol;
    std::function<void()> action;
  };
  const Nav nav[] = {
      {"Kaptanlar", "Captains", "captains", fromWorld("OpenCaptains", context.HooksOf<FrontierHooks>().OpenCaptains)},
      {"Filo", "Fleet", "fleet", fromWorld("OpenFleets", context.HooksOf<BuildingRouteHooks>().OpenFleets)},
      {"Birlik", "Alliance", "alliance", fromWorld("DrawAlliance", context.HooksOf<MenuHooks>().DrawAlliance)},
      {"Koloni", "Colony", "home", [this] { context.Sheets().CloseSheet(); }},
  };
  // Each cell is a quarter of the bar: the button with index 2 spans 0.5 to 0.75 of its width.
  for (size_t i = 0; i < 4; ++i) {
    Engine::UI::Button& button = MapButton(bottom, "FrontierNav_" + std::to_string(i), L(nav[i].tr, nav[i].en),
                                           nav[i].action, nav[i].symbol, 32);
    Along(FirstNavPlace, NavWidth * static_cast<float>(i)).ApplyTo(*button.GetRectTransform());
  }

  // The card comes last in the chrome, and the refresh after it needs the caption handles filled
  // above.
  BuildCard(chrome);
  RefreshFrontierChrome();
}

// Builds the grip at the left edge that opens and closes the drawer. The invisible panel, 44 wide
// and 60 high, carries the button, while plate and arrow are the visible parts.
void FrontierScreen::BuildFrontierDrawerHandle(RectTransform& chrome) {
  Engine::UI::Image& handle = UiBuilder::Panel("FrontierDrawer", chrome, {0, 0, 0, 0});
  DrawerPlace.ApplyTo(*handle.GetRectTransform());
  auto* button = handle.GetGameObject().AddComponent<Engine::UI::Button>();
  RectTransform& plate = UiBuilder::Create("EdgePlate", *handle.GetRectTransform());
  plate.GetGameObject().AddComponent<QuarnShortcutPlate>();
  EdgePlatePlace.ApplyTo(plate);
  RectTransform& arrowRect = UiBuilder::Create("OpenArrow", *handle.GetRectTransform());
  OpenArrowPlace.ApplyTo(arrowRect);
  QuarnNavigationArt& arrow = QuarnNavigationArt::Add(arrowRect.GetGameObject(), QuarnNavigationArt::Kind::Back);
  // The back chevron turned about its centre: it points out of the edge, towards the drawer.
  arrowRect.SetLocalScale(-1);
  // The arrow takes the press tint because the handle's own image is fully transparent.
  button->SetTargetGraphic(&arrow.Picture());
  button->SetTransition(Engine::UI::Transition::ColorTint);
  Engine::UI::ColorBlock colors = button->Colors();
  colors.pressedColor = {0.6f, 0.75f, 0.85f, 1};
  colors.fadeDuration = 0.08f;
  button->SetColors(colors);
  // Works as a switch: a drawer that is showing is made inactive, otherwise it is drawn. The state
  // is asked at each press, because the drawer can also be closed elsewhere.
  button->AddListener([this] {
    const DrawerHooks& drawer = context.HooksOf<DrawerHooks>();
    if (context.Call("DrawerShowing", drawer.DrawerShowing)) {
      if (Engine::GameObject* open = context.Drawer()) open->SetActive(false);
      return;
    }
    context.Call("DrawDrawer", drawer.DrawDrawer, 1);
  });
}

// Builds the one card that all targets and tools share: a header with back, close, title and help,
// and a clipped, scrolling column of rows. It is built hidden; later cards only exchange title,
// height, back action and rows.
void FrontierScreen::BuildCard(RectTransform& chrome) {
  const bool english = context.English();
  Engine::UI::Image& card = MapPanel("FrontierTargetCard", chrome);
  RectTransform& cardRect = *card.GetRectTransform();
  CardPlace.ApplyTo(cardRect);
  frontierCard = &card.GetGameObject();

  RectTransform& header = UiBuilder::Create("CardHeader", cardRect);
  CardHeaderPlace.ApplyTo(header);
  Engine::UI::Button& back = UiBuilder::TextButton("FrontierBack", header, BackFace, Ink, 18);
  // Just the starting action. BeginFrontierCard resets it for each card, and a card can replace it
  // through SetFrontierBack, whereas the close button keeps leading to the plain map.
  back.AddListener([this] { FrontierOverview(); });
  BackPlace.ApplyTo(*back.GetRectTransform());
  if (Engine::UI::Text* caption = CaptionText(back)) caption->SetText("‹");
  Engine::UI::Button& close = UiBuilder::TextButton("FrontierCardClose", header, CloseFace, Ink, 16);
  close.AddListener([this] { FrontierOverview(); });
  ClosePlace.ApplyTo(*close.GetRectTransform());
  if (Engine::UI::Text* caption = CaptionText(close)) caption->SetText("X");
  QuarnWindowNavigation::Style(back, QuarnNavigationArt::Kind::Back);
  QuarnWindowNavigation::Style(close, QuarnNavigationArt::Kind::Close);
  Engine::UI::Text& title = HudWidgets::Label(header, "CardTitle", english ? "TARGET" : "HEDEF", 16, Gold);
  title.SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
  // Titles include names of targets, whose length is not known here, so the text shrinks from 16
  // down to 11 to fit between the header's buttons.
  title.SetResizeTextForBestFit(true);
  title.SetResizeTextMinSize(CardTitleMinSize);
  title.SetResizeTextMaxSize(CardTitleMaxSize);
  CardTitlePlace.ApplyTo(*title.GetRectTransform());
  frontierCardTitle = &title;
  // The card's help notes, listed by its Info control; each card adds its own.
  auto* help = card.GetGameObject().AddComponent<QuarnWindowHelp>();
  // The press captures a handle and not the pointer: if the help component is gone by then, Get
  // gives null and nothing happens.
  Engine::Handle<QuarnWindowHelp> helpHandle(help);
  Engine::UI::Button& info =
      QuarnWindowNavigation::Control(header, "Info", QuarnNavigationArt::Kind::Info, [helpHandle] {
        if (QuarnWindowHelp* shown = helpHandle.Get()) shown->Show();
      });
  CardInfoPlace.ApplyTo(*info.GetRectTransform());
  help->Configure(&info, &title, [this] { FrontierOverview(); });
  cardHelp = help;

  Engine::UI::Image& viewport = UiBuilder::Panel("Viewport", cardRect, {0, 0, 0, 0});
  CardViewportPlace.ApplyTo(*viewport.GetRectTransform());
  viewport.GetGameObject().AddComponent<Engine::UI::RectMask2D>();
  Engine::UI::ScrollRect& scroll = UiBuilder::ScrollColumn(viewport.GetGameObject());
  RectTransform& rows = UiBuilder::Create("Content", *viewport.GetRectTransform());
  CardRowsPlace.ApplyTo(rows);
  // With the pivot at the top edge the column grows downwards as rows are added, and an anchored
  // position of zero means scrolled to the top.
  rows.SetPivot(CardRowsPivot);
  UiBuilder::VerticalGroup(rows.GetGameObject(), CardRowsSpacing, CardRowsPadding);
  // Makes the column as high as its rows together. The scroll view needs that height to know how
  // far it can move.
  rows.GetGameObject().AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(
      Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&rows);
  scroll.SetViewport(viewport.GetRectTransform());
  cardContent = &rows;
  // Makes these rows the sheet host's content, the place for widgets that name no parent of their
  // own.
  context.Sheets().SetContent(&rows);
  // Hidden until BeginFrontierCard shows it.
  card.GetGameObject().SetActive(false);
}

// Sets a text only if it differs, as the refreshes run often and mostly bring the same values. A
// null target is skipped, so callers can pass an expired handle's result directly.
void FrontierScreen::Write(Engine::UI::Text* text, const std::string& value) {
  if (text && text->GetText() != value) text->SetText(value);
}

// Rewrites the changing captions from the current document and session. It does nothing when the
// map is closed, so it can be called from any hook. A missing document or colony is passed on as
// null, and FrontierChromeRules picks the text for it.
void FrontierScreen::RefreshFrontierChrome() {
  if (!FrontierFullscreen()) return;
  RefreshFrontierCoordinates();
  const bool english = context.English();
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(state, client.HomeColonyId());
  Write(frontierOwner.Get(), FrontierChromeRules::CommanderName(player, english));
  // Linked, the colony's own stock and slots are the truth; the document's copy lags a poll behind.
  const Session::GameSession* session = context.Session();
  const ColonyLink::ColonyWorldLink* link = session ? session->ColonyLink() : nullptr;
  // True when the session has a colony link and its profile fits this player's colony. It decides
  // below whether stock and march slots come from the local colony or from the document.
  const bool linked = link && FrontierChromeRules::ColonyLinked(player, link->State().Profile);
  for (size_t i = 0; i < 4; ++i)
    Write(frontierBalances[i].Get(), linked ? HudContext::Compact(context.ResourceAmount(Resources[i]))
                                            : FrontierChromeRules::Balance(player, Resources[i]));
  // Stays empty without an error, which tells ConnectionLine that there is no failure to show.
  std::optional<std::string> badge;
  if (client.HomeError()) badge = FrontierFailureBadge208();
  Write(frontierNetwork.Get(),
        FrontierChromeRules::ConnectionLine(badge, state != nullptr, state ? client.HomeWorldName() : std::string(),
                                            state && state->WarEnabled, english));
  // Empty means "not linked", and the caption must then be worked out from the player's colony.
  // Zero is a different answer: linked, with no slot in use.
  std::optional<int32_t> busySlots;
  // A true value of linked implies a link, and the link came from the session, so the session
  // needs no test of its own here.
  if (linked) {
    const Core::FleetSaveData* fleet = session->Fleet();
    busySlots = fleet ? FrontierChromeRules::BusyMarchSlots(fleet->Slots) : 0;
  }
  Write(frontierMarch.Get(), FrontierChromeRules::FleetCaption(busySlots, player, english));
  Write(chatChannel.Get(), context.AllianceChat() ? (english ? "Alliance" : "Birlik") : (english ? "World" : "Dünya"));
  Write(chatPreview.Get(), context.Call("ChatPreview", context.HooksOf<RefreshHooks>().ChatPreview));
  // Happens once per opening. If the map opened before the document arrived, this is the refresh
  // that brings the player's colony into view; later refreshes leave the map where the player
  // moved it.
  if (frontierInitialFocus && player) {
    frontierInitialFocus = false;
    if (WorldAtlasGraphic* view = AtlasView())
      view->Focus(static_cast<float>(player->X), static_cast<float>(player->Y), FrontierChromeRules::FocusZoom);
  }
}

// Runs on each change of the view as well as from the chrome refresh, so it touches just the
// readout and the mini-map button and writes only what differs.
void FrontierScreen::RefreshFrontierCoordinates() {
  WorldAtlasGraphic* view = AtlasView();
  Engine::UI::Text* readout = frontierCoordinates.Get();
  if (!view || !readout) return;
  if (Engine::GameObject* button = frontierMiniMap.Get()) {
    // The zoom decides whether the mini-map button is shown. Comparing with the present state
    // avoids switching the object on or off at each step of a pan.
    const bool shown = FrontierChromeRules::MiniMapShown(view->Zoom());
    if (button->ActiveSelf() != shown) button->SetActive(shown);
  }
  Write(readout, FrontierChromeRules::Coordinates(view->Centre(), context.English()));
}

// Brings the map up to date after a document arrives or time has passed: markers first, then the
// selection, the mesh, the chrome and finally the open card. With no card open the stored refresh
// is PollFrontier, so this also checks whether another request is due; Poll returning nothing ends
// that chain.
void FrontierScreen::RefreshFrontierLiveMarkers() {
  WorldAtlasGraphic* view = AtlasView();
  if (!view || !view->FrontierPresentation()) return;
  SharedWorldClient& client = context.SharedWorld();
  const FrontierMarkerSource source = MarkerSource();
  // The helpers change the view's marker list in place; the fixed site markers put there by
  // ShowWorldMap stay part of the same list.
  FrontierTargets::AddHomeMarkers(view->Markers, source);
  FrontierTargets::RefreshFrontierSpawns(view->Markers, source);
  FrontierTargets::AddSalvageMarkers207(view->Markers, source.state,
                                        static_cast<int64_t>(std::floor(client.HomePreciseNow())), source.english);
  // Comes after the marker changes, because the selected marker may have been replaced or removed
  // by them.
  view->RefreshSelection208();
  view->MarkMeshDirty();
  RefreshFrontierChrome();
  // A copy: the card's refresh may open another card, which replaces it.
  if (const std::function<void()> live = context.Sheets().RefreshDetails()) context.Call("refreshDetails", live);
}

// Bundles what the marker helpers need. The state is borrowed from the client, so a source is made
// afresh for each use and not kept.
FrontierMarkerSource FrontierScreen::MarkerSource() const {
  SharedWorldClient& client = context.SharedWorld();
  FrontierMarkerSource source;
  source.state = client.HomeState() ? &*client.HomeState() : nullptr;
  source.homeColonyId = client.HomeColonyId();
  source.english = context.English();
  // A function and not a number, so the time is read at the moment a marker asks for it.
  source.clock = [&client] { return client.HomePreciseNow(); };
  source.resourceTitle = [this](std::string_view id) { return context.ResourceTitle(id); };
  return source;
}

// Asks whether a spawn's expiry calls for a new document. The answer is no while the map is closed
// or the document has no frontier part.
bool FrontierScreen::FrontierExpiryRefreshDue208() const {
  const WorldAtlasGraphic* view = AtlasView();
  if (!view || !view->FrontierPresentation()) return false;
  const SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  if (!state || !state->Frontier) return false;
  // Rounded down to a whole number to be compared with the document's integer times: 1500.9 counts
  // as 1500, so nothing expires early.
  const int64_t now = static_cast<int64_t>(std::floor(client.HomePreciseNow()));
  return FrontierChromeRules::ExpiryRefreshDue(state->Frontier->Spawns, state->SettledAt, now);
}

// Gathers the state that matters for polling and leaves the decision to FrontierChromeRules::Poll.
// It may be called as often as one likes: when nothing is due it changes nothing.
void FrontierScreen::PollFrontier() {
  SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  FrontierPollInputs inputs;
  inputs.homeBusy = context.Busy().homeBusy;
  inputs.dispatchPreparing = context.Busy().dispatchPreparing;
  inputs.pvpSyncBusy = context.Busy().pvpSyncBusy;
  // The HUD's refresh already waits under the gate; the opening's own poll must too.
  inputs.entryGateHolds = Account::AccountEntryGate::Blocking();
  inputs.operatorMode = client.HomeAdminEnabled();
  inputs.playerReady = client.HomePlayerReady();
  inputs.now = Engine::Runtime::Current().Time().UnscaledTime();
  inputs.boundaryPollAt = frontierBoundaryPollAt208;
  inputs.homePollAt = client.HomePollAt();
  inputs.expiryDue = FrontierExpiryRefreshDue208();
  inputs.hasDocument = state != nullptr;
  inputs.linkProtocol1 = state && state->ColonyLinkProtocol == 1;
  const Server::ArenaRemoteClient* remote = context.Remote();
  // Without a remote client there is nobody to object, so background work counts as allowed.
  inputs.canStartBackground = !remote || remote->CanStartBackground();
  inputs.hasError = client.HomeError().has_value();
  const std::optional<FrontierPoll> poll = FrontierChromeRules::Poll(inputs);
  if (!poll) return;
  // Stored before the request starts, so a further call during the request already sees the new
  // time.
  frontierBoundaryPollAt208 = poll->boundaryPollAt;
  // Remembers for which opening the request was made. If that modal is gone when the answer
  // arrives, the markers are left alone, even if the map has been opened again in the meantime.
  Engine::Handle<Engine::GameObject> shown = modalObject;
  context.StartRoutine(client.HomeRequest(poll->operation, std::nullopt, [this, shown] {
    if (shown.Get()) RefreshFrontierLiveMarkers();
  }));
}

// Returns to the plain map without a card. It is the target of the back and close buttons and of a
// tap on empty ground, and the last step of several card actions.
void FrontierScreen::FrontierOverview() {
  ClearWorldDetails();
  mapSelection = nullptr;
  WorldAtlasGraphic* view = AtlasView();
  if (view) view->Highlighted = nullptr;
  // Must come after ClearWorldDetails, which shows the card again through BeginFrontierCard.
  // Hidden any earlier, the card would reappear empty.
  if (Engine::GameObject* card = frontierCard.Get()) card->SetActive(false);
  // Centre and zoom stay the same, but the focus is given again now that the card is hidden and
  // FrontierNavigationRect reaches down to the bottom bar.
  if (view) view->Focus(view->Centre().x, view->Centre().y, view->Zoom());
  // The HUD's refresh polls while no card is open.
  if (FrontierFullscreen()) context.Sheets().SetRefreshDetails([this] { PollFrontier(); });
  RefreshFrontierChrome();
  PollFrontier();
}

// Empties the shared card for its next use: rows, footer, layout, title, help and back action. It
// leaves the card visible, so the caller must either fill it or hide it. Anything set on the card
// before this call is lost.
void FrontierScreen::ClearWorldDetails() {
  // Marks callbacks of earlier cards as out of date; they compare the number they captured with
  // this one.
  ++frontierDetailsRevision;
  // Only the screen's own: a sheet that replaced it keeps its refresh.
  if (FrontierFullscreen()) context.Sheets().SetRefreshDetails(nullptr);
  // Called for its side effects: it resets title, help, back action and height. The next card sets
  // its own values straight afterwards.
  BeginFrontierCard(std::nullopt, CardDefaultHeight);
  // A card's pinned footer and its changes to the rows' layout end with the card.
  if (Engine::GameObject* card = frontierCard.Get()) {
    // Counts down so that removing a child cannot shift those still to be visited. With three
    // children i takes the values 2, 1 and 0, and with none the body is skipped.
    for (size_t i = card->ChildCount(); i-- > 0;) {
      Engine::GameObject* child = card->Child(i);
      if (child && child->Name() == "PinnedActions") {
        // Destruction can still be pending after the call, so the child is switched off first and
        // neither shows nor takes up room until then.
        child->SetActive(false);
        Engine::Object::Destroy(child);
      }
    }
    if (Engine::GameObject* viewport = card->FindChild("Viewport"))
      CardViewportPlace.ApplyTo(*viewport->GetComponent<RectTransform>());
  }
  RectTransform* rows = cardContent.Get();
  if (!rows) return;
  Engine::GameObject& content = rows->GetGameObject();
  if (auto* group = content.GetComponent<Engine::UI::VerticalLayoutGroup>()) {
    group->SetSpacing(CardRowsSpacing);
    group->SetPadding(CardRowsPadding);
  }
  // The same backward walk as for the footer, here over all the rows.
  for (size_t i = content.ChildCount(); i-- > 0;) {
    if (Engine::GameObject* child = content.Child(i)) {
      child->SetActive(false);
      Engine::Object::Destroy(child);
    }
  }
  // Scrolls back to the top; otherwise the next card would open at the scroll position of the last
  // one.
  rows->SetAnchoredPosition(Origin);
}

// Shows the card with a title, a height and a back action that leads to the plain map. It does not
// remove old rows, which is why callers run ClearWorldDetails first. Without a title the card is
// headed as a target.
void FrontierScreen::BeginFrontierCard(const std::optional<std::string>& title, float height) {
  if (!FrontierFullscreen()) return;
  Engine::GameObject* card = frontierCard.Get();
  RectTransform* chrome = Chrome();
  if (!card || !chrome) return;
  card->SetActive(true);
  Write(frontierCardTitle.Get(), title.value_or(context.L("HEDEF", "TARGET")));
  if (QuarnWindowHelp* help = cardHelp.Get()) help->Clear();
  // A card that wants another way back has to call SetFrontierBack after this, since the action is
  // reset here.
  SetFrontierBack([this] { FrontierOverview(); });
  const float chromeHeight = chrome->Rect().height;
  // Keeps 220 of the chrome free above and below, but allows at least 240. A card of 420 stays 420
  // in a chrome 800 high, becomes 280 at 500 and 240 at 400. A request below the limit is not
  // enlarged.
  const float shown = std::min(height, std::max(240.0f, chromeHeight - 220));
  UiPlacement::Bottom(CardInsets, shown).ApplyTo(*card->GetComponent<RectTransform>());
  // Makes the card the last sibling, also when something was added to the chrome after it.
  if (Engine::GameObject* parent = card->Parent()) card->SetSiblingIndex(static_cast<int>(parent->ChildCount()) - 1);
}

// Looks the button up by its path, so the names "CardHeader" and "FrontierBack" must match those
// in BuildCard. If the card or the button is missing, nothing changes.
void FrontierScreen::SetFrontierBack(std::function<void()> action) {
  Engine::GameObject* card = frontierCard.Get();
  Engine::GameObject* back = card ? card->Find("CardHeader/FrontierBack") : nullptr;
  auto* button = back ? back->GetComponent<Engine::UI::Button>() : nullptr;
  if (!button) return;
  // Listeners add up. Without this one press would also run the actions of earlier cards.
  button->RemoveAllListeners();
  button->AddListener([this, action = std::move(action)] { context.Call("FrontierBack", action); });
}

// Turns a tap on a marker into a card: Route picks the kind of card and Open shows it. A null
// marker is ignored.
void FrontierScreen::SelectFrontierTarget(const WorldAtlasGraphic::MarkerRef& marker) {
  if (!marker) return;
  const SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  const FrontierTargetRoute route =
      FrontierTargets::Route(*marker, state, client.HomeColonyId(), Frontier::FrontierLayout::Shared());
  // A marker without a card leaves the current selection and the open card as they are.
  if (route.slot == FrontierTargetRoute::Slot::None) return;
  // Has to be set before Open, because SettlementSiteCard takes its title and position from the
  // selection.
  mapSelection = marker;
  FrontierTargets::Open(route, context, [this](const std::string& siteId) { SettlementSiteCard(siteId); });
}

// Fills the card for a colony site: where it lies, what it requires, and buttons for sending a
// fleet, reading the rules and looking closer.
void FrontierScreen::SettlementSiteCard(const std::string& siteId) {
  const Frontier::FrontierLayout& layout = Frontier::FrontierLayout::Shared();
  const Frontier::FrontierSite* site = layout.Find(siteId);
  RectTransform* rows = cardContent.Get();
  // An unknown id or an empty selection ends here, before the open card has been cleared.
  if (!site || !mapSelection) return;
  // Name and position are copied, since the footer's action runs later, when the selection may be
  // another one or empty.
  const std::string name = mapSelection->Name;
  const Vector2 at = mapSelection->Position;
  ClearWorldDetails();
  BeginFrontierCard(name, 420);
  if (!rows) return;
  const bool english = context.English();
  // The ring is worked out from the site's coordinates by way of its sector.
  const int32_t ring = Frontier::FrontierLayout::RingOf(Frontier::FrontierLayout::SectorAt(site->X, site->Y));
  sheet.HeroCard("StrategicTarget", name, std::string(Frontier::FrontierLayout::RingName(ring, english)),
                 Engine::NoTexture, "home", SiteHeroHeight);
  sheet.StatCards("StrategicLocation", {"X", "Y"},
                  {Engine::FormatNumber(static_cast<double>(site->X), "0.#"),
                   Engine::FormatNumber(static_cast<double>(site->Y), "0.#")});
  sheet.Notice(context.L("Sömürge alanı · Bağlı sektör ve kuruluş şartları gerekir.",
                         "Colony site · Requires a connected sector and founding conditions."));
  // Whether the two buttons below are enabled is settled now; the hook itself is looked up again
  // at the press.
  const FrontierHooks& hooks = context.HooksOf<FrontierHooks>();
  std::function<void()> ark;
  if (hooks.ShowArkDispatch207)
    ark = [this, siteId] {
      context.Call("ShowArkDispatch207", context.HooksOf<FrontierHooks>().ShowArkDispatch207, siteId);
    };
  UiBuilder::FixedHeight(
      MapButton(*rows, "Ark207Prepare", context.L("Ark filosu seç", "Select Ark fleet"), ark, {}, 20).GetGameObject(),
      44);
  std::function<void()> rules;
  if (hooks.ShowFrontierRules)
    rules = [this] { context.Call("ShowFrontierRules", context.HooksOf<FrontierHooks>().ShowFrontierRules); };
  UiBuilder::FixedHeight(
      MapButton(*rows, "FrontierTargetInfo", context.L("Birlik kuralları · i", "Alliance rules · i"), rules, {}, 20)
          .GetGameObject(),
      44);
  sheet.CardFooter("FrontierFocus", context.L("YAKINDAN GÖR", "VIEW CLOSE UP"), [this, at] {
    WorldAtlasGraphic* view = AtlasView();
    Engine::GameObject* card = frontierCard.Get();
    if (!view) return;
    // The upper edge of the open card, given so that the aim can allow for the part of the map it
    // covers. It stays empty if the card is hidden.
    std::optional<float> top;
    if (card && card->ActiveSelf()) top = card->GetComponent<RectTransform>()->OffsetMax().y;
    FrontierTargets::AimFrontierTarget(*view, at.x, at.y, FrontierChromeRules::FocusZoom, top);
  });
}

// Opens the enlarged mini-map in the card. A tap on it closes the card and moves the main map to
// that point.
void FrontierScreen::ShowFrontierAtlas() {
  ClearWorldDetails();
  BeginFrontierCard(std::string("MINIMAP"), MiniMapCardHeight);
  RectTransform* rows = cardContent.Get();
  WorldAtlasGraphic* view = AtlasView();
  if (!rows || !view) return;
  RectTransform& square = UiBuilder::Create("AtlasSquare", *rows);
  UiBuilder::FixedHeight(square.GetGameObject(), MiniMapSide);
  RectTransform& mapRect = UiBuilder::Create("StrategicMap", square);
  MiniMapSquarePlace.ApplyTo(mapRect);
  auto* mini = mapRect.GetGameObject().AddComponent<WorldMiniMap>();
  mini->SetExpanded(true);
  mini->SetView(view);
  // Ties the callback to this card. If it was opened at revision 7 and another card has raised the
  // count to 8, a late tap on the old mini-map does nothing.
  const int32_t revision = frontierDetailsRevision;
  mini->Selected = [this, revision](Vector2 point) {
    if (revision != frontierDetailsRevision) return;
    // Comes before the focus: FrontierOverview focuses the view on its present centre, so the jump
    // to the tapped point has to be the last one.
    FrontierOverview();
    if (WorldAtlasGraphic* shown = AtlasView()) shown->Focus(point.x, point.y, FrontierChromeRules::FocusZoom);
  };
  Engine::UI::Text& hint = HudWidgets::Label(
      *rows, "CardHint", context.L("Konuma gitmek için haritaya dokun.", "Tap the map to go to a location."), 12, Ink);
  UiBuilder::FixedHeight(hint.GetGameObject(), MiniMapHintHeight);
}

// Opens the card for choosing what the map shows: a row of marker filters, then two fixed zoom
// levels. Each choice closes the card again.
void FrontierScreen::ShowFrontierLayers() {
  ClearWorldDetails();
  BeginFrontierCard(context.L("HARİTA KATMANLARI", "MAP LAYERS"), LayersCardHeight);
  RectTransform* rows = cardContent.Get();
  if (!rows || !AtlasView()) return;
  // Each choice changes the view, then the card gives way to the plain map.
  const auto refocus = [this](std::optional<float> zoom) {
    if (WorldAtlasGraphic* view = AtlasView())
      view->Focus(view->Centre().x, view->Centre().y, zoom.value_or(view->Zoom()));
  };
  RectTransform& layers = UiBuilder::Create("Layers", *rows);
  UiBuilder::FixedHeight(layers.GetGameObject(), LayersRowHeight);
  UiBuilder::HorizontalGroup(layers.GetGameObject(), LayersSpacing, {});
  struct Layer {
    const char* key;
    const char* tr;
    const char* en;
  };
  const Layer choices[] = {{"all", "Tümü", "All"},
                           {"fortress", "Kaleler", "Fortresses"},
                           {"facility", "Birlik ağı", "Alliance network"},
                           {"site", "Yuvalar", "Sites"}};
  for (const Layer& layer : choices) {
    // An owned copy for the listener, which is called long after this loop has ended.
    const std::string key = layer.key;
    Engine::UI::Button& button = MapButton(
        layers, "FrontierFilter_" + key, context.L(layer.tr, layer.en),
        [this, key, refocus] {
          WorldAtlasGraphic* view = AtlasView();
          if (!view) return;
          // Colony sites are drawn only from zoom 7.
          if (key == "site" && view->Zoom() < FrontierChromeRules::SitesZoom)
            refocus(FrontierChromeRules::SitesFocusZoom);
          // The filter stays until another is chosen or FocusWorld sets it back to "all". The mesh
          // must be marked, or the map keeps drawing the old selection of markers.
          view->Filter = key;
          view->MarkMeshDirty();
          FrontierOverview();
        },
        {}, LayersIconSize);
    // Equal shares of the row.
    auto* cell = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    // Equal weights with no minimum or preferred width make the share independent of the caption's
    // length. On a 390-wide chrome the row has 350; less three gaps of 6 that leaves 83 for each
    // of the four.
    cell->SetFlexibleWidth(1);
    cell->SetMinWidth(0);
    cell->SetPreferredWidth(0);
  }
  // Makes the listener for one zoom level: change the zoom, then close the card.
  const auto viewAt = [this, refocus](float zoom) {
    return [this, refocus, zoom] {
      refocus(zoom);
      FrontierOverview();
    };
  };
  UiBuilder::FixedHeight(MapButton(*rows, "FrontierSector", context.L("Sektör görünümü", "Sector view"),
                                   viewAt(FrontierChromeRules::SectorZoom), {}, LayersIconSize)
                             .GetGameObject(),
                         LayersButtonHeight);
  UiBuilder::FixedHeight(MapButton(*rows, "FrontierLocal", context.L("Yakın görünüm", "Close view"),
                                   viewAt(FrontierChromeRules::LocalZoom), {}, LayersIconSize)
                             .GetGameObject(),
                         LayersButtonHeight);
}

// Moves to the marker with this kind and id and opens its card. If no marker matches, view and
// filter stay as they are.
void FrontierScreen::FocusWorld(const std::string& kind, int32_t id) {
  WorldAtlasGraphic* view = AtlasView();
  // The local map's markers carry no tags: it focuses and opens its own.
  if (!view) {
    legacy.FocusWorld(kind, id);
    return;
  }
  WorldAtlasGraphic::MarkerRef found;
  for (const WorldAtlasGraphic::MarkerRef& marker : view->Markers)
    if (marker && marker->Kind == kind && marker->Id == id) {
      found = marker;
      break;
    }
  if (!found) return;
  // Otherwise an active layer filter could hide the very marker that is being shown.
  view->Filter = "all";
  view->Focus(found->Position.x, found->Position.y, FrontierChromeRules::SectorZoom);
  if (view->FrontierPresentation()) {
    SelectFrontierTarget(found);
    return;
  }
  context.Call("SelectWorldTarget", context.HooksOf<FrontierHooks>().SelectWorldTarget, found->Tag);
}

// Shows the player's own colony together with its card, or the home panel if there is no colony
// yet.
void FrontierScreen::FocusFrontierPlayer() {
  const SharedWorldClient& client = context.SharedWorld();
  const Core::TestWorldState* state = client.HomeState() ? &*client.HomeState() : nullptr;
  const Core::TestColony* player = FrontierTargets::FrontierPlayer(state, client.HomeColonyId());
  if (!player) {
    context.Call("ShowHomePanel", context.HooksOf<FrontierHooks>().ShowHomePanel);
    return;
  }
  // The home markers are brought up to date first, because FocusWorld can find the colony only
  // through its marker.
  if (WorldAtlasGraphic* view = AtlasView()) {
    FrontierMarkerSource source = MarkerSource();
    FrontierTargets::AddHomeMarkers(view->Markers, source);
    view->RefreshSelection208();
    view->MarkMeshDirty();
  }
  // The marker id is the colony's index in the document, got by subtracting the array's start: the
  // third colony gives 2. This needs player to point into state->Colonies and not to a copy.
  FocusWorld("test-player", static_cast<int32_t>(player - state->Colonies.data()));
}

// The part of the map left free by the chrome, with y growing upwards. For map and chrome both 844
// high from y = -422 it runs from -310 to 313, 623 high. An open card whose upper edge is at 419
// raises the foot to -3 and leaves 316.
Engine::Rect FrontierScreen::FrontierNavigationRect() const {
  const WorldAtlasGraphic* view = atlasView.Get();
  if (!view) return {};
  const RectTransform* mapRect = view->GetGameObject().GetComponent<RectTransform>();
  const Engine::Rect whole = mapRect ? mapRect->Rect() : Engine::Rect{};
  const RectTransform* chrome = Chrome();
  // Before the chrome exists the whole map counts as free.
  if (!chrome) return whole;
  const Engine::Rect chromeRect = chrome->Rect();
  // The chrome's edges in the map's local space: both stretch over the same modal.
  const float chromeBottom = whole.y + (chromeRect.y - whole.y);
  float bottom = chromeBottom + BottomBar;
  const Engine::GameObject* card = frontierCard.Get();
  // An open card replaces the bottom bar as the lower limit. Its upper offset is measured from the
  // chrome's foot, so the bar's height must not be added again.
  if (card && card->ActiveSelf()) bottom = chromeBottom + card->GetComponent<RectTransform>()->OffsetMax().y;
  const float top = chromeBottom + chromeRect.height - TopChrome;
  // On a very low screen a tall card can reach past the top limit; the height then becomes zero
  // and not negative.
  return {whole.x, bottom, whole.width, std::max(0.0f, top - bottom)};
}

// Files a failure together with the circumstances it happened in and returns the text for it. The
// hook set in the constructor drops that text.
std::string FrontierScreen::RecordFrontierFailure208(const std::string& message, FrontierFailure208 kind) {
  return failure.Record(message, kind, CurrentFailureContext());
}

// Describes who is connected to what at this moment. It is gathered when a failure is recorded and
// again when its badge is asked for, so the two sides can be compared. Link profile and credential
// generation keep their defaults if there is no link or remote client.
FrontierFailureContext208 FrontierScreen::CurrentFailureContext() const {
  FrontierFailureContext208 current;
  const Session::GameSession* session = context.Session();
  // Without a session the context stays at its defaults, and the player and address are not filled
  // in either.
  if (!session) return current;
  current.session = session;
  const Core::ArenaConnection& player = context.SharedWorld().HomePlayer();
  current.playerId = player.PlayerId;
  current.address = player.Url;
  if (const ColonyLink::ColonyWorldLink* link = session->ColonyLink()) current.linkProfile = link->State().Profile;
  if (const Server::ArenaRemoteClient* remote = context.Remote())
    current.credentialGeneration = remote->CredentialGeneration();
  return current;
}

// Gives the failure text for the connection line. RefreshFrontierChrome asks for it only while the
// client reports an error.
std::string FrontierScreen::FrontierFailureBadge208() const {
  return failure.Badge(context.SharedWorld().HomeError(), CurrentFailureContext(), context.English());
}

}  // namespace QuarnHalvane::UI
