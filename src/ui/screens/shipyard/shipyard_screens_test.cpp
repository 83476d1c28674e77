/*
 * Exercises the shipyard screens through a running HUD over a fresh colony, with a fake client in
 * place of the server. A test starts the fixture, puts up a shipyard, sets the stock, the page's
 * choice or the lanes, and then opens the yard or a warship page. Objects are looked up by name in
 * the sheet on top, and a tap is followed by one frame so that the screen has caught up before it
 * is read. Results are checked on the texts and switches shown, on the session's lanes, stock and
 * wallet, and on the commands the client recorded. The choice, the stock and the lanes have to be
 * in place before the page is opened, or a refresh must follow the change.
 */
#include "ui/screens/shipyard/shipyard_screens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/building_definition.h"
#include "core/construction_state.h"
#include "core/game_clock.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/unit_production_save_data.h"
#include "core/time_provider.h"
#include "economy/buildings/building_instance.h"
#include "economy/buildings/building_manager.h"
#include "economy/items/quick_finish.h"
#include "economy/production/resource_inventory.h"
#include "economy/units/production_lane.h"
#include "economy/units/unit_production_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/core/game_object.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "testing/crate_owners_seam.h"
#include "testing/fake_crate_owner.h"
#include "testing/frame_driver.h"
#include "testing/local_playtest_tools_seam.h"
#include "testing/offline_hud.h"
#include "testing/server_colony_economy_seam.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/roads/crate_approval.h"
#include "ui/hud/texts/unit_texts.h"
#include "ui/kit/shipyard_ship_art.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {
namespace {

using Core::ProductionLaneState;

// Raider is the default class of the lane, choice and page helpers, and Guardian serves as the
// second lane that must stay unaffected.
constexpr const char* Raider = "Unit_Raider";
constexpr const char* Guardian = "Unit_Guardian";

// The shipyard family's HUD over a new colony of the shipped game data, a fresh colony in a
// folder of its own at every start.
class ShipyardScreensTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  ShipyardScreensTest() : OfflineHud(ShipyardScreens::Rows()) {}
  // Stop runs in the body because it needs the frame driver, and the members are destroyed only
  // after the body has finished.
  ~ShipyardScreensTest() override { Stop(); }

  // May be called again within one test, which the case loops do to give each case a new colony
  // and client. A failed start ends this function but not the test that called it.
  void Start(bool english = false, bool configured = false) {
    // The old HUD is ended first, while the frame driver it runs on still exists.
    Stop();
    frames.reset();
    // The old folder is released before the next is made; assigning alone would construct the new
    // one while the old one still existed.
    folder.reset();
    folder = std::make_unique<Testing::ScopedDataFolder>();
    frames = std::make_unique<Testing::FrameDriver>();
    // A new client drops the recorded commands, the busy flag, the reply hook and the credential
    // generation left by an earlier case.
    client = Testing::FakeArenaRemoteClient();
    ASSERT_TRUE(StartHud(*frames, english, configured));
    // Answers whatever the HUD requested while starting, so that a test begins with no call in
    // flight.
    Drain();
  }
  // Clearing the pointer makes a second call do nothing, which Start and the destructor rely on.
  void Stop() {
    if (hud) End(*frames);
    hud = nullptr;
  }
  void Step() { frames->Step(0.02); }
  // The count is read again on each round, so a request sent while an answer is handled is
  // answered as well. The frame at the end lets the HUD act on the replies, and what that frame
  // sends needs another Drain.
  void Drain() {
    while (client.InFlight() > 0) client.AnswerNext();
    Step();
  }
  int64_t Now() const { return session->Clock()->Now(); }
  // Moves the time source under the session's clock. The cast is to a reference, so it throws if
  // the session does not run on the fake provider.
  void Advance(int64_t seconds) { dynamic_cast<Core::FakeTimeProvider&>(*session->TimeProvider()).Advance(seconds); }

  // Takes the next fixed slot for the building, so one must be free. The level matters to the
  // batch size: tests that need a capacity of at least 10 build at level 6.
  Economy::BuildingInstance& Shipyard(int32_t level = 1) {
    Economy::BuildingManager& buildings = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding("SpaceShipyard");
    return buildings.Create(kind, *buildings.NextFixedSlot(kind), level, Core::ConstructionState::Idle);
  }
  // The shipyard draws power while it works.
  void Power() {
    Economy::BuildingManager& buildings = *session->Buildings();
    const Core::BuildingDefinition* kind = session->Database()->GetBuilding("FusionReactor");
    buildings.Create(kind, *buildings.NextFixedSlot(kind), 3, Core::ConstructionState::Idle);
  }
  const Core::ResourceDefinition* Resource(const char* id) { return session->Database()->GetResource(id); }
  void Give(const char* resource, double amount) { session->Inventory()->ForceAdd(Resource(resource), amount); }
  // Leaves EnergyCrystal alone, although Empty clears it too.
  void Plenty() {
    for (const char* id : {"Metal", "Ionex", "Water"}) Give(id, 10'000'000);
  }
  // Empties the colony's stock of every resource.
  void Empty() {
    Economy::ResourceInventory& inventory = *session->Inventory();
    for (const char* id : {"Metal", "Ionex", "Water", "EnergyCrystal"})
      ASSERT_TRUE(inventory.TrySpend(std::vector<Core::ResourceAmount>{{Resource(id), inventory.Get(Resource(id))}}));
  }
  // Exactly what `count` ships of the tier cost, on an empty stock.
  void GiveFor(const char* unit, int32_t tier, int32_t count) {
    // Emptying first matters because leftovers from an earlier case could pay for one more ship.
    // The cost is asked for the whole batch at once, so a count of 7 gives the price of a batch of
    // 7.
    Empty();
    for (const Core::ResourceAmount& cost : session->UnitProduction()->ProductionCost(unit, tier, count))
      session->Inventory()->ForceAdd(cost.resource, cost.amount);
  }

