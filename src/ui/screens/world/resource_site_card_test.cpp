/*
 * Tests the card on two levels. The first group calls the static rules with spawns and colonies
 * made by hand, so it needs no screen. The second group uses the fixture: it starts the interface
 * in one language, installs a world and opens the card through its hook. From there the tests edit
 * the installed document in place and call Refresh to run the card's live update, or tap without a
 * refresh to check that the tap reads the state anew.
 */
#include "ui/screens/world/resource_site_card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "ui/screens/world/frontier_card_test_support.h"
#include "ui/screens/world/mission_dispatch_sheets.h"

namespace QuarnHalvane::UI {
namespace {

using namespace FrontierCardTest;
using Footer = ResourceSiteCard::Footer;

TEST(ResourceSiteCardRules, PresentationFollowsTheSpawnThePlayerAndTheLink) {
  Engine::ScopedCulture culture(Engine::Culture::EnUS);
  Core::TestColony home;
  home.Id = "c-7";
  // The three colonies differ only in their march: none, one to s-1, which is the site under test,
  // and one to s-9.
  Core::TestColony marching = home;
  marching.March.emplace();
  marching.March->Target = "s-1";
  Core::TestColony elsewhere = home;
  elsewhere.March.emplace();
  elsewhere.March->Target = "s-9";
  const char* deployed = "Your fleet is deployed. Wait for its return before sending again.";
  const char* free = "First arrival gathers · Resources enter storage on return.";
  // What a case changes from a free, current site of 300 of 1000 with nothing linked or pending.
  struct Site {
    int64_t remaining = 300;
    int64_t capacity = 1000;
    bool occupied = false;
    bool current = true;
    // Null unless a case names a colony, so a row that forgets it tests the state without a
    // player.
    const Core::TestColony* player = nullptr;
    bool linked = false;
    bool pending = false;
    bool busy = false;
    std::optional<std::string> error;
  };
  // The remaining text is left out, because the loop derives it from the site's own number.
  struct Shown {
    const char* status;
    const char* line;
    double fill;
    Footer footer;
    const char* caption;
    bool interactable;
  };
  struct Case {
    const char* name;
    Site site;
    Shown shown;
  };
  // Rows that keep the default 300 of 1000 expect a fill of 0.3. Several rows work as pairs that
  // differ in one input: the same march to s-1 gives the active fleet when unlinked and a disabled
  // gather button when linked, and being busy disables a button without changing its caption.
  const Case cases[] = {
      {"free", {.remaining = 250, .player = &home}, {"Free", free, 0.25, Footer::Gather, "GATHER", true}},
      {"capacity 0 fills nothing rather than dividing",
       {.remaining = 0, .capacity = 0, .player = &home},
       {"Depleted", "Resource depleted. Use Search to find a new target.", 0, Footer::FindTarget, "FIND TARGET", true}},
      {"more than capacity fills to the end",
       {.remaining = 1500, .player = &home},
       {"Free", free, 1, Footer::Gather, "GATHER", true}},
      {"occupied",
       {.occupied = true, .player = &home},
       {"Gathering", free, 0.3, Footer::FindTarget, "FIND TARGET", true}},
      {"own march here", {.player = &marching}, {"Free", deployed, 0.3, Footer::ActiveFleet, "ACTIVE FLEET", true}},
      {"own march elsewhere", {.player = &elsewhere}, {"Free", deployed, 0.3, Footer::Gather, "GATHER", false}},
      {"linked pending order",
       {.player = &home, .linked = true, .pending = true},
       {"Free", "First arrival gathers · Returning cargo enters storage as space allows.", 0.3, Footer::ActiveFleet,
        "ACTIVE FLEET", true}},
      {"linked: the world's march alone is no active fleet",
       {.player = &marching, .linked = true},
       {"Free", deployed, 0.3, Footer::Gather, "GATHER", false}},
      {"no colony yet", {.player = nullptr}, {"Free", free, 0.3, Footer::Gather, "GATHER", false}},
      {"busy", {.player = &home, .busy = true}, {"Free", free, 0.3, Footer::Gather, "GATHER", false}},
      {"busy active fleet",
       {.player = &marching, .busy = true},
       {"Free", deployed, 0.3, Footer::ActiveFleet, "ACTIVE FLEET", false}},
      {"the error wins the line",
       {.player = &marching, .error = std::string("<b>boom</b>")},
       {"Free", "<b>boom</b>", 0.3, Footer::ActiveFleet, "ACTIVE FLEET", true}},
      {"visible but not current",
       {.current = false, .player = &home},
       {"Free", free, 0.3, Footer::Gather, "GATHER", false}},
  };
  for (const auto& [name, site, expected] : cases) {
    SCOPED_TRACE(name);
    // Built anew for each case, so an occupant set for one row does not carry over. The id must
    // stay s-1, because the marching colony's target is compared with it.
    Core::FrontierSpawn spawn = Resource("s-1", site.remaining, site.capacity);
    if (site.occupied) spawn.Occupant = "fleet-2";
    ResourceSiteCard::Facts facts;
    facts.spawn = &spawn;
    facts.current = site.current;
    facts.player = site.player;
    facts.linked = site.linked;
    facts.pendingOrder = site.pending;
    facts.homeBusy = site.busy;
    facts.homeError = site.error;
    const ResourceSiteCard::Presentation shown = ResourceSiteCard::Present(facts, true);
    // Uses the same formatter as the card, so this proves only that the right number and format
    // are passed on; the Turkish test below checks literal digits.
    EXPECT_EQ(shown.remaining, Engine::FormatNumber(static_cast<double>(site.remaining), "N0"));
    EXPECT_EQ(shown.status, expected.status);
    EXPECT_EQ(shown.statusLine, expected.line);
    EXPECT_DOUBLE_EQ(shown.fill, expected.fill);
    EXPECT_EQ(shown.footer, expected.footer);
    EXPECT_EQ(shown.caption, expected.caption);
    EXPECT_EQ(shown.interactable, expected.interactable);
  }
}

TEST(ResourceSiteCardRules, TurkishTextsAndGroupedRemaining) {
  // Number grouping follows this culture, while the language of the texts follows the flag given
  // to Present. The test sets both to Turkish, which groups 12345 as 12.345.
  Engine::ScopedCulture culture(Engine::Culture::TrTR);
  Core::FrontierSpawn spawn = Resource("s-1", 12345, 20000);
  // With an occupant the status reads as gathering and the footer offers the search, although the
  // spawn is current and the player is free.
  spawn.Occupant = "fleet-2";
  Core::TestColony home;
  ResourceSiteCard::Facts facts;
  facts.spawn = &spawn;
  facts.current = true;
  facts.player = &home;
  const ResourceSiteCard::Presentation shown = ResourceSiteCard::Present(facts, false);
  EXPECT_EQ(shown.remaining, "12.345");
  EXPECT_EQ(shown.status, "Toplanıyor");
  EXPECT_EQ(shown.statusLine, "İlk varan toplar · Kaynak dönüşte depoya eklenir.");
  EXPECT_EQ(shown.caption, "HEDEF ARA");
}

TEST(ResourceSiteCardRules, CurrentAndVisibleSpawns) {
  Core::FrontierSpawn live = Resource("live");
  Core::FrontierSpawn spent = Resource("spent");
  spent.Spent = true;
  // Has the same expiry as the lapsed spawn below and differs only in being in combat, so the pair
  // shows that combat alone keeps an expired spawn visible, though never current.
  Core::FrontierSpawn fighting = Resource("fighting");
  fighting.ExpiresAt = 4000;
  fighting.InCombat = true;
  Core::FrontierSpawn lapsed = Resource("lapsed");
  lapsed.ExpiresAt = 4000;
  Core::FrontierSpawn nowhere = Resource("nowhere");
  // Everything else matches the live spawn, so the missing place alone must make both lookups
  // return null.
  nowhere.X = std::nan("");
  const Core::TestWorldState state = World({live, spent, fighting, lapsed, nowhere});
  struct Case {
    const char* id;
    bool current;
    bool visible;
  };
  // The two lapsed rows rely on Settled being 4000 or later; an id that is not in the list must
  // behave like an unfit spawn.
  for (const Case& c : {Case{"live", true, true}, Case{"spent", false, false}, Case{"fighting", false, true},
                        Case{"lapsed", false, false}, Case{"nowhere", false, false}, Case{"absent", false, false}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ResourceSiteCard::CurrentSpawn(&state, c.id, Settled) != nullptr, c.current);
    EXPECT_EQ(ResourceSiteCard::VisibleSpawn(&state, c.id, Settled) != nullptr, c.visible);
  }
  // A state without a frontier and a null state take separate exits in the lookup, so both are
  // tried.
  Core::TestWorldState bare;
  EXPECT_EQ(ResourceSiteCard::VisibleSpawn(&bare, "live", Settled), nullptr) << "no frontier in the document";
  EXPECT_EQ(ResourceSiteCard::VisibleSpawn(nullptr, "live", Settled), nullptr);
}

// The last pair is a name the table does not know. It must fall back to the key that EnergyCrystal
// also gets, so the spawn's text does not become part of the key.
TEST(ResourceSiteCardRules, TheHeroArtKeysComeFromTheFixedTable) {
  Core::FrontierSpawn spawn = Resource("s");
  for (const auto& [resource, key] :
       {std::pair{"Metal", "MetalCamp"}, std::pair{"Ionex", "IonexCamp"}, std::pair{"Water", "WaterCamp"},
        std::pair{"EnergyCrystal", "CrystalCamp"}, std::pair{"../../secret", "CrystalCamp"}}) {
    spawn.Resource = resource;
    EXPECT_EQ(MissionDispatchSheets::HeroArtKey(spawn), key) << resource;
  }
}

class ResourceSiteCardTest : public Fixture {};

TEST_F(ResourceSiteCardTest, AResourceSpawnOpensItsCardAndGatherOpensTheGatherSheet) {
  Start(true);
  SetWorld(World({Resource("s-1", 250, 1000)}));
  Hooks().ShowFrontierSpawn("s-1", true);
  EXPECT_EQ(CardTitle(), "RESOURCE SITE");
  EXPECT_EQ(TextIn("Viewport/Content/TargetHero/Heading"), "Metal Gathering Site · Lv 2");
  EXPECT_EQ(TextIn("Viewport/Content/TargetHero/Detail"), "X: 130   Y: 350");
  ASSERT_NE(Screen().AtlasView(), nullptr);
  // The same value as FocusZoom in the card's source, so the two must change together.
  EXPECT_FLOAT_EQ(Screen().AtlasView()->Zoom(), 22) << "focus aims at the spawn";
  Engine::GameObject* fill = InCard("Viewport/Content/ResourceMeter/ResourceFill");
  ASSERT_NE(fill, nullptr);
  // 250 remaining of 1000 puts the fill's right anchor at a quarter of the track.
  EXPECT_FLOAT_EQ(fill->GetComponent<Engine::UI::RectTransform>()->AnchorMax().x, 0.25f);
  ASSERT_NE(Footer("FrontierDispatch"), nullptr);
  EXPECT_EQ(FooterCaption("FrontierDispatch"), "GATHER");
  EXPECT_TRUE(Footer("FrontierDispatch")->IsInteractable());

  // Taken by another fleet between the refresh and the tap: the search, not the sheet.
  bool searched = false;
  Hooks().ShowFrontierSearch = [&searched] { searched = true; };
  // Changed without a refresh on purpose: the footer still carries the gather action, so only the
  // fresh read at the tap can notice the occupant.
  Doc().Frontier->Spawns[0].Occupant = "fleet-9";
  // Counted before the first tap, so the check for exactly one more request at the end also proves
  // that the tap leading to the search sent none.
  const size_t sent = transport.Requests().size();
  Footer("FrontierDispatch")->OnClick().Raise();
  EXPECT_TRUE(searched);
  // The search hook is only a stub here, so the resource card must still be in place.
  EXPECT_EQ(CardTitle(), "RESOURCE SITE");
  Refresh();
  EXPECT_EQ(FooterCaption("FrontierDispatch"), "FIND TARGET");

  // Free again: the tap opens the gathering sheet, which asks for its preview.
  Doc().Frontier->Spawns[0].Occupant.reset();
  // Needed before the next tap, because the footer now holds the search action and only a refresh
  // gives it back the gather action.
  Refresh();
  Footer("FrontierDispatch")->OnClick().Raise();
  frames.Step(0.02);
  EXPECT_EQ(CardTitle(), "GATHERING FLEET");
  // Checked after a frame has run, and asserted so that the last request is read only when there
  // is one.
  ASSERT_EQ(transport.Requests().size(), sent + 1);
  EXPECT_NE(transport.Requests().back().Url.find("gather-preview"), std::string::npos);
}

TEST_F(ResourceSiteCardTest, ACreatureIdGoesToTheAttackCard) {
  Start(true);
  Core::FrontierSpawn creature = Resource("c-1");
  creature.Kind = "creature";
  creature.Resource.reset();
  SetWorld(World({creature}));
  std::vector<std::pair<std::string, bool>> attacks;
  // Records each call, so the test sees both that the attack card is asked for once and that id
  // and focus arrive unchanged.
  Hooks().ShowAttackSpawn184 = [&attacks](const std::string& id, bool focus) { attacks.emplace_back(id, focus); };
  Hooks().ShowFrontierSpawn("c-1", true);
  ASSERT_EQ(attacks.size(), 1u);
  EXPECT_EQ(attacks[0], std::pair(std::string("c-1"), true));
  EXPECT_NE(CardTitle(), "RESOURCE SITE");
}

TEST_F(ResourceSiteCardTest, ASpawnInCombatPastExpiryKeepsItsCardWithoutGatherAndDoesNotReopen) {
  Start(true);
  Core::FrontierSpawn fighting = Resource("s-1");
  // One past the test's time, so the spawn is just still current and the button starts enabled.
  fighting.ExpiresAt = Settled + 1;
  SetWorld(World({fighting}));
  Hooks().ShowFrontierSpawn("s-1", false);
  EXPECT_TRUE(Footer("FrontierDispatch")->IsInteractable());

  // Past its expiry but still fighting: visible, not current.
  Doc().Frontier->Spawns[0].ExpiresAt = Settled - 10;
  // Combat is what keeps the spawn on the map now that its expiry has passed; without it the next
  // refresh would turn the card to its unavailable form.
  Doc().Frontier->Spawns[0].InCombat = true;
  const int32_t revision = Screen().DetailsRevision();
  // Repeated because a refresh that reopened the card for a spawn that is only visible would do so
  // each time and move the revision.
  for (int i = 0; i < 5; ++i) Refresh();
  EXPECT_EQ(Screen().DetailsRevision(), revision) << "the card was not redrawn";
  EXPECT_EQ(CardTitle(), "RESOURCE SITE");
  // The site is neither empty nor occupied, so the footer keeps its gather caption; only the lost
  // currency disables it.
  EXPECT_EQ(FooterCaption("FrontierDispatch"), "GATHER");
  EXPECT_FALSE(Footer("FrontierDispatch")->IsInteractable());

  // Once the map no longer shows it, the card turns to its unavailable form, once.
  Doc().Frontier->Spawns[0].Spent = true;
  Refresh();
  EXPECT_EQ(CardTitle(), "TARGET UNAVAILABLE");
  // Taken after the change of form, so the next refresh shows that the unavailable card is not
  // drawn over and over.
  const int32_t unavailable = Screen().DetailsRevision();
  Refresh();
  EXPECT_EQ(Screen().DetailsRevision(), unavailable);
  // The unavailable form has its own search button in the content, so the pinned footer of the
  // earlier card must be gone.
  EXPECT_EQ(Footer("FrontierDispatch"), nullptr) << "no pinned action is left over";
}

TEST_F(ResourceSiteCardTest, AnUnknownSpawnOrAMissingFrontierShowsTheUnavailableForm) {
  Start(false);
  bool searched = false;
  // Set before opening, because the form decides while drawing whether its button has an action.
  Hooks().ShowFrontierSearch = [&searched] { searched = true; };
  Core::TestWorldState bare = World({});
  // Without a frontier the lookup ends before any id is compared, so this takes the same path to
  // the unavailable form as an unknown id.
  bare.Frontier.reset();
  SetWorld(bare);
  Hooks().ShowFrontierSpawn("s-404", true);
  EXPECT_EQ(CardTitle(), "HEDEF KULLANILAMIYOR");
  Engine::UI::Button* again = ButtonIn("Viewport/Content/FrontierSearchAgain");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsInteractable());
  again->OnClick().Raise();
  EXPECT_TRUE(searched);
}

TEST_F(ResourceSiteCardTest, TheOwnMarchToTheSpawnMakesTheFooterTheActiveFleet) {
  Start(true);
  Core::TestWorldState state = World({Resource("s-1")});
  state.Colonies[0].March.emplace();
  // The target alone makes the footer the active fleet; Present does not look at the phase. The
  // spawn has no occupant, so the result does not come from occupation.
  state.Colonies[0].March->Target = "s-1";
  state.Colonies[0].March->Phase = "gathering";
  SetWorld(state);
  bool fleet = false;
  // Set before opening, because the refresh disables the fleet button while this hook is empty.
  Hooks().ShowFrontierFleet = [&fleet] { fleet = true; };
  Hooks().ShowFrontierSpawn("s-1", false);
  EXPECT_EQ(FooterCaption("FrontierDispatch"), "ACTIVE FLEET");
  EXPECT_EQ(TextIn("Viewport/Content/Notice/Message"),
            "Your fleet is deployed. Wait for its return before sending again.");
  ASSERT_TRUE(Footer("FrontierDispatch")->IsInteractable());
  Footer("FrontierDispatch")->OnClick().Raise();
  EXPECT_TRUE(fleet);
}

TEST_F(ResourceSiteCardTest, TheCardDrawsInBothLanguages) {
  for (bool english : {false, true}) {
    const std::string language = english ? "en" : "tr";
    SCOPED_TRACE(language);
    // Each language gets its own start and stop, so no card or text from the first pass can show
    // in the second picture.
    Start(english);
    Core::FrontierSpawn spawn = Resource("s-1", 640, 1000);
    spawn.Resource = "Water";
    SetWorld(World({spawn}));
    Hooks().ShowFrontierSpawn("s-1", true);
    frames.StepFrames(2, 0.3);
    // Checks only that the picture could be drawn and written; its content is not compared with
    // anything.
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("resource_site_" + language + ".png").string()).ok);
    Stop();
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
