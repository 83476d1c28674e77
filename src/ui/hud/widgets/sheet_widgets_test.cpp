#include "ui/hud/widgets/sheet_widgets.h"
#include "ui/hud/hooks/hud_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "economy/production/resource_inventory.h"
#include "engine/core/game_object.h"
#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "session/game_session.h"
#include "testing/artifacts.h"
#include "testing/fake_arena_remote_client.h"
#include "testing/frame_driver.h"
#include "testing/phone_screen.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_process_state.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/rules/shown_costs.h"
#include "ui/hud/widgets/cost_widgets.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/kit/asset_pictures.h"
#include "ui/kit/hud_symbol.h"
#include "ui/kit/quarn_window_navigation.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;

// The HUD over the shipped colony with one sheet open.
class SheetWidgetsTest : public ::testing::Test {
 protected:
  SheetWidgetsTest() { Testing::UsePhoneScreen(); }

  void Start(bool english = false) {
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    hud = ColonyHud::Create(state, {});
    hud->SetRemote(&client);
    frames.Step(0.05);
    ASSERT_TRUE(hud->Built());
  }
  void Open(const std::string& title = "TEST") { hud->Sheets().OpenSheet(title); }
  SheetWidgets& W() { return hud->Sheet(); }
  RectTransform& Rows() { return *hud->Sheets().Content(); }
  GameObject& Sheet() { return *hud->Sheets().Modal(); }

