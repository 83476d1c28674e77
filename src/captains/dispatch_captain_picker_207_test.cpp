/*
 * Checks the captain list, its status lines and the select, confirm and cancel steps of the
 * picker. The fixture fills one roster and three map-backed duties and registers the duties with a
 * CaptainAllocationService, which Choices then asks about each captain. A test moves a captain by
 * editing a holders map or the roster and building the list again; a list built earlier keeps its
 * old values.
 */
#include "captains/dispatch_captain_picker_207.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "captains/captain_allocation_service.h"
#include "captains/captain_allocation_source.h"
#include "core/save/captain_roster_save_data.h"

namespace QuarnHalvane::Captains {
namespace {

// A duty holding the captains of its map (captain id → owner id); a test moves them about.
class Duty final : public ICaptainAllocationSource {
 public:
  explicit Duty(CaptainOwnerKind kind) : kind(kind) {}
  CaptainOwnerKind OwnerKind() const override { return kind; }
  // A miss returns false and leaves ownerId as it was.
  bool TryFindHolder(std::string_view captainId, std::string& ownerId) const override {
    const auto held = holders.find(captainId);
    if (held == holders.end()) return false;
    ownerId = held->second;
    return true;
  }
  CaptainOwnerKind kind;
  // The transparent comparator lets find take a string_view without building a string first.
  std::map<std::string, std::string, std::less<>> holders;
};

// A null id leaves CaptainId unassigned, which gives the roster a record that Choices has to skip.
Core::CaptainSaveData Captain(const char* id, int32_t level, int32_t rank) {
  Core::CaptainSaveData captain;
  if (id != nullptr) captain.CaptainId = id;
  captain.Level = level;
  captain.Rank = rank;
  return captain;
}

class DispatchCaptainPickerTest : public ::testing::Test {
 protected:
  DispatchCaptainPickerTest() {
    allocations.AddSource(&fleets);
    allocations.AddSource(&exploration);
    allocations.AddSource(&garrison);
    // Eleven records give nine choices: the second CAP_HIGH and the record without an id drop out.
    // CAP_TIE_B is owned before CAP_TIE_A, so a list with A first shows that the id decided and
    // not the order of the records.
    roster.Owned = {Captain("CAP_LOW", 5, 1),    Captain("CAP_HIGH", 40, 2),  Captain("CAP_HIGH", 99, 5),
                    Captain(nullptr, 80, 4),     Captain("CAP_SLOT1", 30, 1), Captain("CAP_SLOT3", 60, 3),
                    Captain("CAP_AWAY", 50, 2),  Captain("CAP_WALL", 45, 1),  Captain("CAP_BENCH", 70, 5),
                    Captain("CAP_TIE_B", 20, 3), Captain("CAP_TIE_A", 20, 3)};
    // CAP_BENCH is left out on purpose: he is owned and leads a fleet, which separates being
    // active from having a duty.
    roster.ActiveRoster = {"CAP_LOW",  "CAP_HIGH", "CAP_SLOT1", "CAP_SLOT3",
                           "CAP_AWAY", "CAP_WALL", "CAP_TIE_A", "CAP_TIE_B"};
    // Fleet holders carry the slot number as text, the same form Choices builds from its slot
    // argument.
    fleets.holders = {{"CAP_SLOT1", "1"}, {"CAP_SLOT3", "3"}, {"CAP_BENCH", "4"}};
    exploration.holders = {{"CAP_AWAY", "run"}};
    garrison.holders = {{"CAP_WALL", "garrison"}};
  }
  std::vector<DispatchCaptainChoice207> Choices(int32_t slot) const {
    return DispatchCaptainPicker207::Choices(&roster, &allocations, slot);
  }
  static const DispatchCaptainChoice207* Of(const std::vector<DispatchCaptainChoice207>& choices, const char* id) {
    for (const DispatchCaptainChoice207& choice : choices)
      if (choice.Id == id) return &choice;
    return nullptr;
  }

