/*
 * Draws the parts of an item's detail sheet, the market and the rewards: a hero card, product and
 * reward tiles, stacked text, a docked action and a row of resources. Parts that go into a sheet
 * get their place from Open, and if that finds none they log a warning and build nothing. Art is
 * settled in one order throughout the hero and market parts: special crate or speed-up art, then
 * the caller's picture, then ItemPicture, and last a drawn symbol. Parts that take a parent or row
 * leave it to the caller to supply one.
 */
#include "ui/hud/widgets/item_detail_widgets.h"

#include <algorithm>
#include <cmath>

#include "core/colony_hud_theme.h"
#include "core/game_database.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/text_anchor.h"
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
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/hud_reference_art.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/hud_title_fit.h"
#include "ui/kit/kit_resources.h"
#include "ui/kit/quarn_speedup_art.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

namespace {

// Both ids are drawn by EquipmentCrateArt and not from a single sprite, so callers test this
// before they look for a picture. They then tell the two apart by comparing with the orange id.
bool IsEquipmentCrate(const std::string& iconId) {
  return iconId == "EquipmentCrateOrange" || iconId == "EquipmentCratePurple";
}

// Reuses a LayoutElement that is already there, so the object does not end up with two. With the
// same weight of 1 and no minimum, no tile claims more width because of a longer text.
void FlexibleWidth(Engine::GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
}

// Adds the image to the rect's own object and keeps it out of touch handling, so crate art does
// not take taps.
Engine::UI::Image& Picture(Engine::UI::RectTransform& rect, std::shared_ptr<const Engine::Sprite> sprite) {
  auto* image = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  image->SetSprite(std::move(sprite));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return *image;
}

}  // namespace

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

// Chooses between the sheet's scrolling rows (`rows` true) and the sheet object itself (false),
// and returns null after a warning that names the widget. Callers have to check the result before
// they build.
RectTransform* ItemDetailWidgets::Open(std::string_view widget, bool rows) const {
  HudSheetHost& sheets = context.Sheets();
  // A request for rows does not fall back to the sheet itself: without content it goes on to the
  // warning, so row parts cannot land outside the scrolling area.
  if (rows) {
    if (RectTransform* content = sheets.Content()) return content;
  } else if (GameObject* sheet = sheets.Modal()) {
    return &RectTransform::Require(*sheet);
  }
  Engine::Log::Warning("[ColonyHud] " + std::string(widget) + " needs an open sheet; nothing was built");
  return nullptr;
}

// The first four ids have fixed art that needs no session. Any other id depends on the theme, and
// null tells the caller to draw a symbol.
std::shared_ptr<const Engine::Sprite> ItemDetailWidgets::ItemPicture(const std::string& iconId) const {
  if (iconId == "ResourceCrate") return KitResources::Load("InventoryIcons/resource-crate");
  if (iconId == "Speedup") return HudReferenceArt::Speedup();
  if (iconId == "Chest") return HudReferenceArt::Chest(false);
  if (iconId == "DiamondChest") return HudReferenceArt::Chest(true);
  // Each link of this chain may be null, in which case there is no theme and the result is null.
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  return theme ? theme->Get(iconId) : nullptr;
}

// Turns an item id into the name that HudSymbol is given. Ids without an entry pass through
// unchanged, so an id that is already a symbol's name needs no line here.
std::string ItemDetailWidgets::MarketSymbol(const std::string& iconId) {
  if (iconId == "diamond") return "velix";
  if (iconId == "missions") return "status";
  if (iconId == "energy") return "\u03df";
  if (iconId == "arena") return "trophy";
  return iconId;
}

