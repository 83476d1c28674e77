/*
 * Checks the catalogue's contents and the coupon, expiry and equip rules, with each test building
 * its own records and passing the time in as a number. Refusals are compared by message and by the
 * record's text before and after the call. The other tests follow a product through receiving,
 * activating, expiring and equipping again, including the exact second of expiry and sums beyond
 * 64 bits.
 */
#include "live/minigames/mini_cosmetic_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/json/json_record.h"
#include "live/minigames/mini_cosmetic_catalogue.h"
#include "live/minigames/mini_rule_error.h"

namespace QuarnHalvane::Live {
namespace {

constexpr std::int64_t kT = 1772452800;

// Catches MiniRuleError only; an exception of another type escapes and fails the test instead of
// passing for a refusal.
std::string Refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const MiniRuleError& error) {
    return error.what();
  }
  return "";
}

// Writes the whole record as text, so one comparison covers coupons, expiries and equipped
// products together.
std::string Text(const MiniCosmetics& c) { return Engine::Json::ToJsonText(c, Engine::Json::Profile::Server); }

TEST(MiniCosmeticCatalogueTest, HoldsTheSevenProductsInOrder) {
  const auto& products = MiniCosmeticCatalogue::Products();
  ASSERT_EQ(products.size(), 7u);
  // The ids and prices are written out again here, so reordering or repricing the catalogue fails
  // the test until both agree.
  const char* const ids[] = {"avatar-01",   "avatar-02",   "avatar-03",   "avatar-04",
                             "frame-quarn", "march-quarn", "centre-quarn"};
  const std::int32_t prices[] = {200, 200, 200, 200, 300, 500, 700};
  for (std::size_t i = 0; i < products.size(); ++i) {
    EXPECT_EQ(products[i].Id, ids[i]);
    EXPECT_EQ(products[i].Price, prices[i]);
  }
  EXPECT_EQ(products[6].Kind, "Centre");
  EXPECT_EQ(products[4].Name, "Quarn");
  EXPECT_EQ(MiniCosmeticCatalogue::Find("march-quarn")->Kind, "March");
  // Differs from a real id only in its capital letter, which shows that the lookup respects case.
  EXPECT_EQ(MiniCosmeticCatalogue::Find("Avatar-01"), nullptr);
  EXPECT_EQ(MiniCosmeticCatalogue::Find("boots-quarn"), nullptr);
  EXPECT_EQ(MiniCosmeticCatalogue::Duration, 604800);
  EXPECT_EQ(MiniCosmeticCatalogue::Version, 1);
}

TEST(MiniCosmeticRulesTest, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(MiniCosmetics&)> call;
    const char* message;
  };
  const Case cases[] = {
      {"unknown coupon", [](MiniCosmetics& c) { MiniCosmeticRules::Receive(c, "boots", 1); }, "Kupon bulunamadı."},
      {"no coupons", [](MiniCosmetics& c) { MiniCosmeticRules::Receive(c, "avatar-01", 0); }, "Kupon bulunamadı."},
      {"negative coupons", [](MiniCosmetics& c) { MiniCosmeticRules::Receive(c, "avatar-01", -2); },
       "Kupon bulunamadı."},
      {"unknown activation", [](MiniCosmetics& c) { MiniCosmeticRules::Activate(c, "boots", kT); },
       "Görünüm bulunamadı."},
      {"no coupon held", [](MiniCosmetics& c) { MiniCosmeticRules::Activate(c, "frame-quarn", kT); },
       "Önce kuponu postadan al."},
      {"wrong kind", [](MiniCosmetics& c) { MiniCosmeticRules::Equip(c, "March", "frame-quarn", kT); },
       "Görünümün süresi doldu."},
      {"expired", [](MiniCosmetics& c) { MiniCosmeticRules::Equip(c, "Avatar", "avatar-02", kT); },
       "Görünümün süresi doldu."},
      {"unknown product", [](MiniCosmetics& c) { MiniCosmeticRules::Equip(c, "Avatar", "avatar-99", kT); },
       "Görünümün süresi doldu."},
      {"no such kind", [](MiniCosmetics& c) { MiniCosmeticRules::Equip(c, "Boots", "", kT); },
       "Görünüm türü geçersiz."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MiniCosmetics cosmetics;
    // With coupons already held for avatar-01, the zero and negative cases can be refused for
    // their count alone.
    cosmetics.Coupons["avatar-01"] = 2;
    cosmetics.Coupons["frame-quarn"] = 0;
    // The frame's time still runs but it has no coupon left. So "no coupon held" shows that
    // running time does not replace a coupon, and "wrong kind" can fail only on the kind.
    cosmetics.Expires["frame-quarn"] = kT + 100;
    cosmetics.Expires["avatar-02"] = kT;  // ends exactly now
    const std::string before = Text(cosmetics);
    EXPECT_EQ(Refusal([&] { c.call(cosmetics); }), c.message);
    EXPECT_EQ(Text(cosmetics), before);
  }
}

