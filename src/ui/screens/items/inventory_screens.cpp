/*
 * Draws the inventory sheet and the item sheets for Flux tubes and skill books, and spends Flux
 * tubes. The constructor publishes the openers as hooks, through which other screens reach them.
 * OpenInventory draws the whole sheet from member state: the tab, the speed-up filter and the
 * selected card. A click on a tab, filter or selectable card changes that state and calls
 * OpenInventory again instead of editing widgets in place. While cards are drawn, Card notes the
 * row of the selected one, and the selection panel is then inserted beneath it.
 */
#include "ui/screens/items/inventory_screens.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#include "arena/arena_reward_receiver.h"
#include "arena/arena_session.h"
#include "captains/captain_skill_books.h"
#include "committee/committee_items.h"
#include "core/save/arena_connection.h"
#include "core/save/arena_remote_view.h"
#include "core/save/arena_reward_save.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/quest_progress_save.h"
#include "economy/items/resource_pack_opening.h"
#include "economy/items/speedup_inventory.h"
#include "economy/wallet/flux_service.h"
#include "engine/core/game_object.h"
#include "engine/crypto/guid.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "quests/quest_runtime.h"
#include "quests/quest_service.h"
#include "server/arena_remote_client.h"
#include "session/game_session.h"
#include "ui/hud/chrome/command_chrome.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/item_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_edit_gates.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/screen_identity.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/roads/colony_action_road.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/item_detail_widgets.h"
#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/kit/collection_presentation_174.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

namespace {

using Economy::SpeedupKind;
using Engine::GameObject;
using Engine::UI::RectTransform;

constexpr HudFeatureRow FeatureRows[] = {
    {"InventoryScreens",
     [](ColonyHud& hud) -> std::unique_ptr<HudFeature> { return std::make_unique<InventoryScreens>(hud); }},
};

// The order here is the order of the sections on the sheet; a kind missing from this list gets no
// section of its own.
constexpr SpeedupKind Kinds[] = {SpeedupKind::General, SpeedupKind::Construction, SpeedupKind::Research,
                                 SpeedupKind::Production, SpeedupKind::Repair};
constexpr Engine::Color SelectionColour{0.13f, 0.25f, 0.34f, 1};
// Also the width InventorySelectionClose takes off the panel's heading, so the title ends before
// the button begins.
constexpr float CloseSide = 44;
// A square 2 in from the panel's top-right corner.
constexpr UiPlacement CloseSquare = UiPlacement::Box({1, 1}, {-2 - CloseSide, -2 - CloseSide}, {CloseSide, CloseSide});

// The name becomes part of object names such as "QuestSpeedup:Construction:60". A kind without a
// name falls back to "General".
std::string KindName(SpeedupKind kind) { return std::string(Economy::SpeedupKindName(kind).value_or("General")); }

std::string Grouped(int64_t value) { return Engine::FormatNumber(value, "N0"); }

// Reads Captains.Hall.<key>. A missing level, a value that is not a number and a number that does
// not convert to int64 give 0, so callers need no error path.
int64_t WholeAt(const Engine::Json::Value& root, const char* key) {
  const Engine::Json::Value* captains = root.Find("Captains");
  const Engine::Json::Value* hall = captains ? captains->Find("Hall") : nullptr;
  const Engine::Json::Value* value = hall ? hall->Find(key) : nullptr;
  if (!value || !value->IsNumber()) return 0;
  return value->TryGetInt64().value_or(0);
}

// Gives the object a share of the row's spare width and sets its minimum to zero, so a long
// caption cannot claim more than its neighbours through a minimum. An existing LayoutElement is
// reused, which keeps one set of layout values on the object.
void FlexibleWidth(GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
}

}  // namespace

std::span<const HudFeatureRow> InventoryScreens::Rows() { return FeatureRows; }

// The hooks capture this, so they hold only while this object lives; a hook added here needs a
// matching reset in the destructor. The references taken from hud also require it to outlive this
// object.
InventoryScreens::InventoryScreens(ColonyHud& hud)
    : hud(hud),
      context(hud.Context()),
      widgets(hud.Widgets()),
      sheet(hud.Sheet()),
      inventory(hud.Context(), hud.Widgets()) {
  context.HooksOf<MenuHooks>().OpenInventory = [this] { OpenInventory(); };
  ItemHooks& items = context.HooksOf<ItemHooks>();
  items.OpenInventoryHome = [this] { OpenInventoryHome(); };
  items.OpenRewardSpeedups = [this] { OpenRewardSpeedups(); };
  items.OpenArenaRewardTube = [this] { OpenArenaRewardTube(); };
  items.OpenFluxItem = [this](bool arena) { OpenFluxItem(arena); };
  items.OpenBookItem = [this](const std::string& item, int64_t count) { OpenBookItem(item, count); };
}

InventoryScreens::~InventoryScreens() {
  context.HooksOf<MenuHooks>().OpenInventory = nullptr;
  ItemHooks& items = context.HooksOf<ItemHooks>();
  items.OpenInventoryHome = nullptr;
  items.OpenRewardSpeedups = nullptr;
  items.OpenArenaRewardTube = nullptr;
  items.OpenFluxItem = nullptr;
  items.OpenBookItem = nullptr;
}

// Keeps the tab and selection of the last visit, unlike OpenRewardSpeedups, which sets its own.
void InventoryScreens::OpenInventoryHome() { OpenInventory(); }

// Clears the selection because its card may belong to another tab. The speed-up type filter stays
// as the player last set it.
void InventoryScreens::OpenRewardSpeedups() {
  inventoryTab = "speedups";
  inventorySelection = nullptr;
  inventorySelectedId.clear();
  OpenInventory();
}