  // Tests ask for the lane anew after loading jobs or pressing a button instead of holding on to
  // the reference.
  const Economy::ProductionLane& Lane(const char* unit = Raider) {
    return *session->UnitProduction()->LaneFor(unit, Core::ProductionLaneKind::Production);
  }
  std::string LaneId(const char* unit = Raider) { return Lane(unit).LaneId(); }
  // A reference to the page's stored choice, so a test can assign it before opening the page. In a
  // value such as {0, 1, 4} the second number is the tier and the third the count.
  UnitWorkChoice& Choice(const char* unit = Raider) { return hud->Units().unitWorkChoices()[LaneId(unit)]; }
  // The lanes named hold these jobs; every other lane is idle.
  struct Row {
    // Tests fill this by position, so the order of the fields is part of how the tables below
    // read.
    const char* unit;
    ProductionLaneState state;
    // Seconds from now to the end of the batch. A negative value puts the end in the past: -5
    // means it finished five seconds ago.
    int64_t remaining;
    std::string job = "job-7";
    bool paused = false;
    bool stalled = false;
    bool serverOwned = false;
    int32_t tier = 2;
  };
  // Goes through the loading of saved data instead of starting batches, so no stock is spent and
  // states that are awkward to reach by play, such as paused past the end, can be set directly.
  void Jobs(const std::vector<Row>& rows) {
    Core::UnitProductionSaveData saved;
    for (const Row& row : rows) {
      Core::ProductionLaneSaveData lane;
      lane.LaneId = LaneId(row.unit);
      lane.UnitId = row.unit;
      lane.Tier = row.tier;
      // A fixed amount, which is why the expected labels end in ×6 and a collection adds 6 ships.
      lane.Quantity = 6;
      lane.JobId = row.job;
      // The batch began 300 seconds ago and its schedule covers that time plus the rest. With 600
      // remaining the schedule is 900 seconds and a third of it is done.
      lane.StartedAt = Now() - 300;
      lane.CompletesAt = Now() + row.remaining;
      lane.ScheduledSeconds = 300 + row.remaining;
      lane.State = row.state;
      // The two flags are set independently of the state, so a batch can be ready and paused, or
      // ready and stalled, at once.
      lane.PlayerPaused = row.paused;
      lane.EnergyStalled = row.stalled;
      lane.ServerOwned = row.serverOwned;
      saved.Lanes.push_back(lane);
    }
    // One load replaces the whole set of lanes, so an empty list leaves them all idle.
    session->UnitProduction()->LoadFrom(session->Fleet(), &saved);
  }

  ShipyardScreens& Screens() { return hud->Feature<ShipyardScreens>(); }
  void OpenYard(Economy::BuildingInstance& building) {
    Screens().OpenShipyard(&building);
    Step();
  }
  void OpenShip(Economy::BuildingInstance& building, const char* unit = Raider) {
    Screens().OpenWarship(&building, unit);
    Step();
  }

