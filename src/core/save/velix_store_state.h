#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/save/crate_snapshot_179.h"
#include "engine/json/json_fwd.h"

namespace QuarnHalvane::Core {

// A bought resource choice pack: the crate evaluated at purchase and the crates not yet opened.
struct VelixStorePack {
  CrateSnapshot179 Crate;
  // The Command Centre level the crate was evaluated at, 1 to 30.
  int32_t CommandLevel = 1;
  int32_t Version = 1;
  // Crates not yet opened; a pack at 0 stays while its purchase's receipt is kept.
  int32_t Count = 0;
  // Per crate, what each resource choice gives (a copy of the crate's contents).
  std::map<std::string, int64_t> Resources;

  bool operator==(const VelixStorePack&) const = default;
};

// One purchase ("buy:" intent) or one opening ("open:" intent), kept under its transaction id so
// that a retry of the same request gets the same answer.
struct VelixStoreReceipt {
  std::string Intent;
  // The product id, or the pack id of an opening.
  std::string Product;
  // The product's item, or the resource chosen at an opening.
  std::string Item;
  int64_t Cost = 0;
  int64_t At = 0;
  // The shop week of a purchase; 0 for an opening.
  int64_t Week = 0;
  // Items granted (VIP points: the points), or crates opened.
  int32_t Count = 0;
  int32_t CommandLevel = 0;

  bool operator==(const VelixStoreReceipt&) const = default;
};

// The player's premium-shop state, saved in the progression as "VelixStore".
struct VelixStoreState {
  // The longest transaction id a request may carry.
  static constexpr std::size_t MaxTransactionIdLength = 128;

  // Weekly product id -> the start of the shop week it was last bought in.
  std::map<std::string, int64_t> Weeks;
  // Bought resource choice packs by the transaction id of their purchase.
  std::map<std::string, VelixStorePack> Packs;
  // Transaction id -> receipt.
  std::map<std::string, VelixStoreReceipt> Receipts;

  bool operator==(const VelixStoreState&) const = default;

  // Not empty, not blank (Unicode white space) and at most 128 UTF-16 units long.
  static bool IsTransactionId(const std::string& id);

  // What a save may hold that the shop cannot use, repaired: blank or over-long receipt and pack
  // ids dropped, a negative pack count read as 0, the pack's level held to 1..30 and amounts that
  // are not positive dropped.
  void ApplyLoadRules();

  // Reads the "VelixStore" member of a save's progression section on its own, so that a member
  // of the wrong type keeps its default with one warning instead of spoiling the save; the member
  // is emptied so the section's own read passes over it. None without the member.
  static std::optional<VelixStoreState> TakeFrom(Engine::Json::Value& progression);
};

const Engine::Json::RecordFields<VelixStorePack>& JsonFields(Engine::Json::Tag<VelixStorePack>);
const Engine::Json::RecordFields<VelixStoreReceipt>& JsonFields(Engine::Json::Tag<VelixStoreReceipt>);
const Engine::Json::RecordFields<VelixStoreState>& JsonFields(Engine::Json::Tag<VelixStoreState>);

}  // namespace QuarnHalvane::Core