// Builds the card at the end of the open sheet's rows and returns null without one. `picture` is
// used just on the HeroArt path; equipment crates and speed-ups with a known duration draw their
// own art and ignore it.
Engine::UI::Image* ItemDetailWidgets::ItemHero(const std::string& title, const std::string& description,
                                               const std::string& iconId, const std::string& owned,
                                               std::shared_ptr<const Engine::Sprite> picture, int speedupMinutes,
                                               Economy::SpeedupKind speedupKind) const {
  RectTransform* rows = Open("ItemHero", true);
  if (!rows) return nullptr;
  Engine::UI::Image& card = UiBuilder::Panel("ItemHero", *rows, SheetWidgets::CardColour);
  UiBuilder::FixedHeight(card.GetGameObject(), 132);
  RectTransform& rect = *card.GetRectTransform();

  Engine::UI::Image& plate = UiBuilder::Panel("ItemPlate", rect, PlateColour);
  plate.SetRaycastTarget(false);
  // Anchored at the left middle, the offset of -49 is half of 98 and centres the plate, leaving 17
  // above and below in the 132 high card. It ends at 12 + 98 = 110, and the texts start at 122.
  UiPlacement::Box({0, 0.5f}, {12, -49}, {98, 98}).ApplyTo(*plate.GetRectTransform());
  // The plate's own colour with no opacity: it hides the backing for art that brings its own,
  // while the plate still holds that art as its parent.
  const Engine::Color bare{PlateColour.r, PlateColour.g, PlateColour.b, 0};
  if (IsEquipmentCrate(iconId)) {
    plate.SetColor(bare);
    RectTransform& crate = UiBuilder::Create("EquipmentCrate", *plate.GetRectTransform());
    UiBuilder::Stretch(crate, 4);
    // 90 is the plate's 98 less the margin of 4 on both sides; the amount's font size is worked
    // out from it.
    EquipmentCrateArt(crate, iconId == "EquipmentCrateOrange", 90);
  } else if (iconId == "Speedup" && speedupMinutes > 0) {
    // Reached just with a positive duration. With 0 minutes the card goes to HeroArt, which shows
    // the caller's picture or the general speed-up picture. The 86 passed below is 98 less two
    // margins of 6.
    plate.SetColor(bare);
    RectTransform& speedup = QuarnSpeedupArt::Create(*plate.GetRectTransform(), "ItemSpeedup", speedupKind,
                                                     speedupMinutes, 86, context.English());
    UiBuilder::Stretch(speedup, 6);
  } else {
    HeroArt(*plate.GetRectTransform(), iconId, std::move(picture));
  }

  // The three texts share the card's 132 without touching: measured from the top, the title takes
  // 10 to 63, the description 64 to 98 and the stock 100 to 124.
  Engine::UI::Text& heading = Placed(HudWidgets::Label(rect, "ItemTitle", title, 20, ColonyHudTables::Gold),
                                     TextAnchor::MiddleLeft, UiPlacement::Top({122, 0, 10, 10}, 53));
  Engine::UI::Text& detail = Placed(HudWidgets::Label(rect, "ItemDescription", description, 12, ColonyHudTables::Muted),
                                    TextAnchor::UpperLeft, UiPlacement::Fill({122, 34, 10, 64}));
  Placed(HudWidgets::Label(rect, "ItemStock", owned, 14), TextAnchor::MiddleLeft,
         UiPlacement::Bottom({122, 8, 10, 0}, 24));
  // Takes the addresses of both labels, so it has to follow their creation.
  card.GetGameObject().AddComponent<HudTitleFit>()->ConfigureItem(&heading, &detail);
  return &card;
}

// Fills the hero's plate with the caller's picture, else the one ItemPicture finds, else a symbol.
// The symbol gets the wider margin: 98 - 36 = 62 across, against 86 for a picture.
void ItemDetailWidgets::HeroArt(RectTransform& plate, const std::string& iconId,
                                std::shared_ptr<const Engine::Sprite> picture) const {
  if (!picture) picture = ItemPicture(iconId);
  RectTransform& art = UiBuilder::Create("ItemArt", plate);
  if (picture) {
    UiBuilder::Stretch(art, 6);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
  } else {
    UiBuilder::Stretch(art, 18);
    // Both spellings occur as ids and must lead to the same symbol and colour.
    const bool book = iconId == "Book" || iconId == "book";
    auto* symbol = art.GetGameObject().AddComponent<HudSymbol>();
    // The last name is the fallback, so an unknown id still shows something on the plate.
    symbol->SetSymbol(book                   ? "book"
                      : iconId == "VIP"      ? "captains"
                      : iconId == "diamond"  ? "velix"
                      : iconId == "XpBottle" ? "xp-bottle"
                                             : "inventory");
    symbol->SetColor(book ? ColonyHudTables::Cyan : ColonyHudTables::Gold);
    symbol->SetRaycastTarget(false);
  }
}

