#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/save/colony_link_reply.h"
#include "core/save/colony_link_request.h"
#include "engine/core/routine.h"

namespace QuarnHalvane::ColonyLink {

class IColonyLinkHud;
class ColonyWorldLink;

// The HUD's driver of the colony's link: a pass readies the shared-world account, sends the
// plain "colony-link" request and one for every pending order the server has not yet taken up,
// hands each reply to the link, keeps the last as the HUD's view, turns refusals into notices
// and uploads the save when the link changed or a fee was charged.
//
// Orders live in the saved link state and only the link's Apply settles them, so a pass cut
// short anywhere (a failure, a refusal, a stopped routine) loses nothing: the next pass sends
// what is still pending, and the server takes each order once.
class ColonyLinkSync {
 public:
  static constexpr double PollSeconds = 60;

  explicit ColonyLinkSync(IColonyLinkHud& hud) : hud(hud) {}

  // The periodic pass, when one is due (an empty routine otherwise); `done` runs at its end.
  Engine::Routine TickColonyLink(std::function<void()> done);
  // `rallyAction` is none, "launch" or "leave-bound"; the outcome is left in the HUD's error.
  Engine::Routine SyncColonyLink(std::function<void()> done, std::optional<std::string> rallyAction = std::nullopt,
                                 std::optional<std::string> rallyId = std::nullopt,
                                 std::optional<std::string> rallyMemberOrder208 = std::nullopt);
  // Writes the HUD's error only on failure.
  Engine::Routine PrepareSharedAccount();

  // The link's saved state as compact text; none without a link.
  std::string LinkCheckpoint() const;
  static std::string CheckpointOf(const ColonyWorldLink& link);
  // The shared world's record of the player's colony is linked to this colony save.
  bool ColonyLinked() const;
  const std::optional<Core::ColonyLinkReply>& ColonyReply() const { return colonyReply; }
  const std::string& HomeColonyId() const { return homeColonyId; }

  // The shared-world identity changed: the view and the checks start over.
  void DropView();

 private:
  // One reply of the walk, for the request that carried `order` (none for the plain one).
  void Handle(const Core::ColonyLinkReply& reply, const Core::ColonyLinkRequest& request,
              const Core::ColonyDispatch* order, ColonyWorldLink& link, bool& acceptedRallyDebit208);

  IColonyLinkHud& hud;
  std::optional<Core::ColonyLinkReply> colonyReply;
  std::string homeColonyId;
  std::optional<std::string> sharedAccountChecked;
  std::optional<std::string> sharedCheckpoint;
  double sharedCheckpointAt = 0;
};

}  // namespace QuarnHalvane::ColonyLink