// The four listed books have a full and a short name in both languages: "BlueCaptainSkillBook"
// with compact and english set gives "Blue book". Another id falls through to the name from
// CaptainSkillBooks, where compact and english play no part.
std::string InventoryScreens::InventoryBookName208(const std::string& id, bool compact, bool english) {
  struct Book {
    const char* id;
    const char* fullEn;
    const char* fullTr;
    const char* shortEn;
    const char* shortTr;
  };
  static constexpr Book Books[] = {
      {"BlueCaptainSkillBook", "Blue Skill Book", "Mavi Beceri Kitabı", "Blue book", "Mavi kitap"},
      {"PurpleCaptainPassiveSkillBook", "Purple Skill Book", "Mor Beceri Kitabı", "Purple book", "Mor kitap"},
      {"LegendaryCaptainSkillBook", "Gold Skill Book", "Altın Beceri Kitabı", "Gold book", "Altın kitap"},
      {"CelestialCaptainSkillBook", "Crimson Skill Book", "Kızıl Beceri Kitabı", "Crimson book", "Kızıl kitap"},
  };
  for (const Book& book : Books)
    if (id == book.id) return compact ? (english ? book.shortEn : book.shortTr) : (english ? book.fullEn : book.fullTr);
  return Captains::CaptainSkillBooks::Name(id);
}

// Returns the platinum count first and the diamond count second. An empty or unparsable document
// counts as no keys.
std::pair<int64_t, int64_t> InventoryScreens::WorldHallKeys(std::string_view worldJson) {
  if (worldJson.empty()) return {0, 0};
  const Engine::Json::ParseResult parsed = Engine::Json::Parse(worldJson);
  if (!parsed.ok) return {0, 0};
  return {WholeAt(parsed.Value, "PlatinumKeys"), WholeAt(parsed.Value, "DiamondKeys")};
}

// Adds to an existing entry or appends a new one, so an id passed through here does not get a
// second entry. Amounts below 1 are ignored and create no entry.
void InventoryScreens::AddItem(KeyItems& items, const std::string& id, int64_t amount) {
  if (amount < 1) return;
  auto found = std::find_if(items.begin(), items.end(), [&id](const auto& entry) { return entry.first == id; });
  if (found == items.end()) {
    items.emplace_back(id, amount);
    return;
  }
  // A negative stored count is treated as zero: holding -2 and adding 3 gives 3, not 1.
  const int64_t held = std::max<int64_t>(0, found->second);
  // The room left is found by subtraction, because held + amount could itself overflow. A sum past
  // the int64 limit stays at the limit.
  found->second =
      held > std::numeric_limits<int64_t>::max() - amount ? std::numeric_limits<int64_t>::max() : held + amount;
}

// Takes items and hall keys from one source: the remote view when there is one, otherwise the
// local session. The two are not added together. Entries copied from the source may have a count
// of zero or less, so the caller filters them.
InventoryScreens::KeyItems InventoryScreens::InventoryKeyItems208() {
  KeyItems items;
  const Session::GameSession* session = context.Session();
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Server::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  std::pair<int64_t, int64_t> keys{0, 0};
  if (view) {
    if (view->Items)
      for (const auto& [id, count] : *view->Items) items.emplace_back(id, count);
    // Both sides of the choice below are existing strings, so world refers to the large document
    // without copying it. empty is a named local so that the reference stays valid.
    const std::string empty;
    const std::string& world = view->WorldJson ? *view->WorldJson : empty;
    // The document is large: its two counts are read once for each view the client accepts.
    if (!hallKeys.valid || hallKeys.view != view || hallKeys.revision != view->WorldRevision ||
        hallKeys.length != world.size() || hallKeys.hash != view->WorldHash) {
      // The pointer alone does not identify a view, since new contents can sit at the same
      // address; a change in revision, length or hash also causes a new read. A result of zero
      // keys is kept like any other.
      hallKeys = {view, view->WorldRevision, world.size(), view->WorldHash, WorldHallKeys(world), true};
    }
    keys = hallKeys.keys;
  } else if (session) {
    if (Arena::ArenaSession* arena = session->Arena())
      for (const auto& [id, count] : arena->Rewards().Capture().Items) items.emplace_back(id, count);
    if (const Core::CaptainRosterSaveData* roster = session->Captains())
      keys = {roster->Hall.PlatinumKeys, roster->Hall.DiamondKeys};
  }
  // Runs after the items are collected so that keys already among them are merged: 2 in the items
  // and 3 in the hall become one entry of 5 rather than two cards.
  AddItem(items, PlatinumKey, keys.first);
  AddItem(items, DiamondKey, keys.second);
  return items;
}

// The frame comes first because the scope and content used below belong to the sheet it opens. The
// cards must come before the selection panel, which needs the row that Card records.
void InventoryScreens::OpenInventory() {
  inventory.InventoryFrame(context.L("Envanter", "Inventory"), {});
  SheetScope* scope = context.Sheets().Scope();
  if (!scope || !context.Sheets().Content()) return;
  DrawTabs(*scope);
  if (inventoryTab == "speedups") DrawInventorySpeedupFilters208(*scope);
  // These handles point into the previous drawing. Cleared here, they are set again only if the
  // selected card is drawn this time, which is how DrawInventorySelection174 learns that the card
  // is gone.
  inventorySelectedRow = {};
  selectionPanel = {};
  // The type filter applies on the speed-ups tab alone. On "all" an empty filter is passed, so a
  // type chosen earlier does not hide cards there.
  if (inventoryTab == "all" || inventoryTab == "speedups")
    DrawSpeedupCards(inventoryTab == "speedups" ? inventorySpeedupKind208 : std::nullopt);
  if (inventoryTab == "all" || inventoryTab == "resources") DrawResourceInventory();
  if (inventoryTab == "all" || inventoryTab == "other") DrawOtherInventory();
  DrawInventorySelection174();
  DrawFooter(*scope);
}

