/*
 * Sells the fixed catalogue of the weekly arena store against a player's tokens. A purchase first
 * looks for an earlier receipt under the same request id, then checks the request against the
 * catalogue, the week, the price, the selection, the stock and the balance. After that it draws a
 * crate's piece if needed, delivers, and writes the account last. This order carries the main
 * rule: nothing in the account changes until the delivery has succeeded. Stock counters and
 * receipts live in the account's store state, and the counters are valid for the one week stored
 * beside them.
 */
#include "arena/arena_store.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "arena/arena_refusal_error.h"
#include "arena/arena_rules.h"
#include "engine/core/argument_error.h"

namespace QuarnHalvane::Arena {

namespace {

using Core::ArenaStoreReceipt;
using Core::ArenaStoreState;

// Empty text counts as blank, since all_of holds for no characters. The list is ASCII white space,
// so other Unicode spaces count as content.
bool Blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; });
}

// Code points of UTF-8 text: every byte that does not continue a sequence starts one.
std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

const std::vector<ArenaStoreProduct>& ArenaStore::Products() {
  using enum ArenaGearChoice;
  // Built on the first call and kept until the program ends, so the pointers Find hands out stay
  // valid. The columns are id, item, count, price, weekly limit, rarity and choice. In rows with
  // rarity -1 the choice has no effect.
  static const std::vector<ArenaStoreProduct> products{
      {"gear-orange-random", "Equipment", 1, 6'000, 1, 2, Random},
      {"gear-purple-random", "Equipment", 1, 1'500, 1, 1, Random},
      {"gear-orange-set", "Equipment", 1, 9'000, 1, 2, Set},
      {"gear-purple-set", "Equipment", 1, 2'250, 1, 1, Set},
      {"gear-orange", "Equipment", 1, 12'000, 1, 2, Piece},
      {"gear-purple", "Equipment", 1, 3'000, 1, 1, Piece},
      {"book-blue", "BlueCaptainSkillBook", 5, 120, 5, -1, Piece},
      {"book-purple", "PurpleCaptainPassiveSkillBook", 2, 240, 5, -1, Piece},
      {"captain-xp", "CaptainExperiencePaper", 10, 100, 10, -1, Piece},
      {"speedup-60", "GeneralSpeedup60Minutes", 1, 100, 10, -1, Piece},
      {"flux-10", "FluxTube10", 1, 80, 5, -1, Piece},
  };
  return products;
}

const ArenaStoreProduct* ArenaStore::Find(std::string_view id) {
  for (const ArenaStoreProduct& product : Products()) {
    if (product.Id == id) return &product;
  }
  return nullptr;
}

// A value the buyer may not choose must be -1, not just any number. A set crate takes (3, -1) and
// refuses (3, 0); random crates and plain items take (-1, -1).
bool ArenaStore::ValidSelection(const ArenaStoreProduct* product, int32_t set, int32_t slot) {
  if (product == nullptr) return false;
  const bool anySet = set >= 0 && set < Sets;
  const bool anySlot = slot >= 0 && slot < Slots;
  if (product->Gear() && product->Choice == ArenaGearChoice::Piece) return anySet && anySlot;
  if (product->Gear() && product->Choice == ArenaGearChoice::Set) return anySet && slot == -1;
  return set == -1 && slot == -1;
}

std::vector<ArenaGearOutcome> ArenaStore::Outcomes(const ArenaStoreProduct* product, int32_t set, int32_t slot) {
  // Also covers a null product, so the code below may dereference it.
  if (!ValidSelection(product, set, slot)) throw ArenaRefusalError(InvalidSelection);
  std::vector<ArenaGearOutcome> outcomes;
  if (!product->Gear()) return outcomes;
  for (int32_t i = 0; i < Sets; ++i) {
    for (int32_t j = 0; j < Slots; ++j) {
      // A random crate passes all 6 * 4 = 24 pairs, a set crate the four slots of its set and a
      // piece crate one pair. A draw is an index into this order, so changing the loops changes
      // what an index grants.
      if ((product->Choice == ArenaGearChoice::Random || i == set) &&
          (product->Choice != ArenaGearChoice::Piece || j == slot)) {
        outcomes.push_back({i, j});
      }
    }
  }
  return outcomes;
}

int32_t ArenaStore::Remaining(const ArenaStoreState* state, const ArenaStoreProduct* product, int64_t now) {
  if (product == nullptr) return 0;
  int64_t bought = 0;
  // Counters are not cleared when a week ends, but by the first purchase after it. Until then the
  // week beside them shows that they are out of date.
  if (state != nullptr && state->Week == ArenaRules::Week(now)) {
    const auto found = state->Bought.find(product->Id);
    if (found != state->Bought.end()) bought = found->second;
  }
  // In 64 bits: a saved counter may be any 32-bit number, a negative one among them.
  const int64_t left = std::max<int64_t>(0, int64_t{product->WeeklyLimit} - bought);
  // With a limit of 5, a counter of 9 gives 0, and the lowest 32-bit counter gives 2,147,483,653,
  // which is cut to the largest int32_t.
  return static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max()));
}

ArenaStoreReceipt ArenaStore::Purchase(Core::ArenaAccount* account, int32_t commandCentre, int64_t now,
                                       std::string_view productId, std::string_view requestId, int32_t catalog,
                                       int64_t week, int64_t price, int32_t set, int32_t slot, const Delivery& deliver,
                                       const Draw& random) {
  if (account == nullptr || commandCentre < ArenaRules::UnlockCc) throw ArenaRefusalError(NeedsCommandCentre);
  if (Blank(requestId) || Characters(requestId) > MaxRequestId) throw ArenaRefusalError(NeedsRequestId);

  ArenaStoreState& store = account->Store;
  const std::string id(requestId);
  // Comes before the checks of week, price and stock, so a request sent again after the week has
  // turned still gets its receipt, with no second delivery or charge.
  if (const auto repeat = store.Receipts.find(id); repeat != store.Receipts.end()) {
    const ArenaStoreReceipt& first = repeat->second;
    if (first.Product == productId && first.Catalog == catalog && first.Week == week && first.Price == price &&
        first.Set == set && first.Slot == slot) {
      return first;
    }
    throw ArenaRefusalError(RequestChanged);
  }

  const ArenaStoreProduct* product = Find(productId);
  if (catalog != Version || product == nullptr) throw ArenaRefusalError(CatalogChanged);
  if (ArenaRules::Week(now) != week) throw ArenaRefusalError(WeekChanged);
  if (price != product->Price) throw ArenaRefusalError(PriceChanged);
  if (!ValidSelection(product, set, slot)) throw ArenaRefusalError(InvalidSelection);
  // Works with the week already confirmed above, so the counters read here are those the purchase
  // will raise.
  if (Remaining(&store, product, now) == 0) throw ArenaRefusalError(SoldOut);
  if (account->Tokens < price) throw ArenaRefusalError(TooFewTokens);
  if (!deliver) throw Engine::ArgumentNullError("deliver");

  ArenaStoreReceipt receipt;
  receipt.Id = id;
  receipt.Product = product->Id;
  receipt.Catalog = Version;
  receipt.Set = set;
  receipt.Slot = slot;
  receipt.Week = week;
  receipt.Price = price;
  receipt.BoughtAt = now;
  if (product->Gear()) {
    const std::vector<ArenaGearOutcome> outcomes = Outcomes(product, set, slot);
    const auto count = static_cast<int32_t>(outcomes.size());
    int32_t index = 0;
    // With a single outcome there is nothing to draw, and the callback may be missing.
    if (count != 1) {
      if (!random) throw Engine::ArgumentNullError("random");
      index = random(count);
      // The index comes from outside and is checked before it reaches the list: for 4 outcomes, 0
      // to 3 are accepted.
      if (index < 0 || index >= count) throw ArenaRefusalError(InvalidDraw);
    }
    receipt.GrantedSet = outcomes[static_cast<std::size_t>(index)].Set;
    receipt.GrantedSlot = outcomes[static_cast<std::size_t>(index)].Slot;
  }

  // Runs while the account is still untouched, so an error thrown here ends the purchase without a
  // charge, a count or a receipt.
  deliver(*product, receipt);

  // Must come before the increment, or last week's counts would be carried into the new week.
  // Receipts are kept across weeks.
  if (store.Week != week) {
    store.Week = week;
    store.Bought.clear();
  }
  // Remaining was above 0, so the counter is below the limit and cannot overflow.
  store.Bought[product->Id] += 1;
  store.Receipts[id] = receipt;
  account->Tokens -= price;
  return receipt;
}

}  // namespace QuarnHalvane::Arena
