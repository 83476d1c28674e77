/*
 * Builds the pieces HUD sheets are composed of, from paragraphs and cards to tabs, footers and a
 * dock with costs and an action button. A piece that needs a sheet resolves its parent first:
 * RowsOr yields the sheet's content, for pieces in the run of rows, and SheetOr the sheet itself,
 * for pieces beside the content. With neither a given parent nor an open sheet they log a warning
 * and the piece is not built, so callers must expect null. Pieces for the frontier card find it
 * through the context's hooks instead.
 */
#include "ui/hud/widgets/sheet_widgets.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/log/log.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/hud/hooks/hud_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/hud_title_fit.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/quarn_window_navigation.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::TextAnchor;

namespace {
// A size of 0 keeps the caption's font size, and a button without a caption is left as it is.
void SetCaption(Engine::UI::Button& button, Engine::Color colour, int size = 0) {
  if (Engine::UI::Text* caption = CaptionOf(button)) {
    caption->SetColor(colour);
    if (size > 0) caption->SetFontSize(size);
  }
}

// Reuses the object's layout element if it has one. The flexible width gives the object a share of
// the row's spare width, and the minimum of 0 lets it become narrower than its content when the
// row is tight.
Engine::UI::LayoutElement& Flexible(GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
  return *element;
}

// The four numbers are the icon's edges, measured from the middle of the parent's left side. Span
// takes its right and top values as insets, hence the minus signs: 22, -23, 68, 23 gives a 46 by
// 46 icon that starts 22 from the left and is centred in height.
void SymbolIcon(RectTransform& parent, const std::string& symbol, float l, float b, float r, float t) {
  RectTransform& rect = UiBuilder::Create("Icon", parent);
  UiPlacement::Span({0, 0.5f}, {0, 0.5f}, {l, b, -r, -t}).ApplyTo(rect);
  auto* icon = rect.GetGameObject().AddComponent<HudSymbol>();
  icon->SetSymbol(symbol);
  icon->SetColor(ColonyHudTables::Cyan);
  icon->SetRaycastTarget(false);
}
}  // namespace

SheetWidgets::SheetWidgets(HudContext& context, HudWidgets& widgets, CostWidgets& costs)
    : context(context), widgets(widgets), costs(costs) {}

// A given parent wins even while no sheet is open, so the warning is reached only when there is
// neither. The widget's name serves the warning alone.
RectTransform* SheetWidgets::RowsOr(RectTransform* parent, std::string_view widget) const {
  if (parent) return parent;
  if (RectTransform* rows = context.Sheets().Content()) return rows;
  Engine::Log::Warning("[ColonyHud] " + std::string(widget) + " needs an open sheet; nothing was built");
  return nullptr;
}

RectTransform* SheetWidgets::SheetOr(RectTransform* parent, std::string_view widget) const {
  if (parent) return parent;
  if (GameObject* sheet = context.Sheets().Modal()) return &RectTransform::Require(*sheet);
  Engine::Log::Warning("[ColonyHud] " + std::string(widget) + " needs an open sheet; nothing was built");
  return nullptr;
}

GameObject* SheetWidgets::FrontierCard() const { return context.Call("FrontierCard", context.Hooks().FrontierCard); }

// While the frontier is full screen its card decides: a card without a help component yields null
// and the sheet is not asked. The sheet's help is used when there is no card or the frontier is
// not full screen.
QuarnWindowHelp* SheetWidgets::WindowHelp() const {
  if (context.Call("FrontierFullscreen", context.Hooks().FrontierFullscreen))
    if (GameObject* card = FrontierCard()) return card->GetComponent<QuarnWindowHelp>();
  GameObject* sheet = context.Sheets().Modal();
  return sheet ? sheet->GetComponent<QuarnWindowHelp>() : nullptr;
}

Engine::UI::Button& SheetWidgets::MapOrPlainButton(RectTransform& parent, std::string id, const std::string& title,
                                                   std::function<void()> action, bool map) const {
  // The hook may yield no button, and the plain one then needs the same id and action, so both are
  // moved only in the fallback below.
  if (map)
    if (Engine::UI::Button* button =
            context.Call("MapButton", context.Hooks().MapButton, parent, id, title, action, 20.0f))
      return *button;
  return widgets.MakeButton(parent, std::move(id), title, std::move(action));
}

Engine::UI::Text* SheetWidgets::Paragraph(const std::string& text, RectTransform* parent) const {
  RectTransform* rows = RowsOr(parent, "Paragraph");
  return rows ? &HudWidgets::Label(*rows, "Paragraph", text, 15) : nullptr;
}

