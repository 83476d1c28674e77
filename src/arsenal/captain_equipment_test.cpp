/*
 * Checks equipping against a real arsenal service, with a fake session that records saves and sent
 * commands. One test follows pieces through local changes, one runs a table of refusals, and one
 * covers the server route. The session's save count and sent list show which route a call took,
 * and the arsenal itself shows whether a wearer changed.
 */
#include "arsenal/captain_equipment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arsenal/arsenal_test_support.h"
#include "arsenal/equipment_session.h"
#include "core/save/captain_roster_save_data.h"
#include "testing/fake_roster_server_state.h"

namespace QuarnHalvane::Arsenal {
namespace {

using Core::EquipmentItem;
using Core::EquipmentRarity;
using Core::EquipmentSlot;

// The session as equipping sees it, over the test colony's arsenal.
class FakeEquipmentSession final : public IEquipmentSession {
 public:
  // Owns CAP_B01 and CAP_B02 only, which is why CAP_P05 serves as the captain not owned.
  explicit FakeEquipmentSession(ArsenalColony& colony) : colony(colony) {
    for (const char* id : {"CAP_B01", "CAP_B02"}) {
      Core::CaptainSaveData captain;
      captain.CaptainId = id;
      roster.Owned.push_back(captain);
    }
  }

  bool IsSaveBlocked() const override { return saveBlocked; }
  const Core::GameDatabase* Database() const override { return &colony.data.Database(); }
  ArsenalService* Arsenal() const override { return &colony.arsenal; }
  const Core::CaptainRosterSaveData* Captains() const override { return &roster; }
  const Captains::IRosterServerState* ServerState() const override { return server; }
  void SendEquip(std::string_view item, std::optional<std::string_view> captain) override {
    // Copies both views into strings, since the record is read after the call that supplied them
    // has ended.
    sent.push_back({std::string(item), captain ? std::optional<std::string>(*captain) : std::nullopt});
  }
  void SaveNow() override { ++saves; }

  ArsenalColony& colony;
  Core::CaptainRosterSaveData roster;
  // Null at first, so a test takes the local route unless it points this at a fake server.
  const Captains::IRosterServerState* server = nullptr;
  bool saveBlocked = false;
  std::vector<std::pair<std::string, std::optional<std::string>>> sent;
  int saves = 0;
};

class CaptainEquipmentTest : public ::testing::Test {
 protected:
  CaptainEquipmentTest() {
    // Both helmets keep the slot a new piece starts with, so they compete for it. The boots are
    // given another slot and can be worn beside either.
    colony.Piece("helmet1", EquipmentRarity::Blue);
    colony.Piece("helmet2", EquipmentRarity::Purple);
    colony.Piece("boots", EquipmentRarity::Blue, [](EquipmentItem& p) { p.Slot = EquipmentSlot::Boots; });
  }

  // The id must be one the fixture added, because the result of Find is dereferenced unchecked.
  std::optional<std::string> WearerOf(const char* id) const { return colony.arsenal.Find(id)->EquippedBy; }

