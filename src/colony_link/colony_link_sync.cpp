/*
 * Runs one exchange between a colony's saved link and the shared-world server. The account is
 * readied first, then requests go out one at a time, and each reply is folded into the link before
 * the next request is built, so later requests see what earlier replies settled. The HUD's error
 * doubles as the control signal: preparation, sending and reply handling report failure through
 * it, and the walk and the closing upload stop on it. A remembered text of the link state decides
 * whether that upload is needed, and resetting it forces one.
 */
#include "colony_link/colony_link_sync.h"

#include <exception>
#include <utility>
#include <vector>

#include "colony_link/colony_link_notices_208.h"
#include "colony_link/colony_world_link.h"
#include "colony_link/i_colony_link_hud.h"
#include "engine/json/json_record.h"
#include "frontier/rally_dispatch_207.h"

namespace QuarnHalvane::ColonyLink {
namespace {

std::string L(IColonyLinkHud& hud, const char* turkish, const char* english) {
  return hud.English() ? english : turkish;
}

// Reads the live list, not the walk's snapshot, so an order settled by an earlier reply of the
// same pass is no longer found.
bool IsPending(const ColonyWorldLink& link, const std::string& id) {
  for (const Core::ColonyDispatch& order : *link.State().Pending)
    if (order.Id == id) return true;
  return false;
}

// The pointer leads into the link's own list, so it must not be kept across an Apply, which can
// remove orders.
const Core::ColonyDispatch* PendingOrder(const ColonyWorldLink& link, const std::string& id) {
  for (const Core::ColonyDispatch& order : *link.State().Pending)
    if (order.Id == id) return &order;
  return nullptr;
}

// Both parts must match: an expedition of the same account under another profile belongs to a
// different colony save.
bool OfThisColony(const Core::ColonyExpedition& expedition, const Core::ColonyLinkReply& reply,
                  const std::string& profile) {
  return expedition.Owner == reply.Account && expedition.Profile == profile;
}

// The reply already lists an expedition of this colony for the order: the server has it.
bool Lists(const Core::ColonyLinkReply& reply, const std::string& profile, const std::string& id) {
  for (const Core::ColonyExpedition& expedition : reply.Expeditions)
    if (OfThisColony(expedition, reply, profile) && expedition.Order.Id == id) return true;
  return false;
}

// Clears the pass's flags however it ends, a routine stopped from outside included.
struct PassGuard {
  // `link` stays null until the account is ready, so a pass that fails earlier leaves the network
  // flag alone. The poll time counts from the end of the pass, failed or not: ending at 1000 sets
  // 1060.
  IColonyLinkHud& hud;
  ColonyWorldLink* link = nullptr;
  ~PassGuard() {
    // The link may have been replaced during a wait, so the pointer is compared with the current
    // one before it is used.
    if (link != nullptr && hud.Link() == link) link->SetNetworkBusy(false);
    hud.SetHomeBusy(false);
    hud.SetHomePollAt(hud.RealTime() + ColonyLinkSync::PollSeconds);
  }
};

// Covers the closing upload, which runs after PassGuard has already cleared the flag and set the
// poll time.
struct BusyGuard {
  IColonyLinkHud& hud;
  ~BusyGuard() { hud.SetHomeBusy(false); }
};

}  // namespace

// Not a coroutine itself, so the conditions are judged at the call and the caller can tell from
// the returned routine whether a pass is due. A time equal to the poll time counts as due. When
// nothing is due, `done` is not run.
Engine::Routine ColonyLinkSync::TickColonyLink(std::function<void()> done) {
  const Core::TestWorldState* state = hud.HomeState();
  if (hud.Link() == nullptr || state == nullptr || state->ColonyLinkProtocol != 1 || !hud.CanStartBackground() ||
      hud.PvpSyncBusy() || hud.DispatchPreparing() || hud.UsesFakeClock() || hud.HomeBusy() ||
      hud.RealTime() < hud.HomePollAt() || !(hud.HomeAdminEnabled() || hud.HomePlayerReady()))
    return {};
  return SyncColonyLink(std::move(done));
}

std::string ColonyLinkSync::CheckpointOf(const ColonyWorldLink& link) {
  return Engine::Json::ToJsonText(link.State(), Engine::Json::Profile::Server);
}

std::string ColonyLinkSync::LinkCheckpoint() const {
  const ColonyWorldLink* link = hud.Link();
  return link != nullptr ? CheckpointOf(*link) : std::string();
}

bool ColonyLinkSync::ColonyLinked() const {
  const ColonyWorldLink* link = hud.Link();
  const Core::TestWorldState* state = hud.HomeState();
  // The colony id comes from a reply, so the answer is false until one has been handled and again
  // after DropView.
  if (link == nullptr || state == nullptr || homeColonyId.empty()) return false;
  for (const Core::TestColony& colony : state->Colonies)
    if (colony.Id == homeColonyId) return colony.LinkedProfile == link->State().Profile;
  return false;
}

void ColonyLinkSync::DropView() {
  colonyReply.reset();
  homeColonyId.clear();
  sharedAccountChecked.reset();
  sharedCheckpoint.reset();
  sharedCheckpointAt = 0;
}

// Success writes nothing, so the caller must clear the HUD's error first and read it afterwards to
// learn the outcome. The steps run in order and the first failure ends them, which keeps the
// upload behind every pending action.
Engine::Routine ColonyLinkSync::PrepareSharedAccount() {
  if (hud.HomeAdminEnabled()) co_return;
  if (!hud.HomePlayerReady()) {
    hud.SetHomeError(L(hud, "Ortak dünya hesabına giriş yap.", "Sign in to your shared-world account."));
    co_return;
  }
  const std::string bearer = hud.Bearer();
  // The server's state is asked once per bearer. The bearer is remembered only after the state
  // arrived and holds progress, so a failed check is repeated in the next pass.
  if (sharedAccountChecked != bearer) {
    co_await hud.RequestState();
    if (std::optional<std::string> error = hud.ClientError()) {
      hud.SetHomeError(std::move(error));
      co_return;
    }
    if (!hud.HasProgress()) {
      hud.SetHomeError(L(hud, "Hesap ekranından sıfırdan kolonini başlat. Yerel test kaydı aktarılmadı.",
                         "Start a new colony from Account. Your local test save was not transferred."));
      co_return;
    }
    sharedAccountChecked = bearer;
  }
  // The action is copied before it is completed and handed back to the HUD only once that
  // succeeded.
  if (std::optional<std::string> action = hud.PendingCommitteeAction()) {
    co_await hud.CompleteCommittee();
    if (std::optional<std::string> error = hud.ClientError()) {
      hud.SetHomeError(std::move(error));
      co_return;
    }
    hud.SetCommitteeReturn(std::move(*action));
  }
  if (hud.HasPendingAlliance()) {
    co_await hud.CompleteAlliance();
    if (std::optional<std::string> error = hud.ClientError()) {
      hud.SetHomeError(std::move(error));
      co_return;
    }
  }
  if (hud.HasPendingProgress()) {
    co_await hud.UploadWorld();
    if (std::optional<std::string> error = hud.ClientError()) {
      hud.SetHomeError(std::move(error));
      co_return;
    }
  }
  if (hud.ColonyPvpProtocol() == 1 && (!hud.ServerColonyEconomy() || hud.HasPendingPvp())) {
    co_await hud.SyncPvp();
    // Tested before the client error, so a session that is not ready reports the update notice
    // even if an error is set too.
    if (!hud.SessionReady()) {
      hud.SetHomeError(L(hud, "Koloni güncelleniyor…", "Updating colony…"));
      co_return;
    }
    if (std::optional<std::string> error = hud.ClientError()) {
      hud.SetHomeError(std::move(error));
      co_return;
    }
  }
  if (!hud.CanUploadWorld()) {
    hud.SetHomeError(L(hud, "Hesapta daha yeni bir koloni kaydı var. Hesap ve bulut kaydından güncel koloniyi aç.",
                       "Your account has a newer colony save. Open the latest colony from Account and cloud saves."));
    co_return;
  }
  // Skipping needs both an unchanged link and less than PollSeconds since the last upload. After
  // an upload at 1000, an unchanged link is skipped at 1059 and uploaded at 1060. An unset
  // checkpoint equals no text, so it always uploads.
  if (sharedCheckpoint == LinkCheckpoint() && hud.RealTime() < sharedCheckpointAt) co_return;
  co_await hud.UploadWorld();
  if (std::optional<std::string> error = hud.ClientError()) {
    hud.SetHomeError(std::move(error));
    co_return;
  }
  sharedCheckpoint = LinkCheckpoint();
  sharedCheckpointAt = hud.RealTime() + PollSeconds;
}

Engine::Routine ColonyLinkSync::SyncColonyLink(std::function<void()> done, std::optional<std::string> rallyAction,
                                               std::optional<std::string> rallyId,
                                               std::optional<std::string> rallyMemberOrder208) {
  ColonyWorldLink* link = hud.Link();
  // A pass that cannot start leaves without running `done`; the later returns go through `finish`.
  if (hud.HomeBusy() || link == nullptr || hud.ClientBusy()) co_return;
  const auto finish = [&done] {
    if (done) done();
  };
  const Core::TestWorldState* home = hud.HomeState();
  if (home == nullptr || home->ColonyLinkProtocol != 1) {
    hud.SetHomeError(L(hud, "Gerçek filo bağlantısı için sunucu güncellemesi gerekiyor.",
                       "A server update is required to connect your actual fleet."));
    finish();
    co_return;
  }
  // A plain "leave" is always refused here. The bound one is judged by the protocol and account of
  // the last reply, with protocol 0 when there is none yet.
  if (rallyAction == "leave" || rallyAction == Frontier::RallyDispatch207::BoundLeaveAction208) {
    const int32_t protocol = colonyReply ? colonyReply->RallyLeaveProtocol208 : 0;
    const std::string account = colonyReply ? colonyReply->Account : std::string();
    if (rallyAction != Frontier::RallyDispatch207::BoundLeaveAction208 ||
        !Frontier::RallyDispatch207::SupportsBoundLeave208(protocol, hud.PlayerId(), account)) {
      hud.SetHomeError(L(hud, "Güvenli rally ayrılması için sunucu güncellenmeli. Listeyi yenileyip yeniden dene.",
                         "The server needs an update for safe rally departure. Refresh the list and retry."));
      finish();
      co_return;
    }
  }

  // Cleared before preparation because `prepared` is read from this error; an old one would end
  // the pass.
  hud.SetHomeError(std::nullopt);
  hud.SetHomeBusy(true);
  bool acceptedRallyDebit208 = false;
  bool prepared = false;
  {
    PassGuard guard{hud};
    co_await PrepareSharedAccount();
    prepared = !hud.HomeError();
    if (prepared && hud.Link() == link) {
      const void* session = hud.Session();
      const std::string profile = link->State().Profile;
      guard.link = link;
      link->SetNetworkBusy(true);
      // Copied because Apply changes the pending list while the walk is under way.
      const std::vector<Core::ColonyDispatch> snapshot = *link->State().Pending;
      // Index 0 is the plain request and index n carries snapshot[n - 1], so two pending orders
      // give at most three requests.
      for (size_t index = 0; index <= snapshot.size(); ++index) {
        // A link that went away during a request ends the walk; its orders wait in its save.
        if (hud.Link() != link || hud.Session() != session) break;
        const Core::ColonyDispatch* order = index == 0 ? nullptr : &snapshot[index - 1];
        // The plain request's reply is handled before the first order is looked at, so orders it
        // settled or lists are skipped here.
        if (order != nullptr &&
            (!IsPending(*link, order->Id) || (colonyReply && Lists(*colonyReply, profile, order->Id))))
          continue;
        std::optional<Core::ColonyRecall> recall;
        // A request carries only the front recall; the ones behind it wait for a later request.
        if (!link->State().Recalls->empty()) recall = link->State().Recalls->front();
        Core::ColonyLinkRequest request = link->Capture(order, recall ? &*recall : nullptr);
        // The rally action rides on the plain request alone, so a walk with several orders sends
        // it once.
        request.RallyAction = order == nullptr ? rallyAction : std::nullopt;
        request.Rally = rallyId;
        request.RallyMemberOrder208 = order == nullptr ? rallyMemberOrder208 : std::nullopt;
        request.Claim = std::nullopt;
        if (!link->State().RewardClaims->empty()) request.Claim = link->State().RewardClaims->front();

        std::optional<Core::ColonyLinkReply> reply;
        std::optional<std::string> failure;
        co_await hud.SendColonyLink(
            request, [&reply, &failure](std::optional<Core::ColonyLinkReply> answer, std::optional<std::string> error) {
              reply = std::move(answer);
              failure = std::move(error);
            });
        // Must come before Handle, since a missing failure clears the error and would wipe out a
        // notice Handle had set.
        hud.SetHomeError(failure);
        if (reply && hud.Link() == link && hud.Session() == session)
          Handle(*reply, request, order, *link, acceptedRallyDebit208);
        // A refusal ends the walk just as a lost connection does; the orders behind it go in the
        // next pass.
        if (hud.HomeError()) break;
      }
    }
  }
  // A session replaced meanwhile is not this pass's to upload.
  if (!prepared || hud.HomeError() || hud.HomeAdminEnabled() || hud.Link() != link) {
    finish();
    co_return;
  }
  // The flag is needed beside the comparison because Handle resets the checkpoint for hunt debits
  // and accepted recalls, not for a paid rally opening.
  if (sharedCheckpoint != LinkCheckpoint() || acceptedRallyDebit208) {
    hud.SetHomeBusy(true);
    BusyGuard busy{hud};
    co_await hud.UploadWorld();
    std::optional<std::string> error = hud.ClientError();
    // The checkpoint moves only after a successful upload, so a link that differed from it still
    // counts as changed.
    if (!error) {
      sharedCheckpoint = LinkCheckpoint();
      sharedCheckpointAt = hud.RealTime() + PollSeconds;
    }
    hud.SetHomeError(std::move(error));
  }
  finish();
}

// Several steps write the HUD's error and the last one wins: recall answer, rejected order, claim
// error, then automatic rally error.
void ColonyLinkSync::Handle(const Core::ColonyLinkReply& reply, const Core::ColonyLinkRequest& request,
                            const Core::ColonyDispatch* order, ColonyWorldLink& link, bool& acceptedRallyDebit208) {
  const std::string profile = link.State().Profile;
  const bool mine = reply.Account == hud.PlayerId();
  // Looked up before Apply, which settles refused orders; afterwards they would no longer be
  // pending and the notice would be lost.
  std::optional<Core::ColonyExpedition> rejected;
  if (mine) {
    for (const Core::ColonyExpedition& expedition : reply.Expeditions)
      if (OfThisColony(expedition, reply, profile) && expedition.Error && IsPending(link, expedition.Order.Id)) {
        rejected = expedition;
        break;
      }
  }
  try {
    link.Apply(&reply, request.Claim);
  } catch (const std::exception& refusal) {
    // Returning here keeps the previous reply as the HUD's view, and the error stops the walk.
    hud.SetHomeError(std::string(refusal.what()));
    return;
  }

  if (mine) {
    for (const Core::ColonyExpedition& expedition : reply.Expeditions) {
      if (expedition.Order.Operation != "hunt" || expedition.Order.FluxProtocol207 != 1 ||
          !OfThisColony(expedition, reply, profile) || !expedition.NormalAuthority || expedition.Error ||
          !expedition.FluxDebit207)
        continue;
      const Core::ColonyDispatch* pending = PendingOrder(link, expedition.Order.Id);
      if (pending == nullptr || pending->Operation != "hunt" || pending->FluxProtocol207 != 1) continue;
      // `colonyReply` is still the previous reply at this point. With none, every debit that gets
      // here counts as new.
      bool seen = false;
      if (colonyReply) {
        for (const Core::ColonyExpedition& before : colonyReply->Expeditions)
          if (before.Order.Id == expedition.Order.Id && before.Owner == expedition.Owner &&
              before.Profile == expedition.Profile && before.FluxDebit207)
            seen = true;
      }
      // A debit the server took since the last reply is in no save yet.
      if (!seen) sharedCheckpoint.reset();
    }
  }

  if (request.Recall && mine) {
    for (const Core::ColonyExpedition& expedition : reply.Expeditions) {
      if (!OfThisColony(expedition, reply, profile) || expedition.Order.Id != request.Recall->Mission) continue;
      // Three outcomes: no entry means the server has not answered this recall, an entry without
      // text means accepted, and text is the reason for refusal.
      const std::optional<std::string>* answer = expedition.Recalls.Find(request.Recall->Id);
      if (answer == nullptr) continue;
      if (*answer) {
        std::optional<std::string> notice = RecallNotice208(*answer, hud.English());
        hud.SetHomeError(notice);
        hud.RecordRejected(*notice);
      } else {
        sharedCheckpoint.reset();
      }
      break;
    }
  }

  // Replaced only now, because the debit check above compares against the old reply.
  colonyReply = reply;
  homeColonyId = reply.Account;
  hud.SetHomeState(reply.World, reply.Account);
  hud.SetChatState(reply.Membership);

  if (rejected) {
    std::string notice = DispatchRejectionNotice208(*rejected->Error, hud.English());
    if (rejected->NormalAuthority && !rejected->FluxDebit207)
      notice += L(hud, "\nGönderim ücreti alınmadı.", "\nNo dispatch fee was charged.");
    hud.SetHomeError(notice);
    hud.RecordRejected(notice);
  }

  if (order != nullptr && order->Operation == "rally-open" && order->FluxProtocol207 == 2 && mine) {
    for (const Core::ColonyExpedition& expedition : reply.Expeditions)
      if (expedition.Order.Id == order->Id && expedition.Order.Operation == "rally-open" &&
          expedition.Order.FluxProtocol207 == 2 && OfThisColony(expedition, reply, profile) &&
          expedition.NormalAuthority && !expedition.Error && expedition.FluxDebit207)
        acceptedRallyDebit208 = true;
  }
  if (reply.ClaimError) hud.SetHomeError(reply.ClaimError);
  if (reply.AutoRallyReceipt && reply.AutoRallyReceipt->Error) hud.SetHomeError(reply.AutoRallyReceipt->Error);
}

}  // namespace QuarnHalvane::ColonyLink