  // Looks in the sheet on top and nowhere else, and gives null when no sheet is open.
  Engine::GameObject* Find(const std::string& name) const {
    Engine::GameObject* sheet = hud->Sheets().Modal();
    return sheet ? FindUnder(*sheet, name) : nullptr;
  }
  // Depth first, and the first match wins. An object waiting to be destroyed does not match, so
  // after a redraw the name leads to the new object and not to the one it replaced.
  static Engine::GameObject* FindUnder(Engine::GameObject& root, const std::string& name) {
    if (root.Name() == name && !root.IsDestroyPending()) return &root;
    for (size_t i = 0; i < root.ChildCount(); ++i)
      if (Engine::GameObject* found = FindUnder(*root.Child(i), name)) return found;
    return nullptr;
  }
  // Accepts the name of a text or of a button, and for a button gives its caption.
  Engine::UI::Text* Label(const std::string& name) const {
    Engine::GameObject* object = Find(name);
    if (!object) return nullptr;
    if (auto* text = object->GetComponent<Engine::UI::Text>()) return text;
    if (auto* button = object->GetComponent<Engine::UI::Button>()) return CaptionOf(*button);
    return nullptr;
  }
  // The placeholder keeps an absent label apart from one that is drawn but empty.
  std::string TextOf(const std::string& name) const {
    Engine::UI::Text* text = Label(name);
    return text ? text->GetText() : "<none>";
  }
  // The search stays under one class's card because the cards share the names of their parts, such
  // as LaneStatus.
  std::string CardText(const char* unit, const char* part) const {
    Engine::GameObject* card = Find(std::string("ShipClass:") + unit);
    Engine::GameObject* child = card ? FindUnder(*card, part) : nullptr;
    auto* text = child ? child->GetComponent<Engine::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // Also false when no such object is drawn, so a false result does not prove that the button is
  // there.
  bool On(const std::string& name) const {
    Engine::GameObject* object = Find(name);
    auto* selectable = object ? object->GetComponent<Engine::UI::Selectable>() : nullptr;
    return selectable && selectable->IsInteractable();
  }
  // Asks the whole hierarchy, so a part counts as hidden when one of its parents is switched off.
  bool Shown(const std::string& name) const {
    Engine::GameObject* object = Find(name);
    return object && object->ActiveInHierarchy();
  }
  // False when there is no such button or it refuses the press. The frame runs after an accepted
  // press, so the caller sees the result already drawn.
  bool Tap(const std::string& name) {
    Engine::GameObject* object = Find(name);
    auto* button = object ? object->GetComponent<Engine::UI::Button>() : nullptr;
    if (!button || !button->Press()) return false;
    Step();
    return true;
  }
  // Runs the open sheet's own refresh at once; a sheet that has none just gets the frame.
  void Refresh() {
    if (const auto& refresh = hud->Sheets().RefreshDetails()) refresh();
    Step();
  }
  Engine::UI::Slider* Slider() const {
    Engine::GameObject* object = Find("ShipQuantitySlider");
    return object ? object->GetComponent<Engine::UI::Slider>() : nullptr;
  }

  // The save file as written last.
  std::string SavedText() const {
    // Reads the file anew on each call. If it cannot be opened the result is an empty string, in
    // which no job id will be found.
    std::ifstream file(folder->Path() / QuarnHalvane::Session::GameSession::SavesFolder / "debug.json");
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // Declared before the frame driver, so it is destroyed after it.
  std::unique_ptr<Testing::ScopedDataFolder> folder;
  std::unique_ptr<Testing::FrameDriver> frames;
};

TEST(ShipyardAffordableQuantity, TheBisectionFindsTheLargestCountTheStockPays) {
  struct Case {
    const char* name;
    int32_t capacity;
    int32_t stock;  // ships' worth of stock, at 3 a ship
    int32_t expected;
  };
  // Covers both ends of the range, a stock above the capacity, and a long range whose answer lies
  // near its start.
  const std::vector<Case> cases = {
      {"capacity 10, stock for 7", 10, 7, 7},    {"stock for none", 10, 0, 0},
      {"capacity 1 with one paid", 1, 1, 1},     {"stock beyond the capacity", 10, 40, 10},
      {"exactly the capacity", 10, 10, 10},      {"no capacity", 0, 5, 0},
      {"a large batch, stock for 1", 500, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The longest case has 501 possible answers, 0 to 500, and nine halvings tell 512 apart, so
    // the limit of 10 leaves one spare.
    int probes = 0;
    const int32_t found = ShipyardScreens::AffordableQuantity(c.capacity, [&](int32_t count) {
      ++probes;
      // A count of 0 costs nothing and needs no question, so the predicate must be asked about 1
      // or more and never about more than the capacity.
      EXPECT_GE(count, 1);
      EXPECT_LE(count, c.capacity);
      // With stock for 7, a count of 7 needs 21 of the 21 in stock and passes, while 8 needs 24
      // and fails.
      return count * 3 <= c.stock * 3;
    });
    EXPECT_EQ(found, c.expected);
    // A bisection, not a walk: about log2 of the capacity.
    EXPECT_LE(probes, 10);
  }
}

// The button is off in two situations: the count already equals the affordable one, or nothing is
// affordable, even though the count of 1 then differs from 0.
TEST_F(ShipyardScreensTest, TheSelectQuantityButtonOffersTheAffordableCountOnlyWhenItDiffers) {
  struct Case {
    const char* name;
    int32_t paid;  // ships the stock pays for; -1 none at all
    int32_t count;
    bool on;
  };
  Start(true);
  Economy::BuildingInstance& yard = Shipyard(6);
  const int32_t capacity = session->UnitProduction()->ProductionCapacity(Raider);
  // Keeps the case of 7 ships below a full batch; with a smaller capacity the limit would come
  // from the lane and not from the stock.
  ASSERT_GE(capacity, 10);
  const std::vector<Case> cases = {
      {"stock for 7 of a larger batch", 7, 1, true},
      {"none paid", -1, 1, false},
      {"the count already the affordable one", 7, 7, false},
      {"stock beyond the batch", capacity + 5, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.paid < 0)
      Empty();
    else
      GiveFor(Raider, 1, c.paid);
    // Has to come before the page is opened, so that the page is drawn with this count.
    Choice() = {0, 1, c.count};
    OpenShip(yard);
    // The smaller of stock and batch: 7 paid for gives 7, and a stock for five more than the
    // capacity gives the capacity.
    const int32_t affordable = c.paid < 0 ? 0 : std::min(c.paid, capacity);
    const std::string shown = Engine::FormatNumber(affordable, "N0");
    EXPECT_EQ(TextOf("ShipAffordable"), "SELECT QTY · " + shown);
    EXPECT_EQ(TextOf("ShipCapacity"),
              "Batch capacity: " + Engine::FormatNumber(capacity, "N0") + "\nAffordable: " + shown);
    EXPECT_EQ(On("ShipAffordable"), c.on);
    if (!c.on) continue;
    ASSERT_TRUE(Tap("ShipAffordable"));
    // One tap has to reach the stored choice, the slider and the label alike, and then switch its
    // own button off.
    EXPECT_EQ(Choice().Count, affordable);
    EXPECT_EQ(Slider()->Value(), static_cast<float>(affordable));
    EXPECT_EQ(TextOf("ShipQuantity"), hud->Units().UnitLabel(Raider, 1) + " ×" + shown);
    EXPECT_FALSE(On("ShipAffordable")) << "now equal to the count";
    EXPECT_TRUE(On("ShipStart"));
  }
}

TEST_F(ShipyardScreensTest, TenTiersLieInTwoRowsAndATierChangeResetsTheCountButNotWhileBusy) {
  Start();
  Plenty();
  Economy::BuildingInstance& yard = Shipyard(6);
  Choice() = {0, 1, 4};
  OpenShip(yard);
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    Engine::GameObject* button = Find("ShipTier:" + std::to_string(n));
    ASSERT_NE(button, nullptr);
    const Engine::UI::RectTransform& rect = Engine::UI::RectTransform::Require(*button);
    // Tiers 1 to 5 take the upper half and 6 to 10 the lower, in five columns. Tier 8 has the
    // remainder 2, so it starts at 0.4 of the width in the lower row.
    EXPECT_EQ(rect.AnchorMin().y, n <= 5 ? 0.5f : 0.0f);
    EXPECT_EQ(rect.AnchorMin().x, static_cast<float>((n - 1) % 5) / 5);
    EXPECT_EQ(TextOf("ShipTier:" + std::to_string(n)), "T" + std::to_string(n));
  }
  EXPECT_EQ(Find("ShipTier:11"), nullptr);
  EXPECT_EQ(Find("ShipTier:1")->GetComponent<Engine::UI::Image>()->GetColor(), ShipyardScreens::TierChosen);
  ASSERT_TRUE(Tap("ShipTier:3"));
  EXPECT_EQ(Choice().Tier, 3);
  // The count of 4 chosen for tier 1 falls back to 1 with the new tier.
  EXPECT_EQ(Choice().Count, 1);
  EXPECT_EQ(Find("ShipTier:3")->GetComponent<Engine::UI::Image>()->GetColor(), ShipyardScreens::TierChosen);
  EXPECT_EQ(Find("ShipTier:1")->GetComponent<Engine::UI::Image>()->GetColor(), ColonyHudTables::Surface);

  // A busy lane shows its own tier and takes no tier.
  Jobs({{Raider, ProductionLaneState::Active, 600, "job-7", false, false, false, 5}});
  // The stored choice says tier 3 while the lane builds tier 5, so the highlighted button shows
  // which of the two the page follows.
  Choice() = {0, 3, 4};
  OpenShip(yard);
  ASSERT_NE(Find("ShipProductionStatus"), nullptr);
  EXPECT_EQ(Find("ShipTier:5")->GetComponent<Engine::UI::Image>()->GetColor(), ShipyardScreens::TierChosen);
  for (int n = 1; n <= 10; ++n) EXPECT_FALSE(On("ShipTier:" + std::to_string(n))) << n;
  // Pressed directly, with the result ignored, since the point is that the choice stays as it was.
  Find("ShipTier:2")->GetComponent<Engine::UI::Button>()->Press();
  EXPECT_EQ(Choice().Tier, 3);
  EXPECT_EQ(Choice().Count, 4);
}

TEST_F(ShipyardScreensTest, EachCardSaysWhatItsLaneDoes) {
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::string label;
    std::string status;
    bool gold;
  };
  Start(true);
  Economy::BuildingInstance& yard = Shipyard(3);
  // Tier 2 is what a row holds unless it names another, so every busy case carries this title. An
  // idle lane shows the bare class title instead.
  const std::string tiered = hud->Units().UnitLabel(Raider, 2);
  const std::vector<Case> cases = {
      {"empty", {}, hud->Units().UnitTitle(Raider), "Open production", false},
      {"ready", {{Raider, ProductionLaneState::Collect, -5}}, tiered, "COLLECT · ×6", true},
      {"paused", {{Raider, ProductionLaneState::Active, 600, "job-7", true}}, tiered, "Paused", false},
      {"stalled",
       {{Raider, ProductionLaneState::Active, 600, "job-7", false, true}},
       tiered,
       "Waiting for energy",
       false},
      {"running", {{Raider, ProductionLaneState::Active, 600}}, tiered, "×6 · " + UiFormat::Duration(600), false},
  };
  // The cases share one session, because each load replaces the lanes of the case before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Jobs(c.rows);
    OpenYard(yard);
    EXPECT_EQ(CardText(Raider, "ClassTitle"), c.label);
    EXPECT_EQ(CardText(Raider, "LaneStatus"), c.status);
    Engine::GameObject* status = FindUnder(*Find(std::string("ShipClass:") + Raider), "LaneStatus");
    EXPECT_EQ(status->GetComponent<Engine::UI::Text>()->GetColor(),
              c.gold ? ColonyHudTables::Gold : ColonyHudTables::Muted);
    // The card can be pressed in every state, since it either collects or opens the class's page.
    EXPECT_TRUE(On(std::string("ShipClass:") + Raider));
    // No case gives this class a job, so its card must stay idle whatever the other lane does.
    EXPECT_EQ(CardText(Guardian, "LaneStatus"), "Open production");
  }
  EXPECT_EQ(TextOf("Level"), "Level 3");
  EXPECT_NE(Find("ShipArt:Unit_Warship"), nullptr);
}

