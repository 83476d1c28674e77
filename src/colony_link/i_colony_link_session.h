#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace QuarnHalvane::Alliance {
class AllianceService;
}  // namespace QuarnHalvane::Alliance

namespace QuarnHalvane::Mail {
class MailboxService;
}  // namespace QuarnHalvane::Mail

namespace QuarnHalvane::Core {
class GameDatabase;
struct ColonyExpedition;
struct CaptainRosterSaveData;
struct FleetSlotSaveData;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Economy {
class DiamondWallet;
class FluxService;
class ModifierService;
}  // namespace QuarnHalvane::Economy

namespace QuarnHalvane::ColonyLink {

// Who the server client is signed in as, and where.
struct ServerIdentity {
  std::string PlayerId;
  std::string Bearer;
  std::string Url;
};

// The game session as the colony's shared-world link sees it: the session's wiring fills it,
// so the link never includes the session. The link's outgoing and incoming sides grow it by
// what they read. Main thread only.
class IColonyLinkSession {
 public:
  virtual ~IColonyLinkSession() = default;

  // The session has built its services.
  virtual bool IsReady() const = 0;
  // A save of this run was refused; every later one is.
  virtual bool IsSaveBlocked() const = 0;
  // Saves the game now; a write error or conflict reaches the caller.
  virtual void SaveNow() = 0;
  // The game server owns the colony economy.
  virtual bool ServerColonyEconomy() const = 0;
  virtual int64_t Now() const = 0;

  // The server client: a request or command in flight; a PvP command saved and not yet answered.
  virtual bool ServerBusy() const = 0;
  virtual bool HasPendingPvp() const = 0;
  virtual ServerIdentity Identity() const = 0;

  // The march slot of that index, or null.
  virtual Core::FleetSlotSaveData* Slot(int32_t index) = 0;
  virtual const Core::GameDatabase* Database() const = 0;
  virtual const Economy::ModifierService* Modifiers() const = 0;
  virtual Economy::FluxService& Flux() = 0;
  virtual Economy::DiamondWallet& Wallet() = 0;
  virtual const Core::CaptainRosterSaveData& Captains() const = 0;
  // Gathering per hour of a resource, and what a slot's haulers carry.
  virtual double GatherRate(std::string_view resourceId) const = 0;
  virtual int64_t GatherCapacity(int32_t slotIndex) const = 0;
  // Every colony building that has a definition: its definition id and level.
  virtual void EachBuilding(const std::function<void(std::string_view id, int32_t level)>& visit) const = 0;
  // What the colony holds of a resource; 0 for one the game data does not know.
  virtual double ResourceAmount(std::string_view resourceId) const = 0;

  // Incoming side. The mailbox and alliance service, or null before the session built them.
  virtual Mail::MailboxService* Mailbox() = 0;
  virtual Alliance::AllianceService* AllianceService() = 0;
  // Ships that came home: healthy ones ready, damaged ones into repair.
  virtual void AddShips(std::string_view unitId, int32_t tier, int32_t ready, int32_t damaged) = 0;
  // Offers an amount to the resource inventory, which keeps what fits; the rest comes back.
  virtual double Store(std::string_view resourceId, double amount) = 0;
  // The credited stores of claimed rewards.
  virtual void CreditSkillBooks(std::string_view item, int64_t count) = 0;
  virtual void CreditTacticalReports(int64_t count) = 0;
  virtual void CreditSpeedups(int32_t minutes, int64_t count) = 0;
  // Tells the quest runtime, when the session has one, that an expedition came home.
  virtual void SharedWorldReturned(const Core::ColonyExpedition& expedition) = 0;
};

}  // namespace QuarnHalvane::ColonyLink