// Returns the message and not the panel around it, so a caller can change the words afterwards.
Engine::UI::Text* SheetWidgets::Notice(const std::string& text, RectTransform* parent) const {
  RectTransform* rows = RowsOr(parent, "Notice");
  if (!rows) return nullptr;
  Engine::UI::Image& panel = UiBuilder::Panel("Notice", *rows, NoticeColour);
  UiBuilder::VerticalGroup(panel.GetGameObject(), 0, {12, 12, 10, 10});
  Engine::UI::Text& message = HudWidgets::Label(*panel.GetRectTransform(), "Message", text, 12, ColonyHudTables::Muted);
  message.SetLineSpacing(1.1f);
  return &message;
}

void SheetWidgets::Section(RectTransform* parent, const std::string& title) const {
  RectTransform* rows = RowsOr(parent, "Section");
  if (!rows) return;
  RectTransform& row = UiBuilder::Create("Section", *rows);
  UiBuilder::FixedHeight(row.GetGameObject(), 27);
  Engine::UI::Image& accent = UiBuilder::Panel("Accent", row, ColonyHudTables::Gold);
  accent.SetRaycastTarget(false);
  // The offset of -6 is half the height of 12, which centres the bar on the middle of the row. The
  // artwork boxes of the cards below do the same, with -38 for 76 and -32 for 64.
  UiPlacement::Box({0, 0.5f}, {0, -6}, {3, 12}).ApplyTo(*accent.GetRectTransform());
  Engine::UI::Text& heading = HudWidgets::Label(row, "Heading", title, 12, ColonyHudTables::Gold);
  Placed(heading, TextAnchor::MiddleLeft, UiPlacement::Fill({11, 0, 0, 0}));
  row.GetGameObject().AddComponent<HudTitleFit>()->ConfigureSection(&heading);
}

// Returns an empty row for the caller to fill; its layout group places the children side by side
// with a gap of 8. It takes no parent, so a sheet must be open.
RectTransform* SheetWidgets::MarketRow(std::string id, float height) const {
  RectTransform* rows = RowsOr(nullptr, "MarketRow");
  if (!rows) return nullptr;
  RectTransform& row = UiBuilder::Create(std::move(id), *rows);
  UiBuilder::FixedHeight(row.GetGameObject(), height);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 8, {});
  return &row;
}

Engine::UI::Button* SheetWidgets::ActionButton(std::string id, const std::string& title, std::function<void()> action,
                                               RectTransform* parent) const {
  RectTransform* rows = RowsOr(parent, "ActionButton");
  if (!rows) return nullptr;
  // The map's button is tried only while the frontier is full screen. The fixed height below
  // applies to whichever button comes back.
  const bool map = context.Call("FrontierFullscreen", context.Hooks().FrontierFullscreen);
  Engine::UI::Button& button = MapOrPlainButton(*rows, std::move(id), title, std::move(action), map);
  UiBuilder::FixedHeight(button.GetGameObject(), 46);
  return &button;
}

void SheetWidgets::Primary(Engine::UI::Button& button) {
  SetBackground(button, PrimaryBackground);
  SetCaption(button, PrimaryCaption);
}

Engine::UI::Image* SheetWidgets::InfoCard(std::string id, float height, RectTransform* parent) const {
  RectTransform* rows = RowsOr(parent, "InfoCard");
  if (!rows) return nullptr;
  Engine::UI::Image& card = UiBuilder::Panel(std::move(id), *rows, CardColour);
  UiBuilder::FixedHeight(card.GetGameObject(), height);
  return &card;
}

