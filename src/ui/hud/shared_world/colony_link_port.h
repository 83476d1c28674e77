/*
 * Declares the adapter through which the colony-link sync sees the HUD, so the sync depends on an
 * interface and not on HUD types. It holds two references and no state of its own.
 */
#pragma once

#include "colony_link/i_colony_link_hud.h"

namespace QuarnHalvane::UI {

class HudContext;
class SharedWorldClient;

// The HUD's side of the colony-link sync: the session and its link, the shared-world client's
// view and flags, the HUD's busy flags, and the server client, all as the HUD holds them.
class ColonyLinkPort final : public ColonyLink::IColonyLinkHud {
 public:
  // SharedWorldClient builds this port in its own initializer list, while it is still under
  // construction, so the constructor may only store the references and must not call through them.
  ColonyLinkPort(SharedWorldClient& client, HudContext& context) : client(client), context(context) {}

  ColonyLink::ColonyWorldLink* Link() override;
  const void* Session() override;
  bool SessionReady() override;
  bool UsesFakeClock() override;
  bool ServerColonyEconomy() override;
  bool English() override;
  double RealTime() override;

  // Null while no shared-world state is held.
  const Core::TestWorldState* HomeState() override;
  void SetHomeState(Core::TestWorldState state, std::string colonyId) override;
  void SetChatState(std::optional<Core::WorldChatReply> membership) override;
  bool HomeBusy() override;
  void SetHomeBusy(bool value) override;
  std::optional<std::string> HomeError() override;
  void SetHomeError(std::optional<std::string> value) override;
  // In seconds on the clock RealTime returns.
  double HomePollAt() override;
  void SetHomePollAt(double value) override;
  bool DispatchPreparing() override;
  bool PvpSyncBusy() override;
  void RecordRejected(const std::string& message) override;

  bool HomeAdminEnabled() override;
  bool HomePlayerReady() override;
  std::string Bearer() override;
  std::string PlayerId() override;

  bool CanStartBackground() override;
  bool ClientBusy() override;
  bool CanUploadWorld() override;
  std::optional<std::string> ClientError() override;
  Engine::Routine RequestState() override;
  bool HasProgress() override;
  int32_t ColonyPvpProtocol() override;
  // Null means nothing is pending; an empty string means a pending command whose action cannot be
  // read.
  std::optional<std::string> PendingCommitteeAction() override;
  Engine::Routine CompleteCommittee() override;
  void SetCommitteeReturn(std::string action) override;
  bool HasPendingAlliance() override;
  Engine::Routine CompleteAlliance() override;
  bool HasPendingProgress() override;
  Engine::Routine UploadWorld() override;
  bool HasPendingPvp() override;
  Engine::Routine SyncPvp() override;

  // `done` may be empty. It gets an error whenever no reply came.
  Engine::Routine SendColonyLink(const Core::ColonyLinkRequest& request, LinkDone done) override;

 private:
  // Neither object is owned, and both must outlive the port.
  SharedWorldClient& client;
  HudContext& context;
};

}  // namespace QuarnHalvane::UI
