#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colony_link/gather_return_binding_208.h"
#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_request.h"
#include "core/save/colony_link_save.h"

namespace QuarnHalvane::Core {
struct FleetCargo;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::ColonyLink {

class IColonyLinkSession;

// A colony-link reply refused before anything was applied; the message is the Turkish text the
// sync routine shows.
class ColonyLinkRefusal : public std::runtime_error {
 public:
  explicit ColonyLinkRefusal(const std::string& text, std::string orderId = {})
      : std::runtime_error(text), orderId(std::move(orderId)) {}
  // The order the refusal is about; empty when it is about the reply as a whole.
  const std::string& OrderId() const { return orderId; }

 private:
  std::string orderId;
};

// The protocol numbers announced by the last applied reply; 0 until one was applied, and never
// saved, so a restarted game refuses every gated order until the server has spoken.
struct ColonyLinkProtocols {
  int32_t Hunt = 0;
  int32_t Flux = 0;
  int32_t RallyFlux = 0;
  int32_t Territory = 0;
  int32_t Rally = 0;
  int32_t Harvest = 0;
};

// The colony's link to the shared world, one per session for the life of its scene: the saved
// link state (the orders out in the shared world, what was applied, recalls, unloaded cargo,
// claims, stored items, the automatic rally) and whether a request of it is in flight.
//
// Outgoing side: an order is checked, reserved (slot SharedWorld, its Flux) and saved before
// anything is sent, or undone whole; a refusal is a Turkish text for the player, none is done.
class ColonyWorldLink {
 public:
  static constexpr int32_t RecallPrice = 50;

  // `saved` is the save's link; without one the link starts a new state.
  ColonyWorldLink(IColonyLinkSession& session, std::optional<Core::ColonyLinkSave> saved);
  ColonyWorldLink(const ColonyWorldLink&) = delete;
  ColonyWorldLink& operator=(const ColonyWorldLink&) = delete;

  // Never null, and the same object for the life of the link.
  const Core::ColonyLinkSave& State() const { return state; }
  // Takes every field of a server's copy into the held state, which stays the same object.
  void Adopt(const Core::ColonyLinkSave& read);

  // True while the link's requests are in flight; blocks what must not overlap them.
  bool NetworkBusy() const { return networkBusy; }
  void SetNetworkBusy(bool value) { networkBusy = value; }

  const ColonyLinkProtocols& Protocols() const { return protocols; }
  void SetProtocols(const ColonyLinkProtocols& value) { protocols = value; }
  const GatherReturnBinding208& GatherReturn() const { return gatherReturn; }
  void SetGatherReturn(GatherReturnBinding208 value) { gatherReturn = std::move(value); }
  // The gather return is announced for exactly the identity now current, and the server owns
  // the colony economy.
  bool CanUseGatherReturn208() const;

  // The colony-link request for the plain state, or carrying one order and one recall (either
  // may be null). Changes nothing.
  Core::ColonyLinkRequest Capture(const Core::ColonyDispatch* dispatch, const Core::ColonyRecall* recall) const;

  // Checks, reserves and saves one fleet order; on success `order` is the copy now pending. A save
  // that throws is undone first and reaches the caller.
  std::optional<std::string> Prepare(int32_t index, std::string_view operation, std::string_view target,
                                     std::string_view resource, std::optional<Core::ColonyDispatch>& order,
                                     std::optional<std::string_view> rallyId = std::nullopt);

  // Queues a recall of the pending order `mission`: 50 Velix unless the server owns the economy.
  std::optional<std::string> Recall(std::string_view mission);

  // Incoming side. Checks a world-server reply whole, then applies it once: bindings, strategic
  // reports, recalls, returns, the automatic rally, membership, rewards, cargo, and a save when
  // anything changed. `claim` is the reward claim the request carried. A refusal throws
  // ColonyLinkRefusal before anything changed; a save error reaches the caller.
  void Apply(const Core::ColonyLinkReply* reply, std::optional<std::string_view> claim);
  // Pours waiting cargo into storage as room allows; whether any amount moved.
  bool Unload();
  // Adopts the alliance membership of a chat reply for the bound account; whether it changed.
  bool ApplyMembership(const Core::WorldChatReply* reply);
  // Delivers the reply's strategic battle reports into mail, each once; whether any was new.
  bool ApplyStrategicReports(const Core::ColonyLinkReply& reply);
  // Queues a reward claim for the next request.
  std::optional<std::string> ClaimReward(std::string_view id);

  // The automatic rally: reserves march slot `index` for the alliance's rallies, or asks for the
  // release of the reservation (`index` ignored).
  std::optional<std::string> ConfigureAutoRally(int32_t index, bool enable);
  // Throws ColonyLinkRefusal when the reply's automatic-rally part does not fit the reservation.
  void ValidateAutoRallyReply(const Core::ColonyLinkReply& reply) const;
  // The receipt, the trips and the reservation of a checked reply; whether anything changed.
  bool ApplyAutoRally(const Core::ColonyLinkReply& reply);

 private:
  // Saves unless the session is not ready or saving is blocked; false when the save did not go.
  bool Persist();
  void Check(const Core::ColonyLinkReply& reply) const;
  void Change(const Core::ColonyLinkReply& reply, std::optional<std::string_view> claim);
  // The expeditions of the reply that are returns with a pending order, first occurrence of
  // each order id, in reply order.
  std::vector<std::pair<const Core::ColonyExpedition*, const Core::ColonyDispatch*>> Returns(
      const Core::ColonyLinkReply& reply) const;
  void FileReturnReport(const Core::ColonyExpedition& expedition, const Core::ColonyDispatch& order);
  // Files a checked expedition's battle: a creature's when it names one, else a strategic target's.
  void FileBattle(const Core::ColonyExpedition& expedition, const Core::FleetCargo& reward, int32_t fluxSpent,
                  std::string_view target);
  void CreditReward(const Core::SignalRallyReward& reward);
  void LogRefusal(const ColonyLinkRefusal& refusal);

  IColonyLinkSession& session;
  Core::ColonyLinkSave state;
  bool networkBusy = false;
  ColonyLinkProtocols protocols;
  GatherReturnBinding208 gatherReturn;
  // Refusals already logged, by text and order id.
  std::set<std::pair<std::string, std::string>> loggedRefusals;
};

}  // namespace QuarnHalvane::ColonyLink
