/*
 * Exercises the on-device shop through a fake session whose wallet, journal, storage and save
 * result can be set per test. The successful paths check that payment, goods and saved state move
 * together, and the refusal tables check that none of them moves. Amounts are worked from a
 * starting balance of 100'000 Velix. A blocked save is the one case where an error text comes back
 * although the purchase stands.
 */
#include "economy/store/velix_store_local.h"

#include <gtest/gtest.h>

#include "economy/store/velix_store.h"
#include "economy/wallet/vip_session_test_support.h"

namespace QuarnHalvane::Economy {
namespace {

// The week a freshly opened product sheet would send, so the week check passes.
int64_t WeekOf(const FakeVipSession& session) { return VelixStore::Week(session.now); }

TEST(VelixStoreLocalTest, BuyingPointsSpendsTheWalletAndRaisesTheLevel) {
  FakeVipSession session;
  // The maximum equals the price, the tightest value that still buys: 100'000 - 1'000 leaves
  // 99'000.
  ASSERT_EQ(VelixStoreLocal::Buy(session, "vip-points-1000", "t1", 1, WeekOf(session), 1'000), std::nullopt);
  EXPECT_EQ(session.wallet.Balance(), 99'000);
  EXPECT_EQ(session.progression.VipPoints, 1'000);
  EXPECT_EQ(session.progression.VipLevel, 1);
  EXPECT_EQ(session.progression.VipLadderVersion, 5);
  // Shows that the VIP modifiers were published again after the new level was stored.
  EXPECT_EQ(session.modifiers.Count(), 13);
  EXPECT_EQ(session.saves, 1);
  EXPECT_EQ(session.ticks, 1);
  // The retry is answered without a second charge.
  ASSERT_EQ(VelixStoreLocal::Buy(session, "vip-points-1000", "t1", 1, WeekOf(session), 1'000), std::nullopt);
  EXPECT_EQ(session.wallet.Balance(), 99'000);
  EXPECT_EQ(session.progression.VipPoints, 1'000);
}

TEST(VelixStoreLocalTest, SpeedupItemsGoIntoTheJournalsStockOfTheirKind) {
  FakeVipSession session;
  // Gives the session a journal; without one a speed-up purchase is refused, as the NoJournal row
  // below shows.
  session.GiveReceivers();
  (*session.journal)[SpeedupKind::Research][60] = 3;
  ASSERT_EQ(VelixStoreLocal::Buy(session, "speed-research-60", "t1", 1, WeekOf(session), 10), std::nullopt);
  // The 3 already held plus the 1 bought: the stock entry is replaced by the new total, not by the
  // bought count.
  EXPECT_EQ((*session.journal)[SpeedupKind::Research][60], 4);
  EXPECT_EQ(session.wallet.Balance(), 99'990);
}

TEST(VelixStoreLocalTest, APackBoughtHereOpensIntoStorage) {
  FakeVipSession session;
  // No journal is needed here, because a pack is kept in the shop state under its purchase's
  // transaction id. That id, "buy", is then the pack id for opening.
  ASSERT_EQ(VelixStoreLocal::Buy(session, "resource-choice-1", "buy", 1, WeekOf(session), 12), std::nullopt);
  const int64_t metal = session.progression.VelixStore.Packs.at("buy").Resources.at("Metal");
  ASSERT_EQ(VelixStoreLocal::OpenPack(session, "buy", "Metal", "open", 1), std::nullopt);
  EXPECT_EQ(session.credited["Metal"], metal);
  // The spent pack stays in the state at 0 while its purchase receipt is kept.
  EXPECT_EQ(session.progression.VelixStore.Packs.at("buy").Count, 0);
}

// Each refusal leaves wallet, state and stocks as they were.
TEST(VelixStoreLocalTest, RefusalsChangeNothing) {
  // Each setup spoils one condition: the gate, the journal, the room left in the stock, or the
  // balance, which at 99 is one short of the 100 points' price.
  enum Setup { AsIs, Closed, NoJournal, FullStock, Poor };
  const struct {
    const char* product;
    Setup setup;
    const char* refusal;
  } buys[] = {
      {"vip-points-100", Closed, "Satın almak için hesabını bağla."},
      {"speed-general-60", NoJournal, "Envanter sınırına ulaşıldı."},
      {"speed-general-60", FullStock, "Envanter sınırına ulaşıldı."},
      {"vip-points-100", Poor, "Yeterli Velix yok."},
      {"nothing", AsIs, "Ürün bulunamadı."},
  };
  for (const auto& c : buys) {
    SCOPED_TRACE(c.refusal);
    FakeVipSession session(1'767'000'000, c.setup == Poor ? 99 : 100'000);
    if (c.setup != NoJournal) session.GiveReceivers();
    if (c.setup == FullStock) (*session.journal)[SpeedupKind::General][60] = std::numeric_limits<int32_t>::max();
    session.open = c.setup != Closed;
    // Snapshots are taken after the setup, so they hold the spoiled state that the refusal must
    // leave alone.
    const auto before = session.progression;
    const auto journal = session.HeldStocks();
    // A successful purchase returns an empty optional, which equals no text, so an accepted row
    // fails here too.
    EXPECT_EQ(VelixStoreLocal::Buy(session, c.product, "t", 1, WeekOf(session), 1'000), c.refusal);
    EXPECT_EQ(session.progression, before);
    EXPECT_EQ(session.HeldStocks(), journal);
    EXPECT_EQ(session.wallet.Balance(), c.setup == Poor ? 99 : 100'000);
    EXPECT_EQ(session.modifiers.Count(), 0);
    EXPECT_EQ(session.saves, 0);
  }

  // One pack of 5 serves the whole table below, which works only because a refused opening leaves
  // it untouched.
  FakeVipSession session;
  ASSERT_EQ(VelixStoreLocal::Buy(session, "weekly-resource-5", "buy", 1, WeekOf(session), 48), std::nullopt);
  const auto bought = session.progression;
  const struct {
    bool open;
    const char* resource;
    int32_t count;
    double space;
    const char* refusal;
  } opens[] = {
      {false, "Metal", 1, 1e12, "Paketi kullanmak için hesabını bağla."},
      {true, "Gold", 1, 1e12, "Kaynak seç."},
      {true, "Metal", 6, 1e12, "Kaynak paketi, adet veya seçim geçersiz."},
      {true, "Metal", 1, 0, "Depoda seçilen paketlerin tamamı için yer yok. Paketler envanterinde kalır."},
  };
  // The id "open" can be reused from row to row since a refusal files no receipt. Gold is stopped
  // by the missing free space value, while 6 of 5 crates and a space of 0 are stopped by the
  // shop's rules.
  for (const auto& c : opens) {
    SCOPED_TRACE(c.refusal);
    session.open = c.open;
    session.freeSpace["Metal"] = c.space;
    EXPECT_EQ(VelixStoreLocal::OpenPack(session, "buy", c.resource, "open", c.count), c.refusal);
    EXPECT_EQ(session.progression, bought);
    EXPECT_TRUE(session.credited.empty());
  }
}

// The save runs after the wallet and state have changed, so its text reports a purchase that stays
// in memory: 100'000 - 100 leaves 99'900.
TEST(VelixStoreLocalTest, ABlockedSaveIsReportedAfterThePurchase) {
  FakeVipSession session;
  session.saveBlocked = "blocked";
  EXPECT_EQ(VelixStoreLocal::Buy(session, "vip-points-100", "t", 1, WeekOf(session), 100), "blocked");
  EXPECT_EQ(session.wallet.Balance(), 99'900);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
