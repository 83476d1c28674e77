/*
 * Exercises the static helpers first as plain functions, then drives the real cards through a
 * fixture that holds the screen, client, transport and frame clock. A fixture test typically calls
 * Start with the language, feeds a document through SetWorld, opens a card by its hook, then reads
 * the card by object path and raises button clicks. An open card is checked against changed state
 * only after Refresh, while effects that need frames are checked after stepping them. Object names
 * and paths such as "Viewport/Content/FleetHero" are therefore part of what these tests pin, along
 * with the visible texts.
 */
#include "ui/screens/world/frontier_side_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/text/culture.h"
#include "engine/ui/input_field.h"
#include "frontier/frontier_rules.h"
#include "frontier/node_class.h"
#include "ui/screens/world/frontier_card_test_support.h"
#include "ui/screens/world/legacy_world_map.h"

namespace QuarnHalvane::UI {
namespace {

using namespace FrontierCardTest;

TEST(FrontierSideCardRules, CoordinatesParseOnlyWholeNumbersInRangeAndNeverThrow) {
  struct Case {
    const char* x;
    const char* y;
    std::optional<std::pair<int, int>> at;
  };
  // Signs, spaces, decimals and trailing letters are all rejected, even where a lenient number
  // parser would accept a prefix, as with "12a". The twenty-digit entry overflows an int and must
  // come back as no value, not as an exception.
  const Case cases[] = {
      {"0", "999", std::pair{0, 999}}, {"5", "7", std::pair{5, 7}},
      {"-5", "7", std::nullopt},       {"", "7", std::nullopt},
      {"7", "", std::nullopt},         {"1000", "1", std::nullopt},
      {"12a", "1", std::nullopt},      {" 5", "1", std::nullopt},
      {"5.0", "1", std::nullopt},      {"99999999999999999999", "1", std::nullopt},
      {"+5", "1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y);
    EXPECT_NO_THROW(EXPECT_EQ(FrontierSideCards::ParseCoordinates(c.x, c.y), c.at));
  }
  // Truncation comes before the clamp: 123.9 gives 123, not 124, while -4 and 1500 land on the
  // ends 0 and 999. NaN needs its own path to 0, because converting it to int is undefined in C++
  // and it compares false with both bounds.
  for (const auto& [coordinate, field] :
       {std::pair{123.9f, 123}, std::pair{-4.0f, 0}, std::pair{1500.0f, 999}, std::pair{std::nanf(""), 0}})
    EXPECT_EQ(FrontierSideCards::FieldValue(coordinate), field) << coordinate;
}

TEST(FrontierSideCardRules, RecallNoticesAndTheWaitingCargoLine) {
  Core::TestMarch march;
  // An empty optional means a recall may be sent, so outbound and gathering marches yield no text.
  // The first entry spells out its pair type so that the braced entries after it can take the same
  // one.
  for (const auto& [phase, notice] : {std::pair<const char*, std::optional<std::string>>{"outbound", std::nullopt},
                                      {"gathering", std::nullopt},
                                      {"combat", std::string("Cannot recall before the battle resolves.")},
                                      {"returning", std::string("The fleet is returning to the colony.")}}) {
    march.Phase = phase;
    EXPECT_EQ(FrontierSideCards::RecallNotice(march, true), notice) << phase;
  }
  // The grouping separator depends on the current culture, so it is fixed for this scope; under
  // another one 1200 might not read "1,200".
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  EXPECT_EQ(FrontierSideCards::CargoLine({{"Metal", 1200}, {"Water", 5}}), "Metal 1,200 · Water 5");
  EXPECT_EQ(FrontierSideCards::CargoLine({}), "");
}

TEST(FrontierSideCardRules, TheRulesReadInOrderWithOneLinePerNodeClass) {
  const std::vector<std::string> english = FrontierSideCards::RulesParagraphs(true);
  ASSERT_EQ(english.size(), 11u);
  EXPECT_EQ(english.front(), "HQ → CONTROL → AUXILIARY → WEB");
  // Without a separator, find returns npos and substr yields the whole paragraph, so a line
  // holding only the title would pass the next comparison. This check rules that out.
  EXPECT_NE(english[3].find(" — "), std::string::npos);
  EXPECT_EQ(english[3].substr(0, english[3].find(" — ")),
            std::string(Frontier::FrontierRules::NodeTitle(Frontier::NodeClass::Archive, true)));
  EXPECT_EQ(english[8].substr(0, english[8].find(" — ")),
            std::string(Frontier::FrontierRules::NodeTitle(Frontier::NodeClass::Bastion, true)));
  // 29 is the exact length of the expected opening, so the rest of the last paragraph can be
  // reworded freely.
  EXPECT_EQ(english.back().substr(0, 29), "An activated Matrix completes");
  EXPECT_EQ(FrontierSideCards::RulesParagraphs(false).front(), "HQ → KONTROL → YARDIMCI → WEB");
}

class FrontierSideCardsTest : public Fixture {
 public:
  // Names of the open card's direct content children, in display order. Children already marked
  // for destruction are skipped, so leftovers of replaced content don't count; a missing content
  // object gives an empty list.
  std::vector<std::string> ContentNames() {
    std::vector<std::string> names;
    Engine::GameObject* content = InCard("Viewport/Content");
    for (size_t i = 0; content && i < content->ChildCount(); ++i)
      if (Engine::GameObject* child = content->Child(i); child && !child->IsDestroyPendingInHierarchy())
        names.push_back(child->Name());
    return names;
  }
  // Edits the client's state directly, without a request. The credential generation goes up too,
  // because a waiting fleet card uses it to tell one sign-in from another.
  void SignOut() {
    hud.client.connection.SetBearer("");
    hud.client.configured = false;
    ++hud.client.credentialGeneration;
  }
  // A world whose first colony has a gathering march to node "s-1", which is in the same document.
  // Only the phase varies between callers; the position 130, 350 is what the fleet card's detail
  // line is checked against.
  Core::TestWorldState Marching(const char* phase) {
    Core::TestWorldState state = World({Resource("s-1")});
    Core::TestMarch& march = state.Colonies[0].March.emplace();
    march.Kind = "gather";
    march.Target = "s-1";
    march.Phase = phase;
    march.X = 130;
    march.Y = 350;
    march.NextAt = Settled + 125;
    march.Cargo = 1500;
    march.Units.insert_or_assign("Unit_Hauler", 4);
    return state;
  }
};

TEST_F(FrontierSideCardsTest, TheMenuOffersTheLocalSaveOnlyWithoutAPlayerSignIn) {
  Start(true);
  SetWorld(World({}));
  Hooks().ShowFrontierMenu();
  EXPECT_EQ(CardTitle(), "WORLD");
  // Signed in, the menu has three entries. After SignOut and reopening, the count is four and
  // FrontierLegacy is among them.
  EXPECT_EQ(ContentNames(), (std::vector<std::string>{"FrontierWebRules", "HomeTestWorld", "FrontierStock"}));
  ButtonIn("Viewport/Content/FrontierStock")->OnClick().Raise();
  EXPECT_EQ(CardTitle(), "RESOURCES");
  Hooks().ShowFrontierMenu();
  ASSERT_TRUE(ButtonIn("Viewport/Content/HomeTestWorld")->IsInteractable()) << "the home panel is built";
  ButtonIn("Viewport/Content/HomeTestWorld")->OnClick().Raise();
  frames.Step(0.05);
  EXPECT_EQ(CardTitle(), "HOME SERVER");

  SignOut();
  Hooks().ShowFrontierMenu();
  ASSERT_EQ(ContentNames().size(), 4u);
  EXPECT_EQ(TextIn("Viewport/Content/FrontierLegacy/Caption"), "Legacy local save");
  ButtonIn("Viewport/Content/FrontierLegacy")->OnClick().Raise();
  frames.Step(0.05);
  EXPECT_NE(hud.hud->Feature<LegacyWorldMap>().AtlasView(), nullptr) << "the local map is open";
}

TEST_F(FrontierSideCardsTest, TheRulesCardGoesBackToTheMap) {
  Start(false);
  Hooks().ShowFrontierRules();
  EXPECT_EQ(CardTitle(), "BİRLİK AĞI");
  ButtonIn("Viewport/Content/FrontierRulesBack")->OnClick().Raise();
  EXPECT_FALSE(Screen().FrontierCard()->ActiveSelf());
}

TEST_F(FrontierSideCardsTest, CoordinatesArePrefilledCappedAtThreeDigitsAndOutOfRangeKeepsTheMap) {
  Start(true);
  WorldAtlasGraphic* view = Screen().AtlasView();
  ASSERT_NE(view, nullptr);
  // Fractions above one half show that the prefill truncates: 123.8 becomes "123", where rounding
  // would give "124".
  view->Focus(123.8f, 456.2f, 12);
  Hooks().ShowFrontierCoordinates();
  EXPECT_EQ(CardTitle(), "GO TO COORDINATES");
  auto* x = InCard("Viewport/Content/Coordinates/X")->GetComponent<Engine::UI::InputField>();
  auto* y = InCard("Viewport/Content/Coordinates/Y")->GetComponent<Engine::UI::InputField>();
  ASSERT_TRUE(x && y);
  EXPECT_EQ(x->Text(), "123");
  EXPECT_EQ(y->Text(), "456");
  // The drawn label is a separate object from the field's stored text, so it is checked on its
  // own.
  EXPECT_EQ(TextIn("Viewport/Content/Coordinates/X/Value"), "123");

  x->SetText("4567");
  EXPECT_EQ(x->Text(), "456") << "a fourth digit cannot be typed";
  struct Case {
    const char* x;
    const char* y;
    bool moves;
  };
  // "-5" fits within the three-character cap, so it gets past the field and has to be refused when
  // the button is pressed. The card is reopened for each case and its fields are looked up again,
  // so no pointer from an earlier opening is used.
  for (const Case& c : {Case{"-5", "10", false}, Case{"", "10", false}, Case{"700", "500", true}}) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y);
    Hooks().ShowFrontierCoordinates();
    x = InCard("Viewport/Content/Coordinates/X")->GetComponent<Engine::UI::InputField>();
    y = InCard("Viewport/Content/Coordinates/Y")->GetComponent<Engine::UI::InputField>();
    x->SetText(c.x);
    y->SetText(c.y);
    // Held by value, so that it keeps the old centre if the view moves.
    const Engine::Vector2 before = view->Centre();
    ButtonIn("Viewport/Content/FrontierGo")->OnClick().Raise();
    if (c.moves) {
      EXPECT_FALSE(Screen().FrontierCard()->ActiveSelf());
      EXPECT_FLOAT_EQ(view->Centre().x, 700);
      EXPECT_FLOAT_EQ(view->Centre().y, 500);
      EXPECT_FLOAT_EQ(view->Zoom(), 22);
    } else {
      EXPECT_EQ(TextIn("Viewport/Content/Paragraph"), "X and Y must be between 0 and 999.");
      EXPECT_FLOAT_EQ(view->Centre().x, before.x);
      EXPECT_FLOAT_EQ(view->Centre().y, before.y);
    }
  }
}

TEST_F(FrontierSideCardsTest, TheStockCardAsksToConnectOrListsTheWorldStorageTwoPerRow) {
  Start(true);
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  SetWorld(World({}, false));
  bool panel = false;
  // Replaces the real hook with a flag, so the click is observed without opening the panel. The
  // lambda refers to a local, so it must not be called once the test body has ended.
  Hooks().ShowHomePanel = [&panel] { panel = true; };
  Hooks().ShowFrontierStock();
  EXPECT_EQ(ContentNames(), (std::vector<std::string>{"Paragraph", "FrontierLogin"}));
  ButtonIn("Viewport/Content/FrontierLogin")->OnClick().Raise();
  EXPECT_TRUE(panel);

  Core::TestWorldState state = World({});
  state.Colonies[0].Resources.insert_or_assign("Water", 40.0);
  state.Colonies[0].Resources.insert_or_assign("Ionex", 7.4);
  SetWorld(state);
  Hooks().ShowFrontierStock();
  // The number in a row's name is the index of its first entry: entries 0 and 1 share WorldStock0,
  // and the third starts WorldStock2.
  EXPECT_EQ(ContentNames(), (std::vector<std::string>{"WorldStock0", "WorldStock2", "Notice"}));
  EXPECT_EQ(TextIn("Viewport/Content/Notice/Message"), "Connecting to the world.");
  Engine::GameObject* row = InCard("Viewport/Content/WorldStock0");
  ASSERT_NE(row, nullptr);
  std::vector<std::string> texts;
  for (Engine::UI::Text* text : row->GetComponentsInChildren<Engine::UI::Text>()) texts.push_back(text->GetText());
  // 12,345 is not set in this test; it comes with the colony that World builds.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "12,345"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "40"), texts.end());
}

TEST_F(FrontierSideCardsTest, TheFleetCardFollowsTheMarchAndRebuildsWhenItsPhaseChanges) {
  Start(true);
  SetWorld(World({Resource("s-1")}));
  bool searched = false;
  Hooks().ShowFrontierSearch = [&searched] { searched = true; };
  // Opened through the drawer's hook instead of the screen's own, which covers that second way in.
  Context().HooksOf<DrawerHooks>().ShowFrontierFleet();
  EXPECT_EQ(CardTitle(), "WORLD FLEET");
  EXPECT_EQ(TextIn("Viewport/Content/FleetHero/Heading"), "Ready for a mission");
  EXPECT_NE(InCard("Viewport/Content/FleetShip_Unit_Hauler"), nullptr);
  EXPECT_EQ(FooterCaption("FrontierFleetFind"), "FIND TARGET");
  Footer("FrontierFleetFind")->OnClick().Raise();
  EXPECT_TRUE(searched);

  SetWorld(Marching("outbound"));
  Refresh();
  ASSERT_NE(Footer("FrontierRecall"), nullptr) << "a march appearing rebuilds the card";
  EXPECT_TRUE(Footer("FrontierRecall")->IsInteractable());
  EXPECT_EQ(TextIn("Viewport/Content/FleetHero/Detail"), "X: 130   Y: 350");
  // The revision tells a rebuild from a tick: it must stay equal while the phase is unchanged and
  // grow once the phase differs.
  const int32_t outbound = Screen().DetailsRevision();
  Refresh();
  EXPECT_EQ(Screen().DetailsRevision(), outbound) << "the same phase only ticks";

  // Changes the phase inside the current document, so the card has to notice it by itself on
  // Refresh. March is an optional, filled by the SetWorld call above.
  Doc().Colonies[0].March->Phase = "combat";
  Refresh();
  EXPECT_GT(Screen().DetailsRevision(), outbound);
  ASSERT_NE(Footer("FrontierRecall"), nullptr);
  EXPECT_FALSE(Footer("FrontierRecall")->IsInteractable());
  EXPECT_EQ(TextIn("Viewport/Content/Notice/Message"), "Cannot recall before the battle resolves.");

  Doc().Colonies[0].March->Phase = "returning";
  Refresh();
  EXPECT_FALSE(Footer("FrontierRecall")->IsInteractable());
  EXPECT_EQ(TextIn("Viewport/Content/Notice/Message"), "The fleet is returning to the colony.");
}

TEST_F(FrontierSideCardsTest, TheRecallSendsOnceAndReopensTheCard) {
  Start(true);
  SetWorld(Marching("outbound"));
  Hooks().ShowFrontierFleet();
  // Counts from here, so requests sent during setup don't matter. The test supplies no reply, so
  // the first recall is still running at the second click.
  const size_t before = transport.Requests().size();
  Footer("FrontierRecall")->OnClick().Raise();
  frames.Step(0.02);
  ASSERT_EQ(transport.Requests().size(), before + 1);
  EXPECT_NE(transport.Requests().back().Url.find("/recall"), std::string::npos);
  Footer("FrontierRecall")->OnClick().Raise();
  frames.Step(0.02);
  EXPECT_EQ(transport.Requests().size(), before + 1) << "no second recall while one runs";
}

TEST_F(FrontierSideCardsTest, BeforeTheFirstReplyTheFleetCardWaitsAndTurnsIntoTheFleetView) {
  Start(true);
  Client().ClearHomeState();
  Hooks().ShowFrontierFleet();
  EXPECT_EQ(ContentNames(), (std::vector<std::string>{"Paragraph", "FrontierLogin"}));
  // A refresh with no reply must leave the card waiting.
  Refresh();
  EXPECT_EQ(InCard("Viewport/Content/FleetHero"), nullptr);

  // The reply names the player's own colony.
  SetWorld(World({}));
  Refresh();
  EXPECT_EQ(TextIn("Viewport/Content/FleetHero/Heading"), "Ready for a mission");
}

TEST_F(FrontierSideCardsTest, AWaitingFleetCardIgnoresAReplyForAnotherSignIn) {
  Start(true);
  Client().ClearHomeState();
  Hooks().ShowFrontierFleet();
  // Raised after the card opened. The reply that follows is the same one that completes the card
  // in the previous test, so the changed generation alone has to keep it waiting.
  ++hud.client.credentialGeneration;
  SetWorld(World({}));
  Refresh();
  EXPECT_EQ(InCard("Viewport/Content/FleetHero"), nullptr);
}

TEST_F(FrontierSideCardsTest, TheSideCardsDrawInBothLanguages) {
  for (bool english : {false, true}) {
    const std::string language = english ? "en" : "tr";
    SCOPED_TRACE(language);
    Start(english);
    Core::TestWorldState state = Marching("outbound");
    state.Colonies[0].Resources.insert_or_assign("Water", 40.0);
    state.Colonies[0].Resources.insert_or_assign("Ionex", 7.0);
    SetWorld(state);
    // Built inside the loop because the hooks are copied and must belong to the screen started for
    // this language.
    const std::pair<const char*, std::function<void()>> cards[] = {
        {"frontier_menu", Hooks().ShowFrontierMenu},
        {"frontier_rules", Hooks().ShowFrontierRules},
        {"frontier_coordinates", Hooks().ShowFrontierCoordinates},
        {"frontier_stock", Hooks().ShowFrontierStock},
        {"frontier_fleet", Hooks().ShowFrontierFleet},
    };
    for (const auto& [name, open] : cards) {
      open();
      frames.StepFrames(2, 0.3);
      // Checks only that rendering succeeds; no image is compared. The language suffix, as in
      // "frontier_menu_en.png", keeps the second pass from overwriting the first.
      ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath(std::string(name) + "_" + language + ".png").string()).ok);
    }
    Stop();
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