// The bar is a child of the sheet's panel, not of the scrolling content, so it stays in place
// while the rows move.
void InventoryScreens::DrawTabs(SheetScope& scope) {
  GameObject* modal = scope.Sheet();
  if (!modal) return;
  RectTransform& panel = RectTransform::Require(*modal);
  RectTransform& bar = UiBuilder::Create("InventoryTabs", panel);
  // Taking the viewport's index pushes the viewport one place down. With a title at 0 and the
  // viewport at 1, the tabs move to 1 and the viewport to 2. The filters, drawn next, do the same
  // and so land between tabs and viewport.
  if (GameObject* viewport = modal->FindChild("Viewport"))
    bar.GetGameObject().SetSiblingIndex(viewport->SiblingIndex());
  UiBuilder::FixedHeight(bar.GetGameObject(), 44);
  UiBuilder::HorizontalGroup(bar.GetGameObject(), 3, {});
  const std::pair<const char*, std::string> tabs[] = {
      {"all", context.L("Tümü", "All")},
      {"resources", context.L("Kaynak", "Resources")},
      {"speedups", context.L("Hızlandırma", "Speedups")},
      {"other", context.L("Diğer", "Other")},
  };
  for (const auto& [key, label] : tabs) {
    Engine::UI::Button& tab =
        CollectionPresentation174::Tab(bar, std::string("InventoryTab:") + key, label, inventoryTab == key,
                                       scope.Guard([this, key = std::string(key)] {
                                         // key is the lambda's own string, not the loop variable.
                                         // The selection is dropped before the redraw because its
                                         // card may not exist on the new tab.
                                         inventoryTab = key;
                                         inventorySelection = nullptr;
                                         inventorySelectedId.clear();
                                         OpenInventory();
                                       }),
                                       false);
    FlexibleWidth(tab.GetGameObject());
    // "Hızlandırma" is wider than a quarter of the phone at the tab's size: two points less keeps
    // every caption on one line.
    if (Engine::UI::Text* caption = CaptionOf(tab)) caption->SetFontSize(caption->FontSize() - 2);
  }
}

// Two rows of three buttons, where an empty optional stands for every kind. Must be called after
// DrawTabs to end up beneath the tabs.
void InventoryScreens::DrawInventorySpeedupFilters208(SheetScope& scope) {
  GameObject* modal = scope.Sheet();
  if (!modal) return;
  RectTransform& panel = RectTransform::Require(*modal);
  RectTransform& block = UiBuilder::Create("InventorySpeedupFilters", panel);
  if (GameObject* viewport = modal->FindChild("Viewport"))
    block.GetGameObject().SetSiblingIndex(viewport->SiblingIndex());
  // Two rows of 44 and the gap of 2 between them make 90; another row needs a larger height here.
  UiBuilder::FixedHeight(block.GetGameObject(), 90);
  UiBuilder::VerticalGroup(block.GetGameObject(), 2, {});
  const std::optional<SpeedupKind> filters[] = {
      std::nullopt,          SpeedupKind::General,    SpeedupKind::Construction,
      SpeedupKind::Research, SpeedupKind::Production, SpeedupKind::Repair};
  RectTransform* row = nullptr;
  // A new row starts at 0 and at 3, which gives the names "InventoryTypeRow:0" and
  // "InventoryTypeRow:3". The limit of 6 must match the length of filters.
  for (int i = 0; i < 6; ++i) {
    if (i % 3 == 0) {
      row = &UiBuilder::Create("InventoryTypeRow:" + std::to_string(i), block);
      UiBuilder::FixedHeight(row->GetGameObject(), 44);
      UiBuilder::HorizontalGroup(row->GetGameObject(), 3, {});
    }
    const std::optional<SpeedupKind> filter = filters[i];
    const std::string id = "InventoryType:" + (filter ? KindName(*filter) : std::string("all"));
    const std::string label =
        filter ? std::string(ColonyHudTables::SpeedupTitle(*filter, context.English())) : context.L("Tümü", "All");
    // Two empty optionals compare equal, so the "all" button is the highlighted one when no type
    // is set.
    Engine::UI::Button& button =
        CollectionPresentation174::Tab(*row, id, label, inventorySpeedupKind208 == filter, scope.Guard([this, filter] {
          inventorySpeedupKind208 = filter;
          inventorySelection = nullptr;
          inventorySelectedId.clear();
          OpenInventory();
        }),
                                       false);
    FlexibleWidth(button.GetGameObject());
  }
}

// Wraps a drawer of panel content into a click action. The click only stores the drawer and
// redraws; DrawInventorySelection174 runs it once the cards are in place. Empty content gives an
// empty action, which Card takes as the sign to disable the card.
std::function<void()> InventoryScreens::Selecting(std::function<void()> content) {
  if (!content) return {};
  return [this, content = std::move(content)] {
    inventorySelection = content;
    OpenInventory();
  };
}

// Draws one card and, if it is the selected one, records its row and colours it. An empty select
// leaves the card visible but not interactable, so the player still sees the count.
void InventoryScreens::Card(RectTransform& row, int column, const std::string& id, const std::string& iconId,
                            const std::string& fallback, const std::string& title, const std::string& count,
                            std::function<void()> select) {
  // The title is compared as well because some ids are mere positions. If the first pack group
  // runs out, "InventoryPack:0" names the next group, and a differing title keeps the panel from
  // opening under it.
  const bool selected = inventorySelection && id == inventorySelectedId && title == inventorySelectedTitle;
  if (selected) inventorySelectedRow = Engine::Handle<RectTransform>(&row);
  const bool live = static_cast<bool>(select);
  Engine::UI::Button* card =
      inventory.InventoryCard(row, column, id, iconId, fallback, title, count, [this, id, title, select] {
        // The id and title must be set before select runs, because a selecting action redraws at
        // once and the new cards are compared with these values.
        inventorySelectedId = id;
        inventorySelectedTitle = title;
        if (select) select();
      });
  if (!card) return;
  if (!live) card->SetInteractable(false);
  if (selected)
    if (auto* face = card->GetGameObject().GetComponent<Engine::UI::Image>()) {
      // Speed-ups turn gold and the standard crate cyan; other icons get violet, including a pack
      // whose crate has a different icon key.
      const Engine::Color accent = iconId == "Speedup"         ? ColonyHudTables::Gold
                                   : iconId == "ResourceCrate" ? ColonyHudTables::Cyan
                                                               : Engine::Color{0.7f, 0.58f, 0.92f, 1};
      CollectionPresentation174::Surface(*face, accent, true);
    }
}