  static float FixedHeight(const GameObject& object) {
    auto* element = object.GetComponent<Engine::UI::LayoutElement>();
    return element ? element->PreferredHeight() : -1;
  }
  static GameObject* Child(const GameObject& parent, std::string_view path) {
    const GameObject* at = &parent;
    size_t from = 0;
    while (at && from <= path.size()) {
      const size_t slash = path.find('/', from);
      at = at->FindChild(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
      if (slash == std::string_view::npos) break;
      from = slash + 1;
    }
    return const_cast<GameObject*>(at);
  }
  static Engine::UI::Text* TextAt(const GameObject& parent, std::string_view path) {
    GameObject* object = Child(parent, path);
    return object ? object->GetComponent<Engine::UI::Text>() : nullptr;
  }
  static Engine::Color Background(const Engine::UI::Button& button) {
    return button.GetGameObject().GetComponent<Engine::UI::Image>()->GetColor();
  }
  std::vector<Core::ResourceAmount> Costs(std::initializer_list<std::pair<const char*, double>> list) const {
    std::vector<Core::ResourceAmount> costs;
    for (const auto& [id, amount] : list) costs.push_back({session->Database()->GetResource(id), amount});
    return costs;
  }

  Testing::FakeArenaRemoteClient client;
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  HudProcessState state;
  Engine::LogCapture log;
  QuarnHalvane::Session::GameSession* session = nullptr;
  ColonyHud* hud = nullptr;
};

TEST_F(SheetWidgetsTest, EveryWidgetBuildsItsNamedRowsInTheirSizes) {
  Start();
  Open();
  W().Section(nullptr, "ÜRETİM");
  W().StatCards("Metrics", {"GÜÇ", "SEVİYE"}, {"1.200", "4"});
  W().Meter(Rows(), "Meter", 0.4, ColonyHudTables::Cyan);
  W().Notice("Depolar dolu.");
  W().Paragraph("Metin");
  W().ActionButton("Plus", "+", {});
  W().ActionButton("Double", "++", {});
  W().InfoCard("Card", 70);
  W().HeroCard("Hero", "Tersane", "Seviye 3");
  W().RouteCard("Route", "Filo", "Gemiler", {}, nullptr, "world");
  W().SheetFooter("Footer", "TAMAM", {});

  struct Case {
    const char* path;
    float height;
    int fontSize;
    Engine::Color colour;
  };
  const Engine::Color any{-1, -1, -1, -1};
  const std::vector<Case> cases = {
      {"Section", 27, 0, any},
      {"Section/Heading", -1, 12, ColonyHudTables::Gold},
      {"Metrics", 62, 0, any},
      {"Metrics/Stat_0/Label", -1, 11, ColonyHudTables::Muted},
      {"Metrics/Stat_1/Value", -1, 17, ColonyHudTables::Ink},
      {"Meter", 5, 0, any},
      {"Notice/Message", -1, 12, ColonyHudTables::Muted},
      {"Paragraph", -1, 15, ColonyHudTables::Ink},
      {"Plus", 46, 0, any},
      {"Plus/Caption", -1, 24, ColonyHudTables::Ink},
      {"Double/Caption", -1, 13, ColonyHudTables::Ink},
      {"Card", 70, 0, any},
      {"Hero/Heading", -1, 18, ColonyHudTables::Ink},
      {"Hero/Detail", -1, 12, ColonyHudTables::Muted},
      {"Route", 82, 0, any},
      {"Route/Heading", -1, 16, ColonyHudTables::Ink},
      {"Route/Chevron", -1, 24, ColonyHudTables::Cyan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameObject* object = Child(Rows().GetGameObject(), c.path);
    ASSERT_NE(object, nullptr);
    if (c.height >= 0) {
      EXPECT_EQ(FixedHeight(*object), c.height);
    }
    if (c.fontSize > 0) {
      auto* text = object->GetComponent<Engine::UI::Text>();
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->FontSize(), c.fontSize);
      EXPECT_EQ(text->GetColor(), c.colour);
      EXPECT_FALSE(text->SupportRichText());
    }
  }
  GameObject* accent = Child(Rows().GetGameObject(), "Section/Accent");
  ASSERT_NE(accent, nullptr);
  EXPECT_FALSE(accent->GetComponent<Engine::UI::Image>()->RaycastTarget());
  EXPECT_EQ(RectTransform::Require(*accent).OffsetMax(), Engine::Vector2(3, 6));
  // Without texture or symbol the hero shows the fleet.
  GameObject* heroIcon = Child(Rows().GetGameObject(), "Hero/Icon");
  ASSERT_NE(heroIcon, nullptr);
  EXPECT_EQ(heroIcon->GetComponent<HudSymbol>()->Symbol(), "fleet");
  EXPECT_EQ(Child(Rows().GetGameObject(), "Route/Icon")->GetComponent<HudSymbol>()->Symbol(), "world");

  // The footer is pinned below the rows, outside the scrolling column.
  GameObject* footer = Sheet().FindChild("SheetActions");
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(FixedHeight(*footer), 66);
  EXPECT_GT(footer->SiblingIndex(), Sheet().FindChild("Viewport")->SiblingIndex());
  auto* footerButton = footer->FindChild("Footer")->GetComponent<Engine::UI::Button>();
  EXPECT_EQ(Background(*footerButton), SheetWidgets::PrimaryBackground);
  EXPECT_EQ(TextAt(*footer, "Footer/Caption")->FontSize(), 16);
  EXPECT_EQ(TextAt(*footer, "Footer/Caption")->GetColor(), SheetWidgets::PrimaryCaption);
}

TEST_F(SheetWidgetsTest, AMeterFillsItsClampedShareAndNothingForANonNumber) {
  Start();
  Open();
  struct Case {
    double value;
    float fill;
  };
  int index = 0;
  for (const Case& c : {Case{-0.5, 0}, Case{1.7, 1}, Case{0.25, 0.25f}, Case{std::nan(""), 0},
                        Case{std::numeric_limits<double>::infinity(), 0}}) {
    const std::string name = "Meter" + std::to_string(index++);
    SheetWidgets::Meter(Rows(), name, c.value, ColonyHudTables::Gold);
    GameObject* fill = Child(Rows().GetGameObject(), name + "/Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(RectTransform::Require(*fill).AnchorMax(), Engine::Vector2(c.fill, 1)) << c.value;
    EXPECT_FALSE(fill->GetComponent<Engine::UI::Image>()->RaycastTarget());
  }
}

TEST_F(SheetWidgetsTest, TabsMarkOnlyTheSelectedOneAndReportTheTappedIndex) {
  Start();
  Open();
  std::vector<int> tapped;
  struct Case {
    int selected;
    int marked;
  };
  for (const Case& c : {Case{1, 1}, Case{3, -1}, Case{-1, -1}}) {
    SCOPED_TRACE(c.selected);
    RectTransform* row = W().SheetTabs("Tabs" + std::to_string(c.selected), {"Production", "Repair", "Queue"},
                                       {"ÜRETİM", "ONARIM", "SIRA"}, c.selected, [&](int i) { tapped.push_back(i); });
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(FixedHeight(row->GetGameObject()), 46);
    // Between the header rule and the scrolling rows.
    EXPECT_EQ(row->GetGameObject().SiblingIndex() + 1, Sheet().FindChild("Viewport")->SiblingIndex());
    int i = 0;
    for (const char* id : {"Production", "Repair", "Queue"}) {
      GameObject* tab = row->GetGameObject().FindChild(id);
      ASSERT_NE(tab, nullptr);
      const bool marked = i == c.marked;
      EXPECT_EQ(tab->FindChild("Selected") != nullptr, marked) << id;
      EXPECT_EQ(Background(*tab->GetComponent<Engine::UI::Button>()),
                marked ? SheetWidgets::SelectedTab : ColonyHudTables::Surface);
      EXPECT_EQ(TextAt(*tab, "Caption")->GetColor(), marked ? ColonyHudTables::Ink : ColonyHudTables::Muted);
      ++i;
    }
    row->GetGameObject().FindChild("Queue")->GetComponent<Engine::UI::Button>()->OnClick().Raise();
  }
  EXPECT_EQ(tapped, (std::vector<int>{2, 2, 2}));
}

TEST_F(SheetWidgetsTest, StatCardsOfUnequalArraysShowTheShorterCountAndSaySo) {
  Start();
  Open();
  const std::vector<Engine::UI::Text*> values = W().StatCards("Stats", {"A", "B", "C"}, {"1", "2"});
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1]->GetText(), "2");
  EXPECT_EQ(Child(Rows().GetGameObject(), "Stats/Stat_2"), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[ColonyHud] StatCards Stats"), 1);
  EXPECT_TRUE(W().StatCards("None", {}, {"1"}).empty());
}

TEST_F(SheetWidgetsTest, WithoutAnOpenSheetEveryWidgetLogsItsNameAndBuildsNothing) {
  Start();
  hud->Sheets().CloseSheet();
  EXPECT_EQ(W().Paragraph("x"), nullptr);
  EXPECT_EQ(W().Notice("x"), nullptr);
  W().Section(nullptr, "x");
  EXPECT_EQ(W().ActionButton("A", "x", {}), nullptr);
  EXPECT_EQ(W().InfoCard("I", 10), nullptr);
  W().HeroCard("H", "x", "y");
  EXPECT_EQ(W().RouteCard("R", "x", "y", {}, nullptr, ""), nullptr);
  EXPECT_TRUE(W().StatCards("S", {"a"}, {"b"}).empty());
  EXPECT_EQ(W().SheetTabs("T", {"a"}, {"b"}, 0, {}), nullptr);
  EXPECT_EQ(W().SheetFooter("F", "x", {}), nullptr);
  const ActionDock dock = W().CreateActionDock("Build", "x", "y", {}, std::nullopt, false);
  EXPECT_EQ(dock.Button, nullptr);
  W().Help("note");
  W().HeaderInfo([] {});
  EXPECT_EQ(W().CardFooter("C", "x", {}), nullptr);
  W().ClearCardFooter();
  for (const char* widget : {"Paragraph", "Notice", "Section", "ActionButton", "InfoCard", "HeroCard", "RouteCard",
                             "StatCards", "SheetTabs", "SheetFooter", "CreateActionDock"})
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, std::string("[ColonyHud] ") + widget + " needs an open sheet"), 1)
        << widget;
  Testing::UiDriver ui{frames};
  EXPECT_EQ(ui.FindByName("ColonySheet"), nullptr);
}