void SheetWidgets::HeroCard(std::string id, const std::string& title, const std::string& subtitle,
                            Engine::TextureId texture, std::string symbol, float height) const {
  // The rows are resolved here, so that a missing sheet is reported under this card's name.
  // InfoCard then gets them as its parent and does not look for the sheet again.
  RectTransform* rows = RowsOr(nullptr, "HeroCard");
  Engine::UI::Image* card = rows ? InfoCard(std::move(id), height, rows) : nullptr;
  if (!card) return;
  RectTransform& rect = *card->GetRectTransform();
  // A texture takes precedence over the symbol. With no texture and an empty symbol the card falls
  // back to the fleet icon.
  if (texture != Engine::NoTexture) {
    RectTransform& art = UiBuilder::Create("Artwork", rect);
    UiPlacement::Box({0, 0.5f}, {8, -38}, {76, 76}).ApplyTo(art);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::RawImage>();
    image->SetTexture(texture, {76, 76});
    image->SetRaycastTarget(false);
  } else {
    SymbolIcon(rect, symbol.empty() ? "fleet" : symbol, 22, -23, 68, 23);
  }
  // Heading and detail share the card by halves, split at its middle. Both start at 96, clear of
  // the artwork, which ends at 8 + 76 = 84.
  Placed(HudWidgets::Label(rect, "Heading", title, 18), TextAnchor::MiddleLeft,
         UiPlacement::Span({0, 0.5f}, {1, 1}, {96, 0, 12, 10}));
  Placed(HudWidgets::Label(rect, "Detail", subtitle, 12, ColonyHudTables::Muted), TextAnchor::MiddleLeft,
         UiPlacement::Span({0, 0}, {1, 0.5f}, {96, 10, 12, 0}));
}

Engine::UI::Button* SheetWidgets::RouteCard(std::string id, const std::string& title, const std::string& detail,
                                            std::function<void()> action, std::shared_ptr<const Engine::Sprite> sprite,
                                            std::string symbol) const {
  RectTransform* rows = RowsOr(nullptr, "RouteCard");
  if (!rows) return nullptr;
  // The button's own caption stays empty, as the title and detail are separate labels laid over
  // it.
  Engine::UI::Button& button = widgets.MakeButton(*rows, std::move(id), "", std::move(action));
  UiBuilder::FixedHeight(button.GetGameObject(), 82);
  RectTransform& rect = *button.GetRectTransform();
  if (sprite) {
    RectTransform& art = UiBuilder::Create("Artwork", rect);
    UiPlacement::Box({0, 0.5f}, {8, -32}, {64, 64}).ApplyTo(art);
    auto* image = art.GetGameObject().AddComponent<Engine::UI::Image>();
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
  } else {
    SymbolIcon(rect, symbol, 22, -18, 58, 18);
  }
  // The text starts at 82, past the artwork's end at 8 + 64 = 72, and stops 28 short of the right
  // edge, because the chevron takes the strip from 24 to 6 before that edge.
  Placed(HudWidgets::Label(rect, "Heading", title, 16), TextAnchor::MiddleLeft,
         UiPlacement::Span({0, 0.5f}, {1, 1}, {82, 0, 28, 9}));
  Placed(HudWidgets::Label(rect, "Detail", detail, 12, ColonyHudTables::Muted), TextAnchor::MiddleLeft,
         UiPlacement::Span({0, 0}, {1, 0.5f}, {82, 9, 28, 0}));
  Placed(HudWidgets::Label(rect, "Chevron", "\u203a", 24, ColonyHudTables::Cyan), TextAnchor::MiddleCenter,
         UiPlacement::Span({1, 0}, {1, 1}, {-24, 0, 6, 0}));
  return &button;
}

// Returns the value texts in the order of the labels, so a caller can update the numbers without
// building the cards again. The list is empty when no sheet is open.
std::vector<Engine::UI::Text*> SheetWidgets::StatCards(std::string id, const std::vector<std::string>& labels,
                                                       const std::vector<std::string>& values) const {
  std::vector<Engine::UI::Text*> texts;
  RectTransform* rows = RowsOr(nullptr, "StatCards");
  if (!rows) return texts;
  // Three labels with two values log this warning and give two cards. It has to come before `id`
  // is moved into the row.
  if (labels.size() != values.size())
    Engine::Log::Warning("[ColonyHud] StatCards " + id + ": " + std::to_string(labels.size()) + " labels and " +
                         std::to_string(values.size()) + " values; the extra ones are left out");
  RectTransform& row = UiBuilder::Create(std::move(id), *rows);
  UiBuilder::FixedHeight(row.GetGameObject(), 62);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 6, {});
  const size_t count = std::min(labels.size(), values.size());
  for (size_t i = 0; i < count; ++i) {
    Engine::UI::Image& card = UiBuilder::Panel("Stat_" + std::to_string(i), row, StatColour);
    Flexible(card.GetGameObject());
    RectTransform& rect = *card.GetRectTransform();
    Placed(HudWidgets::Label(rect, "Label", labels[i], 11, ColonyHudTables::Muted), TextAnchor::MiddleCenter,
           UiPlacement::Top({8, 0, 8, 6}, 19));
    // The top inset of 25 is where the label ends: 6 from the card's top plus its height of 19.
    texts.push_back(&Placed(HudWidgets::Label(rect, "Value", values[i], 17), TextAnchor::MiddleCenter,
                            UiPlacement::Fill({8, 5, 8, 25})));
  }
  return texts;
}