// Draws a section for each kind that has durations, with one card per duration. drawn counts the
// cards across kinds and from the shared hook, and decides at the end whether the placeholder is
// needed.
void InventoryScreens::DrawSpeedupCards(std::optional<SpeedupKind> filter) {
  Session::GameSession* session = context.Session();
  if (!session) return;
  sheet.Section(nullptr, context.L("Hızlandırmalar", "Speedups"));
  const ItemHooks& hooks = context.HooksOf<ItemHooks>();
  int drawn = 0;
  for (SpeedupKind kind : Kinds) {
    if (filter && *filter != kind) continue;
    const std::vector<int32_t> minutes = Economy::SpeedupInventory::Durations(session->Speedups(), kind);
    if (minutes.empty()) continue;
    sheet.Section(nullptr, std::string(ColonyHudTables::SpeedupTitle(kind, context.English())));
    RectTransform* row = nullptr;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
      // The column restarts with each kind, so a kind begins on a fresh row. The row's name uses
      // drawn, which runs on across kinds, so two kinds do not both produce "SpeedupRow:0".
      if (i % InventoryWidgets::Columns == 0) row = inventory.InventoryRow("SpeedupRow:" + std::to_string(drawn));
      if (!row) return;
      const int32_t value = minutes[i];
      const int64_t count = Economy::SpeedupInventory::Count(session->Speedups(), kind, value);
      std::function<void()> content;
      // Without the hook content stays empty and the card is disabled. The lambda reads the hook
      // again when the panel is drawn, so it uses the one installed at that moment.
      if (hooks.DrawSpeedupSelection)
        content = [this, kind, value] {
          context.Call("DrawSpeedupSelection", context.HooksOf<ItemHooks>().DrawSpeedupSelection, kind, value);
        };
      // For 60 minutes of Construction the id is "QuestSpeedup:Construction:60" and the English
      // title "60 min". The count goes through Grouped, so large numbers get separators.
      Card(*row, static_cast<int>(i % InventoryWidgets::Columns),
           "QuestSpeedup:" + KindName(kind) + ":" + std::to_string(value), "Speedup", "»",
           std::to_string(value) + context.L(" dk", " min"), Grouped(count), Selecting(std::move(content)));
      ++drawn;
    }
  }
  // The last view's cards stay after sign-out, but only while the view is this player's: a view
  // left by another account draws nothing.
  const Server::ArenaRemoteClient* remote = context.Remote();
  const Core::ArenaRemoteView* view = remote ? remote->View() : nullptr;
  // Both ids must be known before they are compared: a view without a player id, or a connection
  // with an empty one, does not count as a match.
  const bool ownView = view && view->PlayerId && !remote->Connection().PlayerId.empty() &&
                       *view->PlayerId == remote->Connection().PlayerId;
  // The hook returns how many cards it drew, which keeps the empty placeholder away when the
  // shared cards are the only ones.
  if (remote && !remote->Configured() && ownView && hooks.DrawSharedSpeedupCards)
    drawn += context.Call("DrawSharedSpeedupCards", hooks.DrawSharedSpeedupCards, filter, std::string(),
                          std::function<void()>([this] { OpenInventory(); }));
  if (drawn == 0)
    sheet.HeroCard("EmptySpeedups", context.L("Hızlandırmalar", "Speedups"),
                   context.L("Kazandığın hızlandırmalar burada birikir.", "Earned speedups appear here."),
                   Engine::NoTexture, "↑", 98);
}