TEST_F(SheetWidgetsTest, HelpNotesAndDetailsGoToTheOpenSheetsWindowHelp) {
  Start();
  Open();
  W().Help("Süre sunucudan doğrulanır.");
  int details = 0;
  W().HeaderInfo([&] { ++details; });
  auto* help = Sheet().GetComponent<QuarnWindowHelp>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Notes(), std::vector<std::string>{"Süre sunucudan doğrulanır."});
  EXPECT_TRUE(help->HasDetails());
  // The frontier card takes the notes while the full-screen map shows it.
  GameObject* card = GameObject::Create("FrontierCard", &Rows().GetGameObject());
  RectTransform::Require(*card);
  auto* cardHelp = card->AddComponent<QuarnWindowHelp>();
  hud->Context().Hooks().FrontierCard = [card] { return card; };
  hud->Context().Hooks().FrontierFullscreen = [] { return true; };
  W().Help("Harita notu.");
  EXPECT_EQ(cardHelp->Notes(), std::vector<std::string>{"Harita notu."});
  EXPECT_EQ(help->Notes().size(), 1u);
}

TEST_F(SheetWidgetsTest, TheCardFooterPinsOneActionInTheFrontierCardAndClearingPutsTheViewportBack) {
  Start();
  Open();
  EXPECT_EQ(W().CardFooter("Go", "GİT", {}), nullptr);  // no card
  GameObject* card = GameObject::Create("FrontierCard", &Rows().GetGameObject());
  RectTransform::Require(*card);
  RectTransform& viewport = RectTransform::Require(*GameObject::Create("Viewport", card));
  hud->Context().Hooks().FrontierCard = [card] { return card; };
  W().CardFooter("Go", "GİT", {});
  W().CardFooter("Stay", "KAL", {});
  frames.Step(0.05);
  int pinned = 0;
  for (size_t i = 0; i < card->ChildCount(); ++i)
    if (card->Child(i)->Name() == "PinnedActions" && card->Child(i)->ActiveSelf()) ++pinned;
  EXPECT_EQ(pinned, 1);
  EXPECT_NE(Child(*card, "PinnedActions/Stay"), nullptr);
  EXPECT_EQ(viewport.OffsetMin(), Engine::Vector2(12, 72));
  W().ClearCardFooter();
  frames.Step(0.05);
  EXPECT_EQ(card->FindChild("PinnedActions"), nullptr);
  EXPECT_EQ(viewport.OffsetMin(), Engine::Vector2(12, 10));
}

