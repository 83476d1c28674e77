/*
 * Builds the colony HUD's permanent controls (the top bar, the two shortcut columns and the bottom
 * bar) and keeps their figures current. BuildCommandChrome creates the widgets under the safe area
 * and stores pointers to the labels that change; RefreshCommandChrome later writes new values
 * through those pointers, and Forget drops them. Clicks go through context.Call to slots in the
 * actions struct, the context's hooks or the sheet host, mostly looked up at the moment of the
 * click. GateActionSlots has to run after the three builders, because it finds the finished
 * buttons by object name. Those names are therefore shared keys: renaming a button also means
 * changing the gate table and the id checks in BuildShortcuts.
 */
#include "ui/hud/command_chrome.h"

#include <algorithm>
#include <cmath>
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
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/colony_hud_tables.h"
#include "ui/hud/hud_context.h"
#include "ui/hud/hud_sheet_host.h"
#include "ui/hud/hud_widgets.h"
#include "ui/kit/action_slot_gate.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/quarn_shortcut_plate.h"
#include "ui/kit/ui_builder.h"

namespace QuarnHalvane::UI {

using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {

// Alpha zero: the shortcut styles use it to make a button's own background vanish while its Image
// component stays in place.
constexpr Engine::Color Clear{0, 0, 0, 0};
constexpr Engine::Color BalanceBackground{0.035f, 0.075f, 0.12f, 1};
constexpr Engine::Color VipBackground{0.56f, 0.37f, 0.08f, 1};
constexpr Engine::Color VipCaption{1, 0.91f, 0.61f, 1};
constexpr Engine::Color HomeBackground{0.08f, 0.3f, 0.43f, 1};
constexpr Engine::Color MapShade{0.015f, 0.025f, 0.04f, 0.65f};
constexpr Engine::Color MapShadeSoft{0.015f, 0.025f, 0.04f, 0.5f};
// A fixed catalogue entry, so the picture does not depend on who is playing. If the catalogue
// lacks it, the avatar button keeps its frame and simply has no picture.
constexpr const char* AvatarPortraitId = "CAP_B01";
constexpr int64_t SecondsPerDay = 86'400;

// Lets the text pick its own size between the two bounds. GlassCommandShortcut reads the upper
// bound back through ResizeTextMaxSize, so a caption must have been through here before it gets
// there.
void BestFit(Engine::UI::Text& text, int minimum, int maximum) {
  text.SetResizeTextForBestFit(true);
  text.SetResizeTextMinSize(minimum);
  text.SetResizeTextMaxSize(maximum);
}

// Finds the label by the child name "Caption". The result is null when the button has no such
// child or the child has no Text, which is why callers test it before styling.
Engine::UI::Text* CaptionOf(Engine::UI::Button& button) {
  Engine::GameObject* caption = button.GetGameObject().FindChild("Caption");
  return caption ? caption->GetComponent<Engine::UI::Text>() : nullptr;
}

RectTransform* ChildRect(Engine::UI::Button& button, std::string_view name) {
  Engine::GameObject* child = button.GetGameObject().FindChild(std::string(name));
  return child ? child->GetComponent<RectTransform>() : nullptr;
}

// Hides a named child without destroying it, and does nothing if there is no such child. FindChild
// is given the same names elsewhere, so the child name is what ties these helpers to the widgets.
void Deactivate(Engine::UI::Button& button, std::string_view name) {
  if (Engine::GameObject* child = button.GetGameObject().FindChild(std::string(name))) child->SetActive(false);
}

void SetBackground(Engine::UI::Button& button, Engine::Color colour) {
  if (auto* image = button.GetGameObject().GetComponent<Engine::UI::Image>()) image->SetColor(colour);
}

}  // namespace

// --- Building blocks

RectTransform& CommandChrome::CommandIcon(RectTransform& parent, const std::string& symbol, float size) {
  // Creates a centred square symbol in the shared cyan. Callers usually anchor the returned rect
  // again at once, so the size given here matters only where they don't. It is no raycast target,
  // so a press on the symbol is left to the button beneath it.
  RectTransform& rect = UiBuilder::Create("CommandIcon", parent);
  auto* icon = rect.GetGameObject().AddComponent<HudSymbol>();
  icon->SetSymbol(symbol);
  icon->SetColor(ColonyHudTables::Cyan);
  icon->SetRaycastTarget(false);
  HudWidgets::Anchor(rect, 0.5f, 0.5f, 0.5f, 0.5f, -size / 2, -size / 2, size / 2, size / 2);
  return rect;
}

// Adds the standard frame to the owner, then looks the frame up by name to switch it to the
// command style. The lookup must follow LumoraSkin::Frame, and SetVerticesDirty asks for the mesh
// to be rebuilt so that the new style is drawn.
void CommandChrome::CommandFrame(RectTransform& owner) {
  LumoraSkin::Frame(owner);
  if (Engine::GameObject* child = owner.GetGameObject().FindChild(LumoraSkin::FrameName))
    if (auto* frame = child->GetComponent<HudFrame>()) {
      frame->SetCommandChrome(true);
      frame->SetVerticesDirty();
    }
}

// Makes the common form of a shortcut or navigation button: frame, icon hanging from the top edge,
// caption strip along the bottom. The other styling methods start from this result and find its
// parts again by the names "CommandIcon" and "Caption".
Engine::UI::Button& CommandChrome::CommandButton(RectTransform& parent, std::string id, const std::string& title,
                                                 const std::string& icon, std::function<void()> action, float iconSize,
                                                 int labelSize) const {
  Engine::UI::Button& button = widgets.MakeButton(parent, std::move(id), title, std::move(action));
  RectTransform& rect = *button.GetRectTransform();
  CommandFrame(rect);
  RectTransform& iconRect = CommandIcon(rect, icon, 24);
  // The icon keeps a gap of 7 below the top edge whatever its size. With iconSize 26 it spans -33
  // to -7; the 24 passed to CommandIcon is overwritten here.
  HudWidgets::Anchor(iconRect, 0.5f, 1, 0.5f, 1, -iconSize / 2, -7 - iconSize, iconSize / 2, -7);
  if (Engine::UI::Text* caption = CaptionOf(button)) {
    caption->SetFontSize(labelSize);
    HudWidgets::Anchor(*caption->GetRectTransform(), 0, 0, 1, 0, 2, 3, -2, 23);
    caption->SetAlignment(TextAnchor::MiddleCenter);
    caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    // labelSize becomes the upper bound and 9 the lower one, so a longer translation shrinks
    // before it wraps out of its 20-unit strip.
    BestFit(*caption, 9, labelSize);
  }
  return button;
}

// Reduces a CommandButton to its bare icon, 34 units square in the middle. BuildShortcuts uses it
// for the entries whose glass flag is false; they have empty titles, so hiding the caption loses
// no text.
void CommandChrome::FloatingCommandShortcut(Engine::UI::Button& button) {
  SetBackground(button, Clear);
  Deactivate(button, LumoraSkin::FrameName);
  Deactivate(button, "Caption");
  if (RectTransform* icon = ChildRect(button, "CommandIcon"))
    HudWidgets::Anchor(*icon, 0.5f, 0.5f, 0.5f, 0.5f, -17, -17, 17, 17);
}

// Restyles a CommandButton as an icon and caption on a plate. It adds children and caption
// effects, so it is meant to run once per button, after the button has been given its final
// offsets (the plate's width is taken from them) and after its summary label, if it has one, was
// created.
void CommandChrome::GlassCommandShortcut(Engine::UI::Button& button) {
  SetBackground(button, Clear);
  Deactivate(button, LumoraSkin::FrameName);
  RectTransform& rect = *button.GetRectTransform();
  RectTransform& plate = UiBuilder::Create("ShortcutPlate", rect);
  plate.GetGameObject().AddComponent<QuarnShortcutPlate>()->SetRaycastTarget(false);
  // Index 0 puts the plate behind its siblings; being created last, it would otherwise cover the
  // icon and caption.
  plate.GetGameObject().SetSiblingIndex(0);
  // The plate stays 4 units narrower than a slim button and stops growing at 54. A left column
  // button is 50 wide and gets 46; a right column button is 63 wide and gets 54.
  const float w = std::min(54.0f, rect.Rect().width - 4);
  const bool summary =
      button.GetGameObject().FindChild("WorkSummary") || button.GetGameObject().FindChild("FleetSummary");
  // The extra 12 units make room for the summary line, which sits from -65 to -53, under the
  // caption.
  const float h = summary ? 67 : 55;
  HudWidgets::Anchor(plate, 0.5f, 1, 0.5f, 1, -w / 2, -h, w / 2, 0);
  if (RectTransform* icon = ChildRect(button, "CommandIcon")) {
    HudWidgets::Anchor(*icon, 0.5f, 1, 0.5f, 1, -16, -36, 16, -4);
    // The drop shadow: the same symbol in the shade, moved and drawn first.
    if (const auto* symbol = icon->GetGameObject().GetComponent<HudSymbol>()) {
      RectTransform& shadow = UiBuilder::Create("CommandIconShadow", rect);
      auto* shade = shadow.GetGameObject().AddComponent<HudSymbol>();
      shade->SetSymbol(symbol->Symbol());
      shade->SetColor(MapShade);
      shade->SetRaycastTarget(false);
      HudWidgets::Anchor(shadow, 0.5f, 1, 0.5f, 1, -16 + 1.5f, -36 - 2, 16 + 1.5f, -4 - 2);
      // Taking over the icon's own index pushes the icon one place back in the order, so it is
      // drawn after its shadow and on top of it.
      shadow.GetGameObject().SetSiblingIndex(icon->GetGameObject().SiblingIndex());
    }
  }
  // Must come after the icon has been moved, since the caption's height is worked out from the
  // icon's lower edge, and before the inset below, which keeps the vertical offsets set here.
  TightenCommandCaption(button);
  if (Engine::UI::Text* caption = CaptionOf(button)) {
    // The right column's buttons are wider than their plate: a caption as wide as the button hangs
    // over the plate's edges. It is held to the plate's width, and may shrink one size further so
    // that "Mini Games" stays on one line there.
    RectTransform& captionRect = *caption->GetRectTransform();
    // Centres the caption over the plate with at least 2 units on either side. For the 63-wide
    // buttons the inset is (63 - 54) / 2 = 4.5; for the 50-wide ones it is 2.
    const float inset = std::max(2.0f, (rect.Rect().width - w) / 2);
    captionRect.SetOffsetMin({inset, captionRect.OffsetMin().y});
    captionRect.SetOffsetMax({-inset, captionRect.OffsetMax().y});
    // Only the lower bound changes, from the 9 set in CommandButton to 8. The upper bound is read
    // back, so each shortcut keeps its own labelSize as its largest size.
    BestFit(*caption, 8, caption->ResizeTextMaxSize());
    MapCaptionShadow(*caption);
  }
}

// Hangs the caption directly under the icon instead of on the button's bottom edge, so buttons of
// different heights keep the same gap. An icon whose lower edge is at -36 puts the caption between
// -52 and -37. Without an icon or a caption nothing moves.
void CommandChrome::TightenCommandCaption(Engine::UI::Button& button) {
  RectTransform* icon = ChildRect(button, "CommandIcon");
  Engine::UI::Text* caption = CaptionOf(button);
  if (!icon || !caption) return;
  const float y = icon->OffsetMin().y;
  HudWidgets::Anchor(*caption->GetRectTransform(), 0, 1, 1, 1, 2, y - 16, -2, y - 1);
}

// Keeps text readable over the map with a thin outline and a softer shadow below it. Both are
// added as new components on every call, so a second call on the same text would stack a second
// pair.
void CommandChrome::MapCaptionShadow(Engine::UI::Text& text) {
  auto* outline = text.GetGameObject().AddComponent<Engine::UI::Outline>();
  outline->SetEffectColor(MapShade);
  outline->SetEffectDistance({0.6f, -0.6f});
  auto* shadow = text.GetGameObject().AddComponent<Engine::UI::Shadow>();
  shadow->SetEffectColor(MapShadeSoft);
  shadow->SetEffectDistance({0, -1.5f});
}

// Fills the open sheet with two shortcuts per row. Nothing is built when the sheet host has no
// content. Rows start at even indexes, so five entries give three rows, the last holding one
// button.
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
    if (!layout) layout = button.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
    // Equal flexible widths with a minimum of zero let the buttons of a row share the free space,
    // whatever the length of their captions. The layout element is reused if the button already
    // has one.
    layout->SetFlexibleWidth(1);
    layout->SetMinWidth(0);
    if (Engine::UI::Text* caption = CaptionOf(button)) {
      HudWidgets::Anchor(*caption->GetRectTransform(), 0, 0, 1, 0, 6, 6, -6, 30);
      caption->SetFontSize(13);
      caption->SetAlignment(TextAnchor::MiddleCenter);
    }
    RectTransform& iconRect = UiBuilder::Create("Icon", *button.GetRectTransform());
    auto* icon = iconRect.GetGameObject().AddComponent<HudSymbol>();
    icon->SetSymbol(entry.symbol);
    icon->SetColor(ColonyHudTables::Cyan);
    icon->SetRaycastTarget(false);
    HudWidgets::Anchor(iconRect, 0.5f, 1, 0.5f, 1, -15, -40, 15, -10);
  }
}