// Draws store packs, the button to event packs and the quest packs, the first two through hooks.
// Quest packs with the same group key share a card.
void InventoryScreens::DrawResourceInventory() {
  Session::GameSession* session = context.Session();
  if (!session) return;
  sheet.Section(nullptr, context.L("Kaynak paketleri", "Resource packs"));
  const ItemHooks& hooks = context.HooksOf<ItemHooks>();
  // A missing hook counts as zero packs. The number matters only for the notice below, which is
  // left out when the store has drawn something.
  const int storePacks = hooks.DrawStorePacks ? context.Call("DrawStorePacks", hooks.DrawStorePacks) : 0;
  if (hooks.HasEventPacks && context.Call("HasEventPacks", hooks.HasEventPacks))
    sheet.ActionButton("CommitteePacks", context.L("Etkinlik tedarik paketleri", "Event supply packs"), [this] {
      context.Call("DrawEventPacks", context.HooksOf<ItemHooks>().DrawEventPacks,
                   std::function<void()>([this] { OpenInventory(); }));
    });
  struct Group {
    std::string key;
    // Points into the journal's own packs, so a Group is usable only during this drawing, while
    // the journal stays unchanged.
    const Core::QuestResourcePack* first = nullptr;
    int64_t count = 0;
  };
  std::vector<Group> groups;
  if (const Quests::QuestService* quests = session->Quests())
    for (const auto& [id, pack] : quests->Journal().Packs) {
      const std::string key = Economy::ResourcePackOpening::QuestGroupKey(pack);
      // A linear search in a vector keeps groups in the order in which their first pack appears.
      // Two packs with equal keys give one group with count 2.
      auto found = std::find_if(groups.begin(), groups.end(), [&key](const Group& g) { return g.key == key; });
      if (found == groups.end())
        groups.push_back({key, &pack, 1});
      else
        ++found->count;
    }
  if (groups.empty()) {
    if (storePacks <= 0)
      sheet.Notice(context.L("Kaynak paketlerin burada görünecek.", "Your resource packs will appear here."));
    return;
  }
  RectTransform* row = nullptr;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i % InventoryWidgets::Columns == 0) row = inventory.InventoryRow("PackRow:" + std::to_string(i));
    if (!row) return;
    const Core::QuestResourcePack& pack = *groups[i].first;
    const bool metal = pack.Metal > 0;
    const bool ionex = pack.Ionex > 0;
    // Amounts of both kinds are joined with a slash, a single kind stands alone, and a pack with
    // neither has an empty title.
    std::string title = metal && ionex ? UiFormat::Amount(static_cast<double>(pack.Metal)) + " / " +
                                             UiFormat::Amount(static_cast<double>(pack.Ionex))
                        : metal ? UiFormat::Amount(static_cast<double>(pack.Metal))
                        : ionex ? UiFormat::Amount(static_cast<double>(pack.Ionex))
                                : std::string();
    std::function<void()> content;
    // The amounts and the key are captured by value because the panel is drawn in a later pass,
    // when the pack itself may have left the journal.
    if (hooks.DrawQuestPackSelection)
      content = [this, metal = pack.Metal, ionex = pack.Ionex, key = groups[i].key] {
        context.Call("DrawQuestPackSelection", context.HooksOf<ItemHooks>().DrawQuestPackSelection, metal, ionex, key);
      };
    // The id is the group's position, not a lasting identity, which is why Card also checks the
    // title. The crate's own icon is used when it has one.
    Card(*row, static_cast<int>(i % InventoryWidgets::Columns), "InventoryPack:" + std::to_string(i),
         pack.Crate && !pack.Crate->IconKey.empty() ? pack.Crate->IconKey : std::string("ResourceCrate"),
         metal ? "Metal" : "Ionex", title, std::to_string(groups[i].count), Selecting(std::move(content)));
  }
}

// Draws the coupon button, skill books, quest Flux tubes and reward items in that order. Their
// cards open a sheet or another screen instead of the selection panel, so the actions are passed
// to Card without Selecting.
void InventoryScreens::DrawOtherInventory() {
  Session::GameSession* session = context.Session();
  if (!session) return;
  sheet.Section(nullptr, context.L("Diğer eşyalar", "Other items"));
  const ItemHooks& hooks = context.HooksOf<ItemHooks>();
  if (Engine::UI::Button* cosmetics =
          sheet.ActionButton("InventoryCosmetics", context.L("Görünüm kuponlarım", "Cosmetic coupons"),
                             [this] { context.Call("OpenMiniShop", context.HooksOf<ItemHooks>().OpenMiniShop, true); }))
    if (!hooks.OpenMiniShop) cosmetics->SetInteractable(false);

  // Counts drawn cards rather than roster entries. Column and row are derived from it, so a book
  // with a count of zero leaves no gap.
  int books = 0;
  if (const Core::CaptainRosterSaveData* roster = session->Captains()) {
    RectTransform* row = nullptr;
    for (const auto& [id, count] : roster->SkillBooks) {
      if (count <= 0) continue;
      if (books % InventoryWidgets::Columns == 0) row = inventory.InventoryRow("BookRow:" + std::to_string(books));
      if (!row) return;
      std::function<void()> open;
      if (hooks.OpenBookItem)
        open = [this, id, count] {
          context.Call("OpenBookItem", context.HooksOf<ItemHooks>().OpenBookItem, id, count);
        };
      // The card uses the short name; OpenBookItem shows the full one. The count captured above is
      // the one passed on to that sheet.
      Card(*row, books % InventoryWidgets::Columns, "BookInventory:" + id, "Book", "book",
           InventoryBookName208(id, true, context.English()), Grouped(count), std::move(open));
      ++books;
    }
  }

  // Tubes in the quest journal and tubes among the reward items are separate stocks. This card
  // opens the Flux sheet with false, the one in the loop below with true, and the flag decides
  // which stock is spent.
  int32_t tubes = 0;
  if (const Quests::QuestService* quests = session->Quests()) tubes = quests->Journal().FluxTubes;
  if (tubes > 0)
    if (RectTransform* row = inventory.InventoryRow("FluxRow")) {
      std::function<void()> open;
      if (hooks.OpenFluxItem)
        open = [this] { context.Call("OpenFluxItem", context.HooksOf<ItemHooks>().OpenFluxItem, false); };
      Card(*row, 0, "QuestFlux", "Flux", "+", "10 Flux", std::to_string(tubes), std::move(open));
    }

  int keyCards = 0;
  RectTransform* row = nullptr;
  for (const auto& [id, count] : InventoryKeyItems208()) {
    if (count < 1) continue;
    std::optional<std::string> kind;
    int32_t minutes = 0;
    // Ids that CommitteeItems recognises as speed-ups get no card in this section. kind and
    // minutes are there because the call fills them in; their values are not used here.
    if (Committee::CommitteeItems::Speedup(id, kind, minutes)) continue;
    if (keyCards % InventoryWidgets::Columns == 0)
      row = inventory.InventoryRow("RewardRow:" + std::to_string(keyCards));
    if (!row) return;
    std::string icon = "inventory";
    // The raw id is the title unless a branch below replaces it, so an item unknown to this screen
    // is still shown.
    std::string title = id;
    std::function<void()> open;
    const MenuHooks& menu = context.HooksOf<MenuHooks>();
    if (id == PlatinumKey || id == DiamondKey) {
      const bool diamond = id == DiamondKey;
      icon = diamond ? "DiamondChest" : "Chest";
      title = diamond ? context.L("Elmas anahtar", "Diamond key") : context.L("Platin anahtar", "Platinum key");
      if (menu.OpenCaptainHall)
        open = [this] {
          // The second function is the way back, so leaving the hall can return to the inventory.
          context.Sheets().Navigate(context.HooksOf<MenuHooks>().OpenCaptainHall, [this] { OpenInventory(); });
        };
    } else if (id == "CaptainExperiencePaper") {
      icon = "XpBottle";
      title = context.L("1.000 XP", "1,000 XP");
      if (hooks.ShowCaptainXpBottle208)
        open = [this] { context.Call("ShowCaptainXpBottle208", context.HooksOf<ItemHooks>().ShowCaptainXpBottle208); };
    } else if (id == Arena::ArenaRewardReceiver::FluxTube) {
      icon = "Flux";
      title = "10 Flux";
      if (hooks.OpenFluxItem)
        open = [this] { context.Call("OpenFluxItem", context.HooksOf<ItemHooks>().OpenFluxItem, true); };
    } else {
      // The search is case-sensitive and tries "Xp" first, so an id containing both "Xp" and "Vip"
      // gets the captains icon.
      if (id.find("Xp") != std::string::npos)
        icon = "captains";
      else if (id.find("Vip") != std::string::npos)
        icon = "vip";
      if (hooks.OpenArenaItems)
        open = [this] {
          // The inventory closes before the other screen opens. Here the function passed on is
          // empty, while the footer's button hands over one that reopens the inventory.
          context.Sheets().CloseSheet();
          context.Call("OpenArenaItems", context.HooksOf<ItemHooks>().OpenArenaItems, std::function<void()>());
        };
    }
    Card(*row, keyCards % InventoryWidgets::Columns, "ArenaItem:" + id, icon, "+", title, Grouped(count),
         std::move(open));
    ++keyCards;
  }
  // The coupon button is not counted, so the notice can appear beneath it.
  if (keyCards == 0 && tubes <= 0 && books == 0)
    sheet.Notice(context.L("Henüz başka eşyan yok.", "No other items yet."));
}