  // The duties are declared before the service, so they are destroyed after it and the pointers it
  // was given stay valid for its whole life.
  Duty fleets{CaptainOwnerKind::Fleet};
  Duty exploration{CaptainOwnerKind::Exploration};
  Duty garrison{CaptainOwnerKind::Garrison};
  CaptainAllocationService allocations;
  Core::CaptainRosterSaveData roster;
};

TEST_F(DispatchCaptainPickerTest, EachOwnedCaptainOnceAvailableFirstThenLevelRankAndId) {
  const std::vector<DispatchCaptainChoice207> choices = Choices(1);
  std::vector<std::string> ids;
  for (const DispatchCaptainChoice207& choice : choices) ids.push_back(choice.Id);
  // Available: HIGH (99), SLOT1 (leads this slot, 30), TIE_A and TIE_B (20, 3), LOW (5); then the
  // others by level.
  EXPECT_EQ(ids, (std::vector<std::string>{"CAP_HIGH", "CAP_SLOT1", "CAP_TIE_A", "CAP_TIE_B", "CAP_LOW", "CAP_BENCH",
                                           "CAP_SLOT3", "CAP_AWAY", "CAP_WALL"}));
  // Level 40 puts him ahead of CAP_SLOT1 at 30; rank is compared only between equal levels.
  const DispatchCaptainChoice207* high = Of(choices, "CAP_HIGH");
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(high->Level, 40) << "the first record of a twice-held id";
  EXPECT_EQ(high->Rank, 2);
  EXPECT_TRUE(high->Available);
  EXPECT_EQ(high->Duty, CaptainOwnerKind::None);

  // One captain for one slot, with the flags, the duty and both texts expected. CAP_SLOT1 appears
  // for slots 1 and 2 because Available depends on the slot asked for while Duty does not.
  struct Row {
    int32_t slot;
    const char* id;
    bool active;
    bool available;
    CaptainOwnerKind duty;
    const char* en;
    const char* tr;
  };
  const std::vector<Row> rows = {
      {1, "CAP_SLOT1", true, true, CaptainOwnerKind::Fleet, "Available", "Uygun"},
      {2, "CAP_SLOT1", true, false, CaptainOwnerKind::Fleet, "On another fleet", "Başka filoda"},
      {1, "CAP_AWAY", true, false, CaptainOwnerKind::Exploration, "Exploring", "Keşifte"},
      {1, "CAP_WALL", true, false, CaptainOwnerKind::Garrison, "In garrison", "Garnizonda"},
      // Outside the active roster he is never available, not even for the slot he leads.
      {4, "CAP_BENCH", false, false, CaptainOwnerKind::Fleet, "Outside active roster", "Aktif kadroda değil"},
      {0, "CAP_LOW", true, true, CaptainOwnerKind::None, "Available", "Uygun"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.id) + " for slot " + std::to_string(row.slot));
    // Kept in a local because Of returns a pointer into the list.
    const std::vector<DispatchCaptainChoice207> list = Choices(row.slot);
    const DispatchCaptainChoice207* choice = Of(list, row.id);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->Active, row.active);
    EXPECT_EQ(choice->Available, row.available);
    EXPECT_EQ(choice->Duty, row.duty);
    EXPECT_EQ(DispatchCaptainPicker207::Availability(choice, true), row.en);
    EXPECT_EQ(DispatchCaptainPicker207::Availability(choice, false), row.tr);
  }
}

TEST_F(DispatchCaptainPickerTest, NoListWithoutRosterAllocationsOrASlot) {
  EXPECT_TRUE(DispatchCaptainPicker207::Choices(nullptr, &allocations, 0).empty());
  EXPECT_TRUE(DispatchCaptainPicker207::Choices(&roster, nullptr, 0).empty());
  EXPECT_TRUE(Choices(-1).empty());
  // A roster without owned captains passes the null checks and gives an empty list because the
  // loop has nothing to visit.
  const Core::CaptainRosterSaveData none;
  EXPECT_TRUE(DispatchCaptainPicker207::Choices(&none, &allocations, 0).empty());
}

TEST_F(DispatchCaptainPickerTest, TheRemainingStatusLines) {
  EXPECT_EQ(DispatchCaptainPicker207::Availability(nullptr, true), "No longer owned");
  EXPECT_EQ(DispatchCaptainPicker207::Availability(nullptr, false), "Artık sahip değilsin");
  // Active, not available and held by nobody: the service's word without a duty.
  const DispatchCaptainChoice207 odd{"CAP_X", 1, 1, true, false, CaptainOwnerKind::None};
  EXPECT_EQ(DispatchCaptainPicker207::Availability(&odd, true), "Unavailable");
  EXPECT_EQ(DispatchCaptainPicker207::Availability(&odd, false), "Uygun değil");
  // Choices cannot produce this pair, since it sets Available only for active captains; built by
  // hand, it shows that the roster test comes before the availability test.
  const DispatchCaptainChoice207 inactiveButFree{"CAP_Y", 1, 1, false, true, CaptainOwnerKind::None};
  EXPECT_EQ(DispatchCaptainPicker207::Availability(&inactiveButFree, true), "Outside active roster");
}