TEST_F(ShipyardScreensTest, AReadyCardCollectsAndWhileTheCollectionRunsEveryCollectButtonIsOff) {
  Start(false, true);
  Economy::BuildingInstance& yard = Shipyard(3);
  Jobs({{Raider, ProductionLaneState::Collect, -5, "job-r"}, {Guardian, ProductionLaneState::Collect, -5, "job-g"}});
  OpenYard(yard);
  ASSERT_TRUE(On(std::string("ShipClass:") + Raider));
  ASSERT_TRUE(On(std::string("ShipClass:") + Guardian));
  const int32_t before = session->UnitProduction()->ReadyOf(Raider, 2);
  // Holds the collection in its queue, so the screen can be checked while it is pending. Without
  // this it could be over before the buttons are looked at.
  client.busy = true;  // the collection waits for the client
  ASSERT_TRUE(Tap(std::string("ShipClass:") + Raider));
  EXPECT_EQ(Title(), "Uzay Tersanesi") << "collects instead of opening the page";
  EXPECT_TRUE(hud->Context().Busy().productionCollectionQueued);
  EXPECT_FALSE(On(std::string("ShipClass:") + Raider));
  // The second card was not tapped, but a pending collection blocks all of them until it is done.
  EXPECT_FALSE(On(std::string("ShipClass:") + Guardian));
  client.busy = false;
  Step();
  Step();
  // The loaded batch held 6 ships of tier 2, and they arrive once.
  EXPECT_EQ(session->UnitProduction()->ReadyOf(Raider, 2), before + 6);
  EXPECT_TRUE(Lane(Raider).IsEmpty());
  EXPECT_EQ(CardText(Raider, "LaneStatus"), "Üretim ekranını aç");
  EXPECT_TRUE(On(std::string("ShipClass:") + Guardian));
  // A tap on an idle card opens its page.
  ASSERT_TRUE(Tap(std::string("ShipClass:") + Raider));
  EXPECT_EQ(Title(), hud->Units().UnitTitle(Raider));
}