// Inserts the panel for the selected card among the rows. Must run after the cards, since it
// depends on inventorySelectedRow.
void InventoryScreens::DrawInventorySelection174() {
  if (!inventorySelection) return;
  RectTransform* row = inventorySelectedRow.Get();
  RectTransform* rows = context.Sheets().Content();
  // An empty row handle means the selected card was not drawn this time, for example because its
  // last item was used. The selection is then forgotten, so it does not reappear later.
  if (!row || !rows) {
    inventorySelection = nullptr;
    return;
  }
  Engine::UI::Image& panel = UiBuilder::Panel("InventorySelection", *rows, SelectionColour);
  CollectionPresentation174::Surface(panel, ColonyHudTables::Cyan, true);
  RectTransform& panelRect = *panel.GetRectTransform();
  // The panel is created at the end of the content; this index moves it directly beneath the
  // card's row.
  panel.GetGameObject().SetSiblingIndex(row->GetGameObject().SiblingIndex() + 1);
  UiBuilder::VerticalGroup(panel.GetGameObject(), 7, {12, 12, 10, 10});
  selectionPanel = Engine::Handle<RectTransform>(&panelRect);
  // A local copy keeps the running function alive even if drawing it replaces or clears
  // inventorySelection.
  const std::function<void()> content = inventorySelection;
  // Sheet widgets draw into the current content, so pointing it at the panel places them inside.
  // It must be set back to the rows afterwards, or later drawing would land in the panel.
  context.Sheets().SetContent(&panelRect);
  context.Call("InventorySelection", content);
  context.Sheets().SetContent(rows);
  FocusInventory174();
}

// Adds the close button to the panel being drawn. The content drawer calls it after its heading,
// because the heading is looked up and shortened here. Without an open panel or scope it does
// nothing.
void InventoryScreens::InventorySelectionClose() {
  RectTransform* panel = selectionPanel.Get();
  SheetScope* scope = context.Sheets().Scope();
  if (!panel || !scope) return;
  Engine::UI::Button& close = widgets.MakeButton(*panel, "DeselectItem", "×", scope->Guard([this] {
    inventorySelection = nullptr;
    OpenInventory();
  }));
  auto* element = close.GetGameObject().GetComponent<Engine::UI::LayoutElement>();
  if (!element) element = close.GetGameObject().AddComponent<Engine::UI::LayoutElement>();
  // The panel is a vertical group, which would otherwise stack the button under the content and
  // override the position set by CloseSquare.
  element->SetIgnoreLayout(true);
  RectTransform& rect = RectTransform::Require(close.GetGameObject());
  CloseSquare.ApplyTo(rect);
  SetBackground(close, {0, 0, 0, 0});
  if (Engine::UI::Text* caption = CaptionOf(close)) caption->SetFontSize(24);
  if (GameObject* frame = close.GetGameObject().FindChild("Frame")) frame->SetActive(false);
  if (GameObject* heading = panel->GetGameObject().FindChild("Section"))
    if (GameObject* text = heading->FindChild("Heading")) {
      RectTransform& headingRect = RectTransform::Require(*text);
      // Moves the right edge of the heading 44 inwards and keeps its vertical offset.
      headingRect.SetOffsetMax({-CloseSide, headingRect.OffsetMax().y});
    }
}