// The fill is sized by its right anchor, so a value of 0.4 covers 40% of the track at whatever
// width the track has. A value of 1.3 fills it, a negative one leaves it empty, and so does an
// infinite one, since only finite values reach the clamp.
void SheetWidgets::Meter(RectTransform& parent, std::string name, double value, Engine::Color colour) {
  Engine::UI::Image& track = UiBuilder::Panel(std::move(name), parent, MeterColour);
  UiBuilder::FixedHeight(track.GetGameObject(), 5);
  track.SetRaycastTarget(false);
  Engine::UI::Image& fill = UiBuilder::Panel("Fill", *track.GetRectTransform(), colour);
  fill.SetRaycastTarget(false);
  // std::clamp lets a NaN through, which would stretch the fill's anchor to nowhere.
  const float share = std::isfinite(value) ? static_cast<float>(std::clamp(value, 0.0, 1.0)) : 0;
  UiPlacement::Span({0, 0}, {share, 1}, {}).ApplyTo(*fill.GetRectTransform());
}

RectTransform* SheetWidgets::SheetTabs(std::string name, const std::vector<std::string>& ids,
                                       const std::vector<std::string>& titles, int selected,
                                       std::function<void(int)> select) const {
  RectTransform* sheet = SheetOr(nullptr, "SheetTabs");
  if (!sheet) return nullptr;
  RectTransform& row = UiBuilder::Create(std::move(name), *sheet);
  // Taking over the viewport's sibling index puts the tabs just before it. In a sheet without a
  // viewport the row stays where it was created.
  if (GameObject* viewport = sheet->GetGameObject().FindChild("Viewport"))
    row.GetGameObject().SetSiblingIndex(viewport->SiblingIndex());
  UiBuilder::FixedHeight(row.GetGameObject(), 46);
  UiBuilder::HorizontalGroup(row.GetGameObject(), 4, {});
  DrawTabs(row, ids, titles, selected, select);
  return &row;
}

// The titles decide how many tabs there are: a title without an id gets one from its position,
// such as Tab_2 for the third, and spare ids are ignored. A selected index outside the range, such
// as -1, highlights none. The highlight is fixed when drawn; a tap only calls `select`, so the
// caller has to draw the tabs again to move it.
void SheetWidgets::DrawTabs(RectTransform& parent, const std::vector<std::string>& ids,
                            const std::vector<std::string>& titles, int selected,
                            const std::function<void(int)>& select) const {
  for (size_t i = 0; i < titles.size(); ++i) {
    const int index = static_cast<int>(i);
    std::string id = i < ids.size() ? ids[i] : "Tab_" + std::to_string(i);
    // The callback is captured by value, since the button outlives this call and the reference
    // passed in. An empty callback makes a tap do nothing.
    Engine::UI::Button& tab = widgets.MakeButton(parent, std::move(id), titles[i], [select, index] {
      if (select) select(index);
    });
    Flexible(tab.GetGameObject());
    if (Engine::UI::Text* caption = CaptionOf(tab)) caption->SetFontSize(13);
    if (index == selected) {
      SetBackground(tab, SelectedTab);
      SetCaption(tab, ColonyHudTables::Ink);
      Engine::UI::Image& underline = UiBuilder::Panel("Selected", *tab.GetRectTransform(), ColonyHudTables::Gold);
      underline.SetRaycastTarget(false);
      UiPlacement::Bottom({0, 0, 0, 0}, 3).ApplyTo(*underline.GetRectTransform());
    } else {
      SetBackground(tab, ColonyHudTables::Surface);
      SetCaption(tab, ColonyHudTables::Muted);
    }
  }
}

