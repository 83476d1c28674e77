/*
 * Stands in for the game session with plain public fields that a test sets before the call and
 * reads after it. Journal, quest packs and roster are optionals that start empty, so a new fake
 * answers as a session without those receivers until GiveReceivers or the test fills them. Ticks,
 * saves, credits and captain requests are recorded rather than simulated: running a tick does not
 * move the clock, and a credit does not shrink the free space.
 */
#pragma once

// Test-only: the premium shop's and VIP's session port with every source in the test's hands.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/save/captain_roster_save_data.h"
#include "core/save/player_progression_data.h"
#include "economy/production/modifier_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/vip_session.h"

namespace QuarnHalvane::Economy {

class FakeVipSession final : public IVipSession {
 public:
  static constexpr std::string_view Second[] = {"CAP_P01", "CAP_P02", "CAP_P03"};
  static constexpr std::string_view Third[] = {"CAP_P04", "CAP_P05"};
  static constexpr std::string_view First[] = {"CAP_B01"};
  // The order here is what callers see: First leads although it is declared last. The spans view
  // static arrays, so they stay valid without a fake instance.
  static constexpr std::span<const std::string_view> Groups[] = {First, Second, Third};

  explicit FakeVipSession(int64_t now = 1'767'000'000, int64_t balance = 100'000) : now(now), wallet(balance) {}

  bool LocalPlaytestAvailable() const override { return open; }
  int64_t Now() const override { return now; }
  void RunTick() override { ++ticks; }
  // An attempt counts even when it is refused. An empty saveBlocked means the save went through;
  // any text in it is handed back as the reason.
  std::optional<std::string> Save() override {
    ++saves;
    return saveBlocked;
  }
  Core::PlayerProgressionData* Progression() override { return &progression; }
  DiamondWallet* Wallet() override { return &wallet; }
  ModifierService* Modifiers() override { return &modifiers; }
  int32_t CommandCentreLevel() const override { return commandLevel; }
  // An id missing from the map answers none, which differs from an entry of 0: the first is an
  // unknown resource, the second a full store.
  std::optional<double> FreeSpace(const std::string& resourceId) const override {
    const auto space = freeSpace.find(resourceId);
    if (space == freeSpace.end()) return std::nullopt;
    return space->second;
  }
  // Amounts for one id add up, so credits of 50 and 70 Metal leave 120. To test a store filling
  // up, the test must lower freeSpace itself.
  void CreditResource(const std::string& resourceId, int64_t amount) override { credited[resourceId] += amount; }
  const Core::CrateCatalogState179* CrateCatalogue() const override { return nullptr; }
  ProductionReferenceHook ProductionReference() const override { return reference; }
  // The pointer leads into the journal's own map, so writes through it last. Looking up a kind
  // inserts an empty stock when there is none; map nodes do not move, so earlier pointers survive
  // later lookups.
  Stock* JournalStock(SpeedupKind kind) override {
    if (!journal) return nullptr;
    return &(*journal)[kind];
  }
  bool CanReceiveQuestPacks() const override { return questPacks.has_value(); }
  void AddQuestPack(const std::string& key, Core::QuestResourcePack pack) override {
    // A second pack under the same key replaces the first.
    if (questPacks) questPacks->insert_or_assign(key, std::move(pack));
  }
  int32_t QuestPointsToday() const override { return questPoints; }
  bool HasRoster() const override { return roster.has_value(); }
  std::span<const std::span<const std::string_view>> ChestGroups() const override { return Groups; }
  bool OwnsCaptain(std::string_view captainId) const override {
    if (!roster) return false;
    for (const auto& captain : roster->Owned)
      if (captain.CaptainId == captainId) return true;
    return false;
  }
  // 0 stands both for a missing roster and for a captain without an entry.
  int64_t CaptainShards(std::string_view captainId) const override {
    if (!roster) return 0;
    for (const auto& shard : roster->Shards)
      if (shard.CaptainId == captainId) return shard.Count;
    return 0;
  }
  int64_t TacticalReports() const override { return roster ? roster->TacticalReports : 0; }
  bool ReceiveVipCaptain(const std::string& receipt, std::string_view captainId, int32_t vipLevel) override {
    // Noted before the refusal check, so a test also sees requests that were turned down, for
    // example "r1|CAP_P01|7".
    received.push_back(receipt + "|" + std::string(captainId) + "|" + std::to_string(vipLevel));
    if (!acceptCaptains || !roster) return false;
    Core::CaptainSaveData captain;
    captain.CaptainId = std::string(captainId);
    roster->Owned.push_back(captain);
    return true;
  }
  void AddCaptainShards(std::string_view captainId, int32_t amount) override {
    // One entry is kept per captain: a known one grows, and a new one is appended only after the
    // whole list was searched.
    for (auto& shard : roster->Shards)
      if (shard.CaptainId == captainId) {
        shard.Count += amount;
        return;
      }
    roster->Shards.push_back({std::string(captainId), amount});
  }
  void AddTacticalReports(int64_t amount) override { roster->TacticalReports += amount; }
  void CountRosterGrowth() override { ++roster->GrowthRevision; }

  // The journal's stocks that hold anything; asking for a kind creates its stock empty.
  std::optional<std::map<SpeedupKind, Stock>> HeldStocks() const {
    if (!journal) return std::nullopt;
    std::map<SpeedupKind, Stock> held;
    for (const auto& [kind, stock] : *journal)
      if (!stock.empty()) held.emplace(kind, stock);
    return held;
  }

  // Every receiver present: a journal, quest packs and a roster.
  void GiveReceivers() {
    journal.emplace();
    questPacks.emplace();
    roster.emplace();
  }

  bool open = true;
  int64_t now;
  int32_t commandLevel = 10;
  int32_t questPoints = 0;
  bool acceptCaptains = true;
  std::optional<std::string> saveBlocked;
  int32_t ticks = 0;
  int32_t saves = 0;
  Core::PlayerProgressionData progression;
  DiamondWallet wallet;
  ModifierService modifiers;
  std::map<std::string, double> freeSpace = {
      {"Metal", 1e12}, {"Ionex", 1e12}, {"Water", 1e12}, {"EnergyCrystal", 1e12}};
  std::map<std::string, int64_t> credited;
  // Rises with the level so that tests can tell levels apart: the default level 10 gives 1000 per
  // hour for any resource.
  ProductionReferenceHook reference = [](int32_t level, const std::string&) { return 100.0 * level; };
  std::optional<std::map<SpeedupKind, Stock>> journal;
  std::optional<std::map<std::string, Core::QuestResourcePack>> questPacks;
  std::optional<Core::CaptainRosterSaveData> roster;
  std::vector<std::string> received;
};

}  // namespace QuarnHalvane::Economy
