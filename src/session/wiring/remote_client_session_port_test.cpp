// The session port's payment: the resources and the Velix go together or not at all.
#include "session/wiring/remote_client_session_port.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "colony_link/colony_world_link.h"
#include "core/game_database.h"
#include "core/resource_definition.h"
#include "core/save/colony_link_save.h"
#include "economy/production/resource_inventory.h"
#include "economy/wallet/diamond_wallet.h"
#include "engine/log/log.h"
#include "session/session_arena_port.h"
#include "session/session_test_support.h"
#include "session/session_vocabulary.h"
#include "session/wiring/colony_link_wiring.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::Session {
namespace {

constexpr int64_t Start = 1'800'000'000;

// A new colony with Metal held past its capacity (a forced delivery) and Water within it.
class RemoteClientSessionPortTest : public ::testing::Test {
 protected:
  RemoteClientSessionPortTest() {
    Engine::Log::SetEchoToStderr(false);
    metal = database->GetResource("Metal");
    water = database->GetResource("Water");
    Inventory().ForceAdd(metal, Inventory().GetCapacity(metal) - Inventory().Get(metal) + 1000);
    Inventory().ForceAdd(water, 500);
    Wallet().Grant(100);
  }

  Economy::ResourceInventory& Inventory() { return colony.Inventory(); }
  Economy::DiamondWallet& Wallet() { return *colony.services.wallet; }

  std::shared_ptr<const GameDatabase> database = Testing::ShippedDatabase();
  Testing::SessionColony colony{*database, Start};
  SessionArenaPort arena{colony.services};
  RemoteClientSessionPort port{colony.services, arena};
  const ResourceDefinition* metal = nullptr;
  const ResourceDefinition* water = nullptr;
};

TEST_F(RemoteClientSessionPortTest, APaymentSpendsItsResourcesAndVelixTogetherOrNeither) {
  struct Case {
    const char* name;
    // Spending the resources makes the colony set its whole Velix aside: the wallet refuses
    // after both parts were found affordable.
    bool velixTakenMeanwhile;
    bool spent;
  };
  for (const Case& test : {Case{"both parts paid", false, true}, Case{"the Velix refused last", true, false}}) {
    SCOPED_TRACE(test.name);
    const double metalBefore = Inventory().Get(metal);
    const double waterBefore = Inventory().Get(water);
    const int64_t velixBefore = Wallet().Balance();
    ASSERT_GT(metalBefore, Inventory().GetCapacity(metal));
    bool reserveAll = false;
    Wallet().SetReservedAmount([&] { return reserveAll ? Wallet().Balance() : 0; });
    const auto spent = Inventory().ResourceChanged().Subscribe(
        [&](const ResourceDefinition*) { reserveAll = test.velixTakenMeanwhile; });

    // Metal named twice is paid as one sum.
    const Server::IRemoteClientSession::Payment payment{{{"Metal", 300}, {"Water", 120.5}, {"Metal", 200}}, 20};
    ASSERT_TRUE(port.CanAfford(payment));
    EXPECT_EQ(port.TrySpend(payment), test.spent);

    const bool paid = test.spent;
    EXPECT_EQ(Inventory().Get(metal), paid ? metalBefore - 500 : metalBefore);
    EXPECT_EQ(Inventory().Get(water), paid ? waterBefore - 120.5 : waterBefore);
    EXPECT_EQ(Wallet().Balance(), paid ? velixBefore - 20 : velixBefore);
    Inventory().ResourceChanged().Unsubscribe(spent);
    Wallet().SetReservedAmount({});
  }
}

// The server client checks weekly runs and committee requests against this profile, and a
// sign-in against this account: the link's own, read at every call, none while it has none.
TEST_F(RemoteClientSessionPortTest, TheLinkedProfileAndAccountAreTheColonyLinksOwn) {
  ColonyLink::ColonyWorldLink* link = ColonyLinkOf(colony.services);
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(link->State().Profile.empty());
  EXPECT_EQ(port.LinkedProfile(), link->State().Profile) << "a new link's profile";
  for (const char* profile : {"profile-2", ""}) {
    SCOPED_TRACE(profile);
    Core::ColonyLinkSave state = link->State();
    state.Profile = profile;
    link->Adopt(state);
    EXPECT_EQ(port.LinkedProfile(), *profile ? std::optional<std::string>(profile) : std::nullopt);
  }
  EXPECT_EQ(port.LinkedAccount(), std::nullopt) << "a new link names no account";
  for (const char* account : {"player-7", ""}) {
    SCOPED_TRACE(account);
    Core::ColonyLinkSave state = link->State();
    state.Account = std::string(account);
    link->Adopt(state);
    EXPECT_EQ(port.LinkedAccount(), *account ? std::optional<std::string>(account) : std::nullopt);
  }
}

// The server client holds its requests while the colony link is on the network.
TEST_F(RemoteClientSessionPortTest, TheLinksNetworkIsReportedBusyWhileItIs) {
  ColonyLink::ColonyWorldLink* link = ColonyLinkOf(colony.services);
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(port.ColonyLinkNetworkBusy());
  link->SetNetworkBusy(true);
  EXPECT_TRUE(port.ColonyLinkNetworkBusy());
  link->SetNetworkBusy(false);
  EXPECT_FALSE(port.ColonyLinkNetworkBusy());
}

}  // namespace
}  // namespace QuarnHalvane::Session
