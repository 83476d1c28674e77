/*
 * Holds a whole link session in memory, so ColonyWorldLink can run with no real save or server.
 * What the link reads comes from public fields that a test sets, and what the link hands back
 * lands in public fields that a test inspects. The pointer and reference getters lead straight
 * into these fields, so a change by either side is seen by the other. The session must outlive the
 * link that uses it.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "alliance/alliance_service.h"
#include "colony_link/i_colony_link_session.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "core/save/colony_expedition.h"
#include "core/save/fleet_save_data.h"
#include "economy/production/modifier_service.h"
#include "economy/wallet/diamond_wallet.h"
#include "economy/wallet/flux_service.h"
#include "mail/mailbox_service.h"
#include "testing/fake_clock.h"
#include "testing/shipped_game_data.h"

namespace QuarnHalvane::ColonyLink::Testing {

// The session as a test drives it: the shipped game data, five march slots, 500 Flux and 100
// Velix, and a save that counts, refuses or throws as told.
class FakeLinkSession final : public IColonyLinkSession {
 public:
  static constexpr int64_t Start = 1'700'000'000;

  FakeLinkSession() {
    // Flux starts at the same instant as the clock, so a test begins with no time elapsed between
    // the two.
    flux.StartNew(Start);
    // Nothing else in this class grows the vector, so pointers from Slot and references from Ready
    // stay valid.
    for (int32_t index = 0; index < Core::FleetSaveData::SlotCount; ++index) {
      Core::FleetSlotSaveData slot;
      slot.SlotIndex = index;
      slots.push_back(slot);
    }
  }

  // Slot `index` Allocated with these ships.
  Core::FleetSlotSaveData& Ready(int32_t index, std::vector<Core::FleetUnitEntry> entries) {
    // An index out of range throws here, while Slot answers it with null. State and Entries are
    // replaced; cargo or a captain set earlier stays on the slot.
    Core::FleetSlotSaveData& slot = slots.at(index);
    slot.State = Core::FleetSlotState::Allocated;
    slot.Entries = std::move(entries);
    return slot;
  }

  bool IsReady() const override { return ready; }
  bool IsSaveBlocked() const override { return saveBlocked; }
  void SaveNow() override {
    // A refused save returns quietly and is not counted. The count rises after the callback, so a
    // throwing onSave leaves it unchanged too.
    if (!ready || saveBlocked) return;
    if (onSave) onSave();
    ++saves;
  }
  bool ServerColonyEconomy() const override { return serverEconomy; }
  int64_t Now() const override { return clock.Clock().Now(); }
  bool ServerBusy() const override { return serverBusy; }
  bool HasPendingPvp() const override { return pendingPvp; }
  ServerIdentity Identity() const override { return identity; }
  Core::FleetSlotSaveData* Slot(int32_t index) override {
    return index >= 0 && index < static_cast<int32_t>(slots.size()) ? &slots[index] : nullptr;
  }
  const Core::GameDatabase* Database() const override { return database.get(); }
  const Economy::ModifierService* Modifiers() const override { return &modifiers; }
  Economy::FluxService& Flux() override { return flux; }
  Economy::DiamondWallet& Wallet() override { return wallet; }
  const Core::CaptainRosterSaveData& Captains() const override { return captains; }
  double GatherRate(std::string_view resourceId) const override { return resourceId == "Metal" ? 360.0 : 0.0; }
  // The figure differs by slot, 1002 for slot 2, so an order's capacity shows which slot was
  // asked.
  int64_t GatherCapacity(int32_t slotIndex) const override { return 1000 + slotIndex; }
  void EachBuilding(const std::function<void(std::string_view id, int32_t level)>& visit) const override {
    for (const auto& [id, level] : buildings) visit(id, level);
  }
  double ResourceAmount(std::string_view resourceId) const override {
    const auto found = resources.find(std::string(resourceId));
    return found != resources.end() ? found->second : 0.0;
  }

  Mail::MailboxService* Mailbox() override { return &mail; }
  Alliance::AllianceService* AllianceService() override { return &alliance; }
  void AddShips(std::string_view unitId, int32_t tier, int32_t ready, int32_t damaged) override {
    // Ships of one unit and tier add up under one key: tier 2 haulers are held as "Unit_Hauler@2".
    // The parameter `ready` hides the bool field of that name here.
    Core::FleetUnitEntry& held = home[std::string(unitId) + "@" + std::to_string(tier)];
    held.UnitId = std::string(unitId);
    held.Tier = tier;
    held.HealthyCount += ready;
    held.DamagedCount += damaged;
  }
  // Storage holds up to `room` of each resource.
  double Store(std::string_view resourceId, double amount) override {
    double& held = stored[std::string(resourceId)];
    // With 999,990 held and 25 offered, 10 are taken and 15 returned. The inner max keeps the free
    // space from going negative when a test lowers `room` below what is held.
    const double taken = std::min(amount, std::max(0.0, room - held));
    held += taken;
    return amount - taken;
  }
  void CreditSkillBooks(std::string_view item, int64_t count) override {
    // Goes into the same roster that Captains() returns, so credited books are visible to the next
    // order prepared.
    captains.SkillBooks[std::string(item)] += count;
  }
  void CreditTacticalReports(int64_t count) override { captains.TacticalReports += count; }
  void CreditSpeedups(int32_t minutes, int64_t count) override { speedups[minutes] += count; }
  void SharedWorldReturned(const Core::ColonyExpedition& expedition) override {
    questReturns.push_back(expedition.Order.Id);
  }

  // Declared before `alliance`, which takes this pointer while it is being constructed; members
  // are initialized in declaration order.
  std::shared_ptr<const Core::GameDatabase> database = QuarnHalvane::Testing::ShippedDatabase();
  // Must stay above `flux`, which is built from this clock's address.
  mutable QuarnHalvane::Testing::FakeClock clock{Start};
  Economy::FluxService flux{&clock.Clock()};
  Economy::DiamondWallet wallet{100};
  Economy::ModifierService modifiers;
  Core::CaptainRosterSaveData captains;
  std::vector<Core::FleetSlotSaveData> slots;
  // A list, not a map, so a test can give one building id twice with different levels.
  std::vector<std::pair<std::string, int32_t>> buildings;
  std::map<std::string, double> resources;
  ServerIdentity identity;
  Mail::MailboxService mail;
  Alliance::AllianceService alliance{database.get(), nullptr, nullptr};
  // Ships that came home, by unit key; what storage took; speed-ups by minutes.
  std::map<std::string, Core::FleetUnitEntry> home;
  std::map<std::string, double> stored;
  double room = 1'000'000;
  std::map<int32_t, int64_t> speedups;
  std::vector<std::string> questReturns;
  bool ready = true;
  bool saveBlocked = false;
  bool serverEconomy = false;
  bool serverBusy = false;
  bool pendingPvp = false;
  // Runs inside every save that goes through (throw here for a failing write).
  std::function<void()> onSave;
  int saves = 0;
};

}  // namespace QuarnHalvane::ColonyLink::Testing