// The bar hangs on the sheet itself and not among its rows. Unlike CardFooter it does not take
// away an earlier bar, so it is to be called once for each opened sheet.
Engine::UI::Button* SheetWidgets::SheetFooter(std::string id, const std::string& title,
                                              std::function<void()> action) const {
  RectTransform* sheet = SheetOr(nullptr, "SheetFooter");
  if (!sheet) return nullptr;
  Engine::UI::Image& bar = UiBuilder::Panel("SheetActions", *sheet, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(bar.GetGameObject(), 66);
  Engine::UI::Button& button = widgets.MakeButton(*bar.GetRectTransform(), std::move(id), title, std::move(action));
  UiBuilder::Stretch(*button.GetRectTransform(), 7);
  Primary(button);
  if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetFontSize(16);
  return &button;
}

// Pins one button to the bottom of the frontier card and returns null, without a warning, when
// there is no card. Earlier footers are cleared first, so repeated calls leave a single one.
Engine::UI::Button* SheetWidgets::CardFooter(std::string id, const std::string& title,
                                             std::function<void()> action) const {
  GameObject* card = FrontierCard();
  if (!card) return nullptr;
  ClearCardFooter();
  RectTransform& cardRect = RectTransform::Require(*card);
  RectTransform& pinned = UiBuilder::Create("PinnedActions", cardRect);
  UiPlacement::Bottom({12, 10, 12, 0}, 52).ApplyTo(pinned);
  // The footer covers 10 to 62 above the card's lower edge (an inset of 10 plus a height of 52).
  // Raising the viewport's bottom to 72 keeps its content clear of the button by another 10.
  if (GameObject* viewport = card->FindChild("Viewport")) RectTransform::Require(*viewport).SetOffsetMin({12, 72});
  Engine::UI::Button& button = MapOrPlainButton(pinned, std::move(id), title, std::move(action), true);
  UiBuilder::Stretch(*button.GetRectTransform(), 0);
  SetBackground(button, CardFooterColour);
  if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetFontSize(16);
  return &button;
}

void SheetWidgets::ClearCardFooter() const {
  GameObject* card = FrontierCard();
  if (!card) return;
  // Matches are collected before any is removed, because taking children away during the walk
  // could shift the indices and skip one.
  std::vector<GameObject*> pinned;
  for (size_t i = 0; i < card->ChildCount(); ++i)
    if (GameObject* child = card->Child(i); child && child->Name() == "PinnedActions") pinned.push_back(child);
  for (GameObject* child : pinned) {
    // Switched off first, so the old footer is out of sight even if the object outlasts this call.
    child->SetActive(false);
    Engine::Object::Destroy(child);
  }
  // Gives the viewport back the room that CardFooter took, from 72 down to 10. This runs even when
  // no footer was found, and CardFooter relies on the order: it clears first and raises the
  // viewport after.
  if (GameObject* viewport = card->FindChild("Viewport")) RectTransform::Require(*viewport).SetOffsetMin({12, 10});
}

// The text is dropped silently when the current window has no help component.
void SheetWidgets::Help(const std::string& text) const {
  if (QuarnWindowHelp* help = WindowHelp()) help->Add(text);
}

void SheetWidgets::HeaderInfo(std::function<void()> details) const {
  // Looks at the open sheet alone, also while the frontier is full screen, where Help would go to
  // the card.
  GameObject* sheet = context.Sheets().Modal();
  if (auto* help = sheet ? sheet->GetComponent<QuarnWindowHelp>() : nullptr) help->SetDetails(std::move(details));
}

void SheetWidgets::Empty(const std::string& tr, const std::string& en, const std::string& messageTr,
                         const std::string& messageEn) const {
  // The sheet has to open first, since the paragraph goes into the content of whichever sheet is
  // open then.
  context.Sheets().OpenSheet(context.L(tr, en));
  Paragraph(context.L(messageTr, messageEn));
}

void SheetWidgets::Frame(RectTransform& parent) { LumoraSkin::Frame(parent); }

// Builds a card with a heading, an optional cost row, a reason line, the button and a duration
// line. Reason and duration start empty and are handed back for the caller to fill. After changing
// the reason the caller must run Refresh, or DockState, which does so, because the card's height
// is set by hand and does not follow the text.
ActionDock SheetWidgets::CreateActionDock(std::string id, const std::string& heading, const std::string& title,
                                          std::function<void()> action,
                                          const std::optional<std::vector<Core::ResourceAmount>>& costList, bool funded,
                                          RectTransform* parent) const {
  // Returned as it is when there is no sheet; DockState accepts such a dock, as it checks each
  // member before use.
  ActionDock dock;
  RectTransform* holder = SheetOr(parent, "CreateActionDock");
  if (!holder) return dock;
  Engine::UI::Image& card = CostWidgets::ResourceCard("ActionDock:" + id, *holder, 190);
  RectTransform& rect = *card.GetRectTransform();
  UiBuilder::VerticalGroup(card.GetGameObject(), 4, {8, 8, 8, 6});

  Engine::UI::Text& headingText = HudWidgets::Label(rect, "ActionHeading", heading, 11, ColonyHudTables::Cyan);
  headingText.SetAlignment(TextAnchor::MiddleLeft);
  UiBuilder::FixedHeight(headingText.GetGameObject(), 20);
  // BuildCostRow gets this list as a plain pointer, while Refresh below shares its ownership, so
  // the list lives as long as the closure that runs its updates.
  auto updates = std::make_shared<CostWidgets::RefreshList>();
  const std::vector<Core::ResourceAmount> none;
  const bool costRow = costs.BuildCostRow(rect, costList ? *costList : none, funded, updates.get()) != nullptr;
  Engine::UI::Text& reason = HudWidgets::Label(rect, "ActionReason", "", 11, ColonyHudTables::Muted);
  reason.SetAlignment(TextAnchor::MiddleCenter);
  Engine::UI::Button& button = widgets.MakeButton(rect, std::move(id), title, std::move(action));
  UiBuilder::FixedHeight(button.GetGameObject(), 50);
  if (Engine::UI::Text* caption = CaptionOf(button)) caption->SetFontSize(18);
  Engine::UI::Text& duration = HudWidgets::Label(rect, "BuildingDuration", "", 11, ColonyHudTables::Muted);
  duration.SetAlignment(TextAnchor::MiddleCenter);
  UiBuilder::FixedHeight(duration.GetGameObject(), 19);

  // Counted only when the row was built: costs without a valid entry show none and leave no gap.
  const float costHeight = costRow ? 84 : 0;
  dock.Button = &button;
  dock.Reason = &reason;
  dock.Duration = &duration;
  // The reason's height is measured again only when its text or width changed: a refresh four
  // times a second would otherwise lay out the same line each time.
  struct Measured {
    std::string text;
    // No real width equals -1, so the first refresh always measures. The text could not force
    // that, since it is empty both here and in the new reason line.
    float width = -1;
    float height = 0;
  };
  // The closure may be called after the sheet has closed, so it holds handles and returns once the
  // card or the reason is gone. It refers to nothing in the dock itself, which can therefore be
  // copied or moved; copies share the list and the measurement.
  dock.Refresh = [updates, costHeight, cardHandle = Engine::Handle<Engine::UI::Image>(&card),
                  reasonHandle = Engine::Handle<Engine::UI::Text>(&reason), measured = std::make_shared<Measured>()] {
    for (const std::function<void()>& update : *updates) update();
    Engine::UI::Image* live = cardHandle.Get();
    Engine::UI::Text* reasonText = reasonHandle.Get();
    if (!live || !reasonText) return;
    const float width = reasonText->GetRectTransform()->Rect().width;
    if (reasonText->GetText() != measured->text || width != measured->width) {
      measured->text = reasonText->GetText();
      measured->width = width;
      measured->height = Engine::UI::LayoutUtility::GetPreferredHeight(*reasonText->GetRectTransform());
    }
    const float reasonHeight = std::max(16.0f, measured->height);
    // With a one-line reason of 16 and a cost row this is 16 + (14 + 84 + 20) + 50 + 19 + 16 =
    // 219. The 14 is the group's upper and lower padding, 20 the heading, 50 the button, 19 the
    // duration and the last 16 the gaps of 4 between the five parts. Without a cost row the 84
    // drops out, which leaves 135.
    const float height = reasonHeight + (14 + costHeight + 20) + 50 + 19 + 16;
    auto* element = live->GetGameObject().GetComponent<Engine::UI::LayoutElement>();
    element->SetPreferredHeight(height);
    // The minimum is raised along with the preferred height, so a tight layout does not squeeze
    // the dock below its content.
    element->SetMinHeight(height);
  };
  // The reason line's height is only known once the dock has a width.
  Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*holder);
  dock.Refresh();
  return dock;
}

// Being unavailable outranks being busy: a dock that is both gets the unavailable background. Busy
// changes only the colour, so a busy but available button still takes taps. Set the reason's text
// before calling this, because the closing Refresh measures the text it finds.
void SheetWidgets::DockState(ActionDock& dock, bool available, bool busy) {
  if (dock.Button) {
    dock.Button->SetInteractable(available);
    SetBackground(*dock.Button, !available ? DockUnavailable : busy ? DockBusy : DockAvailable);
  }
  if (dock.Reason) dock.Reason->SetColor(available ? ColonyHudTables::Muted : ColonyHudTables::ResourceWarning);
  if (dock.Refresh) dock.Refresh();
}

}  // namespace QuarnHalvane::UI
