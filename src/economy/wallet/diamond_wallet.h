#pragma once

#include <cstdint>
#include <functional>

#include "core/save/wallet_save_data.h"
#include "engine/core/event.h"

namespace QuarnHalvane::Economy {

struct DiamondRules {
  // A new colony's balance.
  static constexpr int64_t StartingBalance = 100;
  // The price of recalling a fleet by hand.
  static constexpr int64_t ManualRecall = 50;
};

// The colony's premium currency, Velix. Part of it may be promised elsewhere (ReservedAmount)
// and cannot be spent. It keeps no receipts: purchases that must not happen twice carry their
// own. Main thread only.
class DiamondWallet {
 public:
  // A negative starting balance is 0.
  explicit DiamondWallet(int64_t startingBalance);

  int64_t Balance() const { return balance; }
  // The balance less what is reserved, never below 0.
  int64_t Available() const;
  bool CanAfford(int64_t amount) const { return amount < 1 || Available() >= amount; }
  // Throws Engine::ArgumentOutOfRangeError on "amount" for a negative amount. 0 succeeds without
  // an event; more than is available is refused.
  bool TrySpend(int64_t amount);
  // Saturates at the largest 64-bit value. Throws Engine::ArgumentOutOfRangeError on "amount"
  // for a negative amount; 0 does nothing.
  void Grant(int64_t amount);
  void Refund(int64_t amount) { Grant(amount); }

  Core::DiamondSaveData Capture() const { return {balance}; }
  // Null is a balance of 0; a negative balance loads as 0 with a warning.
  void LoadFrom(const Core::DiamondSaveData* saved);
  void StartNew();

  // Premium currency held for something else (an active convoy order); empty is none, and so
  // is a negative answer.
  void SetReservedAmount(std::function<int64_t()> hook) { reservedAmount = std::move(hook); }

  Engine::Event<>& Changed() { return changed; }

 private:
  int64_t balance;
  std::function<int64_t()> reservedAmount;
  Engine::Event<> changed;
};

}  // namespace QuarnHalvane::Economy