// --- Build

std::string CommandChrome::ChatChannelCaption(bool allianceChat) const {
  return allianceChat ? context.L("Birlik", "Alliance") : context.L("Dünya", "World");
}

// Turns a member pointer into a click handler that reads the slot when pressed, not when the
// button is built. An action assigned or replaced after the build is therefore the one that runs.
// The handler holds a plain pointer to this object, which has to outlive the buttons.
std::function<void()> CommandChrome::Hook(std::string name, std::function<void()> Actions::*slot) const {
  const CommandChrome* self = this;
  return [self, name = std::move(name), slot] { self->context.Call(name, self->actions.*slot); };
}

// Does nothing without a safe area; the label pointers then stay unset and RefreshCommandChrome
// returns early. Gating comes last because it searches the buttons that the three builders create.
void CommandChrome::BuildCommandChrome() {
  RectTransform* safe = context.Safe();
  if (!safe) return;
  BuildTopBar(*safe);
  BuildShortcuts(*safe);
  BuildBottomBar(*safe);
  GateActionSlots(*safe);
}

// Ties each listed button to a test of whether its action is filled. The tests read the slot
// through self each time they are asked, so they follow later assignments just as the handlers
// from Hook do.
void CommandChrome::GateActionSlots(RectTransform& safe) {
  const CommandChrome* self = this;
  // The auto in the member pointer type lets one helper accept slots of different signatures, such
  // as OpenResource, which takes an id, and OpenEvents, which takes a tab number.
  const auto slot = [self](auto Actions::*member) { return [self, member] { return bool(self->actions.*member); }; };
  const auto hook = [self](std::function<void()> HudHooks::*member) {
    return [self, member] { return bool(self->context.Hooks().*member); };
  };
  // Ids are matched against object names. NavHome has no row because its action is a lambda that
  // closes the sheet, with no slot that could be empty. A new button backed by a slot needs a row
  // here to be gated.
  const std::vector<std::pair<std::string_view, std::function<bool()>>> gates = {
      {"Profile", slot(&Actions::OpenProfile)},
      {"AvatarProfile", slot(&Actions::OpenProfile)},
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
  // The argument true includes inactive objects in the search, so a button hidden at this moment
  // is bound as well.
  for (Engine::UI::Button* button : safe.GetComponentsInChildren<Engine::UI::Button>(true)) {
    const std::string& name = button->GetGameObject().Name();
    // An id ending in an underscore is a prefix, others must match exactly: "Resource_" covers the
    // whole balance row, while "Nav_1" matches just that button. The first match wins and ends the
    // search, so a button gets one gate at most.
    for (const auto& [id, filled] : gates)
      if (id.back() == '_' ? name.starts_with(id) : name == id) {
        ActionSlotGate::Bind(*button, filled);
        break;
      }
  }
}

// Lays out an 80-unit bar: the commander block on the left 39 percent, and on the rest, from the
// top down, the balances, the energy row, and the energy margin beside the population. It also
// stores the pointers through which those texts are updated.
void CommandChrome::BuildTopBar(RectTransform& safe) {
  Engine::UI::Image& top = UiBuilder::Panel("ColonyTop", safe, ColonyHudTables::Surface);
  RectTransform& bar = *top.GetRectTransform();
  HudWidgets::Anchor(bar, 0, 1, 1, 1, 3, -83, -3, -3);
  CommandFrame(bar);

  // The commander block.
  Engine::UI::Button& profile = widgets.MakeButton(bar, "Profile", "", Hook("OpenProfile", &Actions::OpenProfile));
  RectTransform& profileRect = *profile.GetRectTransform();
  HudWidgets::Anchor(profileRect, 0, 0, 0.39f, 1, 2, 2, 0, -2);
  // The avatar is a button nested in the profile button and opens the same profile, so a press on
  // the picture and one beside it have the same effect.
  Engine::UI::Button& avatar =
      widgets.MakeButton(profileRect, "AvatarProfile", "", Hook("OpenProfile", &Actions::OpenProfile));
  RectTransform& avatarRect = *avatar.GetRectTransform();
  HudWidgets::Anchor(avatarRect, 0, 1, 0, 1, 0, -48, 46, -2);
  CommandFrame(avatarRect);
  // Session, database and catalogue may each be absent. The bar is still built then: the portrait
  // is left out, and the balances fall back to symbols further down.
  const Core::GameDatabase* database = context.Session() ? context.Session()->Database() : nullptr;
  const Core::CaptainPresentationCatalog* captains = database ? database->CaptainPresentation() : nullptr;
  const Core::CaptainPresentationCatalog::Entry* face = captains ? captains->Get(AvatarPortraitId) : nullptr;
  if (face && face->portrait && face->portrait->textureSize.x > 0) {
    // A square cut of the face out of the portrait.
    const Engine::Sprite& portrait = *face->portrait;
    // UV units are fractions of the texture, so the width is scaled by height over width to make
    // the cut square in pixels. A 1000 x 1500 portrait gives w = 0.66, which is 660 pixels, the
    // same as 0.44 of 1500. The test for a width above zero protects this division.
    const float w = 0.44f * portrait.textureSize.y / portrait.textureSize.x;
    RectTransform& art = UiBuilder::Create("Avatar", avatarRect);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::RawImage>();
    image->SetTexture(portrait.texture, portrait.textureSize);
    // The cut is centred horizontally on 0.49: with w = 0.66 it runs from 0.16 to 0.82.
    image->SetUvRect({0.49f - w / 2, 0.46f, w, 0.44f});
    image->SetRaycastTarget(false);
    UiBuilder::Stretch(art, 3);
  }
  Engine::UI::Text& level = HudWidgets::Label(profileRect, "CommanderLevel", "", 10, ColonyHudTables::Gold);
  HudWidgets::Anchor(*level.GetRectTransform(), 0, 1, 1, 1, 50, -46, -2, -26);
  level.SetAlignment(TextAnchor::MiddleLeft);
  commanderLevel = &level;
  Engine::UI::Text& name = HudWidgets::Label(profileRect, "PlayerName", "", 12);
  HudWidgets::Anchor(*name.GetRectTransform(), 0, 1, 1, 1, 50, -24, -2, -3);
  name.SetAlignment(TextAnchor::MiddleLeft);
  name.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  name.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  BestFit(name, 8, 12);
  identity = &name;
  Engine::UI::Text& might = HudWidgets::Label(profileRect, "MightValue", "", 13);
  HudWidgets::Anchor(*might.GetRectTransform(), 0, 0, 1, 0, 5, 1, -2, 26);
  might.SetAlignment(TextAnchor::MiddleLeft);
  might.SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
  might.SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  BestFit(might, 7, 13);
  mightValue = &might;
  // The new label is empty, so the remembered string must go too. Otherwise SetCommandMight could
  // find the value unchanged and leave the fresh label blank.
  shownMight.clear();

  // The badge hangs below the bar, directly on the safe area.
  Engine::UI::Button& vip = widgets.MakeButton(safe, "ProfileVip", "", Hook("OpenVip", &Actions::OpenVip));
  RectTransform& vipRect = *vip.GetRectTransform();
  HudWidgets::Anchor(vipRect, 0, 1, 0, 1, 8, -124, 98, -88);
  SetBackground(vip, VipBackground);
  if (Engine::UI::Text* badge = CaptionOf(vip)) {
    badge->SetFontSize(13);
    badge->SetColor(VipCaption);
    // The left inset of 34 keeps the text clear of the icon, which is anchored below to end at 32.
    HudWidgets::Anchor(*badge->GetRectTransform(), 0, 0, 1, 1, 34, 0, -4, 0);
    badge->SetAlignment(TextAnchor::MiddleCenter);
    BestFit(*badge, 10, 13);
    vipBadge = badge;
  }
  RectTransform& vipIcon = CommandIcon(vipRect, "vip", 28);
  HudWidgets::Anchor(vipIcon, 0, 0.5f, 0, 0.5f, 4, -14, 32, 14);

  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  // A rebuild starts from an empty list, so that entry i in amounts keeps belonging to entry i in
  // ResourceIds. Amounts() hands the labels out in that order.
  amounts.clear();
  for (size_t i = 0; i < ColonyHudTables::ResourceIds.size(); ++i) {
    const std::string id(ColonyHudTables::ResourceIds[i]);
    const CommandChrome* self = this;
    Engine::UI::Button& cell = widgets.MakeButton(
        bar, "Resource_" + id, "", [self, id] { self->context.Call("OpenResource", self->actions.OpenResource, id); });
    RectTransform& cellRect = *cell.GetRectTransform();
    // The balances share the 61 percent to the right of the commander block in steps of 0.122. The
    // first cell starts at 0.39, and a fifth ends exactly at 1.0; a sixth would run past the bar.
    const float left = 0.39f + 0.122f * static_cast<float>(i);
    HudWidgets::Anchor(cellRect, left, 1, left + 0.122f, 1, 1, -36, -1, -3);
    SetBackground(cell, BalanceBackground);
    Deactivate(cell, LumoraSkin::FrameName);
    Deactivate(cell, "Caption");
    RectTransform* iconRect = nullptr;
    // A theme sprite is preferred. Without a theme, or without a sprite for this id, the id itself
    // is used as the symbol name, so the cell still gets an icon.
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
    HudWidgets::Anchor(*iconRect, 0.5f, 1, 0.5f, 1, -11, -22, 11, 0);
    // The dash stands in the cell until a first balance is written. This label replaces the
    // button's own caption, which was hidden above.
    Engine::UI::Text& balance = HudWidgets::Label(cellRect, "Balance", "\u2014", 10);
    HudWidgets::Anchor(*balance.GetRectTransform(), 0, 0, 1, 0, 0, 0, 0, 12);
    balance.SetAlignment(TextAnchor::MiddleCenter);
    BestFit(balance, 8, 10);
    amounts.emplace_back(&balance);
  }

  Engine::UI::Button& energyButton = widgets.MakeButton(bar, "Energy", "", Hook("OpenEnergy", &Actions::OpenEnergy));
  RectTransform& energyRect = *energyButton.GetRectTransform();
  // The row's top meets the balance cells' bottom edge: a unit higher, its frame covers the
  // bottom line of the balances' digits and the tails of their group separators.
  HudWidgets::Anchor(energyRect, 0.39f, 0, 1, 0, 1, 22, -3, 44);
  RectTransform& bolt = CommandIcon(energyRect, "\u03df", 18);
  bolt.GetGameObject().GetComponent<HudSymbol>()->SetColor(CommandGreen);
  HudWidgets::Anchor(bolt, 0, 0.5f, 0, 0.5f, 5, -9, 23, 9);
  Engine::UI::Image& fill = HudWidgets::ProgressTrack(energyRect, "EnergyTrack", CommandGreen);
  // ProgressTrack returns the fill, not the track, so the track is reached as its parent. The fill
  // is left alone here because RefreshEnergy sizes it inside the track.
  if (RectTransform* track = fill.GetRectTransform()->ParentRect())
    HudWidgets::Anchor(*track, 0, 0.5f, 0.55f, 0.5f, 29, -4, 0, 4);
  commandEnergyFill = &fill;
  if (Engine::UI::Text* caption = CaptionOf(energyButton)) {
    caption->SetFontSize(11);
    HudWidgets::Anchor(*caption->GetRectTransform(), 0.56f, 0, 1, 1, 2, 0, -4, 0);
    caption->SetAlignment(TextAnchor::MiddleLeft);
    energy = caption;
  }

  Engine::UI::Text& margin = HudWidgets::Label(bar, "EnergyMargin", "", 10, CommandGreen);
  HudWidgets::Anchor(*margin.GetRectTransform(), 0.39f, 0, 0.72f, 0, 6, 2, 0, 20);
  margin.SetAlignment(TextAnchor::MiddleLeft);
  energyMargin = &margin;

  Engine::UI::Button& populationButton =
      widgets.MakeButton(bar, "Population", "", Hook("OpenPopulation", &Actions::OpenPopulation));
  RectTransform& populationRect = *populationButton.GetRectTransform();
  HudWidgets::Anchor(populationRect, 0.72f, 0, 1, 0, 1, 1, -3, 21);
  if (Engine::UI::Text* caption = CaptionOf(populationButton)) {
    caption->SetFontSize(10);
    HudWidgets::Anchor(*caption->GetRectTransform(), 0, 0, 1, 1, 19, 0, -2, 0);
    caption->SetAlignment(TextAnchor::MiddleLeft);
    caption->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    caption->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
    BestFit(*caption, 8, 10);
    population = caption;
  }
  RectTransform& people = CommandIcon(populationRect, "population", 16);
  HudWidgets::Anchor(people, 0, 0.5f, 0, 0.5f, 2, -8, 18, 8);
}

// Describes the shortcuts as data and places them by their corner: right-hand entries have
// negative offsets from the top right, left-hand ones positive x offsets from the top left. The
// floating ones are finished at once, the glass ones are collected and finished after the summary
// labels exist.
void CommandChrome::BuildShortcuts(RectTransform& safe) {
  struct Shortcut {
    const char* id;
    const char* tr;
    const char* en;
    const char* icon;
    float iconSize;
    int labelSize;
    float l, b, r, t;
    bool glass;
    std::function<void()> action;
  };
  const CommandChrome* self = this;
  // Makes handlers that differ only in the tab they open. Like Hook, they look the slot up on the
  // click, but Hook cannot serve here because these slots take an argument.
  auto events = [self](int tab) {
    return [self, tab] { self->context.Call("OpenEvents", self->actions.OpenEvents, tab); };
  };
  auto drawer = [self](int tab) {
    return [self, tab] { self->context.Call("OpenCommandDrawer", self->actions.OpenCommandDrawer, tab); };
  };
  const std::vector<Shortcut> right = {
      {"HudMail", "", "", "mail", 26, 11, -135, -127, -95, -87, false,
       [self] {
         // Any open sheet is closed before the mail opens, so the two calls must stay in this
         // order.
         self->context.Sheets().CloseSheet();
         self->context.Call("OpenMail", self->actions.OpenMail);
       }},
      {"Shop", "", "", "shop", 26, 11, -89, -127, -49, -87, false, Hook("OpenShop", &Actions::OpenShop)},
      {"HudMenu", "", "", "menu", 26, 11, -43, -127, -3, -87, false,
       [self] { self->context.Call("OpenMenu", self->context.Hooks().OpenMenu); }},
      {"Events", "Etkinlikler", "Events", "events", 28, 10, -67, -224, -4, -160, true, events(0)},
      {"WeeklyEvents", "Haftalık", "Weekly", "weekly", 28, 10, -67, -292, -4, -228, true, events(1)},
      {"Offers", "Fırsatlar", "Offers", "gift", 28, 10, -67, -360, -4, -296, true,
       Hook("OpenShop", &Actions::OpenShop)},
      {"MiniGames", "Mini Games", "Mini Games", "minigames", 26, 11, -67, -447, -4, -385, true,
       Hook("OpenMiniGames", &Actions::OpenMiniGames)},
  };
  // The number given to drawer is the tab to open and does not follow the order on screen: the top
  // button opens tab 2, the next tab 0 and the last tab 1.
  const std::vector<Shortcut> left = {
      {"DrawerTasks", "Görevler", "Tasks", "tasks", 26, 11, 2, -227, 52, -160, true, drawer(2)},
      {"DrawerArrow", "Durum", "Status", "status", 26, 11, 2, -298, 52, -231, true, drawer(0)},
      {"Nav_1", "Filo", "Fleet", "fleet", 26, 11, 2, -369, 52, -302, true, drawer(1)},
  };
  std::vector<Engine::UI::Button*> glass;
  auto place = [&](const Shortcut& s, float corner) -> Engine::UI::Button& {
    Engine::UI::Button& button =
        CommandButton(safe, s.id, context.L(s.tr, s.en), s.icon, s.action, s.iconSize, s.labelSize);
    // The final offsets are set before any styling, since GlassCommandShortcut measures the
    // button's width.
    HudWidgets::Anchor(*button.GetRectTransform(), corner, 1, corner, 1, s.l, s.b, s.r, s.t);
    if (s.glass) {
      glass.push_back(&button);
    } else {
      FloatingCommandShortcut(button);
    }
    return button;
  };
  for (const Shortcut& s : right) {
    Engine::UI::Button& button = place(s, 1);
    if (std::string_view(s.id) == "HudMail") {
      Engine::UI::Text& unread = HudWidgets::Label(*button.GetRectTransform(), "Unread", "", 10, ColonyHudTables::Gold);
      HudWidgets::Anchor(*unread.GetRectTransform(), 1, 1, 1, 1, -16, -14, 1, 2);
      unread.SetAlignment(TextAnchor::MiddleCenter);
      // The count sits on the envelope's corner: the outline keeps it off the icon's strokes.
      MapCaptionShadow(unread);
      mailCount = &unread;
    }
  }
  for (const Shortcut& s : left) {
    Engine::UI::Button& button = place(s, 0);
    RectTransform& rect = *button.GetRectTransform();
    const std::string_view id = s.id;
    if (id == "DrawerTasks") {
      Engine::UI::Text& ready = HudWidgets::Label(rect, "Ready", "", 10, ColonyHudTables::Gold);
      HudWidgets::Anchor(*ready.GetRectTransform(), 1, 1, 1, 1, -16, -16, 0, 0);
      ready.SetAlignment(TextAnchor::MiddleCenter);
      MapCaptionShadow(ready);
      questCount = &ready;
    } else if (id == "DrawerArrow") {
      Engine::UI::Text& work = HudWidgets::Label(rect, "WorkSummary", "", 9);
      HudWidgets::Anchor(*work.GetRectTransform(), 0, 1, 1, 1, 1, -65, -1, -53);
      work.SetAlignment(TextAnchor::MiddleCenter);
      MapCaptionShadow(work);
      workSummary = &work;
    } else {
      // This branch takes whatever left-hand entry is neither of the two above, at present Nav_1.
      // A further entry would land here too and redirect fleetSummary to its own label, so it
      // needs its own branch.
      Engine::UI::Text& fleets = HudWidgets::Label(rect, "FleetSummary", "", 10);
      HudWidgets::Anchor(*fleets.GetRectTransform(), 0, 1, 1, 1, 0, -65, 0, -53);
      fleets.SetAlignment(TextAnchor::MiddleCenter);
      MapCaptionShadow(fleets);
      fleetSummary = &fleets;
    }
  }
  // After the summaries exist, so that the two drawer buttons holding one get the taller plate.
  for (Engine::UI::Button* button : glass) GlassCommandShortcut(*button);

  Engine::UI::Text& line = HudWidgets::Label(safe, "Connection", "", 10, ColonyHudTables::Muted);
  // The line uses the free strip between the row of small icons, which ends at -127, and the glass
  // columns, which start at -160.
  HudWidgets::Anchor(*line.GetRectTransform(), 0, 1, 1, 1, 44, -158, -72, -128);
  connection = &line;
}

// Builds two rows in a 117-unit bar: chat between 67 and 114, navigation between 3 and 62.
// Navigation buttons reuse CommandButton and then get a larger icon and a background or frame
// according to their position.
void CommandChrome::BuildBottomBar(RectTransform& safe) {
  Engine::UI::Image& bottom = UiBuilder::Panel("ColonyBottom", safe, ColonyHudTables::Surface);
  RectTransform& bar = *bottom.GetRectTransform();
  HudWidgets::Anchor(bar, 0, 0, 1, 0, 3, 3, -3, 120);
  CommandFrame(bar);

  Engine::UI::Button& channel =
      widgets.MakeButton(bar, "ChatChannel", ChatChannelCaption(context.AllianceChat()), toggleChat);
  HudWidgets::Anchor(*channel.GetRectTransform(), 0, 0, 0, 0, 3, 67, 55, 114);
  if (Engine::UI::Text* caption = CaptionOf(channel)) {
    caption->SetFontSize(10);
    chatChannel = caption;
  }

  Engine::UI::Button& open = widgets.MakeButton(bar, "ChatOpen", "", Hook("OpenChat", &Actions::OpenChat));
  HudWidgets::Anchor(*open.GetRectTransform(), 0, 0, 1, 0, 56, 67, -3, 114);
  if (Engine::UI::Text* preview = CaptionOf(open)) {
    preview->SetFontSize(11);
    HudWidgets::Anchor(*preview->GetRectTransform(), 0, 0, 1, 1, 3, 0, -3, 0);
    preview->SetAlignment(TextAnchor::MiddleLeft);
    preview->SetLineSpacing(0.75f);
    preview->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
    // What the native chat text does off its own platform: plain text, clipped to the button.
    preview->SetSupportRichText(false);
    // The mask cuts off text that runs past the button. The check avoids adding a second one if
    // the button already has it.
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
  for (size_t i = 0; i < navigation.size(); ++i) {
    const Nav& nav = navigation[i];
    Engine::UI::Button& button = CommandButton(bar, nav.id, context.L(nav.tr, nav.en), nav.icon, nav.action, 26, 11);
    // Five buttons take a fifth of the bar each: index 3 runs from 0.6 to 0.8. Another entry would
    // start at 1.0, outside the bar, unless the 0.2 step is changed with it.
    const float x = 0.2f * static_cast<float>(i);
    HudWidgets::Anchor(*button.GetRectTransform(), x, 0, x + 0.2f, 0, 2, 3, -2, 62);
    if (RectTransform* icon = ChildRect(button, "CommandIcon"))
      HudWidgets::Anchor(*icon, 0.5f, 1, 0.5f, 1, -17, -37, 17, -3);
    // The home button gets its own background and the last one, index 4, keeps its frame; the
    // three between them lose theirs. The choice goes by index, so reordering the list moves the
    // looks to other buttons.
    if (i == 0) {
      SetBackground(button, HomeBackground);
    } else if (i < 4) {
      Deactivate(button, LumoraSkin::FrameName);
    }
  }
}

// --- Refresh

void CommandChrome::SetCommandMight(int64_t value) {
  // Writes the figure only when its formatted text differs from the last one written. With no
  // label it returns before touching shownMight, so a label built later still gets its first
  // value. Negative input is shown as zero.
  Engine::UI::Text* text = mightValue.Get();
  if (!text) return;
  std::string shown = Engine::FormatNumber(std::max<int64_t>(0, value), "N0");
  if (shown == shownMight) return;
  // Long figures may shrink further to stay in the block. With one-byte separators,
  // 999,999,999,999 has 15 characters and keeps the minimum of 7, while 1,000,000,000,000 has 17
  // and drops to 5.
  text->SetResizeTextMinSize(shown.size() < 16 ? 7 : 5);
  text->SetText(shown);
  shownMight = std::move(shown);
}

// Reads a counter through the context and turns a negative result into zero, so that one source
// cannot lower a sum it is added to.
int64_t CommandChrome::Count(std::string_view name, const std::function<int64_t()>& port) const {
  return std::max<int64_t>(0, context.Call(name, port));
}

void CommandChrome::RefreshCommandChrome() {
  // The might label doubles as the sign that the chrome exists: before a build, or after Forget,
  // the whole refresh is skipped.
  if (!mightValue.Get()) return;
  Core::GameSession* session = context.Session();
  const Economy::MightCalculator* might = session ? session->Might() : nullptr;
  const Economy::BuildingManager* buildings = session ? session->Buildings() : nullptr;
  int64_t total = 0;
  // total starts at zero and is assigned inside the guarded lambda, so if the calculator is absent
  // or its call does not finish, the label shows 0. The centre level below works the same way.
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

// Works out the energy row's look from the reading alone, without touching widgets. With supply
// 200 and demand 150 the fill is 0.75 and the margin reads "Free" with 50; with supply 100 and
// demand 130 the fill is clamped to 1 and it reads "Deficit" with 30. A missing reading counts as
// zero for both.
CommandChrome::EnergyLook CommandChrome::EnergyLookOf(const std::optional<HudContext::EnergyReading>& reading,
                                                      bool english) {
  const double supply = reading ? reading->supply : 0;
  const double requested = reading ? reading->requested : 0;
  EnergyLook look;
  if (supply > 0) {
    look.fill = static_cast<float>(std::clamp(requested / supply, 0.0, 1.0));
  } else if (requested > 0) {
    look.fill = 1;
  }
  // The colour follows the reading's own deficit flag, while the word below follows the comparison
  // of the two amounts. Equal amounts count as free, with a margin of zero.
  look.colour = reading && reading->deficit ? EnergyDeficit : CommandGreen;
  const char* head = supply < requested ? (english ? "Deficit " : "Açık ") : (english ? "Free " : "Boş ");
  // The word already tells the direction, so the number is shown without a sign.
  look.margin = head + HudContext::Compact(std::fabs(supply - requested));
  return look;
}

void CommandChrome::RefreshEnergy() {
  std::optional<HudContext::EnergyReading> reading;
  // If the call yields nothing, reading stays empty and EnergyLookOf treats it as no supply and no
  // demand.
  Engine::GuardedCall("ColonyHud", "Energy", {}, [&] { reading = context.Energy(); });
  const EnergyLook look = EnergyLookOf(reading, context.English());
  if (Engine::UI::Image* fill = commandEnergyFill.Get()) {
    // The fill is drawn by moving its right anchor to a fraction of the track, so 0.75 covers
    // three quarters of it at whatever width the track has.
    if (RectTransform* rect = fill->GetRectTransform()) rect->SetAnchorMax({look.fill, 1});
    fill->SetColor(look.colour);
  }
  if (Engine::UI::Text* margin = energyMargin.Get()) {
    margin->SetColor(look.colour);
    margin->SetText(look.margin);
  }
}

// Updates the four small counters independently: a missing label skips just its own block, and a
// missing session or source leads to zero or an empty badge.
void CommandChrome::RefreshCounts() {
  Core::GameSession* session = context.Session();
  if (Engine::UI::Text* mail = mailCount.Get()) {
    int64_t unclaimed = 0;
    const Server::ArenaRemoteView* view = context.Remote() ? context.Remote()->View() : nullptr;
    // A reward with ClaimedAt equal to 0 is still waiting and is added to the unread mails, so two
    // unread mails and one such reward show 3. Without a remote view or an inbox just the mails
    // count.
    if (view && view->RewardInbox)
      for (const Server::ArenaRemoteRewardMail& reward : *view->RewardInbox) unclaimed += reward.ClaimedAt == 0 ? 1 : 0;
    const int64_t sum = Count("UnreadMailCount", sources.UnreadMailCount) + unclaimed;
    // An empty string instead of "0" makes the badge disappear when there is nothing to report.
    // The quest badge below does the same.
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
      if (sources.MarchSlotStates) states = sources.MarchSlotStates();
    });
    // Depends on the order of the enumerators: states placed after Allocated count as out.
    // Inserting or moving one in FleetSlotState changes this figure.
    const auto out = std::count_if(states.begin(), states.end(), [](Core::FleetSlotState state) {
      return static_cast<int32_t>(state) > static_cast<int32_t>(Core::FleetSlotState::Allocated);
    });
    // The total is the constant MarchSlots and not the number of states received, so an empty
    // source reads as 0 out of the usual total.
    fleets->SetText(std::to_string(out) + " / " + std::to_string(MarchSlots));
  }
  if (Engine::UI::Text* ready = questCount.Get()) {
    int64_t day = 0;
    if (const Core::GameClock* clock = session ? session->Clock() : nullptr) {
      const int64_t now = clock->Now();
      // Rounds down for times before zero as well, where plain division would round towards zero.
      // For now = -1 it gives -86400 / 86400 = -1, so the last second before zero belongs to day
      // -1 and not to day 0.
      day = now >= 0 ? now / SecondsPerDay : (now - SecondsPerDay + 1) / SecondsPerDay;
    }
    // The chest source takes the day as an argument, which Count cannot pass on, so the same lower
    // limit of zero is applied to it by hand.
    const int64_t sum = Count("ReadyGrowthRows", sources.ReadyGrowthRows) +
                        std::max<int64_t>(0, context.Call("AvailableChests", sources.AvailableChests, day));
    ready->SetText(sum < 1 ? std::string() : std::to_string(sum));
  }
}

// Returns the balance labels in the order of ResourceIds. Entries whose Get() gives null are kept,
// so that the positions still match; callers have to test each pointer.
std::vector<Engine::UI::Text*> CommandChrome::Amounts() const {
  std::vector<Engine::UI::Text*> texts;
  texts.reserve(amounts.size());
  for (const auto& amount : amounts) texts.push_back(amount.Get());
  return texts;
}

// Drops the stored references without destroying any widget, after which the refresh does nothing
// until the next build. A new label field needs a line here too, or it would keep pointing at the
// old chrome.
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
  // Cleared together with the label it describes, so that the next SetCommandMight after a rebuild
  // writes its text.
  shownMight.clear();
}

}  // namespace QuarnHalvane::UI