TEST_F(ShipyardScreensTest, AnOfflineStartSpendsOnceSavesAndShowsTheJob) {
  Start();
  Economy::BuildingInstance& yard = Shipyard(3);
  Plenty();
  Choice() = {0, 1, 3};
  OpenShip(yard);
  // Cost and stock are read before the tap, because the start spends from that stock.
  const std::vector<Core::ResourceAmount> cost = session->UnitProduction()->ProductionCost(Raider, 1, 3);
  const double metal = session->Inventory()->Get(Resource("Metal"));
  EXPECT_FALSE(On("ShipStartVelix")) << "no server and no playtest gate";
  ASSERT_TRUE(On("ShipStart")) << TextOf("ShipReason");
  EXPECT_EQ(TextOf("ShipStart"), hud->Units().UnitTitle(Raider, 1) + "\nÜRET");
  ASSERT_TRUE(Tap("ShipStart"));
  ASSERT_TRUE(Lane().IsActive());
  EXPECT_EQ(Lane().Quantity(), 3);
  // Adds up all the parts in Metal, so the check holds even if the cost lists that resource more
  // than once.
  double paid = 0;
  for (const Core::ResourceAmount& part : cost)
    if (part.resource == Resource("Metal")) paid += part.amount;
  EXPECT_DOUBLE_EQ(session->Inventory()->Get(Resource("Metal")), metal - paid);
  EXPECT_NE(Find("ShipProductionStatus"), nullptr);
  // The start dock belongs to the idle page and has to go once the lane has a batch.
  EXPECT_EQ(Find("ShipActionDock"), nullptr);
  EXPECT_EQ(TextOf("ShipBatch"), hud->Units().UnitLabel(Raider, 1) + " ×3");
  // The id is looked for in the file itself, which shows that the save was written after the job
  // was created.
  EXPECT_NE(SavedText().find(Lane().JobId()), std::string::npos) << "saved with the job";
}

TEST_F(ShipyardScreensTest, TheFastStartOpensUnderThePlaytestGateAndFinishesTheNewBatchOnce) {
  Start();
  // Opened before the page is drawn. With no server configured, this gate is what makes the fast
  // start available.
  Testing::LocalPlaytestToolsSeam::Open(true);
  Economy::BuildingInstance& yard = Shipyard(3);
  Plenty();
  Choice() = {0, 1, 2};
  OpenShip(yard);
  // The arguments run count, then tier, the other way round from ProductionCost: here 2 ships of
  // tier 1.
  const int64_t velix = Economy::QuickFinish::VelixCost(session->UnitProduction()->ProductionSeconds(Raider, 2, 1));
  ASSERT_GT(velix, 0);
  session->Diamond()->Grant(velix + 10);
  // The page is already open, so it needs a refresh to take the granted Velix into account.
  Refresh();
  // Read after the grant, so the later difference is the price of the fast start alone, whatever
  // the wallet held before.
  const int64_t balance = session->Diamond()->Balance();
  EXPECT_EQ(TextOf("ShipStartVelix"), "VELIX İLE TAMAMLA\n" + std::to_string(velix) + " Velix");
  ASSERT_TRUE(On("ShipStartVelix"));
  ASSERT_TRUE(Tap("ShipStartVelix"));
  EXPECT_TRUE(Lane().AwaitsCollection());
  EXPECT_EQ(session->Diamond()->Balance(), balance - velix);
  EXPECT_EQ(TextOf("ShipRemaining"), "Üretim tamamlandı");
  EXPECT_TRUE(Shown("ShipDeliveryDock"));
  EXPECT_FALSE(Shown("ShipFinishActions"));

  // Without the Velix it costs, the fast start stays off.
  ASSERT_TRUE(Tap("ShipCollect"));
  Step();
  ASSERT_TRUE(Lane().IsEmpty());
  OpenShip(yard);
  // Takes the whole balance. The refresh must then turn off the fast start and leave the normal
  // one on, as that costs no Velix.
  ASSERT_TRUE(session->Diamond()->TrySpend(session->Diamond()->Balance()));
  Refresh();
  EXPECT_FALSE(On("ShipStartVelix"));
  EXPECT_TRUE(On("ShipStart"));
  // The gate is opened through a static call and not through the fixture, so it is closed again
  // for the tests that follow.
  Testing::LocalPlaytestToolsSeam::Open(false);
}

