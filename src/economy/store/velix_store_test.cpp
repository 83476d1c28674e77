/*
 * Checks the shop's rules directly, without a session or wallet: week arithmetic, pricing,
 * purchases, pack openings and pruning. The Shop helper keeps one player's progression, item
 * counts and balance across calls, so a test can buy repeatedly and look at what built up.
 * Refusals are compared by their player text and, where it matters, against a snapshot taken
 * before the call. Time is passed in as plain seconds, which lets the tests step exactly onto week
 * boundaries.
 */
#include "economy/store/velix_store.h"

#include <gtest/gtest.h>

#include <string>

#include "core/save/player_progression_data.h"
#include "economy/items/item_economy_refusal.h"

namespace QuarnHalvane::Economy {
namespace {

using Core::PlayerProgressionData;
using Core::VelixStoreReceipt;
using Core::VelixStoreState;

// A Saturday 00:00 UTC shop week and a time inside it.
constexpr int64_t Week0 = 1'767'398'400;  // 2026-01-03
// Tuesday 00:00 UTC, far enough from both ends of the week that adding minutes or an hour does not
// cross a boundary.
constexpr int64_t Now = Week0 + 3 * 86'400;

// Production depends on the command level alone, 1'000 at the level 10 used below, so pack
// contents do not hang on a real production table.
CrateCatalog179::ProductionReference Reference() {
  return [](int32_t level, const std::string&) { return 100.0 * level; };
}

// One purchase with the store's usual arguments; the refusal's text, or none.
struct Shop {
  PlayerProgressionData progression;
  std::map<std::string, int64_t> items;
  // Never reduced, because Purchase only compares the cost with it and leaves charging to the
  // caller.
  int64_t balance = 1'000'000;

