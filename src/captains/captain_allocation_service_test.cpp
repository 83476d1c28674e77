/*
 * Checks how the allocation service resolves a captain against three in-memory sources. The
 * fixture registers them as fleet, exploration and garrison, and that order decides the answer
 * when two of them hold the same captain. The tests ask through Find, IsFree and IsFreeFor, then
 * change the list of sources and ask again.
 */
#include "captains/captain_allocation_service.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "captains/captain_allocation_source.h"

namespace QuarnHalvane::Captains {
namespace {

// A duty holding the captains of its map (captain id → owner id), counting the questions.
class FakeSource final : public ICaptainAllocationSource {
 public:
  FakeSource(CaptainOwnerKind kind, std::map<std::string, std::string, std::less<>> holders)
      : kind(kind), holders(std::move(holders)) {}
  CaptainOwnerKind OwnerKind() const override { return kind; }
  bool TryFindHolder(std::string_view captainId, std::string& ownerId) const override {
    ++asked;
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string. On a miss ownerId keeps what the caller had in it.
    const auto held = holders.find(captainId);
    if (held == holders.end()) return false;
    ownerId = held->second;
    return true;
  }
  CaptainOwnerKind kind;
  std::map<std::string, std::string, std::less<>> holders;
  // Mutable because TryFindHolder is const and still has to count its calls.
  mutable int asked = 0;
};

class CaptainAllocationServiceTest : public ::testing::Test {
 protected:
  // The members below are constructed before this body runs, so the service is handed pointers to
  // finished sources.
  CaptainAllocationServiceTest() {
    service.AddSource(&fleet);
    service.AddSource(&exploration);
    service.AddSource(&garrison);
  }
  FakeSource fleet{CaptainOwnerKind::Fleet, {{"CAP_B01", "3"}, {"CAP_B02", "2"}, {"CAP_TWICE", "1"}}};
  FakeSource exploration{CaptainOwnerKind::Exploration, {{"CAP_P01", "CAP_P01"}}};
  FakeSource garrison{CaptainOwnerKind::Garrison, {{"CAP_O01", "garrison"}, {"CAP_TWICE", "garrison"}}};
  CaptainAllocationService service;
};

TEST_F(CaptainAllocationServiceTest, FindAsksTheSourcesInOrderAndTheFirstHolderWins) {
  struct Row {
    const char* id;
    CaptainAllocation allocation;
  };
  const Row rows[] = {
      {"CAP_B01", {CaptainOwnerKind::Fleet, "3"}},
      {"CAP_O01", {CaptainOwnerKind::Garrison, "garrison"}},
      {"CAP_P01", {CaptainOwnerKind::Exploration, "CAP_P01"}},
      // Recorded twice: the march slots are asked first.
      {"CAP_TWICE", {CaptainOwnerKind::Fleet, "1"}},
      {"CAP_P05", CaptainAllocation::Free},
      {"", CaptainAllocation::Free},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(service.Find(row.id), row.allocation);
    EXPECT_EQ(service.IsFree(row.id), row.allocation.IsFree());
  }
  // The loop above has already raised the counter. The fleet is first in line, so a lookup that
  // went to the sources would show here.
  fleet.asked = 0;
  EXPECT_TRUE(service.Find("").IsFree());
  EXPECT_EQ(fleet.asked, 0);
}

// Kind and owner id must both match: CAP_B01 sits at Fleet "3", so Fleet "2" and Garrison "3" are
// both refused. Owner ids differ by case.
TEST_F(CaptainAllocationServiceTest, IsFreeForAllowsOnlyTheDutyAlreadyHoldingTheCaptain) {
  struct Row {
    const char* id;
    CaptainOwnerKind kind;
    const char* owner;
    bool free;
  };
  const Row rows[] = {
      {"CAP_B02", CaptainOwnerKind::Fleet, "2", true},
      {"CAP_B01", CaptainOwnerKind::Fleet, "2", false},
      {"CAP_B01", CaptainOwnerKind::Garrison, "3", false},
      {"CAP_O01", CaptainOwnerKind::Garrison, "garrison", true},
      {"CAP_O01", CaptainOwnerKind::Garrison, "Garrison", false},
      {"CAP_P05", CaptainOwnerKind::Fleet, "0", true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(service.IsFreeFor(row.id, row.kind, row.owner), row.free) << row.id << " for " << row.owner;
}

TEST_F(CaptainAllocationServiceTest, SourcesJoinOnceAndLeave) {
  service.AddSource(&fleet);
  service.AddSource(nullptr);
  EXPECT_EQ(service.Sources().size(), 3u);
  // Without the fleet, CAP_TWICE falls through to its second record and CAP_B01 has no holder
  // left.
  service.RemoveSource(&fleet);
  EXPECT_EQ(service.Find("CAP_TWICE"), (CaptainAllocation{CaptainOwnerKind::Garrison, "garrison"}));
  EXPECT_TRUE(service.IsFree("CAP_B01"));
}

}  // namespace
}  // namespace QuarnHalvane::Captains
