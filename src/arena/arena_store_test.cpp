/*
 * Drives the weekly store through a Request, a bundle of purchase arguments that is valid as it
 * stands and that each test bends in one place. Refusal turns the outcome into text, so tables of
 * cases can compare messages. Text writes a whole account as JSON to show that a refused purchase
 * changed nothing. The fixture owns the account and counts deliveries; copies of its request share
 * both unless a test redirects them.
 */
#include "arena/arena_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/arena_refusal_error.h"
#include "arena/arena_rules.h"
#include "core/save/arena_account.h"
#include "engine/core/argument_error.h"
#include "engine/json/json_record.h"

namespace QuarnHalvane::Arena {
namespace {

using Core::ArenaAccount;
using Core::ArenaStoreReceipt;

constexpr int64_t W = 2'900;
// Three days of 86,400 seconds past the end of the week before, which lies inside week W.
const int64_t Now = ArenaRules::WeekEnd(W - 1) + 3 * 86'400;

// One purchase request, valid for an account of Command Centre 8 with enough tokens.
struct Request {
  ArenaAccount* account = nullptr;
  int32_t commandCentre = 8;
  int64_t now = Now;
  std::string product = "gear-orange-set";
  std::string id = "req-1";
  int32_t catalog = ArenaStore::Version;
  int64_t week = W;
  int64_t price = 9'000;
  int32_t set = 3;
  int32_t slot = -1;
  ArenaStore::Delivery deliver;
  // Grants the third outcome. For the default crate of set 3 that is slot 2.
  ArenaStore::Draw random = [](int32_t) { return 2; };

  ArenaStoreReceipt Buy() const {
    return ArenaStore::Purchase(account, commandCentre, now, product, id, catalog, week, price, set, slot, deliver,
                                random);
  }
};

// Comparing the full text catches a change in any saved field, including ones a test does not
// name.
std::string Text(const ArenaAccount& account) {
  return Engine::Json::ToJsonText(account, Engine::Json::Profile::Server);
}

// Catches refusals alone, so a missing callback or a failed delivery still reaches the test as an
// error.
std::string Refusal(const Request& request) {
  try {
    request.Buy();
  } catch (const ArenaRefusalError& error) {
    return error.what();
  }
  return "(bought)";
}

struct ArenaStorePurchaseTest : ::testing::Test {
  ArenaAccount account;
  int deliveries = 0;
  Request request;
  void SetUp() override {
    account.Tokens = 10'000;
    // The request holds a pointer and not a copy, so purchases show up in the fixture's account.
    request.account = &account;
    request.deliver = [this](const ArenaStoreProduct&, const ArenaStoreReceipt&) { ++deliveries; };
  }
};

TEST(ArenaStoreTest, TheCatalogueHoldsElevenProductsInOrder) {
  const auto& products = ArenaStore::Products();
  ASSERT_EQ(products.size(), 11u);
  EXPECT_EQ(products.front().Id, "gear-orange-random");
  EXPECT_EQ(products.back().Id, "flux-10");
  const ArenaStoreProduct* book = ArenaStore::Find("book-purple");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->Item, "PurpleCaptainPassiveSkillBook");
  EXPECT_EQ(book->Count, 2);
  EXPECT_EQ(book->Price, 240);
  EXPECT_EQ(book->WeeklyLimit, 5);
  EXPECT_FALSE(book->Gear());
  const ArenaStoreProduct* set = ArenaStore::Find("gear-purple-set");
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->SelectSet());
  EXPECT_FALSE(set->SelectSlot());
  EXPECT_EQ(ArenaStore::Find("gear-orange-random")->Price, 6'000);
  EXPECT_FALSE(ArenaStore::Find("gear-orange-random")->SelectSet());
  // Ids are compared exactly, so a capital letter is enough to miss the product.
  EXPECT_EQ(ArenaStore::Find("Flux-10"), nullptr);
  EXPECT_EQ(ArenaStore::Find(""), nullptr);
}

TEST(ArenaStoreTest, SelectionsFitTheProductsChoice) {
  struct Case {
    const char* product;
    int32_t set;
    int32_t slot;
    bool valid;
  };
  // The gear-orange rows go one past each range: sets end at 5 and slots at 3. The others show
  // that a choice the product does not offer is refused instead of ignored.
  const std::vector<Case> cases{
      {"gear-orange", 5, 3, true},        {"gear-orange", 0, -1, false},        {"gear-orange", 6, 0, false},
      {"gear-orange", 0, 4, false},       {"gear-purple-set", 0, -1, true},     {"gear-purple-set", 0, 0, false},
      {"gear-purple-set", -1, -1, false}, {"gear-orange-random", -1, -1, true}, {"gear-orange-random", 0, -1, false},
      {"book-blue", -1, -1, true},        {"book-blue", 0, 0, false},           {"book-blue", -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.set) + " " + std::to_string(c.slot));
    EXPECT_EQ(ArenaStore::ValidSelection(ArenaStore::Find(c.product), c.set, c.slot), c.valid);
  }
  EXPECT_FALSE(ArenaStore::ValidSelection(nullptr, -1, -1));
}