// Fills a tile's art area for MarketTile and CompactReward. `accent` colours just the HudSymbol at
// the end; pictures, equipment crates and the water drop keep their own colours.
void ItemDetailWidgets::MarketArt(RectTransform& parent, const std::string& iconId,
                                  std::shared_ptr<const Engine::Sprite> picture,
                                  std::optional<Engine::Color> accent) const {
  // Comes before any lookup, so a picture passed along with an equipment crate is not used.
  if (IsEquipmentCrate(iconId)) {
    EquipmentCrateArt(parent, iconId == "EquipmentCrateOrange", 60);
    return;
  }
  if (!picture) picture = ItemPicture(iconId);
  RectTransform& art = UiBuilder::Create("ProductArt", parent);
  if (picture) {
    UiBuilder::Stretch(art, 4);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(picture));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return;
  }
  UiBuilder::Stretch(art, 10);
  // Tested after the picture lookup, so a theme sprite for water wins over the drawn drop.
  if (iconId == "Water") {
    auto* drop = art.GetGameObject().AddComponent<ResourceSymbol>();
    drop->SetWater(true);
    drop->SetColor(ColonyHudTables::Cyan);
    drop->SetRaycastTarget(false);
    return;
  }
  auto* symbol = art.GetGameObject().AddComponent<HudSymbol>();
  symbol->SetSymbol(MarketSymbol(iconId));
  symbol->SetColor(accent.value_or(ColonyHudTables::Cyan));
  symbol->SetRaycastTarget(false);
}

// Gives the amount 22 percent of the art's size: 60 makes 13.2 and so 13, and 90 makes 19.8 and so
// 20. On a half, 25 makes 5.5 and so 6, while 75 makes 16.5 and so 16.
int ItemDetailWidgets::CrateAmountFontSize(float size) {
  // size × 22 is exact for whole sizes, so a half lands exactly on .5 and nearbyint takes the
  // even neighbour.
  const double rounded = std::nearbyint(static_cast<double>(size) * 22.0 / 100.0);
  // The limits are applied before the cast, because converting a double that int cannot hold is
  // undefined. That includes infinity and NaN, which give 1 here; a size of 0 is raised to 1 as
  // well.
  return std::isfinite(rounded) ? static_cast<int>(std::clamp(rounded, 1.0, 1000.0)) : 1;
}

// Puts crate, badge and amount side by side under `parent`, not inside each other. They are
// created in that order so that the badge and the amount are drawn over the crate, which fills the
// whole area.
void ItemDetailWidgets::EquipmentCrateArt(RectTransform& parent, bool orange, float size) {
  RectTransform& crate = UiBuilder::Create("EquipmentCrateArt", parent);
  UiBuilder::Stretch(crate, 0);
  Picture(crate, KitResources::Load("InventoryIcons/resource-crate"));

  RectTransform& badge = UiBuilder::Create("EquipmentBadge", parent);
  // Anchors given as shares let the badge follow the parent's size: in a 60 by 60 plate it is 28.8
  // each way in the top left corner. The amount starts at 0.52, so the two keep 4 percent apart.
  UiPlacement::Span({0, 0.52f}, {0.48f, 1}, {}).ApplyTo(badge);
  Picture(badge, KitResources::Load(orange ? "InventoryIcons/equipment-chibi-orange"
                                           : "InventoryIcons/equipment-chibi-purple"));

  Engine::UI::Text& amount = HudWidgets::Label(parent, "EquipmentCrateAmount", "1", CrateAmountFontSize(size),
                                               orange ? ColonyHudTables::Gold : PurpleAmount);
  amount.SetRaycastTarget(false);
  Placed(amount, TextAnchor::UpperRight, UiPlacement::Span({0.52f, 0.65f}, {1, 1}, {0, 0, 2, 0}));
}