TEST_F(SheetWidgetsTest, TheDockFitsItsReasonAndGrowsByTheCostRow) {
  Start();
  Open();
  struct Case {
    const char* id;
    std::optional<std::vector<Core::ResourceAmount>> costs;
    float height;
  };
  const std::vector<Case> cases = {
      {"None", std::nullopt, 135},
      {"Empty", std::vector<Core::ResourceAmount>{}, 135},
      {"OnlyInvalid", std::vector<Core::ResourceAmount>{{nullptr, 50}}, 135},
      {"One", Costs({{"Metal", 100}}), 219},
      {"Three", Costs({{"Water", 10}, {"Metal", 100}, {"Ionex", 5}}), 219},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ActionDock dock = W().CreateActionDock(c.id, "YÜKSELTME  3 → 4", "YÜKSELT", {}, c.costs, false);
    ASSERT_NE(dock.Button, nullptr);
    GameObject* card = Sheet().FindChild(std::string("ActionDock:") + c.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(FixedHeight(*card), c.height);
    EXPECT_EQ(card->GetComponent<Engine::UI::LayoutElement>()->MinHeight(), c.height);
    EXPECT_EQ(dock.Button->GetGameObject().Name(), c.id);
    EXPECT_EQ(FixedHeight(dock.Button->GetGameObject()), 50);
    EXPECT_EQ(TextAt(*card, "ActionHeading")->GetColor(), ColonyHudTables::Cyan);
    EXPECT_EQ(dock.Reason->GetText(), "");
    EXPECT_EQ(dock.Duration->GetGameObject().Name(), "BuildingDuration");
  }
  // A reason of several lines makes the dock taller.
  ActionDock dock = W().CreateActionDock("Long", "İNŞA MALİYETİ", "İNŞA ET", {}, std::nullopt, false);
  dock.Reason->SetText("Gerekli Komuta Merkezi: 3 · Mevcut: 2\nTersane · Lv2\nİnşaatçılar: 2 / 2 meşgul.");
  frames.Step(0.05);
  dock.Refresh();
  EXPECT_GT(FixedHeight(*Sheet().FindChild("ActionDock:Long")), 135 + 16);
}

TEST_F(SheetWidgetsTest, DockStateColoursTheButtonAndReasonByAvailability) {
  Start();
  Open();
  ActionDock dock = W().CreateActionDock("Build", "İNŞA MALİYETİ", "İNŞA ET", {}, std::nullopt, false);
  struct Case {
    bool available;
    bool busy;
    Engine::Color button;
    Engine::Color reason;
  };
  for (const Case& c : {Case{false, false, SheetWidgets::DockUnavailable, ColonyHudTables::ResourceWarning},
                        Case{false, true, SheetWidgets::DockUnavailable, ColonyHudTables::ResourceWarning},
                        Case{true, true, SheetWidgets::DockBusy, ColonyHudTables::Muted},
                        Case{true, false, SheetWidgets::DockAvailable, ColonyHudTables::Muted}}) {
    SCOPED_TRACE(std::to_string(c.available) + std::to_string(c.busy));
    SheetWidgets::DockState(dock, c.available, c.busy);
    EXPECT_EQ(dock.Button->Interactable(), c.available);
    EXPECT_EQ(Background(*dock.Button), c.button);
    EXPECT_EQ(dock.Reason->GetColor(), c.reason);
  }
  ActionDock none;
  SheetWidgets::DockState(none, true, false);  // a dock that was never built changes nothing
}

TEST_F(SheetWidgetsTest, TheCostRowShowsFundedCostsAsZeroAndShortOnesInTheShortfallColour) {
  Start();
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    hud->SetEnglish(english);
    Open();
    const Core::ResourceDefinition* metal = session->Database()->GetResource("Metal");
    const double stock = session->Inventory()->Get(metal);
    CostWidgets::RefreshList refresh;
    RectTransform* shortRow = hud->Costs().BuildCostRow(
        Rows(), Costs({{"Water", 1e9}, {"diamond", 5}, {"Metal", stock}, {"Ionex", 0}}), false, &refresh);
    ASSERT_NE(shortRow, nullptr);
    EXPECT_EQ(FixedHeight(shortRow->GetGameObject()), 80);
    // Resource order, the entry without a resource and the empty amount left out.
    std::vector<std::string> cells;
    for (size_t i = 0; i < shortRow->GetGameObject().ChildCount(); ++i)
      cells.push_back(shortRow->GetGameObject().Child(i)->Name());
    EXPECT_EQ(cells, (std::vector<std::string>{"Cost:Metal", "Cost:Water"}));
    EXPECT_EQ(refresh.size(), 2u);
    GameObject& row = shortRow->GetGameObject();
    EXPECT_EQ(TextAt(row, "Cost:Water/CostAmount")->GetText(), HudContext::Compact(1e9));
    EXPECT_EQ(TextAt(row, "Cost:Water/CostAmount")->GetColor(), CostWidgets::ShortColour);
    EXPECT_EQ(TextAt(row, "Cost:Metal/CostAmount")->GetColor(), ColonyHudTables::Ink);
    EXPECT_EQ(TextAt(row, "Cost:Metal/CostAvailable")->GetText(),
              (english ? "Owned " : "Mevcut ") + HudContext::Compact(stock));
    EXPECT_NE(Child(row, "Cost:Metal/Icon:Metal"), nullptr);

    // Spending turns the covered cost short at the next refresh.
    const std::vector<Core::ResourceAmount> all{{metal, stock}};
    session->Inventory()->TrySpend(all);
    for (const auto& update : refresh) update();
    EXPECT_EQ(TextAt(row, "Cost:Metal/CostAmount")->GetColor(), CostWidgets::ShortColour);

    RectTransform* funded = hud->Costs().CostGrid(Rows(), Costs({{"Water", 1e9}}), true);
    ASSERT_NE(funded, nullptr);
    EXPECT_EQ(TextAt(funded->GetGameObject(), "Cost:Water/CostAmount")->GetText(), "0");
    EXPECT_EQ(TextAt(funded->GetGameObject(), "Cost:Water/CostAmount")->GetColor(), ColonyHudTables::Ink);
    EXPECT_EQ(TextAt(funded->GetGameObject(), "Cost:Water/CostAvailable")->GetText(), english ? "Funded" : "Destekli");
    EXPECT_EQ(hud->Costs().CostGrid(Rows(), {}, false), nullptr);
    session->Inventory()->ForceAdd(metal, stock);
  }
}