TEST(ArenaStoreTest, OutcomesWalkSetsThenSlots) {
  const auto random = ArenaStore::Outcomes(ArenaStore::Find("gear-orange-random"), -1, -1);
  // Six sets of four slots. Index i stands for set i / 4 and slot i % 4, so 4 is (1, 0) and 23 is
  // (5, 3).
  ASSERT_EQ(random.size(), 24u);
  EXPECT_EQ(random[0], (ArenaGearOutcome{0, 0}));
  EXPECT_EQ(random[1], (ArenaGearOutcome{0, 1}));
  EXPECT_EQ(random[3], (ArenaGearOutcome{0, 3}));
  EXPECT_EQ(random[4], (ArenaGearOutcome{1, 0}));
  EXPECT_EQ(random[23], (ArenaGearOutcome{5, 3}));
  EXPECT_EQ(ArenaStore::Outcomes(ArenaStore::Find("gear-purple-set"), 3, -1),
            (std::vector<ArenaGearOutcome>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
  EXPECT_EQ(ArenaStore::Outcomes(ArenaStore::Find("gear-purple"), 2, 1), (std::vector<ArenaGearOutcome>{{2, 1}}));
  EXPECT_TRUE(ArenaStore::Outcomes(ArenaStore::Find("captain-xp"), -1, -1).empty());
  try {
    ArenaStore::Outcomes(ArenaStore::Find("gear-orange"), 1, -1);
    FAIL() << "no refusal";
  } catch (const ArenaRefusalError& error) {
    EXPECT_STREQ(error.what(), "Ürün seçimi geçersiz.");
  }
}

// Counters of another week count as nothing, and a saved counter outside the stock does not
// turn into a negative or wrapped stock.
TEST(ArenaStoreTest, RemainingCountsOnlyThisWeek) {
  const ArenaStoreProduct* flux = ArenaStore::Find("flux-10");
  struct Case {
    int64_t week;
    int32_t bought;
    int32_t remaining;
  };
  // The limit is 5: two bought leave 3, and nine bought leave 0 instead of -4. Five bought in
  // another week leave the full 5, and the lowest counter is cut to the largest int32_t.
  for (const Case& c : {Case{W, 2, 3}, Case{W, 5, 0}, Case{W, 9, 0}, Case{W - 1, 5, 5},
                        Case{W, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
                        Case{ArenaRules::NoWeek, 5, 5}}) {
    SCOPED_TRACE(std::to_string(c.week) + " " + std::to_string(c.bought));
    Core::ArenaStoreState state;
    state.Week = c.week;
    state.Bought["flux-10"] = c.bought;
    EXPECT_EQ(ArenaStore::Remaining(&state, flux, Now), c.remaining);
  }
  EXPECT_EQ(ArenaStore::Remaining(nullptr, flux, Now), 5);
  EXPECT_EQ(ArenaStore::Remaining(nullptr, nullptr, Now), 0);
}

TEST_F(ArenaStorePurchaseTest, APurchaseChargesDrawsDeliversAndCounts) {
  // Records the argument of each draw. One entry of 4 proves a single draw among the four pieces
  // of the chosen set.
  std::vector<int32_t> draws;
  request.random = [&](int32_t count) {
    draws.push_back(count);
    return 2;
  };
  ArenaStoreReceipt delivered;
  request.deliver = [&](const ArenaStoreProduct& product, const ArenaStoreReceipt& receipt) {
    EXPECT_EQ(product.Id, "gear-orange-set");
    delivered = receipt;
  };
  const ArenaStoreReceipt receipt = request.Buy();
  EXPECT_EQ(draws, std::vector<int32_t>{4});
  EXPECT_EQ(receipt.Id, "req-1");
  EXPECT_EQ(receipt.Product, "gear-orange-set");
  EXPECT_EQ(receipt.Catalog, 2);
  EXPECT_EQ(receipt.Set, 3);
  EXPECT_EQ(receipt.Slot, -1);
  EXPECT_EQ(receipt.GrantedSet, 3);
  EXPECT_EQ(receipt.GrantedSlot, 2);
  EXPECT_EQ(receipt.Week, W);
  EXPECT_EQ(receipt.Price, 9'000);
  EXPECT_EQ(receipt.BoughtAt, Now);
  // The receipt already names the granted piece when the delivery gets it, so the delivery knows
  // what to hand over.
  EXPECT_EQ(delivered.GrantedSlot, 2);
  // The recording delivery expects the first product and would fail the purchases below.
  request.deliver = [](const ArenaStoreProduct&, const ArenaStoreReceipt&) {};
  EXPECT_EQ(account.Tokens, 1'000);
  EXPECT_EQ(account.Store.Week, W);
  EXPECT_EQ(account.Store.Bought.at("gear-orange-set"), 1);
  EXPECT_EQ(account.Store.Receipts.at("req-1").GrantedSet, 3);

  // An item is not drawn; a piece crate has one outcome and draws nothing either.
  request.random = nullptr;
  request.product = "book-blue";
  // Each further purchase needs an id of its own, or it would be taken for a changed repeat of the
  // first.
  request.id = "req-2";
  request.price = 120;
  request.set = -1;
  const ArenaStoreReceipt book = request.Buy();
  EXPECT_EQ(book.GrantedSet, -1);
  EXPECT_EQ(book.GrantedSlot, -1);
  // Throws if it is called, so the purchase below proves that a single outcome skips the draw.
  request.random = [](int32_t) -> int32_t { throw std::logic_error("a piece crate draws nothing"); };
  request.product = "gear-purple";
  request.id = "req-3";
  request.price = 3'000;
  request.set = 4;
  request.slot = 0;
  // Set to the exact price to show that a balance equal to it is enough.
  account.Tokens = 3'000;
  const ArenaStoreReceipt piece = request.Buy();
  EXPECT_EQ(piece.GrantedSet, 4);
  EXPECT_EQ(piece.GrantedSlot, 0);
  EXPECT_EQ(account.Tokens, 0) << "exactly the price";
}

// Row k breaks its own condition and every later one, on a random orange crate: the text shows
// that its check comes first.
TEST_F(ArenaStorePurchaseTest, RefusalsComeInTheirOrderAndLeaveTheAccountAsItWas) {
  request.product = "gear-orange-random";
  request.price = 6'000;
  request.set = -1;
  request.slot = -1;
  request.random = [](int32_t) { return 23; };
  struct Step {
    const char* message;
    std::function<void(Request&)> breakIt;
  };
  // The order of the rows is the order of the checks in Purchase. The catalogue text appears
  // twice, because a wrong version and an unknown product share it.
  const std::vector<Step> steps{
      {"Arena mağazası için Komuta Merkezi 8 gerekiyor.", [](Request& r) { r.commandCentre = 7; }},
      {"Satın alma işlem kimliği gerekli.", [](Request& r) { r.id = " \t"; }},
      {"Mağaza kataloğu değişti. Mağazayı yenile.", [](Request& r) { r.catalog = 1; }},
      {"Mağaza kataloğu değişti. Mağazayı yenile.", [](Request& r) { r.product = "gear-gold"; }},
      {"Yeni Arena haftası başladı. Mağazayı yenile.", [](Request& r) { r.week = W - 1; }},
      {"Ürün fiyatını yeniden kontrol et.", [](Request& r) { r.price = 1; }},
      {"Ürün seçimi geçersiz.", [](Request& r) { r.set = 0; }},
      {"Bu ürünün haftalık hakkı tükendi.",
       [](Request& r) {
         r.account->Store.Week = W;
         r.account->Store.Bought["gear-orange-random"] = 1;
       }},
      {"Arena jetonu yetersiz.", [](Request& r) { r.account->Tokens = 5'999; }},
      {"Geçersiz sunucu çekilişi.", [](Request& r) { r.random = [](int32_t count) { return count; }; }},
  };
  for (std::size_t row = 0; row < steps.size(); ++row) {
    SCOPED_TRACE(steps[row].message);
    // Some steps write to the account, so every row works on a copy of its own and the request is
    // pointed at it. Without that, the sold-out week would spill into the purchase at the end.
    ArenaAccount copy = account;
    Request broken = request;
    broken.account = &copy;
    for (std::size_t later = row; later < steps.size(); ++later) steps[later].breakIt(broken);
    // Taken after the steps have run, since their own changes to the account are not the
    // purchase's.
    const std::string before = Text(copy);
    EXPECT_EQ(Refusal(broken), steps[row].message);
    EXPECT_EQ(Text(copy), before);
  }
  // The copied requests still count in the fixture, so 0 holds for all rows, the invalid draw
  // included.
  EXPECT_EQ(deliveries, 0);
  EXPECT_EQ(Refusal(request), "(bought)");
  // The unbroken request draws index 23, which is set 5, slot 3.
  EXPECT_EQ(account.Store.Receipts.at("req-1").GrantedSet, 5);
  request.account = nullptr;
  EXPECT_EQ(Refusal(request), "Arena mağazası için Komuta Merkezi 8 gerekiyor.");
}

// A wrong price is reported even with the delivery missing, so a player's mistake keeps its own
// message. The draw is asked for later still, once a crate with several outcomes needs it.
TEST_F(ArenaStorePurchaseTest, MissingCallbacksAreWiringErrorsAfterTheRefusals) {
  request.deliver = nullptr;
  request.price = 1;
  EXPECT_EQ(Refusal(request), "Ürün fiyatını yeniden kontrol et.");
  request.price = 9'000;
  try {
    request.Buy();
    FAIL() << "no error";
  } catch (const Engine::ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "deliver");
  }
  request.deliver = [](const ArenaStoreProduct&, const ArenaStoreReceipt&) {};
  request.random = nullptr;
  try {
    request.Buy();
    FAIL() << "no error";
  } catch (const Engine::ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "random");
  }
  // Below the range, the counterpart of the index that is one too high in the table of refusals.
  request.random = [](int32_t) { return -1; };
  EXPECT_EQ(Refusal(request), "Geçersiz sunucu çekilişi.");
  EXPECT_EQ(account.Tokens, 10'000);
  EXPECT_TRUE(account.Store.Receipts.empty());
}

// The error must come out unchanged, and the account must match its earlier text, with no tokens
// taken, no counter raised and no receipt stored.
TEST_F(ArenaStorePurchaseTest, ADeliveryThatFailsCancelsThePurchase) {
  const std::string before = Text(account);
  request.deliver = [](const ArenaStoreProduct&, const ArenaStoreReceipt&) { throw std::runtime_error("full"); };
  EXPECT_THROW(request.Buy(), std::runtime_error);
  EXPECT_EQ(Text(account), before);
}

TEST_F(ArenaStorePurchaseTest, ARequestIdHasAtMost128Characters) {
  struct Case {
    std::string id;
    bool accepted;
  };
  std::string umlauts;
  // Two bytes in UTF-8, so 128 of them are 256 bytes and are still accepted. A limit on bytes
  // would refuse them.
  for (int i = 0; i < 128; ++i) umlauts += "ü";
  const std::vector<Case> cases{{std::string(128, 'x'), true},
                                {std::string(129, 'x'), false},
                                {umlauts, true},
                                {umlauts + "ü", false},
                                {"", false},
                                {"  \n ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.size());
    account.Tokens = 10'000;
    // The crate can be bought once a week, and every case needs that one purchase. Without the
    // reset, the second accepted id would be refused as sold out.
    account.Store = {};
    request.id = c.id;
    EXPECT_EQ(Refusal(request), c.accepted ? "(bought)" : "Satın alma işlem kimliği gerekli.");
  }
}

TEST_F(ArenaStorePurchaseTest, ARepeatedRequestReturnsTheFirstReceiptAndAChangedOneIsRefused) {
  const ArenaStoreReceipt first = request.Buy();
  ASSERT_EQ(deliveries, 1);
  // A week later, with no tokens left: the same request is still answered, and not charged.
  account.Tokens = 0;
  Request repeat = request;
  // Seven days on, while the request still names week W. The receipt has to be found before the
  // week is checked.
  repeat.now = Now + 604'800;
  // A second draw would raise an error here, so the answer must come from the stored receipt.
  repeat.random = nullptr;
  const ArenaStoreReceipt again = repeat.Buy();
  // Compared as text, so that every saved field of the two receipts has to agree.
  EXPECT_EQ(Engine::Json::ToJsonText(again, Engine::Json::Profile::Server),
            Engine::Json::ToJsonText(first, Engine::Json::Profile::Server));
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(account.Tokens, 0);
  EXPECT_EQ(account.Store.Bought.at("gear-orange-set"), 1);

  // One change for each field that a repeat is compared by. All give the same text, though a wrong
  // price or catalogue has its own message for a new request, because the stored receipt is
  // compared first.
  const std::vector<std::function<void(Request&)>> changes{
      [](Request& r) { r.price = 9'001; }, [](Request& r) { r.set = 2; },
      [](Request& r) { r.slot = 0; },      [](Request& r) { r.week = W + 1; },
      [](Request& r) { r.catalog = 1; },   [](Request& r) { r.product = "gear-purple-set"; },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    Request changed = request;
    changes[i](changed);
    EXPECT_EQ(Refusal(changed), "Satın alma isteği değiştirilemez.");
  }
}

TEST_F(ArenaStorePurchaseTest, TheFirstPurchaseOfANewWeekStartsTheCountersOver) {
  account.Store.Week = W - 1;
  account.Store.Bought = {{"flux-10", 5}, {"book-blue", 5}};
  const ArenaStoreProduct* flux = ArenaStore::Find("flux-10");
  // The old counters are still stored at this point; the reading alone must ignore them.
  EXPECT_EQ(ArenaStore::Remaining(&account.Store, flux, Now), 5);
  request.product = "flux-10";
  request.price = 80;
  request.set = -1;
  request.slot = -1;
  request.Buy();
  EXPECT_EQ(account.Store.Week, W);
  // The purchase drops the book's counter as well, so the whole map starts over and not just the
  // product bought.
  EXPECT_EQ(account.Store.Bought, (std::map<std::string, int32_t>{{"flux-10", 1}}));
  EXPECT_EQ(ArenaStore::Remaining(&account.Store, flux, Now), 4);
  // New ids make these real purchases. Five at 80 tokens cost 400 of the 10,000, so the sixth can
  // fail on the stock alone.
  for (int i = 2; i <= 5; ++i) {
    request.id = "req-" + std::to_string(i);
    request.Buy();
  }
  request.id = "req-6";
  EXPECT_EQ(Refusal(request), "Bu ürünün haftalık hakkı tükendi.");
}

}  // namespace
}  // namespace QuarnHalvane::Arena