// Builds one product in the row: title, art, detail and price from top to bottom. The panel is
// named "Product:" + id while the price button carries the bare id, and just that button runs the
// action.
Engine::UI::Button* ItemDetailWidgets::MarketTile(RectTransform& row, const std::string& id, const std::string& title,
                                                  const std::string& detail, const std::string& priceCaption,
                                                  const std::string& iconId, std::function<void()> action,
                                                  std::shared_ptr<const Engine::Sprite> picture,
                                                  std::optional<Engine::Color> accent) const {
  Engine::UI::Image& tile = UiBuilder::Panel("Product:" + id, row, ProductColour);
  FlexibleWidth(tile.GetGameObject());
  RectTransform& rect = *tile.GetRectTransform();

  // A missing accent means Ink for the title but Cyan for a symbol, so MarketArt is handed the
  // optional itself and picks its own default.
  Engine::UI::Text& heading =
      Placed(HudWidgets::Label(rect, "ProductTitle", title, 14, accent.value_or(ColonyHudTables::Ink)),
             TextAnchor::MiddleCenter, UiPlacement::Top({6, 0, 6, 5}, 35));
  RectTransform& plate = UiBuilder::Create("ArtPlate", rect);
  UiPlacement::Hanging(42, {60, 60}).ApplyTo(plate);
  MarketArt(plate, iconId, std::move(picture), accent);
  // Needs the title and the art plate to exist, as it is given the addresses of both.
  tile.GetGameObject().AddComponent<HudTitleFit>()->ConfigureMarket(&heading, &plate);

  // Stacked from the bottom edge: the price button covers 6 to 56 and the detail 58 to 79, so a
  // taller button has to push the detail up.
  Placed(HudWidgets::Label(rect, "ProductDetail", detail, 11, ColonyHudTables::Muted), TextAnchor::MiddleCenter,
         UiPlacement::Bottom({6, 58, 6, 0}, 21));

  Engine::UI::Button& price = widgets.MakeButton(rect, id, priceCaption, std::move(action));
  SetBackground(price, PriceColour);
  // MakeButton has already set a size, 24 for a lone "+", so this must come after it to give
  // prices one size.
  if (Engine::UI::Text* caption = CaptionOf(price)) caption->SetFontSize(14);
  UiPlacement::Bottom({6, 6, 6, 0}, 50).ApplyTo(RectTransform::Require(price.GetGameObject()));
  return &price;
}

// Here `id` both names the tile and picks its art through MarketArt, while `label` is just the
// text shown. No accent is passed, so a drawn symbol comes out in Cyan.
void ItemDetailWidgets::CompactReward(RectTransform& parent, const std::string& id, const std::string& label,
                                      const std::string& amountText,
                                      std::shared_ptr<const Engine::Sprite> picture) const {
  Engine::UI::Image& tile = UiBuilder::Panel("Reward:" + id, parent, ProductColour);
  FlexibleWidth(tile.GetGameObject());
  RectTransform& rect = *tile.GetRectTransform();
  RectTransform& art = UiBuilder::Create("Art", rect);
  UiPlacement::Hanging(6, {48, 48}).ApplyTo(art);
  MarketArt(art, id, std::move(picture));
  Placed(HudWidgets::Label(rect, "RewardTitle", label, 11, ColonyHudTables::Muted), TextAnchor::MiddleCenter,
         UiPlacement::Bottom({2, 23, 2, 0}, 19));
  Placed(HudWidgets::Label(rect, "RewardValue", amountText, 16, ColonyHudTables::Gold), TextAnchor::MiddleCenter,
         UiPlacement::Bottom({2, 3, 2, 0}, 22));
}

// A null `parent` means the rows of the open sheet, so null comes back just when there is no
// parent and no sheet either. The panel is returned empty, and its vertical group stacks what
// callers add.
Engine::UI::Image* ItemDetailWidgets::DetailStack(std::string id, RectTransform* parent) const {
  RectTransform* holder = parent ? parent : Open("DetailStack", true);
  if (!holder) return nullptr;
  Engine::UI::Image& panel = UiBuilder::Panel(std::move(id), *holder, StackColour);
  UiBuilder::VerticalGroup(panel.GetGameObject(), 8, {12, 12, 12, 12});
  return &panel;
}

// Adds a text for a stack such as DetailStack's and keeps it at least one and a half times its
// font size high: size 12 gives 18, so an empty text still holds its line.
Engine::UI::Text& ItemDetailWidgets::DetailCopy(RectTransform& parent, const std::string& text, int size,
                                                std::optional<Engine::Color> colour) {
  Engine::UI::Text& copy = HudWidgets::Label(parent, "DetailCopy", text, size, colour.value_or(ColonyHudTables::Ink));
  auto* element = copy.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = copy.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element->SetMinHeight(1.5f * static_cast<float>(size));
  return copy;
}