// Scrolls the selected card's row to the top of the viewport, or as near as the content allows.
// The work waits a frame, so it holds handles and a ticket instead of raw pointers: the sheet may
// be redrawn or closed meanwhile.
void InventoryScreens::FocusInventory174() {
  Engine::Handle<RectTransform> row = inventorySelectedRow;
  const SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  const SheetTicket ticket = scope->Ticket();
  Engine::Handle<GameObject> sheetObject(scope->Sheet());
  Engine::Handle<RectTransform> rows(scope->Rows());
  // The lambda captures nothing and takes its values as parameters on purpose. Parameters are
  // copied into the coroutine's frame, while captures would live in the temporary lambda, which is
  // gone when the routine resumes.
  context.StartRoutine([](Engine::Handle<RectTransform> row, SheetTicket ticket, Engine::Handle<GameObject> sheetObject,
                          Engine::Handle<RectTransform> rows) -> Engine::Routine {
    co_await Engine::NextFrame();
    RectTransform* target = row.Get();
    if (!target || !ticket.Open()) co_return;
    RectTransform* content = rows.Get();
    GameObject* modal = sheetObject.Get();
    GameObject* viewportObject = modal ? modal->FindChild("Viewport") : nullptr;
    Engine::UI::ScrollRect* scroll = viewportObject ? viewportObject->GetComponent<Engine::UI::ScrollRect>() : nullptr;
    if (!content || !scroll) co_return;
    // The row and content sizes read below must include the newly inserted panel.
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    const RectTransform* viewport = scroll->Viewport();
    // The distance the content can scroll. At zero or less everything fits, and returning here
    // also avoids dividing by zero.
    const float range = content->Rect().height - (viewport ? viewport->Rect().height : 0);
    if (range <= 0) co_return;
    const float top = content->Rect().YMax() - target->RectInParent().YMax();
    const float offset = top / range;
    // Position 1 is the top and 0 the bottom. With content 1000 high, a viewport of 400 and a row
    // 300 down, the range is 600, the offset 0.5 and the position 0.5. A row 900 down gives 1.5,
    // which is capped and lands at the bottom.
    scroll->SetVerticalNormalizedPosition(offset < 0 ? 1 : 1 - std::min(offset, 1.0f));
  }(row, ticket, sheetObject, rows));
}

// The footer hangs on the panel, outside the scrolling rows. It is drawn last so that it follows
// the viewport among the panel's children.
void InventoryScreens::DrawFooter(SheetScope& scope) {
  GameObject* modal = scope.Sheet();
  if (!modal) return;
  RectTransform& panel = RectTransform::Require(*modal);
  Engine::UI::Image& footer = UiBuilder::Panel("InventoryFooter", panel, ColonyHudTables::Raised);
  UiBuilder::FixedHeight(footer.GetGameObject(), 48);
  const ItemHooks& hooks = context.HooksOf<ItemHooks>();
  Engine::UI::Button& items =
      widgets.MakeButton(*footer.GetRectTransform(), "ItemActions",
                         context.L("Özel eşyalar ve donanım", "Special items & equipment"), scope.Guard([this] {
                           // The sheet is closed first, then the item screen opens with a function
                           // that brings the inventory back.
                           context.Sheets().CloseSheet();
                           context.Call("OpenArenaItems", context.HooksOf<ItemHooks>().OpenArenaItems,
                                        std::function<void()>([this] { OpenInventory(); }));
                         }));
  UiBuilder::Stretch(RectTransform::Require(items.GetGameObject()), 7);
  if (!hooks.OpenArenaItems) items.SetInteractable(false);
}

// Counts tubes in the stock named by arena: the quest journal for false, reward items for true.
// For rewards an existing remote view decides alone, so a view without tubes gives 0 even if the
// local session holds some. Negative counts are returned as 0.
int64_t InventoryScreens::FluxTubesHeld(bool arena) const {
  const Session::GameSession* session = context.Session();
  if (!session) return 0;
  if (!arena) {
    const Quests::QuestService* quests = session->Quests();
    return quests ? std::max<int64_t>(0, quests->Journal().FluxTubes) : 0;
  }
  const Server::ArenaRemoteClient* remote = context.Remote();
  if (const Core::ArenaRemoteView* view = remote ? remote->View() : nullptr) {
    const int64_t* held = view->Items ? view->Items->Find(Arena::ArenaRewardReceiver::FluxTube) : nullptr;
    return held ? std::max<int64_t>(0, *held) : 0;
  }
  const Arena::ArenaSession* arenaSession = session->Arena();
  return arenaSession ? std::max<int64_t>(0, arenaSession->Rewards().Count(Arena::ArenaRewardReceiver::FluxTube)) : 0;
}

