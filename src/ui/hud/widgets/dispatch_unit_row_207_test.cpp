/*
 * Tests the row and the quick-share card at three levels: the static helpers alone, single parts
 * over values the test sets, and a full sheet over a real draft. In the middle level the setter
 * only records its argument, so values change only when a test writes them and the row follows
 * only when the test runs the refresh. In the full sheet the loop is closed: a click writes to the
 * draft, and the change callback refreshes every part. Two tests also check that a clock bound to
 * a sheet stops once that sheet closes.
 */
#include "ui/hud/widgets/dispatch_unit_row_207.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_database.h"
#include "core/unit_definition.h"
#include "engine/core/game_object.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "fleets/dispatch_draft_184.h"
#include "testing/artifacts.h"
#include "testing/frame_driver.h"
#include "testing/offline_hud.h"
#include "testing/ui_driver.h"
#include "ui/hud/colony_hud.h"
#include "ui/hud/host/colony_hud_tables.h"
#include "ui/hud/host/hud_context.h"
#include "ui/hud/host/hud_sheet_host.h"
#include "ui/hud/host/sheet_scope.h"
#include "ui/hud/widgets/hud_widgets.h"
#include "ui/hud/widgets/mission_clock_208.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {
namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;
using R = DispatchUnitRow207;

constexpr int32_t Max = 2'147'483'647;