Engine::UI::Button* ItemDetailWidgets::DetailFooter(std::string id, const std::string& caption,
                                                    const std::string& noteText, std::function<void()> action,
                                                    Engine::UI::Text** note) const {
  // Cleared before anything can fail, so after a null return the caller does not hold a stale
  // pointer.
  if (note) *note = nullptr;
  // On the sheet itself, below its scrolling rows, so that the action stays in reach.
  RectTransform* sheet = Open("DetailFooter", false);
  // The null test matters: DetailStack takes a null parent as a request for the scrolling rows,
  // and the dock would look for a place there.
  Engine::UI::Image* dock = sheet ? DetailStack("ItemActionDock", sheet) : nullptr;
  if (!dock) return nullptr;
  RectTransform& rect = *dock->GetRectTransform();
  // Made even for an empty note, so that a caller who asked for `note` can fill it in later.
  Engine::UI::Text& copy = DetailCopy(rect, noteText, 12, ColonyHudTables::Muted);
  copy.SetAlignment(TextAnchor::MiddleCenter);
  if (note) *note = &copy;
  Engine::UI::Button& button = widgets.MakeButton(rect, std::move(id), caption, std::move(action));
  UiBuilder::FixedHeight(button.GetGameObject(), 52);
  if (auto* face = button.GetGameObject().GetComponent<Engine::UI::Image>()) face->SetColor(ActionColour);
  if (GameObject* label = button.GetGameObject().FindChild("Caption"))
    if (auto* text = label->GetComponent<Engine::UI::Text>()) text->SetFontSize(17);
  return &button;
}

// Shows one tile for each positive amount and leaves out the rest. Amounts of 0 and 200 give a
// single tile, which takes the full width. An id listed twice gets two tiles, as nothing is added
// up.
void ItemDetailWidgets::ItemResourceRow(const std::vector<std::pair<std::string, int64_t>>& resources) const {
  RectTransform* rows = Open("ItemResourceRow", true);
  if (!rows) return;
  bool any = false;
  // Looks through the list before building, since an empty row would still take up 88 of the
  // sheet's height.
  for (const auto& [id, amount] : resources) any = any || amount > 0;
  if (!any) return;
  RectTransform& row = UiBuilder::Create("ItemResourceRow", *rows);
  UiBuilder::FixedHeight(row.GetGameObject(), 88);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 5, {});
  for (const auto& [id, amount] : resources)
    if (amount > 0) ResourceTile(row, id, amount);
}

// Draws an icon, a name and an amount in a tile that shares the row's width evenly.
// ItemResourceRow has already dropped amounts of zero or less, and this method does not check
// again.
void ItemDetailWidgets::ResourceTile(RectTransform& row, const std::string& id, int64_t amount) const {
  Engine::UI::Image& tile = UiBuilder::Panel("Reward:" + id, row, StackColour);
  auto* element = tile.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
  RectTransform& rect = *tile.GetRectTransform();

  RectTransform& iconRect = UiBuilder::Create("ResourceIcon", rect);
  // Half of 34 to the left of the middle centres the icon, which covers 5 to 39 below the tile's
  // top edge.
  UiPlacement::Box({0.5f, 1}, {-17, -39}, {34, 34}).ApplyTo(iconRect);
  auto* icon = iconRect.GetGameObject().AddComponent<Engine::UI::Image>();
  icon->SetPreserveAspect(true);
  icon->SetRaycastTarget(false);
  const QuarnHalvane::Session::GameSession* session = context.Session();
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::ColonyHudTheme* theme = database ? database->ColonyHudTheme() : nullptr;
  if (auto sprite = theme ? theme->Get(id) : nullptr) {
    icon->SetSprite(std::move(sprite));
  } else {
    // An enabled image without a sprite would show as a blank square, so it is switched off. The
    // symbol goes on a child object stretched over the same area.
    icon->SetEnabled(false);
    RectTransform& drawn = UiBuilder::Create("ResourceSymbol", iconRect);
    UiBuilder::Stretch(drawn, 0);
    auto* symbol = drawn.GetGameObject().AddComponent<ResourceSymbol>();
    // The flag picks the water shape for that one id; any other resource is told apart by its
    // accent colour and the name below.
    symbol->SetWater(id == "Water");
    symbol->SetColor(ColonyHudTables::ResourceAccent(id));
    symbol->SetRaycastTarget(false);
  }

  Engine::UI::Text& name =
      HudWidgets::Label(rect, "ResourceName", context.ResourceTitle(id), 11, ColonyHudTables::Muted);
  name.SetAlignment(TextAnchor::MiddleCenter);
  UiPlacement::Bottom({2, 24, 2, 0}, 19).ApplyTo(*name.GetRectTransform());
  Engine::UI::Text& value =
      HudWidgets::Label(rect, "ResourceValue", Engine::FormatNumber(amount, "N0"), 16, ColonyHudTables::Gold);
  value.SetAlignment(TextAnchor::MiddleCenter);
  UiPlacement::Bottom({2, 2, 2, 0}, 23).ApplyTo(*value.GetRectTransform());
}

}  // namespace QuarnHalvane::UI