  ArsenalColony colony;
  // Holds a reference to the colony, so it is declared after it.
  FakeEquipmentSession session{colony};
};

TEST_F(CaptainEquipmentTest, ASecondHelmetTakesTheFirstOffAndAPieceMovesBetweenCaptains) {
  ASSERT_TRUE(CaptainEquipment::Assign(&session, "helmet1", "CAP_B01"));
  ASSERT_TRUE(CaptainEquipment::Assign(&session, "boots", "CAP_B01"));
  ASSERT_TRUE(CaptainEquipment::Assign(&session, "helmet2", "CAP_B01"));
  // Putting on helmet2 cleared helmet1, which has the same slot, and left the boots alone.
  EXPECT_EQ(WearerOf("helmet1"), std::nullopt);
  EXPECT_EQ(WearerOf("helmet2"), "CAP_B01");
  EXPECT_EQ(WearerOf("boots"), "CAP_B01");
  // The helmet leaves its first captain for the second.
  ASSERT_TRUE(CaptainEquipment::Assign(&session, "helmet2", "CAP_B02"));
  EXPECT_EQ(WearerOf("helmet2"), "CAP_B02");
  ASSERT_TRUE(CaptainEquipment::Assign(&session, "boots", std::nullopt));
  EXPECT_EQ(WearerOf("boots"), std::nullopt);
  // Each of the five successful calls saves once. Replacing helmet1 is part of the helmet2 call
  // and adds no save of its own.
  EXPECT_EQ(session.saves, 5);
  EXPECT_TRUE(session.sent.empty());
}

TEST_F(CaptainEquipmentTest, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing and work only
    // through their two arguments.
    void (*arrange)(FakeEquipmentSession&, Testing::FakeRosterServerState&);
    const char* piece;
    const char* captain;
  };
  // Each row spoils one condition and leaves the rest valid, so a refusal can be put down to that
  // condition.
  const Case cases[] = {
      {"saving blocked", [](FakeEquipmentSession& s, auto&) { s.saveBlocked = true; }, "helmet1", "CAP_B01"},
      {"an unknown piece", [](FakeEquipmentSession&, auto&) {}, "helmet9", "CAP_B01"},
      {"a captain not owned", [](FakeEquipmentSession&, auto&) {}, "helmet1", "CAP_P05"},
      {"the server client busy",
       [](FakeEquipmentSession& s, Testing::FakeRosterServerState& server) {
         server.busy = true;
         s.server = &server;
       },
       "helmet1", "CAP_B01"},
      {"a progress command pending",
       [](FakeEquipmentSession& s, Testing::FakeRosterServerState& server) {
         server.pendingProgress = true;
         s.server = &server;
       },
       "helmet1", "CAP_B01"},
      {"the latest view not applied",
       [](FakeEquipmentSession& s, Testing::FakeRosterServerState& server) {
         // Blocks because it differs from the applied revision the fake starts with; an equal
         // number would let the call through.
         server.viewWorldRevision = 8;
         s.server = &server;
       },
       "helmet1", "CAP_B01"},
      {"the arsenal disabled in this phase",
       [](FakeEquipmentSession& s, auto&) { s.colony.data.oreProcessing->enabledInCurrentPhase = false; }, "helmet1",
       "CAP_B01"},
      {"the Command Centre below 10", [](FakeEquipmentSession& s, auto&) { s.colony.SetCentreLevel(9); }, "helmet1",
       "CAP_B01"},
      {"no arsenal built", [](FakeEquipmentSession& s, auto&) { s.colony.SetArsenalLevel(0); }, "helmet1", "CAP_B01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh colony for each row, hiding the fixture's, so that one row's arrangement cannot
    // cause the refusal in the next.
    ArsenalColony colony;
    colony.Piece("helmet1", EquipmentRarity::Blue);
    FakeEquipmentSession session(colony);
    Testing::FakeRosterServerState server;
    c.arrange(session, server);
    // Taken after arrange, so the comparison covers only what Assign does and not the setup.
    const Core::ArsenalSaveData before = colony.arsenal.Capture();
    EXPECT_FALSE(CaptainEquipment::Assign(&session, c.piece, std::string_view(c.captain)));
    EXPECT_EQ(colony.arsenal.Capture(), before);
    EXPECT_EQ(session.saves, 0);
    EXPECT_TRUE(session.sent.empty());
  }
  // A null session is refused before anything is read from it, so it needs no row in the table.
  EXPECT_FALSE(CaptainEquipment::Assign(nullptr, "helmet1", "CAP_B01"));
}

TEST_F(CaptainEquipmentTest, WithAConfiguredServerTheEquipCommandGoesOutInstead) {
  Testing::FakeRosterServerState server;
  // The test relies on the fake being configured, idle and up to date by default.
  session.server = &server;
  ASSERT_TRUE(CaptainEquipment::Assign(&session, "helmet1", "CAP_B02"));
  ASSERT_TRUE(CaptainEquipment::Assign(&session, "boots", std::nullopt));
  using Sent = std::pair<std::string, std::optional<std::string>>;
  // Taking a piece off is sent as a command without a captain, and the commands keep the order of
  // the calls.
  EXPECT_EQ(session.sent, (std::vector<Sent>{{"helmet1", "CAP_B02"}, {"boots", std::nullopt}}));
  // The helmet stays unworn and nothing is saved, although both calls returned true.
  EXPECT_EQ(WearerOf("helmet1"), std::nullopt);
  EXPECT_EQ(session.saves, 0);
  // An unconfigured client is no server: the piece is put on here.
  server.configured = false;
  // The client is still attached, so its busy and revision checks still apply; only the choice of
  // route has changed.
  ASSERT_TRUE(CaptainEquipment::Assign(&session, "helmet1", "CAP_B02"));
  EXPECT_EQ(WearerOf("helmet1"), "CAP_B02");
}

}  // namespace
}  // namespace QuarnHalvane::Arsenal