TEST_F(SheetWidgetsTest, AResourceWithoutArtGetsItsDrawnSymbolInItsAccent) {
  Start();
  Open();
  struct Case {
    const char* id;
    bool water;
    Engine::Color accent;
  };
  for (const Case& c : {Case{"Water", true, {0.35f, 0.73f, 1, 1}}, Case{"Ionex", false, {0.3f, 0.87f, 0.78f, 1}},
                        Case{"Flux", false, {0.79f, 0.58f, 1, 1}}}) {
    SCOPED_TRACE(c.id);
    hud->Costs().ResourceIcon(Rows(), c.id, 4, 6, 32);
    GameObject* icon = Rows().GetGameObject().FindChild(std::string("Icon:") + c.id);
    ASSERT_NE(icon, nullptr);
    RectTransform& rect = RectTransform::Require(*icon);
    EXPECT_EQ(rect.AnchorMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(rect.OffsetMin(), Engine::Vector2(4, 6));
    EXPECT_EQ(rect.OffsetMax(), Engine::Vector2(36, 38));
    EXPECT_FALSE(icon->GetComponent<Engine::UI::Image>()->Enabled());
    GameObject* drawn = icon->FindChild("ResourceSymbol");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetComponent<ResourceSymbol>()->Water(), c.water);
    EXPECT_EQ(drawn->GetComponent<ResourceSymbol>()->GetColor(), c.accent);
  }
}