TEST(MiniCosmeticRulesTest, ActivatingWearsForSevenDaysAndAgainAddsSeven) {
  MiniCosmetics c;
  MiniCosmeticRules::Receive(c, "march-quarn", 1);
  MiniCosmeticRules::Receive(c, "march-quarn", 1);
  EXPECT_EQ(c.Coupons.at("march-quarn"), 2);
  MiniCosmeticRules::Activate(c, "march-quarn", kT);
  EXPECT_EQ(c.Expires.at("march-quarn"), kT + 604800);
  EXPECT_EQ(c.Equipped.at("March"), "march-quarn");
  // One day into the first week the second coupon adds to the running expiry, giving 2 × 604800 =
  // 1209600 from kT; counting from now would give only 691200.
  MiniCosmeticRules::Activate(c, "march-quarn", kT + 86400);
  EXPECT_EQ(c.Expires.at("march-quarn"), kT + 1209600);
  EXPECT_EQ(c.Coupons.at("march-quarn"), 0);
  // After the wear time, a new coupon counts from then.
  MiniCosmeticRules::Receive(c, "march-quarn", 1);
  // 2000000 lies past the expiry at 1209600, so the gap without wear is not charged to the new
  // coupon.
  MiniCosmeticRules::Activate(c, "march-quarn", kT + 2000000);
  EXPECT_EQ(c.Expires.at("march-quarn"), kT + 2000000 + 604800);
}

TEST(MiniCosmeticRulesTest, EquipAndActiveAnswerOnlyWornCatalogueProducts) {
  MiniCosmetics c;
  MiniCosmeticRules::Receive(c, "frame-quarn", 1);
  MiniCosmeticRules::Activate(c, "frame-quarn", kT);
  EXPECT_EQ(MiniCosmeticRules::Active(c, "Frame", kT), "frame-quarn");
  EXPECT_EQ(MiniCosmeticRules::Active(c, "Frame", kT + 604799), "frame-quarn");
  EXPECT_EQ(MiniCosmeticRules::Active(c, "Frame", kT + 604800), std::nullopt);  // at the expiry: none
  // Taking the frame off leaves its expiry in place, which is why it can be equipped again below
  // without another coupon.
  MiniCosmeticRules::Equip(c, "Frame", "", kT);
  EXPECT_EQ(c.Equipped.count("Frame"), 0u);
  EXPECT_EQ(MiniCosmeticRules::Active(c, "Frame", kT), std::nullopt);
  MiniCosmeticRules::Equip(c, "Frame", "frame-quarn", kT + 10);
  EXPECT_EQ(MiniCosmeticRules::Active(c, "Frame", kT + 10), "frame-quarn");

  // What a server sends is answered only when it is a catalogue id of that kind.
  MiniCosmetics sent;
  // The maps are filled directly because Receive and Activate would refuse the unknown id. Both
  // expiries still run, so the answers below depend on the catalogue and kind checks: the first id
  // is unknown, the second is a Frame listed under March.
  sent.Equipped = {{"Avatar", "../../secrets"}, {"March", "frame-quarn"}};
  sent.Expires = {{"../../secrets", kT + 100}, {"frame-quarn", kT + 100}};
  EXPECT_EQ(MiniCosmeticRules::Active(sent, "Avatar", kT), std::nullopt);
  EXPECT_EQ(MiniCosmeticRules::Active(sent, "March", kT), std::nullopt);
}

TEST(MiniCosmeticRulesTest, CountsAndTimesThatWouldOverflowAreRefused) {
  MiniCosmetics c;
  c.Coupons["avatar-03"] = std::numeric_limits<std::int64_t>::max();
  EXPECT_THROW(MiniCosmeticRules::Receive(c, "avatar-03", 1), std::overflow_error);
  EXPECT_EQ(c.Coupons.at("avatar-03"), std::numeric_limits<std::int64_t>::max());
  // This expiry is later than kT, so Activate starts from it, and adding 604800 to a value 10
  // below the maximum overflows.
  c.Expires["avatar-03"] = std::numeric_limits<std::int64_t>::max() - 10;
  EXPECT_THROW(MiniCosmeticRules::Activate(c, "avatar-03", kT), std::overflow_error);
  // The coupon is still there and nothing is equipped, so the sum is checked before the coupon is
  // spent.
  EXPECT_EQ(c.Coupons.at("avatar-03"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(c.Equipped.count("Avatar"), 0u);
}

}  // namespace
}  // namespace QuarnHalvane::Live