TEST_F(ShipyardScreensTest, WithAServerTheStartsGoAsCommandsAndVelixWaitsForTheNewJob) {
  struct Case {
    const char* name;
    const char* press;
    bool replyPutsJob;
    std::vector<std::string> actions;
  };
  // The third case differs from the second only in the reply. The speed-up has to name the new
  // job, so while the lane does not hold one the second command must not go out.
  const std::vector<Case> cases = {
      {"normal", "ShipStart", true, {"produce"}},
      {"fast, the lane holds the new job", "ShipStartVelix", true, {"produce", "speedup"}},
      {"fast, the reply has not reached the lane", "ShipStartVelix", false, {"produce"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarted for each case, so the list of recorded commands begins empty.
    Start(false, true);
    client.EditView().Progress.emplace();
    Economy::BuildingInstance& yard = Shipyard(3);
    Plenty();
    session->Diamond()->Grant(100'000);
    hud->Units().SetFundUseSupport(true);
    Choice() = {0, 1, 4};
    OpenShip(yard);
    // Stands in for the server's effect on the colony: when the produce command succeeds, the lane
    // receives a server-owned job. It holds references to the case, which lasts as long as this
    // round of the loop.
    client.onColonySuccess = [&](const Testing::FakeArenaRemoteClient::ColonyCommandCall& call) {
      if (call.action == "produce" && c.replyPutsJob)
        Jobs({{Raider, ProductionLaneState::Active, 900, "job-server", false, false, true, 1}});
    };
    ASSERT_TRUE(On(c.press));
    ASSERT_TRUE(Tap(c.press));
    EXPECT_TRUE(Lane().IsEmpty()) << "the server starts it, not the local rules";
    // Even the fast start sends just the produce command at first; its speed-up waits for the
    // reply.
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    const Engine::Json::Value& produce = client.colonyCommands[0].values;
    EXPECT_EQ(client.colonyCommands[0].action, "produce");
    EXPECT_EQ(produce.Find("unit")->AsString(), Raider);
    EXPECT_EQ(produce.Find("tier")->AsInt64(), 1);
    EXPECT_EQ(produce.Find("count")->AsInt64(), 4);
    EXPECT_TRUE(produce.Find("support")->AsBool());
    Drain();
    // The first drain answers the produce command and runs a frame, and the second answers a
    // speed-up sent as a result.
    Drain();
    std::vector<std::string> actions;
    for (const auto& call : client.colonyCommands) actions.push_back(call.action);
    EXPECT_EQ(actions, c.actions);
    if (c.actions.size() == 2) {
      // A speed-up names the job by a key made of the word lane, the lane's id and the job's id,
      // joined by colons.
      EXPECT_EQ(client.colonyCommands[1].values.Find("job")->AsString(), "lane:" + LaneId() + ":job-server");
    }
    EXPECT_EQ(Find("ShipProductionStatus") != nullptr, c.replyPutsJob) << "redrawn as the lane now is";
  }
}

TEST_F(ShipyardScreensTest, ALateReplyAfterASwitchRedrawsNothing) {
  struct Case {
    const char* name;
    bool otherSheet;
  };
  for (const Case& c : {Case{"another sheet opened", true}, Case{"another sign-in", false}}) {
    SCOPED_TRACE(c.name);
    Start(false, true);
    client.EditView().Progress.emplace();
    Economy::BuildingInstance& yard = Shipyard(3);
    Plenty();
    OpenShip(yard);
    ASSERT_TRUE(Tap("ShipStart"));
    ASSERT_EQ(client.colonyCommands.size(), 1u);
    if (c.otherSheet)
      hud->Sheets().OpenSheet("Elsewhere");
    else
      client.credentialGeneration = 2;
    // Noted after the switch and before the reply, so the comparison catches a redraw caused by
    // the reply.
    Engine::GameObject* shown = hud->Sheets().Modal();
    Drain();
    EXPECT_EQ(hud->Sheets().Modal(), shown);
    // The reply must still release the busy mark although its page is gone; otherwise the actions
    // waiting on it would stay blocked.
    EXPECT_FALSE(hud->Context().Busy().allianceEconomyBusy);
  }
}

TEST_F(ShipyardScreensTest, ACostCratesCanCoverShowsTheHintThenTheApprovalWhichStartsTheBatch) {
  struct Case {
    const char* name;
    const char* press;
    bool fast;
  };
  for (const Case& c : {Case{"normal", "ShipStart", false}, Case{"fast", "ShipStartVelix", true}}) {
    SCOPED_TRACE(c.name);
    Start();
    Testing::LocalPlaytestToolsSeam::Open(c.fast);
    Testing::FakeCrateOwner quest{true};
    Testing::FakeCrateOwner event;
    Testing::FakeCrateOwner choice;
    // One pack of 1,000 Metal, which has to cover what two ships of tier 1 need, since the stock
    // of Metal is emptied below.
    quest.Put("q1", Testing::FakeCrateOwner::Pack{1, {{"Metal", 1'000}}});
    Testing::CrateOwnersSeam::Set(*session, &quest, &event, &choice);
    Economy::BuildingInstance& yard = Shipyard(3);
    Plenty();
    session->Diamond()->Grant(1'000);
    // Takes away the Metal alone, so it is the one resource the crates have to make up.
    Economy::ResourceInventory& inventory = *session->Inventory();
    ASSERT_TRUE(
        inventory.TrySpend(std::vector<Core::ResourceAmount>{{Resource("Metal"), inventory.Get(Resource("Metal"))}}));
    Choice() = {0, 1, 2};
    OpenShip(yard);
    ASSERT_TRUE(On(c.press)) << "crates can make up the metal: " << TextOf("ShipReason");
    EXPECT_EQ(TextOf("ShipReason"), hud->CrateApprovals().CratesHint());
    const int64_t balance = session->Diamond()->Balance();
    const int64_t velix = Economy::QuickFinish::VelixCost(session->UnitProduction()->ProductionSeconds(Raider, 2, 1));
    // Opens the approval sheet instead of starting, so both the lane and the wallet have to be
    // checked again after the confirmation.
    ASSERT_TRUE(Tap(c.press));
    EXPECT_EQ(Title(), "Kaynakları tamamla");
    EXPECT_TRUE(Lane().IsEmpty()) << "nothing starts before the approval";
    ASSERT_TRUE(Tap("ConfirmResourceCrates"));
    Step();
    EXPECT_FALSE(Lane().IsEmpty());
    EXPECT_EQ(Lane().Quantity(), 2);
    // The choice between normal and fast has to survive the detour through the approval sheet.
    EXPECT_EQ(Lane().AwaitsCollection(), c.fast) << "only the fast start finishes the new batch";
    EXPECT_EQ(session->Diamond()->Balance(), balance - (c.fast ? velix : 0));
    EXPECT_NE(Find("ShipProductionStatus"), nullptr) << "the page shows the batch";
    // The owners are local to this round of the loop, so the session must let go of their
    // addresses before they are destroyed.
    Testing::CrateOwnersSeam::Set(*session, nullptr, nullptr, nullptr);
    Testing::LocalPlaytestToolsSeam::Open(false);
  }
}

TEST_F(ShipyardScreensTest, TheJobViewFollowsItsJobAndGoesInertForOtherCredentials) {
  Start(true);
  Economy::BuildingInstance& yard = Shipyard(3);
  // The colony has power here because the batch is settled through simulated time further down.
  Power();
  Jobs({{Raider, ProductionLaneState::Active, 600, "job-7", false, false, false, 2}});
  OpenShip(yard);
  EXPECT_EQ(TextOf("ShipBatch"), hud->Units().UnitLabel(Raider, 2) + " ×6");
  EXPECT_EQ(TextOf("ShipRemaining"), "Time left · " + UiFormat::Duration(600));
  EXPECT_TRUE(Shown("ShipFinishActions"));
  EXPECT_FALSE(Shown("ShipDeliveryDock"));
  EXPECT_FALSE(Shown("ShipResume"));
  EXPECT_FALSE(Shown("ShipEnergy"));
  // Kept across the refresh on purpose: the same bar has to move from a third to full, which shows
  // that finishing updates the view in place.
  Engine::UI::RectTransform* fill = Find("ShipProgress")->FindChild("Fill")->GetComponent<Engine::UI::RectTransform>();
  EXPECT_FLOAT_EQ(fill->AnchorMax().x, 300.0f / 900.0f);

  // The batch finishes while the view shows.
  Advance(601);
  // Moving the clock does not by itself finish the batch in this test; settling does, and the
  // refresh then shows it.
  session->UnitProduction()->Settle();
  Refresh();
  EXPECT_EQ(TextOf("ShipRemaining"), "Production complete");
  EXPECT_TRUE(Shown("ShipDeliveryDock"));
  EXPECT_FALSE(Shown("ShipFinishActions"));
  EXPECT_FLOAT_EQ(fill->AnchorMax().x, 1.0f);
  EXPECT_TRUE(On("ShipCollect"));

  // Replaced by another job: the next refresh draws the page anew for it.
  Engine::GameObject* before = hud->Sheets().Modal();
  Jobs({{Raider, ProductionLaneState::Active, 60, "job-8", false, false, false, 4}});
  Refresh();
  // A finished batch changes the open view, but a different job id calls for a new sheet, since
  // texts such as the tier and amount were drawn for the old job.
  EXPECT_NE(hud->Sheets().Modal(), before);
  EXPECT_EQ(TextOf("ShipBatch"), hud->Units().UnitLabel(Raider, 4) + " ×6");

  // Other credentials: every action is off and a tap does nothing.
  client.credentialGeneration = 1;
  Refresh();
  for (const char* name : {"ShipVelixFinish", "ShipSpeedup"}) EXPECT_FALSE(On(name)) << name;
  Engine::GameObject* inert = hud->Sheets().Modal();
  // An emptied lane would make a current view redraw, so an unchanged sheet shows that the
  // identity is checked first.
  Jobs({});
  Refresh();
  EXPECT_EQ(hud->Sheets().Modal(), inert) << "an inert view does not redraw";
}

TEST_F(ShipyardScreensTest, TheJobViewOffersEnergyResumeAndCollectionByWhatItsLaneAwaits) {
  struct Case {
    const char* name;
    Row row;
    const char* status;
    bool ready;
    bool energy;
    bool resume;
  };
  // A lane in the Collect state is ready whatever its flags say. An active one shows the stall or
  // the pause instead, even past its end, and offers the one action that gets it going again.
  const std::vector<Case> cases = {
      {"stalled",
       {Raider, ProductionLaneState::Active, 600, "job-7", false, true},
       "Waiting for energy",
       false,
       true,
       false},
      {"ready and stalled",
       {Raider, ProductionLaneState::Collect, -5, "job-7", false, true},
       "Production complete",
       true,
       false,
       false},
      {"paused", {Raider, ProductionLaneState::Active, 600, "job-7", true}, "Paused", false, false, true},
      {"ready and paused",
       {Raider, ProductionLaneState::Collect, -5, "job-7", true},
       "Production complete",
       true,
       false,
       false},
      // A server's lane is ready from its end on, only while it runs.
      {"the server's, at its end",
       {Raider, ProductionLaneState::Active, 0, "job-7", false, false, true},
       "Production complete",
       true,
       false,
       false},
      {"the server's, paused past its end",
       {Raider, ProductionLaneState::Active, -1, "job-7", true, false, true},
       "Paused",
       false,
       false,
       true},
      {"the server's, stalled past its end",
       {Raider, ProductionLaneState::Active, -1, "job-7", false, true, true},
       "Waiting for energy",
       false,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(true, true);
    Economy::BuildingInstance& yard = Shipyard(3);
    Jobs({c.row});
    OpenShip(yard);
    EXPECT_EQ(TextOf("ShipRemaining"), c.status);
    EXPECT_EQ(Shown("ShipDeliveryDock"), c.ready);
    // The two docks exclude each other: collecting replaces the actions that would finish the
    // batch.
    EXPECT_EQ(Shown("ShipFinishActions"), !c.ready);
    EXPECT_EQ(On("ShipCollect"), c.ready);
    EXPECT_EQ(Shown("ShipEnergy"), c.energy);
    EXPECT_EQ(Shown("ShipResume"), c.resume);
    // On the shipyard a ready card collects; any other opens its page and sends nothing.
    OpenYard(yard);
    // Keeps a collection in the queue long enough for its mark to be read.
    client.busy = true;
    ASSERT_TRUE(Tap(std::string("ShipClass:") + Raider));
    // The title tells the two paths apart, because collecting stays on the yard while opening
    // moves on to the class's page.
    EXPECT_EQ(Title(), c.ready ? "Space Shipyard" : hud->Units().UnitTitle(Raider));
    EXPECT_EQ(hud->Context().Busy().productionCollectionQueued, c.ready);
    client.busy = false;
    // Lets a queued collection finish before the next case replaces the client and the session.
    Drain();
    if (!c.ready) {
      EXPECT_TRUE(client.colonyCommands.empty());
    }
  }
}

TEST_F(ShipyardScreensTest, TheButtonsLeadThroughTheirSlots) {
  Start(true, true);
  Economy::BuildingInstance& yard = Shipyard(3);
  std::vector<std::string> calls;
  // The slots are filled with recorders, so the test sees which way a button leads, and with which
  // arguments, without the real target screens.
  BuildingRouteHooks& route = hud->Context().HooksOf<BuildingRouteHooks>();
  route.OpenUnitOperations = [&](const Economy::BuildingInstance* building, int32_t tab) {
    calls.push_back("OpenUnitOperations " + std::to_string(tab) + (building == &yard ? " yard" : " other"));
  };
  route.OpenFleets = [&] { calls.push_back("OpenFleets"); };
  route.OpenEnergy = [&] { calls.push_back("OpenEnergy"); };
  std::function<void()> back;
  hud->Context().HooksOf<DrawerHooks>().OpenJobSpeedups = [&](const std::string& job, const std::string& title,
                                                              std::function<void()> returnTo, bool) {
    calls.push_back("OpenJobSpeedups " + job + " " + title);
    // The way back is kept so the test can take it later, as the speed-up drawer would.
    back = std::move(returnTo);
  };
  OpenYard(yard);
  ASSERT_TRUE(Tap("ShipyardRepair"));
  ASSERT_TRUE(Tap("ShipyardFleets"));
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenUnitOperations 1 yard", "OpenFleets"}));

  calls.clear();
  Jobs({{Raider, ProductionLaneState::Active, 600, "job-7", false, true, false, 2}});
  OpenShip(yard);
  ASSERT_TRUE(Shown("ShipEnergy")) << "stalled for energy";
  ASSERT_TRUE(Tap("ShipEnergy"));
  ASSERT_TRUE(Tap("ShipSpeedup"));
  const std::string key = "lane:" + LaneId() + ":job-7";
  EXPECT_EQ(calls, (std::vector<std::string>{"OpenEnergy",
                                             "OpenJobSpeedups " + key + " " + hud->Units().UnitLabel(Raider, 2)}));
  ASSERT_TRUE(back);
  // Another sheet is put on top first; otherwise the job view would still be there and the check
  // after the return would prove nothing.
  hud->Sheets().OpenSheet("Speedups");
  back();
  EXPECT_NE(Find("ShipProductionStatus"), nullptr) << "back on the job view";

  // Running again: the Velix finish goes to the server as a speed-up of the lane's job.
  Jobs({{Raider, ProductionLaneState::Active, 600, "job-7", false, false, false, 2}});
  Refresh();
  // An empty wallet would be sent to the store, which has not joined: the finish is off.
  Economy::DiamondWallet& wallet = *session->Diamond();
  // Only the available part is spent, and the finish has to turn off on a refresh without the page
  // being reopened.
  ASSERT_TRUE(wallet.TrySpend(wallet.Available()));
  Refresh();
  EXPECT_FALSE(On("ShipVelixFinish"));
  session->Diamond()->Grant(1'000);
  Refresh();
  ASSERT_TRUE(On("ShipVelixFinish"));
  ASSERT_TRUE(Tap("ShipVelixFinish"));
  ASSERT_EQ(client.colonyCommands.size(), 1u);
  EXPECT_EQ(client.colonyCommands[0].action, "speedup");
  EXPECT_EQ(client.colonyCommands[0].values.Find("job")->AsString(), key);
  EXPECT_EQ(client.colonyCommands[0].values.Find("mode")->AsString(), "velix");
}

TEST_F(ShipyardScreensTest, ResumeGoesByTheLanesOwner) {
  struct Case {
    const char* name;
    bool serverOwned;
  };
  for (const Case& c : {Case{"local", false}, Case{"server-owned", true}}) {
    SCOPED_TRACE(c.name);
    Start(false, c.serverOwned);
    Economy::BuildingInstance& yard = Shipyard(3);
    // Set before the lanes are loaded, so the server-owned job arrives in a colony already run by
    // the server.
    if (c.serverOwned) Testing::ServerColonyEconomySeam::Set(*session, true);
    Jobs({{Raider, ProductionLaneState::Active, 600, "job-7", true, false, c.serverOwned}});
    OpenShip(yard);
    EXPECT_EQ(TextOf("ShipRemaining"), "Duraklatıldı");
    ASSERT_TRUE(Shown("ShipResume"));
    ASSERT_TRUE(Tap("ShipResume"));
    if (c.serverOwned) {
      ASSERT_EQ(client.colonyCommands.size(), 1u);
      EXPECT_EQ(client.colonyCommands[0].action, "pause");
      // The pause command carries the bare job id, unlike a speed-up, which uses the longer key
      // with the lane in it.
      EXPECT_EQ(client.colonyCommands[0].values.Find("job")->AsString(), "job-7");
      EXPECT_FALSE(client.colonyCommands[0].values.Find("paused")->AsBool());
      // The lane stays paused until an answer comes, as the screen must not change a server's lane
      // by itself.
      EXPECT_TRUE(Lane().PlayerPaused()) << "the server decides";
    } else {
      EXPECT_FALSE(Lane().PlayerPaused());
      // A local lane resumes at once, so the button hides within the same tap, and the change is
      // saved as well.
      EXPECT_FALSE(Shown("ShipResume"));
      EXPECT_NE(SavedText().find("job-7"), std::string::npos);
    }
  }
}

TEST_F(ShipyardScreensTest, BadInputDrawsNothingFalseAndThrowsNothing) {
  Start();
  Economy::BuildingInstance& yard = Shipyard(3);
  OpenYard(yard);
  Engine::GameObject* shipyard = hud->Sheets().Modal();
  // A unit that is not a warship, an unknown id and an empty one each have to leave the open sheet
  // exactly as it was.
  for (const char* id : {"Unit_Robot", "Unit_Nothing", ""}) {
    SCOPED_TRACE(id);
    Screens().OpenWarship(&yard, id);
    EXPECT_EQ(hud->Sheets().Modal(), shipyard);
  }
  Screens().OpenWarship(nullptr, Raider);
  EXPECT_EQ(hud->Sheets().Modal(), shipyard);

  // A lane past its tier count shows the top tier; a schedule of 0 still fills the track.
  Jobs({{Raider, ProductionLaneState::Active, 600, "job-7", false, false, false, 99}});
  OpenShip(yard);
  // Tier 99 is brought down to 10, the highest there is, in the batch label, the tier bar and the
  // card alike.
  EXPECT_EQ(TextOf("ShipBatch"), hud->Units().UnitLabel(Raider, 10) + " ×6");
  EXPECT_EQ(Find("ShipTier:10")->GetComponent<Engine::UI::Image>()->GetColor(), ShipyardScreens::TierChosen);
  EXPECT_FALSE(Find("ShipArt:Unit_Nothing"));
  OpenYard(yard);
  EXPECT_EQ(CardText(Raider, "ClassTitle"), hud->Units().UnitLabel(Raider, 10));
  Engine::UI::RectTransform& rows = *hud->Sheets().Content();
  // An unknown class still yields an object, so the caller can use the reference; it is just
  // switched off.
  EXPECT_FALSE(ShipyardScreens::ShipArt(rows, "Unit_Nothing", 40).Enabled()) << "no class, no art";
  EXPECT_TRUE(ShipyardScreens::ShipArt(rows, Raider, 40).Enabled());

  // A shipyard a loaded colony took away closes its sheet.
  session->Buildings()->Remove(&yard);
  Refresh();
  EXPECT_EQ(hud->Sheets().Modal(), nullptr);
}

}  // namespace
}  // namespace QuarnHalvane::UI