TEST_F(SheetWidgetsTest, OnTheFullScreenMapAnActionButtonIsTheMapsOwnButton) {
  Start();
  Open();
  hud->Context().Hooks().FrontierFullscreen = [] { return true; };
  std::vector<float> iconSizes;
  hud->Context().Hooks().MapButton = [&](RectTransform& parent, const std::string& id, const std::string& title,
                                         const std::function<void()>& action, float iconSize) -> Engine::UI::Button* {
    iconSizes.push_back(iconSize);
    return &hud->Widgets().MakeButton(parent, "Map:" + id, title, action);
  };
  Engine::UI::Button* button = W().ActionButton("Open", "AÇ", {});
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetGameObject().Name(), "Map:Open");
  EXPECT_EQ(FixedHeight(button->GetGameObject()), 46);
  EXPECT_EQ(iconSizes, std::vector<float>{20});
  // Without the map's button the plain one stands in.
  hud->Context().Hooks().MapButton = nullptr;
  EXPECT_EQ(W().ActionButton("Plain", "AÇ", {})->GetGameObject().Name(), "Plain");
}

TEST_F(SheetWidgetsTest, CostsAreOrderedMetalIonexWaterCrystalThenTheRest) {
  struct Case {
    const char* id;
    int order;
  };
  for (const Case& c : {Case{"Metal", 0}, Case{"Ionex", 1}, Case{"Water", 2}, Case{"EnergyCrystal", 3},
                        Case{"diamond", 4}, Case{"metal", 4}, Case{"", 4}})
    EXPECT_EQ(CostResourceOrder(c.id), c.order) << c.id;
}