TEST(DispatchUnitRowRulesTest, OffsetsSliderCountsAndCaptions) {
  EXPECT_EQ(R::FooterTop(false), 126);
  EXPECT_EQ(R::FooterTop(true), 148);
  EXPECT_EQ(R::ViewportBottom(false), 134);
  EXPECT_EQ(R::ViewportBottom(true), 156);

  struct Case {
    double value;
    std::optional<int32_t> count;
  };
  // The cases run from values that are not finite, through those at or above the 32-bit limit, to
  // fractions cut toward zero and negatives held at 0.
  const std::vector<Case> cases = {
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {-std::numeric_limits<double>::infinity(), std::nullopt},
      {2'147'483'648.0, Max},
      {3e9, Max},
      // The float a slider holds for 2,147,483,647 is 2,147,483,648.
      {static_cast<double>(static_cast<float>(Max)), Max},
      {2'147'483'647.0, Max},
      {12.9, 12},
      {0.4, 0},
      {0, 0},
      {-7.5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(R::SliderCount(c.value), c.count) << c.value;

  EXPECT_EQ(R::PercentCaption(25, true), "25%");
  EXPECT_EQ(R::PercentCaption(25, false), "%25");
}

// A unit row and the quick-share card on a sheet of the HUD, over values the test sets.
class DispatchUnitRowTest : public ::testing::Test, public Testing::OfflineHud {
 public:
  // EXPECT is used because the ASSERT macros return from the function, which a constructor does
  // not allow. The second argument starts the HUD in English.
  DispatchUnitRowTest() { EXPECT_TRUE(StartHud(frames, true)); }
  // Runs before the members are destroyed, so the HUD ends while `frames` and the fields its
  // callbacks point to still exist.
  ~DispatchUnitRowTest() override { End(frames); }

  SheetScope& Open() { return *hud->Sheets().OpenSheet("Dispatch"); }
  // The lambdas read the fixture's fields at each call, so a test can change `values` or `current`
  // without drawing the row again. The change callback only counts; it does not refresh, so a test
  // that wants a repaint must run the returned function.
  std::function<void()> DrawRow(SheetScope& scope) {
    return R::Draw(
        scope, *scope.Rows(), "Unit:Raider", "Raider", "T2", [this] { return values; }, [this] { return current; },
        [this](int32_t count) { sets.push_back(count); }, [this] { ++changes; }, nullptr, true);
  }
  GameObject* Find(const std::string& name) const { return Page().Find(name); }
  // Gives null when no object has that name, while Slider and TextOf expect theirs to exist.
  Engine::UI::Button* Button(const std::string& name) const {
    GameObject* object = Find(name);
    return object ? object->GetComponent<Engine::UI::Button>() : nullptr;
  }
  Engine::UI::Slider* Slider() const { return Find("Amount")->GetComponent<Engine::UI::Slider>(); }
  std::string TextOf(const std::string& name) const { return Find(name)->GetComponent<Engine::UI::Text>()->GetText(); }

  Testing::FrameDriver frames;
  // Pins the digit grouping, so that "1,200" is expected whatever the machine's own culture is.
  Engine::ScopedCulture culture{Engine::Culture::EnUS};
  // No stock, yet the caller allows more: a row drawn over these values has its plus off because
  // of the stock alone.
  DispatchUnitValues values{0, 0, true};
  bool current = true;
  std::vector<int32_t> sets;
  int changes = 0;
};

TEST_F(DispatchUnitRowTest, ARowWithoutStockCannotBeMoved) {
  DrawRow(Open());
  EXPECT_EQ(TextOf("Available"), "Ready 0");
  EXPECT_EQ(TextOf("Count"), "Selected 0");
  EXPECT_EQ(TextOf("Name"), "Raider");
  EXPECT_EQ(TextOf("Tier"), "T2");
  // The maximum is held at 1 or more, so an empty stock still gives the slider a range, and only
  // its interactable state locks it.
  EXPECT_EQ(Slider()->MaxValue(), 1);
  EXPECT_FALSE(Slider()->IsInteractable());
  EXPECT_FALSE(Button("Minus")->IsInteractable());
  EXPECT_FALSE(Button("Plus")->IsInteractable());
  EXPECT_EQ(Find("Unit:Raider")->GetComponent<Engine::UI::LayoutElement>()->PreferredHeight(), R::Height);
}

TEST_F(DispatchUnitRowTest, TheRowShowsTheCallersValuesAndFollowsTheirChanges) {
  // Set before the row is drawn, because Draw paints once on its own and the first checks read
  // that paint without a refresh.
  values = {1200, 4'500'000, true};
  const std::function<void()> refresh = DrawRow(Open());
  EXPECT_EQ(TextOf("Count"), "Selected 1,200");
  EXPECT_EQ(TextOf("Available"), "Ready 4,500,000");
  EXPECT_EQ(Slider()->MaxValue(), 4'500'000);
  EXPECT_EQ(Slider()->Value(), 1200);
  EXPECT_TRUE(Slider()->IsInteractable());
  EXPECT_TRUE(Button("Minus")->IsInteractable());
  EXPECT_TRUE(Button("Plus")->IsInteractable());

  struct Case {
    const char* name;
    DispatchUnitValues values;
    bool current;
    bool slider;
    bool minus;
    bool plus;
  };
  // All cases run on one row in turn, so they also show controls coming back: after the draw the
  // plus goes off, stays off, comes on and goes off again.
  const std::vector<Case> cases = {
      {"at the stock plus is off, though the caller allows more", {30, 30, true}, true, true, true, false},
      {"the caller allows no more", {10, 30, false}, true, true, true, false},
      {"nothing selected", {0, 30, true}, true, true, false, true},
      {"the dispatch may not change", {10, 30, true}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    values = c.values;
    current = c.current;
    refresh();
    EXPECT_EQ(Slider()->IsInteractable(), c.slider);
    EXPECT_EQ(Button("Minus")->IsInteractable(), c.minus);
    EXPECT_EQ(Button("Plus")->IsInteractable(), c.plus);
  }
  // The slider went from 1,200 to 30 and lower during these refreshes, and none of those moves may
  // reach the setter.
  EXPECT_TRUE(sets.empty()) << "a refresh that moves the slider is no move of the player's";
  EXPECT_EQ(changes, 0);
}

TEST_F(DispatchUnitRowTest, StepsAndTheSliderCallTheSetterThenTheChange) {
  // The row is drawn once at 30 of 30 and not refreshed between the cases, so its plus button
  // stays painted as off while the handlers read each case's values.
  values = {30, 30, true};
  DrawRow(Open());
  struct Case {
    const char* name;
    DispatchUnitValues values;
    bool current;
    std::function<void(DispatchUnitRowTest&)> act;
    std::vector<int32_t> sets;
  };
  // The actions raise the events directly, which passes by the button's state and the slider's
  // range. That is how a NaN or 3e9 gets to the handler at all. They reach the row through a
  // fixture reference, which needs public members: a test class cannot use protected ones through
  // a reference to its base.
  const auto plus = [](DispatchUnitRowTest& t) { t.Button("Plus")->OnClick().Raise(); };
  const auto minus = [](DispatchUnitRowTest& t) { t.Button("Minus")->OnClick().Raise(); };
  const auto slide = [](float value) {
    return [value](DispatchUnitRowTest& t) { t.Slider()->OnValueChanged().Raise(value); };
  };
  const std::vector<Case> cases = {
      // The step checks the caller's flag alone; the button's state is the refresh's.
      {"plus at the stock while the caller allows more", {30, 30, true}, true, plus, {31}},
      {"plus when the caller allows no more", {3, 30, false}, true, plus, {}},
      {"plus at the largest count", {Max, Max, true}, true, plus, {}},
      {"minus", {3, 30, true}, true, minus, {2}},
      {"minus at 0", {0, 30, true}, true, minus, {}},
      {"a step while the dispatch may not change", {3, 30, true}, false, plus, {}},
      {"a slider move", {3, 30, true}, true, slide(17), {17}},
      {"a slider move that is not a number", {3, 30, true}, true, slide(std::numeric_limits<float>::quiet_NaN()), {}},
      {"a slider move past the 32-bit range", {3, 30, true}, true, slide(3e9f), {Max}},
      {"a slider move below 0", {3, 30, true}, true, slide(-4), {0}},
      {"a slider move while the dispatch may not change", {3, 30, true}, false, slide(9), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    values = c.values;
    current = c.current;
    sets.clear();
    changes = 0;
    c.act(*this);
    EXPECT_EQ(sets, c.sets);
    // Each accepted action calls the setter once and the change callback once; a refused one calls
    // neither. A slider value held to the range, such as -4 becoming 0, still counts as accepted.
    EXPECT_EQ(changes, static_cast<int>(c.sets.size()));
  }
}

TEST_F(DispatchUnitRowTest, TheQuickShareCardIsOffWhileTheDispatchMayNotChange) {
  SheetScope& scope = Open();
  const R::PercentCard card = R::DrawPercentages(
      scope, *scope.Rows(), "Percentages", [this] { return current; }, [this](int32_t p) { sets.push_back(p); },
      [this] { ++changes; }, true);
  ASSERT_NE(card.Card, nullptr);
  EXPECT_EQ(TextOf("PercentageHint"), "Ready-unit share · Tonnage limit applies");
  for (const char* name : {"Percent25", "Percent50", "Percent75", "Percent100"})
    EXPECT_TRUE(Button(name)->IsInteractable()) << name;
  // The setter gets the percentage itself, 75, and not a number of units; the card knows nothing
  // of the stock.
  Button("Percent75")->OnClick().Raise();
  EXPECT_EQ(sets, std::vector<int32_t>{75});
  EXPECT_EQ(changes, 1);

  // Changing the flag alone does not repaint the card; the buttons go off with the refresh.
  current = false;
  card.Refresh();
  for (const char* name : {"Percent25", "Percent50", "Percent75", "Percent100"})
    EXPECT_FALSE(Button(name)->IsInteractable()) << name;
  Button("Percent50")->OnClick().Raise();
  EXPECT_EQ(sets, std::vector<int32_t>{75}) << "a tap that reaches it anyway does nothing";

  // The dispatch may change again, but the card is hidden while it refreshes, so the buttons must
  // not come on. Showing it afterwards does not repaint it, so they are still off at the check.
  current = true;
  card.Card->GetGameObject().SetActive(false);
  card.Refresh();
  card.Card->GetGameObject().SetActive(true);
  EXPECT_FALSE(Button("Percent25")->IsInteractable()) << "a hidden card is off";
}

TEST_F(DispatchUnitRowTest, OnceTheSheetClosesItsCallbacksDoNothing) {
  values = {3, 30, true};
  SheetScope& scope = Open();
  const std::function<void()> refresh = DrawRow(scope);
  const R::PercentCard card = R::DrawPercentages(
      scope, *scope.Rows(), "Percentages", [this] { return current; }, [this](int32_t p) { sets.push_back(p); },
      [this] { ++changes; }, true);
  // Fetched while the sheet is open, so that the calls after it closes go to these same widgets.
  Engine::UI::Button* plus = Button("Plus");
  Engine::UI::Button* share = Button("Percent100");
  Engine::UI::Slider* slider = Slider();
  // Opening another sheet closes the first one. The row and card states go with its scope, so the
  // weak pointers in the listeners and refreshes no longer lock.
  hud->Sheets().OpenSheet("Other");
  // The old sheet's widgets are freed at the end of the frame; until then nothing reaches them.
  plus->OnClick().Raise();
  share->OnClick().Raise();
  slider->OnValueChanged().Raise(12.0f);
  refresh();
  card.Refresh();
  // `current` is still true and the values still allow a plus, so only the lost state can have
  // stopped these calls.
  EXPECT_TRUE(sets.empty());
  EXPECT_EQ(changes, 0);
  // By now the widgets are gone as well. The two refreshes have nothing to compare; they pass by
  // returning without touching freed objects.
  frames.Step(0.05);
  refresh();
  card.Refresh();
}

TEST_F(DispatchUnitRowTest, AClockBoundToASheetStopsTheFrameAfterItCloses) {
  // Created on its own and not on the sheet, so closing the sheet does not free it. The test can
  // therefore look at the clock afterwards, and has to destroy the object itself at the end.
  GameObject* row = GameObject::Create("MissionRow");
  auto* clock = row->AddComponent<MissionClock208>();
  int paints = 0;
  // The ticket is captured by value, so the clock can go on asking it after the sheet has closed.
  clock->Bind([ticket = Open().Ticket()] { return ticket.Open(); }, [&paints] { ++paints; });
  frames.StepFrames(3, 0.15);
  // Two paints over three frames: the clock does not paint on every frame.
  EXPECT_EQ(paints, 2);
  hud->Sheets().OpenSheet("Other");
  // One frame is enough for the clock to see the closed sheet, unbind and disable itself. The
  // count below shows that it did not paint on that frame or on the five after it.
  frames.Step(0.3);
  EXPECT_FALSE(clock->Bound());
  EXPECT_FALSE(clock->Enabled());
  frames.StepFrames(5, 0.3);
  EXPECT_EQ(paints, 2);
  Engine::Object::Destroy(row);
}

// The dispatch sheet as a later screen builds it: three unit rows over a real draft, the
// quick-share card and a countdown with its clock.
class DispatchRowsSheetTest : public ::testing::Test, public Testing::OfflineHud {
 protected:
  // Only the unit definitions are made here. The HUD is started inside the test, once for each
  // language.
  DispatchRowsSheetTest() {
    for (const auto& [id, tonnage] :
         std::vector<std::pair<const char*, double>>{{"Unit_Raider", 1}, {"Unit_Guardian", 2}, {"Unit_Robot", 1}}) {
      auto unit = std::make_unique<Core::UnitDefinition>();
      unit->id = id;
      unit->tonnage = tonnage;
      unit->unitFamily = std::string(id) == "Unit_Robot" ? Core::UnitFamily::Robot : Core::UnitFamily::Ship;
      // The draft in Draw asks for tiers 1 to 3 of these units.
      unit->tiers.resize(3);
      units.AddUnit(std::move(unit));
    }
  }

  // The sheet, drawn for the HUD's language; the draft holds 120 tonnes of 1,500 raiders, 40
  // guardians and 12 robots.
  void Draw() {
    const HudContext& c = hud->Context();
    const bool english = c.English();
    draft = std::make_shared<Fleets::DispatchDraft184>(
        units, 120,
        std::vector<Fleets::FleetUnitRequest>{
            {"Unit_Raider", 2, 1500}, {"Unit_Guardian", 3, 40}, {"Unit_Robot", 1, 12}},
        std::vector<Fleets::FleetUnitRequest>{});
    SheetScope& scope = *hud->Sheets().OpenSheet(c.L("Filo Gönderimi", "Fleet Dispatch"));
    RectTransform& rows = *scope.Rows();
    // The parts need the change callback when they are drawn, but their refreshes exist only
    // afterwards. A shared list solves this: the callback holds the list now and the refreshes are
    // added later. This makes no ownership cycle, since each refresh holds its part's state only
    // weakly.
    const std::shared_ptr<std::vector<std::function<void()>>> refreshes =
        scope.Keep<std::vector<std::function<void()>>>();
    // Every part is refreshed after any change, because the rows share one tonnage: adding raiders
    // can take away the room for another guardian.
    const std::function<void()> changed = [refreshes] {
      for (const auto& refresh : *refreshes) refresh();
    };
    // The sheet's own refresh follows the busy flag too.
    scope.AddRefresh(changed);
    const std::function<bool()> may = [this] { return !hud->Context().Busy().dispatchPreparing; };
    // Returns a pointer into the draft's own rows. The row callbacks keep it for as long as the
    // sheet is open, so the draft must leave its rows in place while counts change.
    const auto row = [this](const std::string& id, int32_t tier) -> const Fleets::DispatchDraftRow184* {
      for (const Fleets::DispatchDraftRow184& r : draft->Rows())
        if (r.UnitId() == id && r.Tier() == tier) return &r;
      return nullptr;
    };
    const R::PercentCard card = R::DrawPercentages(
        scope, rows, "Percentages", may, [this](int32_t p) { draft->SetAvailablePercent(p); }, changed, english);
    refreshes->push_back(card.Refresh);
    struct Line {
      const char* key;
      std::string title;
      const char* id;
      int32_t tier;
      Engine::Color art;
    };
    const std::vector<Line> lines = {
        {"Unit:Raider", c.L("Akıncı", "Raider"), "Unit_Raider", 2, ColonyHudTables::Cyan},
        {"Unit:Guardian", c.L("Muhafız", "Guardian"), "Unit_Guardian", 3, ColonyHudTables::Gold},
        {"Unit:Robot", c.L("Savaş Robotu", "Battle Robot"), "Unit_Robot", 1, ColonyHudTables::Raised},
    };
    for (const Line& line : lines) {
      const Fleets::DispatchDraftRow184* drafted = row(line.id, line.tier);
      // ASSERT works here because Draw returns void, but it leaves only Draw; the calling test
      // goes on.
      ASSERT_NE(drafted, nullptr);
      refreshes->push_back(R::Draw(
          scope, rows, line.key, line.title, c.L("Sv. ", "T") + std::to_string(line.tier),
          [this, drafted] {
            // CanAdd asks whether one unit more than now would fit. With 118 raiders at 1 tonne
            // and a guardian at 2, all 120 tonnes are used and the answer is no for each row.
            return DispatchUnitValues{drafted->Count(), drafted->Available(),
                                      draft->Fits(*drafted, drafted->Count() + 1)};
          },
          may, [this, drafted](int32_t count) { draft->Select(*drafted, count); }, changed,
          [art = line.art](RectTransform& box) {
            UiBuilder::Stretch(*UiBuilder::Panel("Picture", box, art).GetRectTransform(), 4);
          },
          english));
    }
    Engine::UI::Text& countdown = HudWidgets::Label(rows, "Countdown", {}, 13);
    UiBuilder::FixedHeight(countdown.GetGameObject(), 24);
    clock = countdown.GetGameObject().AddComponent<MissionClock208>();
    // Taken from the same unscaled clock that the paint reads, so the difference is the time left.
    const double ends = frames.GetRuntime().Time().UnscaledTime() + 90;
    clock->Bind([ticket = scope.Ticket()] { return ticket.Open(); },
                [this, text = Engine::Handle<Engine::UI::Text>(&countdown), ends, english] {
                  // Held at 0 so that the text never shows a negative time. The cast below drops
                  // the fraction: 89.95 seconds left reads as 89.
                  const double left = std::max(0.0, ends - frames.GetRuntime().Time().UnscaledTime());
                  SetText(text.Get(), (english ? "Returns in " : "Dönüş ") + std::to_string(static_cast<int>(left)) +
                                          (english ? " s" : " sn"));
                });
  }
  // Looks up the row first and the part inside it, because names such as "Plus" and "Count" occur
  // in every row.
  static GameObject* Part(Testing::UiDriver& ui, const char* row, const char* part) {
    GameObject* found = ui.FindByName(row);
    return found ? found->FindChild(part) : nullptr;
  }
  // Turns a missing part into an exception, which fails the test with a message instead of
  // following a null pointer.
  static GameObject& Must(GameObject* object) {
    if (object == nullptr) throw std::logic_error("no such part");
    return *object;
  }
  // A missing part gives a text that no expectation matches, so the failure shows what was wrong.
  static std::string TextOf(Testing::UiDriver& ui, const char* row, const char* part) {
    GameObject* found = Part(ui, row, part);
    return found ? found->GetComponent<Engine::UI::Text>()->GetText() : "<none>";
  }

  Core::GameDatabase units;
  std::shared_ptr<Fleets::DispatchDraft184> draft;
  MissionClock208* clock = nullptr;
  Testing::FrameDriver frames;
};

TEST_F(DispatchRowsSheetTest, APlusASliderMoveAndHalfTheStockDriveTheDraftInBothLanguages) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "tr");
    // Set to match the HUD's language, since the grouping comes from the culture and the words
    // from the language: 1,500 in English and 1.500 in Turkish.
    const Engine::ScopedCulture culture(english ? Engine::Culture::EnUS : Engine::Culture::TrTR);
    ASSERT_TRUE(StartHud(frames, english));
    Draw();
    Testing::UiDriver ui{frames};
    ui.Frame();

    // These clicks go through the UI driver, not straight to the event, so the layout and the
    // button's state count too.
    ASSERT_TRUE(ui.Click(Must(Part(ui, "Unit:Guardian", "Plus"))));
    EXPECT_EQ(draft->Requests().size(), 1u);
    EXPECT_EQ(TextOf(ui, "Unit:Guardian", "Count"), english ? "Selected 1" : "Seçili 1");
    // A tap at the slider's middle asks for half the raiders; the draft holds what 118 tonnes allow.
    GameObject& amount = Must(Part(ui, "Unit:Raider", "Amount"));
    ASSERT_TRUE(ui.Click(amount));
    // The draft keeps its own order: guardians at 0, raiders at 1 and robots at 2, although the
    // request listed the raiders first.
    EXPECT_EQ(draft->Rows()[1].UnitId(), "Unit_Raider");
    EXPECT_EQ(draft->Rows()[1].Count(), 118);
    EXPECT_EQ(TextOf(ui, "Unit:Raider", "Count"), english ? "Selected 118" : "Seçili 118");
    EXPECT_EQ(TextOf(ui, "Unit:Raider", "Available"), english ? "Ready 1,500" : "Hazır 1.500");
    // The guardian row was not touched by this tap. It changed because the raider's move refreshed
    // every row, and 2 + 118 tonnes leave no room.
    EXPECT_FALSE(ui.IsInteractable(Must(Part(ui, "Unit:Guardian", "Plus")))) << "the slot is full";

    ASSERT_TRUE(ui.Click(*ui.FindByName("Percent50")));
    // Half of each stock in draft order: 20 guardians (40 t), then 80 of 750 raiders, no robots.
    EXPECT_EQ(draft->Rows()[0].Count(), 20);
    EXPECT_EQ(draft->Rows()[1].Count(), 80);
    EXPECT_EQ(draft->Rows()[2].Count(), 0);
    // Here 20 guardians at 2 tonnes and 80 raiders at 1 tonne make exactly 120.
    EXPECT_LE(draft->UsedTonnage(), draft->Capacity());
    EXPECT_EQ(TextOf(ui, "Unit:Guardian", "Count"), english ? "Selected 20" : "Seçili 20");
    EXPECT_EQ(TextOf(ui, "Unit:Robot", "Count"), english ? "Selected 0" : "Seçili 0");
    EXPECT_EQ(TextOf(ui, "Unit:Raider", "Count"), english ? "Selected 80" : "Seçili 80");
    const std::string countdown = ui.FindByName("Countdown")->GetComponent<Engine::UI::Text>()->GetText();
    // Only the start is compared, so any time from 80 to 89 seconds passes and the number of
    // frames run so far does not matter.
    EXPECT_EQ(countdown.rfind(english ? "Returns in 8" : "Dönüş 8", 0), 0u) << countdown;

    // While a dispatch is being prepared nothing may change.
    hud->Context().Busy().dispatchPreparing = true;
    ui.Frame();
    // The click itself succeeds, because the button is still painted as on. The listener asks
    // `may` again and drops it; otherwise all 40 guardians would be asked for and the count would
    // leave 20.
    ASSERT_TRUE(ui.Click(*ui.FindByName("Percent100")));
    EXPECT_EQ(draft->Rows()[0].Count(), 20) << "a tap before the refresh turned the card off";
    // RefreshDetails returns a function, which the second pair of brackets calls. It reaches the
    // rows through the callback given to AddRefresh.
    hud->Sheets().RefreshDetails()();
    EXPECT_FALSE(ui.IsInteractable(*ui.FindByName("Percent100")));
    EXPECT_FALSE(ui.IsInteractable(Must(Part(ui, "Unit:Raider", "Minus"))));
    hud->Context().Busy().dispatchPreparing = false;
    hud->Sheets().RefreshDetails()();
    EXPECT_TRUE(ui.IsInteractable(*ui.FindByName("Percent100")));
    // The network sign of the wait goes, and the countdown ticks on.
    frames.StepFrames(12, 0.05);

    const std::string suffix = english ? "en" : "tr";
    ASSERT_TRUE(ui.RenderPng(Testing::ArtifactPath("dispatch_rows_" + suffix + ".png").string()).ok);
    const Engine::Image picture = ui.RenderPixels();
    EXPECT_EQ(picture.width, 390);
    EXPECT_EQ(picture.height, 844);
    // Each part is compared with the one before it and must lie wholly above or below it. Both
    // directions are accepted, and half a unit of overlap is allowed for rounding.
    std::optional<Engine::Rect> previous;
    for (const char* name : {"Percentages", "Unit:Raider", "Unit:Guardian", "Unit:Robot", "Countdown"}) {
      GameObject* object = ui.FindByName(name);
      ASSERT_NE(object, nullptr) << name;
      const Engine::Rect rect = ui.ScreenRect(*object);
      EXPECT_GT(rect.height, 0) << name;
      EXPECT_GE(rect.y, 0) << name;
      EXPECT_LE(rect.y + rect.height, 844) << name;
      if (previous)
        EXPECT_TRUE(rect.y >= previous->y + previous->height - 0.5f || rect.y + rect.height <= previous->y + 0.5f)
            << name;
      previous = rect;
    }

    // Closing the sheet stops its clock on the next frame.
    ASSERT_TRUE(clock->Bound());
    hud->Sheets().OpenSheet("Other");
    // Still bound right after closing, because the clock asks its ticket only when a frame runs.
    EXPECT_TRUE(clock->Bound());
    ui.Frame();
    // Ends this HUD before the loop starts the next one in the other language.
    End(frames);
  }
}

}  // namespace
}  // namespace QuarnHalvane::UI