// Shows one stock's tubes with the button that spends one. The details change while the sheet is
// open, so a check function updates the balance, button and note.
void InventoryScreens::OpenFluxItem(bool arena) {
  inventory.InventoryFrame(context.L("Flux tüpü", "Flux tube"), [this] { OpenInventory(); });
  SheetScope* scope = context.Sheets().Scope();
  if (!scope) return;
  ItemDetailWidgets& items = hud.ItemDetails();
  items.ItemHero("10 Flux", context.L("Bir tüp 10 Flux yeniler.", "One tube restores 10 Flux."), "Flux",
                 context.L("Sahip olunan: ", "Owned: ") + std::to_string(FluxTubesHeld(arena)));
  const Session::GameSession* session = context.Session();
  const Economy::FluxService* flux = session ? session->Flux() : nullptr;
  const std::vector<Engine::UI::Text*> stats =
      sheet.StatCards("FluxStats", {context.L("MEVCUT FLUX", "CURRENT FLUX"), context.L("TÜP BAŞINA", "PER TUBE")},
                      {Grouped(flux ? flux->Balance() : 0), "+10"});
  sheet.Notice(context.L("Kapasitede 10 boş yer gerekir. Sığmayan tüp harcanmaz.",
                         "Requires room for 10 Flux. A tube that does not fit is kept."));
  // Made once per opening of the sheet, so repeated presses on it carry the same id. A successful
  // use reopens the sheet through OpenFluxItem, and with it comes a new id.
  const std::string requestId = Engine::Guid::NewGuid().ToString();
  Engine::UI::Text* note = nullptr;
  Engine::UI::Button* use =
      items.DetailFooter(arena ? "UseArenaFlux" : "UseFluxTube", context.L("1 adet kullan", "Use 1"), "",
                         scope->Guard([this, arena, requestId] { UseFluxTube(arena, requestId); }), &note);
  // check is kept by the sheet host and may run after these widgets are destroyed, hence handles
  // rather than the raw pointers.
  Engine::Handle<Engine::UI::Button> button(use);
  Engine::Handle<Engine::UI::Text> reason(note);
  Engine::Handle<Engine::UI::Text> balance(stats.empty() ? nullptr : stats.front());
  // Looks up the session, balance and stock afresh on each run. The button needs a tube,
  // permission to edit and a balance no higher than FluxUseCeiling; a full balance is explained
  // before an empty stock.
  auto check = [this, arena, button, reason, balance] {
    const Session::GameSession* live = context.Session();
    const Economy::FluxService* service = live ? live->Flux() : nullptr;
    const int32_t current = service ? service->Balance() : 0;
    const int64_t held = FluxTubesHeld(arena);
    SetText(balance.Get(), Grouped(current));
    SetInteractable(button.Get(), held > 0 && hud.EditGates().CanEdit() && current <= FluxUseCeiling);
    if (current > FluxUseCeiling)
      SetText(reason.Get(),
              context.L("Flux kapasitesi dolu. Tüp harcanmaz.", "Flux capacity is full. Tube will not be spent."));
    else if (held <= 0)
      SetText(reason.Get(), context.L("Tüp tükendi.", "No tubes remaining."));
  };
  // The same function serves later refreshes and the first drawing; calling it now sets the button
  // before the player sees the sheet.
  context.Sheets().SetRefreshDetails(check);
  check();
}

// Spends one tube by the first route that applies: the remote client or local rewards for arena,
// the colony action or the quest runtime otherwise.
void InventoryScreens::UseFluxTube(bool arena, const std::string& requestId) {
  Session::GameSession* session = context.Session();
  // Checked again here because the stock or the edit gate may have changed since the button was
  // last refreshed.
  if (!session || !hud.EditGates().CanEdit() || FluxTubesHeld(arena) <= 0) return;
  const std::string refused =
      context.L("10 boş Flux kapasitesi gerekli; tüp korundu.", "Requires room for 10 Flux; tube kept.");
  if (arena) {
    Server::ArenaRemoteClient* remote = context.Remote();
    if (remote && remote->View()) {
      // The answer arrives later, so the screen is remembered now and compared then. If the player
      // has moved on, the callback leaves the new screen alone.
      const ScreenIdentity identity = ScreenIdentity::Capture(context);
      context.StartRoutine(remote->Use(requestId, Arena::ArenaRewardReceiver::FluxTube, "flux", [this, identity] {
        if (!identity.Current(context)) return;
        // A true result ends the callback here; otherwise the sheet is opened again to show the
        // new balance and stock.
        if (context.Call("ApplyPvpWorld", context.HooksOf<PollHooks>().ApplyPvpWorld)) return;
        OpenFluxItem(true);
      }));
      // With a remote view the local rewards are not touched, so one press cannot spend from both.
      return;
    }
    Arena::ArenaSession* arenaSession = session->Arena();
    if (arenaSession && arenaSession->Rewards().TryUseFluxTube(session->Flux())) {
      // Saved right after the tube is spent and before the redraw, so the new balance and stock
      // are written together.
      session->SaveNow();
      OpenFluxItem(true);
    } else {
      sheet.Notice(refused);
    }
    return;
  }
  // A true result means the action has taken over the request, and its callback redraws the sheet.
  // Only on false is the local quest runtime used, which keeps one press from spending two tubes.
  if (hud.Actions().ColonyAction("quest-flux", Engine::Json::Value(), [this] { OpenFluxItem(false); })) return;
  Quests::QuestRuntime* runtime = session->QuestRuntime();
  // Any result other than Refused counts as a use and is saved. A missing runtime ends in the same
  // notice as a refusal.
  if (runtime && runtime->UseFluxTube().Result != Quests::QuestClaimResult::Kind::Refused) {
    session->SaveNow();
    OpenFluxItem(false);
  } else {
    sheet.Notice(refused);
  }
}

// Informs about a book and leads to the captains; it spends nothing. count is the number the
// caller passed in and is not read again while the sheet is open.
void InventoryScreens::OpenBookItem(const std::string& item, int64_t count) {
  inventory.InventoryFrame(context.L("Beceri kitabı", "Skill book"), [this] { OpenInventory(); });
  if (!context.Sheets().Scope()) return;
  ItemDetailWidgets& items = hud.ItemDetails();
  items.ItemHero(InventoryBookName208(item, false, context.English()),
                 context.L("Kaptan becerisi geliştirmede kullanılır.", "Used to improve captain skills."), "Book",
                 context.L("Sahip olunan: ", "Owned: ") + std::to_string(count));
  sheet.Help(
      context.L("Kaptanı ve geliştirmek istediğin beceriyi seç. Gerekli kitap türü ve miktarı beceri "
                "ekranında gösterilir.",
                "Select a captain and skill. Required book type and quantity appear on the skill screen."));
  // This reference only decides below whether the button is enabled. The button's action reads
  // OpenCaptains again when pressed, so it does not depend on this local.
  const std::function<void()>& captains = hud.Chrome().GetActions().OpenCaptains;
  Engine::UI::Button* go =
      items.DetailFooter("BookCaptains", context.L("Kaptanlara git", "Go to captains"),
                         context.L("Bu ekranda kitap harcanmaz.", "No books are spent on this screen."),
                         context.Sheets().Scope()->Guard(
                             [this] { context.Call("OpenCaptains", hud.Chrome().GetActions().OpenCaptains); }));
  if (go && !captains) go->SetInteractable(false);
}

}  // namespace QuarnHalvane::UI