// The picture people review: every widget on one sheet and a dock with costs, in both languages.
TEST_F(SheetWidgetsTest, TheReviewSheetDrawsLegiblyInBothLanguages) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    Testing::FrameDriver runtime;
    Engine::Settings::Shared().SetInt(ColonyHud::EnglishSetting, english ? 1 : 0);
    session = QuarnHalvane::Session::GameSession::Create(Testing::ShippedDatabase(), true, "debug");
    ColonyHud* built = ColonyHud::Create(state, {});
    built->SetRemote(&client);
    runtime.StepFrames(2, 0.3);
    ASSERT_TRUE(built->Built());
    const HudContext& c = built->Context();
    SheetWidgets& w = built->Sheet();
    built->Sheets().OpenSheet(c.L("Uzay Tersanesi", "Space Shipyard"));
    w.SheetTabs("Tabs", {"Production", "Repair"}, {c.L("ÜRETİM", "PRODUCTION"), c.L("ONARIM", "REPAIR")}, 0, {});
    w.HeroCard("Hero", c.L("Uzay Tersanesi", "Space Shipyard"), c.L("Ana koloni · Seviye 4", "Main colony · Level 4"),
               Engine::NoTexture, {}, 60);
    w.Notice(c.L("Süre ve enerji sunucudan doğrulanır.", "The server checks time and energy."));
    w.Section(nullptr, c.L("KAPASİTE", "CAPACITY"));
    w.StatCards("Metrics", {c.L("ÜRETİM", "OUTPUT"), "MIGHT", c.L("HAT", "LANES")},
                {HudContext::Compact(1460), "8.2K", "2"});
    SheetWidgets::Meter(*built->Sheets().Content(), "Progress", 0.62, ColonyHudTables::Gold);
    w.Paragraph(c.L("Gemiler iki hatta üretilir.", "Ships are built on two lanes."));
    w.RouteCard("Fleets", c.L("Filoları düzenle", "Organize fleets"), c.L("Kaptan ata", "Assign captain"), {}, nullptr,
                "fleet");
    w.ActionButton("Refresh", c.L("DURUMU YENİLE", "REFRESH STATUS"), {});
    std::vector<Core::ResourceAmount> costs;
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      costs.push_back({session->Database()->GetResource(id), id[0] == 'W' ? 4e9 : 1'250});
    ActionDock dock = w.CreateActionDock("BuildingUpgrade", c.L("YÜKSELTME  4 → 5", "UPGRADE  4 → 5"),
                                         c.L("YÜKSELT  4 → 5", "UPGRADE  4 → 5"), {}, costs, false);
    dock.Reason->SetText(c.L("Kaynak yetersiz", "Not enough resources"));
    dock.Duration->SetText(c.L("Süre  2 sa 15 dk", "Duration  2 h 15 min"));
    SheetWidgets::DockState(dock, false, false);
    w.Help(c.L("Tersane gemi üretir.", "The shipyard builds ships."));
    runtime.StepFrames(2, 0.3);

    Testing::UiDriver ui{runtime};
    const std::string suffix = english ? "en" : "tr";
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("sheet_widgets_" + suffix + ".png").string()).ok);
    const Engine::Image picture = ui.RenderPixels();
    EXPECT_EQ(picture.width, 390);
    EXPECT_EQ(picture.height, 844);
    // Nothing overlaps or leaves the screen: each row follows the one before.
    std::optional<Engine::Rect> previous;
    for (const char* name : {"Tabs", "Hero", "Notice", "Section", "Metrics", "Progress", "Paragraph", "Fleets",
                             "Refresh", "ActionDock:BuildingUpgrade"}) {
      GameObject* object = ui.FindByName(name);
      ASSERT_NE(object, nullptr) << name;
      const Engine::Rect rect = ui.ScreenRect(*object);
      EXPECT_GT(rect.height, 0) << name;
      EXPECT_GE(rect.y, 0) << name;
      EXPECT_LE(rect.y + rect.height, 844) << name;
      if (previous) {
        EXPECT_TRUE(rect.y >= previous->y + previous->height - 0.5f || rect.y + rect.height <= previous->y + 0.5f)
            << name;
      }
      previous = rect;
    }
    Engine::Object::Destroy(&built->GetGameObject());
    runtime.Step(0.05);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