  // Without an explicit week the request carries the week of its own time, like a sheet opened
  // just now. Passing another week imitates a sheet that was opened earlier.
  VelixStoreReceipt Buy(const std::string& product, const std::string& id, int64_t now = Now,
                        std::optional<int64_t> week = std::nullopt, int64_t maximum = 1'000'000, int32_t version = 1) {
    return VelixStore::Purchase(progression, items, balance, 0, product, id, version,
                                week.value_or(VelixStore::Week(now)), maximum, now, 10, Reference(), nullptr);
  }
  // An empty result means the purchase went through and has changed the shop, so a row expecting
  // no refusal also has an effect. Exceptions of another type are not caught and fail the test.
  std::string Refusal(const std::string& product, const std::string& id, int64_t now = Now,
                      std::optional<int64_t> week = std::nullopt, int64_t maximum = 1'000'000, int32_t version = 1) {
    try {
      Buy(product, id, now, week, maximum, version);
    } catch (const ItemEconomyRefusal& refusal) {
      return refusal.what();
    }
    return "";
  }
};

// The pairs sit on either side of a boundary. For 172'799 the distance to the first week is -1,
// which must floor to week -1 and give 172'800 - 604'800 = -432'000; truncating division would
// give week 0 instead. Likewise -432'001 falls two weeks back, to -1'036'800.
TEST(VelixStoreTest, ShopWeeksBeginOnSaturdayAndFloorBeforeTheFirst) {
  const struct {
    int64_t now, week;
  } cases[] = {
      {172'800, 172'800},   {172'799, -432'000},    {777'599, 172'800}, {777'600, 777'600},           {0, -432'000},
      {-432'000, -432'000}, {-432'001, -1'036'800}, {Now, Week0},       {Week0 - 1, Week0 - 604'800},
  };
  for (const auto& c : cases) EXPECT_EQ(VelixStore::Week(c.now), c.week) << c.now;
}

TEST(VelixStoreTest, TheCatalogueHoldsTwentyProductsInOrder) {
  // The size together with the first and last id catches a product added, dropped or moved at
  // either end.
  ASSERT_EQ(VelixStore::Products().size(), 20u);
  EXPECT_EQ(VelixStore::Products().front().Id, "speed-general-5");
  EXPECT_EQ(VelixStore::Products().back().Id, "weekly-resource-5");
  const VelixProduct* points = VelixStore::Find("vip-points-250000");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->Price, 250'000);
  EXPECT_EQ(VelixStore::Find("nothing"), nullptr);
}

TEST(VelixStoreTest, VipPointsAreCappedAtTheTopThenRefused) {
  Shop shop;
  // 50 points below the top at 26'000'000, so a product of 100 points costs 50 and also delivers
  // 50.
  shop.progression.VipPoints = 25'999'950;
  shop.progression.VipLevel = 11;
  EXPECT_EQ(VelixStore::Cost(*VelixStore::Find("vip-points-100"), shop.progression), 50);
  const VelixStoreReceipt receipt = shop.Buy("vip-points-100", "t1");
  EXPECT_EQ(receipt.Cost, 50);
  EXPECT_EQ(receipt.Count, 50);
  EXPECT_EQ(shop.progression.VipPoints, 26'000'000);
  EXPECT_EQ(shop.progression.VipLevel, 12);
  EXPECT_EQ(shop.progression.VipLadderVersion, 5);
  // With no points left to sell the purchase is refused rather than sold at a cost of 0.
  EXPECT_EQ(shop.Refusal("vip-points-100", "t2"), "VIP azami seviyede.");
}

// The stored level's threshold stands under the stored points: buying points never lowers it.
TEST(VelixStoreTest, VipPointsCountFromTheStoredLevelsThreshold) {
  Shop shop;
  shop.progression.VipLevel = 5;
  shop.progression.VipPoints = 10;
  shop.Buy("vip-points-100", "t1");
  // The threshold of level 5 is 40'000, so the 10 stored points are lifted to it before the 100
  // are added. Adding to the stored value would give 110 and drop the level.
  EXPECT_EQ(shop.progression.VipPoints, 40'100);
  EXPECT_EQ(shop.progression.VipLevel, 5);
}

TEST(VelixStoreTest, AWeeklyOfferIsBoughtOncePerShopWeek) {
  Shop shop;
  shop.Buy("weekly-general-5", "a");
  EXPECT_EQ(shop.items["GeneralSpeedup60Minutes"], 5);
  // The claim is stored per product as the start of the week, not as the time of purchase.
  EXPECT_EQ(shop.progression.VelixStore.Weeks.at("weekly-general-5"), Week0);
  // Row c is the last second of the week and still claimed. Row d comes one second later with the
  // old week in its request, so it is refused for the week, not for the claim. Row e sends the new
  // week at that same time and succeeds, which also shows that d left nothing behind. The ids
  // differ so that no row is answered as a retry.
  const struct {
    const char* id;
    int64_t now;
    std::optional<int64_t> week;
    const char* refusal;
  } cases[] = {
      {"b", Now + 3600, std::nullopt, "Bu haftanın teklifi alındı."},
      {"c", Week0 + 604'799, std::nullopt, "Bu haftanın teklifi alındı."},
      // A sheet opened in the old week, confirmed in the new one.
      {"d", Week0 + 604'800, Week0, "Yeni hafta başladı. Teklifi yeniden aç."},
      {"e", Week0 + 604'800, std::nullopt, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shop.Refusal("weekly-general-5", c.id, c.now, c.week), c.refusal) << c.id;
  // 5 from the first purchase and 5 from row e; the refused rows added none.
  EXPECT_EQ(shop.items["GeneralSpeedup60Minutes"], 10);

  // With no claim stored, the stale week alone must be enough to refuse a weekly product.
  Shop fresh;
  EXPECT_EQ(fresh.Refusal("weekly-resource-5", "x", Now, Week0 - 604'800), "Yeni hafta başladı. Teklifi yeniden aç.");
  // For a product that is not weekly the week only enters the intent.
  EXPECT_EQ(fresh.Refusal("speed-general-60", "y", Now, Week0 - 604'800), "");
}

TEST(VelixStoreTest, OneTransactionIdAnswersTheSameIntentAndRefusesAnother) {
  Shop shop;
  const VelixStoreReceipt first = shop.Buy("speed-general-60", "t1");
  // The intent joins the product, version, week and maximum price of the request. A retry has to
  // repeat these four to be recognised as the same purchase.
  EXPECT_EQ(first.Intent, "buy:speed-general-60:1:" + std::to_string(Week0) + ":1000000");
  const PlayerProgressionData after = shop.progression;
  const auto items = shop.items;
  // The stored receipt comes back unchanged, and the checks below show that no second item or
  // receipt was added.
  EXPECT_EQ(shop.Buy("speed-general-60", "t1"), first);
  EXPECT_EQ(shop.progression, after);
  EXPECT_EQ(shop.items, items);
  // Each row changes one part of the intent. The version 2 row shows that the used id is checked
  // before the version: with a fresh id, the same version gets the store-updated text instead.
  const struct {
    const char* product;
    int64_t maximum;
    int32_t version;
  } others[] = {{"speed-general-5", 1'000'000, 1}, {"speed-general-60", 999, 1}, {"speed-general-60", 1'000'000, 2}};
  for (const auto& other : others)
    EXPECT_EQ(shop.Refusal(other.product, "t1", Now, std::nullopt, other.maximum, other.version),
              "Satın alma isteği değiştirilemez.");
  EXPECT_EQ(shop.progression, after);
}

TEST(VelixStoreTest, RefusalsOfAPurchaseChangeNothing) {
  const std::string tooLong(129, 'x');
  // The rows start from a request that would pass (maximum 100, version 1, balance 100) and break
  // one thing. The price lies above 11, so 11 is too little both as a maximum and as a balance.
  // Blank ids include Unicode spaces, here the ideographic and the no-break space, and not just
  // ASCII ones.
  const struct {
    const char* product;
    std::string id;
    int64_t maximum;
    int32_t version;
    int64_t balance;
    const char* refusal;
  } cases[] = {
      {"speed-general-60", tooLong, 100, 1, 100, "Satın alma işlem kimliği gerekli."},
      {"speed-general-60", "   ", 100, 1, 100, "Satın alma işlem kimliği gerekli."},
      {"speed-general-60", "", 100, 1, 100, "Satın alma işlem kimliği gerekli."},
      {"speed-general-60", "\u3000\u00A0", 100, 1, 100, "Satın alma işlem kimliği gerekli."},
      {"speed-none", "t", 100, 1, 100, "Ürün bulunamadı."},
      {"speed-general-60", "t", 100, 2, 100, "Mağaza güncellendi. Ürünü yeniden aç."},
      {"speed-general-60", "t", 11, 1, 100, "Fiyat değişti. Ürünü yeniden aç."},
      {"speed-general-60", "t", 100, 1, 11, "Yeterli Velix yok."},
      {"speed-general-60", "t", 100, 1, -1, "Yeterli Velix yok."},
  };
  for (const auto& c : cases) {
    // A new shop per row, so an accepted purchase could not hide behind an earlier one.
    Shop shop;
    shop.balance = c.balance;
    const PlayerProgressionData before = shop.progression;
    EXPECT_EQ(shop.Refusal(c.product, c.id, Now, std::nullopt, c.maximum, c.version), c.refusal) << c.refusal;
    EXPECT_EQ(shop.progression, before);
    // Even an entry with a count of 0 would fail this: a refusal must not create one.
    EXPECT_TRUE(shop.items.empty());
  }
  // 128 characters are an id, in whatever script.
  std::string accented;
  // This letter takes two bytes in UTF-8, so the id is 256 bytes long but 128 characters. It
  // passes only if the limit counts characters.
  for (int i = 0; i < 128; ++i) accented += "\u00E9";
  for (const std::string& id : {std::string(128, 'x'), accented}) {
    Shop shop;
    EXPECT_EQ(shop.Refusal("speed-general-60", id), "") << id;
    EXPECT_TRUE(shop.progression.VelixStore.Receipts.contains(id));
  }
  Shop shop;
  // One character more, 129, is over the limit.
  EXPECT_EQ(shop.Refusal("speed-general-60", accented + "\u00E9"), "Satın alma işlem kimliği gerekli.");
  // A count that would wrap, or is broken already.
  for (int64_t held : {std::numeric_limits<int64_t>::max(), int64_t{-1}}) {
    Shop full;
    full.items["GeneralSpeedup60Minutes"] = held;
    EXPECT_EQ(full.Refusal("speed-general-60", "t"), "Envanter sınırına ulaşıldı.");
    // No receipt is filed for a refused purchase, so the same id can be tried again once there is
    // room.
    EXPECT_TRUE(full.progression.VelixStore.Receipts.empty());
  }
}

TEST(VelixStoreTest, AHigherMaximumPriceChargesTheCurrentCost) {
  Shop shop;
  // 100 points remain to the top at 26'000'000, so the product listed at 500 costs 100.
  shop.progression.VipPoints = 25'999'900;
  const VelixStoreReceipt receipt = shop.Buy("vip-points-500", "t1", Now, std::nullopt, 500);
  EXPECT_EQ(receipt.Cost, 100);
  // The intent keeps the maximum the caller sent, 500, not the 100 charged. It therefore depends
  // on the request alone and stays the same when the cost changes between retries.
  EXPECT_EQ(receipt.Intent, "buy:vip-points-500:1:" + std::to_string(Week0) + ":500");
}

TEST(VelixStoreTest, AResourcePackOpensInPartsUntilItIsSpent) {
  Shop shop;
  const VelixStoreReceipt bought = shop.Buy("weekly-resource-5", "buy-1");
  EXPECT_EQ(bought.Cost, 48);
  ASSERT_EQ(shop.progression.VelixStore.Packs.count("buy-1"), 1u);
  // A reference into the map, so it shows the stored pack and not a copy.
  const Core::VelixStorePack& pack = shop.progression.VelixStore.Packs.at("buy-1");
  EXPECT_EQ(pack.Count, 5);
  // The command level at purchase is kept with the pack, 10 being what Shop passes.
  EXPECT_EQ(pack.CommandLevel, 10);
  EXPECT_EQ(pack.Crate.TypeId, "SND-009");
  EXPECT_EQ(pack.Resources, pack.Crate.Resources);
  // Copied by value as the amount of one crate; the openings below are worked out as multiples of
  // it.
  const int64_t water = pack.Resources.at("Water");
  ASSERT_GT(water, 0);

  VelixStoreState& state = shop.progression.VelixStore;
  // 3 of the 5 crates are opened, which leaves 2 for the rest of the test.
  EXPECT_EQ(VelixStore::OpenPack(state, "buy-1", "Water", "open-1", Now, 1e12, 3), 3 * water);
  EXPECT_EQ(state.Packs.at("buy-1").Count, 2);
  // Openings file their receipts in the same map as purchases, and the count is part of the
  // intent. That is why the later row reusing "open-1" with a count of 1 is refused as a changed
  // choice.
  EXPECT_EQ(state.Receipts.at("open-1").Intent, "open:buy-1:Water:3");
  // The same opening again credits nothing and opens nothing.
  EXPECT_EQ(VelixStore::OpenPack(state, "buy-1", "Water", "open-1", Now, 1e12, 3), 0);
  EXPECT_EQ(state.Packs.at("buy-1").Count, 2);

  // Makes an offered resource worth nothing in this pack, so that the Ionex row is refused for its
  // amount and not for its name.
  state.Packs.at("buy-1").Resources["Ionex"] = 0;
  const VelixStoreState before = state;
  // 2 crates are left, so a count of 3 is too many, and a space of 2 * water - 1 is one unit short
  // for both. The NaN row guards the way the space check is written: comparisons such as less-than
  // are false for NaN, so a check that only looks for too little space would let it through.
  const struct {
    const char* pack;
    const char* resource;
    const char* id;
    int32_t count;
    double space;
    const char* refusal;
  } cases[] = {
      {"buy-1", "Water", "open-2", 3, 1e12, "Kaynak paketi, adet veya seçim geçersiz."},
      {"buy-1", "Gold", "open-2", 1, 1e12, "Kaynak paketi, adet veya seçim geçersiz."},
      {"buy-1", "Ionex", "open-2", 1, 1e12, "Kaynak paketi, adet veya seçim geçersiz."},
      {"buy-1", "", "open-2", 1, 1e12, "Kaynak paketi, adet veya seçim geçersiz."},
      {"buy-9", "Water", "open-2", 1, 1e12, "Kaynak paketi, adet veya seçim geçersiz."},
      {"buy-1", "Water", "open-2", 0, 1e12, "Geçerli paket adedi seç."},
      {"buy-1", "Water", "open-1", 1, 1e12, "Paket seçimi değiştirilemez."},
      {"buy-1", "Water", " ", 1, 1e12, "Satın alma işlem kimliği gerekli."},
      {"buy-1", "Water", "open-2", 2, 2.0 * water - 1,
       "Depoda seçilen paketlerin tamamı için yer yok. Paketler envanterinde kalır."},
      {"buy-1", "Water", "open-2", 1, std::numeric_limits<double>::quiet_NaN(),
       "Depoda seçilen paketlerin tamamı için yer yok. Paketler envanterinde kalır."},
  };
  for (const auto& c : cases) {
    try {
      VelixStore::OpenPack(state, c.pack, c.resource, c.id, Now, c.space, c.count);
      // Reached only if the opening was accepted; without it such a row would skip the text check
      // and could pass unnoticed.
      ADD_FAILURE() << c.refusal;
    } catch (const ItemEconomyRefusal& refusal) {
      EXPECT_STREQ(refusal.what(), c.refusal);
    }
    // Comparing the whole state also covers receipts, which is what lets the rows share the id
    // "open-2".
    EXPECT_EQ(state, before);
  }
  // Space for exactly 2 * water is enough, so the limit is inclusive.
  EXPECT_EQ(VelixStore::OpenPack(state, "buy-1", "Water", "open-3", Now, 2.0 * water, 2), 2 * water);
  EXPECT_EQ(state.Packs.at("buy-1").Count, 0);
}

TEST(VelixStoreTest, AnOverflowBalanceTakesWhatStorageCannot) {
  // Built by hand, with no purchase receipt: an opening needs only the pack and its amounts.
  VelixStoreState state;
  state.Packs["p"].Count = 1;
  state.Packs["p"].Resources["Metal"] = 500;
  double balance = 100;
  // With a space of 0 this would be refused without the balance. Given one, the full 500 is
  // returned and also added to it, 100 + 500 = 600.
  EXPECT_EQ(VelixStore::OpenPack(state, "p", "Metal", "o", Now, 0, 1, &balance), 500);
  EXPECT_EQ(balance, 600);
}

// Receipts answer retries within a shop week and the one before, at most the latest 256; a spent
// pack goes with its purchase's receipt.
TEST(VelixStoreTest, ReceiptsAreKeptForRetriesWithinTheirBound) {
  VelixStoreState state;
  // The intent is the same for both receipts, so only their times can decide which one is kept.
  auto receipt = [](int64_t at) {
    VelixStoreReceipt r;
    r.Intent = "open:x:Metal";
    r.At = at;
    return r;
  };
  // One second before the previous week began, and just too old; the next receipt lies exactly on
  // that week's start and is kept.
  state.Receipts["two-weeks-ago"] = receipt(Week0 - 604'800 - 1);
  state.Receipts["last-week"] = receipt(Week0 - 604'800);
  state.Packs["two-weeks-ago"].Count = 0;
  state.Packs["last-week"].Count = 0;
  // Has crates left but no receipt at all, to show that pruning by receipt applies to spent packs
  // only.
  state.Packs["unopened-old"].Count = 2;
  VelixStore::Prune(state, Now);
  EXPECT_FALSE(state.Receipts.contains("two-weeks-ago"));
  EXPECT_TRUE(state.Receipts.contains("last-week"));
  EXPECT_FALSE(state.Packs.contains("two-weeks-ago"));
  EXPECT_TRUE(state.Packs.contains("last-week"));
  EXPECT_TRUE(state.Packs.contains("unopened-old"));

  // 300 purchases in a week: the latest 256 stay, and a retry among them is answered.
  Shop shop;
  // The times are one second apart, which gives the receipts a clear order of age. They stay
  // within one week, so only the limit of 256 can drop any: 300 - 256 = 44 go, t0 to t43.
  for (int32_t i = 0; i < 300; ++i) shop.Buy("speed-general-5", "t" + std::to_string(i), Now + i);
  EXPECT_EQ(shop.progression.VelixStore.Receipts.size(), 256u);
  EXPECT_FALSE(shop.progression.VelixStore.Receipts.contains("t43"));
  EXPECT_TRUE(shop.progression.VelixStore.Receipts.contains("t44"));
  const int64_t items = shop.items["GeneralSpeedup5Minutes"];
  // Dropping a receipt does not take back what was bought.
  EXPECT_EQ(items, 300);
  // Repeats the first request, including its time, after newer purchases have been made. The week
  // and so the intent match, and the count stays at 300.
  shop.Buy("speed-general-5", "t44", Now + 44);
  EXPECT_EQ(shop.items["GeneralSpeedup5Minutes"], items);
}

}  // namespace
}  // namespace QuarnHalvane::Economy
