/*
 * Checks how a running colony holds, applies and writes back the economy sections of a server's
 * world. One group of tests restores a colony from a save with chosen shipment and reward sections
 * and reads the overflow floors back. The other lets a colony run for a while, captures it as a
 * server document, changes single members and applies it, so a difference comes from the edit and
 * not from the setup. The live services, a new save and a colony reloaded from it then show what
 * arrived.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "colony_link/colony_world_link.h"
#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/save/convoy_save.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/production/production_buffer.h"
#include "economy/production/production_system.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "mail/mailbox_service.h"
#include "server/colony_economy_apply.h"
#include "server/colony_economy_snapshot.h"
#include "session/session_test_support.h"
#include "session/wiring/colony_link_wiring.h"
#include "session/wiring/server_economy_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Object;
using Engine::Json::Value;

constexpr int64_t Start = 1'767'000'000;

Value Json(std::string_view text) {
  Engine::Json::ParseResult parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << text;
  return std::move(parsed.Value);
}

std::shared_ptr<const GameDatabase> Database() {
  Engine::Log::SetEchoToStderr(false);
  static std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  return database;
}

// A colony restored from a save whose server sections are as given.
struct Restored {
  std::unique_ptr<Testing::SessionColony> colony;

  // A throwaway colony writes a complete save first, so the sections under test are the sole edits
  // to otherwise ordinary data. A null argument leaves that section as it was saved.
  Restored(const char* shipment, const char* rewards) {
    Core::GameSaveData save = Testing::SessionColony(*Database(), Start).Save();
    if (shipment) save.Shipment207 = Json(shipment);
    if (rewards) save.ResourceRewards208 = Json(rewards);
    colony = std::make_unique<Testing::SessionColony>(*Database(), Start, save);
  }
  SessionServices& S() { return colony->services; }
  const ResourceDefinition* Metal() const { return Database()->GetResource("Metal"); }
};

struct FloorCase {
  const char* name;
  const char* section;
  // The floor expected for Metal, where 0 means the entry doesn't count.
  double floor;
};

void PrintTo(const FloorCase& c, std::ostream* out) { *out << c.name; }

class ServerFloorCases : public testing::TestWithParam<FloorCase> {};

// The same text goes into one section at a time, and the reader of the other section must still
// answer 0. With protocol_1 in the shipment, the shipment floor is 500 and the reward floor 0, so
// neither reader looks in the wrong section.
TEST_P(ServerFloorCases, OnlyAPositiveFiniteEntryOfProtocolOneCounts) {
  Restored shipment(GetParam().section, nullptr);
  EXPECT_EQ(ServerEconomyWiring::ShipmentOverflowFloor207(shipment.S(), "Metal"), GetParam().floor);
  EXPECT_EQ(ServerEconomyWiring::ResourceRewardFloor208(shipment.S(), "Metal"), 0.0);
  Restored rewards(nullptr, GetParam().section);
  EXPECT_EQ(ServerEconomyWiring::ResourceRewardFloor208(rewards.S(), "Metal"), GetParam().floor);
  EXPECT_EQ(ServerEconomyWiring::ShipmentOverflowFloor207(rewards.S(), "Metal"), 0.0);
}

// 1e400 is valid JSON but lies above the largest double, about 1.8e308, so that entry gives no
// finite floor. The case names become test names, which is why they are unique and use just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ServerEconomy, ServerFloorCases,
    testing::Values(FloorCase{"protocol_1", R"({"Protocol":1,"OverflowFloor":{"Metal":500}})", 500},
                    FloorCase{"protocol_2", R"({"Protocol":2,"OverflowFloor":{"Metal":500}})", 0},
                    FloorCase{"protocol_as_text", R"({"Protocol":"1","OverflowFloor":{"Metal":500}})", 0},
                    FloorCase{"negative", R"({"Protocol":1,"OverflowFloor":{"Metal":-5}})", 0},
                    FloorCase{"zero", R"({"Protocol":1,"OverflowFloor":{"Metal":0}})", 0},
                    FloorCase{"beyond_a_double", R"({"Protocol":1,"OverflowFloor":{"Metal":1e400}})", 0},
                    FloorCase{"another_resource", R"({"Protocol":1,"OverflowFloor":{"Ionex":500}})", 0},
                    FloorCase{"no_floors", R"({"Protocol":1})", 0}, FloorCase{"not_an_object", "[1]", 0}),
    [](const testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.name); });

// The stock starts at 600, above both floors of 500 and 400. Spending 300 leaves 300, so both
// floors fall to 300, and the later delivery raises the stock but not the floors.
TEST(ServerEconomySession, FloorsFollowTheStockDownAndNeverUpAndAreSavedAsHeld) {
  Restored r(R"({"Protocol":1,"OverflowFloor":{"Metal":500},"Other":[1,2.50]})",
             R"({"Protocol":1,"OverflowFloor":{"Metal":400}})");
  Economy::ResourceInventory& inventory = r.colony->Inventory();
  inventory.LoadFromSnapshot(Core::ResourceInventorySnapshot({{"Metal", 600.0}}));
  // The inventory keeps the largest floor of the convoy, the shipment and the rewards.
  EXPECT_EQ(inventory.PreservedOverflowFloor()("Metal"), 500);

  const Core::ResourceAmount cost[] = {{r.Metal(), 300.0}};
  ASSERT_TRUE(inventory.TrySpend(cost));
  EXPECT_EQ(ServerEconomyWiring::ShipmentOverflowFloor207(r.S(), "Metal"), 300);
  EXPECT_EQ(ServerEconomyWiring::ResourceRewardFloor208(r.S(), "Metal"), 300);
  inventory.Add(r.Metal(), 500.0);
  EXPECT_EQ(ServerEconomyWiring::ShipmentOverflowFloor207(r.S(), "Metal"), 300);

  const Core::GameSaveData saved = r.colony->Save();
  // The floor is rewritten as 300.0, while the unrelated member Other comes back with 2.50 still
  // showing both decimals, so untouched numbers keep their text.
  EXPECT_EQ(Engine::Json::WriteCompact(saved.Shipment207),
            R"({"Protocol":1,"OverflowFloor":{"Metal":300.0},"Other":[1,2.50]})");
  EXPECT_EQ(Engine::Json::WriteCompact(saved.ResourceRewards208), R"({"Protocol":1,"OverflowFloor":{"Metal":300.0}})");
}

// Edits the caller's value after handing it in and the returned value after reading it. The held
// section must still say 2, not 9 or 8.
TEST(ServerEconomySession, HeldSectionsAreCopiesInAndOut) {
  Restored r(nullptr, nullptr);
  Value ark = Json(R"({"Protocol":2})");
  ServerEconomyWiring::ApplySettlement207(r.S(), &ark, nullptr);
  ark.AsObject().Set("Protocol", 9);
  Value read = ServerEconomyWiring::Ark207(r.S());
  read.AsObject().Set("Protocol", 8);
  EXPECT_EQ(Engine::Json::WriteCompact(ServerEconomyWiring::Ark207(r.S())), R"({"Protocol":2})");
  EXPECT_TRUE(ServerEconomyWiring::Shipment207(r.S()).IsNull());
}

// The session's capture handed back as the server's own world: whatever the capture writes must
// read back as the reply's text does, or every merge would refuse.
struct CapturingSession final : Server::IColonyEconomySession {
  SessionServices& s;
  int applies = 0;
  explicit CapturingSession(SessionServices& services) : s(services) {}
  GameSaveData CaptureForAccountMigration() override {
    return ServerEconomyWiring::CaptureForServer(s, s.clock->Now());
  }
  bool StageCloudWorld(const std::string&, int64_t, const Value*, bool, bool) override { return false; }
  // Counts the calls and reports success, since the raised count is above zero; the world itself
  // is not put into the colony.
  bool ApplyServerColonyEconomy(const Value*, const Value&) override { return ++applies > 0; }
  bool HasColonyLink() const override { return true; }
  bool ColonyLinkNetworkBusy() const override { return false; }
};

// The checkpoint, the server's world and the session's capture describe the same colony, so a
// refusal would point to a value that changes when it is written to text and parsed again.
TEST(ServerEconomySession, ACaptureMergedAgainstItselfAsTheServersWorldRefusesNothing) {
  Testing::SessionColony colony(*Database(), Start);
  colony.clock.Advance(7'200);
  colony.Tick();
  CapturingSession session(colony.services);
  const GameSaveData capture = session.CaptureForAccountMigration();
  ASSERT_TRUE(capture.ColonyPvpEconomy.has_value());
  EXPECT_EQ(capture.LastSaveTimestamp, Start + 7'200);
  EXPECT_EQ(capture.ColonyPvpEconomy->NetPerHour.size(), 4u);
  const Value world = Server::ColonyEconomySnapshot::ServerDocument(capture);

  Core::ArenaConnection connection;
  connection.PlayerId = "acct";
  connection.WorldCheckpoint = world;
  // The reply's revision 6 is one above the applied revision 5, so it counts as new and not as
  // stale.
  connection.AppliedWorldRevision = connection.WorldCheckpointRevision = 5;
  Core::ArenaRemoteView view;
  view.ColonyEconomyProtocol = 1;
  view.PlayerId = "acct";
  view.WorldRevision = 6;
  view.WorldJson = Engine::Json::WriteCompact(world);
  std::optional<std::string> error;
  Server::ColonyEconomyClient client{connection, &view, error, session};
  EXPECT_TRUE(Server::ColonyEconomyApply::TryApplyColonyEconomy(client, false)) << error.value_or("");
  EXPECT_EQ(session.applies, 1);
}

// A colony with a server world derived from its own capture, so a case changes only its point.
struct Applying {
  Testing::SessionColony colony{*Database(), Start};
  Value world;
  Applying() {
    colony.clock.Advance(600);
    colony.Tick();
    world = Server::ColonyEconomySnapshot::ServerDocument(
        ServerEconomyWiring::CaptureForServer(colony.services, Start + 600));
  }
  SessionServices& S() { return colony.services; }
  Object& Section(std::string_view name) { return world.AsObject().Find(name)->AsObject(); }
  double Metal() { return colony.Inventory().Get(Database()->GetResource("Metal")); }
};

TEST(ServerEconomySession, TheServersWorldReachesTheLiveServicesAndTheirRecordsStayTheSameObjects) {
  Applying a;
  // These addresses are taken before the apply and compared after it. The records have to be
  // filled in place, because code that kept a pointer to one would otherwise read an old object.
  const ColonyLink::ColonyWorldLink* link = ColonyLinkOf(a.S());
  const Core::ColonyLinkSave* state = &link->State();
  const FleetSaveData* fleet = a.S().fleet.get();
  a.Section("Resources").Find("Amounts")->AsObject().Set("Metal", Value(321.0));
  Object& linkSection = a.Section("ColonyLink");
  linkSection.Set("Account", "acct");
  // The floor of 900 is above the stock of 321 set earlier, so it can't stand after the apply and
  // must read 321.
  a.world.AsObject().Set("Shipment207", Json(R"({"Protocol":1,"OverflowFloor":{"Metal":900}})"));
  a.Section("Mail").Set("Messages", Json("[]"));

  ASSERT_TRUE(ServerEconomyWiring::ApplyServerColonyEconomy(a.S(), a.world));
  EXPECT_EQ(a.Metal(), 321.0);
  EXPECT_EQ(&ColonyLinkOf(a.S())->State(), state);
  EXPECT_EQ(ColonyLinkOf(a.S())->State().Account, "acct");
  EXPECT_EQ(a.S().fleet.get(), fleet);
  // The section is the server's; its floor then came down to the stock the world brought.
  EXPECT_EQ(ServerEconomyWiring::ShipmentOverflowFloor207(a.S(), "Metal"), 321);
  EXPECT_FALSE(a.colony.saveBlockedReason.has_value());

  // Saved and restored, the colony is the server's.
  Testing::SessionColony reloaded(*Database(), Start + 600, a.colony.Save());
  EXPECT_EQ(reloaded.Inventory().Get(Database()->GetResource("Metal")), 321.0);
  EXPECT_EQ(ColonyLinkOf(reloaded.services)->State().Account, "acct");
}

// Protocol 2 with a negative floor makes the section fail its check. The world also carries 50
// more Metal, so a check made after the resources were applied would show up as a changed stock.
TEST(ServerEconomySession, AWorldFailingTheShipmentOrRewardCheckChangesNothing) {
  for (const char* member : {"Shipment207", "ResourceRewards208"}) {
    Applying a;
    const double before = a.Metal();
    a.Section("Resources").Find("Amounts")->AsObject().Set("Metal", Value(before + 50));
    a.world.AsObject().Set(member, Json(R"({"Protocol":2,"OverflowFloor":{"Metal":-1}})"));
    EXPECT_FALSE(ServerEconomyWiring::ApplyServerColonyEconomy(a.S(), a.world)) << member;
    EXPECT_EQ(a.Metal(), before) << member;
  }
}

// Text in place of the mailbox and null in place of the population must not make the apply fail.
// The mailbox is then saved without messages.
TEST(ServerEconomySession, ASectionOfTheWrongKindReadsAsItsDefaultRecord) {
  Applying a;
  a.world.AsObject().Set("Mail", Value("not a mailbox"));
  a.world.AsObject().Set("Population", Value());
  ASSERT_TRUE(ServerEconomyWiring::ApplyServerColonyEconomy(a.S(), a.world));
  const GameSaveData saved = a.colony.Save();
  EXPECT_TRUE(saved.Mail.Messages.empty());
}

TEST(ServerEconomySession, AnErrorPartWayPutsTheFloorBackAndBlocksTheSave) {
  Applying a;
  int asked = 0;
  // Fails while the world is being applied. Counting the calls lets the test recognise this very
  // function later.
  a.S().inventory->SetPreservedOverflowFloor([&asked](const std::string&) -> double {
    ++asked;
    throw std::runtime_error("floor unavailable");
  });
  EXPECT_THROW(ServerEconomyWiring::ApplyServerColonyEconomy(a.S(), a.world), std::runtime_error);
  // The colony may hold part of the new world by now, so saving is blocked with this reason
  // instead of writing the mixture down.
  EXPECT_EQ(a.colony.saveBlockedReason, std::string(ServerEconomyWiring::PartlyAppliedReason));
  // The apply may have asked more than once, so the count is taken afresh. One direct call that
  // throws and adds exactly one proves that the inventory holds the original floor function again.
  const int before = asked;
  EXPECT_THROW(a.S().inventory->PreservedOverflowFloor()("Metal"), std::runtime_error);
  EXPECT_EQ(asked, before + 1);
}

// Missing sections fall into two groups. Without Diamond or Mail the colony keeps its own balance
// and letters, while without Convoy or ProductionBuffer those records end up empty.
TEST(ServerEconomySession, AConvoyEconomyTakesWhatTheWorldCarriesAndKeepsTheVelixAndMailItLacks) {
  struct Case {
    const char* name;
    std::vector<std::string_view> removed;
    // The world's Diamond section as written, when it is replaced.
    const char* diamond = nullptr;
  };
  const Case cases[] = {
      {"every section", {}},
      {"no Velix, mail, convoy or buffer", {"Diamond", "Mail", "Convoy", "ProductionBuffer"}},
      {"Velix of the wrong kind", {}, R"("lots")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Applying a;
    // Moves the balance away from the 42 the world carries, so a kept balance can't pass for a
    // given one.
    a.colony.services.wallet->Grant(250);
    const int64_t velix = a.colony.services.wallet->Balance();
    a.colony.services.mail->Add(Core::MailMessageSaveData{});
    const int32_t letters = a.colony.services.mail->Count();
    ASSERT_GT(letters, 0) << "a mailbox the world could empty";
    a.Section("Resources").Find("Amounts")->AsObject().Set("Metal", Value(777.0));
    a.Section("Resources").Find("Amounts")->AsObject().Set("Ionex", Value(30.0));
    a.world.AsObject().Set("Diamond", Json(R"({"Balance":42})"));
    a.Section("Mail").Set("Messages", Json("[]"));
    a.world.AsObject().Set("Convoy", Json(R"({"Received":{"Metal":5}})"));
    a.world.AsObject().Set("ProductionBuffer", Json(R"({"Amounts":{"Ionex":12.0}})"));
    for (std::string_view name : c.removed) a.world.AsObject().Remove(name);
    if (c.diamond) a.world.AsObject().Set("Diamond", Json(c.diamond));
    const auto has = [&](std::string_view name) { return a.world.AsObject().Find(name) != nullptr; };

    ServerEconomyWiring::ApplyConvoyEconomy(a.S(), a.world);
    EXPECT_EQ(a.Metal(), 777.0);
    // A Diamond section that is text counts as no Velix given, so the colony's own balance stays,
    // just as when the section is gone.
    const bool velixGiven = has("Diamond") && c.diamond == nullptr;
    EXPECT_EQ(a.colony.services.wallet->Balance(), velixGiven ? 42 : velix);
    EXPECT_EQ(a.colony.services.mail->Count(), has("Mail") ? 0 : letters);
    const Core::ConvoySave convoy = *a.colony.Save().Convoy;
    EXPECT_EQ(convoy.Received.size(), has("Convoy") ? 1u : 0u);
    // What the buffer holds flows into the stock while there is room.
    const ResourceDefinition* ionex = Database()->GetResource("Ionex");
    // The two are summed because the split depends on the room left: 30 in the stock plus 12 in
    // the buffer makes 42 wherever the 12 end up.
    EXPECT_EQ(a.colony.Inventory().Get(ionex) + a.colony.services.productionSystem->Buffer().Get(ionex),
              has("ProductionBuffer") ? 42.0 : 30.0);
  }
}

}  // namespace
}  // namespace QuarnHalvane::Session
