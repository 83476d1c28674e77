/*
 * Checks that an open convoy order holds back resources and diamonds, and that its account
 * survives saving and loading. The GameSession tests save a new colony, edit the JSON on disk and
 * start a session over it, then spend, shrink storage, raid and close the order while reading
 * stock and wallet. Both follow the account as it stands, so closing the order frees the two holds
 * with no further call. The last two tests hand a SessionColony an account with bad values and
 * check the mended readings, the single warning and the repair count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "colony_attacks/colony_combat_registry.h"
#include "colony_attacks/plunder_result.h"
#include "colony_attacks/pvp_plunder_service.h"
#include "core/game_database.h"
#include "core/resource_amount.h"
#include "core/save/convoy_save.h"
#include "core/save/fleet_save_data.h"
#include "core/save/game_save_data.h"
#include "economy/buildings/building_manager.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/json/json_parse.h"
#include "engine/json/json_record.h"
#include "engine/json/json_value.h"
#include "engine/json/json_write.h"
#include "engine/log/log.h"
#include "session/game_session.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/convoy_wiring.h"
#include "testing/frame_driver.h"
#include "testing/scoped_data_folder.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

using Engine::Json::Value;

// The clock of the SessionColony tests at the end; the GameSession tests do not use it.
constexpr int64_t Start = 1'767'000'000;

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// parse the test therefore goes on with whatever value the parser left.
Value ParseText(const std::string& text) {
  auto parsed = Engine::Json::Parse(text);
  EXPECT_TRUE(parsed.ok) << parsed.error.Message;
  return parsed.Value;
}

// An open order giving 5,000 Metal for Ionex, and 12,000 Ionex delivered above the 8,000 the
// storage holds, its floor written higher than the stock.
constexpr const char* OpenOrder = R"({
  "Active": {"Id": "c-9", "Owner": "p-1", "Alliance": "a-1", "Source": "Metal", "Target": "Ionex",
             "Status": "pending", "Sequence": 4, "AcceptedAt": 1766990000, "VisitAt": 1767398400,
             "Requested": 4673, "Reserved": 5000, "Numerator": 55200, "Denominator": 51600},
  "History": [{"Id": "c-8", "Source": "Water", "Target": "Ionex", "Status": "delivered", "Delivered": 12000}],
  "OverflowFloor": {"Ionex": 20000},
  "Received": {"Ionex": 12000}
})";

// The real session offline, over a save file in a fresh data folder.
class ConvoySessionTest : public ::testing::Test {
 protected:
  ConvoySessionTest() {
    Engine::Log::SetEchoToStderr(false);
    database = Testing::ShippedDatabase();
  }
  // The pending cloud profile is reached through the class and not through a session, so it would
  // outlast this test and be seen by the next one.
  ~ConvoySessionTest() override { GameSession::PendingCloudProfile().reset(); }

  // The last argument names the save, which is why SaveFile looks for debug.json. A second call
  // starts a session over whatever the file holds by then.
  GameSession* NewSession() { return GameSession::Create(database, true, "debug"); }
  std::filesystem::path SaveFile() const { return dataFolder.Path() / GameSession::SavesFolder / "debug.json"; }
  const ResourceDefinition* Resource(const char* id) const { return database->GetResource(id); }

  // A saved new colony, edited to hold the order, the stock and the balance.
  void WriteSaveWithOpenOrder() {
    // The session writes a complete save first, so only the three sections set below differ from a
    // real new colony.
    NewSession()->SaveNow();
    Value document = ParseText(ReadText(SaveFile()));
    auto& root = document.AsObject();
    root.Set("Convoy", ParseText(OpenOrder));
    root.Set("Resources", ParseText(R"({"Amounts": {"Metal": 6000, "Ionex": 12000, "Water": 500}})"));
    root.Set("Diamond", ParseText(R"({"Balance": 12000})"));
    // The stream is a temporary that closes at the end of this statement, so the next session
    // reads the whole file.
    std::ofstream(SaveFile(), std::ios::binary | std::ios::trunc) << Engine::Json::WriteIndented(document);
  }

  std::shared_ptr<const GameDatabase> database;
  // Declared before the frame driver and so destroyed after it, which keeps the folder in place
  // until the driver is gone.
  Testing::ScopedDataFolder dataFolder;
  Testing::FrameDriver frames;
  // Being a member, it already captures when a test creates its first session, so warnings logged
  // during loading are counted.
  Engine::LogCapture log;
};

TEST_F(ConvoySessionTest, AnOpenOrderHoldsItsReserveAndFeeUntilItCloses) {
  WriteSaveWithOpenOrder();
  GameSession* session = NewSession();
  ASSERT_TRUE(session->IsReady());
  // Lowering the floor from 20,000 to 12,000 on load is not a repair and logs no warning.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSession] Convoy"), 0);
  ASSERT_NE(session->Convoy(), nullptr);
  ASSERT_TRUE(session->Convoy()->Active.has_value());
  Economy::ResourceInventory& inventory = *session->Inventory();
  const ResourceDefinition* metal = Resource("Metal");
  const ResourceDefinition* ionex = Resource("Ionex");

  // The reserve shows in the stock but cannot be spent.
  EXPECT_DOUBLE_EQ(inventory.Get(metal), 6'000);
  // 6,000 in stock less the 5,000 reserved leaves 1,000. The 1,500 asked for next is within the
  // stock but not within what is open, so it is refused and nothing is taken.
  EXPECT_DOUBLE_EQ(inventory.Available(metal), 1'000);
  const std::vector<ResourceAmount> tooMuch{{metal, 1'500}};
  EXPECT_FALSE(inventory.CanAfford(tooMuch));
  EXPECT_FALSE(inventory.TrySpend(tooMuch));
  EXPECT_DOUBLE_EQ(inventory.Get(metal), 6'000);
  // The floor came down to the stock as it loaded, and kept the stock above capacity.
  EXPECT_DOUBLE_EQ(inventory.Get(ionex), 12'000);
  // The lower of the saved floor and the stock: 20,000 against 12,000 gives 12,000. Without a
  // floor the stock could be cut to the 8,000 capacity.
  EXPECT_DOUBLE_EQ(session->Convoy()->Floor("Ionex"), 12'000);

  // The fee is held back from the wallet.
  Economy::DiamondWallet& wallet = *session->Diamond();
  EXPECT_EQ(wallet.Balance(), 12'000);
  // 10,000 of the 12,000 is held, so 2,001 is one too many and 2,000 just fits. After that the
  // balance equals the hold, and not even 1 can be spent.
  EXPECT_EQ(wallet.Available(), 2'000);
  EXPECT_FALSE(wallet.TrySpend(2'001));
  EXPECT_TRUE(wallet.TrySpend(2'000));
  EXPECT_EQ(wallet.Balance(), 10'000);
  EXPECT_FALSE(wallet.CanAfford(1));

  // A capacity drop cuts what lies open, never the reserve.
  inventory.RecalculateCapacity({}, 0.1f);
  // The 1,000 of open Metal is lost and the 5,000 reserve stays, although it is above the new
  // capacity. Ionex keeps all 12,000 because its floor stands at that amount.
  EXPECT_DOUBLE_EQ(inventory.Get(metal), 5'000);
  EXPECT_DOUBLE_EQ(inventory.Available(metal), 0);
  // Spending the delivered stock lowers its floor, which then holds only what is left.
  EXPECT_DOUBLE_EQ(inventory.Get(ionex), 12'000);
  const std::vector<ResourceAmount> ionexSpend{{ionex, 3'000}};
  ASSERT_TRUE(inventory.TrySpend(ionexSpend));
  // The floor follows the stock down: 12,000 less 3,000 is 9,000. Left at 12,000, it would protect
  // stock that is no longer there.
  EXPECT_DOUBLE_EQ(session->Convoy()->Floor("Ionex"), 9'000);
  // Capacity is worked out again from the buildings. The 9,000 is still above the 8,000 they hold,
  // so it is the floor that keeps it.
  session->Buildings()->RefreshStorageCapacity();
  EXPECT_DOUBLE_EQ(inventory.Get(ionex), 9'000);

  // A raid may carry the reserve off.
  ColonyAttacks::IColonyCombatSource* colony = session->Colonies()->ByOwner("player:local");
  ASSERT_NE(colony, nullptr);
  FleetSlotSaveData raiders;
  ColonyAttacks::PlunderResult loot;
  loot.ActualLoot["Metal"] = 2'000;
  // Plunder does not go through the hold: with nothing open, 2,000 still leaves the 5,000 and
  // lands in the raiders' cargo. The stock is now below the order's reserve.
  ASSERT_TRUE(session->PvpPlunder()->Commit(colony, &raiders, loot));
  EXPECT_DOUBLE_EQ(inventory.Get(metal), 3'000);
  EXPECT_EQ(raiders.Cargo->Metal, 2'000);

  // The order closes: both holds are free at once.
  session->Convoy()->History.push_back(*session->Convoy()->Active);
  session->Convoy()->Active.reset();
  // The whole 3,000 that the raid left is open again, read straight after the reset with no
  // refresh in between.
  EXPECT_DOUBLE_EQ(inventory.Available(metal), 3'000);
  EXPECT_TRUE(inventory.TrySpend(std::vector<ResourceAmount>{{metal, 3'000}}));
  EXPECT_EQ(wallet.Available(), 10'000);
}

TEST_F(ConvoySessionTest, TheAccountIsSavedAndReloadedAsARecord) {
  WriteSaveWithOpenOrder();
  GameSession* first = NewSession();
  ASSERT_TRUE(first->IsReady());
  // A copy of the account as loaded, with its floor already lowered to 12,000. It is what both the
  // file and the second session are compared with.
  const ConvoySave loaded = *first->Convoy();
  first->SaveNow();

  const Value saved = ParseText(ReadText(SaveFile()));
  const Value* section = saved.AsObject().Find("Convoy");
  ASSERT_NE(section, nullptr);
  ConvoySave reread;
  Engine::Json::ReadContext context;
  ASSERT_TRUE(Engine::Json::FromJson(*section, reread, context));
  EXPECT_FALSE(context.HasIssues());
  EXPECT_EQ(reread, loaded);
  // Written by its field table: every member of an order, typed, in its order.
  const Value* active = section->AsObject().Find("Active");
  ASSERT_NE(active, nullptr);
  std::vector<std::string> members;
  // The order in the edited save had 13 members and the written one has 17: Delivered, Paid,
  // FeePaid and ClosedAt were absent and are now written too.
  for (const Engine::Json::Member& member : active->AsObject()) members.push_back(member.Name);
  EXPECT_EQ(members, (std::vector<std::string>{"Id", "Owner", "Alliance", "Source", "Target", "Status", "Sequence",
                                               "AcceptedAt", "VisitAt", "Requested", "Reserved", "Delivered", "Paid",
                                               "FeePaid", "ClosedAt", "Numerator", "Denominator"}));
  // The lowered floor is what gets saved, not the 20,000 the file held before.
  EXPECT_EQ(Engine::Json::WriteCompact(*section->AsObject().Find("OverflowFloor")), R"({"Ionex":12000.0})");

  GameSession* second = NewSession();
  ASSERT_TRUE(second->IsReady());
  EXPECT_EQ(*second->Convoy(), loaded);
  // Checked against the stock and not a fixed number, so it is the 5,000 hold itself that is shown
  // to survive the second load.
  EXPECT_DOUBLE_EQ(second->Inventory()->Available(Resource("Metal")),
                   second->Inventory()->Get(Resource("Metal")) - 5'000);
}

TEST_F(ConvoySessionTest, ANewColonysEmptyAccountHoldsNothingAndIsNotWritten) {
  GameSession* session = NewSession();
  ASSERT_TRUE(session->IsReady());
  ASSERT_NE(session->Convoy(), nullptr);
  // The account is there even when the save has none, equal to a default one, so callers get a
  // pointer they can read.
  EXPECT_EQ(*session->Convoy(), ConvoySave());
  const ResourceDefinition* metal = Resource("Metal");
  EXPECT_DOUBLE_EQ(session->Inventory()->Available(metal), session->Inventory()->Get(metal));
  EXPECT_EQ(session->Diamond()->Available(), session->Diamond()->Balance());
  // Left out while empty, as every earlier build wrote such a save.
  session->SaveNow();
  EXPECT_EQ(ParseText(ReadText(SaveFile())).AsObject().Find("Convoy"), nullptr);
}

// What a save's account may not hold reads as 0, with one warning counted as a restore repair;
// the order itself is kept.
TEST(ConvoyWiringTest, AnAccountsBadValuesReadAsZeroWithOneRepair) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  struct Case {
    const char* name;
    const char* convoy;
    int64_t metalReserved;
    double metalFloor;
    // The exact text expected in the log; it also decides whether one warning and one repair are
    // expected or none.
    const char* logged;  // nullptr: nothing to mend
  };
  const Case cases[] = {
      {"a sound account", R"({"Active": {"Source": "Metal", "Reserved": 40}, "OverflowFloor": {"Metal": 7}})", 40, 7,
       nullptr},
      {"a negative reserve", R"({"Active": {"Source": "Metal", "Reserved": -40}})", 0, 0,
       "[GameSession] Convoy: Active.Reserved -40 reads as 0. The order is kept."},
      {"a source the convoy does not carry", R"({"Active": {"Source": "diamond", "Reserved": 40}})", 0, 0,
       "[GameSession] Convoy: Active.Reserved 40 of 'diamond', which the convoy does not carry, reads as 0. The "
       "order is kept."},
      {"a negative floor", R"({"OverflowFloor": {"Metal": -3, "Water": 2}})", 0, 0,
       "[GameSession] Convoy: OverflowFloor.Metal -3 reads as 0."},
      {"both at once", R"({"Active": {"Source": "Metal", "Reserved": -1}, "OverflowFloor": {"Metal": -0.5}})", 0, 0,
       "[GameSession] Convoy: Active.Reserved -1 reads as 0; OverflowFloor.Metal -0.5 reads as 0. The order is "
       "kept."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSaveData save;
    Engine::Json::ReadContext context;
    // The section is optional in a save, so it has to exist before the JSON can be read into it.
    // Members the case leaves out keep their defaults.
    save.Convoy.emplace();
    ASSERT_TRUE(Engine::Json::FromJson(ParseText(c.convoy), *save.Convoy, context));
    // Set up before the colony, because the account is mended while the colony is being built. A
    // new capture for each case starts the count at zero again.
    Engine::LogCapture log;
    Testing::SessionColony colony(*database, Start, save);
    const ConvoySave* convoy = ConvoyOf(colony.services);
    ASSERT_NE(convoy, nullptr);
    EXPECT_EQ(convoy->Reserved("Metal"), c.metalReserved);
    EXPECT_DOUBLE_EQ(convoy->Floor("Metal"), c.metalFloor);
    // Mending changes values only: an order that was in the save is still open afterwards, and
    // none appears where there was none.
    EXPECT_EQ(convoy->Active.has_value(), save.Convoy->Active.has_value());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSession] Convoy"), c.logged ? 1 : 0);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    // Repairs count accounts, not values: the case with a bad reserve and a bad floor still adds
    // 1.
    EXPECT_EQ(colony.services.restoreRepairs, c.logged ? 1 : 0);
  }
}

// A floor that is not a finite number cannot come from the file, but the account is mended as
// well when a record in memory holds one.
TEST(ConvoyWiringTest, AFloorThatIsNoNumberReadsAsZero) {
  Engine::Log::SetEchoToStderr(false);
  const auto database = Testing::ShippedDatabase();
  GameSaveData save;
  save.Convoy.emplace();
  // NaN compares unequal to everything, itself included, so the check against 0 below can pass
  // only if the value was replaced.
  save.Convoy->OverflowFloor["Metal"] = std::numeric_limits<double>::quiet_NaN();
  save.Convoy->OverflowFloor["Ionex"] = std::numeric_limits<double>::infinity();
  Engine::LogCapture log;
  Testing::SessionColony colony(*database, Start, save);
  const ConvoySave* convoy = ConvoyOf(colony.services);
  // Both entries stay in the map with the value 0; at() would throw if mending had removed them.
  EXPECT_EQ(convoy->OverflowFloor.at("Metal"), 0);
  EXPECT_EQ(convoy->OverflowFloor.at("Ionex"), 0);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "[GameSession] Convoy"), 1);
  EXPECT_EQ(colony.services.restoreRepairs, 1);
}

}  // namespace
}  // namespace QuarnHalvane::Session