TEST_F(DispatchCaptainPickerTest, SelectKeepsItsChoiceOnARefusal) {
  const std::vector<DispatchCaptainChoice207> current = Choices(1);
  // The constructor takes the pending id without checking it against a list.
  DispatchCaptainPicker207 picker(std::string("CAP_SLOT1"));
  struct Step {
    const char* name;
    const char* id;
    bool editable;
    bool accepted;
    // The choice expected after the step, whether it was accepted or refused.
    std::optional<std::string> selected;
  };
  // The steps share one picker and depend on their order: CAP_LOW from the first step must survive
  // the five refusals that follow, until the empty id clears it.
  const std::vector<Step> steps = {
      {"another available captain", "CAP_LOW", true, true, "CAP_LOW"},
      {"not in the list", "CAP_NOBODY", true, false, "CAP_LOW"},
      {"listed but busy", "CAP_WALL", true, false, "CAP_LOW"},
      {"outside the roster", "CAP_BENCH", true, false, "CAP_LOW"},
      {"ids are ordinal", "cap_high", true, false, "CAP_LOW"},
      {"the slot may not change", "CAP_HIGH", false, false, "CAP_LOW"},
      {"no captain", "", true, true, std::nullopt},
      {"a captain again", "CAP_HIGH", true, true, "CAP_HIGH"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(picker.Select(step.id, current, step.editable), step.accepted);
    EXPECT_EQ(picker.Selected(), step.selected);
  }
}

TEST_F(DispatchCaptainPickerTest, ConfirmHandsBackOnlyAChoiceThatIsStillValid) {
  DispatchCaptainPicker207 picker;
  // A value set beforehand shows that Confirm clears its output and does not merely leave it
  // alone.
  std::optional<std::string> captain = "stale";
  // No captain chosen: the slot goes without one.
  EXPECT_TRUE(picker.CanUse(Choices(0), true));
  EXPECT_TRUE(picker.Confirm(Choices(0), true, captain));
  EXPECT_EQ(captain, std::nullopt);
  EXPECT_TRUE(picker.Closed());

  DispatchCaptainPicker207 busy;
  // The list is built anew for each call, so the later checks see the duties and the roster as
  // they are at that moment.
  ASSERT_TRUE(busy.Select("CAP_LOW", Choices(0), true));
  // He is sent exploring before the player confirms: the confirmation fails and stays open.
  exploration.holders["CAP_LOW"] = "run2";
  captain = "stale";
  EXPECT_FALSE(busy.CanUse(Choices(0), true));
  EXPECT_FALSE(busy.Confirm(Choices(0), true, captain));
  EXPECT_EQ(captain, std::nullopt);
  EXPECT_FALSE(busy.Closed());
  // The refusal keeps the pending id, so the same choice can be confirmed later without another
  // Select.
  EXPECT_EQ(busy.Selected(), "CAP_LOW");
  // Dropped from the roster altogether.
  exploration.holders.erase("CAP_LOW");
  // CAP_LOW is the first record, so this removes him. ActiveRoster still names him, but the list
  // is built from Owned alone and no longer has him.
  roster.Owned.erase(roster.Owned.begin());
  EXPECT_FALSE(busy.Confirm(Choices(0), true, captain));
  // Back and owned: confirmed, and from then on the picker does nothing.
  roster.Owned.push_back(Captain("CAP_LOW", 5, 1));
  // The captain is valid again here, so only the editable flag refuses; the picker stays open and
  // the next call succeeds.
  EXPECT_FALSE(busy.Confirm(Choices(0), false, captain)) << "not while the slot may not change";
  EXPECT_TRUE(busy.Confirm(Choices(0), true, captain));
  EXPECT_EQ(captain, "CAP_LOW");
  // Even clearing the choice is refused after closing, although an empty id needs no captain in
  // the list.
  EXPECT_FALSE(busy.Select("", Choices(0), true));
  EXPECT_FALSE(busy.CanUse(Choices(0), true));
  EXPECT_FALSE(busy.Confirm(Choices(0), true, captain));
  // The output is none although the picker still holds CAP_LOW: a closed picker hands its choice
  // out once.
  EXPECT_EQ(captain, std::nullopt);

  DispatchCaptainPicker207 cancelled(std::string("CAP_HIGH"));
  cancelled.Cancel();
  EXPECT_TRUE(cancelled.Closed());
  EXPECT_FALSE(cancelled.CanUse(Choices(0), true));
  EXPECT_FALSE(cancelled.Select("CAP_LOW", Choices(0), true));
  // Cancel only closes the picker; the pending id stays readable, but Confirm can no longer hand
  // it out.
  EXPECT_EQ(cancelled.Selected(), "CAP_HIGH");
}

}  // namespace
}  // namespace QuarnHalvane::Captains
